// The bulk "(D21.14)" writer of the scratch and result files gives the same
// text as the general Fortran formatter, digit for digit.
#include "fem/eigen/eigen_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "fem/fortran_io.h"

namespace {

TEST(EigenFiles, BulkRealFormMatchesFortranFormatter) {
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
  for (double v : values) {
    std::string text;
    fem::appendFortranD21(text, v);
    EXPECT_EQ(text, fem::formatE(v, 21, 14, 'D')) << v;
  }
  std::string one;
  fem::appendFortranD21(one, -2.5);
  EXPECT_EQ(one, "-0.25000000000000D+01");
}

}  // namespace
