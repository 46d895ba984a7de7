// The bulk "(D21.14)" writer of the scratch and result files gives the same
// text as the general Fortran formatter, digit for digit.
#include "fem/eigen/eigen_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "exchange/fixed_reader.h"

namespace {

/// Edge values of the forms and 20,000 random ones over the whole range.
std::vector<double> testValues() {
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.1,
                                9.99999999999999,
                                9.999999999999995,
                                99999.5,
                                1e-99,
                                1e-100,
                                9.9e98,
                                1e99,
                                1e100,
                                -2.5,
                                123456.789,
                                std::numeric_limits<double>::infinity(),
                                std::nan(""),
                                std::numeric_limits<double>::denorm_min()};
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-120, 120);
  for (int i = 0; i < 20000; ++i) values.push_back(mantissa(gen) * std::pow(10.0, exponent(gen)));
  return values;
}

TEST(EigenFiles, BulkRealFormMatchesFortranFormatter) {
  const std::vector<double> values = testValues();
  for (double v : values) {
    std::string text;
    fem::appendFortranD21(text, v);
    EXPECT_EQ(text, exchange::formatE(v, 21, 14, 'D')) << v;
  }
  std::string one;
  fem::appendFortranD21(one, -2.5);
  EXPECT_EQ(one, "-0.25000000000000D+01");
}

// The other forms of the result files: E21.14 of the mode shapes, D17.10 of
// the run log, and forms the fast path does not cover.
TEST(EigenFiles, BulkFormsMatchFortranFormatterForEveryWidth) {
  struct Form {
    int width, digits;
    char letter;
  };
  const std::vector<double> values = testValues();
  for (Form f : {Form{21, 14, 'E'}, Form{17, 10, 'D'}, Form{12, 5, 'D'}, Form{10, 5, 'E'}}) {
    for (double v : values) {
      std::string text;
      fem::appendFortranE(text, v, f.width, f.digits, f.letter);
      ASSERT_EQ(text, exchange::formatE(v, f.width, f.digits, f.letter))
          << v << " in " << f.letter << f.width << "." << f.digits;
    }
  }
  EXPECT_EQ(fem::nodalLine(12, 1.5, -0.0, -2e-3),
            "   12  0.15000000000000E+01  0.00000000000000E+00 -0.20000000000000E-02");
}

}  // namespace
