// The recorder that holds a run for the print preview: what it plays onto a device must be
// exactly what the run drew, document by document.
#include <gtest/gtest.h>

#include "platform/document_recorder.h"
#include "platform/recording_printer.h"
#include "failing_printer.h"

namespace dotdrill {
namespace {

// A small run using every operation: two documents, a colour in the first, text and lines in
// the second.
void Draw(Printer& p) {
  p.BeginDoc();
  p.StretchDraw({10, 20, 30, 40}, Picture::Digit7);
  p.SetColor(220, 1, 255);
  p.StretchDraw({10, 20, 30, 40}, Picture::Digit7);
  p.SetColor(0, 0, 0);
  p.EndDoc();
  p.BeginDoc();
  p.SetPenWidth(3);
  p.MoveTo(5, 6);
  p.LineTo(70, 6);
  p.SetFontHeight(44);
  p.TextOut(8, 9, "わり切れるまでわり進む");
  p.StretchDraw({0, 0, 0, 0}, CircledPicture(30));
  p.EndDoc();
}

TEST(DocumentRecorder, PlaysBackExactlyWhatTheRunDrew) {
  RecordingPrinter direct(1000, 1400);
  Draw(direct);

  DocumentRecorder recorder(1000, 1400);
  Draw(recorder);
  EXPECT_EQ(recorder.Documents(), 2);
  EXPECT_EQ(recorder.PageWidth(), 1000);
  EXPECT_EQ(recorder.PageHeight(), 1400);

  RecordingPrinter played(1000, 1400);
  recorder.PlayAll(played);
  EXPECT_EQ(played.Text(), direct.Text());

  RecordingPrinter second(1000, 1400);
  recorder.PlayDocument(1, second);
  ASSERT_EQ(second.Lines().size(), 8u);
  EXPECT_EQ(second.Lines().front(), "begin");
  EXPECT_EQ(second.Lines()[1], "pen 3");
  EXPECT_EQ(second.Lines().back(), "end");
}

TEST(DocumentRecorder, StopsPlayingOnceTheDeviceFails) {
  DocumentRecorder recorder(100, 100);
  Draw(recorder);
  Draw(recorder);
  testing::FailingPrinter broken(1, 1, DeviceError{DeviceFault::JobRefused, "office", "out of paper"});
  recorder.PlayAll(broken);
  EXPECT_EQ(broken.begun, 1);
}

TEST(DocumentRecorder, DropsDrawingOutsideADocument) {
  DocumentRecorder recorder(100, 100);
  recorder.StretchDraw({1, 2, 3, 4}, Picture::Point);
  EXPECT_EQ(recorder.Documents(), 0);
  recorder.BeginDoc();
  recorder.EndDoc();
  RecordingPrinter played(100, 100);
  recorder.PlayAll(played);
  EXPECT_EQ(played.Text(), "begin\nend\n");
}

}  // namespace
}  // namespace dotdrill
