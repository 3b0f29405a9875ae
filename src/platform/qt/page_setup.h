// The page of a PDF file or PNG preview: paper, orientation and resolution, or a page given
// directly as its size in device pixels. Plain values; the Qt backend turns them into a
// QPageLayout with zero margins, so the printable area is the whole page.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <QPageLayout>
#include <QSize>

namespace dotdrill::qt {

// B5 and B4 are the Japanese (JIS) B sizes, as Japanese schools and printers use them.
enum class Paper { A4, B5, B4, A3, Letter };

// "A4", "B5", "B4", "A3" or "Letter", in any letter case.
std::optional<Paper> PaperFromName(std::string_view name);
std::string_view PaperName(Paper paper);

struct PageSetup {
  Paper paper = Paper::A4;
  bool landscape = false;
  std::int32_t dpi = 600;
  // When set, the page is exactly this many device pixels at `dpi`; paper and orientation are
  // then ignored.
  std::optional<QSize> pixels;

  // The page with zero margins.
  QPageLayout Layout() const;
  // The whole page in device pixels at `dpi`.
  QSize PixelSize() const;
};

}  // namespace dotdrill::qt
