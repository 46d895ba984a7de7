#pragma once
// TAbout: the About window of a solver plug-in ("Об авторе модуля...").
#include <QDialog>

#include "solver_plugins/solver_kind.h"

namespace solver_plugins {

class TAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TAbout(SolverKind kind, QWidget* parent = nullptr);
};

}  // namespace solver_plugins
