#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QToolButton>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPageRanges>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QStyle>
#include <algorithm>

#include "app/click_progress.h"
#include "app/output_plan.h"
#include "app/print_service_query.h"
#include "app/side_panel.h"
#include "control/run_documents.h"
#include "wording/window_messages.h"

// The pictures and the face's licence are compiled into the static Qt library, whose resource
// registration the linker would otherwise drop; Q_INIT_RESOURCE has to be called outside any
// namespace.
static void LoadWindowResources() {
  Q_INIT_RESOURCE(categories);
  Q_INIT_RESOURCE(fonts);
  Q_INIT_RESOURCE(icons);
}

namespace dotdrill {
namespace {

// Whether the page range chosen in the printer setup keeps sheet `sheet` (from 1) of a run: a
// page number there counts sheets. Without a range every sheet is kept.
bool SheetInRange(const QPrinter& printer, int sheet) {
  if (printer.printRange() != QPrinter::PageRange) return true;
  const QPageRanges ranges = printer.pageRanges();
  return ranges.isEmpty() || ranges.contains(sheet);
}

}  // namespace

MainWindow::MainWindow(WindowServices services, std::optional<std::uint64_t> seed, QWidget* parent)
    : QMainWindow(parent),
      services_(std::move(services)),
      random_(seed ? std::make_unique<RandomSource>(*seed) : std::make_unique<RandomSource>()),
      ctx_(std::make_unique<DrillContext>(*random_)),
      remembered_(services_.choices_file) {
  LoadWindowResources();
  setObjectName(QStringLiteral("MainWindow"));
  // The desktop adds the application's name: 「小数の計算プリント — dotdrill」.
  setWindowTitle(QStringLiteral("小数の計算プリント"));
  // The icon at every size it is drawn for: the small ones are drawn for their size, not scaled.
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addFile(QStringLiteral(":/icons/dotdrill-%1.png").arg(size));
  setWindowIcon(icon);

  // The category pictures scroll on the left; the side panel stands outside the scroll area, so
  // that it stays in sight however small the screen. A narrow window puts fewer pictures on a
  // line and scrolls them up and down only.
  auto* content = new QWidget(this);
  auto* columns = new QHBoxLayout(content);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  categories_ = new CategoryPanel(
      {[this](const Category& c) { PictureClick(c); },
       [this](const Category& c, const CountButton& b) { CountButtonClick(c, b); }},
      content);
  columns->addWidget(categories_, 1);
  auto* rule = new QFrame(content);
  rule->setObjectName(QStringLiteral("side_rule"));
  rule->setFrameShape(QFrame::VLine);
  rule->setFrameShadow(QFrame::Sunken);
  columns->addWidget(rule);
  // The remembered choices go into the request before the side panel shows it; without the file
  // the request is the start's own.
  const Recalled recalled = remembered_.Recall(ctx_->request);
  ctx_->request = recalled.request;
  side_ = new SidePanel(ctx_->request, {[this](SheetForm form) {
                                          switch (form) {
                                            case SheetForm::Column: ColumnFormClick(); break;
                                            case SheetForm::Horizontal: HorizontalFormClick(); break;
                                            case SheetForm::Collection: CollectionFormClick(); break;
                                          }
                                        },
                                        [this] { PrinterSetupClick(); }});
  SelectForm(recalled.form);
  columns->addWidget(side_);
  setCentralWidget(content);
  Status(QString::fromStdString(StartText()));
  fallen_back_ = recalled.fallen_back;
  unreadable_ = recalled.unreadable;
  if (const QString fallen = FallbackStatus(fallen_back_, unreadable_); !fallen.isEmpty()) Status(fallen);
  AddSettingsMenu(recalled.on);
  // ヘルプ and このプログラムについて, at the right of the status line, where they take no room
  // from the panels.
  auto* help = new QToolButton(this);
  help->setObjectName(QStringLiteral("help_button"));
  help->setText(QStringLiteral("ヘルプ"));
  help->setAutoRaise(true);
  help->setPopupMode(QToolButton::InstantPopup);
  // No taller than the status line's text, so that the status line keeps its height.
  help->setMaximumHeight(statusBar()->fontMetrics().height());
  auto* menu = new QMenu(help);
  QAction* how = menu->addAction(QStringLiteral("ヘルプ(&H)"), this, &MainWindow::HelpClick);
  how->setObjectName(QStringLiteral("help_action"));
  QAction* about = menu->addAction(QStringLiteral("このプログラムについて(&A)"), this, &MainWindow::AboutClick);
  about->setObjectName(QStringLiteral("about_action"));
  help->setMenu(menu);
  statusBar()->addPermanentWidget(help);

  // Enter, like Space, presses the focused button of the side panel. The count buttons print and
  // take Space alone: Enter pressed to close a message must never reach one and print again.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (!categories_->isAncestorOf(b)) b->setAutoDefault(true);

  // The side panel comes first in the Tab order, so that its controls are a few presses away
  // rather than after every picture; a focused control among the pictures is scrolled into view.
  std::vector<QWidget*> chain;
  for (QWidget* w = side_->nextInFocusChain(); w && w != side_; w = w->nextInFocusChain())
    if (side_->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) chain.push_back(w);
  chain.push_back(categories_);  // the scroll area itself, for scrolling with the keys
  for (QWidget* w = categories_->nextInFocusChain(); w && w != categories_; w = w->nextInFocusChain())
    if (categories_->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) chain.push_back(w);
  for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
  chain.front()->setFocus();
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && categories_->widget()->isAncestorOf(now)) categories_->ensureWidgetVisible(now);
  });

  FitToScreen();
  ctx_->store.ZeroAll();

  // Making the printer asks the print service, which may keep it waiting: on a worker, unless the
  // services make it here. The remembered printer and paper are looked for once it is made.
  auto lookup = [find = services_.find_printer, recall = services_.recall_printer, wish = recalled.printer] {
    PrinterLookup found = find ? find() : PrinterLookup{std::make_shared<QPrinter>(QPrinter::HighResolution)};
    if (recall && !wish.Empty()) found.remembered = recall(*found.printer, wish);
    return found;
  };
  if (services_.find_printer) {
    connect(&printer_lookup_, &QFutureWatcherBase::finished, this,
            [this] { if (!printer_) TakePrinter(printer_lookup_.result()); });
    printer_lookup_.setFuture(QtConcurrent::run(std::move(lookup)));
  } else {
    TakePrinter(lookup());
  }
  ShowPrinter();
}

MainWindow::~MainWindow() = default;

void MainWindow::TakePrinter(PrinterLookup found) {
  printer_ = std::move(found.printer);
  printer_->setDocName(QStringLiteral("dotdrill"));
  ShowPrinter();
  if (!found.remembered.fallen_back.empty()) {
    fallen_back_.insert(fallen_back_.end(), found.remembered.fallen_back.begin(), found.remembered.fallen_back.end());
    Status(FallbackStatus(fallen_back_, unreadable_));
  }
}

QPrinter& MainWindow::ChosenPrinter() {
  if (!printer_) {
    printer_lookup_.waitForFinished();
    TakePrinter(printer_lookup_.result());
  }
  return *printer_;
}

bool MainWindow::PrinterKnown() {
  if (printer_) return true;
  {
    BusyCursor busy;
    QEventLoop loop;
    connect(&printer_lookup_, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(services_.service_wait, &loop, &QEventLoop::quit);
    if (!printer_lookup_.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (!printer_lookup_.isFinished()) {
    Tell(FaultMessage(RunDestination{}, NoAnswerWithin(services_.service_wait, {}), 0, {}));
    return false;
  }
  if (!printer_) TakePrinter(printer_lookup_.result());
  return true;
}

void MainWindow::ShowPrinter() {
  if (!printer_) {
    side_->ShowPrinter(QStringLiteral("プリンタを確認しています…"));
  } else if (PrintsIntoFile(*printer_)) {
    side_->ShowPrinter(QStringLiteral("印刷先：%1（%2）")
                           .arg(QFileInfo(printer_->outputFileName()).fileName(), printer_->pageLayout().pageSize().name()));
  } else if (!printer_->printerName().isEmpty()) {
    side_->ShowPrinter(QStringLiteral("印刷先：%1（%2）").arg(printer_->printerName(), printer_->pageLayout().pageSize().name()));
  } else {
    side_->ShowPrinter(QStringLiteral("プリンタなし：PDFに保存"));
  }
}

void MainWindow::FitToScreen() {
  // The window opens with as many pictures a line as the screen has room for beside the side
  // panel, seven at most, and as tall as the pictures need; on a screen too low for them the
  // pictures scroll up and down. The sizes are the content's own, not the scroll area's size
  // hint: that one is capped by Qt (on a real display to a few hundred pixels). The room of the
  // vertical scroll bar is kept beside the pictures whether it shows or not.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
  // The frame of the window manager is not known yet; leave room for it.
  const QSize room(area.width() - 8, area.height() - 40);
  constexpr int kSlack = 4;
  const QWidget* rule = centralWidget()->findChild<QWidget*>(QStringLiteral("side_rule"));
  const int beside = side_->sizeHint().width() + rule->sizeHint().width();
  const int status = statusBar()->sizeHint().height();
  const int bar = categories_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, categories_);

  categories_->FlowToWidth(room.width() - beside - kSlack);
  const QSize content = categories_->CellsSizeHint();
  const QSize wanted(content.width() + bar + beside + kSlack,
                     std::max(content.height(), side_->sizeHint().height()) + status + kSlack);
  const QSize size = wanted.boundedTo(room);
  resize(size);
  setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
}

void MainWindow::AddSettingsMenu(bool remembering) {
  if (!remembered_.Available()) return;
  auto* settings = new QToolButton(this);
  settings->setObjectName(QStringLiteral("settings_button"));
  settings->setText(QStringLiteral("設定"));
  settings->setAutoRaise(true);
  settings->setPopupMode(QToolButton::InstantPopup);
  settings->setMaximumHeight(statusBar()->fontMetrics().height());
  auto* menu = new QMenu(settings);
  remember_ = menu->addAction(QStringLiteral("設定を覚える(&R)"));
  remember_->setObjectName(QStringLiteral("remember_action"));
  remember_->setToolTip(QStringLiteral("次に開くとき、形式・答え・枚数・制限・プリンタと用紙をこのままにします"));
  remember_->setCheckable(true);
  remember_->setChecked(remembering);
  connect(remember_, &QAction::toggled, this, &MainWindow::RememberClick);
  settings->setMenu(menu);
  statusBar()->addPermanentWidget(settings);
}

void MainWindow::RememberClick(bool on) {
  // On, the file is written at once: its being there is what the next start goes by. Off, the
  // file goes, and with it everything the window had remembered.
  if (on) {
    if (remembered_.Remember(ctx_->request, printer_.get())) {
      Status(QStringLiteral("設定を覚えます。次に開くとき、今の設定で始まります。"));
      return;
    }
    Status(QStringLiteral("設定を保存できません：%1").arg(QDir::toNativeSeparators(remembered_.File())));
  } else if (remembered_.Forget()) {
    Status(QStringLiteral("設定を覚えるのをやめ、覚えた設定を消しました。"));
    return;
  } else {
    Status(QStringLiteral("覚えた設定を消せません：%1").arg(QDir::toNativeSeparators(remembered_.File())));
  }
  const QSignalBlocker quiet(remember_);
  remember_->setChecked(!on);
}

void MainWindow::SelectForm(SheetForm form) {
  side_->ShowForm(form);
  categories_->ShowCollectionOnly(form == SheetForm::Collection);
}

void MainWindow::ColumnFormClick() { SelectForm(SheetForm::Column); }
void MainWindow::HorizontalFormClick() { SelectForm(SheetForm::Horizontal); }
void MainWindow::CollectionFormClick() { SelectForm(SheetForm::Collection); }

void MainWindow::PrinterSetupClick() {
  if (running_) return;  // the printer of a run is not changed under it
  // Qt's print dialog lists the printers, asking the print service on the window's thread: the
  // service is asked first, with the same bound, so that one that does not answer is said
  // instead of a frozen dialog.
  running_ = true;
  const bool ready = PrinterKnown() && PrintServiceAgrees({});
  running_ = false;
  if (!ready) return;
  services_.setup_printer(this, *printer_);
  ShowPrinter();
}

void MainWindow::HelpClick() {
  services_.tell(this, Notice{Notice::Level::Information, QStringLiteral("ヘルプ"), QString::fromStdString(HelpText()), {}});
}

void MainWindow::AboutClick() {
  QFile licence(QStringLiteral(":/fonts/OFL.txt"));
  const QString text = licence.open(QIODevice::ReadOnly) ? QString::fromUtf8(licence.readAll()) : QString();
  services_.tell(this, Notice{Notice::Level::Information, QStringLiteral("このプログラムについて"),
                              QString::fromStdString(AboutText(DOTDRILL_VERSION)), text});
}

void MainWindow::Status(const QString& text) { statusBar()->showMessage(text); }

void MainWindow::Tell(const Message& message) {
  const QString text = QString::fromStdString(message.text);
  if (message.level == MessageLevel::Status) {
    Status(text);
    return;
  }
  Status(text.section(u'\n', 0, 0));
  services_.tell(this, Notice{message.level == MessageLevel::Warning ? Notice::Level::Warning : Notice::Level::Information,
                              QStringLiteral("dotdrill"), text, QString::fromStdString(message.detail)});
}

void MainWindow::PictureClick(const Category& category) {
  if (running_) return;
  {
    BusyCursor busy;
    CategoryClick(*ctx_, category);
    side_->ShowGrid();
  }
  Status(QString::fromStdString(ProblemsMadeText(category, ctx_->store.count)));
  repaint();
}

void MainWindow::CountButtonClick(const Category& category, const CountButton& button) {
  if (running_) return;  // a click while another one waits or prints is not taken
  if (since_run_.isValid() && since_run_.elapsed() < services_.quiet_after_run.count()) return;
  running_ = true;
  stop_run_ = false;
  Print(category, button.count);
  running_ = false;
  since_run_.start();
  repaint();
  if (stop_run_) close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!running_ || stop_run_) {
    // The printer stays as remembered when the lookup has not ended.
    if (remember_ && remember_->isChecked()) remembered_.Remember(ctx_->request, printer_.get());
    QMainWindow::closeEvent(event);
    return;
  }
  // The window closes once the run has stopped.
  event->ignore();
  stop_run_ = services_.ask(this, Notice{Notice::Level::Warning, QStringLiteral("dotdrill"),
                                         QString::fromStdString(StopRunQuestion()), {}});
}

bool MainWindow::PrintServiceAgrees(const std::string& queue) {
  const PrintServiceAnswer answer = AskPrintService(this, services_.check_print_service, services_.service_wait, queue);
  if (answer.cancelled) {
    Status(QString::fromStdString(CancelledText()));
    return false;
  }
  if (answer.fault) {
    Tell(FaultMessage(RunDestination{false, answer.fault->target, {}}, *answer.fault, 0, {}));
    return false;
  }
  return true;
}

void MainWindow::Print(const Category& category, std::int32_t count) {
  if (ctx_->request.sheets > kSheetsWithoutAsking &&
      !services_.ask(this, Notice{Notice::Level::Warning, QStringLiteral("dotdrill"),
                                  QString::fromStdString(ManySheetsQuestion(ctx_->request.sheets)), {}})) {
    Status(QString::fromStdString(CancelledText()));
    return;
  }
  if (!PrinterKnown()) return;
  const auto installed = [this]() -> std::optional<InstalledPrinters> {
    const OffThreadAnswer<InstalledPrinters> found = AwaitOffThread<InstalledPrinters>(
        this, QString::fromStdString(AskingServiceText()), services_.service_wait,
        [listed = services_.printers_installed] { return FindInstalledPrinters(listed); });
    if (found.cancelled) {
      Status(QString::fromStdString(CancelledText()));
    } else if (!found.value) {
      Tell(FaultMessage(RunDestination{}, NoAnswerWithin(services_.service_wait, {}), 0, {}));
    }
    return found.value;
  };
  std::optional<OutputPlan> output =
      PlanOutput(*printer_, installed, [this](const std::string& queue) { return PrintServiceAgrees(queue); });
  ShowPrinter();
  if (!output) return;

  // The sheets are generated and laid out once, on the page of the output they go to, and
  // checked before anything is asked for, written or sent.
  const RunPage page = services_.page_of(*output->printer, output->kind);
  LaidOutRun run;
  {
    BusyCursor busy;
    run = LayOutRun(*ctx_, category, count, services_.sheet_layouts, page);
    side_->ShowGrid();
  }
  if (!run.Accepted()) {
    if (const std::optional<Message> refusal = RefusalMessage(category, run.outcome, page)) Tell(*refusal);
    return;
  }
  if (run.outcome.documents == 0) {
    Tell(NoSheetsMessage());
    return;
  }
  // The page range of the printer setup counts sheets: pages 2 to 2 of a run of 3 print the
  // second sheet with its answer sheet and red copy.
  const RequestState request = ctx_->request;
  std::vector<int> played;
  for (int i = 0; i < run.outcome.documents; ++i)
    if (SheetInRange(*printer_, DocumentOfRun(request, i).sheet)) played.push_back(i);
  if (played.empty()) {
    Tell(NoSheetsInRangeMessage(request.sheets));
    return;
  }
  if (side_->PreviewWanted()) {
    const PreviewAnswer answer = services_.preview(this, *output->printer, *run.recording);
    if (answer.error) {
      Tell(PreviewFailedMessage(*answer.error));
      return;
    }
    if (!answer.print) {
      Status(QString::fromStdString(CancelledText()));
      return;
    }
  }
  if (output->ask_for_file) Status(QStringLiteral("プリンタがないので、PDFファイルに保存します。"));
  if (!ChooseFile(this, services_, *output, [this](const QString& text) { Status(text); })) return;

  // Each job of the run is titled with the click, its sheet's number and what the document is: a
  // queue of many jobs can be told apart.
  const JobTitles titles = [&category, count, request, played](int document) {
    return JobTitle(category, count, DocumentOfRun(request, played.at(static_cast<std::size_t>(document))));
  };
  // The documents go out one by one; a run that takes a while shows how far it is and can be
  // stopped between two sheets.
  RunDevice device = services_.make_device(*output->printer, output->kind, titles);
  RunOutcome outcome;
  {
    BusyCursor busy;
    const bool to_file = output->kind == OutputKind::PdfFile;
    ClickProgress progress(this, QString::fromStdString(PrintingText(to_file)), static_cast<int>(played.size()));
    outcome = PlayRun(
        run, *device.canvas,
        [this, &progress, to_file](int sent, int total) { return progress.Sent(sent, total, to_file) && !stop_run_; },
        [&played](int document) { return std::binary_search(played.begin(), played.end(), document); });
  }
  if (outcome.status == RunStatus::Printed && !device.Finish()) {
    // Ending the output failed: the PDF file was not put in place, the last job not handed over.
    outcome.status = RunStatus::Failed;
    outcome.error = device.canvas->Error();
    if (!outcome.error) outcome.error = DeviceError{DeviceFault::CannotWrite, output->file.toStdString(), {}};
    if (output->kind == OutputKind::PdfFile) outcome.sent = 0;
  }
  NameTheFault(*output, outcome);
  const std::vector<int> jobs = device.jobs ? device.jobs() : std::vector<int>();
  const std::vector<std::string> files = device.files ? device.files() : std::vector<std::string>();
  device = {};  // an unfinished file is discarded, nothing of it left behind

  RunDestination destination{output->kind == OutputKind::PdfFile, output->printer->printerName().toStdString(),
                             output->file.toStdString()};
  destination.what = ClickName(category, count);
  if (destination.to_file && outcome.status == RunStatus::Printed) {
    const QString file = files.empty() ? output->file : QString::fromStdString(files.front());
    destination.file = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()).toStdString();
  }
  if (outcome.status == RunStatus::Printed && !jobs.empty() && services_.jobs_waiting) {
    // Jobs the service took may still not print: it is asked before the run is said to be done.
    const OffThreadAnswer<std::optional<JobsWaiting>> why = AwaitOffThread<std::optional<JobsWaiting>>(
        this, QString::fromStdString(AskingServiceText()), services_.service_wait,
        [ask = services_.jobs_waiting, queue = destination.printer, jobs] { return ask(queue, jobs); });
    if (why.value) destination.waiting = *why.value;
  }
  if (const std::optional<Message> message = OutcomeMessage(destination, outcome, jobs)) Tell(*message);
}

void MainWindow::NameTheFault(const OutputPlan& output, RunOutcome& outcome) {
  if (outcome.status != RunStatus::Failed || output.kind != OutputKind::JobPerDocument || !outcome.error ||
      (outcome.error->fault != DeviceFault::JobRefused && outcome.error->fault != DeviceFault::NoSuchPrinter))
    return;
  // A job the service did not take in the middle of a run: the service itself may have stopped,
  // or the queue gone, which its answer for the failed job does not always say. Asked again, its
  // verdict names the fault; the job's own reason is kept.
  const PrintServiceAnswer now = AskPrintService(this, services_.check_print_service, services_.service_wait,
                                                 output.printer->printerName().toStdString());
  if (now.fault && now.fault->fault != outcome.error->fault && now.fault->fault != DeviceFault::JobRefused)
    outcome.error = DeviceError{now.fault->fault, outcome.error->target, outcome.error->reason};
}

}  // namespace dotdrill
