/*
 * Loads Qt's own Russian base translation from Qt's translations folder and installs it in the
 * application.
 */
#include "frontend/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace frontend {

bool installQtTranslations(QCoreApplication& app) {
  // The application owns the translator once it is created; it is deleted again if loading fails.
  auto* translator = new QTranslator(&app);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_", folder)) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace frontend
