// Bad decks: a clear message on stderr naming the file, a non-zero exit
// status, result files left empty, no input file created.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "fem/rectangle_deck.h"
#include "solver_run.h"

namespace {

using femtest::TempFolder;
namespace fs = std::filesystem;

exchange::SolverInput plate() {
  exchange::SolverInput deck = fem::rectangleDeck({0.0, 0.0, 0.01, 0.002, 6, 2}, fem::pzt4());
  deck.conditions.edges[3].prescribed[0] = 1;
  deck.conditions.edges[0].prescribed = {0, 1, 1};
  return deck;
}

void replaceLine(const fs::path& file, int index, const std::string& text) {
  auto lines = femtest::readLines(file);
  lines.at(index) = text;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const auto& l : lines) out << l << "\r\n";
}

struct ErrorCase {
  const char* name;
  std::function<void(exchange::SolverInput&)> changeDeck;
  std::function<void(const fs::path&)> changeFiles;
  const char* file;     ///< the file the message must name
  const char* message;  ///< a part of the message
};

class InputErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(InputErrors, AreReportedAndLeaveNoResults) {
  TempFolder dir;
  exchange::SolverInput deck = plate();
  if (GetParam().changeDeck) GetParam().changeDeck(deck);
  exchange::writeSolverInput(dir.path(), deck);
  // Results of an earlier run must not survive.
  std::ofstream(dir.path() / "DEFORM.TXT") << "    1  stale\r\n";
  if (GetParam().changeFiles) GetParam().changeFiles(dir.path());
  const auto r = femtest::runProgram("harmsolve_ldlt", dir.path());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find(GetParam().file), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  for (const char* name : {"DEFORM.TXT", "REZULT1.TXT", "DATA21.TXT", "DATA22.TXT"}) {
    ASSERT_TRUE(fs::exists(dir.path() / name)) << name;
    EXPECT_EQ(fs::file_size(dir.path() / name), 0u) << name;
  }
}

std::vector<ErrorCase> cases() {
  return {
      {"MissingFile", nullptr, [](const fs::path& d) { fs::remove(d / "data13.txt"); },
       "DATA13.TXT", "not found"},
      {"NodeOutOfRange", nullptr,
       [](const fs::path& d) { replaceLine(d / "data12.txt", 1, "    1  999    0    1"); },
       "DATA12.TXT, line 2", "names node 999"},
      {"CountBeyondTheFile", nullptr,
       [](const fs::path& d) { replaceLine(d / "data11.txt", 0, "99999"); }, "DATA11.TXT",
       "unexpected end of file"},
      // A count wider than five columns is the wide form of a large model:
      // read whole, not cut, so the file is now too short for it.
      {"WideCountBeyondTheFile", nullptr,
       [](const fs::path& d) { replaceLine(d / "data11.txt", 0, "123456"); }, "DATA11.TXT",
       "unexpected end of file"},
      {"MoreRowsThanTheCount", nullptr,
       [](const fs::path& d) {
         const int count = std::stoi(femtest::readLines(d / "data12.txt").at(0));
         replaceLine(d / "data12.txt", 0, std::to_string(count - 1));
       },
       "DATA12.TXT", "more rows than the count"},
      {"NotANumber", nullptr,
       [](const fs::path& d) { replaceLine(d / "data11.txt", 2, " 1.0E-02 abc"); },
       "DATA11.TXT, line 3", "not a real number"},
      {"EdgesNotATriangle", nullptr,
       [](const fs::path& d) { replaceLine(d / "data13.txt", 1, "    1    1    2    1"); },
       "DATA13.TXT, line 2", "do not form a triangle"},
      {"MaterialOutOfRange", nullptr,
       [](const fs::path& d) { replaceLine(d / "DATA15.TXT", 0, "    7"); }, "DATA15.TXT, line 1",
       "material 7"},
      {"UnsupportedKinds", [](exchange::SolverInput& s) { s.materials[0].MFLAG[2] = true; },
       nullptr, "DATA14.TXT, line 2", "Ux, Uy"},
      {"BoundaryRecordOutOfRange", nullptr,
       [](const fs::path& d) { replaceLine(d / "data12.txt", 1, "    1    5    0   12"); },
       "DATA12.TXT, line 2", "boundary record 12"},
      {"NodeConditionOutOfRange",
       [](exchange::SolverInput& s) {
         exchange::NodeRecord p;
         p.node = 500;
         p.dispKind = {1, 0};
         s.conditions.nodes = {p};
       },
       nullptr, "GRF.TXT, line 2", "names node 501"},
      // A vertex read back from a shape file has no normal until one is
      // chosen: a local-frame condition there has no direction.
      {"LocalFrameWithoutNormal",
       [](exchange::SolverInput& s) {
         exchange::NodeRecord p;
         p.node = 2;
         p.dispKind = {2, 0};
         p.c = p.s = 0.0;
         s.conditions.nodes = {p};
       },
       nullptr, "GRVF.TXT, line 1", "normal has no direction"},
      {"MemorySchemeZero", [](exchange::SolverInput& s) { s.KENV = 0; }, nullptr,
       "DATA1.TXT, line 2", "memory scheme"},
      {"SixElectrodeGroups",
       [](exchange::SolverInput& s) {
         // Give each of the six bottom mesh edges its own electrode record.
         int group = 0;
         for (auto& edge : s.mesh.EDGE) {
           if (edge[3] != 0) continue;
           exchange::EdgeRecord rec;
           rec.prescribed = {0, 1, 2};
           rec.group = ++group;
           s.conditions.edges.push_back(rec);
           edge[3] = static_cast<int>(s.conditions.edges.size()) - 1;
         }
       },
       nullptr, "GR.TXT", "more than 5 electrode groups"},
      {"EnvelopeBeyondMemoryScheme",
       [](exchange::SolverInput& s) {
         s.KENV = 1;
         s.conditions.edges[2].prescribed[2] = 2;
         s.conditions.edges[2].group = 1;
       },
       nullptr, "DATA1.TXT", "raise the memory scheme"},
  };
}

INSTANTIATE_TEST_SUITE_P(Decks, InputErrors, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputErrors, MissingInputFileIsNotCreated) {
  TempFolder dir;
  exchange::writeSolverInput(dir.path(), plate());
  fs::remove(dir.path() / "CC.TXT");
  const auto r = femtest::runProgram("harmsolve_axis", dir.path());
  EXPECT_NE(r.status, 0);
  EXPECT_FALSE(fs::exists(dir.path() / "CC.TXT"));
  EXPECT_FALSE(fs::exists(dir.path() / "cc.txt"));
}

TEST(InputErrors, AxisymmetricBodyLeftOfTheAxisIsRefusedThePlaneOneRuns) {
  TempFolder axis, plane;
  exchange::SolverInput deck = fem::rectangleDeck({-0.001, 0.0, 0.01, 0.002, 6, 2}, fem::pzt4());
  deck.conditions.edges[0].prescribed = {1, 1, 1};
  exchange::writeSolverInput(axis.path(), deck);
  const auto r = femtest::runProgram("harmsolve_axis_ldlt", axis.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("DATA11.TXT, line 2: node 1 has a negative radius"), std::string::npos)
      << r.err;
  EXPECT_EQ(fs::file_size(axis.path() / "DEFORM.TXT"), 0u);
  exchange::writeSolverInput(plane.path(), deck);
  EXPECT_EQ(femtest::runProgram("harmsolve_ldlt", plane.path()).status, 0);
}

TEST(InputErrors, TheSameDeckWithALargerMemorySchemeRuns) {
  TempFolder dir;
  exchange::SolverInput deck = plate();
  deck.KENV = 3;
  deck.conditions.edges[2].prescribed[2] = 2;
  deck.conditions.edges[2].group = 1;
  exchange::writeSolverInput(dir.path(), deck);
  const auto r = femtest::runProgram("harmsolve_ldlt", dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace

namespace {

// Damaged decks (cut files, changed characters) end with an input error or
// a result, never with a crash: the exit status is 0 or 1.
TEST(InputErrors, DamagedDecksNeverCrashTheProgram) {
  const char* files[] = {"DATA1.TXT",  "data11.txt", "data12.txt", "data13.txt",
                         "DATA14.TXT", "DATA15.TXT", "DATA16.TXT", "CC.TXT",
                         "GRF.TXT",    "GRVF.TXT",   "gr.txt",     "grusf.txt"};
  std::mt19937 rng(2024);
  exchange::SolverInput deck = plate();
  deck.conditions.edges[2].prescribed[2] = 2;
  deck.conditions.edges[2].group = 1;
  exchange::NodeRecord corner;
  corner.node = 2;
  corner.dispKind = {2, 0};
  corner.c = 0.6;
  corner.s = 0.8;
  deck.conditions.nodes = {corner};
  for (int trial = 0; trial < 36; ++trial) {
    TempFolder dir;
    exchange::writeSolverInput(dir.path(), deck);
    const fs::path file = dir.path() / files[trial % 12];
    std::string text = femtest::readFile(file);
    if (text.empty()) continue;
    std::uniform_int_distribution<std::size_t> pos(0, text.size() - 1);
    if (trial % 3 == 0) {
      text.resize(pos(rng));
    } else {
      const char replacements[] = "0123456789-+. ET9\n";
      for (int k = 0; k < 3; ++k) text[pos(rng)] = replacements[rng() % (sizeof replacements - 1)];
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    const auto r = femtest::runProgram("harmsolve_ldlt", dir.path());
    EXPECT_TRUE(r.status == 0 || r.status == 1)
        << files[trial % 12] << " trial " << trial << " status " << r.status << "\n"
        << r.err;
    if (r.status == 1) {
      EXPECT_EQ(fs::file_size(dir.path() / "DEFORM.TXT"), 0u);
    }
  }
}

}  // namespace
