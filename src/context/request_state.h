// What the user asked for and what the last category set: the values of the window's controls
// that the generators, the print control and the sheet layouts read. A plain value; the window
// binds its widgets to it. Initial values are those of every fresh start.
#pragma once

#include <cstdint>

namespace dotdrill {

// The operation family of the problems in the store: the generators set it, the print control
// routes on it. The numbers are the ones the `generate` command writes.
enum class Family : std::int32_t { None = 0, AddSub = 1, Multiply = 2, Divide = 3 };

// The family's number, as the `generate` command writes it.
constexpr std::int32_t FamilyNumber(Family family) { return static_cast<std::int32_t>(family); }

// What the sheet header shows: 名前 ( ) alone, or with the date (月 日) before it and a score
// box (点) at its right end.
enum class HeaderKind : std::uint8_t { Name, Full };

// Which instruction sentence a division sheet shows and how far its quotients go, as the
// category sets it. The numbers are the ones the `generate` command writes.
enum class DivisionMode : std::int32_t {
  None = 0,                 // not a division category
  UntilEven = 1,            // divide on until the division comes out even (45 to 47)
  WholeWithRemainder = 2,   // quotient to the ones and a remainder (48)
  TenthsWithRemainder = 3,  // quotient to the tenths and a remainder (49)
  RoundedToTenths = 4,      // quotient rounded to the tenths (50)
};

// Whether a division sheet's answers show the remainder; the numbers are the ones the
// `generate` command writes.
enum class RemainderMode : std::int32_t { Hidden = 0, Shown = 1 };

// The modes' numbers, as the `generate` command writes them.
constexpr std::int32_t DivisionModeNumber(DivisionMode mode) { return static_cast<std::int32_t>(mode); }
constexpr std::int32_t RemainderModeNumber(RemainderMode mode) { return static_cast<std::int32_t>(mode); }

// The most sheets one request prints (枚数), in the window as on the command line.
inline constexpr std::int32_t kMaxSheets = 999;

struct RequestState {
  std::int32_t problems_per_sheet = 0;   // problems per sheet, from the count button's caption
  Family family = Family::None;

  std::int32_t rows = 5;   // たて: rows of problems per sheet (set by the print control)
  std::int32_t columns = 4;   // よこ: columns of problems per sheet (set by the print control)
  std::int32_t lines_per_problem = 3;   // lines per problem (set by the generators)
  std::int32_t sheets = 1;   // 枚数: number of sheets

  bool column_form = true;        // 筆算: column form
  bool horizontal_form = false;       // 横書: horizontal form
  bool collection_form = false;       // 問題集: problem collection

  bool limit_divisor_tenths = false;       // 除数小数第一位に制限
  bool limit_quotient_tenths = false;       // 商小数第一位に制限
  bool limit_divisor_below_ten = false;       // 除数１０未満に制限
  bool limit_quotient_below_ten = false;       // 商１０未満に制限
  bool limit_divisor_whole = false;       // 除数整数に制限

  bool answers_on_sheet = false;      // 答え: answers on the sheet
  bool separate_answer_sheet = false;      // 答え別紙: answers on a separate sheet
  HeaderKind header = HeaderKind::Name;     // 日付・点数欄: Full adds the date and the score box
  bool red_answers = false;      // 赤字の答え: a copy of every sheet with its answers written in red
  bool working = false;          // 途中の式: with red_answers, the red copy also shows each column problem's working

  DivisionMode division_mode = DivisionMode::None;     // division: the instruction sentence and the quotients' end
  RemainderMode remainder_mode = RemainderMode::Hidden;  // division: whether the answers show a remainder
};

}  // namespace dotdrill
