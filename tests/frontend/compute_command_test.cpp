// The mesh and compute commands of the main window through the real mesh
// generator and solver plug-ins and the real solver program, run in a copy
// of the program folder's "solvers" folder so that nothing is shared with
// other tests. Skipped when the build has not made those deliverables.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "frontend/edge_properties.h"
#include "frontend/geometry_tool_windows.h"
#include "frontend/impedance_window.h"
#include "frontend/main_window.h"
#include "frontend/picture_widget.h"
#include "frontend/postproc_panel.h"
#include "frontend/real_spin_box.h"
#include "frontend/vertex_properties.h"
#include "frontend/viewport_form.h"
#include "mouse_replay.h"
#include "solver_plugins/param_files.h"
#include "qt_test_app.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// A private program folder with copies of the named solvers-folder files.
struct PrivateProgramFolder {
  test_support::TestFolder scratch{"compute"};
  fs::path folder;
  bool complete = true;
  std::string missing;
  PrivateProgramFolder(std::initializer_list<const char*> files, const std::string& registry) {
    const fs::path dist = TORVIS_DIST_DIR;
    for (const char* needed : files)
      if (!fs::exists(dist / "solvers" / needed)) {
        complete = false;
        missing = needed;
        return;
      }
    folder = scratch.path();
    fs::create_directories(folder / "solvers");
    for (const char* file : files)
      fs::copy_file(dist / "solvers" / file, folder / "solvers" / file);
    // The plug-ins and programs find the shared libraries beside the folder.
    fs::create_directory_symlink(dist / "lib", folder / "lib");
    fs::copy_file(fs::path(TORVIS_SOURCE_DIR) / "data" / "Materials.mb", folder / "Materials.mb");
    std::ofstream(folder / "torvis_tasks.ini") << registry;
  }
};

struct Session {
  model::Object_2D model;
  frontend::EditingState state;
  platform::RecordingMessages messages{true};
  materials::MaterialObject base;
  std::unique_ptr<frontend::TMainWindow> window;
  explicit Session(const fs::path& folder) {
    base.openBase((folder / "Materials.mb").string());
    frontend::ProgramContext c;
    c.model = &model;
    c.state = &state;
    c.messages = &messages;
    c.exeFolder = folder.string() + "/";
    c.askForTaskTypes = false;
    window = std::make_unique<frontend::TMainWindow>(c);
    window->setMaterials(&base, [] {});
    window->createViewPorts();
  }
  bool loadDisc() {
    return window->loadFile(
        QString::fromStdString((fs::path(TORVIS_SOURCE_DIR) / "examples" / "disc.sdo").string()));
  }
  double largestDisplacement() const {
    double largest = 0;
    for (int i = 1; i < model.Nodes.Count(); ++i) {
      const auto* n = model.Nodes.get(i);
      if (!std::isfinite(n->Results[1]) || !std::isfinite(n->Results[2])) return -1;
      largest = std::max({largest, std::abs(n->Results[1]), std::abs(n->Results[2])});
    }
    return largest;
  }
};

/// Share of the result picture painted in colours of the field palette.
double paletteCoverage(frontend::TViewPortForm* form) {
  const QImage image = form->viewPort().image();
  const frontend::FieldPalette& palette = form->PostProcPanel->Renderer.Palette;
  std::set<int> colours;
  for (int i = 0; i < 64; ++i) colours.insert(palette.entry(i).color);
  long painted = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      painted += colours.count(c.red() | (c.green() << 8) | (c.blue() << 16));
    }
  return static_cast<double>(painted) / (image.width() * image.height());
}

TEST(ComputeCommand, MeshThenSolveTheDiscThroughThePlugins) {
  PrivateProgramFolder program({"meshgen.slv", "planeharm.slv", "planeharm", "postproc"},
                               "[Plane]\nTriangulator=meshgen.slv\nSolver=planeharm."
                               "slv\nPostprocessor=postproc\nMultiValue=0\n");
  if (!program.complete) GTEST_SKIP() << "not built: " << program.missing;
  Session s(program.folder);
  auto& model = s.model;
  const fs::path before = fs::current_path();
  ASSERT_TRUE(s.loadDisc());
  ASSERT_GE(model.Areas.Count(), 2);

  s.window->action(QString::fromUtf8("Генерация разбиения"))->trigger();
  EXPECT_EQ(fs::current_path(), before);
  ASSERT_GT(model.Nodes.Count(), model.Vertices.Count()) << "the mesh has inner nodes";
  EXPECT_GT(model.Elements.Count(), 2);
  for (int k = 1; k < model.Vertices.Count(); ++k) {
    EXPECT_EQ(model.Nodes.get(k)->X, model.Vertices.get(k)->X) << "mesh node k is vertex k";
    EXPECT_EQ(model.Nodes.get(k)->Y, model.Vertices.get(k)->Y);
  }

  s.window->action(QString::fromUtf8("Вычислить"))->trigger();
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_GT(s.largestDisplacement(), 0.0) << "the electrode load moves the disc";
  EXPECT_EQ(s.window->resultWindow()->PostProcPanel->EigenList->count(), 0)
      << "not a multi-value task";
  // The result window shows the first quantity right away, in palette colours.
  EXPECT_GT(paletteCoverage(s.window->resultWindow()), 0.03) << "the thin disc section";
  EXPECT_TRUE(
      s.window->statusBar()->currentMessage().startsWith(QString::fromUtf8("Расчёт завершён за ")))
      << s.window->statusBar()->currentMessage().toStdString();

  // The post-processor's quantities follow the solver's three.
  s.window->action(QString::fromUtf8("Запуск постпроцессора"))->trigger();
  frontend::TPostProcPanel* panel = s.window->resultWindow()->PostProcPanel;
  QStringList names;
  for (int i = 0; i < panel->TargetValue->count(); ++i)
    names << panel->TargetValue->item(i)->text();
  ASSERT_GE(names.size(), 6) << names.join(",").toStdString();
  EXPECT_EQ(names.mid(0, 3), (QStringList{"U", "V", "Phi"}));
  for (const char* q : {"Sxx", "Txx", "Ey", "Dy", "Ti", "Emelast", "khom"})
    EXPECT_TRUE(names.contains(q)) << q;
  EXPECT_FALSE(names.contains("Stt")) << "a plane run has no hoop components";
  // A stress field after the post-processor, saved as BMP and PNG.
  panel->TargetValue->setCurrentRow(static_cast<int>(names.indexOf("Txx")));
  s.window->resultWindow()->RefreshBtn->trigger();
  EXPECT_GT(paletteCoverage(s.window->resultWindow()), 0.03);
  for (const char* name : {"stress.bmp", "stress.png"}) {
    const QString path = QString::fromStdString((program.folder / name).string());
    panel->chooseSavePath = [path] { return std::optional<QString>(path); };
    panel->saveCommand();
    const QImage saved(path);
    EXPECT_FALSE(saved.isNull()) << name;
    EXPECT_EQ(saved.width(), s.window->resultWindow()->viewPort().image().width() + 98 + 20);
  }
  for (const auto& m : s.messages.entries) ADD_FAILURE() << m.caption << ": " << m.text;
}

/// Mesh nodes with their displacements and potential after a computation.
struct NodalResult {
  double x, y, u, v, phi;
};

std::vector<NodalResult> meshAndCompute(Session& s) {
  s.window->action(QString::fromUtf8("Генерация разбиения"))->trigger();
  s.window->action(QString::fromUtf8("Вычислить"))->trigger();
  std::vector<NodalResult> nodes;
  for (int i = 1; i < s.model.Nodes.Count(); ++i) {
    const auto* n = s.model.Nodes.get(i);
    nodes.push_back({static_cast<double>(n->X), static_cast<double>(n->Y), n->Results[1],
                     n->Results[2], n->Results[3]});
  }
  return nodes;
}

/// Draws the disc of examples/disc.sdo as a user does: a polyline with the
/// mouse, exact corners typed into the point window, potentials and the
/// axis support in the edge window, the area point and its material.
void drawTheDisc(Session& s) {
  using frontend_test::MouseReplay;
  auto* w = s.window.get();
  frontend::ViewPort& view = w->geometryWindow()->viewPort();
  // 0.05 mm per pixel, model (0, 0) at pixel (10, 30).
  view.View = frontend::ViewParams{5e-5L, 5e-5L, -5e-4L, 1.5e-3L, 0, 0};
  const MouseReplay mouse{w->geometryWindow()->picture()};
  w->action(QString::fromUtf8("Ломаная"))->trigger();
  for (auto [x, y] : {std::pair{10, 30}, {210, 30}, {210, 10}, {10, 10}, {10, 30}})
    mouse.click(x, y);
  mouse.click(10, 30, Qt::RightButton);
  ASSERT_EQ(s.model.Vertices.Count(), 5);
  ASSERT_EQ(s.model.Edges.Count(), 5);

  w->action(QString::fromUtf8("Точка"))->trigger();
  w->action(QString::fromUtf8("Выбор объекта"))->trigger();
  auto* point = w->toolWindows()->vertexWindow();
  const struct {
    int px, py;
    double x, y;
  } corners[] = {{10, 30, 0, 0}, {210, 30, 0.01, 0}, {210, 10, 0.01, 0.001}, {10, 10, 0, 0.001}};
  for (const auto& c : corners) {
    mouse.click(c.px, c.py);
    point->X->setValue(c.x);
    point->Y->setValue(c.y);
    if (c.x == 0 && c.y == 0) {
      // The centre of the lower face holds the disc axially, as in the file.
      point->Uty.box->setChecked(true);
      point->Uty.global->click();
    }
    point->OkButton->click();
  }

  w->action(QString::fromUtf8("Отрезок"))->trigger();
  auto* edge = w->toolWindows()->edgeWindow();
  auto typePotential = [edge](const char* volts) {
    edge->Phi.first->setChecked(true);
    edge->Phi.s1->editor()->selectAll();
    edge->Phi.s1->editor()->insert(volts);  // the end value follows
    edge->OkButton->click();
  };
  mouse.click(110, 30);  // the lower face
  typePotential("0");
  mouse.click(110, 10);  // the upper face
  typePotential("100");
  mouse.click(10, 20);  // the axis: no normal displacement
  edge->Un.first->setChecked(true);
  edge->OkButton->click();

  frontend::TViewPortForm* areas = w->areasWindow();
  areas->viewPort().View = view.View;
  areas->ToolPanel->AddArea->click();
  MouseReplay{areas->picture()}.click(110, 20);
  ASSERT_EQ(s.model.Areas.Count(), 2);
  areas->ToolPanel->AreaMaterialName->setCurrentIndex(
      areas->ToolPanel->AreaMaterialName->findText("PZT-4"));
  areas->ToolPanel->MaxArea->setValue(0);  // the mesh options' element size, as in the file
}

TEST(ComputeCommand, TheDiscDrawnWithTheMouseComputesAsTheShippedExample) {
  PrivateProgramFolder program(
      {"meshgen.slv", "planeharm.slv", "planeharm"},
      "[Plane]\nTriangulator=meshgen.slv\nSolver=planeharm.slv\nPostprocessor=\nMultiValue=0\n");
  if (!program.complete) GTEST_SKIP() << "not built: " << program.missing;
  Session s(program.folder);
  s.window->show();
  drawTheDisc(s);
  if (HasFatalFailure()) return;
  const auto drawn = meshAndCompute(s);
  ASSERT_TRUE(s.loadDisc());
  const auto shipped = meshAndCompute(s);
  ASSERT_EQ(drawn.size(), shipped.size());
  ASSERT_GT(drawn.size(), 4u);
  double largest = 0;
  for (const auto& n : shipped) largest = std::max({largest, std::abs(n.u), std::abs(n.v)});
  ASSERT_GT(largest, 0);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].x, shipped[i].x) << "node " << i + 1;
    EXPECT_EQ(drawn[i].y, shipped[i].y) << "node " << i + 1;
    EXPECT_NEAR(drawn[i].u, shipped[i].u, 1e-9 * largest) << "node " << i + 1;
    EXPECT_NEAR(drawn[i].v, shipped[i].v, 1e-9 * largest) << "node " << i + 1;
    EXPECT_NEAR(drawn[i].phi, shipped[i].phi, 1e-9 * 100) << "node " << i + 1;
  }
  for (const auto& m : s.messages.entries) ADD_FAILURE() << m.caption << ": " << m.text;
}

TEST(ComputeCommand, EigenfrequenciesFillTheListAndPickModes) {
  PrivateProgramFolder program({"meshgen.slv", "planemodes.slv", "modes_plane", "postproc"},
                               "[Modes]\nTriangulator=meshgen.slv\nSolver=planemodes."
                               "slv\nPostprocessor=postproc\nMultiValue=1\n");
  if (!program.complete) GTEST_SKIP() << "not built: " << program.missing;
  // The eigenvalue request as the solver's options window writes it: three
  // eigenvalues nearest to the shift 0, with their vectors.
  std::ofstream(program.folder / "solvers" / "DATA19.TXT")
      << "    0\r\n 5000\r\n   10\r\n 3000\r\n 0.10000000000000E-07\r\n 0.00000000000000E+00\r\n"
         "    3\r\n    1\r\n    1\r\n 0.00000000000000E+00\r\n 0.00000000000000E+00\r\n";
  Session s(program.folder);
  ASSERT_TRUE(s.loadDisc());
  s.window->action(QString::fromUtf8("Решить задачу"))->trigger();
  QListWidget* list = s.window->resultWindow()->PostProcPanel->EigenList;
  ASSERT_GE(list->count(), 2);
  EXPECT_TRUE(list->item(0)->text().startsWith("1) "));
  EXPECT_TRUE(list->item(1)->text().contains("E+")) << list->item(1)->text().toStdString();
  emit list->itemClicked(list->item(0));
  const double first = s.largestDisplacement();
  const double u1 = s.model.Nodes.get(s.model.Nodes.Count() - 1)->Results[1];
  emit list->itemClicked(list->item(1));
  const double u2 = s.model.Nodes.get(s.model.Nodes.Count() - 1)->Results[1];
  EXPECT_GT(first, 0.0);
  EXPECT_NE(u1, u2) << "the second mode differs from the first";

  // With the deformed shape on, picking a mode redraws its deformed mesh.
  frontend::TPostProcPanel* panel = s.window->resultWindow()->PostProcPanel;
  panel->ShowDeform->setChecked(true);
  emit list->itemClicked(list->item(0));
  const QImage mode1 = s.window->resultWindow()->viewPort().image().copy();
  emit list->itemClicked(list->item(1));
  EXPECT_NE(s.window->resultWindow()->viewPort().image(), mode1);

  // The post-processor works on the mode shown.
  const auto largestStrain = [&] {
    s.window->action(QString::fromUtf8("Запуск постпроцессора"))->trigger();
    const auto found = panel->TargetValue->findItems("Sxx", Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1);
    const int row = found.isEmpty() ? 0 : panel->TargetValue->row(found[0]);
    double largest = 0;
    for (int i = 1; i < s.model.Nodes.Count(); ++i)
      largest = std::max(largest, std::abs(s.model.Nodes.get(i)->Results[row + 1]));
    return largest;
  };
  const double strain2 = largestStrain();
  emit list->itemClicked(list->item(0));
  const double strain1 = largestStrain();
  EXPECT_GT(strain1, 0.0);
  EXPECT_NE(strain1, strain2);
  for (const auto& m : s.messages.entries) ADD_FAILURE() << m.caption << ": " << m.text;
}

}  // namespace

namespace {

// A solver program that writes zero results for many nodes and a run log
// reporting a failed factorisation: the plug-in reads the values without
// complaint, the run's files say it failed.
TEST(ComputeCommand, AFailedSolutionIsReportedAndNotDrawn) {
  PrivateProgramFolder program(
      {"meshgen.slv", "planeharm.slv", "planeharm"},
      "[Plane]\nTriangulator=meshgen.slv\nSolver=planeharm.slv\nPostprocessor=\nMultiValue=0\n");
  if (!program.complete) GTEST_SKIP() << "not built: " << program.missing;
  const fs::path solver = program.folder / "solvers" / "planeharm";
  fs::remove(solver);
  test_support::writeScript(
      solver,
      "for i in $(seq 1 20000); do echo \"$i 0.0 0.0 0.0\"; done > DEFORM.TXT\n"
      "printf 'IFLAG 1\\n' > REZULT1.TXT");
  Session s(program.folder);
  ASSERT_TRUE(s.loadDisc());
  s.window->action(QString::fromUtf8("Генерация разбиения"))->trigger();
  s.window->action(QString::fromUtf8("Вычислить"))->trigger();
  const QString status = s.window->statusBar()->currentMessage();
  EXPECT_TRUE(status.startsWith(QString::fromUtf8("Расчёт не удался: "))) << status.toStdString();
  EXPECT_TRUE(status.contains("IFLAG 1")) << status.toStdString();
  ASSERT_EQ(s.messages.entries.size(), 1u) << "one message: the plug-in said nothing";
  EXPECT_NE(s.messages.entries[0].text.find("IFLAG 1"), std::string::npos);
  EXPECT_EQ(paletteCoverage(s.window->resultWindow()), 0.0) << "no field of a failed run";
}

}  // namespace

namespace {

// The frequency-response task type through the window program: the sweep
// opens the plot window with the disc's radial resonance; a frequency
// picked on the curve gives the field in the result window, and the curve
// stays.
TEST(ComputeCommand, FrequencyResponseOpensThePlotAndAPickedFrequencyGivesTheField) {
  PrivateProgramFolder program({"meshgen.slv", "axisfreq.slv", "freq_axis"},
                               "[Sweep]\nTriangulator=meshgen.slv\nSolver=axisfreq.slv\n"
                               "Postprocessor=\nMultiValue=0\n");
  if (!program.complete) GTEST_SKIP() << "not built: " << program.missing;
  // 41 points from 60 to 200 kHz, Qm 150: the radial mode near 115 kHz.
  std::ofstream(program.folder / "solvers" / "symm_sweep.ini")
      << "0\r\n3\r\n 6.00000000000000E+04\r\n 2.00000000000000E+05\r\n41\r\n0\r\n"
         " 1.50000000000000E+02\r\n 0.00000000000000E+00\r\n 1.00000000000000E+00\r\n";
  Session s(program.folder);
  ASSERT_TRUE(s.loadDisc());
  s.window->action(QString::fromUtf8("Генерация разбиения"))->trigger();
  s.window->action(QString::fromUtf8("Вычислить"))->trigger();
  for (const auto& m : s.messages.entries) ADD_FAILURE() << m.caption << ": " << m.text;
  frontend::TImpedanceWindow* plot = s.window->impedanceWindow();
  ASSERT_NE(plot, nullptr);
  EXPECT_TRUE(plot->isVisible());
  ASSERT_EQ(plot->data().curve.size(), 41u);
  ASSERT_FALSE(plot->data().table.pairs.empty());
  const double fr = plot->data().table.pairs.front().fr;
  EXPECT_NEAR(fr * 0.02 / 2294.0, 1.0, 0.03);
  EXPECT_EQ(s.largestDisplacement(), 0.0) << "a sweep leaves the nodes alone";

  s.window->computeFieldAt(fr);
  EXPECT_GT(s.largestDisplacement(), 0.0) << "the field at the picked frequency";
  EXPECT_EQ(plot->data().curve.size(), 41u) << "the curve stays";
  EXPECT_GT(paletteCoverage(s.window->resultWindow()), 0.03);
  // The response frequency is only set for that computation.
  solver_plugins::SweepParams p;
  ASSERT_TRUE(solver_plugins::readSweepParams(program.folder / "solvers", false, p));
  EXPECT_EQ(p.responseHz, 0.0);
  EXPECT_EQ(p.points, 41);
  for (const auto& m : s.messages.entries) ADD_FAILURE() << m.caption << ": " << m.text;
}

// A fresh installation computes the six lowest modes of the shipped disc
// meshed into more than 20,000 nodes through the window's command: the
// options window's initial values (written as it writes them, with six
// eigenvalues asked for) no longer cap the size of the problem.
TEST(ComputeCommand, FreshInstallationFindsSixModesOfATwentyThousandNodeDisc) {
  PrivateProgramFolder program(
      {"meshgen.slv", "axismodes.slv", "modes_axis"},
      "[Modes]\nTriangulator=meshgen.slv\nSolver=axismodes.slv\nPostprocessor=\nMultiValue=1\n");
  if (!program.complete) GTEST_SKIP() << "not built: " << program.missing;
  std::ofstream(program.folder / "solvers" / "meshgen.ini")
      << "[Triangulator]\r\nDefaultMaxArea=3.8e-10\r\n";
  std::ofstream(program.folder / "solvers" / "DATA19.TXT")
      << "    0\r\n    0\r\n    0\r\n 3000\r\n 1.00000000000000E-08\r\n"
         " 0.00000000000000E+00\r\n    6\r\n    1\r\n    1\r\n 0.00000000000000E+00\r\n"
         " 0.00000000000000E+00\r\n";
  Session s(program.folder);
  ASSERT_TRUE(s.loadDisc());
  s.window->action(QString::fromUtf8("Решить задачу"))->trigger();
  EXPECT_GT(s.model.Nodes.Count(), 20000);
  EXPECT_EQ(s.window->resultWindow()->PostProcPanel->EigenList->count(), 6);
  for (const auto& m : s.messages.entries) ADD_FAILURE() << m.caption << ": " << m.text;
}

}  // namespace
