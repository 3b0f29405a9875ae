/*
 * Splits a document's index in the run into its sheet number and its kind.
 */
#include "control/run_documents.h"

namespace dotdrill {

std::int32_t DocumentsPerSheet(const RequestState& request) {
  return 1 + (request.separate_answer_sheet ? 1 : 0) + (request.red_answers ? 1 : 0);
}

RunDocument DocumentOfRun(const RequestState& request, std::int32_t index) {
  const std::int32_t per_sheet = DocumentsPerSheet(request);
  // Zero or fewer counts as one sheet, so the modulo below never divides by zero.
  const std::int32_t sheets = request.sheets > 0 ? request.sheets : 1;
  RunDocument document;
  document.sheets = sheets;
  // With 2 documents per sheet and 3 sheets, index 7 gives 7 / 2 = 3, which wraps to sheet 1.
  document.sheet = (index / per_sheet) % sheets + 1;
  const std::int32_t within = index % per_sheet;
  if (within == 0)
    document.kind = DocumentKind::Problems;
  else if (within == 1 && request.separate_answer_sheet)
    document.kind = DocumentKind::Answers;
  else
    document.kind = DocumentKind::RedCopy;
  return document;
}

}  // namespace dotdrill
