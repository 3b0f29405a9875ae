// The side panel of the window, which stays in sight beside the category pictures: the form
// selectors, the answer boxes, the sheet count, the header, the printer setup, the preview and
// the division limits. Its controls are bound to the request state they set; the form and the
// printer setup are clicks the window runs. Alt and a letter or digit reaches each control.
#pragma once

#include <QWidget>
#include <functional>

#include "context/request_state.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace dotdrill {

enum class SheetForm { Column, Horizontal, Collection };  // 筆算, 横書, 問題集

class SidePanel final : public QWidget {
 public:
  struct Clicks {
    std::function<void(SheetForm)> form;
    std::function<void()> printer_setup;
  };
  // `request` outlives the panel.
  SidePanel(RequestState& request, Clicks clicks);

  // Shows `form` as the chosen one and sets it in the request.
  void ShowForm(SheetForm form);
  // Shows the grid and lines per problem that the print control and the generators set.
  void ShowGrid();
  bool PreviewWanted() const;
  // Names the printer or file, and the paper, that a click will use.
  void ShowPrinter(const QString& text);

 private:
  void AddDirectKeys();

  RequestState& request_;
  Clicks clicks_;
  QPushButton* form_buttons_[3] = {};
  QCheckBox* form_boxes_[3] = {};  // hidden; they hold the choice
  QCheckBox* preview_ = nullptr;
  QLabel* printer_ = nullptr;
  QSpinBox* sheets_ = nullptr;
  QSpinBox* grid_[3] = {};  // rows, columns, lines per problem; hidden
};

}  // namespace dotdrill
