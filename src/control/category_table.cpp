/*
 * Holds the fixed catalogue that leads from a category number to its generator, buttons and
 * operation family. The category table is built on first use and then shared, so the pointers and
 * spans handed out refer to the table itself and not to copies. A second table, indexed by
 * CategoryRow, supplies names, headings and families. The two meet in a category's row: FamilyOf
 * goes from the category through its row to the family. Nothing here changes a request or runs a
 * generator.
 */
#include "control/category_table.h"

#include "generators/addition.h"
#include "generators/division.h"
#include "generators/mixed_addsub.h"
#include "generators/multiplication.h"
#include "generators/subtraction.h"

namespace dotdrill {
namespace {

using R = CategoryRow;

// A button pair is caption first, then button number: {15, 3} in the first entry means fifteen
// problems on button 3. Position says nothing about the category number: 38 and 42 stand between
// 32 and 33, and 28 to 30, 41 and 44 have no entry.
const std::vector<Category>& Table() {
  // Function-local, so it is built once, on the first call, and static objects of other files
  // cannot meet it unbuilt. Const, because growing the vector would invalidate the pointers and
  // spans already handed out.
  static const std::vector<Category> table = {
      // 小数たしざん
      {1, R::Addition, "0.□ + 0.□ = 0.□", GenerateTenthsPlusTenths, {{10, 2}, {15, 3}, {20, 4}}, false},
      {2, R::Addition, "0.□ + 0.□ = 1.□", GenerateTenthsPlusTenthsAcrossOne, {{10, 5}, {15, 6}, {20, 7}}, false},
      {3, R::Addition, "0.□ + □ = □.□", GenerateTenthsPlusWhole, {{10, 13}, {15, 12}, {20, 11}}, false},
      {4, R::Addition, "0.□ + 0.□ = □", GenerateTenthsPlusTenthsToWhole, {{10, 10}, {15, 9}, {20, 8}}, false},
      {5, R::Addition, "総合", GenerateMixedTenthsAdditions, {{10, 16}, {15, 15}, {20, 14}, {30, 17}}, true},
      {6, R::Addition, "□.□□ + □.□□ = □.□□", GenerateHundredthsPlusHundredths, {{10, 29}, {15, 28}, {20, 27}}, false},
      {7, R::Addition, "□.□□ + □.□ = □.□□", GenerateHundredthsPlusTenths, {{10, 26}, {15, 25}, {20, 24}}, false},
      {8, R::Addition, "□.□□ + □ = □.□□", GenerateHundredthsPlusWhole, {{10, 19}, {15, 20}, {20, 21}}, false},
      {9, R::Addition, "□.□□ + □.□□ = □.□", GenerateHundredthsPlusHundredthsToTenths,
       {{10, 18}, {15, 22}, {20, 23}}, false},
      {10, R::Addition, "□.□□ + □.□□ = □", GenerateHundredthsPlusHundredthsToWhole,
       {{10, 32}, {15, 31}, {20, 30}}, false},
      {11, R::Addition, "総合", GenerateMixedAdditions, {{10, 33}, {15, 35}, {20, 36}, {30, 34}}, true},
      {12, R::Addition, "含整数部分大", GenerateLargeAdditions, {{10, 39}, {15, 40}, {20, 41}, {30, 42}}, false},
      // 小数ひきざん
      {13, R::Subtraction, "0.□ − 0.□ = 0.□", GenerateTenthsMinusTenths, {{10, 43}, {15, 44}, {20, 45}}, false},
      {14, R::Subtraction, "1.□ − 0.□ = 0.□", GenerateTenthsMinusTenthsAcrossOne,
       {{10, 46}, {15, 47}, {20, 48}}, false},
      {15, R::Subtraction, "□.□ − □ = 0.□", GenerateTenthsMinusWhole, {{10, 49}, {15, 50}, {20, 51}}, false},
      {16, R::Subtraction, "0.□ − 0.□ = 0", GenerateTenthsMinusTenthsToWhole, {{10, 52}, {15, 53}, {20, 54}}, false},
      {17, R::Subtraction, "□ − 0.□ = 0.□", GenerateWholeMinusTenths, {{10, 55}, {15, 56}, {20, 57}}, false},
      {18, R::Subtraction, "総合", GenerateMixedTenthsSubtractions, {{10, 58}, {15, 59}, {20, 60}, {30, 61}}, true},
      {19, R::Subtraction, "□.□□ − □.□□ = □.□□", GenerateHundredthsMinusHundredths,
       {{10, 62}, {15, 63}, {20, 64}}, false},
      {20, R::Subtraction, "□.□□ − □.□ = □.□□", GenerateHundredthsMinusTenths, {{10, 65}, {15, 66}, {20, 67}}, false},
      {21, R::Subtraction, "□.□□ − □ = □.□□", GenerateHundredthsMinusWhole, {{10, 68}, {15, 69}, {20, 70}}, false},
      {22, R::Subtraction, "□.□ − □.□□ = □.□□", GenerateTenthsMinusHundredths, {{10, 71}, {15, 72}, {20, 73}}, false},
      {23, R::Subtraction, "□ − □.□□ = □.□□", GenerateWholeMinusHundredths, {{10, 74}, {15, 75}, {20, 76}}, false},
      {24, R::Subtraction, "総合", GenerateMixedSubtractions, {{10, 77}, {15, 78}, {20, 79}, {30, 80}}, true},
      {25, R::Subtraction, "含整数部分大", GenerateLargeSubtractions, {{10, 81}, {15, 82}, {20, 83}, {30, 84}}, false},
      // ＋−混合
      {26, R::Mixed, "＋−混合", GenerateMixedAdditionsAndSubtractions, {{10, 85}, {15, 86}, {20, 87}, {30, 88}}, false},
      {27, R::Mixed, "±混合整数大", GenerateLargeAdditionsAndSubtractions, {{15, 89}, {20, 90}, {30, 91}}, false},
      // 小数かけざん
      {31, R::Multiplication, "0.□ × 0.□", GenerateTenthsTimesTenths, {{6, 92}, {12, 94}, {20, 95}}, false},
      {32, R::Multiplication, "0.□ × □", GenerateTenthsTimesWhole, {{6, 96}, {12, 97}, {20, 98}}, false},
      {38, R::Multiplication, "□ × 0.□", GenerateWholeTimesTenths, {{6, 99}, {12, 100}, {20, 101}}, false},
      {42, R::Multiplication, "0.□ × 0.□ (white zeros)", GeneratePureTenthsTimesPureTenths,
       {{6, 123}, {12, 124}, {20, 125}}, false},
      {33, R::Multiplication, "総合", GenerateMixedTenthsMultiplications, {{6, 102}, {12, 103}, {20, 104}}, true},
      {34, R::Multiplication, "0.0□ × 0.0□", GenerateHundredthsTimesHundredths,
       {{6, 105}, {12, 106}, {20, 107}}, false},
      {35, R::Multiplication, "0.0□ × 0.□", GenerateHundredthsTimesTenths, {{6, 108}, {12, 109}, {20, 110}}, false},
      {36, R::Multiplication, "0.0□ × □", GenerateHundredthsTimesWhole, {{6, 111}, {12, 112}, {20, 113}}, false},
      {39, R::Multiplication, "0.□ × 0.0□", GenerateTenthsTimesHundredths, {{6, 114}, {12, 115}, {20, 116}}, false},
      {40, R::Multiplication, "□ × 0.0□", GenerateWholeTimesHundredths, {{6, 117}, {12, 118}, {20, 119}}, false},
      {37, R::Multiplication, "総合", GenerateMixedHundredthsMultiplications, {{6, 120}, {12, 121}, {20, 122}}, true},
      {43, R::Multiplication, "00.00 × 00.00", GenerateLargeMultiplications, {{6, 126}, {12, 127}, {20, 128}}, false},
      // 小数わりざん
      {45, R::Division, "□□.□ ÷ □", GenerateTenthsByDigit, {{6, 130}, {9, 131}, {20, 132}}, false},
      {46, R::Division, "□□.□□ ÷ □□", GenerateHundredthsByTwoDigits, {{6, 133}, {9, 134}, {20, 135}}, false},
      {47, R::Division, "わり切れるまでわり進む", GenerateDivisionsUntilEven, {{6, 136}, {9, 137}, {20, 138}}, false},
      {48, R::Division, "一の位までの商とあまりを求める", GenerateWholeQuotientsWithRemainder, {{6, 139}, {9, 140}, {20, 141}}, false},
      {49, R::Division, "十分の一の位までの商とあまりを求める", GenerateTenthsQuotientsWithRemainder,
       {{6, 142}, {9, 143}, {20, 144}}, false},
      {50, R::Division, "商は四捨五入して十分の一の位までのがい数で求める", GenerateQuotientsRoundedToTenths,
       {{6, 145}, {9, 146}, {20, 147}}, false},
  };
  return table;
}

}  // namespace

// Each row's name on the command line, its heading and the family its generators set, in the
// order of CategoryRow.
struct RowEntry {
  std::string_view name;
  std::string_view heading;
  // The first three rows share AddSub, so a family does not lead back to a single row.
  Family family;
};
// Indexed by the enumerator's value, so the order must match CategoryRow: Mixed is 2 and takes the
// third entry. A new row needs its entry at the same position.
constexpr RowEntry kRows[] = {
    {"addition", "小数たしざん", Family::AddSub},
    {"subtraction", "小数ひきざん", Family::AddSub},
    {"mixed", "＋−混合", Family::AddSub},
    {"multiplication", "小数かけざん", Family::Multiply},
    {"division", "小数わりざん", Family::Divide},
};

// The view refers to a string literal, so it stays valid after the call.
std::string_view RowName(CategoryRow row) { return kRows[static_cast<int>(row)].name; }

std::string_view RowHeading(CategoryRow row) { return kRows[static_cast<int>(row)].heading; }

// Category 26 stands in Mixed, index 2, and so gives AddSub.
Family FamilyOf(const Category& category) { return kRows[static_cast<int>(category.row)].family; }

// A view of the table without a copy, in the order written there.
std::span<const Category> Categories() { return Table(); }

// Searches instead of indexing, since the numbers have gaps and are out of order.
const Category* FindCategory(int number) {
  // Bound by reference so that &c points into the table; the address of a copy would dangle after
  // the return.
  for (const Category& c : Table())
    if (c.number == number) return &c;
  // Reached for a number without an entry, such as 28 or 44; test the result before using it.
  return nullptr;
}

// Looks at the button alone and not at the request; whether the collection is selected is for the
// caller to combine with it.
bool OnlyWithCollection(const Category& category, const CountButton& button) {
  // Both tests are needed, as caption 20 occurs in the other rows too: button 132 (division, 20)
  // gives true, 95 (multiplication, 20) and 131 (division, 9) give false.
  return category.row == CategoryRow::Division && button.count == 20;
}

}  // namespace dotdrill
