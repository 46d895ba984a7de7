#pragma once
// TPluginAbout: the About window ("Об авторе модуля...") shared by the
// plug-ins. Each plug-in fills PluginAboutTexts with its own title, version,
// description and author line; a non-null picture is shown to the left of the
// title and version.
#include <QDialog>
#include <QPixmap>
#include <QString>

namespace plugin_host {

struct PluginAboutTexts {
  QString title;        ///< bold first line, label "Title"
  QString version;      ///< label "Version", e.g. "Версия 2.01"
  QString description;  ///< word-wrapped label "Description"
  QString author;       ///< label "Author"
  QPixmap picture;      ///< label "Picture"; left out when null
};

class TPluginAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TPluginAbout(const PluginAboutTexts& texts, QWidget* parent = nullptr);
};

}  // namespace plugin_host
