#include "app/remembered_choices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "app/output_plan.h"

namespace dotdrill {
namespace {

// The file says that the window remembers; a file without it is not taken for one of ours.
constexpr char kRememberKey[] = "remember";
constexpr char kFormKey[] = "form";
constexpr char kSheetsKey[] = "sheets";
constexpr char kFullHeaderKey[] = "header/date_and_score";
constexpr char kPrinterKey[] = "printer/name";
constexpr char kPaperKey[] = "printer/paper";

// The on-or-off choices, each kept under its key and said in the status line by its caption. A
// key missing from the file (one written before the choice existed) keeps the start's value.
struct Switch {
  const char* key;
  const char* caption;
  bool RequestState::*member;
};
constexpr Switch kSwitches[] = {
    {"answers/on_sheet", "答えつき", &RequestState::answers_on_sheet},
    {"answers/separate_sheet", "答え別紙", &RequestState::separate_answer_sheet},
    {"answers/red", "赤字の答え", &RequestState::red_answers},
    {"answers/working", "途中の式", &RequestState::working},
    {"limits/divisor_tenths", "除数小数第一位に制限", &RequestState::limit_divisor_tenths},
    {"limits/divisor_whole", "除数整数に制限", &RequestState::limit_divisor_whole},
    {"limits/divisor_below_ten", "除数１０未満に制限", &RequestState::limit_divisor_below_ten},
    {"limits/quotient_tenths", "商小数第一位に制限", &RequestState::limit_quotient_tenths},
    {"limits/quotient_below_ten", "商１０未満に制限", &RequestState::limit_quotient_below_ten},
};

struct FormName {
  const char* name;
  SheetForm form;
};
constexpr FormName kForms[] = {
    {"column", SheetForm::Column}, {"horizontal", SheetForm::Horizontal}, {"collection", SheetForm::Collection}};

// The value under `key` as text; a list (a value with commas) or a value of another kind is no
// text. (Read from the file, every value is text; QSettings gives a value written by this process
// back with the type it was written with.)
std::optional<QString> Text(const QSettings& file, const char* key) {
  const QVariant value = file.value(QString::fromLatin1(key));
  switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
      return value.toString();
    default:
      return std::nullopt;
  }
}

std::optional<bool> Flag(const QSettings& file, const char* key) {
  const std::optional<QString> text = Text(file, key);
  if (text == QStringLiteral("true")) return true;
  if (text == QStringLiteral("false")) return false;
  return std::nullopt;
}

// The standard paper whose key is `key`.
std::optional<QPageSize> PageSizeOfKey(const QString& key) {
  for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
    const auto size_id = static_cast<QPageSize::PageSizeId>(id);
    if (size_id != QPageSize::Custom && QPageSize::key(size_id) == key) return QPageSize(size_id);
  }
  return std::nullopt;
}

}  // namespace

QString RememberedChoices::UserFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
         QCoreApplication::organizationName() + u'/' + QCoreApplication::applicationName() +
         QStringLiteral(".conf");
}

Recalled RememberedChoices::Recall(const RequestState& start) const {
  Recalled recalled;
  recalled.request = start;
  if (!Available() || !QFileInfo::exists(file_)) return recalled;
  const QSettings file(file_, QSettings::IniFormat);
  const std::optional<bool> remember = file.status() == QSettings::NoError ? Flag(file, kRememberKey) : std::nullopt;
  // A file that says in so many words not to remember is left as it is.
  if (remember == false) return recalled;
  recalled.on = true;
  if (!remember) {
    recalled.unreadable = true;
    return recalled;
  }
  const auto present = [&file](const char* key) { return file.contains(QString::fromLatin1(key)); };
  const auto fall_back = [&recalled](const char* caption) { recalled.fallen_back.push_back(QString::fromUtf8(caption)); };

  if (present(kFormKey)) {
    const std::optional<QString> name = Text(file, kFormKey);
    const auto* form = std::find_if(std::begin(kForms), std::end(kForms),
                                    [&name](const FormName& f) { return name == QString::fromLatin1(f.name); });
    if (form != std::end(kForms))
      recalled.form = form->form;
    else
      fall_back("形式");
  }
  for (const Switch& s : kSwitches) {
    if (!present(s.key)) continue;
    if (const std::optional<bool> on = Flag(file, s.key))
      recalled.request.*s.member = *on;
    else
      fall_back(s.caption);
  }
  if (present(kSheetsKey)) {
    bool number = false;
    const int sheets = Text(file, kSheetsKey).value_or(QString()).toInt(&number);
    if (number && sheets >= 0 && sheets <= kMaxSheets)
      recalled.request.sheets = sheets;
    else
      fall_back("枚数");
  }
  if (present(kFullHeaderKey)) {
    if (const std::optional<bool> full = Flag(file, kFullHeaderKey))
      recalled.request.header = *full ? HeaderKind::Full : HeaderKind::Name;
    else
      fall_back("日付・点数欄");
  }
  if (present(kPrinterKey)) {
    if (const std::optional<QString> name = Text(file, kPrinterKey))
      recalled.printer.name = *name;
    else
      fall_back("プリンタ");
  }
  if (present(kPaperKey)) {
    const std::optional<QString> paper = Text(file, kPaperKey);
    if (paper && PageSizeOfKey(*paper))
      recalled.printer.paper = *paper;
    else
      fall_back("用紙");
  }
  return recalled;
}

bool RememberedChoices::Remember(const RequestState& request, const QPrinter* printer) const {
  if (!Available()) return false;
  {
    // A file that is not one of ours in form is written afresh, not merged into.
    const QSettings existing(file_, QSettings::IniFormat);
    if (existing.status() == QSettings::FormatError) QFile::remove(file_);
  }
  QSettings file(file_, QSettings::IniFormat);
  file.setValue(QString::fromLatin1(kRememberKey), true);
  const SheetForm form = request.collection_form   ? SheetForm::Collection
                         : request.horizontal_form ? SheetForm::Horizontal
                                                   : SheetForm::Column;
  for (const FormName& f : kForms)
    if (f.form == form) file.setValue(QString::fromLatin1(kFormKey), QString::fromLatin1(f.name));
  for (const Switch& s : kSwitches) file.setValue(QString::fromLatin1(s.key), request.*s.member);
  file.setValue(QString::fromLatin1(kSheetsKey), request.sheets);
  file.setValue(QString::fromLatin1(kFullHeaderKey), request.header == HeaderKind::Full);
  // While the printer is still being looked for, the remembered one stays.
  if (printer) {
    file.setValue(QString::fromLatin1(kPrinterKey), PrintsIntoFile(*printer) ? QString() : printer->printerName());
    const QPageSize paper = printer->pageLayout().pageSize();
    if (paper.id() == QPageSize::Custom)
      file.remove(QString::fromLatin1(kPaperKey));
    else
      file.setValue(QString::fromLatin1(kPaperKey), paper.key());
  }
  file.sync();
  return file.status() == QSettings::NoError;
}

bool RememberedChoices::Forget() const {
  if (!Available() || !QFileInfo::exists(file_)) return true;
  if (!QFile::remove(file_)) return false;
  // The folder QSettings made for the file goes with it, unless something else is in it.
  QDir().rmdir(QFileInfo(file_).absolutePath());
  return true;
}

PrinterRecall RecallPrinter(QPrinter& printer, const RememberedPrinter& wish) {
  PrinterRecall recall;
  if (!wish.name.isEmpty() && wish.name != printer.printerName()) {
    if (QPrinterInfo::availablePrinterNames().contains(wish.name))
      printer.setPrinterName(wish.name);
    else
      recall.fallen_back.push_back(QStringLiteral("プリンタ「%1」").arg(wish.name));
  }
  if (!wish.paper.isEmpty()) {
    const std::optional<QPageSize> paper = PageSizeOfKey(wish.paper);
    // A PDF output takes any paper; a queue that lists none is taken at its word.
    const QPrinterInfo queue(printer);
    const QList<QPageSize> listed = queue.isNull() ? QList<QPageSize>() : queue.supportedPageSizes();
    const bool taken = paper && (listed.isEmpty() || std::any_of(listed.begin(), listed.end(), [&paper](const QPageSize& s) {
                                   return s.isEquivalentTo(*paper);
                                 }));
    if (taken)
      printer.setPageSize(*paper);
    else
      recall.fallen_back.push_back(QStringLiteral("用紙「%1」").arg(paper ? paper->name() : wish.paper));
  }
  return recall;
}

QString FallbackStatus(const std::vector<QString>& fallen_back, bool unreadable) {
  if (unreadable) return QStringLiteral("覚えた設定のファイルが読めないため、初めの設定で始めます。");
  if (fallen_back.empty()) return {};
  return QStringLiteral("覚えた設定のうち、使えないものは初めの設定にしました：%1")
      .arg(QStringList(fallen_back.begin(), fallen_back.end()).join(QStringLiteral("、")));
}

}  // namespace dotdrill
