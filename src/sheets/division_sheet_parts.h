// What the three division sheets ("÷print筆算", "÷print横書", "÷問題集print") share: the header
// lowered by a quarter glyph with the instruction sentence of the category under it, the
// remainder kept beside each quotient in the sheet's answer records, the four-place quotient of
// the column and horizontal sheets, the ellipsis-and-remainder tail of an answer, and the
// clearing of remainder_mode when a run ends. Values are written with DrawCompactValue.
#pragma once

#include <cstdint>
#include <string_view>

#include "context/drill_context.h"
#include "layout/worksheet_hooks.h"
#include "sheets/decimal_places.h"
#include "sheets/problem_line.h"

namespace dotdrill {

// The instruction sentence printed at the top of a division sheet, by request.division_mode;
// empty for a mode that has none.
std::string_view InstructionSentence(DivisionMode division_mode);

// The slots of the ellipsis between a quotient and its remainder, and of the closing
// parenthesis, which stands as the division bracket.
inline constexpr int kEllipsisSlot = 16;
inline constexpr int kBracketSlot = 17;

// How far the digit writer (DrawCompactValue) moves pen_x for `v` at `pitch`.
std::int32_t DivisionValueAdvance(std::int32_t v, DecimalScale scale, std::int32_t pitch);

// The quotient answer of the column and horizontal sheets (in hundredths), in the small answer
// glyphs at answer_pitch from pen_x: the integer part right-aligned in four places (thousands and
// hundreds only when not 0, the tens once the value reaches them, the units always, each place
// taking its pitch drawn or not), then the point and the decimals of a value that is not whole.
void WriteFourPlaceQuotient(DrillContext& ctx, std::int32_t quotient);

// The tail of a division answer when request.remainder_mode is Shown: the ellipsis, once, then the
// remainder (in ten-thousandths) in the small answer glyphs at answer_pitch, from pen_x. With
// RemainderMode::Hidden it draws nothing.
void WriteRemainderTail(DrillContext& ctx, std::int32_t remainder);

// The division bracket and its overline, from the pen: the bracket a quarter glyph wide, from a
// third of a glyph above pen_y down to pen_y + depth; then, with pen_x a third of a pitch further,
// the overline a tenth of a glyph under the bracket's top, from a quarter pitch before pen_x to
// `overline_length` after it, `pen_width` thick.
struct DivisionBracket {
  std::int32_t depth = 0;
  std::int32_t pen_width = 0;
  std::int32_t overline_length = 0;
};
void DrawDivisionBracket(DrillContext& ctx, const DivisionBracket& bracket);

// The frame hooks every division sheet adds: the lower header with its sentence, the remainder
// in each answer record, and remainder_mode cleared at the end of every run (also a run of no
// sheets), so that the next category's answers never show a stale remainder.
class DivisionSheetHooks : public WorksheetHooks {
 public:
  std::int32_t HeaderTop(const DrillContext& ctx) const override;
  void HeaderExtras(DrillContext& ctx) override;
  AnswerRecord CaptureAnswer(const Problem& problem) const override { return AnswerAndRemainder(problem); }
  void EndRun(DrillContext& ctx) override { ctx.request.remainder_mode = RemainderMode::Hidden; }
};

// The answers of the column and horizontal sheets: sized at eight tenths, each the four-place
// quotient and, with RemainderMode::Shown, the remainder's tail.
class FourPlaceQuotientHooks : public DivisionSheetHooks {
 public:
  AnswerSizingRule AnswerSizing() const override { return {.height_tenths = 8, .width_limit_tenths = 8}; }
  void DrawAnswer(DrillContext& ctx, const AnswerRecord& record) override {
    WriteFourPlaceQuotient(ctx, record.answer);
    WriteRemainderTail(ctx, record.remainder);
  }
};

}  // namespace dotdrill
