// Renders the program's windows to PNG files without a display, so that
// anyone can look at the program: the main window with an example loaded,
// each viewport mode on its own, and the mesh after "Генерация разбиения"
// when the program folder has a triangulator.
//
//   torvis_screenshots <output folder> <shape file> [program folder]
//
// With TORVIS_SCREENSHOTS_SOLVE set, "Вычислить" runs after the mesh.
//
// The program folder (default: the build's dist folder) supplies the task
// registry and the materials base.
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "frontend/about_window.h"
#include "frontend/artwork.h"
#include "frontend/editing_state.h"
#include "frontend/main_window.h"
#include "frontend/mesh_tables.h"
#include "frontend/picture_widget.h"
#include "frontend/task_manager.h"
#include "frontend/viewport_form.h"
#include "materials/material_editor.h"
#include "platform/user_messages.h"

namespace {

void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

bool save(QWidget* w, const QString& file) {
  settle();
  const bool ok = w->grab().save(file);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output folder> <shape file> [program folder]\n", argv[0]);
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");  // files keep the decimal point (as the program does)
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  std::string exeFolder = argc > 3 ? argv[3] : TORVIS_DIST_DIR;
  if (exeFolder.back() != '/') exeFolder += '/';

  model::Object_2D model;
  frontend::EditingState state;
  platform::ConsoleMessages messages(true);
  platform::setMessageSink(&messages);
  frontend::ProgramContext context;
  context.model = &model;
  context.state = &state;
  context.messages = &messages;
  context.exeFolder = exeFolder;
  context.askForTaskTypes = false;
  frontend::TMainWindow main(context);
  TMaterialEditor editor(exeFolder + "Materials.mb", &main, &messages);
  main.setMaterials(&editor.materialObject(), [] {});
  main.createViewPorts();
  main.resize(1400, 900);
  main.show();
  main.activateWindow();
  settle();
  main.mdiArea()->tileSubWindows();
  if (!main.loadFile(QString::fromLocal8Bit(argv[2])))
    std::fprintf(stderr, "the example did not load cleanly\n");
  main.areasWindow()->SelectArea(1);
  bool ok = save(&main, out + "/main_window.png");

  // The mesh, when the program folder has a triangulator for the task type.
  main.buildMesh();
  ok &= save(&main, out + "/main_window_meshed.png");

  // "Вычислить" with the selected task type, when its solver is in the
  // program folder; the largest displacement found is printed.
  if (std::getenv("TORVIS_SCREENSHOTS_SOLVE")) {
    main.compute();
    double largest = 0;
    for (int i = 1; i < model.Nodes.Count(); ++i)
      if (const auto* n = model.Nodes.get(i))
        largest = std::max({largest, std::abs(n->Results[1]), std::abs(n->Results[2])});
    std::printf("largest nodal displacement after the computation: %g\n", largest);
    ok &= save(&main, out + "/main_window_solved.png");
  }

  // Each viewport window on its own, maximised inside the frame.
  const struct {
    frontend::TViewPortForm* form;
    const char* name;
  } windows[] = {{main.geometryWindow(), "geometry"},
                 {main.meshWindow(), "mesh"},
                 {main.areasWindow(), "areas"},
                 {main.resultWindow(), "results"}};
  for (const auto& w : windows) {
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
      if (sub->widget() == w.form) sub->showMaximized();
    settle();
    w.form->FitToScreen->trigger();
    if (w.form == main.areasWindow()) {
      w.form->CurrentArea = -1;
      w.form->SelectArea(1);
    }
    ok &= save(w.form, out + "/viewport_" + w.name + ".png");
  }
  main.geometryWindow()->FitToScreen->trigger();
  main.geometryWindow()->ShowNums->setChecked(true);
  ok &= save(main.geometryWindow(), out + "/viewport_geometry_numbers.png");

  // Dialogs of the main window.
  frontend::TAboutWindow about(&main);
  about.show();
  ok &= save(&about, out + "/about.png");
  about.hide();
  frontend::TMeshTableWindow elements(frontend::MeshTable::Elements, model, &main);
  elements.refill();
  elements.show();
  ok &= save(&elements, out + "/element_table.png");
  elements.hide();
  frontend::TTaskManager manager(exeFolder, messages, &main);
  manager.show();
  ok &= save(&manager, out + "/task_manager.png");
  manager.hide();

  // The four cursors and the tool bar icons, side by side on grey.
  QImage art(4 * 40 + 24 * 28, 48, QImage::Format_RGB32);
  art.fill(QColor(0xC0, 0xC0, 0xC0));
  {
    QPainter p(&art);
    for (int n = 1; n <= 4; ++n)
      p.drawPixmap(4 + 40 * (n - 1), 8, frontend::programCursor(n).pixmap());
    for (int i = 0; i <= static_cast<int>(frontend::ToolIcon::AxisUz); ++i)
      p.drawPixmap(164 + 28 * i, 12,
                   frontend::toolIcon(static_cast<frontend::ToolIcon>(i)).pixmap(24, 24));
  }
  ok &= art.save(out + "/cursors_and_icons.png");
  platform::setMessageSink(nullptr);
  return ok ? 0 : 1;
}
