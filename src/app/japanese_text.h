// The Japanese face and Qt's own Japanese translations for the whole application, so that kanji
// take their Japanese shapes and Qt's dialogs speak Japanese.
#pragma once

namespace dotdrill {

// Sets the application font to a Japanese face when the system has one, so that kanji take
// their Japanese shapes. Call once after the QApplication exists.
void UseJapaneseFont();

// Installs Qt's own Japanese translations (qtbase_ja from Qt's translations folder), so that the
// printer setup, the file dialog and the message boxes speak Japanese. Returns false, leaving
// Qt's English, when the translations are not installed. Call once after the QApplication exists.
bool UseJapaneseQtTranslations();

}  // namespace dotdrill
