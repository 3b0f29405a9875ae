// The main window MainWindow: the category panel beside the side panel, wired to the session's
// drill context. It runs the clicks: a picture makes problems, a count button plans the output,
// lays the run out and checks it, and plays it onto the output; the wording layer words what
// came of it. The window's thread does everything but ask the print service.
#pragma once

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QMainWindow>
#include <QPrinter>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/category_panel.h"
#include "app/japanese_text.h"
#include "app/remembered_choices.h"
#include "app/window_services.h"
#include "context/drill_context.h"
#include "control/print_run.h"

namespace dotdrill {

class SidePanel;
enum class SheetForm;
struct Message;
struct OutputPlan;

class MainWindow final : public QMainWindow {
  Q_OBJECT

 public:
  // Without a seed the random source is seeded from the clock.
  explicit MainWindow(WindowServices services = DefaultWindowServices(),
                 std::optional<std::uint64_t> seed = std::nullopt, QWidget* parent = nullptr);
  ~MainWindow() override;

  DrillContext& Context() { return *ctx_; }
  // The printer chosen in the printer setup; every run prints on it. While the printer is still
  // being looked for, waits for it.
  QPrinter& ChosenPrinter();

  // The clicks, as the controls run them.
  void PrinterSetupClick();    // プリンタ設定
  void ColumnFormClick();   // 筆算
  void HorizontalFormClick();   // 横書
  void CollectionFormClick();  // 問題集
  void PictureClick(const Category& category);
  void CountButtonClick(const Category& category, const CountButton& button);
  void HelpClick();   // ヘルプ
  void AboutClick();  // このプログラムについて
  void RememberClick(bool on);  // 設定を覚える

  // A run of more sheets than this asks first.
  static constexpr int kSheetsWithoutAsking = 50;

 protected:
  // Closing the window during a run asks whether to stop it; stopped, the run ends between two
  // sheets, as キャンセル would end it, and the window then closes.
  void closeEvent(QCloseEvent* event) override;

 private:
  // Sizes the window to its content within the screen, the pictures as many to a line as fit,
  // and centres it.
  void FitToScreen();
  void SelectForm(SheetForm form);
  // The 設定 menu beside ヘルプ, with 設定を覚える checked when the window remembers.
  void AddSettingsMenu(bool remembering);
  // Takes the printer the lookup found, and names it in the side panel.
  void TakePrinter(PrinterLookup found);
  // Whether the printer is known, waiting for the lookup a while with the window live; false,
  // once the user has been told, when the lookup did not end in time.
  bool PrinterKnown();
  void ShowPrinter();

  // Asks the print service about `queue` off the window's thread; false, once the user has been
  // told (stopped waiting, or the service's fault), when the click cannot print there.
  bool PrintServiceAgrees(const std::string& queue);
  // One print run of the click on the planned output, and what came of it.
  void Print(const Category& category, std::int32_t count);
  // After a job the service did not take: asks the service again, whose verdict names the fault.
  void NameTheFault(const OutputPlan& output, RunOutcome& outcome);
  void Tell(const Message& message);
  void Status(const QString& text);

  WindowServices services_;
  std::unique_ptr<RandomSource> random_;
  std::unique_ptr<DrillContext> ctx_;
  std::shared_ptr<QPrinter> printer_;  // unset while it is looked for
  QFutureWatcher<PrinterLookup> printer_lookup_;
  bool running_ = false;  // a count-button click is waiting for the print service or printing
  bool stop_run_ = false;     // the user closed the window during the run and chose to stop it
  QElapsedTimer since_run_;   // since the last run ended; invalid before the first
  RememberedChoices remembered_;
  // The remembered choices that did not hold at the start, for the status line; the printer's
  // join them when its lookup ends.
  std::vector<QString> fallen_back_;
  bool unreadable_ = false;  // the remembered choices' file could not be read
  QAction* remember_ = nullptr;  // 設定を覚える; unset when there is no file to remember in

  // The category pictures scroll beside the side panel, which stays in sight.
  CategoryPanel* categories_ = nullptr;
  SidePanel* side_ = nullptr;
};

}  // namespace dotdrill
