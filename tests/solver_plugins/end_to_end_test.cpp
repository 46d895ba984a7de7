// Whole runs through the built plug-ins (dist/solvers/*.slv), loaded by the
// host's wrapper with a fresh folder as the "solvers" folder: first with
// stand-in programs that answer with known values, then with the real
// solver programs when they have been built.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "exchange_model.h"
#include "platform/caseless_file.h"
#include "platform/ini_file.h"
#include "plugin_host/plugin_command.h"
#include "plugin_host/solver_dll.h"
#include "tests/support/loaded_library.h"
#include "tests/support/test_folder.h"

using platform::RecordingMessages;
using plugin_host::PluginEntry;
using test_support::TestFolder;
using test_support::writeFile;
using test_support::writeScript;

namespace {

std::string plugin(const std::string& name) {
  return std::string(TORVIS_SOLVERS_DIR) + "/" + name + ".slv";
}

struct Member {
  const char* plugin;
  const char* program;
  bool eigen;
};

void PrintTo(const Member& m, std::ostream* os) {
  *os << m.plugin;
}

const Member kMembers[] = {{"planemodes", "modes_plane", true},
                           {"axismodes", "modes_axis", true},
                           {"axisstatic", "static_axis", false},
                           {"planeharm", "planeharm", false},
                           {"axisharm", "axisharm", false}};

class MessagesInstalled : public ::testing::Test {
 protected:
  void SetUp() override { platform::setMessageSink(&messages); }
  void TearDown() override { platform::setMessageSink(nullptr); }
  RecordingMessages messages;
};

class PluginIdentity : public ::testing::TestWithParam<Member> {};

TEST_P(PluginIdentity, AnswersAsASolverOfDimensionTwo) {
  const std::string path = plugin(GetParam().plugin);
  {
    Torvis_Solver_DLL dll(path);
    ASSERT_TRUE(dll.Valid()) << path;
    EXPECT_TRUE(dll.IsSolver());
    EXPECT_FALSE(dll.IsMeshGenerator());
    EXPECT_EQ(dll.TaskTypeCode(), 1);
    EXPECT_EQ(dll.DimNum(), 2);
    EXPECT_EQ(dll.VerMajor(), 1);
    EXPECT_EQ(dll.VerMinor(), 0);
    EXPECT_FALSE(dll.Description().empty());
  }
  EXPECT_FALSE(test_support::isLibraryLoaded(path));
}

INSTANTIATE_TEST_SUITE_P(Family, PluginIdentity, ::testing::ValuesIn(kMembers),
                         [](const auto& info) { return std::string(info.param.plugin); });

TEST(PluginIdentity, DescriptionsGivenForTwoMembers) {
  EXPECT_EQ(Torvis_Solver_DLL(plugin("planemodes")).Description(),
            "Нахождение собственных частот для плоских динамических задач");
  EXPECT_EQ(Torvis_Solver_DLL(plugin("axisstatic")).Description(),
            "Решатель для осесимметричных статических задач");
}

TEST(ShippedRegistry, OneTaskTypePerShippedSolverPlugin) {
  const auto ini =
      platform::IniFile::load(std::string(TORVIS_SOURCE_DIR) + "/data/torvis_tasks.ini");
  const auto names = ini.sections();
  ASSERT_EQ(names.size(), 7u);
  std::set<std::string> solvers;
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const std::string solver = ini.readString(name, "Solver", "");
    solvers.insert(solver);
    EXPECT_TRUE(std::filesystem::exists(std::string(TORVIS_SOLVERS_DIR) + "/" + solver));
    EXPECT_EQ(ini.readString(name, "Triangulator", ""), "meshgen.slv");
    // A frequency response leaves the nodes as they are: nothing for the
    // post-processor to derive fields from.
    const bool sweep = solver == "planefreq.slv" || solver == "axisfreq.slv";
    EXPECT_EQ(ini.readString(name, "Postprocessor", "?"), sweep ? "" : "postproc");
    EXPECT_TRUE(std::filesystem::exists(std::string(TORVIS_SOLVERS_DIR) + "/postproc"));
    const bool eigen = solver == "planemodes.slv" || solver == "axismodes.slv";
    EXPECT_EQ(ini.readInteger(name, "MultiValue", 0), eigen ? 1 : 0);
  }
  EXPECT_EQ(solvers, (std::set<std::string>{"planemodes.slv", "axismodes.slv", "axisstatic.slv",
                                            "planeharm.slv", "axisharm.slv", "planefreq.slv",
                                            "axisfreq.slv"}));
}

using SolverFamily = MessagesInstalled;

TEST_F(SolverFamily, BuildMesh2DOnlySaysThereIsNoTriangulator) {
  TestFolder solvers;
  model::Object_2D m;
  model::Object_2D* ref = &m;
  ASSERT_TRUE(plugin_host::callPluginEntry(plugin("planeharm"), solvers.path().string(),
                                           PluginEntry::BuildMesh2D, &ref));
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].caption, "TORVIS триангулятор");
  EXPECT_EQ(messages.entries[0].text, "Триангулятор отсутствует");
}

/// A stand-in program: reads the node count of data11.txt and answers with
/// U = i, V = -i, Phi = 100 i for node i, plus two midside lines; the
/// eigenfrequency members get the count line first and a second mode.
std::string standIn(bool eigen) {
  std::string s =
      "n=$(head -n 1 data11.txt | tr -d ' \\r')\n"
      "rows() { i=1; while [ $i -le $1 ]; do"
      " printf '%5d %s -%s %s\\n' $i ${i}.0E+00 ${i}.0E+00 ${i}.0E+02; i=$((i+1)); done; }\n";
  if (eigen)
    s += "{ printf '%5d\\n' $((n+2)); rows $((n+2)); printf '%5d\\n' 1; rows 1; } > DEFORMF.TXT\n";
  else
    s += "rows $((n+2)) > DEFORM.TXT\n";
  return s;
}

TEST_F(SolverFamily, EveryMemberRunsItsProgramAndStoresItsAnswer) {
  for (const Member& member : kMembers) {
    SCOPED_TRACE(member.plugin);
    TestFolder solvers;
    writeScript(solvers / member.program, standIn(member.eigen));
    model::Object_2D m;
    test_support::buildExchangeModel(m, true);
    model::Object_2D* ref = &m;
    const auto before = std::filesystem::current_path();
    ASSERT_TRUE(plugin_host::callPluginEntry(plugin(member.plugin), solvers.path().string(),
                                             PluginEntry::Solve2D, &ref));
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_TRUE(messages.entries.empty());
    for (int i = 1; i < m.Nodes.Count(); ++i) {
      EXPECT_DOUBLE_EQ(m.Nodes.get(i)->Results[1], i);
      EXPECT_DOUBLE_EQ(m.Nodes.get(i)->Results[2], -i);
      EXPECT_DOUBLE_EQ(m.Nodes.get(i)->Results[3], 100.0 * i);
    }
    EXPECT_TRUE(std::filesystem::exists(solvers / "grusf.txt"));
    EXPECT_EQ(std::filesystem::exists(solvers / "Debug2.txt"), !member.eigen);
    EXPECT_FALSE(test_support::isLibraryLoaded(plugin(member.plugin)));
  }
}

TEST_F(SolverFamily, ClosingTheHostDuringTheWaitLeavesTheModelAlone) {
  static int argc = 1;
  static char name[] = "solver_plugin_end_to_end_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;
  TestFolder solvers;
  // A program that answers only long after the host has gone.
  writeScript(solvers / "planeharm", "exec 2>/dev/null\nsleep 3\n" + standIn(false));
  QWidget mainWindow;
  mainWindow.show();
  QTimer::singleShot(100, &mainWindow, [&] { mainWindow.close(); });
  model::Object_2D m;
  test_support::buildExchangeModel(m, false);
  model::Object_2D* ref = &m;
  ASSERT_TRUE(plugin_host::callPluginEntry(plugin("planeharm"), solvers.path().string(),
                                           PluginEntry::Solve2D, &ref));
  EXPECT_FALSE(mainWindow.isVisible());
  EXPECT_TRUE(messages.entries.empty());  // nothing read, nothing reported
  EXPECT_FALSE(std::filesystem::exists(solvers / "DEFORM.TXT"));
  for (int i = 1; i < m.Nodes.Count(); ++i) EXPECT_EQ(m.Nodes.get(i)->Results[1], 0.0);
}

// ---------------------------------------------------------------------------
// The real solver programs.

/// A notched plate on a grid of unit squares, meshed by hand the way the
/// triangulator lays out its lists: the geometry vertices are the first
/// mesh nodes, mesh edges on a geometry edge carry its number, elements
/// name their sides counter-clockwise. Material A (PZT-4) fills the left
/// column and the lower middle square, material B (steel) the right column;
/// the upper middle square is the hole H. The lower left corner is fixed,
/// the lower right one held vertically, the right side carries a normal
/// stress, the bottom of the notch (nodes 7, 8) is an electrode, the bottom
/// of A (nodes 1, 2, 3) is grounded and the upper left side (nodes 9, 10)
/// held at 10 V.
void buildNotchedPlate(model::Object_2D& m, double x0) {
  m.clear();
  const double gv[10][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 2},
                            {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  for (const auto& p : gv) m.Vertices.add(x0 + p[0], p[1], 0);
  auto props = [&](int i) { return *m.Vertices.get(i); };
  model::VertexRecord v1 = props(1);
  v1.Props.UnxKind = 1;
  v1.Props.UtyKind = 1;
  m.Vertices.replace(1, v1);
  model::VertexRecord v4 = props(4);
  v4.Props.UtyKind = 1;
  m.Vertices.replace(4, v4);

  const int ge[11][2] = {{1, 2}, {2, 3}, {3, 4},  {4, 5},  {5, 6}, {6, 7},
                         {7, 8}, {8, 9}, {9, 10}, {10, 1}, {3, 7}};
  for (int g = 0; g < 11; ++g) {
    model::EdgeProps p;
    if (g == 3) {
      p.SigmaNKind = 1;
      p.SigmaN_s1 = p.SigmaN_s2 = 1e6;
    }
    if (g == 6) p.PhiKind = 2;
    if (g == 0 || g == 1) p.PhiKind = 1;
    if (g == 8) {
      p.PhiKind = 1;
      p.Phi_s1 = p.Phi_s2 = 10;
    }
    m.Edges.add(ge[g][0], ge[g][1], p);
  }

  const int a = m.Areas.addPoint(false, "A", x0 + 0.5, 0.5);
  m.Areas.addPoint(true, "H", x0 + 1.5, 1.5);
  const int b = m.Areas.addPoint(false, "B", x0 + 2.5, 0.5);
  materials::MaterialRecord pzt;
  pzt.Density = 7500;
  const double c11 = 139.0e9, c12 = 77.84e9, c13 = 74.28e9, c33 = 115.41e9, c44 = 25.64e9,
               c66 = 30.58e9;
  const double cm[6][6] = {{c11, c12, c13, 0, 0, 0}, {c12, c11, c13, 0, 0, 0},
                           {c13, c13, c33, 0, 0, 0}, {0, 0, 0, c44, 0, 0},
                           {0, 0, 0, 0, c44, 0},     {0, 0, 0, 0, 0, c66}};
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) pzt.c(r, c) = cm[r][c];
  pzt.e(2, 0) = pzt.e(2, 1) = -5.203;
  pzt.e(2, 2) = 15.080;
  pzt.e(0, 4) = pzt.e(1, 3) = 12.718;
  pzt.eps(0, 0) = pzt.eps(1, 1) = 6.752e-9;
  pzt.eps(2, 2) = 5.872e-9;
  m.Areas.get(a)->Material = pzt;
  materials::MaterialRecord steel;
  steel.Density = 7800;
  const double lambda = 1.2115e11, mu = 8.0769e10;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) steel.c(r, c) = lambda + (r == c ? 2 * mu : 0);
    steel.c(r + 3, r + 3) = mu;
    steel.eps(r, r) = 8.854e-12;
  }
  m.Areas.get(b)->Material = steel;
  m.Areas.get(b)->Phi = 0;

  // Mesh nodes: the geometry vertices, then the two side midpoints.
  std::map<std::pair<int, int>, int> node;
  m.Nodes.add(0, 0, 0);
  for (int i = 0; i < 10; ++i)
    node[{int(gv[i][0]), int(gv[i][1])}] = m.Nodes.add(x0 + gv[i][0], gv[i][1], 0);
  node[{0, 1}] = m.Nodes.add(x0 + 0, 1, 0);
  node[{3, 1}] = m.Nodes.add(x0 + 3, 1, 0);

  auto onGeometryEdge = [&](int n1, int n2) {
    for (int g = 0; g < 11; ++g) {
      const auto* s = m.Vertices.get(ge[g][0]);
      const auto* t = m.Vertices.get(ge[g][1]);
      auto on = [&](int n) {
        const auto* p = m.Nodes.get(n);
        const long double cross = (t->X - s->X) * (p->Y - s->Y) - (t->Y - s->Y) * (p->X - s->X);
        const long double dot = (p->X - s->X) * (t->X - s->X) + (p->Y - s->Y) * (t->Y - s->Y);
        const long double len2 = (t->X - s->X) * (t->X - s->X) + (t->Y - s->Y) * (t->Y - s->Y);
        return std::fabs(static_cast<double>(cross)) < 1e-12 && dot >= 0 && dot <= len2;
      };
      if (on(n1) && on(n2)) return g + 1;
    }
    return 0;
  };
  m.MeshEdges.add(0, 0);
  auto edge = [&](int n1, int n2) {
    int e = m.MeshEdges.find(n1, n2);
    if (e < 0) e = m.MeshEdges.find(n2, n1);
    if (e < 0) {
      model::EdgeProps p;
      p.BoundaryMark = onGeometryEdge(n1, n2);
      e = m.MeshEdges.add(n1, n2, p);
    }
    return e;
  };
  m.Elements.add(model::ElementRecord{});
  const int cells[5][3] = {{0, 0, 1}, {1, 0, 1}, {2, 0, 2}, {0, 1, 1}, {2, 1, 2}};
  for (const auto& cell : cells) {
    const int x = cell[0], y = cell[1];
    const int p00 = node.at({x, y}), p10 = node.at({x + 1, y}), p11 = node.at({x + 1, y + 1}),
              p01 = node.at({x, y + 1});
    for (const auto& t : {std::array<int, 3>{p00, p10, p11}, std::array<int, 3>{p00, p11, p01}})
      m.Elements.add(model::ElementRecord{t[0], t[1], t[2], edge(t[0], t[1]), edge(t[1], t[2]),
                                          edge(t[2], t[0]), cell[2]});
  }
}

/// The node lines the program wrote: the first `count` lines after `skip` lines.
std::vector<std::array<double, 3>> writtenValues(const std::filesystem::path& file, int skip,
                                                 int count) {
  std::ifstream in(file);
  std::string line;
  for (int i = 0; i < skip; ++i) std::getline(in, line);
  std::vector<std::array<double, 3>> values;
  for (int i = 0; i < count && std::getline(in, line); ++i) {
    for (char& ch : line)
      if (ch == 'D' || ch == 'd') ch = 'E';
    std::istringstream words(line);
    long node = 0;
    std::array<double, 3> v{};
    words >> node >> v[0] >> v[1] >> v[2];
    values.push_back(v);
  }
  return values;
}

struct RealRun {
  Member member;
  double x0;  ///< axisymmetric models stay off the axis
  std::vector<std::pair<std::string, std::string>> parameterFiles;
};

void PrintTo(const RealRun& r, std::ostream* os) {
  *os << r.member.plugin;
}

class RealPrograms : public ::testing::TestWithParam<RealRun> {};

TEST_P(RealPrograms, NodesGetExactlyWhatTheProgramWrote) {
  const RealRun& run = GetParam();
  const std::filesystem::path program =
      std::filesystem::path(TORVIS_SOLVERS_DIR) / run.member.program;
  if (!std::filesystem::exists(program))
    GTEST_SKIP() << "solver program " << program << " not built";
  TestFolder solvers;
  std::filesystem::create_symlink(program, solvers / run.member.program);
  for (const auto& [name, text] : run.parameterFiles) writeFile(solvers / name, text);
  RecordingMessages messages;
  platform::setMessageSink(&messages);
  model::Object_2D m;
  buildNotchedPlate(m, run.x0);
  model::Object_2D* ref = &m;
  const bool called = plugin_host::callPluginEntry(
      plugin(run.member.plugin), solvers.path().string(), PluginEntry::Solve2D, &ref);
  platform::setMessageSink(nullptr);
  ASSERT_TRUE(called);
  for (const auto& e : messages.entries) ADD_FAILURE() << e.caption << ": " << e.text;
  const int nodes = m.Nodes.Count() - 1;
  // The programs may write the names in another letter case ("DEFORMf.TXT").
  const auto resultFile =
      platform::findCaseless(solvers.path(), run.member.eigen ? "DEFORMF.TXT" : "DEFORM.TXT");
  ASSERT_TRUE(resultFile);
  const auto written = writtenValues(*resultFile, run.member.eigen ? 1 : 0, nodes);
  ASSERT_EQ(static_cast<int>(written.size()), nodes);
  double largest = 0;
  for (int i = 1; i <= nodes; ++i) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(m.Nodes.get(i)->Results[k + 1], written[i - 1][k])
          << "node " << i << " slot " << k + 1;
      largest = std::max(largest, std::fabs(written[i - 1][k]));
    }
  }
  EXPECT_GT(largest, 0.0);  // the program computed something

  // The conditions written into the exchange files reached the program.
  auto slot = [&](int node, int k) { return m.Nodes.get(node)->Results[k]; };
  double maxU = 0, maxPhi = 0;
  for (int i = 1; i <= nodes; ++i) {
    maxU = std::max({maxU, std::fabs(slot(i, 1)), std::fabs(slot(i, 2))});
    maxPhi = std::max(maxPhi, std::fabs(slot(i, 3)));
  }
  EXPECT_LE(std::fabs(slot(1, 1)), 1e-9 * maxU);  // fixed corner
  EXPECT_LE(std::fabs(slot(1, 2)), 1e-9 * maxU);
  EXPECT_LE(std::fabs(slot(4, 2)), 1e-9 * maxU);       // held vertically
  EXPECT_NEAR(slot(7, 3), slot(8, 3), 1e-6 * maxPhi);  // one electrode, one potential
  if (!run.member.eigen) {
    for (int node : {1, 2, 3}) EXPECT_NEAR(slot(node, 3), 0.0, 1e-6 * maxPhi) << node;
    for (int node : {9, 10}) EXPECT_NEAR(slot(node, 3), 10.0, 1e-6 * maxPhi) << node;
  }
}

const std::string kData19 =
    "    0\r\n 5000\r\n   10\r\n 3000\r\n 1.00000000000000E-08\r\n 0.00000000000000E+00\r\n"
    "    3\r\n    1\r\n    1\r\n 0.00000000000000E+00\r\n 0.00000000000000E+00\r\n";

INSTANTIATE_TEST_SUITE_P(
    Solvers, RealPrograms,
    ::testing::Values(
        RealRun{kMembers[3], 0.0, {{"plane_param.ini", "0\r\n3\r\n 1.00000000000000E+03\r\n"}}},
        RealRun{kMembers[4], 1.0, {{"symm_param.ini", "0\r\n3\r\n 1.00000000000000E+03\r\n"}}},
        RealRun{kMembers[2], 1.0, {{"Plane_param.ini", "1\r\n3\r\n"}}},
        RealRun{kMembers[1], 1.0, {{"DATA19.TXT", kData19}}},
        RealRun{kMembers[0], 0.0, {{"DATA19.TXT", kData19}}}),
    [](const auto& info) { return std::string(info.param.member.plugin); });

}  // namespace
