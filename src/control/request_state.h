// What the user asked for and what the last category set: the values of the window's controls
// that the generators, the print control and the printers read. A plain value; the window
// binds its widgets to it. Initial values are those of every fresh start.
#pragma once

#include <cstdint>

namespace dotdrill {

// OpFamily values.
inline constexpr std::int32_t kFamilyNone = 0;
inline constexpr std::int32_t kFamilyAddSub = 1;
inline constexpr std::int32_t kFamilyMultiply = 2;
inline constexpr std::int32_t kFamilyDivide = 3;

struct RequestState {
  std::int32_t SheetSize = 0;   // problems per sheet, from the count button's caption
  std::int32_t OpFamily = kFamilyNone;

  std::int32_t SpinEdit1 = 5;   // たて: rows of problems per sheet (set by the print control)
  std::int32_t SpinEdit2 = 4;   // よこ: columns of problems per sheet (set by the print control)
  std::int32_t SpinEdit3 = 3;   // lines per problem (set by the generators)
  std::int32_t SpinEdit4 = 1;   // 枚数: number of sheets

  bool CheckBox1 = true;        // 筆算: column form
  bool CheckBox2 = false;       // 横書: horizontal form
  bool CheckBox3 = false;       // 問題集: problem collection

  bool CheckBox4 = false;       // 除数小数第一位に制限
  bool CheckBox5 = false;       // 商小数第一位に制限
  bool CheckBox6 = false;       // 除数１０未満に制限
  bool CheckBox7 = false;       // 商１０未満に制限
  bool CheckBox8 = false;       // 除数整数に制限

  bool CheckBox12 = false;      // 答え: answers on the sheet
  bool CheckBox13 = false;      // 答え別紙: answers on a separate sheet

  std::int32_t DivMode = 0;        // division: which instruction sentence the sheet shows
  std::int32_t RemainderMode = 0;  // division: 1 when the answers show a remainder
};

}  // namespace dotdrill
