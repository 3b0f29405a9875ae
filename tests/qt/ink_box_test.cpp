// The ink box table against the artwork the program embeds, and the measure it is made with:
// what counts as ink (darker than mid-grey) and what is a speck.
#include "platform/qt/ink_measure.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/picture.h"
#include "platform/qt/artwork.h"
#include "qt/qt_test_app.h"

namespace dotdrill::qt {
namespace {

TEST(InkBoxTableTest, EveryRowIsTheInkOfItsArtwork) {
  for (int i = 1; i < kPictureCount; ++i) {
    const Picture p = static_cast<Picture>(i);
    SCOPED_TRACE(std::string(PictureName(p)));
    const QImage& image = BuiltInArtwork().Image(p);
    ASSERT_FALSE(image.isNull());
    const InkBox measured = MeasureInk(image);
    EXPECT_EQ(measured, InkBoxOf(p)) << "measured " << measured.left << " " << measured.top << " " << measured.right
                                     << " " << measured.bottom << "; run build/ink_boxes and update the table";
    EXPECT_FALSE(measured.Empty());
  }
}

// The glyphs drawn from outlines ink what their pictures ink, to within a pixel on each edge: the
// table holds for both, the picture of each glyph being its outline rendered and softened.
TEST(InkBoxTableTest, EveryRowIsTheInkOfItsOutline) {
  int outlines = 0;
  for (int i = 1; i < kPictureCount; ++i) {
    const Picture p = static_cast<Picture>(i);
    const GlyphShape* shape = BuiltInArtwork().Outlines().Shape(p);
    if (!shape) continue;
    ++outlines;
    SCOPED_TRACE(std::string(PictureName(p)));
    QImage image(shape->box, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    shape->Draw(painter, image.rect(), qRgb(0, 0, 0));
    painter.end();
    const InkBox measured = MeasureInk(image), table = InkBoxOf(p);
    EXPECT_EQ(measured.width, table.width);
    EXPECT_EQ(measured.height, table.height);
    EXPECT_LE(std::abs(measured.left - table.left), 1) << measured.left << " against " << table.left;
    EXPECT_LE(std::abs(measured.top - table.top), 1) << measured.top << " against " << table.top;
    EXPECT_LE(std::abs(measured.right - table.right), 1) << measured.right << " against " << table.right;
    EXPECT_LE(std::abs(measured.bottom - table.bottom), 1) << measured.bottom << " against " << table.bottom;
  }
  EXPECT_EQ(outlines, kPictureCount - 2) << "every picture but None and the cup is drawn from outlines";
}

// A white 20 x 10 image with the given pixels set to a grey.
QImage WithPixels(const std::vector<std::pair<int, int>>& pixels, int grey) {
  QImage image(20, 10, QImage::Format_Grayscale8);
  image.fill(255);
  for (const auto& [x, y] : pixels) image.setPixel(x, y, qRgb(grey, grey, grey));
  return image;
}

struct MeasureCase {
  const char* name;
  std::vector<std::pair<int, int>> pixels;
  int grey;
  InkBox expected;
};
void PrintTo(const MeasureCase& c, std::ostream* os) { *os << c.name; }

class MeasureInkTest : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(MeasureInkTest, FindsTheBoxOfTheInk) {
  EXPECT_EQ(MeasureInk(WithPixels(GetParam().pixels, GetParam().grey)), GetParam().expected);
}

// A stroke of five pixels from (3, 2) to (7, 2), and a speck of four at (15..16, 7..8).
const std::vector<std::pair<int, int>> kStroke = {{3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}};
const std::vector<std::pair<int, int>> kSpeck = {{15, 7}, {16, 7}, {15, 8}, {16, 8}};
std::vector<std::pair<int, int>> Both() {
  std::vector<std::pair<int, int>> all = kStroke;
  all.insert(all.end(), kSpeck.begin(), kSpeck.end());
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MeasureInkTest,
    ::testing::Values(MeasureCase{"blank", {}, 0, InkBox{20, 10, 0, 0, 0, 0}},
                      MeasureCase{"stroke", kStroke, 0, InkBox{20, 10, 3, 2, 8, 3}},
                      MeasureCase{"just_below_mid_grey_is_ink", kStroke, 127, InkBox{20, 10, 3, 2, 8, 3}},
                      MeasureCase{"mid_grey_is_not", kStroke, 128, InkBox{20, 10, 0, 0, 0, 0}},
                      MeasureCase{"speck_alone_is_no_ink", kSpeck, 0, InkBox{20, 10, 0, 0, 0, 0}},
                      MeasureCase{"speck_beside_a_stroke_is_left_out", Both(), 0, InkBox{20, 10, 3, 2, 8, 3}},
                      // Five pixels touching only at their corners are one group.
                      MeasureCase{"diagonal_is_one_group", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, 0,
                                  InkBox{20, 10, 1, 1, 6, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill::qt
