#include "platform/qt/canvas_target.h"

#include <QByteArray>
#include <QPainter>

#include "platform/qt/output_file.h"
#include "platform/qt/pdf_compaction.h"

namespace dotdrill::qt {

void CanvasTarget::Abandon(QPainter& painter) {
  if (painter.isActive()) painter.end();
}

void WriteCompacted(OutputFile& file, const QByteArray& pdf) {
  const std::optional<QByteArray> compacted = CompactPdf(pdf);
  file.write(compacted ? *compacted : pdf);
}

}  // namespace dotdrill::qt
