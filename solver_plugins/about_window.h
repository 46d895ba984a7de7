#pragma once
// TAbout: the About window of a solver plug-in ("Об авторе модуля..."): the
// shared plug-in About window with the solver's title and description.
#include "plugin_host/plugin_about_window.h"
#include "solver_plugins/solver_kind.h"

namespace solver_plugins {

class TAbout : public plugin_host::TPluginAbout {
  Q_OBJECT
 public:
  explicit TAbout(SolverKind kind, QWidget* parent = nullptr);
};

}  // namespace solver_plugins
