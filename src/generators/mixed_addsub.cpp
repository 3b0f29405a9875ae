#include "generators/mixed_addsub.h"

#include "generators/addition.h"
#include "generators/fill_steps.h"
#include "generators/mix_categories.h"
#include "generators/subtraction.h"

namespace dotdrill {

void GenerateMixedAdditionsAndSubtractions(const GeneratorArgs& args) {
  MixCategories(args, {GenerateTenthsPlusTenths, GenerateTenthsPlusTenthsAcrossOne, GenerateTenthsPlusWhole,
                       GenerateTenthsPlusTenthsToWhole, GenerateHundredthsPlusHundredths, GenerateHundredthsPlusTenths,
                       GenerateHundredthsPlusWhole, GenerateHundredthsPlusHundredthsToTenths,
                       GenerateHundredthsPlusHundredthsToWhole, GenerateTenthsMinusTenths,
                       GenerateTenthsMinusTenthsAcrossOne, GenerateTenthsMinusWhole, GenerateTenthsMinusTenthsToWhole,
                       GenerateWholeMinusTenths, GenerateHundredthsMinusHundredths, GenerateHundredthsMinusTenths,
                       GenerateHundredthsMinusWhole, GenerateTenthsMinusHundredths, GenerateWholeMinusHundredths});
}

std::int32_t DrawGrowingOperands(RandomSource& random, std::int32_t slot, Problem& m) {
  std::int32_t attempts = 0;
  do {
    ++attempts;
    // Two statements each, so the draws come in their fixed order: r and its values, then the
    // growing term.
    m.operand1 = DrawLargeOperand(random, m.operand1);
    m.operand1 = m.operand1 + random.Random(100 * slot);
    m.operand2 = DrawLargeOperand(random, m.operand2);
    m.operand2 = m.operand2 + random.Random(80 * slot);
  } while ((m.operand1 % 100 == 0 && m.operand2 % 100 == 0) || m.operand1 < 2 || m.operand2 < 2);
  return attempts;
}

void GenerateLargeAdditionsAndSubtractions(const GeneratorArgs& args) {
  args.request.family = Family::AddSub;
  args.request.lines_per_problem = 4;
  RandomSource& random = args.random;
  for (std::int32_t slot = 1; slot <= 1000; ++slot) {
    // Each slot's draws start from a zeroed record, so that a kept value (r = 2) on the first
    // attempt is 0 and the category never depends on what an earlier category left in the store.
    Problem drawn;
    DrawGrowingOperands(random, slot, drawn);
    const bool add = random.Random(2) == 1;
    // For a subtraction the drawn first operand becomes the difference.
    const std::int32_t operand1 = add ? drawn.operand1 : drawn.operand1 + drawn.operand2;
    WriteProblemAt(args, slot, AddSubProblem(operand1, drawn.operand2, add ? kAdd : kSubtract));
  }
}

}  // namespace dotdrill
