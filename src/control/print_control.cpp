#include "control/print_control.h"

#include <cassert>

namespace dotdrill {
namespace {

struct GridRow {
  std::int32_t family;
  std::int32_t count;
  Grid grid;
};

// Rows × columns of the column and horizontal forms.
constexpr GridRow kFormGrids[] = {
    {kFamilyAddSub, 10, {5, 2}},   {kFamilyAddSub, 15, {5, 3}},   {kFamilyAddSub, 20, {5, 4}},
    {kFamilyAddSub, 30, {6, 5}},   {kFamilyAddSub, 40, {8, 5}},   {kFamilyAddSub, 50, {10, 5}},
    {kFamilyMultiply, 6, {3, 2}},  {kFamilyMultiply, 9, {3, 3}},  {kFamilyMultiply, 12, {4, 3}},
    {kFamilyMultiply, 20, {5, 4}}, {kFamilyDivide, 6, {3, 2}},    {kFamilyDivide, 9, {3, 3}},
    {kFamilyDivide, 20, {5, 4}},
};

// Rows × columns of the problem collection.
constexpr GridRow kCollectionGrids[] = {
    {kFamilyAddSub, 6, {6, 1}},     {kFamilyAddSub, 10, {10, 1}},   {kFamilyAddSub, 12, {12, 1}},
    {kFamilyAddSub, 15, {15, 1}},   {kFamilyAddSub, 20, {10, 2}},   {kFamilyAddSub, 30, {15, 2}},
    {kFamilyMultiply, 6, {6, 1}},   {kFamilyMultiply, 9, {9, 1}},   {kFamilyMultiply, 10, {10, 1}},
    {kFamilyMultiply, 12, {12, 1}}, {kFamilyMultiply, 15, {15, 1}}, {kFamilyMultiply, 20, {10, 2}},
    {kFamilyMultiply, 30, {15, 2}}, {kFamilyDivide, 6, {6, 1}},     {kFamilyDivide, 9, {9, 1}},
    {kFamilyDivide, 12, {12, 1}},   {kFamilyDivide, 15, {15, 1}},   {kFamilyDivide, 20, {10, 2}},
    {kFamilyDivide, 30, {15, 2}},
};

template <std::size_t N>
std::optional<Grid> Lookup(const GridRow (&table)[N], std::int32_t family, std::int32_t count) {
  for (const GridRow& row : table)
    if (row.family == family && row.count == count) return row.grid;
  return std::nullopt;
}

struct Route {
  SheetPrinterId column, horizontal, collection;
};

// Indexed by family - 1.
constexpr Route kRoutes[] = {
    {SheetPrinterId::AddSubColumn, SheetPrinterId::AddSubHorizontal, SheetPrinterId::Collection},
    {SheetPrinterId::MultiplyColumn, SheetPrinterId::MultiplyHorizontal, SheetPrinterId::Collection},
    {SheetPrinterId::DivideColumn, SheetPrinterId::DivideHorizontal, SheetPrinterId::DivideCollection},
};

void SetGrid(RequestState& r, std::optional<Grid> grid) {
  if (!grid) return;  // no entry: the grid of the previous print stays
  r.rows = grid->rows;
  r.columns = grid->columns;
}

}  // namespace

bool PortraitOnly(SheetPrinterId id) {
  return id == SheetPrinterId::AddSubColumn || id == SheetPrinterId::AddSubHorizontal;
}

std::optional<Grid> FormGrid(std::int32_t family, std::int32_t count) { return Lookup(kFormGrids, family, count); }

std::optional<Grid> CollectionGrid(std::int32_t family, std::int32_t count) {
  return Lookup(kCollectionGrids, family, count);
}

PrintControlResult PrintSheets(DrillContext& ctx, const SheetPrinterTable& printers) {
  RequestState& r = ctx.request;
  if (r.family < kFamilyAddSub || r.family > kFamilyDivide) return PrintControlResult::NoFamily;
  const Route& route = kRoutes[r.family - 1];
  const bool landscape = ctx.printer && ctx.printer->PageWidth() > ctx.printer->PageHeight();
  if (landscape && ((r.column_form && PortraitOnly(route.column)) || (r.horizontal_form && PortraitOnly(route.horizontal)) ||
                    (r.collection_form && PortraitOnly(route.collection))))
    return PrintControlResult::NeedsPortrait;
  auto call = [&](SheetPrinterId id) {
    const SheetPrinter& printer = printers[static_cast<int>(id)];
    assert(printer && "the table holds every sheet printer the print control routes to");
    printer(ctx);
  };

  SetGrid(r, FormGrid(r.family, r.problems_per_sheet));
  if (r.column_form) call(route.column);
  if (r.horizontal_form) call(route.horizontal);
  if (r.collection_form) {
    SetGrid(r, CollectionGrid(r.family, r.problems_per_sheet));
    call(route.collection);
  }
  return PrintControlResult::Ran;
}

}  // namespace dotdrill
