#include "layout/addsub_geometry.h"

#include "layout/grid_geometry.h"

namespace dotdrill {
namespace {

// The gap between cells, across and down: the more columns, the narrower.
std::int32_t AddSubColGap(std::int32_t columns, std::int32_t l) {
  if (columns >= 10) return l / 4;
  if (columns >= 8) return l / 3;
  if (columns == 7) return l / 2;
  if (columns == 6) return (l * 2) / 3;
  if (columns == 5) return l;
  return (l * 3) / 2;
}

}  // namespace

void AddSubGeometry(DrillContext& ctx) {
  // The column sheet moves narrow problems further into their cells by the widest one.
  ctx.layout.max_digit_count = CellGridGeometry(ctx, AddSubColGap);
}

}  // namespace dotdrill
