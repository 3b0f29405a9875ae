// INTERIM: a thin Qt device for the window until the Qt canvas backend
// (src/platform/qt/qt_printer.h) is on this branch; QtDeviceFactory() is the one place to swap.
// It draws on a QPrinter with QPainter and shows each picture as a handwriting-font character
// stretched into its rectangle instead of the glyph artwork. Single-threaded.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPen>

#include "platform/printer.h"

class QPrinter;

namespace dotdrill {

class InterimQtPrinter final : public Printer {
 public:
  enum class Mode {
    JobPerDocument,    // every BeginDoc .. EndDoc is its own print job
    PagesOfOneOutput,  // every document is the next page of one output (PDF file, preview)
  };

  // `target` must outlive the device.
  InterimQtPrinter(QPrinter& target, Mode mode);
  // Finishes the output of PagesOfOneOutput.
  ~InterimQtPrinter() override;

  void BeginDoc() override;
  void EndDoc() override;
  std::int32_t PageWidth() override;
  std::int32_t PageHeight() override;
  void StretchDraw(const Rect& r, Picture picture) override;
  void SetPenWidth(std::int32_t width) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void SetFontHeight(std::int32_t height) override;
  void TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) override;
  std::string Error() const override { return error_; }

 private:
  bool Drawing() const { return error_.empty() && painter_.isActive(); }
  void Fail(std::string message);

  QPrinter& target_;
  Mode mode_;
  QPainter painter_;
  QPen pen_;
  QFont text_font_;
  QFont glyph_font_;
  QPoint position_;
  std::string error_;
};

}  // namespace dotdrill
