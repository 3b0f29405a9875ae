// The sheet check: which drawn pictures a sheet cannot show as drawn (one covering a fifth or
// more of another or any of its ink, one off the page, one without room), and the recorder it
// reads, which must play a run back exactly as it was drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "failing_canvas.h"
#include "platform/ink_boxes.h"
#include "platform/recording_canvas.h"
#include "platform/sheet_check.h"

namespace dotdrill {
namespace {

constexpr std::int32_t kPage = 1000;
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

DrawnPicture D(Picture p, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  return {left, top, right, bottom, p};
}

// The faults of one document on a page of kPage x kPage, each as DescribeSheetFault words it.
std::vector<std::string> Faults(const std::vector<DrawnPicture>& draws) {
  std::vector<SheetFault> faults;
  FindPictureFaults(draws, kPage, kPage, 0, faults);
  std::vector<std::string> lines;
  for (const SheetFault& f : faults) lines.push_back(DescribeSheetFault(f));
  return lines;
}

struct FaultCase {
  const char* name;
  std::vector<DrawnPicture> draws;  // in drawing order, each as often as it is drawn
  std::vector<std::string> faults;  // as DescribeSheetFault words them
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class PictureFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PictureFaultTest, FindsExactlyTheFaultsOfTheDocument) {
  EXPECT_EQ(Faults(GetParam().draws), GetParam().faults);
}

const DrawnPicture kSeven = D(Picture::Digit7, 100, 200, 171, 300);

INSTANTIATE_TEST_SUITE_P(
    Table, PictureFaultTest,
    ::testing::Values(
        FaultCase{"digits_side_by_side", {kSeven, D(Picture::Digit1, 171, 200, 242, 300)}, {}},
        // Half of the 7 is under the 4, which was drawn later.
        FaultCase{"overlapping_digits",
                  {kSeven, D(Picture::Digit4, 136, 200, 207, 300)},
                  {"document 0: overlap: digit7 100 200 171 300 under digit4 136 200 207 300"}},
        // Reported with the earlier picture first whichever of the two lies further left or up.
        FaultCase{"covered_picture_named_first",
                  {D(Picture::Digit4, 136, 210, 207, 310), kSeven},
                  {"document 0: overlap: digit4 136 210 207 310 under digit7 100 200 171 300"}},
        // The point stands in the gap of its own line, over the next digit's left part.
        FaultCase{"point_beside_its_digit",
                  {D(Picture::Digit3, 100, 200, 171, 300), D(Picture::Point, 171, 200, 195, 300),
                   D(Picture::Digit5, 180, 200, 251, 300)},
                  {}},
        FaultCase{"point_lower_than_the_digit",
                  {D(Picture::Point, 171, 230, 195, 330), D(Picture::Digit5, 180, 200, 251, 300)},
                  {"document 0: overlap: point 171 230 195 330 under digit5 180 200 251 300"}},
        FaultCase{"point_over_a_sign_is_a_fault",
                  {D(Picture::Point, 171, 200, 195, 300), D(Picture::Plus, 180, 200, 251, 300)},
                  {"document 0: overlap: point 171 200 195 300 under plus 180 200 251 300"}},
        // A glyph goes on three times into one rectangle: one picture, one fault per pair.
        FaultCase{"triple_draw_counted_once",
                  {kSeven, kSeven, kSeven, D(Picture::Digit4, 136, 200, 207, 300),
                   D(Picture::Digit4, 136, 200, 207, 300), D(Picture::Digit4, 136, 200, 207, 300)},
                  {"document 0: overlap: digit7 100 200 171 300 under digit4 136 200 207 300"}},
        FaultCase{"same_picture_again_elsewhere_not_merged",
                  {kSeven, D(Picture::Digit7, 110, 210, 181, 310)},
                  {"document 0: overlap: digit7 100 200 171 300 under digit7 110 210 181 310"}},
        FaultCase{"other_picture_in_the_same_rectangle",
                  {kSeven, D(Picture::Digit2, 100, 200, 171, 300)},
                  {"document 0: overlap: digit7 100 200 171 300 under digit2 100 200 171 300"}},
        // 100 x 100 pictures: 19 columns shared is under a fifth, 20 is a fifth.
        FaultCase{"sliver_under_a_fifth",
                  {D(Picture::Digit1, 0, 0, 100, 100), D(Picture::Digit2, 81, 0, 181, 100)},
                  {}},
        FaultCase{"exactly_a_fifth",
                  {D(Picture::Digit1, 0, 0, 100, 100), D(Picture::Digit2, 80, 0, 180, 100)},
                  {"document 0: overlap: digit1 0 0 100 100 under digit2 80 0 180 100"}},
        // A fifth of the smaller picture counts, however little of the larger one that is.
        FaultCase{"small_picture_inside_a_large_one",
                  {D(Picture::Cup, 0, 0, 600, 600), D(CircledPicture(12), 500, 500, 620, 620)},
                  {"document 0: overlap: cup 0 0 600 600 under circled12 500 500 620 620"}},
        // Rows whose tops differ: only pictures that reach into the row below are compared.
        FaultCase{"tall_picture_reaching_two_rows_down",
                  {D(Picture::LParen, 0, 0, 50, 700), D(Picture::Digit1, 200, 100, 250, 150),
                   D(Picture::Digit2, 0, 300, 50, 350), D(Picture::Digit3, 200, 400, 250, 450),
                   D(Picture::Digit4, 10, 650, 60, 700)},
                  {"document 0: overlap: lparen 0 0 50 700 under digit2 0 300 50 350",
                   "document 0: overlap: lparen 0 0 50 700 under digit4 10 650 60 700"}},
        FaultCase{"edges_touching", {kSeven, D(Picture::Digit8, 100, 300, 171, 400)}, {}},
        FaultCase{"flush_with_the_page_edges",
                  {D(Picture::Digit0, 0, 0, 71, 100), D(Picture::Digit9, 929, 900, 1000, 1000)},
                  {}},
        FaultCase{"off_the_right_and_bottom",
                  {D(Picture::Digit0, 930, 100, 1001, 200), D(Picture::Digit9, 10, 901, 81, 1001),
                   D(Picture::Digit9, 10, 901, 81, 1001)},
                  {"document 0: off-page: digit0 930 100 1001 200", "document 0: off-page: digit9 10 901 81 1001"}},
        FaultCase{"off_the_left_and_top",
                  {D(Picture::Digit0, -1, 100, 70, 200), D(Picture::Digit9, 10, -5, 81, 95)},
                  {"document 0: off-page: digit0 -1 100 70 200", "document 0: off-page: digit9 10 -5 81 95"}},
        // No room, so nothing to cover either: only the rectangle itself is a fault.
        FaultCase{"inverted_and_empty",
                  {kSeven, D(Picture::Digit1, 171, 300, 100, 200), D(Picture::Digit2, 100, 200, 100, 300),
                   D(Picture::Digit3, 100, 250, 171, 250)},
                  {"document 0: degenerate: digit1 171 300 100 200", "document 0: degenerate: digit2 100 200 100 300",
                   "document 0: degenerate: digit3 100 250 171 250"}},
        // Edges far outside 32-bit lengths: the areas still compare without overflow.
        FaultCase{"extreme_edges",
                  {D(Picture::Name, kMin, kMin, kMax, kMax), kSeven},
                  {"document 0: off-page: name -2147483648 -2147483648 2147483647 2147483647",
                   "document 0: overlap: name -2147483648 -2147483648 2147483647 2147483647 under digit7 100 200 171 "
                   "300"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The covered ink of one document, each fault as DescribeSheetFault words it. The digit pictures
// are 101 x 142 with their ink about 14 pixels in from the sides; the point is 34 x 142.
std::vector<std::string> CoveredInk(const std::vector<DrawnPicture>& draws) {
  std::vector<SheetFault> faults;
  FindCoveredInk(draws, 0, faults);
  std::vector<std::string> lines;
  for (const SheetFault& f : faults) lines.push_back(DescribeSheetFault(f));
  return lines;
}

class CoveredInkTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CoveredInkTest, FindsEveryDrawOverEarlierInk) { EXPECT_EQ(CoveredInk(GetParam().draws), GetParam().faults); }

const DrawnPicture kZero = D(Picture::Digit0, 0, 0, 101, 142);  // its ink: 15 14 86 128

INSTANTIATE_TEST_SUITE_P(
    Table, CoveredInkTest,
    ::testing::Values(
        FaultCase{"over_the_white_edge_only", {kZero, D(Picture::Digit2, 86, 0, 187, 142)}, {}},
        // A single column of the 0's stroke is gone, far less than a fifth of the picture.
        FaultCase{"one_column_of_ink",
                  {kZero, D(Picture::Digit2, 85, 0, 186, 142)},
                  {"document 0: covered-ink: digit0 0 0 101 142 under digit2 85 0 186 142"}},
        // The 1 is drawn first: the 0 covers the 1's white edge, the 1's rectangle lies under
        // the 0's ink but was painted before it.
        FaultCase{"earlier_rectangle_under_later_ink",
                  {D(Picture::Digit1, 0, 0, 101, 142), D(Picture::Digit0, 70, 0, 171, 142)},
                  {}},
        FaultCase{"point_in_the_gap_after_its_digit",
                  {D(Picture::Digit3, 0, 0, 101, 142), D(Picture::Point, 87, 0, 121, 142),
                   D(Picture::Digit5, 113, 0, 214, 142)},
                  {}},
        FaultCase{"point_over_its_digits_ink",
                  {D(Picture::Digit3, 0, 0, 101, 142), D(Picture::Point, 80, 0, 114, 142)},
                  {"document 0: covered-ink: digit3 0 0 101 142 under point 80 0 114 142"}},
        FaultCase{"digit_over_the_points_ink",
                  {D(Picture::Point, 87, 0, 121, 142), D(Picture::Digit5, 100, 0, 201, 142)},
                  {"document 0: covered-ink: point 87 0 121 142 under digit5 100 0 201 142"}},
        // The 0 drawn again after the 2 is the same drawing, not a third picture over the 2.
        FaultCase{"repeat_is_one_draw",
                  {kZero, D(Picture::Digit2, 85, 0, 186, 142), kZero},
                  {"document 0: covered-ink: digit0 0 0 101 142 under digit2 85 0 186 142"}},
        FaultCase{"empty_rectangle_covers_nothing", {kZero, D(Picture::Digit2, 85, 0, 85, 142)}, {}},
        FaultCase{"below_the_ink", {kZero, D(Picture::Digit2, 0, 128, 101, 270)}, {}},
        FaultCase{"one_row_of_ink",
                  {kZero, D(Picture::Digit2, 0, 127, 101, 269)},
                  {"document 0: covered-ink: digit0 0 0 101 142 under digit2 0 127 101 269"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct InkRectCase {
  const char* name;
  Rect drawn;
  Picture picture;
  Rect ink;
};
void PrintTo(const InkRectCase& c, std::ostream* os) { *os << c.name; }

class InkRectTest : public ::testing::TestWithParam<InkRectCase> {};

TEST_P(InkRectTest, ScalesTheInkBoxOutwards) {
  const Rect ink = InkRect(GetParam().drawn, GetParam().picture);
  EXPECT_EQ(ink, GetParam().ink);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InkRectTest,
    ::testing::Values(
        InkRectCase{"artwork_size", Rect{0, 0, 101, 142}, Picture::Digit0, Rect{15, 14, 86, 128}},
        // 15 * 50 / 101 = 7.4 and 86 * 50 / 101 = 42.6: left down to 7, right up to 43.
        InkRectCase{"half_size_rounds_outwards", Rect{1000, 2000, 1050, 2071}, Picture::Digit0,
                    Rect{1007, 2007, 1043, 2064}},
        InkRectCase{"no_room", Rect{10, 10, 10, 50}, Picture::Digit0, Rect{0, 0, 0, 0}},
        InkRectCase{"no_picture", Rect{0, 0, 101, 142}, Picture::None, Rect{0, 0, 0, 0}},
        // Edges at the ends of 32 bits, 2^32 - 1 wide: the point's 3 26 of 34 columns and 102 125
        // of 142 rows scaled into it without overflow.
        InkRectCase{"extreme_edges", Rect{kMin, kMin, kMax, kMax}, Picture::Point, Rect{-1768515946, 937633704, 1136903107, 1633297422}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pairs every picture forms with every other, compared one by one.
std::vector<std::string> AllPairs(const std::vector<DrawnPicture>& draws) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < draws.size(); ++i)
    for (std::size_t j = i + 1; j < draws.size(); ++j) {
      const DrawnPicture& a = draws[i];
      const DrawnPicture& b = draws[j];
      const std::int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
      const std::int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
      if (w <= 0 || h <= 0) continue;
      const std::int64_t smaller = std::min(std::int64_t(a.right - a.left) * (a.bottom - a.top),
                                            std::int64_t(b.right - b.left) * (b.bottom - b.top));
      const bool point_digit = a.top == b.top && ((a.picture == Picture::Point && b.picture <= Picture::Digit9) ||
                                                  (b.picture == Picture::Point && a.picture <= Picture::Digit9));
      if (w * h * 5 >= smaller && !point_digit)
        out.push_back(DescribeSheetFault({SheetFaultKind::Overlap, 0, a, b}));
    }
  std::sort(out.begin(), out.end());
  return out;
}

// The sweep finds the same overlaps as comparing every pair, on crowded random pages of distinct
// pictures in a few sizes (points and digits on a few shared tops among them).
TEST(PictureFaults, SweepFindsWhatComparingEveryPairFinds) {
  std::mt19937 random(20240607);
  auto draw = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int page = 0; page < 50; ++page) {
    std::vector<DrawnPicture> draws;
    for (int k = 0; k < 300; ++k) {
      const std::int32_t w = 20 + draw(60), h = 20 + draw(120);
      const std::int32_t left = draw(kPage - w), top = 10 * draw((kPage - h) / 10);
      const Picture p = draw(3) == 0 ? Picture::Point : DigitPicture(draw(10));
      const DrawnPicture d = D(p, left, top, left + w, top + h);
      if (std::find(draws.begin(), draws.end(), d) == draws.end()) draws.push_back(d);
    }
    std::vector<std::string> found = Faults(draws);
    std::sort(found.begin(), found.end());
    const std::vector<std::string> expected = AllPairs(draws);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(found, expected) << "page " << page;
  }
}

// A glyph goes on a few times in a row, and a picture may be drawn again after others: each
// overlapping pair is still found once, with the picture drawn first named as the covered one.
TEST(PictureFaults, PicturesDrawnAgainAreComparedOnce) {
  std::mt19937 random(20261215);
  auto draw = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int page = 0; page < 30; ++page) {
    std::vector<DrawnPicture> distinct, draws;
    for (int k = 0; k < 200; ++k) {
      const std::int32_t w = 20 + draw(60), h = 20 + draw(120);
      const std::int32_t left = draw(kPage - w), top = 10 * draw((kPage - h) / 10);
      const DrawnPicture d = D(draw(4) == 0 ? Picture::Point : DigitPicture(draw(10)), left, top, left + w, top + h);
      if (std::find(distinct.begin(), distinct.end(), d) != distinct.end()) continue;
      distinct.push_back(d);
      for (int times = 1 + draw(3); times > 0; --times) draws.push_back(d);
      // Now and then an earlier picture again, after the ones drawn since.
      if (draw(8) == 0) draws.push_back(distinct[static_cast<std::size_t>(draw(static_cast<int>(distinct.size())))]);
    }
    std::vector<std::string> found = Faults(draws);
    std::sort(found.begin(), found.end());
    const std::vector<std::string> expected = AllPairs(distinct);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(found, expected) << "page " << page;
  }
}

TEST(PictureFaults, StopsAtTheLimit) {
  std::vector<DrawnPicture> draws;
  for (int k = 0; k < 10; ++k) draws.push_back(D(DigitPicture(k), 0, 0, 100 + k, 100));
  std::vector<SheetFault> faults;
  FindPictureFaults(draws, kPage, kPage, 0, faults, 7);
  EXPECT_EQ(faults.size(), 7u);
  FindPictureFaults(draws, kPage, kPage, 1, faults, 7);
  EXPECT_EQ(faults.size(), 7u);
  faults.clear();
  FindPictureFaults(draws, kPage, kPage, 0, faults);
  EXPECT_EQ(faults.size(), 45u);
}

// Every kind of call in two documents; the second on a page the first one does not fit.
void DrawRun(Canvas& p) {
  p.BeginDoc();
  p.StretchDraw({10, 20, 30, 40}, Picture::Digit7);
  p.StretchDraw({10, 20, 30, 40}, Picture::Digit7);
  p.SetColor(220, 1, 255);
  p.StretchDraw({20, 20, 40, 40}, Picture::Digit1);
  p.SetColor(0, 0, 0);
  p.EndDoc();
  p.BeginDoc();
  p.SetPenWidth(3);
  p.MoveTo(5, 6);
  p.LineTo(70, 6);
  p.SetFontHeight(44);
  p.TextOut(8, 9, "わり切れるまでわり進む");
  p.StretchDraw({0, 0, 0, 0}, CircledPicture(30));
  p.TextOut(8, 90, "");
  p.StretchDraw({90, 90, 110, 110}, Picture::Point);
  p.EndDoc();
}

TEST(SheetRecorder, PlaysBackExactlyWhatTheRunDrew) {
  RecordingCanvas direct(100, 100);
  DrawRun(direct);

  SheetRecorder recorder(100, 140);
  EXPECT_EQ(recorder.PageWidth(), 100);
  EXPECT_EQ(recorder.PageHeight(), 140);
  recorder.StretchDraw({1, 2, 3, 4}, Picture::Point);  // outside a document: nowhere to go
  EXPECT_EQ(recorder.Documents(), 0);
  DrawRun(recorder);
  ASSERT_EQ(recorder.Documents(), 2);
  EXPECT_EQ(recorder.Page(1), (Rect{0, 0, 100, 140}));
  EXPECT_EQ(recorder.Pictures(0).size(), 3u);
  ASSERT_EQ(recorder.Pictures(1).size(), 2u);
  EXPECT_EQ(recorder.Pictures(1)[1], D(Picture::Point, 90, 90, 110, 110));

  RecordingCanvas played(100, 100);
  recorder.PlayAll(played);
  EXPECT_EQ(played.Text(), direct.Text());

  RecordingCanvas second(100, 100);
  recorder.PlayDocument(1, second);
  EXPECT_EQ(second.Lines().front(), "begin");
  EXPECT_EQ(second.Lines()[1], "pen 3");
  EXPECT_EQ(second.Lines().size(), 10u);

  recorder.Clear();
  EXPECT_EQ(recorder.Documents(), 0);
  recorder.BeginDoc();
  recorder.EndDoc();
  RecordingCanvas empty(100, 140);
  recorder.PlayAll(empty);
  EXPECT_EQ(empty.Text(), "begin\nend\n");  // a page with nothing drawn, and nothing of before
}

TEST(SheetRecorder, ForwardsToItsInnerPrinterAndChecksEachDocumentOnItsPage) {
  RecordingCanvas inner(100, 100);
  SheetRecorder recorder(inner);
  EXPECT_EQ(recorder.PageWidth(), 100);
  DrawRun(recorder);
  RecordingCanvas direct(100, 100);
  DrawRun(direct);
  EXPECT_EQ(inner.Text(), direct.Text());
  EXPECT_EQ(recorder.Page(1), (Rect{0, 0, 100, 100}));

  std::vector<std::string> faults;
  for (const SheetFault& f : CheckSheets(recorder)) faults.push_back(DescribeSheetFault(f));
  EXPECT_EQ(faults, (std::vector<std::string>{"document 0: overlap: digit7 10 20 30 40 under digit1 20 20 40 40",
                                              "document 0: covered-ink: digit7 10 20 30 40 under digit1 20 20 40 40",
                                              "document 1: degenerate: circled30 0 0 0 0",
                                              "document 1: off-page: point 90 90 110 110"}));
  EXPECT_EQ(CheckSheets(recorder, 1).size(), 1u);
}

TEST(SheetRecorder, StopsPlayingOnceTheDeviceFails) {
  SheetRecorder recorder(100, 100);
  DrawRun(recorder);
  DrawRun(recorder);
  testing::FailingCanvas broken(100, 100, DeviceError{DeviceFault::JobRefused, "office", "out of paper"});
  recorder.PlayAll(broken);
  EXPECT_EQ(broken.begun, 1);
  SheetRecorder in_front(broken);
  EXPECT_TRUE(in_front.Error().has_value());
}

// What a sheet draws in order: a marked value's pictures, or a picture of its own (a sign).
struct Drawn {
  bool value = false;
  std::vector<DrawnPicture> pictures;
};
Drawn Value(std::vector<DrawnPicture> pictures) { return {true, std::move(pictures)}; }
Drawn Sign(DrawnPicture picture) { return {false, {picture}}; }

// A value of digits 80 wide and 100 high at a pitch of 100 from x on the line at y.
Drawn Digits(std::initializer_list<Picture> digits, std::int32_t x, std::int32_t y = 200) {
  std::vector<DrawnPicture> pictures;
  for (Picture p : digits) {
    pictures.push_back(D(p, x, y, x + 80, y + 100));
    x += 100;
  }
  return Value(std::move(pictures));
}

struct ApartCase {
  const char* name;
  std::vector<Drawn> drawn;
  std::vector<std::string> faults;  // as DescribeSheetFault words them
};
void PrintTo(const ApartCase& c, std::ostream* os) { *os << c.name; }

class ValuesRunTogetherTest : public ::testing::TestWithParam<ApartCase> {};

// Each value is drawn as a sheet draws it, every picture three times, into a recorder that keeps
// the marks; the check finds exactly the values run together.
TEST_P(ValuesRunTogetherTest, PairsEachValueWithItsNeighbourOnTheLine) {
  SheetRecorder recorder(kPage, kPage);
  recorder.BeginDoc();
  for (const Drawn& d : GetParam().drawn) {
    if (d.value) recorder.BeginValue();
    for (const DrawnPicture& p : d.pictures)
      for (int i = 0; i < 3; ++i) recorder.StretchDraw(p.Bounds(), p.picture);
    if (d.value) recorder.EndValue();
  }
  recorder.EndDoc();
  std::vector<SheetFault> found;
  FindValuesRunTogether(recorder.Pictures(0), recorder.Values(0), 0, found);
  std::vector<std::string> faults;
  for (const SheetFault& f : found) faults.push_back(DescribeSheetFault(f));
  EXPECT_EQ(faults, GetParam().faults);
}

using P = Picture;
INSTANTIATE_TEST_SUITE_P(
    Table, ValuesRunTogetherTest,
    ::testing::Values(
        ApartCase{"far_apart", {Digits({P::Digit2, P::Digit4}, 0), Digits({P::Digit3, P::Digit5}, 600)}, {}},
        // The next value at the pitch of the digits reads as their continuation.
        ApartCase{"at_the_digits_pitch",
                  {Digits({P::Digit2, P::Digit4}, 0), Digits({P::Digit3, P::Digit5}, 200)},
                  {"document 0: run-together: digit4 100 200 180 300 next to digit3 200 200 280 300"}},
        // Drawn right to left, the pair is the same.
        ApartCase{"drawn_right_to_left",
                  {Digits({P::Digit3, P::Digit5}, 200), Digits({P::Digit2, P::Digit4}, 0)},
                  {"document 0: run-together: digit4 100 200 180 300 next to digit3 200 200 280 300"}},
        ApartCase{"a_sign_between",
                  {Digits({P::Digit2, P::Digit4}, 0), Sign(D(P::Plus, 200, 200, 280, 300)),
                   Digits({P::Digit3, P::Digit5}, 300)},
                  {}},
        ApartCase{"on_the_next_line", {Digits({P::Digit2, P::Digit4}, 0), Digits({P::Digit3, P::Digit5}, 200, 320)}, {}},
        // Only the nearest value to the right is a neighbour: the third is compared with the second.
        ApartCase{"only_the_nearest",
                  {Digits({P::Digit2, P::Digit4}, 0), Digits({P::Digit3}, 600), Digits({P::Digit6}, 700)},
                  {"document 0: run-together: digit3 600 200 680 300 next to digit6 700 200 780 300"}},
        // A problem's number is followed by its own first value, and kept apart from the value before it.
        ApartCase{"a_circled_number_and_its_problem",
                  {Value({D(CircledPicture(3), 0, 200, 80, 300)}), Digits({P::Digit3, P::Digit5}, 100)},
                  {}},
        ApartCase{"a_value_and_the_next_circled_number",
                  {Digits({P::Digit2, P::Digit4}, 0), Value({D(CircledPicture(3), 200, 200, 280, 300)})},
                  {"document 0: run-together: digit4 100 200 180 300 next to circled3 200 200 280 300"}},
        // Pictures drawn outside any value are not values: nothing to keep apart.
        ApartCase{"unmarked",
                  {Sign(D(P::Digit2, 0, 200, 80, 300)), Sign(D(P::Digit3, 100, 200, 180, 300))},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SheetRecorder, KeepsTheOutermostMarkOfEachValuePerDocument) {
  SheetRecorder recorder(kPage, kPage);
  recorder.BeginValue();  // outside a document: nothing is kept
  recorder.EndValue();
  recorder.BeginDoc();
  recorder.StretchDraw({0, 0, 10, 10}, Picture::Digit1);
  recorder.BeginValue();
  recorder.StretchDraw({10, 0, 20, 10}, Picture::Digit2);
  recorder.BeginValue();  // inside the first: part of it
  recorder.StretchDraw({20, 0, 30, 10}, Picture::Digit3);
  recorder.EndValue();
  recorder.EndValue();
  recorder.BeginValue();  // draws nothing
  recorder.EndValue();
  recorder.EndDoc();
  recorder.BeginDoc();
  recorder.BeginValue();
  recorder.StretchDraw({0, 0, 10, 10}, Picture::Digit4);
  recorder.EndValue();
  recorder.EndDoc();
  ASSERT_EQ(recorder.Documents(), 2);
  EXPECT_EQ(std::vector<ValueSpan>(recorder.Values(0).begin(), recorder.Values(0).end()),
            (std::vector<ValueSpan>{{1, 3}}));
  EXPECT_EQ(std::vector<ValueSpan>(recorder.Values(1).begin(), recorder.Values(1).end()),
            (std::vector<ValueSpan>{{0, 1}}));
  recorder.Clear();
  recorder.BeginDoc();
  EXPECT_TRUE(recorder.Values(0).empty());
}

}  // namespace
}  // namespace dotdrill
