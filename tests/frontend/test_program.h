#pragma once
// The main window with its viewport windows over a fresh program folder, a
// recorder for its messages and scripted answers for its file and colour
// dialogs: the front-end tests drive the program through it.
#include <QAction>
#include <filesystem>
#include <fstream>
#include <optional>

#include "frontend/main_window.h"
#include "frontend/viewport_form.h"
#include "platform/user_messages.h"
#include "tests/support/test_folder.h"

namespace frontend_test {

namespace fs = std::filesystem;
using frontend::TMainWindow;

/// A program folder with an empty "solvers" folder and one task type.
inline test_support::TestFolder freshFolder(const std::string& name) {
  test_support::TestFolder dir("frontend_" + name);
  fs::create_directories(dir / "solvers");
  std::ofstream(dir / "torvis_tasks.ini")
      << "[Плоская задача]\nTriangulator=\nSolver=\nPostprocessor=\n";
  return dir;
}

struct Program {
  test_support::TestFolder scratch;
  fs::path folder;
  model::Object_2D model;
  frontend::EditingState state;
  platform::RecordingMessages messages;
  std::optional<frontend::FileDialogAnswer> fileAnswer;
  std::vector<frontend::FileDialogRequest> fileRequests;
  std::optional<QColor> colorAnswer;
  std::unique_ptr<TMainWindow> window;

  explicit Program(const std::string& name) : scratch(freshFolder(name)), folder(scratch.path()) {
    frontend::ProgramContext c;
    c.model = &model;
    c.state = &state;
    c.messages = &messages;
    c.exeFolder = folder.string() + "/";
    c.askForTaskTypes = false;
    c.chooseFile = [this](const frontend::FileDialogRequest& r) {
      fileRequests.push_back(r);
      return fileAnswer;
    };
    c.chooseColor = [this](QColor) { return colorAnswer; };
    window = std::make_unique<TMainWindow>(c);
    window->createViewPorts();
  }
  ~Program() { window.reset(); }
  void square() {
    model.Vertices.add(0, 0, 0);
    model.Vertices.add(10, 0, 0);
    model.Vertices.add(10, 10, 0);
    model.Vertices.add(0, 10, 0);
    for (int i = 1; i <= 4; ++i) model.Edges.add(i, i % 4 + 1);
  }
  void areas(std::initializer_list<const char*> names) {
    for (const char* n : names) model.Areas.addPoint(false, n, 5, 5);
    window->areasWindow()->ToolPanel->rebuildList();
  }
  QAction* act(const char* name) { return window->action(QString::fromUtf8(name)); }
};

}  // namespace frontend_test
