/*
 * Marks the dark pixels in a flat array, row after row, then floods it group by group and grows
 * one box over the groups that are large enough. Right and bottom lie one past the last ink pixel,
 * so right - left is the ink's width.
 */
#include "platform/qt/ink_measure.h"

#include <algorithm>
#include <vector>

namespace dotdrill::qt {

InkBox MeasureInk(const QImage& image) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  const int w = grey.width(), h = grey.height();
  InkBox box;
  box.width = w;
  box.height = h;
  std::vector<char> ink(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    const uchar* line = grey.constScanLine(y);
    for (int x = 0; x < w; ++x) ink[static_cast<std::size_t>(y) * w + x] = line[x] < kInkThreshold;
  }
  // Each group of touching ink pixels, found by a flood from its first pixel; a group that is
  // large enough widens the box.
  std::vector<char> seen(ink.size(), 0);
  std::vector<int> stack, group;
  bool any = false;
  for (int start = 0; start < w * h; ++start) {
    if (!ink[start] || seen[start]) continue;
    group.clear();
    stack.assign(1, start);
    seen[start] = 1;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      group.push_back(at);
      const int x = at % w, y = at / w;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          // Without the check on nx, a step past the right edge would land on the next row's first
          // pixel.
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const int n = ny * w + nx;
          if (ink[n] && !seen[n]) {
            // Marked when pushed, not when popped, so that a pixel with several ink neighbours
            // enters the group once and group.size() is its true pixel count.
            seen[n] = 1;
            stack.push_back(n);
          }
        }
    }
    if (static_cast<int>(group.size()) < kSpeckPixels) continue;
    for (const int at : group) {
      const int x = at % w, y = at / w;
      // The first kept pixel sets all four edges; when no group is kept, they stay as InkBox
      // initialises them.
      if (!any) {
        box.left = x, box.top = y, box.right = x + 1, box.bottom = y + 1;
        any = true;
      }
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

}  // namespace dotdrill::qt
