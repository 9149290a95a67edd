// Qt's own texts (the file dialog, message box buttons) in Japanese, like
// the rest of the window.
#pragma once

#include <QCoreApplication>

namespace qrapp {

// Loads Qt's Japanese translation into app, whatever the desktop's language:
// the window's own texts are Japanese, and dialogs should not mix in another
// language. False when the translation is not installed (Qt's English stays).
bool InstallJapaneseQtTranslation(QCoreApplication& app);

} // namespace qrapp
