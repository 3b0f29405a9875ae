/*
 * Draws on a QPrinter through one QPainter, which is active while an output is open. BeginDoc
 * starts it, or adds a page to the open output in PagesOfOneOutput; EndDoc ends it only in
 * JobPerDocument, and the destructor ends what is still open. The first failure is kept and ends
 * the painter, after which BeginDoc and the drawing calls do nothing. Pen, font height and line
 * position are held outside the painter and applied at each draw, so they may be set before a
 * document begins.
 */
#include "app/interim_qt_printer.h"

#include <QFontMetricsF>
#include <QPrinter>

namespace dotdrill {
namespace {

// The character standing in for each picture.
QString PictureText(Picture p) {
  const int i = static_cast<int>(p);
  // The arithmetic here and for the circled numbers relies on the enumerators being consecutive
  // and in order.
  if (p >= Picture::Digit0 && p <= Picture::Digit9) return QString(QChar(u'0' + (i - static_cast<int>(Picture::Digit0))));
  if (p >= Picture::Circled1 && p <= Picture::Circled30) {
    const int k = i - static_cast<int>(Picture::Circled1) + 1;
    // Unicode holds the circled numbers in two runs: 20 gives U+2473, the end of the first, and 21
    // gives U+3251, the start of the second.
    return QString(QChar(k <= 20 ? 0x2460 + k - 1 : 0x3251 + k - 21));
  }
  switch (p) {
    case Picture::Point: return QStringLiteral(".");
    case Picture::Plus: return QStringLiteral("+");
    case Picture::Minus: return QStringLiteral("−");
    case Picture::Times: return QStringLiteral("×");
    case Picture::Divide: return QStringLiteral("÷");
    case Picture::Equals: return QStringLiteral("=");
    case Picture::Ellipsis: return QStringLiteral("…");
    case Picture::LParen: return QStringLiteral("(");
    case Picture::RParen: return QStringLiteral(")");
    case Picture::Name: return QStringLiteral("名前");
    case Picture::Cup: return QStringLiteral("厂");
    default: return {};
  }
}

}  // namespace

InterimQtPrinter::InterimQtPrinter(QPrinter& target, Mode mode)
    : target_(target), mode_(mode), text_font_(QStringLiteral("Noto Sans CJK JP")), glyph_font_(QStringLiteral("Klee One")) {
  // The size does not decide how large a picture appears, since StretchDraw scales it to its
  // rectangle.
  glyph_font_.setPixelSize(100);
  pen_.setColor(Qt::black);
}

InterimQtPrinter::~InterimQtPrinter() {
  if (painter_.isActive()) painter_.end();
}

void InterimQtPrinter::Fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
  if (painter_.isActive()) painter_.end();
}

void InterimQtPrinter::BeginDoc() {
  if (!error_.empty()) return;
  if (mode_ == Mode::PagesOfOneOutput && painter_.isActive()) {
    if (!target_.newPage()) Fail("the printer refused a new page");
  } else if (!painter_.begin(&target_)) {
    Fail(target_.outputFormat() == QPrinter::PdfFormat ? "the PDF file cannot be written: " + target_.outputFileName().toStdString()
                                                       : "the printer did not accept the job");
  }
}

void InterimQtPrinter::EndDoc() {
  if (mode_ == Mode::JobPerDocument && painter_.isActive() && !painter_.end()) Fail("the print job could not be finished");
}

std::int32_t InterimQtPrinter::PageWidth() {
  // Measured in pixels at the target's resolution, the unit in which the painter draws.
  return target_.pageLayout().paintRectPixels(target_.resolution()).width();
}

std::int32_t InterimQtPrinter::PageHeight() {
  return target_.pageLayout().paintRectPixels(target_.resolution()).height();
}

void InterimQtPrinter::StretchDraw(const Rect& r, Picture picture) {
  if (!Drawing()) return;
  // Right and Bottom lie just outside the area, while a QRect made from two points includes both:
  // Left 10 and Right 20 give a width of 10.
  const QRect rect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
  painter_.fillRect(rect, Qt::white);
  const QString text = PictureText(picture);
  // A picture without a character leaves its rectangle white; an empty rectangle would give a
  // scale of zero.
  if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0) return;
  const QFontMetricsF metrics(glyph_font_);
  const QRectF box(0, 0, metrics.horizontalAdvance(text), metrics.height());
  painter_.save();
  painter_.translate(rect.topLeft());
  // The two directions scale separately: a character box of 50 by 150 in a rectangle of 100 by 150
  // is doubled in width only.
  painter_.scale(rect.width() / box.width(), rect.height() / box.height());
  painter_.setFont(glyph_font_);
  painter_.setPen(Qt::black);
  // drawText takes the baseline, so the ascent puts the top of the character box at the top of the
  // rectangle.
  painter_.drawText(QPointF(0, metrics.ascent()), text);
  painter_.restore();
}

void InterimQtPrinter::SetPenWidth(std::int32_t width) { pen_.setWidth(width); }

void InterimQtPrinter::MoveTo(std::int32_t x, std::int32_t y) { position_ = QPoint(x, y); }

void InterimQtPrinter::LineTo(std::int32_t x, std::int32_t y) {
  if (Drawing()) {
    painter_.setPen(pen_);
    painter_.drawLine(position_, QPoint(x, y));
  }
  // Moves even when nothing is drawn, so that the next line starts here.
  position_ = QPoint(x, y);
}

void InterimQtPrinter::SetFontHeight(std::int32_t height) {
  // Qt accepts only pixel sizes above zero; for others the previous size stays.
  if (height > 0) text_font_.setPixelSize(height);
}

void InterimQtPrinter::TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) {
  if (!Drawing()) return;
  painter_.setFont(text_font_);
  painter_.setPen(Qt::black);
  painter_.drawText(QPointF(x, y + QFontMetricsF(text_font_).ascent()),
                    QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

}  // namespace dotdrill
