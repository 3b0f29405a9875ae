#include "app/command_args.h"

#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <limits>
#include <ostream>

#include "app/command_line.h"
#include "control/category_table.h"

namespace dotdrill {
namespace {

// The parser works on QStrings. An argument that is not valid UTF-8 (a file name in another
// encoding) would not come back as the same bytes, so it is handed over as a stand-in, a mark and
// its position, and read back from the arguments; so is an argument that happens to hold a
// mark. In `--name=VALUE` only the value is stood in for, so that the option is still found.
constexpr char16_t kWholeStandIn = u'\xF8FF';
constexpr char16_t kValueStandIn = u'\xF8FE';

QString StandIn(char16_t mark, std::size_t position) { return QChar(mark) + QString::number(qulonglong(position)); }

bool HoldsAMark(const QString& text) {
  return text.contains(QChar(kWholeStandIn)) || text.contains(QChar(kValueStandIn));
}

bool IsUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size())).toStdString() == text;
}

// The name an argument gives when it is spelled as an option ("--name", "-name", "--name=value"),
// or nothing.
std::optional<std::string_view> OptionWord(std::string_view a) {
  const std::size_t dashes = a.find_first_not_of('-');
  if (dashes == 0 || dashes > 2 || dashes == std::string_view::npos) return std::nullopt;
  return a.substr(dashes, a.find('=') == std::string_view::npos ? std::string_view::npos : a.find('=') - dashes);
}

// The argument, before `--`, that spells the option `name` and satisfies `also`.
template <typename Also>
std::optional<std::string> ArgumentNaming(std::string_view name, const std::vector<std::string>& args, Also also) {
  for (const std::string& a : args) {
    if (a == "--") break;
    if (OptionWord(a) == name && also(a)) return a;
  }
  return std::nullopt;
}

}  // namespace

GivenOptions ReadArguments(std::string_view command, const std::vector<OptionName>& options,
                           const std::vector<std::string>& args) {
  QCommandLineParser parser;
  // "-x" is an option named x, "-seed" the option seed: no bundling of one-letter options.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  parser.addOption(help);
  std::vector<QCommandLineOption> declared;
  for (const OptionName& o : options) {
    declared.emplace_back(QString::fromUtf8(o.name.data(), qsizetype(o.name.size())), QString(),
                          o.takes_value ? QStringLiteral("value") : QString());
    parser.addOption(declared.back());
  }

  QStringList list{QStringLiteral("dotdrill")};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const QString arg = QString::fromStdString(a);
    const std::size_t equals = a.find('=');
    if (IsUtf8(a) && !HoldsAMark(arg))
      list << arg;
    else if (const QString name = QString::fromStdString(a.substr(0, equals + 1));
             a.starts_with('-') && equals != std::string::npos && IsUtf8(a.substr(0, equals)) && !HoldsAMark(name))
      list << name + StandIn(kValueStandIn, i);
    else
      list << StandIn(kWholeStandIn, i);
  }
  // One more argument, past the end: an option at the end that wants a value takes it, and so
  // is found to have none; otherwise it is left over as an argument of its own.
  list << StandIn(kWholeStandIn, args.size());
  const bool parsed = parser.parse(list);

  // What the parser gives back, as the bytes it stands for: a whole argument, or the part of
  // `--name=VALUE` after the `=`; nothing for the one past the end.
  auto original = [&](const QString& value) -> std::optional<std::string> {
    if (!HoldsAMark(value)) return value.toStdString();
    qsizetype mark = value.indexOf(QChar(kWholeStandIn));
    if (mark < 0) mark = value.indexOf(QChar(kValueStandIn));
    const std::size_t position = value.mid(mark + 1).toULongLong();
    if (position >= args.size()) return std::nullopt;
    const std::string& a = args[position];
    return mark == 0 && value[0] == QChar(kValueStandIn) ? a.substr(a.find('=') + 1) : a;
  };
  const std::string see = " (see dotdrill " + std::string(command) + " --help)";

  GivenOptions given;
  given.help = parser.isSet(help);
  if (!parser.unknownOptionNames().isEmpty()) {
    const std::string name = parser.unknownOptionNames().front().toStdString();
    const auto spelled = ArgumentNaming(name, args, [](const std::string&) { return true; });
    given.error = std::string(command) + ": unknown argument '" +
                  (spelled ? spelled->substr(0, spelled->find('=')) : "--" + name) + "'" + see;
    return given;
  }
  for (std::size_t i = 0; i < options.size(); ++i) {
    std::vector<std::string>& values = given.values.emplace_back();
    if (!options[i].takes_value) {
      if (parser.isSet(declared[i])) values.emplace_back();
      continue;
    }
    for (const QString& value : parser.values(declared[i])) {
      auto text = original(value);
      if (!text && !given.error) given.error = "--" + std::string(options[i].name) + " needs a value";
      if (text) values.push_back(std::move(*text));
    }
  }
  if (given.error) return given;
  for (const QString& argument : parser.positionalArguments()) {
    if (const auto text = original(argument)) {
      given.error = std::string(command) + ": unknown argument '" + *text + "'" + see;
      return given;
    }
  }
  if (!parsed) {
    // What is left is a value given to a switch: "--answers=yes".
    for (const OptionName& o : options) {
      if (o.takes_value) continue;
      const auto with_value =
          ArgumentNaming(o.name, args, [](const std::string& a) { return a.find('=') != std::string::npos; });
      if (with_value) {
        given.error = "--" + std::string(o.name) + " takes no value: '" + *with_value + "'";
        return given;
      }
    }
    given.error = std::string(command) + ": " + parser.errorText().toStdString() + see;
  }
  return given;
}

std::string HelpText(std::string_view command, std::string_view synopsis, std::string_view about,
                     const std::vector<HelpGroup>& groups, std::string_view notes) {
  std::size_t width = std::string_view("-h, --help").size();
  for (const HelpGroup& group : groups)
    for (const OptionText& o : group.options)
      width = std::max(width, 2 + o.name.size() + (o.value_name.empty() ? 0 : 1 + o.value_name.size()));
  const std::string indent(2 + width + 3, ' ');

  std::string text = "usage: dotdrill " + std::string(command);
  if (!synopsis.empty()) text += " " + std::string(synopsis);
  text += "\n\n" + std::string(about);
  auto entry = [&](std::string shown, std::string_view help) {
    text += "  " + shown + std::string(indent.size() - 2 - shown.size(), ' ');
    for (std::size_t start = 0;;) {
      const std::size_t end = help.find('\n', start);
      text += help.substr(start, end == std::string_view::npos ? end : end - start);
      text += '\n';
      if (end == std::string_view::npos) break;
      text += indent;
      start = end + 1;
    }
  };
  // The help switch closes the first group.
  for (std::size_t g = 0; g < std::max<std::size_t>(groups.size(), 1); ++g) {
    text += '\n';
    if (g < groups.size()) {
      if (!groups[g].heading.empty()) text += std::string(groups[g].heading) + "\n";
      for (const OptionText& o : groups[g].options)
        entry("--" + std::string(o.name) + (o.value_name.empty() ? "" : " " + std::string(o.value_name)), o.help);
    }
    if (g == 0) entry("-h, --help", "show this help");
  }
  if (!notes.empty()) text += "\n" + std::string(notes);
  return text;
}

std::optional<std::int64_t> ParseInRange(std::string_view text, std::int64_t low, std::int64_t high) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) return std::nullopt;
  return value;
}

std::string RangeMessage(std::string_view option, std::int64_t low, std::int64_t high, std::string_view text) {
  return std::string(option) + " needs an integer from " + std::to_string(low) + " to " + std::to_string(high) +
         ", not '" + std::string(text) + "'";
}

std::string ChoiceMessage(std::string_view option, const std::vector<std::string_view>& names, std::string_view text) {
  std::string listed;
  for (std::size_t i = 0; i < names.size(); ++i)
    listed += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
  return std::string(option) + " is " + listed + ", not '" + std::string(text) + "'";
}

std::optional<std::string> TakeCategory(const std::string& text, const Category*& category) {
  const auto n = ParseInRange(text, 0, std::numeric_limits<std::int64_t>::max());
  if (!n) return "--category needs a non-negative integer, not '" + text + "'";
  // A number beyond int would wrap onto some other category's number.
  category = *n > std::numeric_limits<int>::max() ? nullptr : FindCategory(static_cast<int>(*n));
  if (!category) return "there is no category " + text + " (see dotdrill list)";
  return std::nullopt;
}

std::optional<std::string> TakeLimit(const std::string& text, RequestState& request) {
  const std::pair<std::string_view, bool RequestState::*> limits[] = {
      {"divisor-tenths", &RequestState::limit_divisor_tenths},
      {"quotient-tenths", &RequestState::limit_quotient_tenths},
      {"divisor-under-10", &RequestState::limit_divisor_below_ten},
      {"quotient-under-10", &RequestState::limit_quotient_below_ten},
      {"divisor-whole", &RequestState::limit_divisor_whole},
  };
  std::string names;
  for (const auto& [name, member] : limits) {
    if (name == text) {
      request.*member = true;
      return std::nullopt;
    }
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  return "unknown limit '" + text + "' (the limits are " + names + ")";
}

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      shown += c;
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xf];
    }
  }
  return shown;
}

int Usage(std::ostream& err, std::string_view message) {
  err << "dotdrill: " << Printable(message) << "\n";
  return kExitUsage;
}

int Failure(std::ostream& err, std::string_view message) {
  err << "dotdrill: " << Printable(message) << "\n";
  return kExitFailure;
}

}  // namespace dotdrill
