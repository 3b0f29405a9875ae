// Writes the rows of the ink box table (src/platform/ink_boxes.cpp) from the artwork the
// program embeds: for every picture its size and the box of its ink, as MeasureInk finds it.
//
// Run from the repository root after the artwork changed, and paste the rows into the table:
//   build/ink_boxes

#include <QGuiApplication>

#include <cstdio>

#include "platform/picture.h"
#include "platform/qt/artwork.h"
#include "platform/qt/ink_measure.h"

int main(int argc, char** argv) {
  using namespace dotdrill;
  const QGuiApplication app(argc, argv);
  std::printf("    {0, 0, 0, 0, 0, 0},  // none\n");
  for (int i = 1; i < kPictureCount; ++i) {
    const Picture p = static_cast<Picture>(i);
    const InkBox b = qt::MeasureInk(qt::BuiltInArtwork().Image(p));
    std::printf("    {%d, %d, %d, %d, %d, %d},  // %.*s\n", b.width, b.height, b.left, b.top, b.right, b.bottom,
                static_cast<int>(PictureName(p).size()), PictureName(p).data());
  }
  return 0;
}
