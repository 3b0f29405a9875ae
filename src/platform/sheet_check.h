// The soundness check of a print run: the search for pictures that a sheet cannot show as drawn.
// Every picture is opaque, so a picture drawn partly over another one erases what it covers; a
// sheet where that happens, or where a picture leaves the page or has no room at all, cannot be
// used. The rules of running into each other and of staying on the page are those of
// platform/picture_overlap.h, which the sheet layouts follow too.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sheet_recorder.h"

namespace dotdrill {

enum class SheetFaultKind : std::uint8_t {
  Overlap,     // two different pictures share at least a fifth of the smaller one's area
  OffPage,     // a picture not wholly inside the page
  Degenerate,  // an empty or inverted rectangle: the picture gets no room
  CoveredInk,  // a picture's rectangle covers a pixel or more of an earlier picture's ink
  RunTogether, // two written values side by side on a line too close to read as two
};

struct SheetFault {
  SheetFaultKind kind = SheetFaultKind::Overlap;
  int document = 0;       // from 0, in the order the documents were begun
  DrawnPicture first;     // the picture at fault; of an overlap, the one drawn first (covered);
                          // of values run together, the left value's last glyph
  DrawnPicture second;    // of an overlap, the one drawn later over it; of values run together,
                          // the right value's first glyph; otherwise equal to first
};

// "overlap", "off-page", "degenerate", "covered-ink", "run-together".
std::string_view SheetFaultKindName(SheetFaultKind kind);
// One line: "document 1: overlap: circled3 100 200 171 300 under digit4 150 200 221 300".
std::string DescribeSheetFault(const SheetFault& fault);

// Appends to `faults` every fault among the pictures of one document on a page of
// page_width x page_height, at most until `faults` holds `limit` entries:
// - each empty or inverted rectangle (Degenerate), and each other rectangle not wholly inside
//   0..page_width x 0..page_height (OffPage), in drawing order;
// - each pair of pictures that differ in picture or rectangle and whose rectangles share at
//   least a fifth of the smaller rectangle's area (Overlap). The same picture drawn again into
//   the same rectangle counts once. A decimal point beside a digit with the same top edge is
//   how a number is written (the point stands in the gap of its own line) and is not a fault.
// Pairs are found by a sweep over the pictures sorted by their top edge, not by comparing all.
void FindPictureFaults(std::span<const DrawnPicture> pictures, std::int32_t page_width, std::int32_t page_height,
                       int document, std::vector<SheetFault>& faults,
                       std::size_t limit = std::numeric_limits<std::size_t>::max());

// Appends to `faults` every draw whose opaque rectangle covers by a pixel or more the ink
// (InkRect) of an earlier, different drawing of the same document, at most until `faults` holds
// `limit` entries; the covered picture is `first`. The same picture drawn again into the same
// rectangle is one drawing; empty and inverted rectangles cover nothing.
void FindCoveredInk(std::span<const DrawnPicture> pictures, int document, std::vector<SheetFault>& faults,
                    std::size_t limit = std::numeric_limits<std::size_t>::max());

// Appends to `faults` every pair of marked values (`values`, spans of `pictures`) that stand
// side by side on one line with nothing else drawn between them and do not stand apart
// (ValuesStandApart), at most until `faults` holds `limit` entries. Each value is paired with
// the nearest value to its right on its line; a sign, a word or any other picture whose ink
// lies between them on that line keeps them apart already. A problem's circled number is paired
// only with the value before it: the one after it is its own problem's first.
void FindValuesRunTogether(std::span<const DrawnPicture> pictures, std::span<const ValueSpan> values, int document,
                           std::vector<SheetFault>& faults,
                           std::size_t limit = std::numeric_limits<std::size_t>::max());

// Every fault of every document of a recording, each on the page it was drawn on; at most
// `limit` of them.
std::vector<SheetFault> CheckSheets(const SheetRecorder& recording,
                                    std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace dotdrill
