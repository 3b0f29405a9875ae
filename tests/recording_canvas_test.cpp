// The recording printer: the exact trace lines of each call, and the forwarding mode.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/null_canvas.h"
#include "platform/recording_canvas.h"

namespace dotdrill {
namespace {

// The expected list follows the calls one for one, so a call that is dropped, merged or reordered
// shifts every later line and fails the comparison.
TEST(RecordingCanvas, WritesOneLinePerCall) {
  RecordingCanvas p(4960, 7016);
  p.RunStarted(p.PageWidth(), p.PageHeight());
  p.StoreRecord(1, {170, 50, 11, 220, 1, 1, 2, 0, 22});
  p.StoreCount(7164);
  p.BeginDoc();
  p.Shuffled();
  p.ProblemTaken(36, {1000, 5, 11, 1005, 2, 2, 4, 0, 24});
  p.StretchDraw({100, 200, 171, 300}, Picture::Digit7);
  p.StretchDraw({100, 200, 171, 300}, Picture::Digit7);
  p.StretchDraw({5, 5, 5, 5}, Picture::Point);          // empty
  p.StretchDraw({50, 60, 40, -30}, CircledPicture(12));  // inverted
  // Setting an unchanged width must still leave a second "pen 3" line, just as the repeated digit7
  // draw does; a recorder that skipped calls without effect would fail here.
  p.SetPenWidth(3);
  p.SetPenWidth(3);
  p.MoveTo(0, -1);
  p.LineTo(4960, 10);
  p.SetFontHeight(-80);
  p.TextOut(12, 34, "一の位までの商とあまりを求める");
  p.EndDoc();

  // A draw line puts the picture's name before the rectangle, the reverse of the argument order,
  // and the four coordinates appear as passed, even when empty or inverted.
  const std::vector<std::string> expected = {
      "run 4960 7016",
      "record 1 170 50 11 220 1 1 2 0 22",
      "count 7164",
      "begin",
      "shuffle",
      "problem 36 1000 5 11 1005 2 2 4 0 24",
      "draw digit7 100 200 171 300",
      "draw digit7 100 200 171 300",
      "draw point 5 5 5 5",
      "draw circled12 50 60 40 -30",
      "pen 3",
      "pen 3",
      "moveto 0 -1",
      "lineto 4960 10",
      "font -80",
      "text 12 34 一の位までの商とあまりを求める",
      "end",
  };
  EXPECT_EQ(p.Lines(), expected);
  // Text() ends each line with a newline, the last one included, so it is more than the lines
  // joined by separators.
  std::string text;
  for (const auto& line : expected) text += line + "\n";
  EXPECT_EQ(p.Text(), text);
  EXPECT_EQ(p.Documents(), 1);
  EXPECT_EQ(p.Error(), std::nullopt);
}

TEST(RecordingCanvas, TextKeepsItsSpaces) {
  RecordingCanvas p(10, 10);
  p.TextOut(1, 2, " a  b ");
  // One space separates the y value from the text, so the text's own leading space makes two after
  // the 2. A reader of the trace has to take the rest of the line as it is, not split it at
  // spaces.
  EXPECT_EQ(p.Lines(), std::vector<std::string>{"text 1 2  a  b "});
}

const DeviceError kRefused{DeviceFault::JobRefused, "office", "queue stopped"};

// A device of its own size that has failed.
class FailedDevice final : public NullCanvas {
 public:
  FailedDevice() : NullCanvas(2480, 3508) {}
  void BeginDoc() override { ++begun; }
  void StretchDraw(const Rect&, Picture) override { ++drawn; }
  // The error is present from the start, so the counters show whether calls still arrive at a
  // device that already reports a failure.
  std::optional<DeviceError> Error() const override { return kRefused; }
  int begun = 0, drawn = 0;
};

TEST(RecordingCanvas, ForwardsDrawingToTheInnerPrinter) {
  RecordingCanvas inner(2480, 3508);
  RecordingCanvas outer(inner);
  outer.RunStarted(outer.PageWidth(), outer.PageHeight());
  outer.BeginDoc();
  outer.Shuffled();
  outer.StretchDraw({1, 2, 3, 4}, Picture::Plus);
  outer.SetPenWidth(2);
  outer.MoveTo(5, 6);
  outer.LineTo(7, 8);
  outer.SetFontHeight(40);
  outer.TextOut(9, 10, "名前");
  outer.EndDoc();

  const std::vector<std::string> drawing = {"begin",      "draw plus 1 2 3 4", "pen 2",          "moveto 5 6",
                                            "lineto 7 8", "font 40",           "text 9 10 名前", "end"};
  EXPECT_EQ(inner.Lines(), drawing);  // the run's own events are not drawing and stay outside
  std::vector<std::string> traced = drawing;
  traced.insert(traced.begin(), "run 2480 3508");
  // Position 2 counts the "run" line just inserted: the list now starts run, begin, so "shuffle"
  // lands right after "begin", as it was called. Swapping the two inserts would put it after the
  // draw line.
  traced.insert(traced.begin() + 2, "shuffle");
  EXPECT_EQ(outer.Lines(), traced);
}

TEST(RecordingCanvas, TakesPageSizeAndErrorFromTheInnerPrinter) {
  FailedDevice device;
  RecordingCanvas outer(device);
  EXPECT_EQ(outer.PageWidth(), 2480);
  EXPECT_EQ(outer.PageHeight(), 3508);
  outer.BeginDoc();
  outer.StretchDraw({0, 0, 1, 1}, Picture::Cup);
  EXPECT_EQ(device.begun, 1);
  EXPECT_EQ(device.drawn, 1);
  EXPECT_EQ(outer.Error(), kRefused);
}

// Streamed, the recorder keeps nothing and the stream receives the trace it would have kept.
TEST(RecordingCanvas, StreamsTheTraceInsteadOfKeepingIt) {
  auto run = [](RecordingCanvas& p) {
    p.RunStarted(300, 400);
    p.BeginDoc();
    p.StretchDraw({1, 2, 3, 4}, Picture::Plus);
    p.TextOut(5, 6, "名前");
    p.EndDoc();
  };
  RecordingCanvas kept(300, 400);
  run(kept);
  std::ostringstream stream;
  RecordingCanvas streamed(300, 400);
  // Set before the first call, because the stream is compared with the whole kept trace.
  streamed.StreamTo(stream);
  run(streamed);
  EXPECT_EQ(stream.str(), kept.Text());
  EXPECT_TRUE(streamed.Lines().empty());
  // Documents are counted even though no lines are kept.
  EXPECT_EQ(streamed.Documents(), 1);
}

TEST(PictureNames, AreTheTracesNames) {
  // Built in the order of the enum values from 1: digit0 is 1, point 11, circled1 22, month 52 and
  // amari 55, so kPictureCount must be 56. Adding or moving a picture needs the same change here.
  std::vector<std::string> expected;
  for (int d = 0; d <= 9; ++d) expected.push_back("digit" + std::to_string(d));
  for (const char* name : {"point", "plus", "minus", "times", "divide", "equals", "ellipsis", "lparen", "rparen",
                           "name", "cup"})
    expected.push_back(name);
  for (int k = 1; k <= 30; ++k) expected.push_back("circled" + std::to_string(k));
  for (const char* name : {"month", "day", "score"}) expected.push_back(name);
  expected.push_back("amari");

  std::vector<std::string> actual;
  for (int i = 1; i < kPictureCount; ++i) {
    const auto picture = static_cast<Picture>(i);
    actual.emplace_back(PictureName(picture));
    // Looks the name up again, so two pictures sharing a name would fail for at least one of them.
    EXPECT_EQ(PictureFromName(actual.back()), picture);
  }
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(PictureFromName("none"), std::nullopt);
  // A valid prefix is not enough: the digit names stop at digit9.
  EXPECT_EQ(PictureFromName("digit10"), std::nullopt);
}

}  // namespace
}  // namespace dotdrill
