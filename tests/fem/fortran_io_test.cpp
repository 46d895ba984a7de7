#include <gtest/gtest.h>

#include <fstream>

#include "exchange/deck.h"
#include "exchange/fixed_reader.h"
#include "fem/rectangle_deck.h"
#include "solver_run.h"

namespace {

struct EForm {
  double value;
  int width, digits;
  char letter;
  const char* text;
};

TEST(FortranIo, RealsInFortranForms) {
  const EForm cases[] = {
      {12345.678901234, 21, 14, 'E', " 0.12345678901234E+05"},
      {-2.5, 21, 14, 'E', "-0.25000000000000E+01"},
      {0.0, 21, 14, 'E', " 0.00000000000000E+00"},
      {1e-8, 21, 14, 'E', " 0.10000000000000E-07"},
      {0.0, 12, 5, 'D', " 0.00000D+00"},
      {314.159265, 12, 5, 'D', " 0.31416D+03"},
      {-1.0 / 3.0, 17, 10, 'D', "-0.3333333333D+00"},
      {0.99999999999999999, 21, 14, 'E', " 0.10000000000000E+01"},
      {2.5e-120, 21, 14, 'E', " 0.25000000000000-119"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(exchange::formatE(c.value, c.width, c.digits, c.letter), c.text) << c.value;
}

TEST(FortranIo, IntegersAndLogicals) {
  EXPECT_EQ(exchange::formatI(42, 5), "   42");
  EXPECT_EQ(exchange::formatI(1234, 3), "***");
  EXPECT_EQ(exchange::formatIWide(123456, 5), "123456");
  EXPECT_EQ(exchange::formatL(true), " T");
  EXPECT_EQ(exchange::formatL(false), " F");
}

TEST(FortranIo, ExchangeRealForm) {
  EXPECT_EQ(exchange::formatR(1e-8), " 1.00000000000000E-08");
  EXPECT_EQ(exchange::formatR(-2.5), "-2.50000000000000E+00");
  EXPECT_EQ(exchange::formatR(0.0), " 0.00000000000000E+00");
  EXPECT_EQ(exchange::formatR(6.02e23), " 6.02000000000000E+23");
}

TEST(FortranIo, FixedColumnFieldsWhateverTheCaseOfTheName) {
  femtest::TempFolder dir;
  std::ofstream(dir.path() / "grf.txt", std::ios::binary) << "  123\r\n"
                                                          << "   17     2     0     1\r\n"
                                                          << " 1.50000000000000E+00  2.5D-01\r\n"
                                                          << " T F\r\n"
                                                          << "12345678\r\n";
  exchange::FixedReader in(dir.path(), "GRF.TXT");
  EXPECT_EQ(in.readCount("count"), 123);
  EXPECT_EQ(in.readIntegers(5, "row", 5, 1), (std::vector<int>{17, 2, 0, 1, 0}));
  EXPECT_EQ(in.readReals(3, "reals"), (std::vector<double>{1.5, 0.25, 0.0}));
  EXPECT_EQ(in.readLogicals(3, "flags"), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(in.readIntegers(2, "pair"), (std::vector<int>{12345, 678}));
  try {
    in.nextLine("the sixth line");
    FAIL();
  } catch (const exchange::InputError& e) {
    EXPECT_EQ(e.lineNumber(), 6);
    EXPECT_STREQ(e.what(), "GRF.TXT, line 6: unexpected end of file; expected the sixth line");
  }
}

// One integer a line: the I5 field, or the whole line when it holds more
// than five columns (never the first five digits of a wider number).
TEST(FortranIo, LineIntegerReadsWiderNumbersWhole) {
  femtest::TempFolder dir;
  std::ofstream(dir.path() / "DATA19.TXT", std::ios::binary) << " 5000\r\n"
                                                             << "157640\r\n"
                                                             << "  12345678\r\n"
                                                             << "    7    \r\n"
                                                             << "\r\n"
                                                             << "123456 7\r\n";
  exchange::FixedReader in(dir.path(), "DATA19.TXT");
  EXPECT_EQ(in.readLineInteger("limit"), 5000);
  EXPECT_EQ(in.readLineInteger("limit"), 157640);
  EXPECT_EQ(in.readLineInteger("limit"), 12345678);
  EXPECT_EQ(in.readLineInteger("limit"), 7);
  EXPECT_EQ(in.readLineInteger("limit"), 0);
  EXPECT_THROW(in.readLineInteger("limit"), exchange::InputError);
}

TEST(FortranIo, BadFieldsNameFileLineAndExpectation) {
  femtest::TempFolder dir;
  std::ofstream(dir.path() / "DATA12.TXT") << "   1x\n";
  exchange::FixedReader in(dir.path(), "data12.txt");
  try {
    in.readCount("edge count");
    FAIL();
  } catch (const exchange::InputError& e) {
    EXPECT_STREQ(e.what(), "data12.txt, line 1: \"1x\" is not an integer; expected edge count");
  }
  EXPECT_THROW(exchange::FixedReader(dir.path(), "DATA99.TXT"), exchange::InputError);
}

TEST(ExchangeFiles, WrittenDeckReadsBack) {
  exchange::SolverInput deck;
  deck.KPLANE = 2;
  deck.KENV = 4;
  deck.OMEGA = 1234.5;
  deck.mesh.NCORN = deck.mesh.NFULL = 3;
  deck.mesh.COORD = {0, 0, 0, 1, 0, 0, 0, 2, 0};
  deck.mesh.NEDGE = 3;
  deck.mesh.EDGE = {{0, 1, -1, 0}, {1, 2, -1, -1}, {2, 0, -1, -1}};
  deck.mesh.NELEM = 1;
  deck.mesh.ELEM = {{0, 1, 2, 1}};
  deck.mesh.EMAT = {0};
  fem::MaterialInput m;
  m.MFLAG = {true, true, false, false, false, false};
  m.density = 2700;
  m.angle = 0.25;
  m.C[0][0] = 1.5e11;
  m.C[5][5] = -3.25e10;
  deck.materials = {m};
  exchange::EdgeRecord e;
  e.start = 0;
  e.end = 1;
  e.prescribed = {1, 0, 0};
  e.load = {0, 1, 0};
  for (int k = 0; k < 12; ++k) e.values[k] = k * 0.5 - 2;
  deck.conditions.edges = {e};
  exchange::NodeRecord p;
  p.node = 2;
  p.dispKind = {2, 0};
  p.forceKind = {0, 1};
  p.disp = {1e-3, 0};
  p.force = {0, -7};
  p.c = 0.6;
  p.s = 0.8;
  deck.conditions.nodes = {p};
  femtest::TempFolder dir;
  exchange::writeSolverInput(dir.path(), deck);
  const exchange::SolverInput back = exchange::readSolverInput(dir.path());
  EXPECT_EQ(back.KPLANE, 2);
  EXPECT_EQ(back.KENV, 4);
  EXPECT_EQ(back.OMEGA, 1234.5);
  EXPECT_EQ(back.mesh.COORD, deck.mesh.COORD);
  EXPECT_EQ(back.mesh.EDGE, deck.mesh.EDGE);
  EXPECT_EQ(back.mesh.ELEM, deck.mesh.ELEM);
  EXPECT_EQ(back.materials[0].MFLAG, m.MFLAG);
  EXPECT_EQ(back.materials[0].C[5][5], -3.25e10);
  EXPECT_EQ(back.materials[0].angle, 0.25);
  EXPECT_EQ(back.conditions.edges[0].values, e.values);
  EXPECT_EQ(back.conditions.edges[0].prescribed, e.prescribed);
  EXPECT_EQ(back.conditions.edges[0].load, e.load);
  EXPECT_EQ(back.conditions.nodes[0].node, 2);
  EXPECT_EQ(back.conditions.nodes[0].dispKind, p.dispKind);
  EXPECT_EQ(back.conditions.nodes[0].force, p.force);
  EXPECT_EQ(back.conditions.nodes[0].s, 0.8);
}

}  // namespace

namespace {

// A model past 99,999 edges: the mesh files are written in the wide form
// (count lines and integer fields ten columns wide) and read back whole; a
// model below the limit keeps the five-column form.
TEST(ExchangeFiles, WideDeckPast99999EdgesReadsBack) {
  for (const int nx : {40, 250}) {
    SCOPED_TRACE(nx);
    fem::RectangleSpec spec;
    spec.width = 0.25;
    spec.height = 0.15;
    spec.nx = nx;
    spec.ny = 3 * nx / 5;
    const exchange::SolverInput deck =
        fem::rectangleDeck(spec, fem::isotropicElastic(2e11, 0.3, 7800));
    femtest::TempFolder dir;
    exchange::writeSolverInput(dir.path(), deck);
    const bool wide = deck.mesh.NEDGE > 99999;
    EXPECT_EQ(wide, nx == 250);
    const auto edges = femtest::readLines(dir.path() / "data12.txt");
    ASSERT_GT(edges.size(), 2u);
    EXPECT_EQ(edges[0],
              wide ? exchange::formatIWide(deck.mesh.NEDGE, 10) : std::to_string(deck.mesh.NEDGE));
    EXPECT_EQ(edges[1].size(), wide ? 40u : 20u);
    const exchange::SolverInput back = exchange::readSolverInput(dir.path());
    EXPECT_EQ(back.mesh.NCORN, deck.mesh.NCORN);
    EXPECT_EQ(back.mesh.NEDGE, deck.mesh.NEDGE);
    EXPECT_EQ(back.mesh.NELEM, deck.mesh.NELEM);
    EXPECT_EQ(back.mesh.EDGE.back(), deck.mesh.EDGE.back());
    EXPECT_EQ(back.mesh.ELEM.back()[2], deck.mesh.ELEM.back()[2]);
  }
}

}  // namespace
