#include "platform/qt/page_setup.h"

#include <QPageSize>
#include <QRect>
#include <algorithm>
#include <cctype>

namespace dotdrill::qt {
namespace {

struct PaperRow {
  Paper paper;
  std::string_view name;
  QPageSize::PageSizeId id;
};

constexpr PaperRow kPapers[] = {
    {Paper::A4, "A4", QPageSize::A4},      {Paper::B5, "B5", QPageSize::JisB5},
    {Paper::B4, "B4", QPageSize::JisB4},   {Paper::A3, "A3", QPageSize::A3},
    {Paper::Letter, "Letter", QPageSize::Letter},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<Paper> PaperFromName(std::string_view name) {
  for (const PaperRow& row : kPapers)
    if (SameIgnoringCase(row.name, name)) return row.paper;
  return std::nullopt;
}

std::string_view PaperName(Paper paper) {
  for (const PaperRow& row : kPapers)
    if (row.paper == paper) return row.name;
  return "A4";
}

QPageLayout PageSetup::Layout() const {
  if (pixels) {
    // Points are 1/72 inch: a page of w pixels at dpi is w*72/dpi points wide.
    const QSizeF points(pixels->width() * 72.0 / dpi, pixels->height() * 72.0 / dpi);
    return QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
  }
  QPageSize::PageSizeId id = QPageSize::A4;
  for (const PaperRow& row : kPapers)
    if (row.paper == paper) id = row.id;
  return QPageLayout(QPageSize(id), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

QSize PageSetup::PixelSize() const {
  if (pixels) return *pixels;
  // From the size the paper is defined by (millimetres for A and B sizes, inches for Letter):
  // Qt's own pixel and inch sizes are rounded on the way. Rounded down, so that the area never
  // reaches past the paper.
  const QPageLayout layout = Layout();
  const QSizeF defined = layout.pageSize().definitionSize();
  const QPageSize::Unit unit = layout.pageSize().definitionUnits();
  const double per_unit = unit == QPageSize::Millimeter ? dpi / 25.4 : unit == QPageSize::Inch ? dpi : dpi / 72.0;
  QSize size(int(defined.width() * per_unit), int(defined.height() * per_unit));
  if (layout.orientation() == QPageLayout::Landscape) size.transpose();
  return size;
}

std::int32_t PageSetup::MarginPixels() const {
  if (pixels && !pixels_are_paper) return 0;
  return dotdrill::MarginPixels(margin_mm, dpi);
}

QSize PageSetup::PrintableSize() const {
  const QSize whole = PixelSize();
  const int m = MarginPixels();
  return QSize(std::max(0, whole.width() - 2 * m), std::max(0, whole.height() - 2 * m));
}

}  // namespace dotdrill::qt
