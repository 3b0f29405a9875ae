// The program run as a separate process on a system that offers it little: no image plugins
// (a copy of the program whose qt.conf points Qt at a plugin folder holding only the platform
// plugins, and QT_PLUGIN_PATH at an empty one), no fonts (FONTCONFIG_FILE naming an empty
// configuration), and a file system that takes no more. The sheets still come out whole, or the
// run fails with its own one-line report and nothing else on the standard error.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>
#include <string>

#include "sheets/division_sheet_parts.h"
#include "qt/pdf_tools.h"
#include "qt/qt_test_app.h"

namespace dotdrill {
namespace {

using testing::PdfGlyphPlacements;

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Standard output of a poppler tool, or empty when it fails.
QString ToolOutput(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

class BareSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The program's copy with its qt.conf: Qt finds its plugins only in plugins/, which holds
    // the platform plugins (the offscreen platform is one) and nothing else.
    ASSERT_TRUE(QDir(dir_.path()).mkpath("bin"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("plugins"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("empty"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("work"));
    ASSERT_TRUE(QFile::copy(DOTDRILL_BINARY, Program()));
    ASSERT_TRUE(QFile::setPermissions(Program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QFile::link(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms",
                            dir_.filePath("plugins/platforms")));
    WriteFile(dir_.filePath("bin/qt.conf"), "[Paths]\nPlugins=" + dir_.filePath("plugins") + "\n");
    WriteFile(dir_.filePath("fonts.conf"),
              "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig></fontconfig>\n");
  }

  static void WriteFile(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }

  QString Program() const { return dir_.filePath("bin/dotdrill"); }
  QString Work(const QString& name) const { return dir_.filePath("work/" + name); }
  QStringList WorkEntries() const {
    return QDir(dir_.filePath("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }

  // Runs `program` in work/, bare: no image plugins, no fonts. `file_limit` > 0 limits the size
  // of every file the process writes, in bytes, as a full disk would.
  Outcome RunBare(const QString& program, const QStringList& args, rlim_t file_limit = 0) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_PLUGIN_PATH", dir_.filePath("empty"));
    env.insert("FONTCONFIG_FILE", dir_.filePath("fonts.conf"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return Start(program, args, env, file_limit);
  }
  // Runs the program as built, with the system's plugins and fonts.
  Outcome RunAsBuilt(const QStringList& args) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return Start(DOTDRILL_BINARY, args, env, 0);
  }

 private:
  Outcome Start(const QString& program, const QStringList& args, const QProcessEnvironment& env,
            rlim_t file_limit) const {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir_.filePath("work"));
    if (file_limit > 0)
      p.setChildProcessModifier([file_limit] {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        struct rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = file_limit;
        setrlimit(RLIMIT_FSIZE, &limit);
      });
    p.start(program, args);
    Outcome run;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) return run;
    run.status = p.exitCode();
    run.out = p.readAllStandardOutput().toStdString();
    run.err = p.readAllStandardError().toStdString();
    return run;
  }

  QTemporaryDir dir_;
};

struct DivisionCase {
  const char* name;
  int category;
  DivisionMode division_mode;  // which sentence the category's sheets carry
};

void PrintTo(const DivisionCase& c, std::ostream* os) { *os << c.name; }

class BareDivisionSheetTest : public BareSystemTest, public ::testing::WithParamInterface<DivisionCase> {};

// A division sheet printed bare carries every glyph picture a normal run places, and its sentence
// as text in the built-in face, embedded in the PDF.
TEST_P(BareDivisionSheetTest, CarriesItsPicturesAndItsSentence) {
  const DivisionCase& c = GetParam();
  const QStringList args = {"print", "--category", QString::number(c.category), "--count", "6", "--answers",
                            "--seed", "5", "--output"};
  const Outcome bare = RunBare(Program(), args + QStringList{"bare.pdf"});
  ASSERT_EQ(bare.status, 0) << bare.err;
  EXPECT_EQ(bare.err, "");
  const Outcome built = RunAsBuilt(args + QStringList{"built.pdf"});
  ASSERT_EQ(built.status, 0) << built.err;

  const int glyphs = PdfGlyphPlacements(Work("built.pdf"));
  EXPECT_GT(glyphs, 20);
  EXPECT_EQ(PdfGlyphPlacements(Work("bare.pdf")), glyphs) << "every glyph placed";

  const QString fonts = ToolOutput("pdffonts", {Work("bare.pdf")});
  EXPECT_TRUE(QRegularExpression(R"(^\S*KleeOne-Regular\s.*\syes\s)", QRegularExpression::MultilineOption)
                  .match(fonts)
                  .hasMatch())
      << "the face embedded:\n" << fonts.toStdString();
  const std::string_view sentence = InstructionSentence(c.division_mode);
  QString text = ToolOutput("pdftotext", {Work("bare.pdf"), "-"});
  text.remove(QRegularExpression(R"(\s)"));
  EXPECT_TRUE(text.startsWith(QString::fromUtf8(sentence.data(), qsizetype(sentence.size()))))
      << text.left(80).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Print, BareDivisionSheetTest,
                         ::testing::Values(DivisionCase{"DivideUntilEven", 45, DivisionMode::UntilEven},
                                           DivisionCase{"QuotientToOnesWithRemainder", 48, DivisionMode::WholeWithRemainder},
                                           DivisionCase{"QuotientToTenthsWithRemainder", 49, DivisionMode::TenthsWithRemainder},
                                           DivisionCase{"QuotientRoundedToTenths", 50, DivisionMode::RoundedToTenths}),
                         [](const ::testing::TestParamInfo<DivisionCase>& info) { return std::string(info.param.name); });

// PNG pages into a file system that takes no more: the run's one line is all the standard error
// shows (no line of the PNG library's own), and no page is left.
TEST_F(BareSystemTest, FullDiskDuringPngOutputIsOneLineOfOurOwn) {
  const Outcome run = RunBare(Program(), {"print", "--category", "11", "--count", "30", "--seed", "5", "--png", "pages"},
                          16 * 1024);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "dotdrill: cannot write pages/page-001.png: File too large\n");
  EXPECT_EQ(WorkEntries(), QStringList{});
}

}  // namespace
}  // namespace dotdrill
