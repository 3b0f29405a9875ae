// The main window on Qt's offscreen platform: its controls and initial values, what each click
// reaches in the core, and how it reports results and failures. The printer, the dialogs and the
// message boxes are injected. The sheet layouts are the real ones of this build, watched on the
// way in; a printer that is not built yet is stood in for by a walk over the grid like the
// frame's (one document per sheet, one problem per cell, a second document for 答え別紙), so
// that the route to it can be checked too.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTest>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/print_preview.h"
#include "failing_canvas.h"
#include "control/category_table.h"
#include "control/request_chain.h"
#include "platform/paper_margin.h"
#include "platform/recording_canvas.h"
#include "platform/sheet_check.h"
#include "qt/pdf_tools.h"
#include "store/random_source.h"
#include "wording/window_messages.h"

namespace dotdrill {
namespace {

using testing::PdfGlyphPlacements;
using testing::PdfPages;

std::unique_ptr<QApplication>& AppHolder() {
  static std::unique_ptr<QApplication> app;
  return app;
}

// The application, made by the first test that needs it.
QApplication& App() {
  static int argc = 1;
  static char name[] = "window_test";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QApplication>& app = AppHolder();
  if (!app) {
    app = std::make_unique<QApplication>(argc, argv);
    UseJapaneseFont();
  }
  return *app;
}

// The application is destroyed once the tests are over, before the program exits: the input
// devices that key clicks create are its children and need Qt's own globals to go, and the
// application fonts the printers register (the built-in face) are removed with it while Qt's
// globals are still there.
class AppTearDown final : public ::testing::Environment {
 public:
  void TearDown() override { AppHolder().reset(); }
};
::testing::Environment* const kAppTearDown = ::testing::AddGlobalTestEnvironment(new AppTearDown);

// What a sheet layout saw when the print control called it.
struct PrinterCall {
  SheetLayoutId id;
  RequestState request;
  std::int32_t stored;
  bool busy_cursor;
};

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() : sink(2000, 2800) { App(); }

  // The services of a window with one printer installed, answering every dialog as set below.
  WindowServices Services() {
    WindowServices s;
    s.make_device = [this](QPrinter& target, OutputKind kind, const JobTitles& titles) -> RunDevice {
      kinds.push_back(kind);
      targets.push_back(&target);
      job_titles.push_back(titles);
      if (device) return {device(), [this] { ++finished; return true; }, {}, {}};
      if (page) return {std::make_unique<RecordingCanvas>(page->width(), page->height()), [this] { ++finished; return true; }, {}, {}};
      if (refuse) {
        auto device = std::make_unique<testing::FailingCanvas>(2000, 2800, refusal);
        Canvas* p = device.get();
        return {std::move(device), [this, p] { ++finished; return !p->Error(); }, {}, {}};
      }
      // Forwards to `sink`.
      return {std::make_unique<RecordingCanvas>(static_cast<Canvas&>(sink)), [this] { ++finished; return true; }, {}, {}};
    };
    s.page_of = [this](const QPrinter&, OutputKind) {
      const QSize size = page.value_or(QSize(2000, 2800));
      return RunPage{size.width(), size.height()};
    };
    s.printers_installed = [this] { return printers_installed; };
    s.check_print_service = [this](const std::string&) {
      asked_service.fetch_add(1);
      return printers_installed ? service_fault : no_printer_service;
    };
    s.choose_pdf_file = [this](QWidget*, const QString& suggested) {
      suggested_files.push_back(suggested);
      return pdf_answer;
    };
    s.setup_printer = [this](QWidget*, QPrinter& printer) { setup_printers.push_back(&printer); };
    s.preview = [this](QWidget*, QPrinter&, const SheetRecorder& documents) {
      previewed.push_back(documents.Documents());
      return PreviewAnswer{preview_answer, preview_error};
    };
    s.tell = [this](QWidget*, const Notice& n) {
      notices.push_back(n);
      if (services_tell_then) services_tell_then();
    };
    // The tests click one button after another at once; the quiet half second after a run has
    // a test of its own.
    s.quiet_after_run = std::chrono::milliseconds(0);
    s.ask = [this](QWidget*, const Notice& question) {
      questions.push_back(question);
      return ask_answer;
    };
    for (int id = 0; id < kSheetLayoutCount; ++id) {
      s.sheet_layouts[id] = [this, id, built = BuiltSheetLayouts()[id]](DrillContext& ctx) {
        calls.push_back({static_cast<SheetLayoutId>(id), ctx.request, ctx.store.count,
                         QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor});
        if (built) {
          built(ctx);
        } else {
          StandInSheetLayout(ctx);
        }
      };
    }
    return s;
  }

  static void StandInSheetLayout(DrillContext& ctx) {
    Canvas& p = *ctx.canvas;
    const RequestState& r = ctx.request;
    ctx.store.cursor = 0;
    for (int s = 1; s <= r.sheets; ++s) {
      p.BeginDoc();
      for (int j = 1; j <= r.rows; ++j) {
        for (int k = 1; k <= r.columns; ++k) {
          ctx.store.NextProblem();
          const std::int32_t answer = ctx.store.Current().answer;
          p.StretchDraw({k * 100, j * 100, k * 100 + 50, j * 100 + 70}, DigitPicture(answer % 10));
        }
      }
      if (r.separate_answer_sheet) {
        p.EndDoc();
        p.BeginDoc();
      }
      p.EndDoc();
    }
  }

  std::unique_ptr<MainWindow> MakeWindow() { return std::make_unique<MainWindow>(Services(), 20240401); }

  template <class W = QAbstractButton>
  W* Find(MainWindow& w, const QString& name) {
    W* widget = w.findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
  }

  int Count(std::string_view prefix) const { return CountLines(sink.Lines(), prefix); }

  static int CountLines(const std::vector<std::string>& lines, std::string_view prefix) {
    int n = 0;
    for (const auto& line : lines) n += line.rfind(prefix, 0) == 0;
    return n;
  }

  // The documents `sink` received, each the lines between its begin and end.
  std::vector<std::vector<std::string>> Documents() const { return DocumentsIn(sink.Lines()); }

  // The documents `sink` received after its first `from` lines.
  std::vector<std::vector<std::string>> DocumentsSince(std::size_t from) const {
    const auto& lines = sink.Lines();
    return DocumentsIn({lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()});
  }

  static std::vector<std::vector<std::string>> DocumentsIn(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> documents;
    for (const auto& line : lines) {
      if (line == "begin") documents.emplace_back();
      else if (line != "end" && !documents.empty()) documents.back().push_back(line);
    }
    return documents;
  }

  RecordingCanvas sink;
  std::vector<OutputKind> kinds;
  std::vector<JobTitles> job_titles;  // what each device was to title its jobs with
  std::vector<QPrinter*> targets;
  std::vector<PrinterCall> calls;
  int finished = 0;
  std::vector<Notice> notices;
  std::vector<QString> suggested_files;
  std::vector<QPrinter*> setup_printers;
  std::vector<int> previewed;
  bool printers_installed = true;
  bool refuse = false;
  std::optional<QSize> page;  // when set, the devices have this page and draw into nothing
  DeviceError refusal{DeviceFault::JobRefused, "office", "job refused by the printer"};
  bool preview_answer = true;
  std::optional<DeviceError> preview_error;
  QString pdf_answer;
  std::vector<Notice> questions;
  bool ask_answer = false;
  // What the print service says about the chosen queue, and about itself when no printer is
  // listed; asked on a worker thread.
  std::optional<DeviceError> service_fault;
  std::optional<DeviceError> no_printer_service;
  std::atomic<int> asked_service{0};
  // When set, runs as each message is shown (what the user does to close it).
  std::function<void()> services_tell_then;
  // When set, makes the devices instead of the cases above.
  std::function<std::unique_ptr<Canvas>()> device;
};

// Draws into `sink`, runs `ended` after each document with the documents ended so far, and
// fails with `error` from document `fail_from` on (from 1; 0: never).
class WatchedPrinter final : public Canvas {
 public:
  WatchedPrinter(Canvas& sink, std::function<void(int ended)> ended, int fail_from = 0, DeviceError error = {})
      : sink_(sink), ended_(std::move(ended)), fail_from_(fail_from), error_(std::move(error)) {}

  void BeginDoc() override {
    ++begun_;
    if (!Error()) sink_.BeginDoc();
  }
  void EndDoc() override {
    if (Error()) return;
    sink_.EndDoc();
    if (ended_) ended_(begun_);
  }
  std::int32_t PageWidth() override { return sink_.PageWidth(); }
  std::int32_t PageHeight() override { return sink_.PageHeight(); }
  void StretchDraw(const Rect& r, Picture picture) override { sink_.StretchDraw(r, picture); }
  void SetPenWidth(std::int32_t width) override { sink_.SetPenWidth(width); }
  void MoveTo(std::int32_t x, std::int32_t y) override { sink_.MoveTo(x, y); }
  void LineTo(std::int32_t x, std::int32_t y) override { sink_.LineTo(x, y); }
  void SetFontHeight(std::int32_t height) override { sink_.SetFontHeight(height); }
  void TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) override { sink_.TextOut(x, y, utf8); }
  std::optional<DeviceError> Error() const override {
    return fail_from_ > 0 && begun_ >= fail_from_ ? std::optional<DeviceError>(error_) : std::nullopt;
  }

 private:
  Canvas& sink_;
  std::function<void(int)> ended_;
  int fail_from_;
  DeviceError error_;
  int begun_ = 0;
};

// The printer calls of a count-button click run by the core alone, on the page the fixture's
// devices have: what the window, given the same seed, must hand to its printer.
// `asked` holds the controls' values the click starts from.
std::vector<std::string> CoreRun(std::uint64_t seed, int category, std::int32_t count, const RequestState& asked) {
  RandomSource random(seed);
  auto ctx = std::make_unique<DrillContext>(random);
  RecordingCanvas recorder(2000, 2800);
  ctx->canvas = &recorder;
  ctx->request = asked;
  EXPECT_EQ(CountButtonClick(*ctx, *FindCategory(category), count, BuiltSheetLayouts()), RunRefusal::None);
  return recorder.Lines();
}

std::vector<std::string> CoreRun(std::uint64_t seed, int category, std::int32_t count, bool answer_sheet) {
  RequestState asked;
  asked.separate_answer_sheet = answer_sheet;
  return CoreRun(seed, category, count, asked);
}

const QColor kNavy(0x00, 0x00, 0x80), kGreen(0x00, 0x80, 0x00), kRed(0xff, 0x00, 0x00), kGray(0x80, 0x80, 0x80);

QColor Caption(QAbstractButton* b) { return b->palette().color(QPalette::ButtonText); }

TEST_F(WindowTest, StartsWithColumnFormNoAnswersOneSheetAndEveryControl) {
  auto w = MakeWindow();
  const RequestState& r = w->Context().request;
  EXPECT_TRUE(r.column_form);
  EXPECT_FALSE(r.horizontal_form || r.collection_form || r.answers_on_sheet || r.separate_answer_sheet);
  EXPECT_EQ(r.sheets, 1);
  EXPECT_EQ(w->Context().store.count, 0);

  EXPECT_TRUE(Find<QCheckBox>(*w, "column_form")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(*w, "horizontal_form")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(*w, "collection_form")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(*w, "column_form")->isHidden());
  EXPECT_FALSE(Find<QCheckBox>(*w, "answers_on_sheet")->isChecked());
  EXPECT_EQ(Find<QCheckBox>(*w, "answers_on_sheet")->text(), "答え");
  EXPECT_FALSE(Find<QCheckBox>(*w, "separate_answer_sheet")->isChecked());
  EXPECT_EQ(Find<QCheckBox>(*w, "separate_answer_sheet")->text(), "答え別紙");
  EXPECT_FALSE(Find<QCheckBox>(*w, "red_answers")->isChecked());
  EXPECT_EQ(Find<QCheckBox>(*w, "red_answers")->text(), "赤字の答え");
  EXPECT_EQ(Find<QSpinBox>(*w, "sheets")->value(), 1);
  EXPECT_EQ(Find<QLabel>(*w, "sheets_label")->text(), "枚数");
  EXPECT_EQ(Find(*w, "printer_setup")->text(), "プリンタ設定");
  EXPECT_EQ(Find<QLabel>(*w, "portrait_hint")->text(), "用紙の向きは縦に");
  EXPECT_FALSE(Find<QCheckBox>(*w, "preview")->isChecked());

  struct Selector { const char* name; const char* caption; const char* hint; QColor colour; };
  for (const Selector& s : {Selector{"column_form_button", "筆算", "クリックすると筆算形式でプリントします", kRed},
                            Selector{"horizontal_form_button", "横書", "クリックすると横書きを筆算に直すプリントをつくります", kGray},
                            Selector{"collection_form_button", "問題集", "", kGray}}) {
    SCOPED_TRACE(s.name);
    QAbstractButton* b = Find(*w, s.name);
    EXPECT_EQ(b->text(), s.caption);
    EXPECT_EQ(b->toolTip(), s.hint);
    EXPECT_EQ(Caption(b), s.colour);
  }

  for (const auto& [box, caption] : {std::pair{"limit_divisor_tenths", "除数小数第一位に制限"}, {"limit_quotient_tenths", "商小数第一位に制限"},
                                     {"limit_divisor_below_ten", "除数１０未満に制限"}, {"limit_quotient_below_ten", "商１０未満に制限"},
                                     {"limit_divisor_whole", "除数整数に制限"}}) {
    QCheckBox* c = Find<QCheckBox>(*w, box);
    EXPECT_EQ(c->text(), caption);
    EXPECT_FALSE(c->isChecked());
  }
  for (int heading : {28, 29, 30, 41, 44, 51}) {
    QLabel* label = Find<QLabel>(*w, QStringLiteral("Image%1").arg(heading));
    EXPECT_FALSE(label->pixmap().isNull()) << heading;
  }

  int pictures = 0, buttons = 0;
  for (const Category& c : Categories()) {
    SCOPED_TRACE(c.number);
    QToolButton* picture = Find<QToolButton>(*w, QStringLiteral("Image%1").arg(c.number));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->icon().isNull());
    ++pictures;
    for (const CountButton& b : c.buttons) {
      QAbstractButton* button = Find(*w, CountButtonName(c, b));
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->text(), QString::number(b.count));
      EXPECT_EQ(Caption(button), c.navy ? kNavy : kGreen);
      EXPECT_EQ(button->isHidden(), OnlyWithCollection(c, b));
      ++buttons;
    }
  }
  EXPECT_EQ(pictures, 45);
  EXPECT_EQ(buttons, 142);
  // The 20 of every division category.
  for (int hidden = 45; hidden <= 50; ++hidden)
    EXPECT_TRUE(Find(*w, QStringLiteral("count_%1_20").arg(hidden))->isHidden()) << hidden;
}

// The side panel's controls, which must be in sight however small the screen.
const char* const kSidePanelControls[] = {"column_form_button",         "horizontal_form_button",           "collection_form_button",
                                          "answers_on_sheet", "separate_answer_sheet", "red_answers", "working", "sheets",
                                          "printer_setup",    "portrait_hint",      "preview",            "full_header",
                                          "Image51",          "limit_divisor_tenths", "limit_divisor_whole",
                                          "limit_divisor_below_ten", "limit_quotient_tenths", "limit_quotient_below_ten"};

// Where `widget` lies in `ancestor`'s coordinates.
QRect RectIn(const QWidget* widget, const QWidget* ancestor) {
  return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

struct WindowSizeRow {
  const char* name;
  QSize window;         // the window's inside on that screen, without the frame and a task bar
  bool all_in_sight;    // every picture without scrolling
};

void PrintTo(const WindowSizeRow& row, std::ostream* os) { *os << row.name; }

class WindowSizeTest : public WindowTest, public ::testing::WithParamInterface<WindowSizeRow> {};

// At the size the window has on a common screen, the side panel is in sight whole, and the
// pictures never scroll sideways: every one of them, with its count buttons, is within the width
// the pictures show, and scrolling down to the last one moves nothing of the side panel.
TEST_P(WindowSizeTest, SidePanelInSightAndPicturesScrollOnlyDown) {
  const WindowSizeRow& row = GetParam();
  auto w = MakeWindow();
  w->resize(row.window);
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  QApplication::processEvents();
  ASSERT_EQ(w->size(), row.window) << "the window can be made this small";

  auto* area = Find<QScrollArea>(*w, "categories");
  ASSERT_NE(area, nullptr);
  const QRect inside = w->rect();
  std::vector<QRect> panel_before;
  for (const char* name : kSidePanelControls) {
    QWidget* control = Find<QWidget>(*w, name);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isVisible()) << name;
    EXPECT_FALSE(area->isAncestorOf(control)) << name << " scrolls with the pictures";
    EXPECT_TRUE(inside.contains(RectIn(control, w.get()))) << name << " is out of sight";
    panel_before.push_back(RectIn(control, w.get()));
  }

  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
  EXPECT_EQ(area->verticalScrollBar()->isVisible(), !row.all_in_sight);
  const QRect viewport = area->viewport()->rect();
  for (const Category& c : Categories()) {
    QWidget* picture = Find<QWidget>(*w, QStringLiteral("Image%1").arg(c.number));
    ASSERT_NE(picture, nullptr);
    std::vector<QWidget*> cell = {picture};
    for (const CountButton& b : c.buttons)
      if (!OnlyWithCollection(c, b)) cell.push_back(Find<QWidget>(*w, CountButtonName(c, b)));
    for (QWidget* control : cell) {
      const QRect where = RectIn(control, area->viewport());
      EXPECT_GE(where.left(), viewport.left()) << control->objectName().toStdString();
      EXPECT_LE(where.right(), viewport.right()) << control->objectName().toStdString();
      if (row.all_in_sight) {
        EXPECT_TRUE(viewport.contains(where)) << control->objectName().toStdString() << " is out of sight";
      }
    }
  }
  EXPECT_TRUE(viewport.contains(RectIn(Find<QWidget>(*w, "Image1"), area->viewport()))) << "the first picture";

  QWidget* last = Find<QWidget>(*w, "count_50_9");  // a count button of the last category
  area->ensureWidgetVisible(last);
  QApplication::processEvents();
  EXPECT_TRUE(viewport.contains(RectIn(last, area->viewport()))) << "the last picture is reached by scrolling down";
  for (std::size_t i = 0; i < std::size(kSidePanelControls); ++i)
    EXPECT_EQ(RectIn(Find<QWidget>(*w, kSidePanelControls[i]), w.get()), panel_before[i]) << kSidePanelControls[i];
}

// The window's inside on each screen: the frame of the window manager takes 24 pixels across and
// its title bar 30, a task bar 32 more.
INSTANTIATE_TEST_SUITE_P(Screens, WindowSizeTest,
                         ::testing::Values(WindowSizeRow{"Screen1024By600", QSize(1000, 538), false},
                                           WindowSizeRow{"Screen1024By768", QSize(1000, 706), false},
                                           WindowSizeRow{"Screen1366By768", QSize(1342, 706), true},
                                           WindowSizeRow{"Screen1920By1080", QSize(1896, 1018), true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window's icon is drawn for every size a desktop shows it at, none of them scaled from
// another.
TEST_F(WindowTest, IconIsDrawnForEverySizeADesktopShows) {
  auto w = MakeWindow();
  const QList<QSize> sizes = w->windowIcon().availableSizes();
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << "no icon drawn for " << size << " pixels";
}

// Run under a real X server by CTest (xvfb-run, at 1024 x 768, 1366 x 768 and 1920 x 1080), where
// Qt caps the scroll area's size hint: the window opens centred within the screen with the side
// panel in sight and the pictures as many a line as fit; from 1366 pixels across every control is
// in sight without scrolling, on a narrower screen the pictures scroll up and down only.
TEST_F(WindowTest, OpensShowingEveryControlOnARealDisplay) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (CTest runs it under xvfb-run)";
  auto w = MakeWindow();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  QApplication::processEvents();
  const QRect screen = w->screen()->availableGeometry();
  const QRect frame = w->frameGeometry();
  SCOPED_TRACE(QStringLiteral("screen %1x%2, window %3x%4 at %5,%6")
                   .arg(screen.width()).arg(screen.height()).arg(frame.width()).arg(frame.height())
                   .arg(frame.x()).arg(frame.y()).toStdString());
  EXPECT_TRUE(screen.contains(frame));
  EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 2) << "centred";
  EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 2) << "centred";

  for (const char* name : kSidePanelControls) {
    QWidget* control = Find<QWidget>(*w, name);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isVisible()) << name;
    EXPECT_TRUE(screen.contains(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()))) << name << " is off screen";
  }
  auto* area = Find<QScrollArea>(*w, "categories");
  ASSERT_NE(area, nullptr);
  const bool all_in_sight = screen.width() >= 1366;
  const QRect viewport = area->viewport()->rect();
  for (const Category& c : Categories()) {
    QWidget* picture = Find<QWidget>(*w, QStringLiteral("Image%1").arg(c.number));
    ASSERT_NE(picture, nullptr);
    const QRect where = RectIn(picture, area->viewport());
    EXPECT_TRUE(where.left() >= viewport.left() && where.right() <= viewport.right()) << c.number << " is cut off";
    if (all_in_sight) {
      EXPECT_TRUE(viewport.contains(where)) << c.number << " is out of sight";
    }
  }
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
  EXPECT_EQ(area->verticalScrollBar()->isVisible(), !all_in_sight);

  // DOTDRILL_WINDOW_SCREENSHOT=path saves the window as it opened (docs/images/window.png).
  const QString shot = qEnvironmentVariable("DOTDRILL_WINDOW_SCREENSHOT");
  if (!shot.isEmpty()) {
    QCursor::setPos(screen.bottomRight());  // the pointer of xvfb, in the middle, would raise a picture
    QTest::qWait(100);
    EXPECT_TRUE(w->grab().save(shot));
  }
}

TEST_F(WindowTest, PictureClickFillsTheStoreAndPrintsNothing) {
  auto w = MakeWindow();
  Find(*w, "Image1")->click();
  EXPECT_EQ(w->Context().store.count, 7164);
  EXPECT_EQ(w->Context().request.family, Family::AddSub);
  EXPECT_EQ(w->Context().request.problems_per_sheet, 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(kinds.empty());
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // A count button of another category regenerates the store for that category.
  Find(*w, "count_2_10")->click();
  EXPECT_EQ(w->Context().store.count, 36);
}

TEST_F(WindowTest, CountButtonRunsGeneratorAndPrintControlOntoThePrinter) {
  auto w = MakeWindow();
  Find(*w, "count_2_10")->click();  // category 2, 10 problems a sheet

  ASSERT_EQ(calls.size(), 1u);
  const PrinterCall& call = calls[0];
  EXPECT_EQ(call.id, SheetLayoutId::AddSubColumn);
  EXPECT_EQ(call.request.problems_per_sheet, 10);
  EXPECT_EQ(call.request.rows, 5);
  EXPECT_EQ(call.request.columns, 2);
  EXPECT_EQ(call.request.family, Family::AddSub);
  EXPECT_EQ(call.stored, 36);
  EXPECT_TRUE(call.busy_cursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.back(), OutputKind::JobPerDocument);
  EXPECT_EQ(targets.back(), &w->ChosenPrinter());
  EXPECT_EQ(finished, 1) << "the output is finished once the run is over";
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(Find<QSpinBox>(*w, "rows")->value(), 5);
  EXPECT_EQ(Find<QSpinBox>(*w, "columns")->value(), 2);
}

struct SheetRow {
  const char* name;
  bool answer_sheet;  // 答え別紙
};

void PrintTo(const SheetRow& row, std::ostream* os) { *os << row.name; }

class WindowSheetTest : public WindowTest, public ::testing::WithParamInterface<SheetRow> {};

// A count button prints the real column sheet: one document per sheet with the header and one
// addition per cell, and with 答え別紙 a second document with the answers alone; exactly what
// the core prints from the same seed.
TEST_P(WindowSheetTest, CountButtonPrintsTheColumnSheet) {
  const bool answer_sheet = GetParam().answer_sheet;
  auto w = MakeWindow();
  Find<QCheckBox>(*w, "separate_answer_sheet")->setChecked(answer_sheet);
  Find(*w, "count_2_10")->click();  // category 2, 10 problems a sheet

  const auto documents = Documents();
  ASSERT_EQ(documents.size(), answer_sheet ? 2u : 1u);
  const auto& sheet = documents[0];
  ASSERT_GE(sheet.size(), 9u);
  for (int i = 0; i < 3; ++i) {  // the header, each picture three times
    EXPECT_EQ(sheet[i].rfind("draw name ", 0), 0u) << sheet[i];
    EXPECT_EQ(sheet[3 + i].rfind("draw lparen ", 0), 0u) << sheet[3 + i];
    EXPECT_EQ(sheet[6 + i].rfind("draw rparen ", 0), 0u) << sheet[6 + i];
  }
  EXPECT_EQ(CountLines(sheet, "draw plus "), 10 * 3) << "one addition per cell";
  EXPECT_EQ(CountLines(sheet, "lineto "), 10) << "one rule per addition";
  if (answer_sheet) {
    EXPECT_EQ(CountLines(documents[1], "draw name "), 0) << "the answer sheet has no header";
    EXPECT_GT(CountLines(documents[1], "draw digit"), 0);
    EXPECT_EQ(CountLines(documents[1], "draw plus "), 0);
  }
  EXPECT_EQ(sink.Lines(), CoreRun(20240401, 2, 10, answer_sheet));
  EXPECT_EQ(finished, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, WindowSheetTest,
                         ::testing::Values(SheetRow{"NoAnswers", false}, SheetRow{"AnswerSheet", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FormRow {
  const char* name;
  const char* selector;
  bool box1, box2, box3;
  SheetLayoutId printer;  // for an addition category
  int rows, columns;       // the grid of 20 problems
};

void PrintTo(const FormRow& row, std::ostream* os) { *os << row.name; }

class WindowFormTest : public WindowTest, public ::testing::WithParamInterface<FormRow> {};

TEST_P(WindowFormTest, SelectorSetsFormColoursDivisionButtonsAndRoute) {
  const FormRow& row = GetParam();
  auto w = MakeWindow();
  // Start from another form, so that every selector has something to undo.
  Find(*w, row.box3 ? "horizontal_form_button" : "collection_form_button")->click();
  Find(*w, row.selector)->click();

  EXPECT_EQ(Find<QCheckBox>(*w, "column_form")->isChecked(), row.box1);
  EXPECT_EQ(Find<QCheckBox>(*w, "horizontal_form")->isChecked(), row.box2);
  EXPECT_EQ(Find<QCheckBox>(*w, "collection_form")->isChecked(), row.box3);
  const RequestState& r = w->Context().request;
  EXPECT_EQ(r.column_form, row.box1);
  EXPECT_EQ(r.horizontal_form, row.box2);
  EXPECT_EQ(r.collection_form, row.box3);
  for (const char* selector : {"column_form_button", "horizontal_form_button", "collection_form_button"}) {
    EXPECT_EQ(Caption(Find(*w, selector)), std::string(selector) == row.selector ? kRed : kGray) << selector;
    // The chosen form shows by more than its caption's colour, and screen readers hear it checked.
    EXPECT_TRUE(Find(*w, selector)->isCheckable()) << selector;
    EXPECT_EQ(Find(*w, selector)->isChecked(), std::string(selector) == row.selector) << selector;
  }
  for (int category = 45; category <= 50; ++category)
    EXPECT_EQ(Find(*w, QStringLiteral("count_%1_20").arg(category))->isHidden(), !row.box3) << category;

  Find(*w, "count_2_20")->click();  // category 2, 20 problems
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].id, row.printer);
  EXPECT_EQ(calls[0].request.rows, row.rows);
  EXPECT_EQ(calls[0].request.columns, row.columns);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, WindowFormTest,
    ::testing::Values(FormRow{"Column", "column_form_button", true, false, false, SheetLayoutId::AddSubColumn, 5, 4},
                      FormRow{"Horizontal", "horizontal_form_button", false, true, false, SheetLayoutId::AddSubHorizontal, 5, 4},
                      FormRow{"Collection", "collection_form_button", false, false, true, SheetLayoutId::Collection, 10, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, AnswerBoxesAndSheetCountReachTheRequest) {
  auto w = MakeWindow();
  Find<QCheckBox>(*w, "answers_on_sheet")->setChecked(true);
  Find<QCheckBox>(*w, "separate_answer_sheet")->setChecked(true);
  Find<QSpinBox>(*w, "sheets")->setValue(2);
  Find(*w, "count_2_15")->click();  // category 2, 15 problems

  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].request.answers_on_sheet);
  EXPECT_TRUE(calls[0].request.separate_answer_sheet);
  EXPECT_EQ(calls[0].request.sheets, 2);
  EXPECT_EQ(sink.Documents(), 4);  // problems and answers, twice
  EXPECT_EQ(Count("draw plus "), 2 * 15 * 3);
  EXPECT_EQ(Count("draw name "), 2 * 3);

  Find<QCheckBox>(*w, "answers_on_sheet")->setChecked(false);
  EXPECT_FALSE(w->Context().request.answers_on_sheet);
  EXPECT_TRUE(w->Context().request.separate_answer_sheet);
}

// 日付・点数欄, off at the start, puts the full header on the sheets of the next click.
TEST_F(WindowTest, FullHeaderBoxReachesTheRequest) {
  auto w = MakeWindow();
  QCheckBox* box = Find<QCheckBox>(*w, "full_header");
  EXPECT_EQ(box->text(), "日付・点数欄");
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(w->Context().request.header, HeaderKind::Name);
  box->setChecked(true);
  Find(*w, "count_2_15")->click();  // category 2, 15 problems

  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].request.header, HeaderKind::Full);
  EXPECT_EQ(Count("draw month "), 3);
  EXPECT_EQ(Count("draw day "), 3);
  EXPECT_EQ(Count("draw score "), 3);
  box->setChecked(false);
  EXPECT_EQ(w->Context().request.header, HeaderKind::Name);
}

// 赤字の答え: each sheet is followed by its red copy, one red answer per problem.
TEST_F(WindowTest, RedAnswersBoxAddsARedCopyAfterEachSheet) {
  auto w = MakeWindow();
  Find<QCheckBox>(*w, "red_answers")->setChecked(true);
  Find(*w, "count_2_15")->click();  // category 2, 15 problems

  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].request.red_answers);
  EXPECT_EQ(sink.Documents(), 2);  // the sheet and its red copy
  EXPECT_EQ(Count("color 220 0 0"), 15);
  EXPECT_EQ(Count("draw name "), 2 * 3);

  Find<QCheckBox>(*w, "red_answers")->setChecked(false);
  EXPECT_FALSE(w->Context().request.red_answers);
}

// 途中の式: offered only while 赤字の答え is on; checked, the red copy also carries the working.
TEST_F(WindowTest, WorkingBoxIsOfferedWithTheRedCopyAndAddsTheWorking) {
  auto w = MakeWindow();
  QCheckBox* working = Find<QCheckBox>(*w, "working");
  EXPECT_EQ(working->text(), "途中の式");
  EXPECT_FALSE(working->isEnabled());
  Find<QCheckBox>(*w, "red_answers")->setChecked(true);
  ASSERT_TRUE(working->isEnabled());
  working->setChecked(true);
  Find(*w, "count_6_15")->click();  // category 6, 15 sums of hundredths

  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].request.working);
  EXPECT_EQ(sink.Documents(), 2);
  const std::size_t with_working = sink.Lines().size();
  working->setChecked(false);
  Find(*w, "count_6_15")->click();
  EXPECT_FALSE(calls[1].request.working);
  // The same problems again (the same store), without the carries that lengthened the first copy.
  EXPECT_LT(sink.Lines().size() - with_working, with_working);

  Find<QCheckBox>(*w, "red_answers")->setChecked(false);
  EXPECT_FALSE(working->isEnabled());
}

struct FaultRow {
  const char* name;
  DeviceError error;
  const char* says;     // the window's words for it
  const char* not_says;  // the words of another fault, which must not appear
};

void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

class WindowFaultTest : public WindowTest, public ::testing::WithParamInterface<FaultRow> {};

// Each device failure is worded for its case, with the system's reason, and the window keeps
// working.
TEST_P(WindowFaultTest, IsWordedForItsCaseAndTheWindowKeepsWorking) {
  auto w = MakeWindow();
  refuse = true;
  refusal = GetParam().error;
  Find(*w, "count_2_10")->click();
  ASSERT_EQ(notices.size(), 1u);
  const QString text = notices[0].text;
  EXPECT_EQ(notices[0].level, Notice::Level::Warning);
  EXPECT_TRUE(text.contains("印刷できませんでした")) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().says))) << text.toStdString();
  EXPECT_FALSE(text.contains(QString::fromUtf8(GetParam().not_says))) << text.toStdString();
  // The system's reason goes with the message, apart from its Japanese sentences.
  if (!GetParam().error.reason.empty()) {
    EXPECT_FALSE(text.contains(QString::fromStdString(GetParam().error.reason))) << text.toStdString();
    EXPECT_EQ(notices[0].detail, QString::fromStdString(GetParam().error.reason));
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  refuse = false;
  Find(*w, "count_2_20")->click();
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_EQ(sink.Documents(), 1);
  EXPECT_EQ(Count("draw plus "), 20 * 3);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WindowFaultTest,
    ::testing::Values(
        FaultRow{"JobRefused", {DeviceFault::JobRefused, "office", "job refused by the printer"}, "受け付けませんでした",
                 "見つかりません"},
        FaultRow{"ServiceNotRunning", {DeviceFault::ServiceNotRunning, "office", "Connection refused"},
                 "印刷サービス", "見つかりません"},
        FaultRow{"NoSuchPrinter", {DeviceFault::NoSuchPrinter, "office", ""}, "プリンタ「office」が見つかりません",
                 "印刷サービス"},
        FaultRow{"NoSpace", {DeviceFault::NoSpace, "/tmp/sheets.pdf", "No space left on device"}, "空き容量",
                 "プリンタ「"},
        FaultRow{"UnusableTarget", {DeviceFault::UnusableTarget, "/tmp/sheets.pdf", "Is a directory"},
                 "ファイルではないもの", "プリンタ「"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedPageRow {
  const char* name;
  QSize page;
  bool preview;
  const char* says;
};

void PrintTo(const RefusedPageRow& row, std::ostream* os) { *os << row.name; }

class WindowRefusedPageTest : public WindowTest, public ::testing::WithParamInterface<RefusedPageRow> {};

// A landscape setup for the addition/subtraction sheets, or a page too small for a sheet: the
// window prints nothing, says why, keeps the printer setup as it is and keeps working.
TEST_P(WindowRefusedPageTest, PrintsNothingAndSaysWhy) {
  const RefusedPageRow& row = GetParam();
  auto w = MakeWindow();
  w->ChosenPrinter().setPageOrientation(row.page.width() > row.page.height() ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
  const QPageLayout setup = w->ChosenPrinter().pageLayout();
  Find<QCheckBox>(*w, "preview")->setChecked(row.preview);
  page = row.page;
  for (const char* form : {"column_form_button", "horizontal_form_button"}) {  // 筆算, 横書
    SCOPED_TRACE(form);
    notices.clear();
    Find(*w, form)->click();
    Find(*w, "count_2_10")->click();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].level, Notice::Level::Warning);
    EXPECT_TRUE(notices[0].text.contains(QString::fromUtf8(row.says))) << notices[0].text.toStdString();
    EXPECT_TRUE(kinds.empty()) << "no device was made";
    EXPECT_TRUE(previewed.empty());
    EXPECT_EQ(finished, 0) << "no output was finished";
    EXPECT_TRUE(w->ChosenPrinter().pageLayout().isEquivalentTo(setup)) << "the setup is left as it is";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  page.reset();
  Find(*w, "column_form_button")->click();
  Find(*w, "count_2_10")->click();
  EXPECT_EQ(sink.Documents(), 1) << "the window keeps working";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, WindowRefusedPageTest,
    ::testing::Values(RefusedPageRow{"Landscape", QSize(2800, 2000), false, "用紙の向きを縦にしてください"},
                      RefusedPageRow{"LandscapeWithPreview", QSize(2800, 2000), true, "用紙の向きを縦にしてください"},
                      RefusedPageRow{"TooSmall", QSize(40, 60), false, "用紙が小さすぎて"},
                      RefusedPageRow{"TooSmallWithPreview", QSize(40, 60), true, "用紙が小さすぎて"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, CategoryWithoutProblemsPrintsNothingAndSaysWhy) {
  auto w = MakeWindow();
  const Category empty{1, CategoryRow::Addition, "0.□ + 0.□ = 0.□",
                       [](const GeneratorArgs& args) {
                         args.request.family = Family::AddSub;
                         args.store.count = 0;
                       },
                       {{10, 2}}, false};
  w->CountButtonClick(empty, empty.buttons[0]);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(sink.Documents(), 0);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].text.contains("何も印刷しませんでした")) << notices[0].text.toStdString();
}

// The grid of a multiplication sheet in the column form, for each count of a button.
struct CountGrid {
  std::int32_t count, rows, columns;
};
constexpr CountGrid kMultiplyColumnGrids[] = {{6, 3, 2}, {12, 4, 3}, {20, 5, 4}};

// Every count button of every multiplication category prints its sheet through the column
// printer: the grid of its count, one document, one multiplication sign in each cell.
TEST_F(WindowTest, EveryMultiplicationCountButtonPrintsTheColumnSheet) {
  auto w = MakeWindow();
  std::vector<int> clicked;
  for (const Category& c : Categories()) {
    if (c.row != CategoryRow::Multiplication) continue;
    clicked.push_back(c.number);
    for (const CountButton& b : c.buttons) {
      SCOPED_TRACE(::testing::Message() << "category " << c.number << ", count " << b.count);
      const CountGrid* grid = std::find_if(std::begin(kMultiplyColumnGrids), std::end(kMultiplyColumnGrids),
                                           [&b](const CountGrid& g) { return g.count == b.count; });
      ASSERT_NE(grid, std::end(kMultiplyColumnGrids)) << "a count without a grid: " << b.count;
      calls.clear();
      const int finished_before = finished;
      const std::size_t lines_before = sink.Lines().size();

      Find(*w, CountButtonName(c, b))->click();

      EXPECT_TRUE(notices.empty()) << notices.front().text.toStdString();
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].id, SheetLayoutId::MultiplyColumn);
      EXPECT_EQ(calls[0].request.family, Family::Multiply);
      EXPECT_EQ(calls[0].request.problems_per_sheet, b.count);
      EXPECT_EQ(calls[0].request.rows, grid->rows);
      EXPECT_EQ(calls[0].request.columns, grid->columns);
      EXPECT_GT(calls[0].stored, 0);
      EXPECT_EQ(finished, finished_before + 1);
      const auto documents = DocumentsSince(lines_before);
      ASSERT_EQ(documents.size(), 1u);
      EXPECT_EQ(CountLines(documents[0], "draw name "), 3) << "the header";
      EXPECT_EQ(CountLines(documents[0], "draw times "), 3 * b.count) << "one multiplication sign per cell";
      EXPECT_EQ(Find<QSpinBox>(*w, "rows")->value(), grid->rows);
      EXPECT_EQ(Find<QSpinBox>(*w, "columns")->value(), grid->columns);
    }
  }
  std::sort(clicked.begin(), clicked.end());
  EXPECT_EQ(clicked, (std::vector<int>{31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 42, 43}));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A multiplication button prints exactly what the core prints from the same seed, with the
// answers on a sheet of their own.
TEST_F(WindowTest, MultiplicationButtonPrintsWhatTheCorePrints) {
  auto w = MakeWindow();
  Find<QCheckBox>(*w, "separate_answer_sheet")->setChecked(true);
  Find(*w, "count_32_12")->click();  // category 32, 12 problems a sheet

  const auto documents = Documents();
  ASSERT_EQ(documents.size(), 2u);
  EXPECT_EQ(CountLines(documents[0], "draw times "), 12 * 3) << "one multiplication per cell";
  EXPECT_EQ(CountLines(documents[1], "draw name "), 0) << "the answer sheet has no header";
  EXPECT_GT(CountLines(documents[1], "draw digit"), 0);
  RequestState asked;
  asked.separate_answer_sheet = true;
  EXPECT_EQ(sink.Lines(), CoreRun(20240401, 32, 12, asked));
  EXPECT_EQ(finished, 1);
}

// With 問題集 selected a multiplication button prints the problem collection: its grid of one or
// two columns, and the same lines as the core's run of the collection.
TEST_F(WindowTest, MultiplicationButtonPrintsTheCollectionWhenSelected) {
  auto w = MakeWindow();
  Find(*w, "collection_form_button")->click();  // 問題集
  Find(*w, "count_31_12")->click();   // category 31, 12 problems a sheet

  EXPECT_TRUE(notices.empty());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].id, SheetLayoutId::Collection);
  EXPECT_EQ(calls[0].request.family, Family::Multiply);
  EXPECT_EQ(calls[0].request.rows, 12);
  EXPECT_EQ(calls[0].request.columns, 1);
  const auto documents = Documents();
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(CountLines(documents[0], "draw times "), 12 * 3) << "one multiplication per problem";
  RequestState asked;
  asked.column_form = false;
  asked.collection_form = true;
  EXPECT_EQ(sink.Lines(), CoreRun(20240401, 31, 12, asked));
  EXPECT_EQ(finished, 1);
}

struct LimitRow {
  const char* name;
  const char* box;
  bool (*obeys)(const Problem& p);  // divisor and quotient in hundredths
};

void PrintTo(const LimitRow& row, std::ostream* os) { *os << row.name; }

class WindowLimitTest : public WindowTest, public ::testing::WithParamInterface<LimitRow> {};

// A division limit box reaches the generator of category 47: without it some problem breaks
// the limit, with it every stored problem keeps it, and the sheet is printed either way.
TEST_P(WindowLimitTest, DivisionButtonKeepsTheCheckedLimit) {
  const LimitRow& row = GetParam();
  auto w = MakeWindow();
  const auto stored = [&w] {
    const ProblemStore& store = w->Context().store;
    return std::vector<Problem>(store.problems.begin() + 1, store.problems.begin() + 1 + store.count);
  };

  Find(*w, "count_47_6")->click();  // category 47, 6 problems a sheet
  const std::vector<Problem> free = stored();
  ASSERT_FALSE(free.empty());
  EXPECT_FALSE(std::all_of(free.begin(), free.end(), row.obeys)) << "the limit has nothing to hold back";

  Find<QCheckBox>(*w, row.box)->setChecked(true);
  Find(*w, "count_47_6")->click();
  EXPECT_TRUE(notices.empty()) << notices.front().text.toStdString();
  const std::vector<Problem> limited = stored();
  ASSERT_FALSE(limited.empty());
  for (const Problem& p : limited) {
    ASSERT_EQ(p.op_code, kDivide);
    ASSERT_TRUE(row.obeys(p)) << p.operand1 << " ÷ " << p.operand2 << " = " << p.answer;
  }
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].id, SheetLayoutId::DivideColumn);
  EXPECT_EQ(calls[1].request.family, Family::Divide);
  EXPECT_EQ(calls[1].request.rows, 3);
  EXPECT_EQ(calls[1].request.columns, 2);
  EXPECT_EQ(calls[1].stored, static_cast<std::int32_t>(limited.size()));
  EXPECT_EQ(sink.Documents(), 2);
  EXPECT_EQ(finished, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, WindowLimitTest,
    ::testing::Values(
        LimitRow{"DivisorTenths", "limit_divisor_tenths", [](const Problem& p) { return p.operand2 % 10 == 0; }},
        LimitRow{"DivisorWhole", "limit_divisor_whole", [](const Problem& p) { return p.operand2 % 100 == 0; }},
        LimitRow{"DivisorBelowTen", "limit_divisor_below_ten", [](const Problem& p) { return p.operand2 < 1000; }},
        LimitRow{"QuotientTenths", "limit_quotient_tenths", [](const Problem& p) { return p.answer % 10 == 0; }},
        LimitRow{"QuotientBelowTen", "limit_quotient_below_ten", [](const Problem& p) { return p.answer < 1000; }}),
    [](const auto& info) { return std::string(info.param.name); });

// 一の位までの商とあまり with whole divisors has no problem at all: nothing is printed, the
// window says why and that the limits are to blame, and the next button prints as usual, without
// the remainders of the category that failed.
TEST_F(WindowTest, DivisionCategoryEmptiedByALimitSaysSoAndTheNextPrints) {
  auto w = MakeWindow();
  Find<QCheckBox>(*w, "answers_on_sheet")->setChecked(true);
  Find<QCheckBox>(*w, "limit_divisor_whole")->setChecked(true);
  Find(*w, "count_48_6")->click();  // category 48, 6 problems a sheet

  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(sink.Documents(), 0);
  EXPECT_EQ(finished, 0) << "an output with nothing on it is not finished";
  ASSERT_EQ(notices.size(), 1u);
  const QString& text = notices[0].text;
  EXPECT_EQ(notices[0].level, Notice::Level::Information);
  EXPECT_TRUE(text.contains("「一の位までの商とあまりを求める」")) << text.toStdString();
  EXPECT_TRUE(text.contains("何も印刷しませんでした")) << text.toStdString();
  EXPECT_TRUE(text.contains("制限を減らして")) << text.toStdString();
  EXPECT_TRUE(w->statusBar()->currentMessage().contains("何も印刷しませんでした"))
      << w->statusBar()->currentMessage().toStdString();
  EXPECT_EQ(w->Context().request.remainder_mode, RemainderMode::Hidden);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  Find(*w, "count_47_6")->click();  // category 47, 6 problems a sheet
  EXPECT_EQ(notices.size(), 1u);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].id, SheetLayoutId::DivideColumn);
  EXPECT_EQ(calls[0].request.remainder_mode, RemainderMode::Hidden);
  EXPECT_TRUE(calls[0].request.limit_divisor_whole);
  EXPECT_EQ(sink.Documents(), 1);
  EXPECT_GT(Count("draw digit"), 0);
  EXPECT_EQ(Count("draw ellipsis "), 0) << "no remainder is written";
  EXPECT_EQ(finished, 1);
}

// The same category without the limit prints, and its answers show the remainders; so the sheet
// above that shows none is not just a sheet without answers.
TEST_F(WindowTest, RemainderCategoryWritesItsRemainders) {
  auto w = MakeWindow();
  Find<QCheckBox>(*w, "answers_on_sheet")->setChecked(true);
  Find(*w, "count_48_6")->click();  // category 48, 6 problems a sheet
  EXPECT_TRUE(notices.empty());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].request.remainder_mode, RemainderMode::Shown);
  EXPECT_EQ(Count("draw ellipsis "), 6) << "one remainder per answer";
}

TEST_F(WindowTest, PreviewShowsTheDocumentsBeforeAnythingIsPrinted) {
  auto w = MakeWindow();
  Find<QCheckBox>(*w, "preview")->setChecked(true);
  Find<QSpinBox>(*w, "sheets")->setValue(3);

  preview_answer = false;
  Find(*w, "count_2_10")->click();
  ASSERT_EQ(previewed.size(), 1u);
  EXPECT_EQ(previewed[0], 3);
  EXPECT_EQ(sink.Documents(), 0);
  EXPECT_TRUE(notices.empty());

  preview_answer = true;
  Find(*w, "count_2_10")->click();
  EXPECT_EQ(previewed.size(), 2u);
  EXPECT_EQ(sink.Documents(), 3);
  EXPECT_EQ(Count("draw plus "), 3 * 10 * 3);
  EXPECT_EQ(Count("draw name "), 3 * 3);
  EXPECT_EQ(kinds.back(), OutputKind::JobPerDocument);
  EXPECT_EQ(finished, 1) << "only the output that printed is finished";
}

// The preview dialog with the real device: every recorded document is one page of it.
TEST_F(WindowTest, PreviewDialogShowsOnePagePerDocument) {
  RandomSource random(3);
  auto ctx = std::make_unique<DrillContext>(random);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  SheetRecorder documents(printer.width(), printer.height());
  ctx->canvas = &documents;
  ctx->request.sheets = 3;
  ASSERT_EQ(CountButtonClick(*ctx, *FindCategory(2), 10, BuiltSheetLayouts()), RunRefusal::None);
  ASSERT_EQ(documents.Documents(), 3);

  int pages = -1;
  QTimer::singleShot(0, [&pages] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(top);
      if (!dialog || !dialog->isVisible()) continue;
      if (auto* view = dialog->findChild<QPrintPreviewWidget*>(QStringLiteral("PrintPreview"))) {
        view->updatePreview();
        pages = view->pageCount();
      }
      dialog->reject();
    }
  });
  const PreviewAnswer answer = ShowPrintPreview(nullptr, printer, documents, QtDeviceFactory());
  EXPECT_FALSE(answer.print);
  EXPECT_FALSE(answer.error);
  EXPECT_EQ(pages, 3);
}

// Shows `w` and makes it the active window, so that focus and keys reach it as they would a
// user's.
void ShowActive(QWidget& w) {
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

struct KeyRow {
  const char* name;
  const char* control;
  Qt::Key key;
  bool (*pressed)(const WindowTest& t, MainWindow& w);
};

void PrintTo(const KeyRow& row, std::ostream* os) { *os << row.name; }

class WindowKeyTest : public WindowTest, public ::testing::WithParamInterface<KeyRow> {
 public:
  std::size_t Calls() const { return calls.size(); }
  std::size_t Setups() const { return setup_printers.size(); }
};

// Enter (either key) and Space press the focused button of the side panel, as its click would;
// a count button takes Space and never Enter, which may be the key that closed a message.
TEST_P(WindowKeyTest, KeyPressesTheFocusedButton) {
  const KeyRow& row = GetParam();
  auto w = MakeWindow();
  ShowActive(*w);
  QWidget* control = Find<QWidget>(*w, row.control);
  ASSERT_NE(control, nullptr);
  control->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), control);
  QTest::keyClick(control, row.key, row.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
  EXPECT_TRUE(row.pressed(*this, *w));
  EXPECT_TRUE(notices.empty()) << notices.front().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeyTest,
    ::testing::Values(
        KeyRow{"ReturnOnCountButtonPrintsNothing", "count_2_10", Qt::Key_Return,
               [](const WindowTest& t, MainWindow&) { return static_cast<const WindowKeyTest&>(t).Calls() == 0; }},
        KeyRow{"KeypadEnterOnCountButtonPrintsNothing", "count_2_10", Qt::Key_Enter,
               [](const WindowTest& t, MainWindow&) { return static_cast<const WindowKeyTest&>(t).Calls() == 0; }},
        KeyRow{"SpaceOnCountButton", "count_2_10", Qt::Key_Space,
               [](const WindowTest& t, MainWindow&) { return static_cast<const WindowKeyTest&>(t).Calls() == 1; }},
        KeyRow{"ReturnOnFormSelector", "horizontal_form_button", Qt::Key_Return,
               [](const WindowTest&, MainWindow& w) { return w.Context().request.horizontal_form; }},
        KeyRow{"ReturnOnPrinterSetup", "printer_setup", Qt::Key_Return,
               [](const WindowTest& t, MainWindow&) { return static_cast<const WindowKeyTest&>(t).Setups() == 1; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Alt and a key reaches each control of the side panel at once, as a mnemonic would: a form is
// chosen, a box toggled, the printer setup opened, the sheet count focused; screen readers hear
// the key with the control.
struct DirectKeyRow {
  const char* name;
  Qt::Key key;
  const char* control;
  bool (*done)(const WindowTest& t, MainWindow& w);
};
void PrintTo(const DirectKeyRow& row, std::ostream* os) { *os << row.name; }

class WindowDirectKeyTest : public WindowTest, public ::testing::WithParamInterface<DirectKeyRow> {
 public:
  std::size_t Setups() const { return setup_printers.size(); }
};

TEST_P(WindowDirectKeyTest, ReachesItsControl) {
  const DirectKeyRow& row = GetParam();
  auto w = MakeWindow();
  ShowActive(*w);
  QWidget* control = Find<QWidget>(*w, row.control);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->accessibleDescription(), QKeySequence(Qt::AltModifier | row.key).toString(QKeySequence::NativeText));
  QTest::keyClick(w.get(), row.key, Qt::AltModifier);
  EXPECT_TRUE(row.done(*this, *w));
  EXPECT_EQ(QApplication::focusWidget(), control);
  EXPECT_TRUE(calls.empty()) << "a direct key printed";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowDirectKeyTest,
    ::testing::Values(
        DirectKeyRow{"HorizontalForm", Qt::Key_Y, "horizontal_form_button",
                     [](const WindowTest&, MainWindow& w) { return w.Context().request.horizontal_form; }},
        DirectKeyRow{"CollectionForm", Qt::Key_M, "collection_form_button",
                     [](const WindowTest&, MainWindow& w) { return w.Context().request.collection_form; }},
        DirectKeyRow{"AnswerSheet", Qt::Key_B, "separate_answer_sheet",
                     [](const WindowTest&, MainWindow& w) { return w.Context().request.separate_answer_sheet; }},
        DirectKeyRow{"RedCopy", Qt::Key_R, "red_answers",
                     [](const WindowTest&, MainWindow& w) { return w.Context().request.red_answers; }},
        DirectKeyRow{"FullHeader", Qt::Key_D, "full_header",
                     [](const WindowTest&, MainWindow& w) { return w.Context().request.header == HeaderKind::Full; }},
        DirectKeyRow{"QuotientBelowTen", Qt::Key_5, "limit_quotient_below_ten",
                     [](const WindowTest&, MainWindow& w) { return w.Context().request.limit_quotient_below_ten; }},
        DirectKeyRow{"SheetCount", Qt::Key_N, "sheets",
                     [](const WindowTest&, MainWindow& w) {
                       // Focused with its value selected, to be typed over.
                       const auto* edit = w.findChild<QSpinBox*>(QStringLiteral("sheets"))->findChild<QLineEdit*>();
                       return edit && edit->selectedText() == QStringLiteral("1");
                     }},
        DirectKeyRow{"PrinterSetup", Qt::Key_P, "printer_setup",
                     [](const WindowTest& t, MainWindow&) { return static_cast<const WindowDirectKeyTest&>(t).Setups() == 1; }}),
    [](const auto& info) { return std::string(info.param.name); });

// From the keyboard alone: Tab goes from a picture to its first count button, and Space there
// prints that category's sheet.
TEST_F(WindowTest, TabToACountButtonAndSpacePrints) {
  auto w = MakeWindow();
  ShowActive(*w);
  Find<QWidget>(*w, "Image2")->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "count_2_10");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].request.problems_per_sheet, 10);
  EXPECT_EQ(sink.Documents(), 1);
}

// The side panel comes first in the Tab order: the window opens with the focus on its first
// control, and from its last division limit Tab goes on to the pictures; a control among
// the pictures that takes the focus out of view is scrolled into view.
TEST_F(WindowTest, SidePanelFirstInTabOrderAndFocusScrollsIntoView) {
  auto w = MakeWindow();
  w->resize(1000, 538);
  ShowActive(*w);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "column_form_button");
  Find<QWidget>(*w, "limit_quotient_below_ten")->setFocus(Qt::TabFocusReason);
  // The pictures' scroll area, then its first picture.
  for (const char* next : {"categories", "Image1"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), next);
  }

  auto* area = Find<QScrollArea>(*w, "categories");
  ASSERT_NE(area, nullptr);
  QWidget* last = Find<QWidget>(*w, "count_50_9");
  ASSERT_NE(last, nullptr);
  ASSERT_FALSE(area->viewport()->rect().contains(QRect(last->mapTo(area->viewport(), QPoint(0, 0)), last->size())))
      << "the last count button starts out of view";
  last->setFocus(Qt::BacktabFocusReason);
  QApplication::processEvents();
  EXPECT_TRUE(area->viewport()->rect().contains(QRect(last->mapTo(area->viewport(), QPoint(0, 0)), last->size())))
      << "focused, it is scrolled into view";
}

// Qt's own dialogs (the printer setup, the file dialog, the message boxes) speak Japanese.
TEST_F(WindowTest, QtDialogsSpeakJapanese) {
  ASSERT_TRUE(UseJapaneseQtTranslations())
      << "qtbase_ja is not in " << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().toStdString(), "キャンセル");
  EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print").toStdString(), "印刷");
}

// The preview turns its pages with the buttons, the keys and the scroll bar, and says which
// page is in view as "n / N"; the first and last pages stop the turning.
TEST_F(WindowTest, PreviewPagesWithButtonsAndKeys) {
  RandomSource random(3);
  auto ctx = std::make_unique<DrillContext>(random);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  SheetRecorder documents(printer.width(), printer.height());
  ctx->canvas = &documents;
  ctx->request.sheets = 3;
  ASSERT_EQ(CountButtonClick(*ctx, *FindCategory(2), 10, BuiltSheetLayouts()), RunRefusal::None);

  const DeviceFactory factory = QtDeviceFactory();
  PrintPreviewDialog dialog(printer, documents, factory);
  ShowActive(dialog);
  auto* view = dialog.findChild<QPrintPreviewWidget*>(QStringLiteral("PrintPreview"));
  auto* number = dialog.findChild<QLabel*>(QStringLiteral("page_number"));
  auto* previous = dialog.findChild<QPushButton*>(QStringLiteral("previous_page"));
  auto* next = dialog.findChild<QPushButton*>(QStringLiteral("next_page"));
  ASSERT_TRUE(view && number && previous && next);
  ASSERT_EQ(view->pageCount(), 3);

  const auto key = [&dialog](Qt::Key k) {
    return [&dialog, k] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, k); };
  };
  const auto scroll_to_end = [view] {
    QScrollBar* bar = view->findChild<QGraphicsView*>()->verticalScrollBar();
    bar->setValue(bar->maximum());
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    int page;
  };
  const Step steps[] = {
      {"opened", [] {}, 1},
      {"PageDown", key(Qt::Key_PageDown), 2},
      {"Right", key(Qt::Key_Right), 3},
      {"PageDown on the last page", key(Qt::Key_PageDown), 3},
      {"Left", key(Qt::Key_Left), 2},
      {"PageUp", key(Qt::Key_PageUp), 1},
      {"PageUp on the first page", key(Qt::Key_PageUp), 1},
      {"next button", [next] { next->click(); }, 2},
      {"previous button", [previous] { previous->click(); }, 1},
      {"End", key(Qt::Key_End), 3},
      {"Home", key(Qt::Key_Home), 1},
      {"scroll bar to the end", scroll_to_end, 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    QApplication::processEvents();
    EXPECT_EQ(view->currentPage(), step.page);
    EXPECT_EQ(number->text().toStdString(), QStringLiteral("%1 / 3").arg(step.page).toStdString());
    EXPECT_EQ(previous->isEnabled(), step.page > 1);
    EXPECT_EQ(next->isEnabled(), step.page < 3);
  }
  EXPECT_TRUE(dialog.isVisible()) << "turning the pages neither prints nor cancels";
}

// A sheet layout that draws two digits half over each other.
void CrowdedSheet(DrillContext& ctx) {
  Canvas& p = *ctx.canvas;
  p.BeginDoc();
  p.StretchDraw(Rect{100, 100, 200, 240}, Picture::Digit1);
  p.StretchDraw(Rect{150, 100, 250, 240}, Picture::Digit2);
  p.EndDoc();
}

// A sheet whose pictures would cover each other is refused: nothing is asked for, written or
// sent, and the faults go with the message.
TEST_F(WindowTest, UnsoundSheetIsRefusedAndNothingIsWritten) {
  for (const bool installed : {true, false}) {
    SCOPED_TRACE(installed ? "printer" : "PDF file");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    printers_installed = installed;
    pdf_answer = dir.filePath("sheets.pdf");
    notices.clear();
    suggested_files.clear();
    WindowServices s = Services();
    s.sheet_layouts[static_cast<int>(SheetLayoutId::AddSubColumn)] = CrowdedSheet;
    s.make_device = [this](QPrinter& target, OutputKind kind, const JobTitles& titles) {
      kinds.push_back(kind);
      return QtDeviceFactory()(target, kind, titles);
    };
    MainWindow w(std::move(s), 17);
    Find(w, "count_2_10")->click();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].level, Notice::Level::Warning);
    EXPECT_TRUE(notices[0].text.contains("重なったり")) << notices[0].text.toStdString();
    EXPECT_TRUE(notices[0].text.contains("何も印刷しませんでした")) << notices[0].text.toStdString();
    EXPECT_TRUE(notices[0].detail.contains("overlap")) << notices[0].detail.toStdString();
    EXPECT_TRUE(kinds.empty()) << "no device was made";
    EXPECT_TRUE(suggested_files.empty()) << "no file was asked for";
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  }
}

struct ServiceRow {
  const char* name;
  bool printers_installed;
  DeviceError fault;
  const char* says;
  const char* not_says;
};

void PrintTo(const ServiceRow& row, std::ostream* os) { *os << row.name; }

class WindowServiceTest : public WindowTest, public ::testing::WithParamInterface<ServiceRow> {};

// What the print service says before a run, each in its own words with its reason as the
// detail: nothing is laid out, no device made, and no file dialog takes the message's place.
TEST_P(WindowServiceTest, SaysWhatTheServiceSaidAndPrintsNothing) {
  const ServiceRow& row = GetParam();
  printers_installed = row.printers_installed;
  (row.printers_installed ? service_fault : no_printer_service) = row.fault;
  auto w = MakeWindow();
  if (!row.printers_installed) w->ChosenPrinter().setPrinterName(QString());  // whatever queues this machine has
  Find(*w, "count_2_10")->click();
  ASSERT_EQ(notices.size(), 1u);
  const QString text = notices[0].text;
  EXPECT_EQ(notices[0].level, Notice::Level::Warning);
  EXPECT_TRUE(text.contains(QString::fromUtf8(row.says))) << text.toStdString();
  EXPECT_FALSE(text.contains(QString::fromUtf8(row.not_says))) << text.toStdString();
  EXPECT_TRUE(text.contains("プリンタには何も送っていません")) << text.toStdString();
  EXPECT_EQ(notices[0].detail, QString::fromStdString(row.fault.reason));
  EXPECT_FALSE(text.contains(QString::fromStdString(row.fault.reason))) << text.toStdString();
  EXPECT_EQ(asked_service.load(), 1) << "asked once a click";
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(kinds.empty());
  EXPECT_TRUE(suggested_files.empty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Service, WindowServiceTest,
    ::testing::Values(
        ServiceRow{"NotRunning", true, {DeviceFault::ServiceNotRunning, "office", "cannot reach /run/cups/cups.sock"},
                   "印刷サービス（CUPS）が動いていません", "受け付けませんでした"},
        ServiceRow{"NotRunningWithoutPrinters", false,
                   {DeviceFault::ServiceNotRunning, "/run/cups/cups.sock", "cannot reach /run/cups/cups.sock"},
                   "印刷サービス（CUPS）が動いていません", "見つかりません"},
        ServiceRow{"QueueRefuses", true, {DeviceFault::JobRefused, "office", "Rejecting Jobs"},
                   "プリンタ「office」が印刷を受け付けませんでした", "印刷サービス"},
        ServiceRow{"QueueGone", true, {DeviceFault::NoSuchPrinter, "office", "The printer or class does not exist."},
                   "プリンタ「office」が見つかりません", "印刷サービス"}),
    [](const auto& info) { return std::string(info.param.name); });

// A print service that does not answer keeps the window live while it is waited for, and is
// given up on after a while, as one that is not running.
TEST_F(WindowTest, PrintServiceThatDoesNotAnswerDoesNotFreezeTheWindow) {
  WindowServices s = Services();
  // Shares nothing with the test: the thread outlives the click.
  s.check_print_service = [](const std::string&) {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    return std::optional<DeviceError>();
  };
  s.service_wait = std::chrono::milliseconds(800);
  MainWindow w(std::move(s), 5);
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
  tick.start(50);
  QElapsedTimer clock;
  clock.start();
  Find(w, "count_2_10")->click();
  const qint64 took = clock.elapsed();
  EXPECT_GE(took, 700);
  EXPECT_LT(took, 2500);
  EXPECT_GE(ticks, 5) << "the window's events went on while it waited";
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].text.contains("印刷サービス（CUPS）が動いていません")) << notices[0].text.toStdString();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The print service stops in the middle of a run: said as such, with the sheets that went,
// never as a printer that refused the job, whether the failed job said so or the service, asked
// again, does.
TEST_F(WindowTest, PrintServiceStoppedDuringARunIsSaidWithTheSheetsThatWent) {
  const DeviceError stopped{DeviceFault::ServiceNotRunning, "office", "cannot reach /run/cups/cups.sock"};
  for (const DeviceFault job_fault : {DeviceFault::ServiceNotRunning, DeviceFault::JobRefused}) {
    SCOPED_TRACE(job_fault == DeviceFault::JobRefused ? "the job refused" : "the job said the service stopped");
    auto w = MakeWindow();
    Find<QSpinBox>(*w, "sheets")->setValue(4);
    notices.clear();
    service_fault.reset();
    asked_service = 0;
    const std::size_t before = sink.Lines().size();
    device = [&] {
      return std::make_unique<WatchedPrinter>(
          sink, [&](int ended) { if (ended == 2) service_fault = stopped; }, 3,
          DeviceError{job_fault, "office", "No such file or directory"});
    };
    Find(*w, "count_2_10")->click();
    ASSERT_EQ(notices.size(), 1u);
    const QString text = notices[0].text;
    EXPECT_TRUE(text.contains("印刷サービス（CUPS）が動いていません")) << text.toStdString();
    EXPECT_TRUE(text.contains("それまでの 2 枚")) << text.toStdString();
    EXPECT_FALSE(text.contains("受け付けませんでした")) << text.toStdString();
    EXPECT_EQ(notices[0].detail, QStringLiteral("No such file or directory"));
    EXPECT_EQ(DocumentsSince(before).size(), 2u);
  }
}

// Making the printer asks the print service, which may not answer: the window opens and is used
// while the lookup still waits, says that it is looking for printers, and a click meanwhile waits
// for it only a while, says the service does not answer and prints nothing. Once the lookup
// answers, the side panel names the printer and its paper, and the next click prints there.
TEST_F(WindowTest, OpensAtOnceWhileThePrinterIsLookedFor) {
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  WindowServices s = Services();
  // Shares nothing with the test but the future it waits on; a window that waited for it would
  // wait ten seconds and find the printer known before its first look.
  s.find_printer = [released] {
    released.wait_for(std::chrono::seconds(10));
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);  // no queue of this machine
    printer->setPrinterName(QString());
    printer->setPageSize(QPageSize(QPageSize::A4));
    return PrinterLookup{printer};
  };
  s.service_wait = std::chrono::milliseconds(300);
  printers_installed = false;
  MainWindow w(std::move(s), 5);
  auto* printer = Find<QLabel>(w, "printer_name");
  ASSERT_NE(printer, nullptr);
  EXPECT_TRUE(printer->text().contains("確認しています")) << printer->text().toStdString();

  Find(w, "count_2_10")->click();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].text.contains("印刷サービス（CUPS）が動いていません")) << notices[0].text.toStdString();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(suggested_files.empty()) << "no file dialog in the message's place";

  release->set_value();
  QTRY_VERIFY_WITH_TIMEOUT(!printer->text().contains("確認しています"), 5000);
  EXPECT_TRUE(printer->text().contains("PDF")) << printer->text().toStdString();
  notices.clear();
  Find(w, "count_2_10")->click();
  EXPECT_EQ(suggested_files.size(), 1u) << "without a printer, the sheets go into a file the user names";
}

// The lookup makes its printer on a worker, and a QPrinter needs the application: a window closed
// while the lookup runs lets it end first, so that no printer is made after the application is
// gone (the program aborted at exit). A lookup stuck in the print service is waited for only the
// service's bound, and said as still running.
TEST_F(WindowTest, ClosedWhileThePrinterIsLookedForTheLookupEndsFirstWithinTheBound) {
  auto ended = std::make_shared<std::atomic<bool>>(false);
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  const auto lookup = [ended, released](std::chrono::milliseconds held) {
    return [ended, released, held] {
      released.wait_for(held);
      auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      ended->store(true);
      return PrinterLookup{printer};
    };
  };
  {
    WindowServices s = Services();
    s.find_printer = lookup(std::chrono::milliseconds(200));
    s.service_wait = std::chrono::milliseconds(5000);
    MainWindow w(std::move(s), 5);
  }
  EXPECT_TRUE(ended->load()) << "the window went before its lookup had made the printer";

  ended->store(false);
  WindowServices s = Services();
  s.find_printer = lookup(std::chrono::milliseconds(10000));
  s.service_wait = std::chrono::milliseconds(100);
  MainWindow w(std::move(s), 5);
  EXPECT_FALSE(w.EndPrinterLookup()) << "a lookup that does not end is said as running";
  release->set_value();
  QTRY_VERIFY_WITH_TIMEOUT(ended->load(), 5000);
  EXPECT_TRUE(w.EndPrinterLookup());
}

// A count button prints once for a double-click, and once when the Enter that closes the run's
// message reaches it: for half a second after a run the buttons take no press; after that they
// print as before.
TEST_F(WindowTest, CountButtonsPrintOnceForADoubleClickOrTheEnterThatClosesAMessage) {
  WindowServices s = Services();
  s.quiet_after_run = std::chrono::milliseconds(500);
  MainWindow w(std::move(s), 5);
  ShowActive(w);
  QWidget* button = Find<QWidget>(w, "count_2_10");
  // The two clicks of a double-click, 60 ms apart.
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(), 60);
  QApplication::processEvents();
  EXPECT_EQ(sink.Documents(), 1) << "a double-click prints once";

  QTest::qWait(600);
  refuse = true;  // the run ends with a message, closed with Enter on the focused button
  button->setFocus(Qt::TabFocusReason);
  services_tell_then = [button] {
    QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
  };
  const std::size_t before = calls.size();
  Find(w, "count_2_10")->click();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_EQ(calls.size(), before + 1) << "the Enter that closed the message printed nothing";

  services_tell_then = nullptr;
  refuse = false;
  QTest::qWait(600);
  Find(w, "count_2_10")->click();
  EXPECT_EQ(calls.size(), before + 2) << "half a second later the button prints again";

  // Past the half second too, Enter on a count button prints nothing: none is a default button.
  QTest::qWait(600);
  button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button, Qt::Key_Return);
  EXPECT_EQ(calls.size(), before + 2) << "Enter on a count button printed";
  for (QPushButton* b : w.findChildren<QPushButton*>())
    if (b->objectName().startsWith(QStringLiteral("count_"))) {
      EXPECT_FALSE(b->autoDefault() || b->isDefault()) << b->objectName().toStdString() << " is a default button";
    }
}

// Jobs the print service took but does not print are said as such, with the queue's reason,
// never as printed; jobs that print are the status line's as before.
TEST_F(WindowTest, JobsThatDoNotPrintAreSaid) {
  for (const bool stopped : {true, false}) {
    SCOPED_TRACE(stopped ? "a stopped printer" : "a printer that prints");
    WindowServices s = Services();
    s.make_device = [this](QPrinter&, OutputKind, const JobTitles&) -> RunDevice {
      return {std::make_unique<RecordingCanvas>(static_cast<Canvas&>(sink)), [] { return true; },
              [] { return std::vector<int>{584}; }, {}};
    };
    std::vector<int> asked;
    s.jobs_waiting = [&asked, stopped](const std::string&, const std::vector<int>& jobs) {
      asked = jobs;
      return stopped ? std::optional<JobsWaiting>(JobsWaiting{JobsWaiting::Why::PrinterStopped, 1, 1, "Paused by the teacher"})
                     : std::nullopt;
    };
    MainWindow w(std::move(s), 5);
    w.ChosenPrinter().setPrinterName(QStringLiteral("office"));
    notices.clear();
    Find(w, "count_2_10")->click();
    EXPECT_EQ(asked, std::vector<int>{584}) << "the service is asked about the run's jobs";
    if (stopped) {
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_TRUE(notices[0].text.contains("送りました（ジョブ番号 584）が、プリンタが止まっています"))
          << notices[0].text.toStdString();
      EXPECT_EQ(notices[0].detail, QStringLiteral("Paused by the teacher"));
    } else {
      EXPECT_TRUE(notices.empty());
      EXPECT_TRUE(w.statusBar()->currentMessage().contains("1 件の印刷ジョブ")) << w.statusBar()->currentMessage().toStdString();
    }
  }
}

// ヘルプ and このプログラムについて are at the status line's right: the latter names the version
// and the face the sheets are written in, with its licence in full.
TEST_F(WindowTest, HelpAndAboutSayHowToUseItAndItsVersionAndLicence) {
  auto w = MakeWindow();
  auto* help = Find<QToolButton>(*w, "help_button");
  ASSERT_NE(help, nullptr);
  ASSERT_NE(help->menu(), nullptr);
  QAction* how = help->menu()->findChild<QAction*>(QStringLiteral("help_action"));
  QAction* about = help->menu()->findChild<QAction*>(QStringLiteral("about_action"));
  ASSERT_TRUE(how && about);
  how->trigger();
  about->trigger();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_TRUE(notices[0].text.contains("1 枚の問題数")) << notices[0].text.toStdString();
  EXPECT_TRUE(notices[1].text.contains(QStringLiteral("dotdrill ") + DOTDRILL_VERSION)) << notices[1].text.toStdString();
  EXPECT_TRUE(notices[1].text.contains("Klee One")) << notices[1].text.toStdString();
  EXPECT_TRUE(notices[1].detail.contains("SIL OPEN FONT LICENSE Version 1.1")) << "the licence in full";
  EXPECT_TRUE(calls.empty()) << "nothing printed";
}

// A run of more than 50 sheets asks first, and prints only when the user says yes.
TEST_F(WindowTest, ManySheetsAskFirst) {
  auto w = MakeWindow();
  Find<QSpinBox>(*w, "sheets")->setValue(50);
  Find(*w, "count_2_10")->click();
  EXPECT_TRUE(questions.empty()) << "50 sheets go without a question";
  EXPECT_EQ(sink.Documents(), 50);

  Find<QSpinBox>(*w, "sheets")->setValue(400);
  ask_answer = false;
  Find(*w, "count_2_10")->click();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text.toStdString(), "400 枚を印刷します。よろしいですか？");
  EXPECT_EQ(sink.Documents(), 50) << "no, and nothing more is printed";

  Find<QSpinBox>(*w, "sheets")->setValue(51);
  ask_answer = true;
  Find(*w, "count_2_10")->click();
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(sink.Documents(), 50 + 51);
}

// Closing the window during a run asks whether to stop it: yes stops the run between two sheets
// and closes the window; no lets the run go on to its end and keeps the window open.
TEST_F(WindowTest, ClosingDuringARunAsksWhetherToStopIt) {
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stop" : "go on");
    auto w = MakeWindow();
    ShowActive(*w);
    Find<QSpinBox>(*w, "sheets")->setValue(4);
    questions.clear();
    ask_answer = stop;
    const int before = sink.Documents();
    device = [&] {
      return std::make_unique<WatchedPrinter>(sink, [&](int ended) { if (ended == 1) w->close(); });
    };
    Find(*w, "count_2_10")->click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].text.contains("印刷の途中です")) << questions[0].text.toStdString();
    EXPECT_EQ(sink.Documents() - before, stop ? 1 : 4);
    EXPECT_EQ(w->isVisible(), !stop);
    device = nullptr;
  }
}

// A run of many sheets shows its progress after about half a second; cancelled there, it sends
// nothing more and says how many sheets went.
TEST_F(WindowTest, LongRunShowsProgressAndStopsWhenCancelled) {
  auto w = MakeWindow();
  Find<QSpinBox>(*w, "sheets")->setValue(5);
  bool shown = false;
  device = [this, &w, &shown] {
    return std::make_unique<WatchedPrinter>(sink, [&w, &shown](int ended) {
      auto* progress = w->findChild<QProgressDialog*>(QStringLiteral("print_progress"));
      ASSERT_NE(progress, nullptr);
      if (ended == 1) {
        // A slow first sheet: the dialog shows itself once the run has taken half a second.
        QElapsedTimer clock;
        clock.start();
        while (!progress->isVisible() && clock.elapsed() < 3000) QTest::qWait(20);
        shown = progress->isVisible();
      }
      if (ended == 2) {
        w->findChild<QAbstractButton*>(QStringLiteral("count_2_20"))->click();  // not taken while a run prints
        progress->cancel();
      }
    });
  };
  Find(*w, "count_2_10")->click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(calls.size(), 1u) << "one run";
  EXPECT_EQ(sink.Documents(), 2) << "nothing after the cancel";
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].level, Notice::Level::Information);
  EXPECT_TRUE(notices[0].text.contains("印刷を取りやめました")) << notices[0].text.toStdString();
  EXPECT_TRUE(notices[0].text.contains("5 枚のうち 2 枚")) << notices[0].text.toStdString();
  EXPECT_EQ(w->findChild<QProgressDialog*>(QStringLiteral("print_progress")), nullptr) << "gone once the run is over";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // A file run cancelled after its first sheet leaves no file.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  w->ChosenPrinter().setOutputFormat(QPrinter::PdfFormat);
  w->ChosenPrinter().setOutputFileName(dir.filePath("sheets.pdf"));
  notices.clear();
  device = nullptr;
  WindowServices s = Services();
  s.make_device = [&w](QPrinter& target, OutputKind kind, const JobTitles& titles) {
    // Cancelled as soon as the run lets the window's events in: after its first sheet.
    QTimer::singleShot(0, w.get(), [&w] {
      if (auto* progress = w->findChild<QProgressDialog*>(QStringLiteral("print_progress"))) progress->cancel();
    });
    return QtDeviceFactory()(target, kind, titles);
  };
  s.page_of = QtPageOf;
  w = std::make_unique<MainWindow>(std::move(s), 3);
  Find<QSpinBox>(*w, "sheets")->setValue(5);
  w->ChosenPrinter().setOutputFormat(QPrinter::PdfFormat);
  w->ChosenPrinter().setOutputFileName(dir.filePath("sheets.pdf"));
  Find(*w, "count_2_10")->click();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].text.contains("ファイルには何も保存していません")) << notices[0].text.toStdString();
  EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// The preview whose pages cannot be drawn says so and prints nothing; the real dialog is then not
// shown at all.
TEST_F(WindowTest, PreviewThatCannotBeDrawnSaysSoAndPrintsNothing) {
  auto w = MakeWindow();
  Find<QCheckBox>(*w, "preview")->setChecked(true);
  preview_error = DeviceError{DeviceFault::NoMemory, "preview", "a page of 4961x7016 pixels"};
  Find(*w, "count_2_10")->click();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].level, Notice::Level::Warning);
  EXPECT_TRUE(notices[0].text.contains("印刷前の確認")) << notices[0].text.toStdString();
  EXPECT_TRUE(notices[0].text.contains("メモリが足りません")) << notices[0].text.toStdString();
  EXPECT_TRUE(kinds.empty());
  EXPECT_EQ(sink.Documents(), 0);

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  SheetRecorder documents(printer.width(), printer.height());
  documents.BeginDoc();
  documents.StretchDraw(Rect{100, 100, 200, 240}, Picture::Digit1);
  documents.EndDoc();
  bool dialog_shown = false;
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&dialog_shown] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) {
        dialog_shown = true;
        dialog->reject();
      }
  });
  guard.start(50);
  const DeviceError failure{DeviceFault::CannotWrite, "preview", "No space left on device"};
  const PreviewAnswer answer = ShowPrintPreview(
      nullptr, printer, documents, [&failure](QPrinter&, OutputKind, const JobTitles&) -> RunDevice {
        return {std::make_unique<testing::FailingCanvas>(2000, 2800, failure), [] { return false; }, {}, {}};
      });
  EXPECT_FALSE(answer.print);
  ASSERT_TRUE(answer.error);
  EXPECT_EQ(answer.error->fault, DeviceFault::CannotWrite);
  EXPECT_FALSE(dialog_shown);
}

TEST_F(WindowTest, PrinterSetupOpensOnTheChosenPrinter) {
  auto w = MakeWindow();
  Find(*w, "printer_setup")->click();
  ASSERT_EQ(setup_printers.size(), 1u);
  EXPECT_EQ(setup_printers[0], &w->ChosenPrinter());
}

TEST_F(WindowTest, WithoutAPrinterTheSheetsGoIntoANamedPdfFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  printers_installed = false;
  WindowServices s = Services();
  s.make_device = QtDeviceFactory();  // a real PDF file
  s.page_of = QtPageOf;
  MainWindow w(std::move(s), 11);
  w.ChosenPrinter().setPrinterName(QString());  // whatever queues this machine has
  Find<QSpinBox>(w, "sheets")->setValue(2);
  Find<QCheckBox>(w, "separate_answer_sheet")->setChecked(true);

  pdf_answer = dir.filePath("sheets");  // the suffix is added
  Find(w, "count_2_10")->click();
  ASSERT_EQ(suggested_files.size(), 1u);
  EXPECT_TRUE(suggested_files[0].endsWith(".pdf"));
  const QString file = dir.filePath("sheets.pdf");
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_EQ(PdfPages(file), 4);  // two sheets, each with its answer sheet
  // The handwritten glyphs: the header alone places nine on each sheet.
  EXPECT_GE(PdfGlyphPlacements(file), 2 * 9);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].level, Notice::Level::Information);
  EXPECT_TRUE(notices[0].text.contains(file)) << notices[0].text.toStdString();

  // Cancelling the file dialog writes nothing and says nothing.
  const auto entries = [&dir] {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  };
  pdf_answer.clear();
  Find(w, "count_2_10")->click();
  EXPECT_EQ(entries(), QStringList{"sheets.pdf"});
  EXPECT_EQ(notices.size(), 1u);

  // A name without its suffix that names an existing file once suffixed: asked first, and kept
  // when the answer is no.
  pdf_answer = dir.filePath("sheets");
  ask_answer = false;
  const qint64 size = QFileInfo(file).size();
  Find(w, "count_2_10")->click();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].text.contains(QDir::toNativeSeparators(file))) << questions[0].text.toStdString();
  EXPECT_EQ(QFileInfo(file).size(), size);
  EXPECT_EQ(entries(), QStringList{"sheets.pdf"});
  EXPECT_EQ(notices.size(), 1u);

  // A file that cannot be written is a clear failure of the file, not of a printer, and the
  // window stays usable.
  pdf_answer = dir.filePath("no/such/folder/sheets.pdf");
  Find(w, "count_2_10")->click();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].level, Notice::Level::Warning);
  EXPECT_TRUE(notices[1].text.contains("ファイルに書き込めませんでした")) << notices[1].text.toStdString();
  EXPECT_FALSE(notices[1].text.contains("プリンタ")) << notices[1].text.toStdString();
  EXPECT_FALSE(notices[1].detail.isEmpty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The file named as the printer's output in the printer setup: written like the program's own
// PDF file, and an existing one is replaced only when the user agrees. A file in a directory
// nobody may write into is said as a file that cannot be written.
TEST_F(WindowTest, TheFileSetAsThePrinterIsReplacedOnlyWhenTheUserAgrees) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  WindowServices s = Services();
  s.make_device = QtDeviceFactory();
  s.page_of = QtPageOf;
  MainWindow w(std::move(s), 13);
  const QString file = dir.filePath("setup.pdf");
  {
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier file");
  }
  w.ChosenPrinter().setOutputFormat(QPrinter::PdfFormat);
  w.ChosenPrinter().setOutputFileName(file);
  const auto contents = [&file] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };

  ask_answer = false;
  Find(w, "count_2_10")->click();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].text.contains(QDir::toNativeSeparators(file))) << questions[0].text.toStdString();
  EXPECT_EQ(contents(), QByteArray("an earlier file"));
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"setup.pdf"})
      << "nothing of the run is left";
  EXPECT_EQ(asked_service.load(), 0) << "a file output needs no print service";

  ask_answer = true;
  Find(w, "count_2_10")->click();
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_TRUE(contents().startsWith("%PDF"));
  EXPECT_EQ(PdfPages(file), 1);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].level, Notice::Level::Information);

  w.ChosenPrinter().setOutputFileName(QStringLiteral("/sys/dotdrill-sheets.pdf"));
  Find(w, "count_2_10")->click();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].level, Notice::Level::Warning);
  EXPECT_TRUE(notices[1].text.contains("ファイルに書き込めませんでした")) << notices[1].text.toStdString();
  // The folder refuses the new file, and is the one named.
  EXPECT_TRUE(notices[1].text.contains("/sys")) << notices[1].text.toStdString();
  EXPECT_FALSE(notices[1].text.contains("dotdrill-sheets.pdf")) << notices[1].text.toStdString();
  EXPECT_FALSE(notices[1].text.contains("プリンタ")) << notices[1].text.toStdString();
  EXPECT_FALSE(notices[1].detail.isEmpty());
}

// Run by tests/scripts/print_service_test.sh, which sets up a CUPS printer, names it in
// DOTDRILL_TEST_PRINTER and checks the jobs that arrive (CTest does not list it on its own);
// skipped when run by hand without a printer named.
// The printer setup's page range counts sheets: pages 2 to 2 of a run of 3 print the second sheet
// with its answer sheet and red copy, titled as the second sheet; a range that keeps no sheet of
// the run prints nothing and says so.
TEST_F(WindowTest, PageRangeOfThePrinterSetupSelectsSheets) {
  auto w = MakeWindow();
  Find<QCheckBox>(*w, "separate_answer_sheet")->setChecked(true);
  Find<QCheckBox>(*w, "red_answers")->setChecked(true);
  Find<QSpinBox>(*w, "sheets")->setValue(3);
  w->ChosenPrinter().setPrintRange(QPrinter::PageRange);
  w->ChosenPrinter().setFromTo(2, 2);
  Find(*w, "count_2_10")->click();
  ASSERT_TRUE(notices.empty()) << notices[0].text.toStdString();
  EXPECT_EQ(sink.Documents(), 3) << "one sheet of three, with its answer sheet and red copy";
  ASSERT_EQ(job_titles.size(), 1u);
  const std::string click = ClickTitle(*FindCategory(2), 10);
  EXPECT_EQ(job_titles[0](0), click + " 2/3");
  EXPECT_EQ(job_titles[0](1), click + " 2/3 答え");
  EXPECT_EQ(job_titles[0](2), click + " 2/3 赤字");
  EXPECT_TRUE(w->statusBar()->currentMessage().contains(QStringLiteral("3 枚"))) << w->statusBar()->currentMessage().toStdString();

  w->ChosenPrinter().setFromTo(4, 5);
  Find(*w, "count_2_10")->click();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].text.contains(QStringLiteral("印刷範囲"))) << notices[0].text.toStdString();
  EXPECT_EQ(sink.Documents(), 3) << "nothing more was printed";
  EXPECT_EQ(job_titles.size(), 1u) << "no device was opened";
}

// Qt's print dialog as the printer setup offers the page range (counted in sheets) and hides
// what a run of one job per sheet cannot honour: reversed order, the page set (odd or even
// pages) and, in its properties, pages per sheet. A range chosen there reaches the printer.
TEST_F(WindowTest, PrinterSetupOffersOnlyWhatARunHonours) {
  QPrinter printer(QPrinter::HighResolution);
  std::vector<std::string> shown, hidden_as_wanted, properties_checked;
  std::string ok_text;
  QTimer::singleShot(200, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
      if (b->text().contains(QStringLiteral(">>"))) b->click();  // the options pane
    QApplication::processEvents();
    auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
    ASSERT_NE(range, nullptr);
    if (range->isVisible() && range->isEnabled()) shown.push_back("printRange");
    // The setup chooses and prints nothing: its button does not say 印刷 (Print).
    if (auto* box = dialog->findChild<QDialogButtonBox*>(); box && box->button(QDialogButtonBox::Ok))
      ok_text = box->button(QDialogButtonBox::Ok)->text().toStdString();
    for (const char* name : {"reverse", "pageSetCombo", "pageSetLabel"})
      if (QWidget* c = dialog->findChild<QWidget*>(QString::fromUtf8(name)); c && !c->isVisible())
        hidden_as_wanted.push_back(name);
    QTimer::singleShot(200, [&properties_checked, dialog] {
      QWidget* properties = QApplication::activeModalWidget();
      if (properties && properties != dialog) {
        QApplication::processEvents();
        QWidget* per_sheet = properties->findChild<QWidget*>(QStringLiteral("pagesPerSheetButtonGroup"));
        properties_checked.push_back(per_sheet && !per_sheet->isVisible() ? "hidden" : "shown");
        static_cast<QDialog*>(properties)->reject();
      }
      auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
      auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
      auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
      if (from && to && range) {
        range->setChecked(true);
        to->setValue(2);
        from->setValue(2);
      }
      dialog->accept();
    });
    if (auto* button = dialog->findChild<QAbstractButton*>(QStringLiteral("properties")); button && button->isEnabled())
      button->click();
  });
  DefaultWindowServices().setup_printer(nullptr, printer);
  EXPECT_EQ(shown, std::vector<std::string>{"printRange"}) << "the page range is offered";
  EXPECT_EQ(ok_text, "OK");
  EXPECT_EQ(hidden_as_wanted, (std::vector<std::string>{"reverse", "pageSetCombo", "pageSetLabel"}));
  EXPECT_EQ(properties_checked, std::vector<std::string>{"hidden"}) << "pages per sheet in the properties";
  EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
  EXPECT_EQ(printer.fromPage(), 2);
  EXPECT_EQ(printer.toPage(), 2);
}

// Each job of a run is titled with the count button's name, its sheet's number in the run and
// what the document is (答え for the answer sheet, 赤字 for the red copy), so that a queue of many
// jobs can be told apart; the titles go to the device of the run.
TEST_F(WindowTest, TitlesEachJobWithItsSheetAndWhatTheDocumentIs) {
  auto w = MakeWindow();
  Find<QCheckBox>(*w, "separate_answer_sheet")->setChecked(true);
  Find<QCheckBox>(*w, "red_answers")->setChecked(true);
  Find<QSpinBox>(*w, "sheets")->setValue(2);
  Find(*w, "count_2_10")->click();
  ASSERT_TRUE(notices.empty()) << notices[0].text.toStdString();
  ASSERT_EQ(job_titles.size(), 1u);
  ASSERT_TRUE(job_titles[0]) << "the run's jobs have no titles";
  const std::string click = ClickTitle(*FindCategory(2), 10);
  const std::vector<std::string> expected = {click + " 1/2", click + " 1/2 答え", click + " 1/2 赤字",
                                             click + " 2/2", click + " 2/2 答え", click + " 2/2 赤字"};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(job_titles[0](static_cast<int>(i)), expected[i]);
}

TEST_F(WindowTest, PrintsOneJobPerSheetOnTheSystemPrinter) {
  const QString name = qEnvironmentVariable("DOTDRILL_TEST_PRINTER");
  if (name.isEmpty()) GTEST_SKIP() << "set DOTDRILL_TEST_PRINTER to a print queue (print_service_test.sh does)";
  ASSERT_FALSE(QPrinterInfo::printerInfo(name).isNull()) << "no print queue " << name.toStdString();
  WindowServices s = Services();
  s.make_device = QtDeviceFactory();
  s.page_of = QtPageOf;
  s.check_print_service = DefaultWindowServices().check_print_service;
  s.printers_installed = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
  MainWindow w(std::move(s), 5);
  w.ChosenPrinter().setPrinterName(name);
  // The copies chosen in the printer setup; the script reads them back from the jobs, which
  // the status line names.
  const int copies = qEnvironmentVariableIntValue("DOTDRILL_TEST_COPIES");
  if (copies > 0) w.ChosenPrinter().setCopyCount(copies);
  // B5 chosen in the printer setup; the script reads the jobs' media back.
  if (qEnvironmentVariable("DOTDRILL_TEST_PAPER") == "B5") w.ChosenPrinter().setPageSize(QPageSize(QPageSize::JisB5));
  // Grey chosen in the printer setup, and a job option of its properties (the job's priority):
  // the script reads the jobs' print-color-mode and job-priority back.
  if (qEnvironmentVariableIsSet("DOTDRILL_TEST_GREY_PRIORITY")) {
    w.ChosenPrinter().setColorMode(QPrinter::GrayScale);
    w.ChosenPrinter().printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00),
                                                 QStringList{QStringLiteral("job-priority"),
                                                             qEnvironmentVariable("DOTDRILL_TEST_GREY_PRIORITY")});
  }
  Find<QSpinBox>(w, "sheets")->setValue(2);
  Find(w, "count_2_10")->click();
  EXPECT_TRUE(notices.empty()) << notices[0].text.toStdString();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].id, SheetLayoutId::AddSubColumn);
  const QString status = w.statusBar()->currentMessage();
  EXPECT_TRUE(status.contains(QStringLiteral("2 件の印刷ジョブ"))) << status.toStdString();
  std::cout << "status: " << status.toStdString() << std::endl;
}

// Run by tests/scripts/print_service_test.sh on a queue that refuses jobs (cupsreject), on a
// queue it deletes once the window has chosen it, and with the print service stopped: the
// window says so, in the words for that case, sends nothing and keeps working.
// DOTDRILL_TEST_PRINTER names the queue, DOTDRILL_TEST_PRINTER_FAULT is "refused", "deleted" or
// "stopped".
TEST_F(WindowTest, SaysWhyTheSystemPrinterTookNothing) {
  const QString name = qEnvironmentVariable("DOTDRILL_TEST_PRINTER");
  const QString fault = qEnvironmentVariable("DOTDRILL_TEST_PRINTER_FAULT");
  if (name.isEmpty() || fault.isEmpty()) GTEST_SKIP() << "print_service_test.sh sets the queue and its fault";
  WindowServices s = Services();
  s.make_device = QtDeviceFactory();
  s.page_of = QtPageOf;
  s.check_print_service = DefaultWindowServices().check_print_service;
  s.printers_installed = [] { return true; };
  MainWindow w(std::move(s), 5);
  w.ChosenPrinter().setPrinterName(name);
  if (fault != "stopped") {
    ASSERT_EQ(w.ChosenPrinter().printerName(), name);
  }
  if (fault == "deleted") {
    QProcess lpadmin;
    lpadmin.start("lpadmin", {"-x", name});
    ASSERT_TRUE(lpadmin.waitForFinished(20000) && lpadmin.exitCode() == 0) << "cannot delete the queue";
  }
  Find<QSpinBox>(w, "sheets")->setValue(2);
  Find(w, "count_2_10")->click();
  ASSERT_EQ(notices.size(), 1u);
  const QString text = notices[0].text;
  EXPECT_EQ(notices[0].level, Notice::Level::Warning);
  const QString says = fault == "deleted"   ? QStringLiteral("見つかりません")
                      : fault == "stopped" ? QStringLiteral("印刷サービス（CUPS）が動いていません")
                                           : QStringLiteral("受け付けませんでした");
  EXPECT_TRUE(text.contains(says)) << text.toStdString();
  EXPECT_TRUE(suggested_files.empty()) << "no file dialog in the message's place";
  EXPECT_TRUE(text.contains(QStringLiteral("プリンタには何も送っていません"))) << text.toStdString();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(Find(w, "count_2_15")->isEnabled()) << "the window stays usable";
}

// On a queue stopped with a reason (cupsdisable -r), set up by print_service_test.sh: the window
// says its jobs went but the printer is stopped, with the queue's reason, never that they printed.
TEST_F(WindowTest, SaysTheSystemPrinterIsStoppedWithItsReason) {
  const QString name = qEnvironmentVariable("DOTDRILL_TEST_PRINTER");
  const QString reason = qEnvironmentVariable("DOTDRILL_TEST_PRINTER_REASON");
  if (name.isEmpty() || reason.isEmpty()) GTEST_SKIP() << "print_service_test.sh sets the stopped queue and its reason";
  WindowServices s = Services();
  s.make_device = QtDeviceFactory();
  s.page_of = QtPageOf;
  s.check_print_service = DefaultWindowServices().check_print_service;
  s.jobs_waiting = DefaultWindowServices().jobs_waiting;
  MainWindow w(std::move(s), 5);
  w.ChosenPrinter().setPrinterName(name);
  Find<QSpinBox>(w, "sheets")->setValue(2);
  Find(w, "count_2_10")->click();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].level, Notice::Level::Warning);
  EXPECT_TRUE(notices[0].text.contains(QStringLiteral("2 件の印刷ジョブでプリンタ「%1」に送りました").arg(name)))
      << notices[0].text.toStdString();
  EXPECT_TRUE(notices[0].text.contains(QStringLiteral("プリンタが止まっています"))) << notices[0].text.toStdString();
  EXPECT_TRUE(notices[0].detail.contains(reason)) << notices[0].detail.toStdString();
}

// The PDF file that stands in for a printer set to a file keeps the default margin on a named
// paper and on a size of the page setup's own alike: the sheet is laid out on the paper less
// 5 mm a side.
TEST_F(WindowTest, PdfFileKeepsTheDefaultMarginOnEveryPaper) {
  const int margin = MarginPixels(kDefaultMarginMm, 600);
  ASSERT_EQ(margin, 118);
  {
    // A4 from its millimetres, 4960 x 7015 pixels, as on the command line's --paper A4.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    ASSERT_TRUE(printer.setPageSize(QPageSize(QPageSize::A4)));
    const RunPage page = QtPageOf(printer, OutputKind::PdfFile);
    EXPECT_EQ(page.width, 4960 - 2 * margin);
    EXPECT_EQ(page.height, 7015 - 2 * margin);
  }
  {
    // A size no named paper has: the file's page is that size, and the sheet keeps the margin.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    ASSERT_TRUE(printer.setPageSize(
        QPageSize(QSizeF(150, 200), QPageSize::Millimeter, QStringLiteral("custom"), QPageSize::ExactMatch)));
    const QSize whole = printer.pageLayout().fullRectPixels(600).size();
    const RunPage page = QtPageOf(printer, OutputKind::PdfFile);
    EXPECT_EQ(page.width, whole.width() - 2 * margin);
    EXPECT_EQ(page.height, whole.height() - 2 * margin);
  }
}

}  // namespace
}  // namespace dotdrill
