#include "translation.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qrapp {

bool InstallJapaneseQtTranslation(QCoreApplication& app) {
  auto* translator = new QTranslator(&app); // lives as long as the application
  // qt_ja gathers qtbase_ja and the other modules' translations.
  const bool loaded =
      translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (!loaded || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

} // namespace qrapp
