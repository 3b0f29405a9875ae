/*
 * Supplies the default cleanup that targets may override.
 */
#include "platform/qt/canvas_target.h"

#include <QPainter>

namespace dotdrill::qt {

void CanvasTarget::Abandon(QPainter& painter) {
  // Qt warns when an inactive painter is ended.
  if (painter.isActive()) painter.end();
}

}  // namespace dotdrill::qt
