// The working of a column multiplication in the red copy (途中の式): under the rule, one partial
// product a line for each non-zero digit of the lower factor, its last digit one column further
// left per place of that digit (a 0 digit has no line: the next moves one more column left);
// then a second rule, under which the sheet writes the product. A lower factor with one non-zero
// digit has no partial products: its product is written at once.
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "sheets/problem_line.h"
#include "store/problem.h"

namespace dotdrill {

// Where the partial products go. x values are left edges of digit pictures, y values tops.
struct ProductWorkingPlaces {
  std::int32_t last_column = 0;  // the factors' last digit column
  std::int32_t pitch = 0;        // between two digit columns
  GlyphSize digit;               // the factors' digits, which the partial products keep
  std::int32_t first_line = 0;   // the top of the partial products' first line under the rule
  std::int32_t line_height = 0;
  std::int32_t rule_y = 0;       // the first rule
  std::int32_t rule_left = 0;    // the first rule's left end, where the second starts at the latest
  std::int32_t rule_right = 0;   // the first rule's right end, which the second keeps
  std::int32_t pen = 0;          // the rules' width
};

// The partial product lines of `problem`: 0 when its lower factor has one non-zero digit.
int PartialProductLines(const Problem& problem);

// The left edge of the leftmost digit of the partial products.
std::int32_t PartialProductsLeft(const Problem& problem, const ProductWorkingPlaces& at);

// Writes the partial products and the second rule, which reaches left as far as the partial
// products or the product (whose leftmost digit starts at product_left) do, from the first rule's
// left end at the latest.
void WriteProductWorking(DrillContext& ctx, const Problem& problem, const ProductWorkingPlaces& at,
                         std::int32_t product_left);

}  // namespace dotdrill
