// The decoded glyph pictures: every dotdrill::Picture as a QImage, read from the artwork embedded
// in the program (artwork/glyphs.qrc) through Qt's image readers. All pictures are decoded once
// per process, on first use, into 8-bit grey images that never change afterwards; callers get
// references to those same objects, so a PDF writer that caches images by QImage::cacheKey()
// embeds each picture once per file. Safe to call from any thread after QImage is usable.
#pragma once

#include <QImage>
#include <QString>

#include "platform/picture.h"

namespace dotdrill::qt {

// The picture's path among the embedded resources (":/glyphs/digit0.png"), or empty for None.
QString PictureResourcePath(Picture picture);

// The decoded picture; a null image for Picture::None or a picture that failed to decode.
const QImage& PictureImage(Picture picture);

}  // namespace dotdrill::qt
