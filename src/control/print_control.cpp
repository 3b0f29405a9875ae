/*
 * Routes a request to its sheet layouts. The family picks a route, the checked forms pick layouts
 * within it, and family and count together pick the grid. Grids reach the layouts through the
 * request's rows and columns, so each grid must be set before the layout that reads it. Refusals
 * for a missing route or a wide page come before anything is changed; the one for missing working
 * room comes after the layouts ran.
 */
#include "control/print_control.h"

#include <cassert>

namespace dotdrill {
namespace {

struct GridRow {
  Family family;
  std::int32_t count;
  // In both tables rows times columns equals the count.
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

// A template, so that tables of different lengths share one exact-match search.
template <std::size_t N>
std::optional<Grid> Lookup(const GridRow (&table)[N], Family family, std::int32_t count) {
  for (const GridRow& row : table)
    if (row.family == family && row.count == count) return row.grid;
  return std::nullopt;
}

struct Route {
  Family family;
  SheetLayoutId column, horizontal, collection;
};

// The sheet layout of each family and form.
constexpr Route kRoutes[] = {
    {Family::AddSub, SheetLayoutId::AddSubColumn, SheetLayoutId::AddSubHorizontal, SheetLayoutId::Collection},
    {Family::Multiply, SheetLayoutId::MultiplyColumn, SheetLayoutId::MultiplyHorizontal, SheetLayoutId::Collection},
    {Family::Divide, SheetLayoutId::DivideColumn, SheetLayoutId::DivideHorizontal, SheetLayoutId::DivideCollection},
};

// Null for a family without a route, such as Family::None.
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

bool PortraitOnly(SheetLayoutId id) {
  return id == SheetLayoutId::AddSubColumn || id == SheetLayoutId::AddSubHorizontal;
}

std::optional<Grid> FormGrid(Family family, std::int32_t count) { return Lookup(kFormGrids, family, count); }

std::optional<Grid> CollectionGrid(Family family, std::int32_t count) {
  return Lookup(kCollectionGrids, family, count);
}

RunRefusal PrintSheets(DrillContext& ctx, const SheetLayoutTable& layouts) {
  RequestState& r = ctx.request;
  const Route* found = RouteOf(r.family);
  if (!found) return RunRefusal::NothingRouted;
  const Route& route = *found;
  // Strictly wider, so a square page passes; without a canvas the page counts as portrait.
  const bool landscape = ctx.canvas && ctx.canvas->PageWidth() > ctx.canvas->PageHeight();
  // Unchecked forms do not count. With addition's column and collection forms both checked, a wide
  // page refuses both, though the collection alone would pass.
  if (landscape && ((r.column_form && PortraitOnly(route.column)) || (r.horizontal_form && PortraitOnly(route.horizontal)) ||
                    (r.collection_form && PortraitOnly(route.collection))))
    return RunRefusal::NeedsPortrait;
  auto call = [&](SheetLayoutId id) {
    // Indexed by the id's value, so the table must follow the order of SheetLayoutId.
    const SheetLayout& layout = layouts[static_cast<int>(id)];
    assert(layout && "the table holds every sheet layout the print control routes to");
    layout(ctx);
  };

  // Cleared before the first layout, or an earlier run's flag would refuse this one.
  ctx.working_without_room = false;
  SetGrid(r, FormGrid(r.family, r.problems_per_sheet));
  if (r.column_form) call(route.column);
  if (r.horizontal_form) call(route.horizontal);
  if (r.collection_form) {
    // Replaces the forms' grid only after they are laid out: twenty additions go from 5 × 4 to 10
    // × 2, which then stays in the request.
    SetGrid(r, CollectionGrid(r.family, r.problems_per_sheet));
    call(route.collection);
  }
  // One flag serves all the forms, so a single cell without room refuses the whole run.
  return ctx.working_without_room ? RunRefusal::NoRoomForWorking : RunRefusal::None;
}

}  // namespace dotdrill
