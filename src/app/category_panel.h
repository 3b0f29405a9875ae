// The category area of the window: every category picture with its count buttons, under the
// heading picture of its row, flowing into as many columns as the area's width holds (seven at
// most) and scrolling up and down beside the side panel. The clicks go to the window.
#pragma once

#include <QScrollArea>
#include <QSize>
#include <functional>
#include <vector>

#include "control/category_table.h"

class QAbstractButton;
class QLabel;
class QWidget;

namespace dotdrill {

// The object name of a category's count button: count_<picture number>_<problems per sheet>.
QString CountButtonName(const Category& category, const CountButton& button);

class CategoryPanel final : public QScrollArea {
 public:
  struct Clicks {
    std::function<void(const Category&)> picture;
    std::function<void(const Category&, const CountButton&)> count;
  };
  CategoryPanel(Clicks clicks, QWidget* parent);

  // Shows or hides the count buttons that only the collection form has.
  void ShowCollectionOnly(bool shown);
  // Lays the cells out as many to a line as an area `width` pixels wide holds.
  void FlowToWidth(int width) { FlowCategories(CellsPerLine(width)); }
  // The size the cells want as they are laid out now, beside no scroll bar.
  QSize CellsSizeHint() const;

 protected:
  // The width is the area's without scroll bars: whether the vertical one shows must not change
  // the columns, or a window that needed it once would keep fewer columns than it has room for.
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* BuildCategoryCell(const Category& category);
  // Lays the category cells out `per_line` to a line (1 to 7), each row of categories under its
  // heading picture; does nothing when they are laid out so already.
  void FlowCategories(int per_line);
  // How many cells a line of the category area `width` pixels wide holds beside its vertical
  // scroll bar, at most seven; every column is as wide as the widest cell.
  int CellsPerLine(int width) const;
  int CellWidth() const;

  struct CategoryGroup {
    CategoryRow row;
    QLabel* heading = nullptr;
    std::vector<QWidget*> cells;
  };
  Clicks clicks_;
  QWidget* cells_ = nullptr;
  std::vector<CategoryGroup> groups_;  // in the order they are laid out
  std::vector<QAbstractButton*> collection_only_;
  int cells_per_line_ = 0;
};

}  // namespace dotdrill
