/*
 * Formats page numbers into file names and recognises such names by a pattern that must change
 * with the format.
 */
#include "platform/qt/png_page_name.h"

#include <QRegularExpression>
#include <QString>

namespace dotdrill::qt {

// The field width pads but never cuts: 7 gives 007, 1000 stays 1000.
std::string PngPageName(int number) {
  return QStringLiteral("page-%1.png").arg(number, 3, 10, QChar('0')).toStdString();
}

bool IsPngPageName(std::string_view name) {
  static const QRegularExpression kPageName(QStringLiteral("^page-\\d{3,}\\.png$"));
  return kPageName.match(QString::fromUtf8(name.data(), qsizetype(name.size()))).hasMatch();
}

}  // namespace dotdrill::qt
