// What each document of a print run is: which sheet of the run it belongs to, and whether it is
// the sheet's problems, its separate answer sheet or its red answer copy. A run prints, for each
// sheet in turn, the problems, then the answer sheet when one is asked for, then the red copy
// when one is asked for; the job titles and the page range of the print setup go by it.
#pragma once

#include <cstdint>

#include "context/request_state.h"

namespace dotdrill {

enum class DocumentKind {
  Problems,  // the sheet itself
  Answers,   // 答え別紙: the sheet's answers on a page of their own
  RedCopy,   // 赤字の答え: the sheet again with its answers written in red
};

struct RunDocument {
  std::int32_t sheet = 1;   // from 1
  std::int32_t sheets = 1;  // the run's 枚数
  DocumentKind kind = DocumentKind::Problems;
};

// The documents each sheet of `request` prints: 1 to 3.
std::int32_t DocumentsPerSheet(const RequestState& request);

// Document `index` (from 0) of a run of `request`. A run of several forms repeats the sheets for
// each form.
RunDocument DocumentOfRun(const RequestState& request, std::int32_t index);

}  // namespace dotdrill
