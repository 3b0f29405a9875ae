/*
 * Default placement of a sheet's answers, handing the records to the frame's own grid.
 */
#include "layout/worksheet_hooks.h"

#include <stdexcept>

#include "layout/answer_section.h"

namespace dotdrill {

void WorksheetHooks::DrawAnswerGrid(DrillContext& ctx, const SheetGrid& grid, const SheetAnswers& answers) {
  // The check at run start reads only this flag, so a missing override surfaces here.
  if (HasOwnAnswerGrid())
    throw std::logic_error("worksheet frame: a sheet layout with HasOwnAnswerGrid must override DrawAnswerGrid");
  DrawFrameAnswerGrid(ctx, *this, grid, answers);
}

}  // namespace dotdrill
