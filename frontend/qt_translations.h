#pragma once
// Qt's own texts (standard buttons, file and colour dialogs, context menus
// of text fields) in Russian, like the rest of the program.
class QCoreApplication;

namespace frontend {

/// Loads Qt's Russian translation from Qt's translations folder and installs
/// it in `app`. False when the translation is not installed (Qt's texts then
/// stay English).
bool installQtTranslations(QCoreApplication& app);

}  // namespace frontend
