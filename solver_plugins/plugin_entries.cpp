// The twelve exports of a solver plug-in. This file is compiled once per
// family member with TORVIS_SOLVER_KIND naming its SolverKind.
#include <QApplication>
#include <QVariant>
#include <QWidget>

#include "platform/user_messages.h"
#include "plugin_host/plugin_contract.h"
#include "solver_plugins/about_window.h"
#include "solver_plugins/solver_kind.h"
#include "solver_plugins/solver_options.h"
#include "solver_plugins/solver_options2.h"
#include "solver_plugins/solver_params.h"
#include "solver_plugins/solver_params2.h"
#include "solver_plugins/solver_run.h"
#include "solver_plugins/sweep_options.h"

using solver_plugins::SolverKind;

namespace {

constexpr SolverKind kKind = SolverKind::TORVIS_SOLVER_KIND;

/// Windows need the host's QApplication; without one (a headless host) the
/// window entries do nothing.
bool haveWidgets() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool anyWindowVisible() {
  if (!haveWidgets()) return false;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) return true;
  return false;
}

/// While the solver program runs, the host's windows keep repainting; the
/// wait ends when the host announces that it is closing, or when the last
/// of the host's windows that were open at the start has been closed.
platform::WaitHooks waitHooks() {
  platform::WaitHooks hooks;
  const bool hadWindows = anyWindowVisible();
  hooks.pumpEvents = [] {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  };
  hooks.isClosing = [hadWindows] {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr &&
           (QCoreApplication::closingDown() || app->property(kHostClosingProperty).toBool() ||
            (hadWindows && !anyWindowVisible()));
  };
  return hooks;
}

}  // namespace

TORVIS_PLUGIN_EXPORT bool ISSOLVER() {
  return true;
}
TORVIS_PLUGIN_EXPORT bool ISMESHGENERATOR() {
  return false;
}
TORVIS_PLUGIN_EXPORT int GETTASKTYPE() {
  return 1;
}
TORVIS_PLUGIN_EXPORT int GETDIMNUM() {
  return 2;
}
TORVIS_PLUGIN_EXPORT int GetVerMajor() {
  return 1;
}
TORVIS_PLUGIN_EXPORT int GetVerMinor() {
  return 0;
}

TORVIS_PLUGIN_EXPORT void GETDESCRIPTION(std::string* description) {
  if (description) *description = solver_plugins::traitsOf(kKind).description;
}

TORVIS_PLUGIN_EXPORT void ABOUT() {
  if (!haveWidgets()) return;
  solver_plugins::TAbout window(kKind);
  window.exec();
}

TORVIS_PLUGIN_EXPORT void SetOptions() {
  if (!haveWidgets()) return;
  if (solver_plugins::traitsOf(kKind).frequencyResponse) {
    solver_plugins::TSweepOptions window(kKind == SolverKind::PlaneFreq, ".");
    window.exec();
  } else if (solver_plugins::traitsOf(kKind).eigenfrequencies) {
    solver_plugins::TSolverOptions2 window(".");
    window.exec();
  } else {
    solver_plugins::TSolverOptions window(kKind, ".");
    window.exec();
  }
}

TORVIS_PLUGIN_EXPORT void SetConfiguration() {
  if (!haveWidgets()) return;
  if (kKind == SolverKind::PlaneModes || kKind == SolverKind::AxisModes) {
    solver_plugins::TSolverParams2 window(kKind == SolverKind::PlaneModes);
    window.exec();
  } else if (kKind == SolverKind::AxisStatic) {
    solver_plugins::TSolverParams window(".");
    window.exec();
  }
}

TORVIS_PLUGIN_EXPORT void Solve2D(model::Object_2D** model) {
  if (model == nullptr || *model == nullptr) return;
  solver_plugins::runSolver(**model, kKind, waitHooks(), platform::messageSink());
}

TORVIS_PLUGIN_EXPORT void BuildMesh2D(model::Object_2D** /*model*/) {
  platform::messageSink().show("TORVIS триангулятор", "Триангулятор отсутствует");
}
