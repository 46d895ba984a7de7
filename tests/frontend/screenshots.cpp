// Renders the program's windows to PNG files without a display, so that
// anyone can look at the program: the main window with an example loaded,
// each viewport mode on its own, and the mesh after "Генерация разбиения"
// when the program folder has a triangulator.
//
//   torvis_screenshots <output folder> <shape file> [program folder]
//
// With TORVIS_SCREENSHOTS_SOLVE set, "Вычислить" runs after the mesh, and
// the result window is shown with a field, the deformed shape, a stress after
// the post-processor, a mode shape of the eigenfrequency task and the plot
// window of the frequency-response task.
//
// The program folder (default: the build's dist folder) supplies the task
// registry and the materials base.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "frontend/about_window.h"
#include "frontend/artwork.h"
#include "frontend/edge_properties.h"
#include "frontend/editing_state.h"
#include "frontend/ellipse_dialog.h"
#include "frontend/geometry_tool_windows.h"
#include "frontend/impedance_window.h"
#include "frontend/info_panel.h"
#include "frontend/line_dialog.h"
#include "frontend/rectangle_dialog.h"
#include "frontend/vertex_properties.h"
#include "frontend/main_window.h"
#include "frontend/mesh_tables.h"
#include "frontend/picture_widget.h"
#include "frontend/task_manager.h"
#include "frontend/viewport_form.h"
#include "frontend/postproc_panel.h"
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

/// A window and a tool window beside it (top-level windows are grabbed
/// apart; the picture puts them where the screen shows them).
bool saveWithTool(QWidget* w, QWidget* tool, const QString& file) {
  settle();
  const QPixmap a = w->grab(), b = tool->grab();
  const QPoint at = tool->pos() - w->mapToGlobal(QPoint(0, 0));
  const QRect all = QRect(QPoint(0, 0), a.size()).united(QRect(at, b.size()));
  QImage image(all.size(), QImage::Format_RGB32);
  image.fill(QColor(0x80, 0x80, 0x80));
  {
    QPainter p(&image);
    p.drawPixmap(-all.topLeft(), a);
    p.drawPixmap(at - all.topLeft(), b);
  }
  const bool ok = image.save(file);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
  return ok;
}

void mouse(QWidget* picture, QEvent::Type type, QPoint at) {
  QMouseEvent e(type, QPointF(at), picture->mapToGlobal(QPointF(at)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(picture, &e);
}

QPoint pixelOf(frontend::ViewPort& view, const model::VertexRecord& v) {
  return {view.WorldToScreenX(static_cast<double>(v.X)),
          view.WorldToScreenY(static_cast<double>(v.Y))};
}

/// The editing of the geometry window: a picked point with its property
/// window, an edge with its window, a selection band and a point being
/// moved (both caught before the release), and the shape dialogs.
bool saveEditing(frontend::TMainWindow& main, const QString& out) {
  auto* form = main.geometryWindow();
  for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
    if (sub->widget() == form) sub->showNormal();
  main.mdiArea()->tileSubWindows();
  settle();
  form->FitToScreen->trigger();
  frontend::ViewPort& view = form->viewPort();
  QWidget* picture = form->picture();
  auto* tools = main.toolWindows();
  bool ok = true;
  const auto* v = view.Model->Vertices.get(1);
  if (!v) return false;
  main.pressTool(frontend::dtVertex);
  main.pressMode(frontend::eaSelect);
  const QPoint p1 = pixelOf(view, *v);
  mouse(picture, QEvent::MouseButtonPress, p1);
  mouse(picture, QEvent::MouseButtonRelease, p1);
  ok &= saveWithTool(form, static_cast<QWidget*>(tools->vertexWindow()),
                     out + "/editing_point_window.png");
  main.pressTool(frontend::dtSegment);
  if (const auto* e = view.Model->Edges.get(1)) {
    const auto* s = view.Model->Vertices.get(e->Start);
    const auto* t = view.Model->Vertices.get(e->End);
    const QPoint mid = (pixelOf(view, *s) + pixelOf(view, *t)) / 2;
    mouse(picture, QEvent::MouseButtonPress, mid);
    mouse(picture, QEvent::MouseButtonRelease, mid);
    ok &= saveWithTool(form, static_cast<QWidget*>(tools->edgeWindow()),
                       out + "/editing_edge_window.png");
  }
  main.pressTool(frontend::dtVertex);
  const QPoint corner(8, 8), far(picture->width() / 2, picture->height() / 2);
  mouse(picture, QEvent::MouseButtonPress, corner);
  mouse(picture, QEvent::MouseMove, (corner + far) / 2);
  mouse(picture, QEvent::MouseMove, far);
  ok &= save(form, out + "/editing_band.png");
  mouse(picture, QEvent::MouseButtonRelease, far);
  main.pressMode(frontend::eaMove);
  mouse(picture, QEvent::MouseButtonPress, p1);
  mouse(picture, QEvent::MouseMove, p1 + QPoint(15, -10));
  mouse(picture, QEvent::MouseMove, p1 + QPoint(30, -25));
  ok &= save(form, out + "/editing_move.png");
  mouse(picture, QEvent::MouseButtonRelease, p1 + QPoint(30, -25));
  main.undo();
  main.pressMode(frontend::eaSelect);
  for (auto [tool, name] : {std::pair{frontend::dtSegment, "line"},
                            std::pair{frontend::dtRect, "rectangle"},
                            std::pair{frontend::dtCircle, "ellipse"}}) {
    main.pressTool(tool);
    QWidget* dialog = tool == frontend::dtSegment ? static_cast<QWidget*>(tools->lineDialog())
                      : tool == frontend::dtRect
                          ? static_cast<QWidget*>(tools->rectangleDialog())
                          : static_cast<QWidget*>(tools->ellipseDialog());
    ok &= save(dialog, out + "/dialog_" + name + ".png");
  }
  main.pressTool(frontend::dtVertex);
  main.pressMode(frontend::eaSelect);
  return ok;
}

/// Selects the task type `name` in the main window's selector (false when
/// the registry has none of that name).
bool chooseTaskType(frontend::TMainWindow& main, const char* name) {
  const int index = main.taskTypeSelector()->findText(QString::fromUtf8(name));
  if (index < 0) return false;
  main.taskTypeSelector()->setCurrentIndex(index);
  return true;
}

/// Selects quantity `name` in the result window's list.
void chooseQuantity(frontend::TPostProcPanel* panel, const char* name) {
  const auto found = panel->TargetValue->findItems(name, Qt::MatchExactly);
  if (!found.isEmpty()) panel->TargetValue->setCurrentItem(found.first());
}

/// The result window maximised: the first quantity with its scale, the field
/// on the deformed shape, the deformed mesh alone, a stress after the
/// post-processor, and the second mode shape of the eigenfrequency task.
bool saveResults(frontend::TMainWindow& main, const QString& out) {
  frontend::TViewPortForm* form = main.resultWindow();
  frontend::TPostProcPanel* panel = form->PostProcPanel;
  for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
    if (sub->widget() == form) sub->showMaximized();
  settle();
  form->FitToScreen->trigger();
  chooseQuantity(panel, "V");
  panel->ShowScale->setChecked(true);
  bool ok = save(form, out + "/result_field.png");
  panel->ShowDeform->setChecked(true);
  panel->DeformChart->setChecked(true);
  panel->Deform_FE->setChecked(true);
  form->RefreshBtn->trigger();
  ok &= save(form, out + "/result_field_deformed.png");
  panel->DeformChart->setChecked(false);
  form->RefreshWindow();
  ok &= save(form, out + "/result_deformed_mesh.png");
  panel->ShowDeform->setChecked(false);
  main.postprocess();
  chooseQuantity(panel, "Ti");
  form->RefreshBtn->trigger();
  ok &= save(form, out + "/result_stress.png");
  if (chooseTaskType(main, "Осесимметричная задача на собственные частоты")) {
    main.compute();
    settle();
    if (panel->EigenList->count() > 1) {
      panel->ShowDeform->setChecked(true);
      panel->EigenList->setCurrentRow(1);
      emit panel->EigenList->itemClicked(panel->EigenList->item(1));
      ok &= save(form, out + "/result_mode2_mesh.png");
      chooseQuantity(panel, "V");
      panel->DeformChart->setChecked(true);
      form->RefreshBtn->trigger();
      ok &= save(form, out + "/result_mode2_field.png");
      panel->ShowDeform->setChecked(false);
      panel->DeformChart->setChecked(false);
    } else {
      std::fprintf(stderr, "the eigenfrequency task gave no second mode\n");
    }
  }
  if (chooseTaskType(main, "Осесимметричная задача о частотной характеристике")) {
    main.compute();
    settle();
    if (frontend::TImpedanceWindow* plot = main.impedanceWindow()) {
      plot->resize(1200, 650);
      ok &= save(plot, out + "/impedance_window.png");
    } else {
      std::fprintf(stderr, "the frequency-response task opened no plot window\n");
      ok = false;
    }
  }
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
  main.areasWindow()->ToolPanel->SelectArea(1);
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
            w.form->ToolPanel->SelectArea(1);
    }
    ok &= save(w.form, out + "/viewport_" + w.name + ".png");
  }
  if (std::getenv("TORVIS_SCREENSHOTS_SOLVE")) ok &= saveResults(main, out);
  main.geometryWindow()->FitToScreen->trigger();
  main.geometryWindow()->ShowNums->setChecked(true);
  ok &= save(main.geometryWindow(), out + "/viewport_geometry_numbers.png");
  main.geometryWindow()->ShowNums->setChecked(false);
  ok &= saveEditing(main, out);

  // The windows cascaded, and the coordinate panel over the frame.
  main.action(QString::fromUtf8("Разместить каскадом"))->trigger();
  ok &= save(&main, out + "/main_window_cascaded.png");
  main.mdiArea()->tileSubWindows();
  main.action(QString::fromUtf8("Информационная панель"))->setChecked(true);
  main.geometryWindow()->viewPort().PointerMoved(-0.0123456789012345, 1234.56789012345);
  ok &= saveWithTool(&main, main.infoPanel(), out + "/main_window_info_panel.png");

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
