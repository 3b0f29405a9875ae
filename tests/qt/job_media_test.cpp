// The paper of a print job: each paper the sheets are laid out on has its PWG media name, in
// either orientation, and a size between papers has none (the queue's default is then kept).
// The printer setup's further options go with each job, but for those that lay several pages
// out or order them, which a job of one sheet cannot honour.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/print_service.h"

namespace dotdrill::qt {
namespace {

struct MediaRow {
  const char* name;
  double width_mm, height_mm;
  const char* media;  // nullptr: none
};

class JobMedia : public testing::TestWithParam<MediaRow> {};

TEST_P(JobMedia, NamesThePaperInEitherOrientation) {
  const MediaRow& row = GetParam();
  const std::optional<std::string> expected = row.media ? std::optional<std::string>(row.media) : std::nullopt;
  EXPECT_EQ(PwgMediaName(row.width_mm, row.height_mm), expected);
  EXPECT_EQ(PwgMediaName(row.height_mm, row.width_mm), expected) << "landscape";
}

INSTANTIATE_TEST_SUITE_P(
    Papers, JobMedia,
    testing::Values(MediaRow{"A4", 210, 297, "iso_a4_210x297mm"}, MediaRow{"JisB5", 182, 257, "jis_b5_182x257mm"},
                    MediaRow{"JisB4", 257, 364, "jis_b4_257x364mm"}, MediaRow{"A3", 297, 420, "iso_a3_297x420mm"},
                    MediaRow{"Letter", 215.9, 279.4, "na_letter_8.5x11in"},
                    // Qt's sizes in millimetres round a little: within a millimetre is the paper.
                    MediaRow{"A4FromPoints", 209.9, 297.04, "iso_a4_210x297mm"},
                    MediaRow{"IsoB5IsNotJis", 176, 250, nullptr}, MediaRow{"Custom", 100, 150, nullptr}),
    [](const testing::TestParamInfo<MediaRow>& info) { return std::string(info.param.name); });

TEST(JobChoices, KeepWhatAJobOfOneSheetCarries) {
  using Choices = std::vector<std::pair<std::string, std::string>>;
  const std::vector<std::string> setup = {
      "job-priority", "80", "number-up", "4", "InputSlot", "Tray2", "page-set", "even", "outputorder", "reverse",
      "job-hold-until", "indefinite", "Collate", "True", "number-up-layout", "btlr", "media", "iso_a5_148x210mm",
      "ColorModel", "Gray"};
  EXPECT_EQ(JobChoices(setup), (Choices{{"job-priority", "80"},
                                        {"InputSlot", "Tray2"},
                                        {"job-hold-until", "indefinite"},
                                        {"ColorModel", "Gray"}}));
  EXPECT_EQ(JobChoices({}), Choices{});
  EXPECT_EQ(JobChoices({"job-priority", "80", "InputSlot"}), (Choices{{"job-priority", "80"}})) << "a name without a value";
}

}  // namespace
}  // namespace dotdrill::qt
