/*
 * Loads built-in pictures by number and gives captions and headings their shared look.
 */
#include "app/window_look.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPalette>

namespace dotdrill {

QPixmap Artwork(int image) { return QPixmap(QStringLiteral(":/categories/image%1.png").arg(image)); }

void SetCaptionColour(QAbstractButton* button, const QColor& colour) {
  // A changed copy goes back, so the other palette colours stay.
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, colour);
  button->setPalette(palette);
}

QLabel* Heading(int image, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("Image%1").arg(image));
  const QPixmap art = Artwork(image);
  // The width scales along: a 100 x 48 picture becomes 50 x 24.
  label->setPixmap(art.scaledToHeight(24, Qt::SmoothTransformation));
  label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  return label;
}

}  // namespace dotdrill
