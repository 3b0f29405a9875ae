// Why a click printed nothing: the one result the print control, the count-button chain and the
// print run share, from the core up to the front ends, which word it for themselves.
#pragma once

namespace dotdrill {

enum class RunRefusal {
  None,           // nothing refused: the sheet layouts ran (and, in a print run, the sheets went out)
  NoProblems,     // the category has no problem within the request's limits
  NothingRouted,  // no family was set: the print control routes nowhere
  NeedsPortrait,  // the sheet takes only portrait paper and the page is landscape
  PageTooSmall,   // some picture would get an empty or inverted rectangle
  Unsound,        // some picture would cover another or leave the page (see RunOutcome::faults)
  NoRoomForWorking,  // a cell of the red copy has no room for its problem's working (途中の式)
};

}  // namespace dotdrill
