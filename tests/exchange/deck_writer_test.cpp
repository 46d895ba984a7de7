// The deck writer and reader around the five-column limit, and the writer's
// R form of long double tables, against hand-written files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/deck.h"
#include "exchange/fixed_reader.h"
#include "tests/support/test_folder.h"

using namespace exchange;
using test_support::readFile;
using test_support::TestFolder;
using test_support::writeFile;

namespace {

const std::string Z = " 0.00000000000000E+00";

/// The unit square in two triangles, one elastic material, edge 1 on the
/// one boundary record, node 1 held by the one node condition.
template <class Real>
SolverInputOf<Real> square() {
  SolverInputOf<Real> d;
  auto& mesh = d.mesh;
  mesh.NCORN = mesh.NFULL = 4;
  mesh.COORD = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  mesh.NEDGE = 5;
  mesh.EDGE = {{0, 1, -1, 0}, {1, 2, -1, -1}, {2, 3, -1, -1}, {3, 0, -1, -1}, {0, 2, -1, -1}};
  mesh.NELEM = 2;
  mesh.ELEM = {{0, 1, 4, 0}, {4, 2, 3, 0}};
  mesh.EMAT = {0, 0};
  MaterialOf<Real> steel;
  steel.MFLAG = {true, true, false, false, false, false};
  steel.density = 7800;
  for (int k = 0; k < 6; ++k) steel.C[k][k] = 1e11;
  d.materials = {steel};
  EdgeRecordOf<Real> edge;
  edge.start = 0;
  edge.end = 1;
  edge.prescribed = {1, 0, 0};
  d.conditions.edges = {edge};
  NodeRecordOf<Real> node;
  node.node = 0;
  node.dispKind = {1, 1};
  d.conditions.nodes = {node};
  return d;
}

/// A count line and `n` equal rows, each ended by CR LF.
std::string rows(const std::string& count, const std::string& row, int n) {
  std::string text = count + "\r\n";
  text.reserve(text.size() + (row.size() + 2) * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) text += row + "\r\n";
  return text;
}

/// The error the reader gives for the deck in `folder`, or "" when none.
std::string readError(const std::filesystem::path& folder) {
  try {
    readSolverInput(folder);
  } catch (const InputError& e) {
    return e.what();
  }
  return {};
}

struct WideCase {
  const char* name;
  std::function<void(SolverInput&)> grow;
  std::vector<std::pair<const char*, std::string>> files;  ///< file, its whole text
  std::function<void(const std::filesystem::path&)> readBack;
};

void PrintTo(const WideCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string kClassicEdges =
    "    2    3    0    0\r\n    3    4    0    0\r\n"
    "    4    1    0    0\r\n    1    3    0    0\r\n";
const std::string kWideEdges =
    "         2         3         0         0\r\n         3         4         0         0\r\n"
    "         4         1         0         0\r\n         1         3         0         0\r\n";

std::vector<WideCase> wideCases() {
  auto nodeConditions = [](int n) {
    return [n](SolverInput& d) { d.conditions.nodes.assign(n, d.conditions.nodes[0]); };
  };
  auto nodeConditionsBack = [](int n) {
    return [n](const std::filesystem::path& folder) {
      const SolverInput back = readSolverInput(folder);
      ASSERT_EQ(static_cast<int>(back.conditions.nodes.size()), n);
      EXPECT_EQ(back.conditions.nodes.back().node, 0);
      EXPECT_EQ(back.conditions.nodes.back().dispKind, (std::array<int, 2>{1, 1}));
      EXPECT_EQ(back.conditions.nodes.back().forceKind, (std::array<int, 2>{0, 0}));
    };
  };
  // Edge records: n copies, the first mesh edge on the last of them.
  auto edgeRecords = [](int n) {
    return [n](SolverInput& d) {
      d.conditions.edges.assign(n, d.conditions.edges[0]);
      d.mesh.EDGE[0][3] = n - 1;
    };
  };
  auto edgeRecordsBack = [](int n) {
    return [n](const std::filesystem::path& folder) {
      const SolverInput back = readSolverInput(folder);
      ASSERT_EQ(static_cast<int>(back.conditions.edges.size()), n);
      EXPECT_EQ(back.mesh.EDGE[0][3], n - 1);
      EXPECT_EQ(back.mesh.EDGE[4][3], -1);
      const EdgeRecord& last = back.conditions.edges.back();
      EXPECT_EQ(last.start, 0);
      EXPECT_EQ(last.end, 1);
      EXPECT_EQ(last.prescribed, (std::array<int, 3>{1, 0, 0}));
    };
  };
  auto electrode = [](int group) {
    return [group](SolverInput& d) {
      d.conditions.edges[0].group = group;
      d.conditions.edges[0].prescribed = {0, 0, 2};
    };
  };
  auto electrodeBack = [](int group) {
    return [group](const std::filesystem::path& folder) {
      EXPECT_EQ(readSolverInput(folder).conditions.edges[0].group, group);
    };
  };
  // A triangle naming material `m` while the deck describes one: the reader
  // must name the whole number, not its first five columns.
  auto materialNumber = [](int m) { return [m](SolverInput& d) { d.mesh.EMAT[0] = m - 1; }; };
  auto materialNumberBack = [](int m) {
    return [m](const std::filesystem::path& folder) {
      const std::string error = readError(folder);
      EXPECT_NE(
          error.find("DATA15.TXT, line 1: triangle 1 has material " + std::to_string(m) + ","),
          std::string::npos)
          << error;
    };
  };
  return {
      {"NodeConditions99999",
       nodeConditions(99999),
       {{"GRF.TXT", rows("99999", "    1     1     1     0     0", 99999)}},
       nodeConditionsBack(99999)},
      {"NodeConditions100000",
       nodeConditions(100000),
       {{"GRF.TXT",
         rows("    100000", "         1          1          1          0          0", 100000)}},
       nodeConditionsBack(100000)},
      {"EdgeRecords99999",
       edgeRecords(99999),
       {{"gr.txt", rows("99999", "    1    2    0    1    0    0    0    0    0", 99999)},
        {"data12.txt", "5\r\n    1    2    099999\r\n" + kClassicEdges}},
       edgeRecordsBack(99999)},
      {"EdgeRecords100000",
       edgeRecords(100000),
       {{"gr.txt", rows("    100000",
                        "         1         2         0         1         0         0"
                        "         0         0         0",
                        100000)},
        {"data12.txt", "         5\r\n         1         2         0    100000\r\n" + kWideEdges},
        {"data13.txt",
         "         2\r\n         1         2         5         1\r\n"
         "         5         3         4         0\r\n"}},
       edgeRecordsBack(100000)},
      {"Electrode99999",
       electrode(99999),
       {{"gr.txt", "1\r\n    1    299999    0    0    2    0    0    0\r\n"}},
       electrodeBack(99999)},
      {"Electrode100000",
       electrode(100000),
       {{"gr.txt",
         "         1\r\n         1         2    100000         0         0         2"
         "         0         0         0\r\n"}},
       electrodeBack(100000)},
      {"Material99999",
       materialNumber(99999),
       {{"DATA14.TXT", "    1\r\n T T F F F F\r\n"}, {"DATA15.TXT", "99999\r\n    1\r\n"}},
       materialNumberBack(99999)},
      {"Material100000",
       materialNumber(100000),
       {{"DATA14.TXT", "         1\r\n T T F F F F\r\n"},
        {"DATA15.TXT", "    100000\r\n         1\r\n"}},
       materialNumberBack(100000)},
  };
}

class WideDeckFiles : public ::testing::TestWithParam<WideCase> {};

TEST_P(WideDeckFiles, WrittenAsTheClassicOrTheWideLayoutAndReadBack) {
  const WideCase& c = GetParam();
  SolverInput deck = square<double>();
  c.grow(deck);
  TestFolder folder;
  writeSolverInput(folder.path(), deck);
  for (const auto& [file, text] : c.files) EXPECT_TRUE(readFile(folder / file) == text) << file;
  c.readBack(folder.path());
}

INSTANTIATE_TEST_SUITE_P(AroundFiveColumns, WideDeckFiles, ::testing::ValuesIn(wideCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeckReader, MaterialNumbersTakeTheFormOfTheMaterialCountLine) {
  TestFolder folder;
  SolverInput deck = square<double>();
  deck.materials.push_back(deck.materials[0]);
  deck.mesh.EMAT = {1, 0};
  writeSolverInput(folder.path(), deck);
  writeFile(folder / "DATA14.TXT", "         2\r\n T T F F F F\r\n T T F F F F\r\n");
  writeFile(folder / "DATA15.TXT", "         2\r\n         1\r\n");
  EXPECT_EQ(readSolverInput(folder.path()).mesh.EMAT, (std::vector<int>{1, 0}));
  // Ten-column fields under a five-column count line are read as I5.
  writeFile(folder / "DATA14.TXT", "    2\r\n T T F F F F\r\n T T F F F F\r\n");
  EXPECT_NE(readError(folder.path()).find("DATA15.TXT, line 1"), std::string::npos);
}

// Values whose R form changes when they are rounded to double first: the
// long double tables the plug-ins fill keep the model's digits.
TEST(DeckWriter, LongDoubleTablesKeepEveryDigitOfTheRForm) {
  const std::pair<long double, std::string> table[] = {
      {1.000000000000004998L, " 1.00000000000000E+00"},
      {-1.000000000000004998L, "-1.00000000000000E+00"},
      {6.0221407600000049999e23L, " 6.02214076000000E+23"},
      {7.99999999999999500001e-12L, " 8.00000000000000E-12"},
  };
  for (const auto& [value, written] : table) {
    EXPECT_NE(formatR(static_cast<double>(value)), written) << written;
    ModelDeck deck = square<long double>();
    deck.mesh.COORD[0] = value;
    deck.materials[0].angle = value;
    deck.materials[0].density = value;
    deck.materials[0].C[0][1] = value;
    deck.conditions.nodes[0].disp[0] = value;
    deck.conditions.edges[0].values[0] = value;
    TestFolder folder;
    writeDeckFiles(folder.path(), deck);
    const std::string nodes = readFile(folder / "data11.txt");
    EXPECT_EQ(nodes.substr(nodes.find('\n') + 1, 67), written + " " + Z + " " + Z + "\r\n")
        << written;
    EXPECT_EQ(readFile(folder / "DATA16.TXT"), written + "\r\n");
    EXPECT_EQ(readFile(folder / "CC.TXT").substr(0, 23 + 2 * 22),
              written + "\r\n 1.00000000000000E+11 " + written + " ")
        << written;
    EXPECT_EQ(readFile(folder / "GRVF.TXT").substr(0, 22), written + " ");
    EXPECT_EQ(readFile(folder / "grusf.txt").substr(0, 22), written + " ");
  }
}

}  // namespace
