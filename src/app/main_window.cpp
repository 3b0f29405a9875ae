#include "app/main_window.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QMargins>
#include <QMarginsF>
#include <QPageLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <functional>

#include <QEventLoop>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QTimer>
#include <chrono>
#include <future>
#include <thread>

#include "platform/sheet_check.h"

// The pictures are compiled into the static Qt library, whose resource registration the linker
// would otherwise drop; Q_INIT_RESOURCE has to be called outside any namespace.
static void LoadCategoryPictures() { Q_INIT_RESOURCE(categories); }

namespace dotdrill {
namespace {

// The category pictures are drawn at a little over twice the size the window shows them.
constexpr int kPictureWidth = 144;
// At most seven cells a line: on a narrower window the lines hold fewer and the pictures scroll.
constexpr int kCellsPerLine = 7;
constexpr int kCellSpacing = 6;
constexpr QMargins kCategoryMargins(8, 6, 8, 6);

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xff, 0x00, 0x00);
const QColor kGray(0x80, 0x80, 0x80);

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// What a category's picture shows, for messages: the shape or words without remarks.
QString Shows(const Category& category) {
  QString shows = Utf8(category.shows);
  const qsizetype remark = shows.indexOf(QStringLiteral(" ("));
  return remark < 0 ? shows : shows.left(remark);
}

QPixmap Artwork(int image) { return QPixmap(QStringLiteral(":/categories/image%1.png").arg(image)); }

void SetCaptionColour(QAbstractButton* button, const QColor& colour) {
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, colour);
  button->setPalette(palette);
}

// A heading picture: no click of its own.
QLabel* Heading(int image, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("Image%1").arg(image));
  const QPixmap art = Artwork(image);
  label->setPixmap(art.scaledToHeight(24, Qt::SmoothTransformation));
  label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  return label;
}

// The heading picture of each row.
int HeadingImage(CategoryRow row) {
  switch (row) {
    case CategoryRow::Addition: return 28;
    case CategoryRow::Subtraction: return 29;
    case CategoryRow::Mixed: return 30;
    case CategoryRow::Multiplication: return 41;
    case CategoryRow::Division: return 44;
  }
  return 28;
}

// The scroll area of the category pictures; tells the window how wide it is, so that the cells
// flow into as many columns as fit and the pictures never scroll sideways. The width is the
// area's without scroll bars: whether the vertical one shows must not change the columns, or a
// window that needed it once would keep fewer columns than it has room for.
class CategoryArea final : public QScrollArea {
 public:
  CategoryArea(std::function<void(int width)> width_changed, QWidget* parent)
      : QScrollArea(parent), width_changed_(std::move(width_changed)) {}

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    width_changed_(maximumViewportSize().width());
  }

 private:
  std::function<void(int)> width_changed_;
};

// The busy cursor while a click runs; restored before any message is shown.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { Release(); }
  void Release() {
    if (active_) QApplication::restoreOverrideCursor();
    active_ = false;
  }

 private:
  bool active_ = true;
};

// A device error in the window's words: what happened and what the user can do. The system's
// own reason is not part of it; it goes with the message as its detail.
QString Describe(const DeviceError& e) {
  const QString target = QString::fromStdString(e.target);
  switch (e.fault) {
    case DeviceFault::CannotCreate:
    case DeviceFault::CannotWrite:
      return QStringLiteral("ファイルに書き込めませんでした。\n%1\n保存先の場所と、書き込んでよい場所かどうかを確かめてください。")
          .arg(QDir::toNativeSeparators(target));
    case DeviceFault::NoSpace:
      return QStringLiteral("保存先の空き容量が足りないので、書き込めませんでした。\n%1").arg(QDir::toNativeSeparators(target));
    case DeviceFault::NoMemory:
      return QStringLiteral("用紙の画像をつくるためのメモリが足りません。");
    case DeviceFault::JobRefused:
      return QStringLiteral("プリンタ「%1」が印刷を受け付けませんでした。\n"
                            "プリンタの状態を確かめるか、「プリンタ設定」で別のプリンタを選んでから、もう一度押してください。")
          .arg(target);
    case DeviceFault::ServiceNotRunning:
      return QStringLiteral("印刷サービス（CUPS）が動いていません。\n"
                            "印刷サービスを起動してから、もう一度押してください。");
    case DeviceFault::NoSuchPrinter:
      return QStringLiteral("プリンタ「%1」が見つかりません。\n「プリンタ設定」でプリンタを選び直してください。").arg(target);
    case DeviceFault::Cancelled:
      return QStringLiteral("プリンタ「%1」の印刷が取り消されました。").arg(target);
    case DeviceFault::UnusableTarget:
      return QStringLiteral("ここにはファイルを保存できません（フォルダなど、ファイルではないものがあります）。\n%1\n"
                            "別の名前を選んでください。")
          .arg(QDir::toNativeSeparators(target));
    case DeviceFault::InUse:
      return QStringLiteral("このフォルダには、いま別の dotdrill が書き込んでいます。\n%1\n"
                            "終わってから、もう一度押してください。")
          .arg(QDir::toNativeSeparators(target));
    case DeviceFault::CannotRemove:
      return QStringLiteral("前に保存したファイルを消せませんでした。\n%1").arg(QDir::toNativeSeparators(target));
    case DeviceFault::BrokenArtwork:
      return QStringLiteral("プログラムに組み込まれた絵か字体（%1）が読み込めないので、印刷できません。\n"
                            "dotdrill を入れ直してください。")
          .arg(target);
  }
  return QStringLiteral("印刷できませんでした。");
}

QString Reason(const DeviceError& e) { return QString::fromStdString(e.reason); }

// The progress of one step of a click that may take a while: a dialog with a cancel button that
// shows itself only when the step lasts more than half a second. The window is blocked while it
// shows, so nothing else is clicked in the middle of a run.
class ClickProgress {
 public:
  // `total` steps, or none for a wait of unknown length.
  ClickProgress(QWidget* window, const QString& label, int total = 0)
      : dialog_(label, QStringLiteral("キャンセル"), 0, total, window) {
    dialog_.setObjectName(QStringLiteral("print_progress"));
    dialog_.setWindowTitle(QStringLiteral("dotdrill"));
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setAutoReset(false);
    dialog_.setAutoClose(false);
    dialog_.setMinimumDuration(500);
    dialog_.setValue(0);  // the half second counts from here, whether or not a step ends in it
  }

  // Between documents: shows how far the run is and keeps the window live; false once the user
  // cancelled.
  bool Sent(int sent, int total) {
    if (dialog_.wasCanceled()) return false;
    dialog_.setLabelText(QStringLiteral("印刷しています（%1 / %2 枚）…").arg(sent).arg(total));
    dialog_.setValue(sent);
    QCoreApplication::processEvents();
    return !dialog_.wasCanceled();
  }
  bool Cancelled() const { return dialog_.wasCanceled(); }
  QProgressDialog& Dialog() { return dialog_; }

 private:
  QProgressDialog dialog_;
};

}  // namespace

void UseJapaneseFont() {
  const QString family = QStringLiteral("Noto Sans CJK JP");
  if (!QFontDatabase::families().contains(family)) return;
  QFont font(family);
  font.setPointSizeF(QApplication::font().pointSizeF());
  QApplication::setFont(font);
}

bool UseJapaneseQtTranslations() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

QString CountButtonName(const Category& category, const CountButton& button) {
  return QStringLiteral("count_%1_%2").arg(category.number).arg(button.count);
}

struct MainWindow::Output {
  QPrinter* printer = nullptr;
  std::unique_ptr<QPrinter> pdf;  // names the PDF file and its page, when it is the program's own
  OutputKind kind = OutputKind::JobPerDocument;
  QString file;                   // the file, when the sheets go into one
  bool ask_for_file = false;      // the file is asked for once the run is accepted
};

MainWindow::MainWindow(WindowServices services, std::optional<std::uint64_t> seed, QWidget* parent)
    : QMainWindow(parent),
      services_(std::move(services)),
      random_(seed ? std::make_unique<RandomSource>(*seed) : std::make_unique<RandomSource>()),
      ctx_(std::make_unique<DrillContext>(*random_)) {
  LoadCategoryPictures();
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QStringLiteral("dotdrill 小数の計算プリント"));
  setWindowIcon(QIcon(QStringLiteral(":/dotdrill.png")));
  printer_.setDocName(QStringLiteral("dotdrill"));

  // The category pictures scroll on the left; the side panel stands outside the scroll area, so
  // that it stays in sight however small the screen. A narrow window puts fewer pictures on a
  // line and scrolls them up and down only.
  auto* content = new QWidget(this);
  auto* columns = new QHBoxLayout(content);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  categories_area_ = new CategoryArea([this](int width) { FlowCategories(CellsPerLine(width)); }, content);
  categories_area_->setObjectName(QStringLiteral("categories"));
  categories_area_->setFrameShape(QFrame::NoFrame);
  categories_area_->setWidgetResizable(true);
  categories_area_->setWidget(BuildCategories());
  columns->addWidget(categories_area_, 1);
  auto* rule = new QFrame(content);
  rule->setObjectName(QStringLiteral("side_rule"));
  rule->setFrameShape(QFrame::VLine);
  rule->setFrameShadow(QFrame::Sunken);
  columns->addWidget(rule);
  columns->addWidget(BuildSidePanel());
  setCentralWidget(content);
  statusBar()->showMessage(QStringLiteral("問題の種類の下の数（1枚の問題数）を押すと印刷します。"));

  // Enter, like Space, presses the focused button: the window is usable from the keyboard alone
  // (Tab to a count button, Enter prints).
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(true);

  FitToScreen();
  ctx_->store.ZeroAll();
}

MainWindow::~MainWindow() = default;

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
  const QWidget* side = centralWidget()->findChild<QWidget*>(QStringLiteral("side_panel"));
  const QWidget* rule = centralWidget()->findChild<QWidget*>(QStringLiteral("side_rule"));
  const int beside = side->sizeHint().width() + rule->sizeHint().width();
  const int status = statusBar()->sizeHint().height();
  const int bar = categories_area_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, categories_area_);

  FlowCategories(CellsPerLine(room.width() - beside - kSlack));
  const QSize content = categories_->sizeHint();
  const QSize wanted(content.width() + bar + beside + kSlack,
                     std::max(content.height(), side->sizeHint().height()) + status + kSlack);
  const QSize size = wanted.boundedTo(room);
  resize(size);
  setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
}

QWidget* MainWindow::BuildCategories() {
  categories_ = new QWidget;
  categories_->setObjectName(QStringLiteral("category_cells"));
  // The rows of categories in the order they are laid out: the two mixed categories follow
  // addition, whose last line has room for them at seven a line.
  constexpr CategoryRow kOrder[] = {CategoryRow::Addition, CategoryRow::Mixed, CategoryRow::Subtraction,
                                    CategoryRow::Multiplication, CategoryRow::Division};
  for (CategoryRow row : kOrder) {
    CategoryGroup group{row, Heading(HeadingImage(row), categories_), {}};
    for (const Category& c : Categories())
      if (c.row == row) group.cells.push_back(BuildCategoryCell(c));
    category_groups_.push_back(std::move(group));
  }
  FlowCategories(kCellsPerLine);
  return categories_;
}

int MainWindow::CellWidth() const {
  int cell = 0;
  for (const CategoryGroup& group : category_groups_)
    for (const QWidget* c : group.cells) cell = std::max(cell, c->sizeHint().width());
  return cell;
}

int MainWindow::CellsPerLine(int width) const {
  const int cell = CellWidth();
  const int bar = categories_area_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, categories_area_);
  const int room = width - bar - kCategoryMargins.left() - kCategoryMargins.right() + kCellSpacing;
  return std::clamp(room / (cell + kCellSpacing), 1, kCellsPerLine);
}

void MainWindow::FlowCategories(int per_line) {
  if (per_line == cells_per_line_) return;
  cells_per_line_ = per_line;
  // A fresh grid: the widgets stay children of the panel and are placed again.
  delete categories_->layout();
  auto* grid = new QGridLayout(categories_);
  grid->setContentsMargins(kCategoryMargins);
  grid->setHorizontalSpacing(kCellSpacing);
  grid->setVerticalSpacing(2);

  // Each line of cells has a heading row above it. A row's categories flow on at `per_line` a
  // line; the mixed categories continue the addition row's last line when it has room for them.
  const int cell = CellWidth();
  int line = -1;
  int column = per_line;
  for (const CategoryGroup& group : category_groups_) {
    if (group.row != CategoryRow::Mixed || column + static_cast<int>(group.cells.size()) > per_line) {
      ++line;
      column = 0;
    }
    grid->addWidget(group.heading, 2 * line, column, 1, std::min(2, per_line - column), Qt::AlignLeft | Qt::AlignBottom);
    for (QWidget* c : group.cells) {
      if (column == per_line) {
        ++line;
        column = 0;
      }
      grid->addWidget(c, 2 * line + 1, column++, Qt::AlignLeft | Qt::AlignTop);
    }
  }
  // Columns of one width, packed to the top left.
  for (int c = 0; c < per_line; ++c) grid->setColumnMinimumWidth(c, cell);
  grid->setColumnStretch(per_line, 1);
  grid->setRowStretch(2 * line + 2, 1);
}

QWidget* MainWindow::BuildCategoryCell(const Category& category) {
  auto* cell = new QWidget;
  auto* box = new QVBoxLayout(cell);
  box->setContentsMargins(0, 0, 0, 2);
  box->setSpacing(0);

  auto* picture = new QToolButton(cell);
  picture->setObjectName(QStringLiteral("Image%1").arg(category.number));
  const QPixmap art = Artwork(category.number);
  picture->setIcon(QIcon(art));
  picture->setIconSize(QSize(kPictureWidth, art.height() * kPictureWidth / std::max(1, art.width())));
  picture->setAutoRaise(true);
  picture->setFocusPolicy(Qt::StrongFocus);
  picture->setToolTip(QStringLiteral("%1：クリックすると問題をつくります（印刷はしません）").arg(Shows(category)));
  picture->setAccessibleName(Shows(category));
  connect(picture, &QToolButton::clicked, this, [this, &category] { PictureClick(category); });
  box->addWidget(picture, 0, Qt::AlignLeft);

  auto* counts = new QHBoxLayout;
  counts->setSpacing(3);
  counts->setContentsMargins(4, 0, 0, 0);
  for (const CountButton& button : category.buttons) {
    auto* b = new QPushButton(QString::number(button.count), cell);
    b->setObjectName(CountButtonName(category, button));
    b->setFixedSize(34, 21);
    QFont font = b->font();
    font.setBold(true);
    b->setFont(font);
    SetCaptionColour(b, category.navy ? kNavy : kGreen);
    b->setToolTip(QStringLiteral("1枚に%1問で印刷します").arg(button.count));
    b->setAccessibleName(QStringLiteral("%1 %2問").arg(Shows(category)).arg(button.count));
    connect(b, &QPushButton::clicked, this, [this, &category, &button] { CountButtonClick(category, button); });
    if (OnlyWithCollection(category, button)) {
      collection_only_.push_back(b);
      b->setVisible(false);
    }
    counts->addWidget(b);
  }
  counts->addStretch(1);
  box->addLayout(counts);
  return cell;
}

QWidget* MainWindow::BuildSidePanel() {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("side_panel"));
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(12, 6, 8, 6);
  box->setSpacing(5);

  // The form selectors, one panel; their check boxes carry the selection and stay hidden.
  auto* forms = new QFrame(panel);
  forms->setObjectName(QStringLiteral("form_selectors"));
  forms->setFrameShape(QFrame::StyledPanel);
  auto* forms_box = new QVBoxLayout(forms);
  forms_box->setContentsMargins(6, 6, 6, 6);
  forms_box->setSpacing(2);
  struct Selector {
    const char* name;
    const char* caption;
    const char* hint;
    const char* box;  // the hidden check box that holds the choice
    void (MainWindow::*click)();
  };
  const Selector selectors[] = {
      {"column_form_button", "筆算", "クリックすると筆算形式でプリントします", "column_form", &MainWindow::ColumnFormClick},
      {"horizontal_form_button", "横書", "クリックすると横書きを筆算に直すプリントをつくります", "horizontal_form",
       &MainWindow::HorizontalFormClick},
      {"collection_form_button", "問題集", nullptr, "collection_form", &MainWindow::CollectionFormClick},
  };
  for (int i = 0; i < 3; ++i) {
    const Selector& s = selectors[i];
    auto* b = new QPushButton(QString::fromUtf8(s.caption), forms);
    b->setObjectName(QString::fromUtf8(s.name));
    if (s.hint) b->setToolTip(QString::fromUtf8(s.hint));
    QFont font = b->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    b->setFont(font);
    b->setMinimumHeight(26);
    connect(b, &QPushButton::clicked, this, s.click);
    forms_box->addWidget(b);
    form_buttons_[i] = b;

    auto* check = new QCheckBox(forms);
    check->setObjectName(QString::fromUtf8(s.box));
    check->setVisible(false);
    form_boxes_[i] = check;
  }
  box->addWidget(forms);

  // Answers: 答えつき, 答え別紙 and 赤字の答え (a copy of each sheet with its answers in red),
  // independent of one another.
  auto* answers = new QGridLayout;
  answers->setHorizontalSpacing(8);
  // Four rows, a little closer than the panel's spacing, so that the panel keeps its height on a
  // small screen.
  answers->setVerticalSpacing(4);
  struct AnswerBox {
    const char* name;
    const char* label;  // none: the caption says it all
    const char* caption;
    bool RequestState::*member;
    int row, column;
  };
  // 赤字の答え takes the whole row under the other two, so that the panel keeps its width.
  const AnswerBox answer_boxes[] = {
      {"answers_on_sheet", "答えつき", "答え", &RequestState::answers_on_sheet, 0, 0},
      {"separate_answer_sheet", "答え別紙", "答え別紙", &RequestState::separate_answer_sheet, 1, 0},
      {"red_answers", nullptr, "赤字の答え", &RequestState::red_answers, 2, 0},
  };
  for (const AnswerBox& a : answer_boxes) {
    auto* check = new QCheckBox(QString::fromUtf8(a.caption), panel);
    check->setObjectName(QString::fromUtf8(a.name));
    check->setChecked(ctx_->request.*a.member);
    if (a.label) {
      auto* label = new QLabel(QString::fromUtf8(a.label), panel);
      label->setBuddy(check);
      answers->addWidget(label, a.row, a.column);
    }
    connect(check, &QCheckBox::toggled, this, [this, member = a.member](bool on) { ctx_->request.*member = on; });
    if (a.label)
      answers->addWidget(check, a.row, a.column + 1);
    else
      answers->addWidget(check, a.row, a.column, 1, 2);
  }

  // 枚数: the number of sheets.
  auto* sheets_label = new QLabel(QStringLiteral("枚数"), panel);
  sheets_label->setObjectName(QStringLiteral("sheets_label"));
  sheets_ = new QSpinBox(panel);
  sheets_->setObjectName(QStringLiteral("sheets"));
  sheets_->setRange(0, kMaxSheets);
  sheets_->setValue(ctx_->request.sheets);
  sheets_label->setBuddy(sheets_);
  connect(sheets_, &QSpinBox::valueChanged, this, [this](int value) { ctx_->request.sheets = value; });
  answers->addWidget(sheets_label, 3, 0);
  answers->addWidget(sheets_, 3, 1);
  box->addLayout(answers);

  // 日付・点数欄: the header with the date and a score box besides 名前.
  auto* full_header = new QCheckBox(QStringLiteral("日付・点数欄"), panel);
  full_header->setObjectName(QStringLiteral("full_header"));
  full_header->setChecked(ctx_->request.header == HeaderKind::Full);
  connect(full_header, &QCheckBox::toggled, this,
          [this](bool on) { ctx_->request.header = on ? HeaderKind::Full : HeaderKind::Name; });
  box->addWidget(full_header);

  // The printer.
  auto* setup = new QPushButton(QStringLiteral("プリンタ設定"), panel);
  setup->setObjectName(QStringLiteral("printer_setup"));
  setup->setToolTip(QStringLiteral("プリンタと用紙を選びます"));
  connect(setup, &QPushButton::clicked, this, &MainWindow::PrinterSetupClick);
  box->addWidget(setup);
  auto* portrait = new QLabel(QStringLiteral("用紙の向きは縦に"), panel);
  portrait->setObjectName(QStringLiteral("portrait_hint"));
  box->addWidget(portrait);
  preview_ = new QCheckBox(QStringLiteral("印刷前に確認"), panel);
  preview_->setObjectName(QStringLiteral("preview"));
  preview_->setToolTip(QStringLiteral("印刷する前に用紙を画面で確かめます"));
  box->addWidget(preview_);

  // The division limits under their heading, top to bottom. (No extra gap above the heading: the
  // panel has to fit a 1024 x 600 screen with 日付・点数欄 in it.)
  box->addWidget(Heading(51, panel));
  struct Limit {
    const char* name;
    const char* caption;
    bool RequestState::*member;
  };
  const Limit limits[] = {
      {"limit_divisor_tenths", "除数小数第一位に制限", &RequestState::limit_divisor_tenths}, {"limit_divisor_whole", "除数整数に制限", &RequestState::limit_divisor_whole},
      {"limit_divisor_below_ten", "除数１０未満に制限", &RequestState::limit_divisor_below_ten},   {"limit_quotient_tenths", "商小数第一位に制限", &RequestState::limit_quotient_tenths},
      {"limit_quotient_below_ten", "商１０未満に制限", &RequestState::limit_quotient_below_ten},
  };
  for (const Limit& l : limits) {
    auto* check = new QCheckBox(QString::fromUtf8(l.caption), panel);
    check->setObjectName(QString::fromUtf8(l.name));
    check->setChecked(ctx_->request.*l.member);
    connect(check, &QCheckBox::toggled, this, [this, member = l.member](bool on) { ctx_->request.*member = on; });
    box->addWidget(check);
  }

  // The grid and lines per problem, set by the print control and the generators; hidden.
  const char* grid_labels[] = {"たて", "よこ", nullptr};
  const char* grid_names[] = {"rows", "columns", "lines_per_problem"};
  for (int i = 0; i < 3; ++i) {
    grid_[i] = new QSpinBox(panel);
    grid_[i]->setObjectName(QString::fromUtf8(grid_names[i]));
    grid_[i]->setRange(-1000000, 1000000);
    grid_[i]->setVisible(false);
    if (grid_labels[i]) {
      auto* label = new QLabel(QString::fromUtf8(grid_labels[i]), panel);
      label->setBuddy(grid_[i]);
      label->setVisible(false);
    }
  }
  ShowGrid();
  SelectForm(Form::Column);
  box->addStretch(1);
  return panel;
}

void MainWindow::ShowGrid() {
  grid_[0]->setValue(ctx_->request.rows);
  grid_[1]->setValue(ctx_->request.columns);
  grid_[2]->setValue(ctx_->request.lines_per_problem);
}

void MainWindow::SelectForm(Form form) {
  const int selected = static_cast<int>(form);
  for (int i = 0; i < 3; ++i) {
    form_boxes_[i]->setChecked(i == selected);
    SetCaptionColour(form_buttons_[i], i == selected ? kRed : kGray);
  }
  ctx_->request.column_form = form == Form::Column;
  ctx_->request.horizontal_form = form == Form::Horizontal;
  ctx_->request.collection_form = form == Form::Collection;
  for (QAbstractButton* b : collection_only_) b->setVisible(form == Form::Collection);
}

void MainWindow::ColumnFormClick() { SelectForm(Form::Column); }
void MainWindow::HorizontalFormClick() { SelectForm(Form::Horizontal); }
void MainWindow::CollectionFormClick() { SelectForm(Form::Collection); }

void MainWindow::PrinterSetupClick() {
  if (running_) return;  // the printer of a run is not changed under it
  services_.setup_printer(this, printer_);
}

void MainWindow::Tell(Notice::Level level, const QString& text, const QString& detail) {
  statusBar()->showMessage(text.section(u'\n', 0, 0));
  services_.tell(this, Notice{level, QStringLiteral("dotdrill"), text, detail});
}

void MainWindow::TellRefusal(const Category& category, const RunOutcome& outcome, RunPage page) {
  switch (outcome.refusal) {
    case RunRefusal::None:
      return;
    case RunRefusal::NoProblems:
      Tell(Notice::Level::Information,
           category.row == CategoryRow::Division
               ? QStringLiteral("「%1」では条件に合う問題が一つもできなかったので、何も印刷しませんでした。\n"
                                "小数÷小数の制限を減らしてみてください。").arg(Shows(category))
               : QStringLiteral("「%1」では問題が一つもできなかったので、何も印刷しませんでした。").arg(Shows(category)));
      return;
    case RunRefusal::NothingRouted:
      Tell(Notice::Level::Information, QStringLiteral("問題の種類が決まっていないので、何も印刷しませんでした。"));
      return;
    case RunRefusal::NeedsPortrait:
      Tell(Notice::Level::Warning,
           QStringLiteral("足し算・引き算の筆算と横書の用紙は、縦向きの用紙にしか印刷できません。\n"
                          "「プリンタ設定」で用紙の向きを縦にしてください。何も印刷しませんでした。"));
      return;
    case RunRefusal::PageTooSmall:
    case RunRefusal::Unsound: {
      QStringList faults;
      for (const SheetFault& f : outcome.faults) faults << QString::fromStdString(DescribeSheetFault(f));
      const QString text =
          outcome.refusal == RunRefusal::PageTooSmall
              ? QStringLiteral("用紙が小さすぎて、この用紙は印刷できません（%1×%2 ドット）。\n"
                               "「プリンタ設定」で大きな用紙か高い解像度を選んでください。何も印刷しませんでした。")
                    .arg(page.width)
                    .arg(page.height)
              : QStringLiteral("この用紙では、問題や答えの字が重なったり用紙からはみ出したりするので、印刷できません。\n"
                               "「プリンタ設定」で用紙の大きさか向きを変えるか、1枚の問題数を変えてみてください。"
                               "何も印刷しませんでした。");
      Tell(Notice::Level::Warning, text, faults.join(u'\n'));
      return;
    }
  }
}

void MainWindow::PictureClick(const Category& category) {
  if (running_) return;
  {
    BusyCursor busy;
    CategoryClick(*ctx_, category);
    ShowGrid();
  }
  statusBar()->showMessage(QStringLiteral("「%1」の問題を %2 問つくりました。")
                               .arg(Shows(category))
                               .arg(ctx_->store.count));
  repaint();
}

void MainWindow::CountButtonClick(const Category& category, const CountButton& button) {
  if (running_) return;  // a click while another one waits or prints is not taken
  running_ = true;
  Print(category, button.count);
  running_ = false;
  repaint();
}

std::optional<DeviceError> MainWindow::AskPrintService(const std::string& queue, bool& cancelled) {
  // The service may take its time, or not answer at all: it is asked on a thread of its own and
  // the window stays live meanwhile. A thread given up on finishes on its own and its answer is
  // dropped; it shares nothing with the window but the answer's channel.
  std::packaged_task<std::optional<DeviceError>()> task(
      [check = services_.check_print_service, queue] { return check(queue); });
  std::future<std::optional<DeviceError>> answer = task.get_future();
  std::thread(std::move(task)).detach();
  const auto ready = [&answer] { return answer.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; };
  if (answer.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    BusyCursor busy;
    ClickProgress progress(this, QStringLiteral("印刷サービスに問い合わせています…"));
    QEventLoop loop;
    QTimer poll;
    const auto deadline = std::chrono::steady_clock::now() + services_.service_wait;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (ready() || progress.Cancelled() || std::chrono::steady_clock::now() >= deadline) loop.quit();
    });
    poll.start(20);
    loop.exec();
    if (progress.Cancelled() && !ready()) {
      cancelled = true;
      return std::nullopt;
    }
  }
  if (!ready()) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(services_.service_wait).count();
    return DeviceError{DeviceFault::ServiceNotRunning, queue,
                       "no answer from the print service within " + std::to_string(seconds) + " s"};
  }
  return answer.get();
}

bool MainWindow::PrintServiceAgrees(const std::string& queue) {
  bool cancelled = false;
  const std::optional<DeviceError> fault = AskPrintService(queue, cancelled);
  if (cancelled) {
    statusBar()->showMessage(QStringLiteral("印刷を取りやめました。"));
    return false;
  }
  if (fault) {
    TellFault(Output{}, *fault, 0, {});
    return false;
  }
  return true;
}

std::optional<MainWindow::Output> MainWindow::PlanOutput() {
  Output out;
  if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty()) {
    // The user chose printing into a file in the printer setup: one file for all sheets, of the
    // setup's paper, written like the program's own PDF file.
    out.file = printer_.outputFileName();
    out.pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    out.pdf->setOutputFormat(QPrinter::PdfFormat);
    out.pdf->setResolution(printer_.resolution());
    out.pdf->setPageLayout(printer_.pageLayout());
    out.pdf->setDocName(QStringLiteral("dotdrill"));
    out.pdf->setOutputFileName(out.file);
    out.printer = out.pdf.get();
    out.kind = OutputKind::PdfFile;
    return out;
  }
  if (printer_.printerName().isEmpty() && services_.printers_installed()) {
    // Printers appeared after the window opened (the print service was started): the system's
    // default one, as the printer setup would have chosen.
    const QString name = QPrinterInfo::defaultPrinterName();
    const QStringList names = QPrinterInfo::availablePrinterNames();
    printer_.setPrinterName(!name.isEmpty() ? name : names.isEmpty() ? QString() : names.front());
  }
  const std::string queue = printer_.printerName().toStdString();
  if (!queue.empty() || services_.printers_installed()) {
    // A printer: its queue is asked once whether it takes jobs.
    if (!PrintServiceAgrees(queue)) return std::nullopt;
    out.printer = &printer_;
    out.kind = OutputKind::JobPerDocument;
    return out;
  }
  // No printer is listed: either there is no print service here, and the sheets go into a PDF
  // file, or it is not running, which is said as such.
  if (!PrintServiceAgrees({})) return std::nullopt;
  // A PDF file of the chosen paper; its name is asked for once the run is accepted. The file
  // has no margins, so the sheets use the whole page.
  QPageLayout page = printer_.pageLayout();
  page.setMinimumMargins(QMarginsF());
  page.setMargins(QMarginsF());
  out.pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
  out.pdf->setOutputFormat(QPrinter::PdfFormat);
  out.pdf->setResolution(printer_.resolution());
  out.pdf->setPageLayout(page);
  out.pdf->setDocName(QStringLiteral("dotdrill"));
  out.printer = out.pdf.get();
  out.kind = OutputKind::PdfFile;
  out.ask_for_file = true;
  return out;
}

bool MainWindow::ChooseFile(Output& output) {
  if (output.kind != OutputKind::PdfFile) return true;
  if (output.ask_for_file) {
    const QString suggested = QDir::home().filePath(
        QStringLiteral("dotdrill-%1.pdf").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"))));
    QString file = services_.choose_pdf_file(this, suggested);
    if (file.isEmpty()) {
      statusBar()->showMessage(QStringLiteral("印刷を取りやめました。"));
      return false;
    }
    // The file dialog asked before naming a file that is there; a name without its suffix gets
    // one here, and a file of that name is not replaced without asking either.
    const bool suffixed = QFileInfo(file).suffix().isEmpty();
    if (suffixed) file += QStringLiteral(".pdf");
    if (suffixed && !AgreeToReplace(file)) return false;
    output.file = file;
  } else if (!AgreeToReplace(output.file)) {
    // The file named in the printer setup is written on every click; one that is there already
    // is replaced only when the user says so.
    return false;
  }
  output.pdf->setOutputFileName(output.file);
  return true;
}

bool MainWindow::AgreeToReplace(const QString& file) {
  const QFileInfo info(file);
  if (!info.exists() && !info.isSymLink()) return true;
  const bool yes = services_.ask(
      this, Notice{Notice::Level::Warning, QStringLiteral("dotdrill"),
                   QStringLiteral("%1 はすでにあります。\n置き換えますか？").arg(QDir::toNativeSeparators(info.absoluteFilePath())),
                   {}});
  if (!yes) statusBar()->showMessage(QStringLiteral("印刷を取りやめました。ファイルはそのままです。"));
  return yes;
}

void MainWindow::Print(const Category& category, std::int32_t count) {
  std::optional<Output> output = PlanOutput();
  if (!output) return;

  // The sheets are generated and laid out once, on the page of the output they go to, and
  // checked before anything is asked for, written or sent.
  const RunPage page = services_.page_of(*output->printer, output->kind);
  LaidOutRun run;
  {
    BusyCursor busy;
    run = LayOutRun(*ctx_, category, count, services_.sheet_layouts, page);
    ShowGrid();
  }
  if (!run.Accepted()) {
    TellRefusal(category, run.outcome, page);
    return;
  }
  if (run.outcome.documents == 0) {
    Tell(Notice::Level::Information, QStringLiteral("枚数が0なので、何も印刷しませんでした。"));
    return;
  }
  if (preview_->isChecked()) {
    const PreviewAnswer answer = services_.preview(this, *output->printer, *run.recording);
    if (answer.error) {
      Tell(Notice::Level::Warning,
           QStringLiteral("印刷前の確認の画面をつくれなかったので、何も印刷しませんでした。\n") + Describe(*answer.error),
           Reason(*answer.error));
      return;
    }
    if (!answer.print) {
      statusBar()->showMessage(QStringLiteral("印刷を取りやめました。"));
      return;
    }
  }
  if (!ChooseFile(*output)) return;

  // The documents go out one by one; a run that takes a while shows how far it is and can be
  // stopped between two sheets.
  RunDevice device = services_.make_device(*output->printer, output->kind);
  RunOutcome outcome;
  {
    BusyCursor busy;
    ClickProgress progress(this, QStringLiteral("印刷しています…"), run.outcome.documents);
    outcome = PlayRun(run, *device.canvas, [&progress](int sent, int total) { return progress.Sent(sent, total); });
  }
  if (outcome.status == RunStatus::Printed && !device.Finish()) {
    // Ending the output failed: the PDF file was not put in place, the last job not handed over.
    outcome.status = RunStatus::Failed;
    outcome.error = device.canvas->Error();
    if (!outcome.error) outcome.error = DeviceError{DeviceFault::CannotWrite, output->file.toStdString(), {}};
    if (output->kind == OutputKind::PdfFile) outcome.sent = 0;
  }
  if (outcome.status == RunStatus::Failed && output->kind == OutputKind::JobPerDocument && outcome.error &&
      (outcome.error->fault == DeviceFault::JobRefused || outcome.error->fault == DeviceFault::NoSuchPrinter)) {
    // A job the service did not take in the middle of a run: the service itself may have
    // stopped, or the queue gone, which its answer for the failed job does not always say.
    // Asked again, its verdict names the fault; the job's own reason is kept.
    bool cancelled = false;
    const std::optional<DeviceError> now = AskPrintService(output->printer->printerName().toStdString(), cancelled);
    if (now && now->fault != outcome.error->fault && now->fault != DeviceFault::JobRefused)
      outcome.error = DeviceError{now->fault, outcome.error->target, outcome.error->reason};
  }
  const std::vector<int> jobs = device.jobs ? device.jobs() : std::vector<int>();
  const std::vector<std::string> files = device.files ? device.files() : std::vector<std::string>();
  device = {};  // an unfinished file is discarded, nothing of it left behind
  TellOutcome(*output, outcome, jobs, files);
}

void MainWindow::TellFault(const Output& output, const DeviceError& error, int sent, const std::vector<int>& jobs) {
  QString text = QStringLiteral("印刷できませんでした。\n") + Describe(error);
  if (output.kind == OutputKind::PdfFile && output.printer) {
    text += QStringLiteral("\n\nファイルには何も保存していません。");
  } else {
    const QString printer = output.printer ? output.printer->printerName() : QString::fromStdString(error.target);
    const int went = jobs.empty() ? sent : static_cast<int>(jobs.size());
    text += went == 0 ? QStringLiteral("\n\nプリンタには何も送っていません。")
                      : QStringLiteral("\n\nそれまでの %1 枚はプリンタ「%2」に送りました。残りは送っていません。")
                            .arg(went)
                            .arg(printer);
  }
  Tell(Notice::Level::Warning, text, Reason(error));
}

void MainWindow::TellOutcome(const Output& output, const RunOutcome& outcome, const std::vector<int>& jobs,
                             const std::vector<std::string>& files) {
  const QString printer = output.printer->printerName();
  const auto job_numbers = [&jobs] {
    if (jobs.empty()) return QString();
    if (jobs.size() == 1) return QStringLiteral("（ジョブ番号 %1）").arg(jobs.front());
    return QStringLiteral("（ジョブ番号 %1〜%2）").arg(jobs.front()).arg(jobs.back());
  };
  switch (outcome.status) {
    case RunStatus::Refused:
      return;
    case RunStatus::Failed:
      TellFault(output, outcome.error.value_or(DeviceError{DeviceFault::CannotWrite, output.file.toStdString(), {}}),
                outcome.sent, jobs);
      return;
    case RunStatus::Cancelled:
      if (output.kind == OutputKind::PdfFile) {
        Tell(Notice::Level::Information, QStringLiteral("印刷を取りやめました。ファイルには何も保存していません。"));
      } else {
        Tell(Notice::Level::Information,
             QStringLiteral("印刷を取りやめました。\n%1 枚のうち %2 枚をプリンタ「%3」に送りました%4。残りは送っていません。")
                 .arg(outcome.documents)
                 .arg(outcome.sent)
                 .arg(printer, job_numbers()));
      }
      return;
    case RunStatus::Printed:
      break;
  }
  if (output.kind == OutputKind::PdfFile) {
    const QString file = files.empty() ? output.file : QString::fromStdString(files.front());
    Tell(Notice::Level::Information,
         QStringLiteral("PDFファイルに保存しました。\n%1").arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())));
    return;
  }
  if (!jobs.empty()) {
    statusBar()->showMessage(QStringLiteral("%1 件の印刷ジョブをプリンタ「%2」に送りました%3。")
                                 .arg(jobs.size())
                                 .arg(printer, job_numbers()));
    return;
  }
  statusBar()->showMessage(QStringLiteral("%1 枚をプリンタに送りました。").arg(outcome.sent));
}

}  // namespace dotdrill
