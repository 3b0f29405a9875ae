// Every category picture of the window: its number, the row it stands in, what the picture
// shows, its generator, and its count buttons with their captions.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "context/drill_context.h"
#include "generators/generator.h"

namespace dotdrill {

enum class CategoryRow { Addition, Subtraction, Mixed, Multiplication, Division };

// The row's name on the command line ("addition") and its heading picture's words (小数たしざん).
std::string_view RowName(CategoryRow row);
std::string_view RowHeading(CategoryRow row);

struct CountButton {
  std::int32_t count;  // the caption: problems per sheet
  int number;          // the button's number among the window's buttons, 2 to 147 (docs/names.md)
};

struct Category {
  int number;                        // the picture, Image<n>
  CategoryRow row;
  std::string_view shows;            // the problem shape or the words on the picture
  Generator generator;               // fills the store; every category has one
  std::vector<CountButton> buttons;  // left to right
  bool navy;                         // the mixed categories' buttons have navy captions

  // Runs the generator on the context's store and request.
  void Generate(DrillContext& ctx) const { generator(GeneratorArgs(ctx.store, ctx.request)); }
};

// The operation family the category's generator sets, by the row its picture stands in.
Family FamilyOf(const Category& category);

// All categories, in the window's order within each row.
std::span<const Category> Categories();
// The category of picture `number`, or nullptr.
const Category* FindCategory(int number);

// The division buttons with caption 20, shown only while the problem collection is selected.
bool OnlyWithCollection(const Category& category, const CountButton& button);

}  // namespace dotdrill
