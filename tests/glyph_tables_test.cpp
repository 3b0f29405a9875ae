// The glyph tables: what Load puts in every slot, and that loading again changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "bound_check.h"
#include "context/glyph_tables.h"
#include "store/problem.h"

namespace dotdrill {
namespace {

TEST(GlyphTables, EmptyUntilLoaded) {
  GlyphTables t;
  for (int slot = 0; slot <= 20; ++slot) EXPECT_EQ(t.Glyph(slot), Picture::None);
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(t.CircledNumber(k), Picture::None);
  EXPECT_EQ(t.header_picture, Picture::None);
}

TEST(GlyphTables, EverySlotHoldsItsPicture) {
  GlyphTables t;
  t.Load();
  const char* const glyphs[21] = {"digit0", "digit1", "digit2", "digit3",   "digit4", "digit5", "digit6",
                                  "digit7", "digit8", "digit9", "point",    "plus",   "minus",  "times",
                                  "divide", "equals", "ellipsis", "rparen", "cup",    "cup",    "cup"};
  for (int slot = 0; slot <= 20; ++slot) EXPECT_EQ(PictureName(t.Glyph(slot)), glyphs[slot]) << "Glyphs[" << slot << "]";
  for (int k = 1; k <= 30; ++k)
    EXPECT_EQ(PictureName(t.CircledNumber(k)), "circled" + std::to_string(k)) << "circled_numbers[" << k << "]";
  // The header picture is set at the moment of use, not here.
  EXPECT_EQ(t.header_picture, Picture::None);
}

TEST(GlyphTables, OpCodeSelectsTheOperatorSign) {
  GlyphTables t;
  t.Load();
  EXPECT_EQ(t.Glyph(kAdd), Picture::Plus);
  EXPECT_EQ(t.Glyph(kSubtract), Picture::Minus);
  EXPECT_EQ(t.Glyph(kMultiply), Picture::Times);
  EXPECT_EQ(t.Glyph(kDivide), Picture::Divide);
  EXPECT_EQ(t.Glyph(18), t.Glyph(19));
  EXPECT_EQ(t.Glyph(19), t.Glyph(20));
}

TEST(GlyphTables, LoadingTwiceLeavesTheTablesAsAfterTheFirst) {
  GlyphTables t;
  t.Load();
  const GlyphTables first = t;
  t.header_picture = Picture::LParen;  // what a header may leave; not the loader's business
  t.Load();
  for (int slot = 0; slot <= 20; ++slot) EXPECT_EQ(t.Glyph(slot), first.Glyph(slot));
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(t.CircledNumber(k), first.CircledNumber(k));
  EXPECT_EQ(t.header_picture, Picture::LParen);
}

TEST(GlyphTables, SlotsOutsideTheTablesAreRefused) {
  GlyphTables t;
  t.Load();
  EXPECT_OUT_OF_RANGE(t.Glyph(-1));
  EXPECT_OUT_OF_RANGE(t.Glyph(21));
  EXPECT_OUT_OF_RANGE(t.CircledNumber(0));  // the circled numbers start at 1
  EXPECT_OUT_OF_RANGE(t.CircledNumber(31));
}

}  // namespace
}  // namespace dotdrill
