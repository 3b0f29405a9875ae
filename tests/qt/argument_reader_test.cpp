// Reading the arguments against a command's option names: the spellings an option is known by,
// values taken whatever they hold, which error is reported when there are several, and help
// winning over all of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/argument_reader.h"

namespace dotdrill {
namespace {

// A command with two options that take a value and two switches, declared in this order.
const std::vector<OptionName> kOptions = {
    {"category", true}, {"answers", false}, {"landscape", false}, {"output", true}};

struct ReadRow {
  const char* name;
  std::vector<std::string> args;
  bool help;
  std::vector<std::vector<std::string>> values;  // per option when there is no error
  std::string error;                             // empty when there is none
};

void PrintTo(const ReadRow& row, std::ostream* os) { *os << row.name; }

class ReadArgumentsTest : public ::testing::TestWithParam<ReadRow> {};

TEST_P(ReadArgumentsTest, GivesTheValuesOrTheError) {
  const ReadRow& row = GetParam();
  const GivenOptions given = ReadArguments("cmd", kOptions, row.args);
  EXPECT_EQ(given.help, row.help);
  EXPECT_EQ(given.error.value_or(""), row.error);
  if (row.error.empty()) {
    EXPECT_EQ(given.values, row.values);
  }
}

const std::string kSee = " (see dotdrill cmd --help)";

INSTANTIATE_TEST_SUITE_P(
    Table, ReadArgumentsTest,
    ::testing::Values(
        ReadRow{"OneDashOrTwoAndEqualsSign",
                {"-category", "1", "--output=a", "-answers", "--category=2", "-output=b"},
                false, {{"1", "2"}, {""}, {}, {"a", "b"}}, ""},
        ReadRow{"ValuesAreTakenWhateverTheyHold",
                {"--output", "--", "--category", "-h", "--output", "--answers=1", "--output", "\xff\xfe"},
                false, {{"-h"}, {}, {}, {"--", "--answers=1", "\xff\xfe"}}, ""},
        ReadRow{"EmptyValueAfterTheEqualsSign", {"--output="}, false, {{}, {}, {}, {""}}, ""},
        ReadRow{"NothingGiven", {}, false, {{}, {}, {}, {}}, ""},
        ReadRow{"AbbreviationIsUnknown", {"--cat", "1"}, false, {}, "cmd: unknown argument '--cat'" + kSee},
        ReadRow{"AbbreviationTakesNoValueAway", {"--cat", "--help"}, true, {}, "cmd: unknown argument '--cat'" + kSee},
        ReadRow{"SpellingIsShownUpToTheEqualsSign", {"-colour=red"}, false, {},
                "cmd: unknown argument '-colour'" + kSee},
        ReadRow{"ThreeDashesAreNoSpelling", {"---answers"}, false, {}, "cmd: unknown argument '---answers'" + kSee},
        ReadRow{"LoneDashIsAnArgument", {"-"}, false, {}, "cmd: unknown argument '-'" + kSee},
        ReadRow{"OptionsEndAtTheDoubleDash", {"--", "--answers"}, false, {},
                "cmd: unknown argument '--answers'" + kSee},
        ReadRow{"HelpAfterTheDoubleDashIsAnArgument", {"--", "-h"}, false, {}, "cmd: unknown argument '-h'" + kSee},
        ReadRow{"MissingValueAtTheEnd", {"--answers", "-category"}, false, {}, "--category needs a value"},
        ReadRow{"SwitchGivenAValue", {"-answers=yes"}, false, {}, "--answers takes no value: '-answers=yes'"},
        ReadRow{"FirstDeclaredSwitchGivenAValueIsReported", {"--landscape=1", "--answers=2"}, false, {},
                "--answers takes no value: '--answers=2'"},
        ReadRow{"UnknownBeforeMissingValue", {"x", "--answers=1", "--colour", "--output"}, false, {},
                "cmd: unknown argument '--colour'" + kSee},
        ReadRow{"MissingValueBeforeOtherArgument", {"x", "--answers=1", "--output"}, false, {},
                "--output needs a value"},
        ReadRow{"OtherArgumentBeforeSwitchValue", {"--answers=1", "x", "y"}, false, {},
                "cmd: unknown argument 'x'" + kSee},
        ReadRow{"HelpWinsOverAnyError", {"--colour", "x", "--help=1", "--answers=1"}, true, {},
                "cmd: unknown argument '--colour'" + kSee},
        ReadRow{"ShortHelp", {"-h"}, true, {{}, {}, {}, {}}, ""},
        ReadRow{"HelpSpelledWithOneDash", {"-help"}, true, {{}, {}, {}, {}}, ""}),
    [](const ::testing::TestParamInfo<ReadRow>& info) { return std::string(info.param.name); });

// The reader starts afresh each time: an earlier reading that stopped half-way (at `--`) leaves
// nothing behind for the next.
TEST(ReadArguments, EachReadingStartsAfresh) {
  const GivenOptions first = ReadArguments("cmd", kOptions, {"--answers", "--", "x", "y"});
  ASSERT_TRUE(first.error.has_value());
  const GivenOptions second = ReadArguments("cmd", kOptions, {"--landscape", "--output", "o"});
  EXPECT_FALSE(second.error.has_value()) << *second.error;
  EXPECT_EQ(second.values, (std::vector<std::vector<std::string>>{{}, {}, {""}, {"o"}}));
}

}  // namespace
}  // namespace dotdrill
