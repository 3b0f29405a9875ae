#include "layout/muldiv_geometry.h"

#include <utility>

#include "layout/grid_geometry.h"

namespace dotdrill {
namespace {

// The gap between cells, across and down: wide for one or two columns, a third of the margin
// from five on.
std::int32_t MulDivColGap(std::int32_t columns, std::int32_t l) {
  if (columns <= 1) return l * 2;
  if (columns == 2) return (l * 3) / 2;
  if (columns == 3) return l;
  if (columns == 4) return l / 2;
  return l / 3;
}

}  // namespace

void MulDivGeometry(DrillContext& ctx) {
  RequestState& r = ctx.request;
  // A landscape sheet never has more rows than columns.
  if (ctx.canvas->PageHeight() < ctx.canvas->PageWidth() && r.rows > r.columns) std::swap(r.rows, r.columns);
  CellGridGeometry(ctx, MulDivColGap);
}

}  // namespace dotdrill
