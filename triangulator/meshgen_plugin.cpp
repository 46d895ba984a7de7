// The exports of the mesh generator plug-in solvers/meshgen.slv. The host
// calls BuildMesh2D with the solvers folder as the current directory, so the
// settings file is opened by its bare name.
#include <QApplication>
#include <exception>
#include <string>

#include "platform/user_messages.h"
#include "plugin_host/plugin_contract.h"
#include "triangulator/about_window.h"
#include "triangulator/mesh_options_file.h"
#include "triangulator/model_mesh.h"
#include "triangulator/options_window.h"

namespace {

/// Windows need the host's QApplication; without one (a headless host) the
/// window entries do nothing.
bool haveWidgets() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void showOptionsWindow() {
  if (!haveWidgets()) return;
  mesher::TMeshOptions window(".");
  window.exec();
}

}  // namespace

TORVIS_PLUGIN_EXPORT bool ISSOLVER() {
  return false;
}
TORVIS_PLUGIN_EXPORT bool ISMESHGENERATOR() {
  return true;
}
TORVIS_PLUGIN_EXPORT int GETTASKTYPE() {
  return 0;
}
TORVIS_PLUGIN_EXPORT int GETDIMNUM() {
  return 2;
}
TORVIS_PLUGIN_EXPORT int GetVerMajor() {
  return TORVIS_VERSION_MAJOR;
}
TORVIS_PLUGIN_EXPORT int GetVerMinor() {
  return TORVIS_VERSION_MINOR;
}

TORVIS_PLUGIN_EXPORT void GETDESCRIPTION(std::string* description) {
  if (description)
    *description = "Генератор треугольных разбиений плоских областей (Делоне с ограничениями)";
}

TORVIS_PLUGIN_EXPORT void ABOUT() {
  if (!haveWidgets()) return;
  mesher::TMeshAbout window(TORVIS_VERSION_MAJOR, TORVIS_VERSION_MINOR);
  window.exec();
}

TORVIS_PLUGIN_EXPORT void SetOptions() {
  showOptionsWindow();
}
TORVIS_PLUGIN_EXPORT void SetConfiguration() {
  showOptionsWindow();
}

TORVIS_PLUGIN_EXPORT void Solve2D(model::Object_2D** /*model*/) {
  platform::messageSink().show(mesher::kMessageCaption,
                               "Модуль строит только разбиения и не решает задач.");
}

TORVIS_PLUGIN_EXPORT void BuildMesh2D(model::Object_2D** model) {
  if (model == nullptr || *model == nullptr) return;
  platform::UserMessages& messages = platform::messageSink();
  try {
    const mesher::OptionsRead read = mesher::readMeshOptions(mesher::kOptionsFileName);
    if (!read.problem.empty())
      messages.show(mesher::kMessageCaption, read.problem, platform::UserMessages::Icon::Warning);
    mesher::buildModelMesh(**model, read.options, messages);
  } catch (const std::exception& e) {
    messages.show(mesher::kMessageCaption, std::string("Ошибка построения разбиения: ") + e.what(),
                  platform::UserMessages::Icon::Error);
  }
}
