// The main window MainWindow: every category picture with its count buttons, the form selectors,
// the answer boxes, the sheet count, the printer setup and the division limits. It owns the
// drill context of the session and binds its controls to the request state; the print run of
// the core does the work, and the window words its outcome. The window's thread does everything
// but ask the print service, which may keep it waiting.
#pragma once

#include <QMainWindow>
#include <QPrinter>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window_services.h"
#include "context/drill_context.h"
#include "control/print_run.h"
#include "control/request_chain.h"

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QWidget;

namespace dotdrill {

// Sets the application font to a Japanese face when the system has one, so that kanji take
// their Japanese shapes. Call once after the QApplication exists.
void UseJapaneseFont();

// Installs Qt's own Japanese translations (qtbase_ja from Qt's translations folder), so that the
// printer setup, the file dialog and the message boxes speak Japanese. Returns false, leaving
// Qt's English, when the translations are not installed. Call once after the QApplication exists.
bool UseJapaneseQtTranslations();

// The object name of a category's count button: count_<picture number>_<problems per sheet>.
QString CountButtonName(const Category& category, const CountButton& button);

class MainWindow final : public QMainWindow {
  Q_OBJECT

 public:
  // Without a seed the random source is seeded from the clock.
  explicit MainWindow(WindowServices services = DefaultWindowServices(),
                 std::optional<std::uint64_t> seed = std::nullopt, QWidget* parent = nullptr);
  ~MainWindow() override;

  DrillContext& Context() { return *ctx_; }
  // The printer chosen in the printer setup; every run prints on it.
  QPrinter& ChosenPrinter() { return printer_; }

  // The clicks, as the controls run them.
  void PrinterSetupClick();    // プリンタ設定
  void ColumnFormClick();   // 筆算
  void HorizontalFormClick();   // 横書
  void CollectionFormClick();  // 問題集
  void PictureClick(const Category& category);
  void CountButtonClick(const Category& category, const CountButton& button);

 private:
  enum class Form { Column, Horizontal, Collection };

  // Sizes the window to its content within the screen, the pictures as many to a line as fit,
  // and centres it.
  void FitToScreen();
  QWidget* BuildCategories();
  QWidget* BuildCategoryCell(const Category& category);
  QWidget* BuildSidePanel();
  // Lays the category cells out `per_line` to a line (1 to 7), each row of categories under its
  // heading picture; does nothing when they are laid out so already.
  void FlowCategories(int per_line);
  // How many cells a line of the category area `width` pixels wide holds beside its vertical
  // scroll bar, at most seven; every column is as wide as the widest cell.
  int CellsPerLine(int width) const;
  int CellWidth() const;
  void SelectForm(Form form);
  void ShowGrid();

  // Where the documents of a click go; for a printer, its queue is asked first whether it takes
  // jobs. Nothing, once the user has been told why, when the click cannot print.
  struct Output;
  std::optional<Output> PlanOutput();
  // Asks the print service about `queue` (an empty name: whether the service answers) off the
  // window's thread, keeping the window live; `cancelled` is set when the user stopped waiting.
  std::optional<DeviceError> AskPrintService(const std::string& queue, bool& cancelled);
  // Asks as AskPrintService does; false, once the user has been told (stopped waiting, or the
  // service's fault), when the click cannot print there.
  bool PrintServiceAgrees(const std::string& queue);
  // Asks for the file when the output is a PDF file to be named, and whether an existing file
  // may be replaced; false when the user cancelled or said no.
  bool ChooseFile(Output& output);
  bool AgreeToReplace(const QString& file);
  // One print run of the click on the planned output, and what came of it.
  void Print(const Category& category, std::int32_t count);
  void TellRefusal(const Category& category, const RunOutcome& outcome, RunPage page);
  // A failure of the output, with the sheets sent before it (and their job ids, when known).
  void TellFault(const Output& output, const DeviceError& error, int sent, const std::vector<int>& jobs);
  void TellOutcome(const Output& output, const RunOutcome& outcome, const std::vector<int>& jobs,
                   const std::vector<std::string>& files);
  void Tell(Notice::Level level, const QString& text, const QString& detail = {});

  WindowServices services_;
  std::unique_ptr<RandomSource> random_;
  std::unique_ptr<DrillContext> ctx_;
  QPrinter printer_{QPrinter::HighResolution};
  bool running_ = false;  // a count-button click is waiting for the print service or printing

  QPushButton* form_buttons_[3] = {};
  QCheckBox* form_boxes_[3] = {};
  QCheckBox* preview_ = nullptr;
  QSpinBox* sheets_ = nullptr;
  QSpinBox* grid_[3] = {};  // rows, columns, lines per problem; hidden
  std::vector<QAbstractButton*> collection_only_;

  // The category pictures scroll beside the side panel, which stays in sight.
  struct CategoryGroup {
    CategoryRow row;
    QLabel* heading = nullptr;
    std::vector<QWidget*> cells;
  };
  QScrollArea* categories_area_ = nullptr;
  QWidget* categories_ = nullptr;
  std::vector<CategoryGroup> category_groups_;  // in the order they are laid out
  int cells_per_line_ = 0;
};

}  // namespace dotdrill
