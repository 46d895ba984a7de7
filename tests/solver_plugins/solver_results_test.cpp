#include "solver_plugins/solver_results.h"

#include <gtest/gtest.h>

#include "platform/io_error.h"
#include "tests/support/test_folder.h"

using solver_plugins::ReadSolverResults;
using solver_plugins::SolverKind;
using test_support::readFile;
using test_support::TestFolder;
using test_support::writeFile;

namespace {

/// Three mesh nodes whose slots 1-3 hold 7 before reading.
void threeNodes(model::Object_2D& m) {
  m.Nodes.add(0, 0, 0);
  for (int i = 1; i <= 3; ++i) {
    const int slot = m.Nodes.add(i, 2.0L * i, 0);
    model::VertexRecord r = *m.Nodes.get(slot);
    r.Results[1] = r.Results[2] = r.Results[3] = 7;
    r.Results[4] = 42;
    m.Nodes.replace(slot, r);
  }
}

void expectSlots(const model::Object_2D& m, int node, double a, double b, double c) {
  const auto& r = m.Nodes.get(node)->Results;
  EXPECT_DOUBLE_EQ(r[1], a) << "node " << node;
  EXPECT_DOUBLE_EQ(r[2], b) << "node " << node;
  EXPECT_DOUBLE_EQ(r[3], c) << "node " << node;
  EXPECT_DOUBLE_EQ(r[4], 42) << "node " << node;  // other slots untouched
}

TEST(ReadSolverResults, DeformReadsOneLinePerNodeAndEchoes) {
  TestFolder dir;
  model::Object_2D m;
  threeNodes(m);
  writeFile(dir / "deform.txt",  // any letter case
            "    1  0.12345678901234E-05 -0.50000000000000E+00  0.10000000000000E+03\r\n"
            "    2 -0.20000000000000E+01  0.00000000000000E+00  0.25000000000000E+00\r\n"
            "    3  0.30000000000000E+01  0.40000000000000E+01 -0.10000000000000E+01\r\n"
            "    4  0.99000000000000E+02  0.99000000000000E+02  0.99000000000000E+02\r\n");
  ReadSolverResults(m, SolverKind::PlaneHarm, dir.path());
  expectSlots(m, 1, 1.2345678901234e-6, -0.5, 100);
  expectSlots(m, 2, -2, 0, 0.25);
  expectSlots(m, 3, 3, 4, -1);
  EXPECT_EQ(m.Nodes.get(2)->X, 2.0L);  // the rest of the record is kept
  EXPECT_EQ(readFile(dir / "Debug2.txt"),
            "1  1.23456789012340E-0006 -5.00000000000000E-0001  1.00000000000000E+0002\r\n"
            "2 -2.00000000000000E+0000  0.00000000000000E+0000  2.50000000000000E-0001\r\n"
            "3  3.00000000000000E+0000  4.00000000000000E+0000 -1.00000000000000E+0000\r\n");
}

// The solver programs write a three-digit exponent the Fortran way, without
// the exponent letter; such a value is a number, not a damaged file.
TEST(ReadSolverResults, ThreeDigitExponentsWithoutTheLetter) {
  TestFolder dir;
  model::Object_2D m;
  threeNodes(m);
  writeFile(dir / "DEFORM.TXT",
            "    1  0.10000000000000-119 -0.25000000000000+101  0.00000000000000E+00\r\n"
            "    2  0.50000000000000D+00  0.20000000000000-099 -0.30000000000000-100\r\n"
            "    3  0.00000000000000E+00  0.00000000000000E+00  0.00000000000000E+00\r\n");
  ReadSolverResults(m, SolverKind::PlaneHarm, dir.path());
  expectSlots(m, 1, 1e-120, -2.5e100, 0);
  expectSlots(m, 2, 0.5, 2e-100, -3e-101);
  // A sign inside a word that is no such number stays an error.
  writeFile(dir / "DEFORM.TXT", "    1  1.5-x 0 0\r\n");
  EXPECT_THROW(ReadSolverResults(m, SolverKind::PlaneHarm, dir.path()), platform::IoError);
}

TEST(ReadSolverResults, EmptyDeformSetsEveryNodeToZero) {
  TestFolder dir;
  model::Object_2D m;
  threeNodes(m);
  writeFile(dir / "DEFORM.TXT", "");
  ReadSolverResults(m, SolverKind::AxisStatic, dir.path());
  for (int i = 1; i <= 3; ++i) expectSlots(m, i, 0, 0, 0);
}

TEST(ReadSolverResults, DeformfFillsTheNodesAndDropsMidsideLines) {
  TestFolder dir;
  model::Object_2D m;
  threeNodes(m);
  writeFile(dir / "DEFORMF.TXT",
            "    5\n"
            "    1  0.10000000000000E+01  0.20000000000000E+01  0.30000000000000E+01\n"
            "    2  0.40000000000000E+01  0.50000000000000E+01  0.60000000000000E+01\n"
            "    3  0.70000000000000E+01  0.80000000000000E+01  0.90000000000000E+01\n"
            "    4  0.10000000000000E+02  0.10000000000000E+02  0.10000000000000E+02\n"
            "    5  0.10000000000000E+02  0.10000000000000E+02  0.10000000000000E+02\n"
            "    5\n"  // second mode: not read
            "    1  0.50000000000000E+03  0.50000000000000E+03  0.50000000000000E+03\n");
  ReadSolverResults(m, SolverKind::PlaneModes, dir.path());
  expectSlots(m, 1, 1, 2, 3);
  expectSlots(m, 2, 4, 5, 6);
  expectSlots(m, 3, 7, 8, 9);
}

TEST(ReadSolverResults, EmptyDeformfChangesNothing) {
  TestFolder dir;
  model::Object_2D m;
  threeNodes(m);
  writeFile(dir / "DEFORMF.TXT", "");
  ReadSolverResults(m, SolverKind::AxisModes, dir.path());
  for (int i = 1; i <= 3; ++i) expectSlots(m, i, 7, 7, 7);
}

TEST(ReadSolverResults, HostileCountEndsAtTheEndOfTheFile) {
  TestFolder dir;
  model::Object_2D m;
  threeNodes(m);
  writeFile(dir / "DEFORMF.TXT", "2000000000\n    1 1 2 3\n");
  ReadSolverResults(m, SolverKind::AxisModes, dir.path());
  expectSlots(m, 1, 1, 2, 3);
  expectSlots(m, 2, 0, 0, 0);  // past the end every value reads as 0
}

TEST(ReadSolverResults, MalformedNumberStopsWithTheFileAndLine) {
  TestFolder dir;
  model::Object_2D m;
  threeNodes(m);
  writeFile(dir / "DEFORM.TXT", "    1 1 2 3\n    2 1 ***** 3\n    3 1 2 3\n");
  try {
    ReadSolverResults(m, SolverKind::AxisHarm, dir.path());
    FAIL() << "no error";
  } catch (const platform::IoError& e) {
    EXPECT_EQ(e.fileName(), "DEFORM.TXT");
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("*****"), std::string::npos) << e.what();
  }
  expectSlots(m, 1, 1, 2, 3);  // stored before the error
  expectSlots(m, 3, 7, 7, 7);
}

TEST(ReadSolverResults, MissingFileIsAnError) {
  TestFolder dir;
  model::Object_2D m;
  threeNodes(m);
  EXPECT_THROW(ReadSolverResults(m, SolverKind::PlaneHarm, dir.path()), platform::IoError);
  EXPECT_THROW(ReadSolverResults(m, SolverKind::PlaneModes, dir.path()), platform::IoError);
}

}  // namespace
