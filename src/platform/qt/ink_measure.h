// Measures a picture's ink in its artwork: the box of its pixels darker than mid-grey, with
// specks of a few pixels left out. The ink box table of the core is made and checked with it.
#pragma once

#include <QImage>

#include "platform/ink_boxes.h"

namespace dotdrill::qt {

// The ink box of `image`: its pixels whose grey is below kInkThreshold, without the groups of
// fewer than kSpeckPixels such pixels (touching side or corner).
InkBox MeasureInk(const QImage& image);

}  // namespace dotdrill::qt
