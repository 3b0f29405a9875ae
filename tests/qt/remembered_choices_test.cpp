// 設定を覚える in the main window: a start with it on restores every remembered choice, with it off
// no file is ever made, and a remembered value that no longer holds falls back to the default
// and is said in the status line. The settings file goes where QSettings keeps an application's
// settings, under XDG_CONFIG_HOME, which each test points at a folder of its own. The printer
// and paper are put on the printer by the real lookup step, on the lookup's worker; the printer
// the lookup finds is a PDF output (no queue installed), which takes any paper.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "app/remembered_choices.h"
#include "platform/recording_canvas.h"

namespace dotdrill {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "remembered_choices_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* made = new QApplication(argc, argv);
    // As the program names itself, so that the file's place is the program's own.
    QApplication::setOrganizationName(QStringLiteral("dotdrill"));
    QApplication::setApplicationName(QStringLiteral("dotdrill"));
    return made;
  }();
  return *app;
}

// The application goes before the program exits, while Qt's globals are still there.
class AppTearDown final : public ::testing::Environment {
 public:
  void TearDown() override { delete &App(); }
};
::testing::Environment* const kAppTearDown = ::testing::AddGlobalTestEnvironment(new AppTearDown);

// The choices the window remembers, as one line that a failure prints whole.
std::string Choices(const RequestState& r) {
  std::string line;
  line += r.column_form ? "column" : r.horizontal_form ? "horizontal" : r.collection_form ? "collection" : "none";
  line += " sheets=" + std::to_string(r.sheets);
  const std::pair<const char*, bool> flags[] = {
      {"on_sheet", r.answers_on_sheet},
      {"separate", r.separate_answer_sheet},
      {"red", r.red_answers},
      {"working", r.working},
      {"full_header", r.header == HeaderKind::Full},
      {"divisor_tenths", r.limit_divisor_tenths},
      {"divisor_whole", r.limit_divisor_whole},
      {"divisor_below_ten", r.limit_divisor_below_ten},
      {"quotient_tenths", r.limit_quotient_tenths},
      {"quotient_below_ten", r.limit_quotient_below_ten},
  };
  for (const auto& [name, on] : flags)
    if (on) line += std::string(" ") + name;
  return line;
}

class RememberedChoicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(config_.isValid());
    if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) previous_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
  }
  void TearDown() override {
    if (previous_)
      qputenv("XDG_CONFIG_HOME", *previous_);
    else
      qunsetenv("XDG_CONFIG_HOME");
  }

  // The place the program's file has under the test's config folder.
  QString FilePath() const { return config_.path() + QStringLiteral("/dotdrill/dotdrill.conf"); }

  void WriteFile(const QByteArray& text) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(FilePath()).absolutePath()));
    QFile file(FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  QByteArray ReadFile() const {
    QFile file(FilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Everything in the test's config folder, as paths under it.
  QStringList ConfigEntries() const {
    QStringList entries;
    QDir folder(config_.path());
    for (const QFileInfo& info : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
      entries << info.fileName();
      if (info.isDir())
        for (const QString& inner : QDir(info.filePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
          entries << info.fileName() + u'/' + inner;
    }
    return entries;
  }

  static WindowServices Services() {
    WindowServices s;
    s.make_device = [](QPrinter&, OutputKind, const JobTitles&) -> RunDevice { return {std::make_unique<RecordingCanvas>(2000, 2800), {}, {}, {}}; };
    s.page_of = [](const QPrinter&, OutputKind) { return RunPage{2000, 2800}; };
    s.printers_installed = [] { return false; };
    s.check_print_service = [](const std::string&) { return std::optional<DeviceError>(); };
    s.setup_printer = [](QWidget*, QPrinter&) {};
    s.tell = [](QWidget*, const Notice&) {};
    s.ask = [](QWidget*, const Notice&) { return false; };
    s.sheet_layouts = BuiltSheetLayouts();
    s.find_printer = [] {
      auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      return PrinterLookup{printer};
    };
    s.recall_printer = RecallPrinter;
    s.choices_file = RememberedChoices::UserFile();
    return s;
  }

  static std::unique_ptr<MainWindow> Start() { return std::make_unique<MainWindow>(Services(), 20240401); }

  static QAction* RememberItem(MainWindow& w) {
    auto* item = w.findChild<QAction*>(QStringLiteral("remember_action"));
    EXPECT_NE(item, nullptr);
    return item;
  }

  template <class W>
  static W* Find(MainWindow& w, const char* name) {
    W* widget = w.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  static QString StatusLine(MainWindow& w) { return w.statusBar()->currentMessage(); }

  QTemporaryDir config_;
  std::optional<QByteArray> previous_;
};

TEST_F(RememberedChoicesTest, AStartWithTheItemOnRestoresEveryChoice) {
  {
    auto w = Start();
    QAction* item = RememberItem(*w);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    // The file is there at once: it is what tells the next start to remember.
    EXPECT_TRUE(QFileInfo::exists(FilePath())) << FilePath().toStdString();

    Find<QPushButton>(*w, "horizontal_form_button")->click();
    for (const char* box : {"separate_answer_sheet", "red_answers", "working", "full_header", "limit_divisor_whole",
                            "limit_quotient_below_ten"})
      Find<QCheckBox>(*w, box)->setChecked(true);
    Find<QSpinBox>(*w, "sheets")->setValue(35);
    w->ChosenPrinter().setPageSize(QPageSize(QPageSize::JisB5));  // as the printer setup sets it
    EXPECT_TRUE(w->close());
  }

  auto w = Start();
  const RequestState& r = w->Context().request;
  EXPECT_EQ(Choices(r), "horizontal sheets=35 separate red working full_header divisor_whole quotient_below_ten");
  // The controls show what the request holds.
  EXPECT_TRUE(Find<QPushButton>(*w, "horizontal_form_button")->isChecked());
  EXPECT_FALSE(Find<QPushButton>(*w, "column_form_button")->isChecked());
  for (const char* box : {"separate_answer_sheet", "red_answers", "working", "full_header", "limit_divisor_whole",
                          "limit_quotient_below_ten"})
    EXPECT_TRUE(Find<QCheckBox>(*w, box)->isChecked()) << box;
  EXPECT_TRUE(Find<QCheckBox>(*w, "working")->isEnabled());
  for (const char* box : {"answers_on_sheet", "limit_divisor_tenths", "limit_divisor_below_ten", "limit_quotient_tenths"})
    EXPECT_FALSE(Find<QCheckBox>(*w, box)->isChecked()) << box;
  EXPECT_EQ(Find<QSpinBox>(*w, "sheets")->value(), 35);
  EXPECT_EQ(w->ChosenPrinter().pageLayout().pageSize().id(), QPageSize::JisB5);
  ASSERT_NE(RememberItem(*w), nullptr);
  EXPECT_TRUE(RememberItem(*w)->isChecked());
  EXPECT_FALSE(StatusLine(*w).contains(QStringLiteral("覚えた設定"))) << StatusLine(*w).toStdString();
}

TEST_F(RememberedChoicesTest, WithTheItemOffNoFileIsEverMade) {
  {
    auto w = Start();
    Find<QSpinBox>(*w, "sheets")->setValue(35);
    Find<QCheckBox>(*w, "red_answers")->setChecked(true);
    EXPECT_TRUE(w->close());
  }
  EXPECT_EQ(ConfigEntries(), QStringList());
  EXPECT_EQ(Choices(Start()->Context().request), "column sheets=1");

  // Turned on and off again, the file and the folder made for it go, and the next start is the
  // plain one.
  {
    auto w = Start();
    RememberItem(*w)->trigger();
    Find<QSpinBox>(*w, "sheets")->setValue(35);
    ASSERT_TRUE(QFileInfo::exists(FilePath()));
    RememberItem(*w)->trigger();
    EXPECT_FALSE(RememberItem(*w)->isChecked());
    EXPECT_TRUE(StatusLine(*w).contains(QStringLiteral("消しました"))) << StatusLine(*w).toStdString();
    EXPECT_TRUE(w->close());
  }
  EXPECT_EQ(ConfigEntries(), QStringList());
  auto w = Start();
  EXPECT_EQ(Choices(w->Context().request), "column sheets=1");
  EXPECT_FALSE(RememberItem(*w)->isChecked());
}

TEST_F(RememberedChoicesTest, AFileThatSaysNotToRememberIsNeitherUsedNorWritten) {
  const QByteArray text = "[General]\nremember=false\nsheets=35\n";
  WriteFile(text);
  auto w = Start();
  EXPECT_EQ(Choices(w->Context().request), "column sheets=1");
  EXPECT_FALSE(RememberItem(*w)->isChecked());
  Find<QSpinBox>(*w, "sheets")->setValue(20);
  EXPECT_TRUE(w->close());
  EXPECT_EQ(ReadFile().toStdString(), text.toStdString());
}

TEST_F(RememberedChoicesTest, TheFileIsRewrittenAtCloseWithTheLastChoices) {
  WriteFile("[General]\nremember=true\nsheets=35\n");
  {
    auto w = Start();
    Find<QSpinBox>(*w, "sheets")->setValue(12);
    Find<QPushButton>(*w, "collection_form_button")->click();
    EXPECT_TRUE(w->close());
  }
  EXPECT_EQ(Choices(Start()->Context().request), "collection sheets=12");
}

struct FallbackCase {
  const char* name;
  QByteArray file;  // besides `remember` and a valid 答え別紙, unless `whole` is set
  bool whole;       // the file is exactly `file`
  const char* said;  // what the status line names
};

void PrintTo(const FallbackCase& c, std::ostream* out) { *out << c.name; }

class RememberedFallbackTest : public RememberedChoicesTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(RememberedFallbackTest, AnInvalidValueFallsBackAndIsSaid) {
  const FallbackCase& c = GetParam();
  WriteFile(c.whole ? c.file : "[General]\nremember=true\n" + c.file + "\n[answers]\nseparate_sheet=true\n");
  const QPageSize start_paper = Services().find_printer().printer->pageLayout().pageSize();

  auto w = Start();
  w->ChosenPrinter();  // the lookup has ended, and said what of the printer did not hold
  // The rest of the file still holds; the invalid value is the start's own.
  EXPECT_EQ(Choices(w->Context().request), c.whole ? "column sheets=1" : "column sheets=1 separate");
  EXPECT_TRUE(w->ChosenPrinter().pageLayout().pageSize().isEquivalentTo(start_paper));
  EXPECT_TRUE(w->ChosenPrinter().printerName().isEmpty());
  const QString status = StatusLine(*w);
  EXPECT_TRUE(status.startsWith(QStringLiteral("覚えた設定"))) << status.toStdString();
  EXPECT_TRUE(status.contains(QString::fromUtf8(c.said))) << status.toStdString();
  // The item stays on: the window goes on remembering, from the values it has now.
  ASSERT_NE(RememberItem(*w), nullptr);
  EXPECT_TRUE(RememberItem(*w)->isChecked());
  EXPECT_TRUE(w->close());
  w = Start();
  w->ChosenPrinter();
  EXPECT_EQ(StatusLine(*w).toStdString().find("覚えた設定"), std::string::npos) << StatusLine(*w).toStdString();
}

const FallbackCase kFallbackCases[] = {
    {"SheetsAboveTheMost", "sheets=1000", false, "枚数"},
    {"SheetsBelowNone", "sheets=-3", false, "枚数"},
    {"SheetsNotANumber", "sheets=many", false, "枚数"},
    {"SheetsAList", "sheets=3,5", false, "枚数"},
    {"UnknownForm", "form=diagonal", false, "形式"},
    {"SwitchNeitherTrueNorFalse", "[answers]\nred=yes", false, "赤字の答え"},
    {"WorkingNeitherTrueNorFalse", "[answers]\nworking=2", false, "途中の式"},
    {"HeaderNeitherTrueNorFalse", "[header]\ndate_and_score=1", false, "日付・点数欄"},
    {"LimitNeitherTrueNorFalse", "[limits]\ndivisor_whole=on", false, "除数整数に制限"},
    {"UnknownPaper", "[printer]\npaper=Napkin", false, "用紙"},
    {"PrinterThatIsGone", "[printer]\nname=職員室のプリンタ", false, "プリンタ「職員室のプリンタ」"},
    {"NoRememberFlag", "[General]\nsheets=35\n", true, "読めない"},
    {"NotASettingsFile", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR=\xff\xfe", 20), true, "読めない"},
};

INSTANTIATE_TEST_SUITE_P(Values, RememberedFallbackTest, ::testing::ValuesIn(kFallbackCases),
                         [](const ::testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

TEST_F(RememberedChoicesTest, ThePrinterLookupsWordsJoinTheStartsOwn) {
  WriteFile("[General]\nremember=true\nsheets=5000\n[printer]\nname=gone\n");
  auto w = Start();
  w->ChosenPrinter();
  const QString status = StatusLine(*w);
  EXPECT_TRUE(status.contains(QStringLiteral("枚数"))) << status.toStdString();
  EXPECT_TRUE(status.contains(QStringLiteral("プリンタ「gone」"))) << status.toStdString();
}

TEST_F(RememberedChoicesTest, WithoutAFileNameNothingIsOffered) {
  WindowServices s = Services();
  s.choices_file.clear();
  WriteFile("[General]\nremember=true\nsheets=35\n");
  MainWindow w(std::move(s), 1);
  EXPECT_EQ(w.findChild<QAction*>(QStringLiteral("remember_action")), nullptr);
  EXPECT_EQ(w.findChild<QToolButton*>(QStringLiteral("settings_button")), nullptr);
  EXPECT_EQ(Choices(w.Context().request), "column sheets=1");
}

TEST_F(RememberedChoicesTest, TheItemIsChosenFromTheSettingsMenuOnARealDisplay) {
  auto w = Start();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  auto* settings = Find<QToolButton>(*w, "settings_button");
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->isVisible());
  QMenu* menu = settings->menu();
  ASSERT_NE(menu, nullptr);
  // The menu runs a loop of its own: the item is chosen in it by its mnemonic, as from the
  // keyboard; a menu that never shows, or stays open, is closed after a few seconds, failing the
  // test.
  int waited = 0;
  bool pressed = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!pressed && menu->isVisible()) {
      pressed = true;
      QTest::keyClick(menu, Qt::Key_R);
    } else if (pressed && !menu->isVisible()) {
      poll.stop();
    } else if (++waited > 250) {
      poll.stop();
      menu->close();
    }
  });
  poll.start();
  QTest::mouseClick(settings, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 5000);
  EXPECT_TRUE(RememberItem(*w)->isChecked());
  EXPECT_TRUE(QFileInfo::exists(FilePath()));
}

// The remembered queue and paper put back on a queue of the system's print service (the
// print-service script sets DOTDRILL_TEST_PRINTER): the queue is taken, with a paper it lists;
// a paper it does not list stays the queue's own and is said.
TEST(RecallPrinterOnTheSystemPrinter, TakesTheQueueAndOnlyAPaperItHas) {
  App();
  const char* queue = std::getenv("DOTDRILL_TEST_PRINTER");
  ASSERT_NE(queue, nullptr) << "set DOTDRILL_TEST_PRINTER to a print queue";
  const QString name = QString::fromUtf8(queue);
  const QList<QPageSize> listed = QPrinterInfo::printerInfo(name).supportedPageSizes();
  const auto lists = [&listed](QPageSize::PageSizeId id) {
    return std::any_of(listed.begin(), listed.end(), [id](const QPageSize& p) { return p.isEquivalentTo(QPageSize(id)); });
  };
  ASSERT_TRUE(lists(QPageSize::JisB5)) << "the queue " << queue << " has no JIS B5";
  const QPageSize::PageSizeId candidates[] = {QPageSize::JisB6, QPageSize::A6, QPageSize::JisB4, QPageSize::A3};
  const auto* lacking = std::find_if(std::begin(candidates), std::end(candidates), [&](auto id) { return !lists(id); });
  ASSERT_NE(lacking, std::end(candidates)) << "the queue " << queue << " lists every paper tried";
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);  // as when the lookup found no queue
    const PrinterRecall recall = RecallPrinter(printer, {name, QPageSize::key(QPageSize::JisB5)});
    EXPECT_EQ(printer.printerName(), name);
    EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::JisB5);
    EXPECT_TRUE(recall.fallen_back.empty()) << recall.fallen_back.front().toStdString();
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const PrinterRecall recall = RecallPrinter(printer, {name, QPageSize::key(*lacking)});
  EXPECT_EQ(printer.printerName(), name);
  EXPECT_NE(printer.pageLayout().pageSize().id(), *lacking);
  ASSERT_EQ(recall.fallen_back.size(), 1u);
  EXPECT_EQ(recall.fallen_back.front(), QStringLiteral("用紙「%1」").arg(QPageSize(*lacking).name()));
}

}  // namespace
}  // namespace dotdrill
