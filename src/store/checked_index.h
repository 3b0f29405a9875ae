// The bound check of the fixed tables that are indexed from a first to a last slot (the store's
// staging area, the glyph tables, the sheet's answer records). An index outside the table is a
// programming error: debug builds stop at an assertion, release builds throw std::out_of_range
// naming the table, so a bad index never reads or writes past the table.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace dotdrill {

// table[i] after checking first <= i <= last; `what` names the table in the error.
template <class Table>
decltype(auto) CheckedSlot(Table& table, std::int32_t i, std::int32_t first, std::int32_t last, const char* what) {
  assert(i >= first && i <= last && "table index out of range");
  if (i < first || i > last)
    throw std::out_of_range(std::string(what) + ": index " + std::to_string(i) + " outside " + std::to_string(first) +
                            ".." + std::to_string(last));
  return table[static_cast<std::size_t>(i)];
}

}  // namespace dotdrill
