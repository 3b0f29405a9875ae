// The glyph tables: what Load puts in every slot, and that loading again changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "layout/glyph_tables.h"
#include "store/problem.h"

namespace dotdrill {
namespace {

TEST(GlyphTables, EmptyUntilLoaded) {
  GlyphTables t;
  for (Picture p : t.pictures) EXPECT_EQ(p, Picture::None);
  for (Picture p : t.circled_numbers) EXPECT_EQ(p, Picture::None);
  EXPECT_EQ(t.glyph_slot, Picture::None);
}

TEST(GlyphTables, EverySlotHoldsItsPicture) {
  GlyphTables t;
  t.Load();
  const char* const glyphs[21] = {"digit0", "digit1", "digit2", "digit3",   "digit4", "digit5", "digit6",
                                  "digit7", "digit8", "digit9", "point",    "plus",   "minus",  "times",
                                  "divide", "equals", "ellipsis", "rparen", "cup",    "cup",    "cup"};
  for (int slot = 0; slot <= 20; ++slot) EXPECT_EQ(PictureName(t.pictures[slot]), glyphs[slot]) << "Glyphs[" << slot << "]";
  EXPECT_EQ(t.circled_numbers[0], Picture::None);
  for (int k = 1; k <= 30; ++k)
    EXPECT_EQ(PictureName(t.circled_numbers[k]), "circled" + std::to_string(k)) << "circled_numbers[" << k << "]";
  // The header's scratch slot is loaded at the moment of use, not here.
  EXPECT_EQ(t.glyph_slot, Picture::None);
}

TEST(GlyphTables, OpCodeSelectsTheOperatorSign) {
  GlyphTables t;
  t.Load();
  EXPECT_EQ(t.pictures[kAdd], Picture::Plus);
  EXPECT_EQ(t.pictures[kSubtract], Picture::Minus);
  EXPECT_EQ(t.pictures[kMultiply], Picture::Times);
  EXPECT_EQ(t.pictures[kDivide], Picture::Divide);
  EXPECT_EQ(t.pictures[18], t.pictures[19]);
  EXPECT_EQ(t.pictures[19], t.pictures[20]);
}

TEST(GlyphTables, LoadingTwiceLeavesTheTablesAsAfterTheFirst) {
  GlyphTables t;
  t.Load();
  const GlyphTables first = t;
  t.glyph_slot = Picture::LParen;  // what a header may leave; not the loader's business
  t.Load();
  EXPECT_EQ(t.pictures, first.pictures);
  EXPECT_EQ(t.circled_numbers, first.circled_numbers);
  EXPECT_EQ(t.glyph_slot, Picture::LParen);
}

}  // namespace
}  // namespace dotdrill
