#include "control/print_control.h"

#include <cassert>

namespace dotdrill {
namespace {

struct GridRow {
  Family family;
  std::int32_t count;
  Grid grid;
};

// Rows × columns of the column and horizontal forms.
constexpr GridRow kFormGrids[] = {
    {Family::AddSub, 10, {5, 2}},   {Family::AddSub, 15, {5, 3}},   {Family::AddSub, 20, {5, 4}},
    {Family::AddSub, 30, {6, 5}},   {Family::AddSub, 40, {8, 5}},   {Family::AddSub, 50, {10, 5}},
    {Family::Multiply, 6, {3, 2}},  {Family::Multiply, 9, {3, 3}},  {Family::Multiply, 12, {4, 3}},
    {Family::Multiply, 20, {5, 4}}, {Family::Divide, 6, {3, 2}},    {Family::Divide, 9, {3, 3}},
    {Family::Divide, 20, {5, 4}},
};

// Rows × columns of the problem collection.
constexpr GridRow kCollectionGrids[] = {
    {Family::AddSub, 6, {6, 1}},     {Family::AddSub, 10, {10, 1}},   {Family::AddSub, 12, {12, 1}},
    {Family::AddSub, 15, {15, 1}},   {Family::AddSub, 20, {10, 2}},   {Family::AddSub, 30, {15, 2}},
    {Family::Multiply, 6, {6, 1}},   {Family::Multiply, 9, {9, 1}},   {Family::Multiply, 10, {10, 1}},
    {Family::Multiply, 12, {12, 1}}, {Family::Multiply, 15, {15, 1}}, {Family::Multiply, 20, {10, 2}},
    {Family::Multiply, 30, {15, 2}}, {Family::Divide, 6, {6, 1}},     {Family::Divide, 9, {9, 1}},
    {Family::Divide, 12, {12, 1}},   {Family::Divide, 15, {15, 1}},   {Family::Divide, 20, {10, 2}},
    {Family::Divide, 30, {15, 2}},
};

template <std::size_t N>
std::optional<Grid> Lookup(const GridRow (&table)[N], Family family, std::int32_t count) {
  for (const GridRow& row : table)
    if (row.family == family && row.count == count) return row.grid;
  return std::nullopt;
}

struct Route {
  Family family;
  SheetPrinterId column, horizontal, collection;
};

// The sheet printer of each family and form.
constexpr Route kRoutes[] = {
    {Family::AddSub, SheetPrinterId::AddSubColumn, SheetPrinterId::AddSubHorizontal, SheetPrinterId::Collection},
    {Family::Multiply, SheetPrinterId::MultiplyColumn, SheetPrinterId::MultiplyHorizontal, SheetPrinterId::Collection},
    {Family::Divide, SheetPrinterId::DivideColumn, SheetPrinterId::DivideHorizontal, SheetPrinterId::DivideCollection},
};

const Route* RouteOf(Family family) {
  for (const Route& route : kRoutes)
    if (route.family == family) return &route;
  return nullptr;
}

void SetGrid(RequestState& r, std::optional<Grid> grid) {
  if (!grid) return;  // no entry: the grid of the previous print stays
  r.rows = grid->rows;
  r.columns = grid->columns;
}

}  // namespace

bool PortraitOnly(SheetPrinterId id) {
  return id == SheetPrinterId::AddSubColumn || id == SheetPrinterId::AddSubHorizontal;
}

std::optional<Grid> FormGrid(Family family, std::int32_t count) { return Lookup(kFormGrids, family, count); }

std::optional<Grid> CollectionGrid(Family family, std::int32_t count) {
  return Lookup(kCollectionGrids, family, count);
}

PrintControlResult PrintSheets(DrillContext& ctx, const SheetPrinterTable& printers) {
  RequestState& r = ctx.request;
  const Route* found = RouteOf(r.family);
  if (!found) return PrintControlResult::NoFamily;
  const Route& route = *found;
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
