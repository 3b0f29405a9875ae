// The PDF writer's glyph placements (src/platform/pdf/glyph_placements_table.cpp) are what the
// tool writes from the built-in glyph face today, so that the writer places every glyph where the
// Qt backend's outlines put it; and every picture but the cup has one.
#include <gtest/gtest.h>

#include <QFile>

#include <string>

#include "artwork/tools/glyph_placements_module.h"
#include "platform/pdf/glyph_placements.h"
#include "platform/qt/artwork.h"
#include "qt/qt_test_app.h"

namespace dotdrill::qt {
namespace {

TEST(GlyphPlacementsTest, CommittedTableIsWhatTheToolWrites) {
  QFile file(QStringLiteral(DOTDRILL_SOURCE_DIR "/src/platform/pdf/glyph_placements_table.cpp"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string written = glyph_placements::Table(BuiltInArtwork().Outlines());
  ASSERT_FALSE(written.empty());
  EXPECT_TRUE(file.readAll().toStdString() == written)
      << "run: cmake --build build --target glyph_placements && QT_QPA_PLATFORM=offscreen build/glyph_placements "
         "src/platform/pdf/glyph_placements_table.cpp";
}

TEST(GlyphPlacementsTest, EveryPictureButTheCupIsPlacedInItsBox) {
  for (int i = 1; i < kPictureCount; ++i) {
    const Picture picture = static_cast<Picture>(i);
    SCOPED_TRACE(std::string(PictureName(picture)));
    const pdf::GlyphPlacement* placement = pdf::PlacementOf(picture);
    if (picture == Picture::Cup) {
      EXPECT_EQ(placement, nullptr);
      continue;
    }
    ASSERT_NE(placement, nullptr);
    const QImage& image = BuiltInArtwork().Image(picture);
    EXPECT_EQ(QSize(placement->box_width, placement->box_height), image.size()) << "the picture's own box";
    EXPECT_FALSE(placement->pieces.empty());
  }
}

}  // namespace
}  // namespace dotdrill::qt
