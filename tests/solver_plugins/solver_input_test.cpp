#include "solver_plugins/solver_input.h"

#include <gtest/gtest.h>

#include "exchange_model.h"
#include "tests/support/test_folder.h"

using platform::RecordingMessages;
using solver_plugins::SolverKind;
using solver_plugins::WriteSolverInput;
using test_support::readFile;
using test_support::TestFolder;
using test_support::writeFile;

namespace {

const std::string Z = " 0.00000000000000E+00";  // zero in the 21-character form

std::string lines(std::initializer_list<std::string> l) {
  std::string s;
  for (const auto& line : l) s += line + "\r\n";
  return s;
}

class ExchangeFiles : public ::testing::Test {
 protected:
  void write(SolverKind kind, bool pointConditions) {
    test_support::buildExchangeModel(model, pointConditions);
    ASSERT_TRUE(WriteSolverInput(model, kind, dir.path(), messages));
    EXPECT_TRUE(messages.entries.empty());
  }
  std::string file(const char* name) { return readFile(dir / name); }
  TestFolder dir;
  model::Object_2D model;
  RecordingMessages messages;
};

TEST_F(ExchangeFiles, MeshFilesLineByLine) {
  write(SolverKind::PlaneHarm, false);
  EXPECT_EQ(
      file("data11.txt"),
      lines({"5", Z + " " + Z + " " + Z, " 1.00000000000000E+00 " + Z + " " + Z,
             " 1.00000000000000E+00  1.00000000000000E+00 " + Z, Z + "  1.00000000000000E+00 " + Z,
             " 5.00000000000000E-01  5.00000000000000E-01 " + Z}));
  EXPECT_EQ(file("data12.txt"),
            lines({"8", "    1    2    0    1", "    2    3    0    2", "    3    4    0    3",
                   "    4    1    0    4", "    1    5    0    0", "    2    5    0    0",
                   "    3    5    0    0", "    4    5    0    0"}));
  // The second element's second side lies on geometry edge 4; the third
  // element has no side on the boundary.
  EXPECT_EQ(file("data13.txt"),
            lines({"3", "    1    6    5    1", "    8    4    5    1", "    5    6    7    0"}));
  EXPECT_EQ(file("DATA15.TXT"), lines({"    1", "    2", "    1"}));
}

TEST_F(ExchangeFiles, EigenfrequencyMembersWriteTheNodeCountInFiveColumns) {
  write(SolverKind::AxisModes, false);
  EXPECT_EQ(file("data11.txt").substr(0, 7), "    5\r\n");
  EXPECT_EQ(file("data1.txt"), lines({"    1", "    3", Z}));
}

TEST_F(ExchangeFiles, MaterialsAreTheNonHoleAreasInListOrder) {
  write(SolverKind::PlaneHarm, false);
  EXPECT_EQ(file("DATA14.TXT"), lines({"    2", " T T F T F F", " T T F F F F"}));
  EXPECT_EQ(file("DATA16.TXT"), lines({" 5.00000000000000E-01", "-2.50000000000000E+00"}));
  const std::string cc = file("CC.TXT");
  const std::string zeroRow6 = Z + " " + Z + " " + Z + " " + Z + " " + Z + " " + Z + " ";
  const std::string zeroRow3 = Z + " " + Z + " " + Z + " ";
  const std::string expected =
      lines({// area A
             " 7.50000000000000E+03",
             " 1.20000000000000E+11  7.50000000000000E+10 " + Z + " " + Z + " " + Z + " " + Z + " ",
             " 7.60000000000000E+10 " + Z + " " + Z + " " + Z + " " + Z + " " + Z + " ", zeroRow6,
             zeroRow6, zeroRow6, zeroRow6,
             Z + " " + Z + " " + Z + " " + Z + "  1.23000000000000E+01 " + Z + " ", zeroRow6,
             "-5.40000000000000E+00 " + Z + " " + Z + " " + Z + " " + Z + " " + Z + " ",
             " 8.10000000000000E-09 " + Z + " " + Z + " ", zeroRow3,
             Z + " " + Z + "  7.30000000000000E-09 ",
             // area B
             " 2.70000000000000E+03", zeroRow6, zeroRow6, zeroRow6, zeroRow6, zeroRow6,
             Z + " " + Z + " " + Z + " " + Z + " " + Z + "  2.60000000000000E+10 ", zeroRow6,
             zeroRow6, zeroRow6, zeroRow3, zeroRow3, zeroRow3});
  EXPECT_EQ(cc, expected);
}

TEST_F(ExchangeFiles, NoPointConditions) {
  write(SolverKind::PlaneHarm, false);
  EXPECT_EQ(file("GRVF.TXT"), "\r\n");
  EXPECT_EQ(file("GRF.TXT"), "    0\r\n\r\n\r\n");
}

TEST_F(ExchangeFiles, PointConditionsOfQualifyingVerticesOnly) {
  write(SolverKind::PlaneHarm, true);
  EXPECT_EQ(file("GRVF.TXT"),
            lines({"-2.50000000000000E+00 " + Z + " " + Z + " " + Z + " " + Z + " " + Z,
                   Z + " " + Z + "  1.00000000000000E+03 " + Z +
                       "  6.00000000000000E-01 -8.00000000000000E-01"}));
  EXPECT_EQ(file("GRF.TXT"),
            lines({"    2", "    1     1     1     0     0", "    3     0     0     2     0"}));
}

TEST_F(ExchangeFiles, EdgeConditionsNumberTheElectrodes) {
  write(SolverKind::PlaneHarm, false);
  EXPECT_EQ(file("gr.txt"), lines({"4", "    1    2    1    1    0    2    0    0    0",
                                   "    2    3    0    0    1    0    1    0    1",
                                   "    3    4    2    0    0    2    0    2    0",
                                   "    4    1    0    0    0    0    0    0    0"}));
  // The model keeps the contact groups the user entered.
  EXPECT_EQ(model.Edges.get(1)->Props.ContactNum, 0);
  EXPECT_EQ(model.Edges.get(3)->Props.ContactNum, 9);
  EXPECT_EQ(model.Edges.get(4)->Props.ContactNum, 5);
  const std::string zeros10 = Z + " " + Z + " " + Z + " " + Z + " " + Z + " " + Z + " " + Z + " " +
                              Z + " " + Z + " " + Z + " ";
  EXPECT_EQ(file("grusf.txt"),
            lines({"-2.50000000000000E+00 " + Z + " " + Z + " " + Z +
                       "  1.00000000000000E+02  1.00000000000000E+02 " + Z + " " + Z + " " + Z +
                       " " + Z + " " + Z + "  1.00000000000000E-08" + Z + " " + Z,
                   Z + " " + Z + " " + Z + " " + Z + " " + Z + " " + Z +
                       "  2.00000000000000E+06  3.00000000000000E+06 " + Z + " " + Z +
                       " -5.00000000000000E-01 " + Z + Z + " " + Z,
                   zeros10 + Z + " " + Z + Z + " " + Z, zeros10 + Z + " " + Z + Z + " " + Z}));
}

TEST_F(ExchangeFiles, ElectrodeNumbersAreComputedAfreshOnEveryRun) {
  write(SolverKind::PlaneHarm, false);
  model::EdgeRecord first = *model.Edges.get(1);
  first.Props.PhiKind = 0;
  model.Edges.setProps(1, first);
  ASSERT_TRUE(WriteSolverInput(model, SolverKind::PlaneHarm, dir.path(), messages));
  EXPECT_EQ(file("gr.txt").substr(0, 50), "4\r\n    1    2    0    1    0    0    0    0    0\r\n");
  EXPECT_NE(file("gr.txt").find("    3    4    1    0    0    2    0    2    0"),
            std::string::npos);
}

TEST_F(ExchangeFiles, WriteFailureStopsAtThatFileWithTheMessage) {
  test_support::buildExchangeModel(model, false);
  std::filesystem::create_directory(dir / "data12.txt");  // cannot be created as a file
  EXPECT_FALSE(WriteSolverInput(model, SolverKind::PlaneModes, dir.path(), messages));
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].caption, "Ошибка выполнения решения");
  EXPECT_EQ(messages.entries[0].text, "Не могу провести запись на диск.");
  EXPECT_TRUE(std::filesystem::exists(dir / "data11.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "data13.txt"));
}

TEST_F(ExchangeFiles, ValueWithoutARealFormIsReportedNamingTheFile) {
  test_support::buildExchangeModel(model, false);
  model::VertexRecord far = *model.Nodes.get(2);
  far.X = 1e120L;
  model.Nodes.replace(2, far);
  EXPECT_FALSE(WriteSolverInput(model, SolverKind::PlaneHarm, dir.path(), messages));
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_NE(messages.entries[0].text.find("data11.txt"), std::string::npos);
}

// The model's values are long double: a coordinate or angle whose R form
// would change by rounding to double keeps the model's digits.
TEST_F(ExchangeFiles, ModelValuesKeepTheirLongDoubleDigits) {
  test_support::buildExchangeModel(model, true);
  const long double value = 1.000000000000004998L;  // double: 1.00000000000001E+00
  model::VertexRecord node = *model.Nodes.get(2);
  node.X = value;
  model.Nodes.replace(2, node);
  model.Areas.get(1)->Angle = -value;
  model::VertexRecord vertex = *model.Vertices.get(1);
  vertex.Props.Uty = value;
  model.Vertices.replace(1, vertex);
  ASSERT_TRUE(WriteSolverInput(model, SolverKind::PlaneHarm, dir.path(), messages));
  const std::string nodes = file("data11.txt");
  EXPECT_EQ(nodes.substr(nodes.find("\r\n" + Z) + 2 + 67, 67),
            " 1.00000000000000E+00 " + Z + " " + Z + "\r\n");
  EXPECT_EQ(file("DATA16.TXT").substr(0, 23), "-1.00000000000000E+00\r\n");
  EXPECT_EQ(file("GRVF.TXT").substr(0, 44), "-2.50000000000000E+00  1.00000000000000E+00 ");
}

TEST(ExchangeFilesOfAModelWithoutMesh, CountsAreZeroNotMinusOne) {
  TestFolder dir;
  model::Object_2D m;  // placeholders in the geometry lists only, no mesh lists at all
  RecordingMessages messages;
  ASSERT_TRUE(WriteSolverInput(m, SolverKind::PlaneModes, dir.path(), messages));
  EXPECT_EQ(readFile(dir / "data11.txt"), "    0\r\n");
  EXPECT_EQ(readFile(dir / "data12.txt"), "0\r\n");
  EXPECT_EQ(readFile(dir / "data13.txt"), "0\r\n");
  EXPECT_EQ(readFile(dir / "DATA15.TXT"), "");
  EXPECT_EQ(readFile(dir / "gr.txt"), "0\r\n");
}

// A static frequency without an R form must not leave the previous run's
// "DATA1.TXT" in place silently: the run is refused with the message.
TEST(ExchangeFilesOfAxisStatic, FrequencyWithoutARealFormIsRefused) {
  TestFolder dir;
  writeFile(dir / "DATA1.TXT", "1\r\n3\r\n 5.00000000000000E+02\r\n");
  writeFile(dir / "Plane_param.ini", "1\r\n3\r\n");
  writeFile(dir / "solver.ini", "0\r\n\r\n1E+200\r\n");
  model::Object_2D m;
  test_support::buildExchangeModel(m, false);
  RecordingMessages messages;
  EXPECT_FALSE(WriteSolverInput(m, SolverKind::AxisStatic, dir.path(), messages));
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].caption, "Ошибка выполнения решения");
  EXPECT_NE(messages.entries[0].text.find("DATA1.TXT"), std::string::npos)
      << messages.entries[0].text;
  EXPECT_FALSE(std::filesystem::exists(dir / "data11.txt"));
}

// A mesh past 99,999 nodes is written in the wide form (count line and
// integer fields ten columns wide); 99,999 nodes keep the classic layout.
TEST(ExchangeFilesOfALargeModel, MoreThan99999NodesAreWrittenInTheWideForm) {
  for (const int nodes : {99999, 100000}) {
    TestFolder dir;
    model::Object_2D m;
    test_support::buildExchangeModel(m, false);
    while (m.Nodes.Count() - 1 < nodes) m.Nodes.add(0.25L, 0.25L, 0);
    RecordingMessages messages;
    ASSERT_TRUE(WriteSolverInput(m, SolverKind::PlaneHarm, dir.path(), messages)) << nodes;
    EXPECT_TRUE(messages.entries.empty());
    const std::string nodeFile = readFile(dir / "data11.txt");
    const std::string edgeFile = readFile(dir / "data12.txt");
    const std::string firstEdge = edgeFile.substr(edgeFile.find("\r\n") + 2);
    if (nodes == 99999) {
      EXPECT_EQ(nodeFile.substr(0, 7), "99999\r\n");
      EXPECT_EQ(firstEdge.find("\r\n"), 20u);  // 4I5
    } else {
      EXPECT_EQ(nodeFile.substr(0, 12), "    100000\r\n");
      EXPECT_EQ(firstEdge.find("\r\n"), 40u);  // four ten-column fields
    }
  }
}

// The task parameter file of each member.
struct TaskFileCase {
  SolverKind kind;
  std::vector<std::pair<std::string, std::string>> given;  // parameter files present
  const char* file;
  std::string expected;
};

void PrintTo(const TaskFileCase& c, std::ostream* os) {
  *os << c.file;
}

class TaskParameterFile : public ::testing::TestWithParam<TaskFileCase> {};

TEST_P(TaskParameterFile, WrittenFromTheMembersParameterFiles) {
  const TaskFileCase& c = GetParam();
  TestFolder dir;
  writeFile(dir / "DATA1.TXT", "stale\r\n");
  for (const auto& [name, text] : c.given) writeFile(dir / name, text);
  model::Object_2D m;
  test_support::buildExchangeModel(m, false);
  RecordingMessages messages;
  ASSERT_TRUE(WriteSolverInput(m, c.kind, dir.path(), messages));
  EXPECT_EQ(readFile(dir / c.file), c.expected);
}

// Before the options window was ever confirmed, the eigenfrequency members
// write the search parameters with the window's initial values; a file the
// user saved is left as it is.
TEST(EigenSearchParameters, MissingFileGetsTheWindowsInitialValues) {
  for (SolverKind kind : {SolverKind::PlaneModes, SolverKind::AxisModes}) {
    TestFolder dir;
    model::Object_2D m;
    test_support::buildExchangeModel(m, false);
    RecordingMessages messages;
    ASSERT_TRUE(WriteSolverInput(m, kind, dir.path(), messages));
    EXPECT_EQ(readFile(dir / "DATA19.TXT"),
              lines({"    0", "    0", "    0", " 3000", " 1.00000000000000E-08", Z, "    3",
                     "    1", "    1", Z, Z}));
  }
}

TEST(EigenSearchParameters, SavedFileIsKept) {
  TestFolder dir;
  writeFile(dir / "data19.txt", "saved\r\n");
  model::Object_2D m;
  test_support::buildExchangeModel(m, false);
  RecordingMessages messages;
  ASSERT_TRUE(WriteSolverInput(m, SolverKind::AxisModes, dir.path(), messages));
  EXPECT_EQ(readFile(dir / "data19.txt"), "saved\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "DATA19.TXT"));
}

INSTANTIATE_TEST_SUITE_P(
    Members, TaskParameterFile,
    ::testing::Values(
        TaskFileCase{SolverKind::PlaneModes, {}, "data1.txt", lines({"    0", "    3", Z})},
        TaskFileCase{SolverKind::AxisModes, {}, "data1.txt", lines({"    1", "    3", Z})},
        TaskFileCase{SolverKind::AxisStatic,
                     {{"Plane_param.ini", "2\r\n5\r\n"}, {"solver.ini", "1\r\nx\r\n1500\r\n"}},
                     "DATA1.TXT",
                     lines({"2", "5", " 1.50000000000000E+03"})},
        // Without parameter files: the initial values of the windows.
        TaskFileCase{SolverKind::AxisStatic, {}, "DATA1.TXT", lines({"1", "3", Z})},
        // Plane stress (stored as 1) selects the solver's variant 2.
        TaskFileCase{SolverKind::PlaneHarm,
                     {{"plane_param.ini", "1\r\n4\r\n 2.00000000000000E+04\r\n"}},
                     "DATA1.TXT",
                     lines({"2", "4", " 2.00000000000000E+04"})},
        TaskFileCase{SolverKind::PlaneHarm,
                     {{"plane_param.ini", "0\r\n3\r\n 1.00000000000000E+03\r\n"}},
                     "DATA1.TXT",
                     lines({"1", "3", " 1.00000000000000E+03"})},
        TaskFileCase{SolverKind::PlaneHarm, {}, "DATA1.TXT", lines({"1", "3", Z})},
        TaskFileCase{SolverKind::AxisHarm,
                     {{"symm_param.ini", "0\r\n7\r\n 3.14000000000000E+05\r\n"}},
                     "DATA1.TXT",
                     lines({"0", "7", " 3.14000000000000E+05"})},
        TaskFileCase{SolverKind::AxisHarm, {}, "DATA1.TXT", lines({"0", "3", Z})},
        // The factorisation path chosen in the options windows goes to line 4.
        TaskFileCase{SolverKind::AxisStatic,
                     {{"Plane_param.ini", "1\r\n3\r\n2\r\n"}},
                     "DATA1.TXT",
                     lines({"1", "3", Z, "2"})},
        TaskFileCase{SolverKind::PlaneHarm,
                     {{"plane_param.ini", "0\r\n3\r\n 1.00000000000000E+03\r\n1\r\n"}},
                     "DATA1.TXT",
                     lines({"1", "3", " 1.00000000000000E+03", "1"})},
        TaskFileCase{SolverKind::AxisHarm,
                     {{"symm_param.ini", "0\r\n7\r\n 3.14000000000000E+05\r\n2\r\n"}},
                     "DATA1.TXT",
                     lines({"0", "7", " 3.14000000000000E+05", "2"})}));

}  // namespace
