// The look the window's panels share: the category pictures built into the program, the heading
// pictures above the rows and the limits, and the colours of the captions.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <string_view>

class QAbstractButton;
class QLabel;
class QWidget;

namespace dotdrill {

inline const QColor kNavy(0x00, 0x00, 0x80);
inline const QColor kGreen(0x00, 0x80, 0x00);
inline const QColor kRed(0xff, 0x00, 0x00);
inline const QColor kGray(0x80, 0x80, 0x80);

inline QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The picture Image<n> built into the program.
QPixmap Artwork(int image);

void SetCaptionColour(QAbstractButton* button, const QColor& colour);

// A heading picture: no click of its own.
QLabel* Heading(int image, QWidget* parent);

}  // namespace dotdrill
