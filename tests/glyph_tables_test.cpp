// The glyph tables: what Button1Click puts in every slot, and that loading again changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "layout/glyph_tables.h"
#include "store/problem.h"

namespace dotdrill {
namespace {

TEST(GlyphTables, EmptyUntilLoaded) {
  GlyphTables t;
  for (Picture p : t.Glyphs) EXPECT_EQ(p, Picture::None);
  for (Picture p : t.CircledNumbers) EXPECT_EQ(p, Picture::None);
  EXPECT_EQ(t.GlyphSlot, Picture::None);
}

TEST(GlyphTables, EverySlotHoldsItsPicture) {
  GlyphTables t;
  t.Button1Click();
  const char* const glyphs[21] = {"digit0", "digit1", "digit2", "digit3",   "digit4", "digit5", "digit6",
                                  "digit7", "digit8", "digit9", "point",    "plus",   "minus",  "times",
                                  "divide", "equals", "ellipsis", "rparen", "cup",    "cup",    "cup"};
  for (int slot = 0; slot <= 20; ++slot) EXPECT_EQ(PictureName(t.Glyphs[slot]), glyphs[slot]) << "Glyphs[" << slot << "]";
  EXPECT_EQ(t.CircledNumbers[0], Picture::None);
  for (int k = 1; k <= 30; ++k)
    EXPECT_EQ(PictureName(t.CircledNumbers[k]), "circled" + std::to_string(k)) << "CircledNumbers[" << k << "]";
  // The header's scratch slot is loaded at the moment of use, not here.
  EXPECT_EQ(t.GlyphSlot, Picture::None);
}

TEST(GlyphTables, OpCodeSelectsTheOperatorSign) {
  GlyphTables t;
  t.Button1Click();
  EXPECT_EQ(t.Glyphs[kAdd], Picture::Plus);
  EXPECT_EQ(t.Glyphs[kSubtract], Picture::Minus);
  EXPECT_EQ(t.Glyphs[kMultiply], Picture::Times);
  EXPECT_EQ(t.Glyphs[kDivide], Picture::Divide);
  EXPECT_EQ(t.Glyphs[18], t.Glyphs[19]);
  EXPECT_EQ(t.Glyphs[19], t.Glyphs[20]);
}

TEST(GlyphTables, LoadingTwiceLeavesTheTablesAsAfterTheFirst) {
  GlyphTables t;
  t.Button1Click();
  const GlyphTables first = t;
  t.GlyphSlot = Picture::LParen;  // what a header may leave; not the loader's business
  t.Button1Click();
  EXPECT_EQ(t.Glyphs, first.Glyphs);
  EXPECT_EQ(t.CircledNumbers, first.CircledNumbers);
  EXPECT_EQ(t.GlyphSlot, Picture::LParen);
}

}  // namespace
}  // namespace dotdrill
