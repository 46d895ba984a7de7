#include <gtest/gtest.h>

#include <stdexcept>

#include "exchange/number_forms.h"
#include "solver_plugins/short_decimal.h"

using namespace exchange;
using namespace solver_plugins;

TEST(FixedFormat, RealFormIsExactly21Characters) {
  struct Case {
    long double value;
    const char* text;
  };
  const Case cases[] = {
      {-2.5L, "-2.50000000000000E+00"},
      {0.0L, " 0.00000000000000E+00"},
      {-0.0L, " 0.00000000000000E+00"},
      {1.0e-8L, " 1.00000000000000E-08"},
      {123456.789L, " 1.23456789000000E+05"},
      {9.99999999999999e99L, " 9.99999999999999E+99"},
      {-1.0e-99L, "-1.00000000000000E-99"},
      {5.0e-120L, " 0.00000000000000E+00"},  // below the two-digit exponent: zero
  };
  for (const Case& c : cases) EXPECT_EQ(formatR(c.value), c.text) << static_cast<double>(c.value);
}

TEST(FixedFormat, RealsWithoutARealFormAreRefused) {
  EXPECT_THROW(formatR(1.0e100L), std::range_error);
  EXPECT_THROW(formatR(-3.0e150L), std::range_error);
  EXPECT_THROW(formatR(std::numeric_limits<long double>::infinity()), std::range_error);
  EXPECT_THROW(formatR(std::numeric_limits<long double>::quiet_NaN()), std::range_error);
}

TEST(FixedFormat, IntegerAndFlagForms) {
  EXPECT_EQ(formatI5(6), "    6");
  EXPECT_EQ(formatI5(-12), "  -12");
  EXPECT_EQ(formatI5(123456), "123456");
  EXPECT_EQ(formatN(123), "123");
  EXPECT_EQ(formatB5(true), "    1");
  EXPECT_EQ(formatB5(false), "    0");
  EXPECT_EQ(formatL(1), " T");
  EXPECT_EQ(formatL(2), " T");
  EXPECT_EQ(formatL(0), " F");
  EXPECT_EQ(formatEcho(-0.5), "-5.00000000000000E-0001");
  EXPECT_EQ(formatEcho(1.2345678901234e-6), " 1.23456789012340E-0006");
}

TEST(FixedFormat, ShortestDecimalAsTheWindowsShowIt) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{1e-8, "1E-8"},     {0.0, "0"},         {0.1, "0.1"},
                        {1e-5, "0.00001"},  {1.5e-6, "1.5E-6"}, {12345.5, "12345.5"},
                        {2.5e20, "2.5E20"}, {-3e-7, "-3E-7"},   {100, "100"}};
  for (const Case& c : cases) EXPECT_EQ(shortestDecimal(c.value), c.text) << c.value;
}

TEST(FixedFormat, ParsingNumbers) {
  double v = 0;
  EXPECT_TRUE(parseReal(" 0.1E-07 ", v));
  EXPECT_DOUBLE_EQ(v, 1e-8);
  EXPECT_TRUE(parseReal("0.12345678901234D+05", v));
  EXPECT_DOUBLE_EQ(v, 12345.678901234);
  EXPECT_TRUE(parseReal("2,5", v));
  EXPECT_DOUBLE_EQ(v, 2.5);
  for (const char* bad : {"", "abc", "1.5x", "inf", "nan", "0x10", "1e999"})
    EXPECT_FALSE(parseReal(bad, v)) << bad;
  long long n = 0;
  EXPECT_TRUE(parseInteger("   42", n));
  EXPECT_EQ(n, 42);
  EXPECT_FALSE(parseInteger("4.2", n));
  EXPECT_FALSE(parseInteger("", n));
}
