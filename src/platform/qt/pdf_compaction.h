// A smaller copy of a PDF file as Qt's PDF writer makes it, showing the same pages.
//
// Qt's writer stores every picture as 24-bit colour: JPEG, or deflated RGB when the painter asks
// for lossless pictures. The glyph pictures are grey, so their three channels are the same bytes
// three times, and JPEG adds its tables and its artefacts to every one. CompactPdf turns each
// deflated RGB picture whose pixels are all grey into an 8-bit grey picture (the same pixels, a
// third of the samples), and deflates every other deflated stream again at zlib's highest level
// when that comes out smaller. (PNG row predictors were tried on the glyph pictures: they make
// them larger.) Each stream's length goes into its dictionary instead of an object of its own,
// the other small objects Qt writes in plain text (pages, their resources) go deflated into one
// object stream, and the cross-reference table becomes a deflated cross-reference stream: the
// copy is a PDF 1.5 file.
#pragma once

#include <QByteArray>

#include <optional>

namespace dotdrill::qt {

// The compacted copy of `pdf`, or nothing when the file is not laid out as Qt's writer lays it
// out (one cross-reference section, each object where the table says, each stream of its
// stated length, a trailer naming the catalog): the caller then keeps the file as it is.
std::optional<QByteArray> CompactPdf(const QByteArray& pdf);

}  // namespace dotdrill::qt
