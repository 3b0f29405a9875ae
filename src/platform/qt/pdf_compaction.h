// A smaller copy of a PDF file as Qt's PDF writer makes it, showing the same pages.
//
// Qt's writer stores every picture as 24-bit colour: JPEG, or deflated RGB when the painter asks
// for lossless pictures. The glyph pictures are grey, so their three channels are the same bytes
// three times, and JPEG adds its tables and its artefacts to every one. CompactPdf turns each
// deflated RGB picture whose pixels are all grey into an 8-bit grey picture, deflated with PNG
// row predictors (the same pixels, a third of the samples), and deflates every other deflated
// stream again at zlib's highest level when that comes out smaller. Every other object is copied
// byte for byte, and the cross-reference table is made anew.
#pragma once

#include <QByteArray>

#include <optional>

namespace dotdrill::qt {

// The compacted copy of `pdf`, or nothing when the file is not laid out as Qt's writer lays it
// out (one cross-reference section, each object where the table says, each stream of its
// stated length): the caller then keeps the file as it is.
std::optional<QByteArray> CompactPdf(const QByteArray& pdf);

// `pixels` (rows of `width` 8-bit samples) deflated with a PNG predictor chosen for each row, as
// a PDF FlateDecode stream with /Predictor 15 reads it.
QByteArray DeflateWithRowPredictors(const QByteArray& pixels, int width);

}  // namespace dotdrill::qt
