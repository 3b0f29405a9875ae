#include "layout/addsub_geometry.h"

#include "layout/grid_geometry.h"

namespace dotdrill {
namespace {

// The gap between cells, across and down: the more columns, the narrower.
std::int32_t AddSubColGap(std::int32_t col_count, std::int32_t l) {
  if (col_count >= 10) return l / 4;
  if (col_count >= 8) return l / 3;
  if (col_count == 7) return l / 2;
  if (col_count == 6) return (l * 2) / 3;
  if (col_count == 5) return l;
  return (l * 3) / 2;
}

}  // namespace

void AddSubGeometry(DrillContext& ctx) {
  // The column sheet moves narrow problems further into their cells by the widest one.
  ctx.layout.max_digit_count = CellGridGeometry(ctx, AddSubColGap);
}

}  // namespace dotdrill
