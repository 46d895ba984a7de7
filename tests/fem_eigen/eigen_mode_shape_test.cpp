// Mode shapes as the program writes them: potentials rebuilt from the
// displacements, electrode members at the master's potential, grounded
// nodes at 0, local-frame supports turned back to global axes.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "eigen_deck.h"

namespace {

using namespace fem_eigen_test;

struct NodeValues {
  double u, v, phi;
};

/// The first mode block of DEFORMf.TXT.
std::vector<NodeValues> firstMode(const std::filesystem::path& file) {
  const std::vector<std::string> lines = readLines(file);
  std::vector<NodeValues> nodes;
  if (lines.empty()) return nodes;
  const int n = std::stoi(lines[0]);
  for (int i = 1; i <= n && i < static_cast<int>(lines.size()); ++i) {
    std::istringstream words(lines[i]);
    int number = 0;
    NodeValues v{};
    words >> number >> v.u >> v.v >> v.phi;
    nodes.push_back(v);
  }
  return nodes;
}

/// Coordinates of all nodes (corners and midside nodes) from DATA21.TXT.
std::vector<std::array<double, 2>> coordinates(const std::filesystem::path& file) {
  const std::vector<std::string> lines = readLines(file);
  std::vector<std::array<double, 2>> xy;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::istringstream words(lines[i]);
    std::array<double, 2> p{};
    words >> p[0] >> p[1];
    xy.push_back(p);
  }
  return xy;
}

TEST(EigenModeShapes, FloatingElectrodeSharesOnePotentialAndGroundStaysZero) {
  const double t = 0.002;
  exchange::SolverInput d = rectangleDeck(0, 0, 0.01, t, 10, 3, pzt4());
  d.conditions.edges[Bottom].prescribed[2] = 1;
  d.conditions.edges[Top].prescribed[2] = 2;
  d.conditions.edges[Top].group = 1;
  const auto folder = freshFolder("shape");
  exchange::writeSolverInput(folder, d);
  EigenRequestDeck r;
  r.nev = 3;
  r.part = 1;
  r.shift = 5e5;
  writeEigenRequest(folder, r);
  const ProgramRun run = runProgram("modes_axis", folder);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<NodeValues> mode = firstMode(folder / "DEFORMf.TXT");
  const auto xy = coordinates(folder / "DATA21.TXT");
  ASSERT_EQ(mode.size(), xy.size());
  double top = 0.0, largest = 0.0;
  bool first = true;
  for (size_t n = 0; n < mode.size(); ++n) {
    largest = std::max(largest, std::fabs(mode[n].phi));
    if (xy[n][1] == 0.0) { EXPECT_EQ(mode[n].phi, 0.0) << "grounded node " << n + 1; }
    if (std::fabs(xy[n][1] - t) < 1e-12) {
      if (first) top = mode[n].phi, first = false;
      EXPECT_EQ(mode[n].phi, top) << "electrode node " << n + 1;
    }
  }
  EXPECT_FALSE(first);
  EXPECT_GT(largest, 0.0);
  EXPECT_NE(top, 0.0);  // a floating electrode takes up a potential
}

TEST(EigenModeShapes, LocalFrameSupportMovesOnlyAlongItsTangent) {
  // A cantilever with a roller on an inclined plane at its free lower corner.
  exchange::SolverInput d =
      rectangleDeck(0, 0, 0.1, 0.02, 8, 2, isotropicMaterial(7e10, 0.33, 2700));
  d.conditions.edges[Left].prescribed = {1, 1, 0};
  const double angle = 0.3;
  exchange::NodeRecord roller;
  roller.node = 1;  // lower right corner
  roller.dispKind = {2, 0};
  roller.c = std::cos(angle);
  roller.s = std::sin(angle);
  d.conditions.nodes.push_back(roller);
  const auto folder = freshFolder("roller");
  exchange::writeSolverInput(folder, d);
  EigenRequestDeck r;
  r.nev = 2;
  r.part = 1;
  writeEigenRequest(folder, r);
  const ProgramRun run = runProgram("modes_plane", folder);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<NodeValues> mode = firstMode(folder / "DEFORMf.TXT");
  ASSERT_GT(mode.size(), 1u);
  const NodeValues& p = mode[1];
  const double normal = p.u * roller.c + p.v * roller.s;
  const double tangential = -p.u * roller.s + p.v * roller.c;
  EXPECT_GT(std::fabs(tangential), 0.0);
  EXPECT_LT(std::fabs(normal), 1e-12 * std::fabs(tangential));
}

}  // namespace
