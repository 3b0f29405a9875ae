/*
 * Changes the running application's font and installs a translator on it; when the font family or
 * the translation file is not found, the application keeps what it had.
 */
#include "app/japanese_text.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>

namespace dotdrill {

void UseJapaneseFont() {
  const QString family = QStringLiteral("Noto Sans CJK JP");
  if (!QFontDatabase::families().contains(family)) return;
  QFont font(family);
  // Carries over the current point size.
  font.setPointSizeF(QApplication::font().pointSizeF());
  QApplication::setFont(font);
}

bool UseJapaneseQtTranslations() {
  // Parented to the application, because an installed translator has to outlive this call.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

}  // namespace dotdrill
