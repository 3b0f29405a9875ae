// The built-in artwork follows the application object: Qt drops the application fonts with the
// QGuiApplication, and a program that makes a second one (the command line makes its own when
// there is none) draws with the built-in face again, not with whatever Klee One is installed.
// This executable makes its applications itself, one after the other.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>

#include <memory>

#include "platform/qt/artwork.h"
#include "platform/qt/canvas_text.h"

namespace dotdrill::qt {
namespace {

TEST(ArtworkLifetimeTest, EachApplicationDrawsWithTheBuiltInFace) {
  EXPECT_EQ(BuiltInArtwork().Error()->fault, DeviceFault::BrokenArtwork) << "no application, no face";
  int argc = 1;
  char name[] = "artwork_lifetime_test";
  char* argv[] = {name, nullptr};
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("application " + std::to_string(round));
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    const Artwork& artwork = BuiltInArtwork();
    ASSERT_EQ(artwork.Error(), std::nullopt);
    EXPECT_EQ(&BuiltInArtwork(), &artwork) << "loaded once per application";
    EXPECT_TRUE(QFontDatabase::families().contains(artwork.FaceFamily()));
    QFile file(QString::fromLatin1(kBuiltInFace));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QRawFont built_in(file.readAll(), 40);
    QFont font = CanvasDefaultFont();
    font.setPixelSize(40);
    EXPECT_EQ(QRawFont::fromFont(font).fontTable("maxp"), built_in.fontTable("maxp"));
  }
}

}  // namespace
}  // namespace dotdrill::qt
