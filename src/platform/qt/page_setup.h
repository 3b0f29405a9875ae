// The page of a PDF file or PNG preview: paper, orientation, resolution and a margin, or a page
// given directly as its size in device pixels. Plain values; the Qt backend turns them into a
// QPageLayout of the whole paper and lays the sheet out on the paper less the margin.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <QPageLayout>
#include <QSize>

#include "platform/paper_margin.h"

namespace dotdrill::qt {

// B5 and B4 are the Japanese (JIS) B sizes, as Japanese schools and printers use them.
enum class Paper { A4, B5, B4, A3, Letter };

// "A4", "B5", "B4", "A3" or "Letter", in any letter case.
std::optional<Paper> PaperFromName(std::string_view name);
std::string_view PaperName(Paper paper);

// The margin a PDF or PNG page keeps on each side unless told otherwise: kDefaultMarginMm
// (platform/paper_margin.h).

struct PageSetup {
  Paper paper = Paper::A4;
  bool landscape = false;
  std::int32_t dpi = 600;
  // When set, the page is exactly this many device pixels at `dpi`; paper and orientation are
  // then ignored.
  std::optional<QSize> pixels;
  // The pixels are a paper of that size (a size the window's page setup chose), not a printable
  // area given as such: the margin applies to it as to a named paper.
  bool pixels_are_paper = false;
  // The margin on each side of the paper, in whole millimetres; none on a page given in pixels
  // unless they are a paper.
  std::int32_t margin_mm = 0;

  // The page with zero margins.
  QPageLayout Layout() const;
  // The whole page in device pixels at `dpi`.
  QSize PixelSize() const;
  // The margin in device pixels, round(margin_mm * dpi / 25.4); 0 for a page given in pixels
  // that are not a paper.
  std::int32_t MarginPixels() const;
  // The area the sheet is laid out on: the whole page less the margin on each side (never
  // less than nothing).
  QSize PrintableSize() const;
};

}  // namespace dotdrill::qt
