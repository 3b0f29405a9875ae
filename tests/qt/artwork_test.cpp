// The artwork built into the program, with Qt's image plugins out of reach for the whole test
// executable, as on a machine without them: every picture decodes, the face is registered, has
// every character the sheets write and is the one the canvas uses; and artwork that cannot be
// loaded is a device error before the first page that leaves nothing written, or, read on
// demand, stops the run where it is first used.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImageReader>
#include <QRawFont>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

#include "platform/qt/artwork.h"
#include "platform/qt/canvas_text.h"
#include "platform/qt/qt_canvas.h"
#include "sheets/division_sheet_parts.h"
#include "qt/qt_test_app.h"

namespace dotdrill::qt {
namespace {

// After the application is up (its platform plugin loaded), Qt looks for plugins only in an
// empty directory: no image plugin is found from then on.
class NoImagePlugins final : public ::testing::Environment {
 public:
  void SetUp() override { QCoreApplication::setLibraryPaths({empty_.path()}); }

 private:
  QTemporaryDir empty_;
};
::testing::Environment* const kNoImagePlugins = ::testing::AddGlobalTestEnvironment(new NoImagePlugins);

TEST(BuiltInArtworkTest, LoadsWithoutImagePlugins) {
  ASSERT_FALSE(QImageReader::supportedImageFormats().contains("jpeg")) << "the JPEG plugin is still reachable";
  const Artwork& artwork = BuiltInArtwork();
  EXPECT_EQ(artwork.Error(), std::nullopt);
  for (int i = 1; i < kPictureCount; ++i)
    EXPECT_FALSE(artwork.Image(static_cast<Picture>(i)).isNull()) << PictureFileName(static_cast<Picture>(i)).toStdString();
  EXPECT_EQ(artwork.FaceFamily(), QStringLiteral("Klee One"));
}

// The face is a subset: every character of every instruction sentence has to be in it.
TEST(BuiltInArtworkTest, FaceHasEveryCharacterOfEverySentence) {
  ASSERT_EQ(BuiltInArtwork().Error(), std::nullopt);
  QFile file(QString::fromLatin1(kBuiltInFace));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QRawFont face(file.readAll(), 40);
  ASSERT_TRUE(face.isValid());
  for (const DivisionMode mode : {DivisionMode::UntilEven, DivisionMode::WholeWithRemainder,
                                  DivisionMode::TenthsWithRemainder, DivisionMode::RoundedToTenths}) {
    const std::string_view sentence = InstructionSentence(mode);
    ASSERT_FALSE(sentence.empty()) << "division mode " << DivisionModeNumber(mode);
    for (const char32_t c : QString::fromUtf8(sentence.data(), qsizetype(sentence.size())).toUcs4())
      EXPECT_TRUE(face.supportsCharacter(c)) << "U+" << std::hex << std::uppercase << unsigned(c) << " of mode "
                                             << std::dec << DivisionModeNumber(mode);
  }
  for (char32_t c = U'0'; c <= U'9'; ++c) EXPECT_TRUE(face.supportsCharacter(c));
}

// The canvas draws with the built-in face, also where Klee One is installed: the face Qt picks
// for the canvas font has the glyphs of the subset, not of the installed font.
TEST(BuiltInArtworkTest, CanvasUsesTheBuiltInFace) {
  QFile file(QString::fromLatin1(kBuiltInFace));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QRawFont built_in(file.readAll(), 40);
  QFont font = CanvasDefaultFont();
  font.setPixelSize(40);
  EXPECT_EQ(QFontInfo(font).family(), BuiltInArtwork().FaceFamily());
  EXPECT_EQ(QRawFont::fromFont(font).fontTable("maxp"), built_in.fontTable("maxp"));
}

// The built-in artwork with one file damaged by `damage`: the pictures are loaded from a copy in
// a directory, the face from the program's resources or, when it is the one damaged, from a
// copy. (A face that Qt registers from a file is read from there on use, so intact faces are
// never registered from files the test removes.)
struct DamageCase {
  const char* name;
  QString file;  // the file damaged: a picture's file name, or kFace
  std::function<void(const QString& path)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

void Overwrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

const QString kFace = QStringLiteral("face.ttf");

class ArtworkCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_EQ(BuiltInArtwork().Error(), std::nullopt);  // registers the resources
    ASSERT_TRUE(QDir().mkpath(Pictures()));
    for (int i = 1; i < kPictureCount; ++i) {
      const QString name = PictureFileName(static_cast<Picture>(i));
      ASSERT_TRUE(QFile::copy(QDir(QString::fromLatin1(kBuiltInPictureDirectory)).filePath(name),
                              QDir(Pictures()).filePath(name)));
    }
    ASSERT_TRUE(QDir().mkpath(Output()));
  }
  // Damages `file`, a copied picture or a copy of the face that is then loaded instead of the
  // built-in one; returns its path.
  QString Damage(const DamageCase& c) {
    QString path = QDir(Pictures()).filePath(c.file);
    if (c.file == kFace) {
      path = face_ = dir_.filePath(kFace);
      EXPECT_TRUE(QFile::copy(QString::fromLatin1(kBuiltInFace), path));
    }
    c.damage(path);
    return path;
  }
  QString Pictures() const { return dir_.filePath("pictures"); }
  QString Output() const { return dir_.filePath("output"); }
  QStringList OutputEntries() const {
    return QDir(Output()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }

  QTemporaryDir dir_;
  QString face_ = QString::fromLatin1(kBuiltInFace);
};

// The copy loads as the built-in artwork does, picture for picture: the damaged copies below
// fail for their damage alone.
TEST_F(ArtworkCopyTest, IntactCopyLoadsLikeTheBuiltInArtwork) {
  const Artwork copy = Artwork::Load(Pictures(), face_);
  EXPECT_EQ(copy.Error(), std::nullopt);
  for (int i = 1; i < kPictureCount; ++i) {
    const Picture p = static_cast<Picture>(i);
    EXPECT_TRUE(copy.Image(p) == BuiltInArtwork().Image(p)) << PictureFileName(p).toStdString();
  }
  EXPECT_EQ(copy.FaceFamily(), BuiltInArtwork().FaceFamily());
  auto pages = QtCanvas::ForPngDirectory(QDir(Output()).filePath("pages").toStdString(), 300, 400, 600, nullptr, copy);
  pages->BeginDoc();
  pages->StretchDraw({0, 0, 101, 142}, Picture::Digit3);
  pages->EndDoc();
  EXPECT_TRUE(pages->Finish()) << ::testing::PrintToString(pages->Error());
  EXPECT_EQ(OutputEntries(), QStringList{"pages"});
}

// A glyph face that cannot be read is damaged artwork like any other: loaded up front it is the
// artwork's error, read on demand it throws where the outlines are first asked for.
TEST_F(ArtworkCopyTest, GlyphFaceThatIsNoFontIsDamagedArtwork) {
  const QString glyph_face = dir_.filePath("glyphs.ttf");
  Overwrite(glyph_face, "not a font");
  const Artwork loaded = Artwork::Load(Pictures(), face_, glyph_face);
  ASSERT_TRUE(loaded.Error().has_value());
  EXPECT_EQ(loaded.Error()->fault, DeviceFault::BrokenArtwork);
  EXPECT_EQ(loaded.Error()->target, glyph_face.toStdString());
  const Artwork on_demand = Artwork::OnDemand(Pictures(), face_, glyph_face);
  EXPECT_EQ(on_demand.Error(), std::nullopt) << "nothing read up front";
  try {
    (void)on_demand.Outlines();
    ADD_FAILURE() << "outlines read from " << glyph_face.toStdString();
  } catch (const ArtworkFailure& failure) {
    EXPECT_EQ(failure.Error().target, glyph_face.toStdString());
  }
  // The built-in glyph face, copied, loads: the glyphs then come from it.
  const QString copy = dir_.filePath("copy.ttf");
  ASSERT_TRUE(QFile::copy(QString::fromLatin1(kBuiltInGlyphFace), copy));
  const Artwork intact = Artwork::Load(Pictures(), face_, copy);
  EXPECT_EQ(intact.Error(), std::nullopt);
  EXPECT_NE(intact.Outlines().Shape(Picture::Digit3), nullptr);
  EXPECT_EQ(intact.Outlines().Shape(Picture::Cup), nullptr) << "the cup stays a picture";
}

class DamagedArtworkTest : public ArtworkCopyTest, public ::testing::WithParamInterface<DamageCase> {};

// The damage is named as a device error of the artwork, the printers report it before their
// first page, draw nothing and leave no file, final or temporary.
TEST_P(DamagedArtworkTest, IsADeviceErrorBeforeTheFirstPageAndWritesNothing) {
  const QString damaged = Damage(GetParam());
  const Artwork artwork = Artwork::Load(Pictures(), face_);
  ASSERT_TRUE(artwork.Error().has_value());
  EXPECT_EQ(artwork.Error()->fault, DeviceFault::BrokenArtwork);
  EXPECT_EQ(artwork.Error()->target, damaged.toStdString());

  std::vector<std::unique_ptr<QtCanvas>> canvases;
  canvases.push_back(QtCanvas::ForPngDirectory(QDir(Output()).filePath("pages").toStdString(), 300, 400, 600, nullptr, artwork));
  for (auto& canvas : canvases) {
    EXPECT_EQ(canvas->Error(), artwork.Error()) << "known before the first page";
    canvas->BeginDoc();
    canvas->StretchDraw({0, 0, 101, 142}, Picture::Digit1);
    canvas->SetFontHeight(40);
    canvas->TextOut(0, 200, "わり切れるまでわり進みましょう。");
    canvas->EndDoc();
    EXPECT_EQ(canvas->Documents(), 0);
    EXPECT_FALSE(canvas->Finish());
    EXPECT_TRUE(canvas->Files().empty());
  }
  canvases.clear();
  EXPECT_EQ(OutputEntries(), QStringList{});
}

// Read on demand, the same damage stops the run where the damaged file is first used: nothing is
// read up front, the intact files load as before, and the damaged one throws ArtworkFailure
// naming it instead of being drawn as nothing; pages stopped that way leave no file.
TEST_P(DamagedArtworkTest, OnDemandStopsAtTheFirstUseOfTheDamagedFile) {
  const QString damaged = Damage(GetParam());
  const Artwork artwork = Artwork::OnDemand(Pictures(), face_);
  EXPECT_EQ(artwork.Error(), std::nullopt) << "nothing read up front";
  const bool face = GetParam().file == kFace;
  const Picture picture =
      face ? Picture::Digit1 : *PictureFromName(GetParam().file.section(QLatin1Char('.'), 0, 0).toStdString());
  EXPECT_FALSE(artwork.Image(picture == Picture::Digit1 ? Picture::Digit2 : Picture::Digit1).isNull());

  auto pages = QtCanvas::ForPngDirectory(QDir(Output()).filePath("pages").toStdString(), 300, 400, 600, nullptr, artwork);
  ASSERT_EQ(pages->Error(), std::nullopt);
  pages->BeginDoc();
  try {
    if (face) {
      (void)artwork.FaceFamily();
    } else {
      EXPECT_EQ(artwork.FaceFamily(), QStringLiteral("Klee One"));
      // A page is painted when its document ends, its pictures read just before.
      pages->StretchDraw({0, 0, 101, 142}, picture);
      pages->EndDoc();
    }
    ADD_FAILURE() << "used without " << damaged.toStdString();
  } catch (const ArtworkFailure& failure) {
    EXPECT_EQ(failure.Error().fault, DeviceFault::BrokenArtwork);
    EXPECT_EQ(failure.Error().target, damaged.toStdString());
    EXPECT_EQ(std::string(failure.what()).rfind("the program is damaged: cannot load its artwork " + damaged.toStdString(), 0),
              0u)
        << failure.what();
  }
  pages.reset();
  EXPECT_EQ(OutputEntries(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Artwork, DamagedArtworkTest,
    ::testing::Values(
        DamageCase{"TruncatedPng", "digit3.png",
                   [](const QString& path) {
                     QFile file(path);
                     ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                     ASSERT_TRUE(file.resize(120));
                   }},
        DamageCase{"JpegUnderAPngName", "cup.png",
                   [](const QString& path) {
                     // A JPEG file's start: a format this program does not read.
                     Overwrite(path, QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000ffdb"));
                   }},
        DamageCase{"MissingBitmap", "circled12.bmp", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }},
        DamageCase{"FaceThatIsNoFont", kFace, [](const QString& path) { Overwrite(path, "not a font"); }},
        DamageCase{"MissingFace", kFace, [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill::qt
