#include "app/category_panel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMargins>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/window_look.h"
#include "control/request_chain.h"
#include "wording/window_messages.h"

namespace dotdrill {
namespace {

// The category pictures are drawn at a little over twice the size the window shows them.
constexpr int kPictureWidth = 144;
// At most seven cells a line: on a narrower window the lines hold fewer and the pictures scroll.
constexpr int kCellsPerLine = 7;
constexpr int kCellSpacing = 6;
constexpr QMargins kCategoryMargins(8, 6, 8, 6);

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

}  // namespace

QString CountButtonName(const Category& category, const CountButton& button) {
  return QStringLiteral("count_%1_%2").arg(category.number).arg(button.count);
}

CategoryPanel::CategoryPanel(Clicks clicks, QWidget* parent) : QScrollArea(parent), clicks_(std::move(clicks)) {
  setObjectName(QStringLiteral("categories"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  cells_ = new QWidget;
  cells_->setObjectName(QStringLiteral("category_cells"));
  // The rows of categories in the order they are laid out: the two mixed categories follow
  // addition, whose last line has room for them at seven a line.
  constexpr CategoryRow kOrder[] = {CategoryRow::Addition, CategoryRow::Mixed, CategoryRow::Subtraction,
                                    CategoryRow::Multiplication, CategoryRow::Division};
  for (CategoryRow row : kOrder) {
    CategoryGroup group{row, Heading(HeadingImage(row), cells_), {}};
    for (const Category& c : Categories())
      if (c.row == row) group.cells.push_back(BuildCategoryCell(c));
    groups_.push_back(std::move(group));
  }
  FlowCategories(kCellsPerLine);
  setWidget(cells_);
}

void CategoryPanel::ShowCollectionOnly(bool shown) {
  for (QAbstractButton* b : collection_only_) b->setVisible(shown);
}

QSize CategoryPanel::CellsSizeHint() const { return cells_->sizeHint(); }

void CategoryPanel::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  FlowToWidth(maximumViewportSize().width());
}

int CategoryPanel::CellWidth() const {
  int cell = 0;
  for (const CategoryGroup& group : groups_)
    for (const QWidget* c : group.cells) cell = std::max(cell, c->sizeHint().width());
  return cell;
}

int CategoryPanel::CellsPerLine(int width) const {
  const int cell = CellWidth();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int room = width - bar - kCategoryMargins.left() - kCategoryMargins.right() + kCellSpacing;
  return std::clamp(room / (cell + kCellSpacing), 1, kCellsPerLine);
}

void CategoryPanel::FlowCategories(int per_line) {
  if (per_line == cells_per_line_) return;
  cells_per_line_ = per_line;
  // A fresh grid: the widgets stay children of the panel and are placed again.
  delete cells_->layout();
  auto* grid = new QGridLayout(cells_);
  grid->setContentsMargins(kCategoryMargins);
  grid->setHorizontalSpacing(kCellSpacing);
  grid->setVerticalSpacing(2);

  // Each line of cells has a heading row above it. A row's categories flow on at `per_line` a
  // line; the mixed categories continue the addition row's last line when it has room for them.
  const int cell = CellWidth();
  int line = -1;
  int column = per_line;
  for (const CategoryGroup& group : groups_) {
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

QWidget* CategoryPanel::BuildCategoryCell(const Category& category) {
  auto* cell = new QWidget;
  auto* box = new QVBoxLayout(cell);
  box->setContentsMargins(0, 0, 0, 2);
  box->setSpacing(0);

  const QString shows = QString::fromStdString(CategoryShows(category));
  auto* picture = new QToolButton(cell);
  picture->setObjectName(QStringLiteral("Image%1").arg(category.number));
  const QPixmap art = Artwork(category.number);
  picture->setIcon(QIcon(art));
  picture->setIconSize(QSize(kPictureWidth, art.height() * kPictureWidth / std::max(1, art.width())));
  picture->setAutoRaise(true);
  picture->setFocusPolicy(Qt::StrongFocus);
  picture->setToolTip(QStringLiteral("%1：クリックすると問題をつくります（印刷はしません）").arg(shows));
  picture->setAccessibleName(shows);
  connect(picture, &QToolButton::clicked, this, [this, &category] { clicks_.picture(category); });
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
    b->setToolTip(QStringLiteral("1 枚に %1 問で印刷します").arg(button.count));
    b->setAccessibleName(QString::fromStdString(ClickTitle(category, button.count)));
    // Never a default button: Enter, pressed to close a message, must not print again. Space
    // presses it from the keyboard.
    b->setAutoDefault(false);
    b->setDefault(false);
    connect(b, &QPushButton::clicked, this, [this, &category, &button] { clicks_.count(category, button); });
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

}  // namespace dotdrill
