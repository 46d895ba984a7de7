#pragma once
// TMeshAbout: the triangulator's About window ("Об авторе модуля..."): the
// shared plug-in About window with the mesh generator's texts.
#include "plugin_host/plugin_about_window.h"

namespace mesher {

class TMeshAbout : public plugin_host::TPluginAbout {
  Q_OBJECT
 public:
  TMeshAbout(int versionMajor, int versionMinor, QWidget* parent = nullptr);
};

}  // namespace mesher
