// The problem collection of addition, subtraction and multiplication ("問題集print"): every
// problem one numbered line (circled number, first term, sign, second term) in a list of one or
// two columns, numbered down the columns from 1 on every sheet; the answers numbered the same way.
#pragma once

#include <cstdint>

#include "context/drill_context.h"

namespace dotdrill {

// The most problems a collection sheet numbers: the circled numbers end at 30.
inline constexpr std::int32_t kMostCollectionProblems = GlyphTables::kLastCircledNumber;

// True when rows x columns is a grid a collection sheet can number: one or two columns of at
// least one row, at most kMostCollectionProblems cells.
bool IsCollectionGrid(std::int32_t rows, std::int32_t columns);

// Prints the requested number of sheets on ctx.canvas in the worksheet frame, reading family
// for the answer format (products for multiplication, sums and differences otherwise). Throws
// std::invalid_argument, before anything is drawn, when rows and columns are not a collection grid.
void PrintCollectionSheet(DrillContext& ctx);

}  // namespace dotdrill
