// The exchange files' number forms against hand-written texts.
#include "exchange/number_forms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace exchange;

namespace {

struct IntegerCase {
  long long value;
  const char* i5;       // I5, wider when needed
  const char* wide;     // ten columns
  const char* fortran;  // Fortran I5 (asterisks when too wide)
};

}  // namespace

TEST(NumberForms, IntegerFormsAndTheirWidths) {
  const IntegerCase cases[] = {
      {0, "    0", "         0", "    0"},
      {7, "    7", "         7", "    7"},
      {-12, "  -12", "       -12", "  -12"},
      {99999, "99999", "     99999", "99999"},
      {-9999, "-9999", "     -9999", "-9999"},
      {100000, "100000", "    100000", "*****"},  // past the five columns
      {-10000, "-10000", "    -10000", "*****"},
      {1234567890, "1234567890", "1234567890", "*****"},
      {12345678901LL, "12345678901", "12345678901", "*****"},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(formatI5(c.value), c.i5) << c.value;
    EXPECT_EQ(formatIWide(c.value, 5), c.i5) << c.value;
    EXPECT_EQ(formatWide(c.value), c.wide) << c.value;
    EXPECT_EQ(formatI(c.value, 5), c.fortran) << c.value;
    EXPECT_EQ(formatN(c.value), std::to_string(c.value));
    long long back = 0;
    ASSERT_TRUE(parseInteger(c.i5, back)) << c.i5;
    EXPECT_EQ(back, c.value);
    ASSERT_TRUE(parseInteger(c.wide, back)) << c.wide;
    EXPECT_EQ(back, c.value);
  }
  EXPECT_EQ(kWideField, 10);
}

TEST(NumberForms, FlagForms) {
  EXPECT_EQ(formatB5(true), "    1");
  EXPECT_EQ(formatB5(false), "    0");
  EXPECT_EQ(formatL(1), " T");
  EXPECT_EQ(formatL(5), " T");
  EXPECT_EQ(formatL(0), " F");
  EXPECT_EQ(formatL(-1), " F");
  EXPECT_EQ(formatL(true), " T");
  EXPECT_EQ(formatL(false), " F");
}

TEST(NumberForms, RealFormRoundTrips) {
  struct Case {
    long double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0L, " 0.00000000000000E+00"},
      {-0.0L, " 0.00000000000000E+00"},
      {1.0L, " 1.00000000000000E+00"},
      {-2.5L, "-2.50000000000000E+00"},
      {1.0e-8L, " 1.00000000000000E-08"},
      {6.2831853071795862L, " 6.28318530717959E+00"},
      {1.0e-99L, " 1.00000000000000E-99"},
      {9.99999999999999e99L, " 9.99999999999999E+99"},
      {4.0e-100L, " 0.00000000000000E+00"},  // would need three exponent digits
  };
  for (const Case& c : cases) {
    const std::string text = formatR(c.value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.size(), 21u);
    double back = 0;
    ASSERT_TRUE(parseReal(text, back)) << text;
    const double expected = std::fabs(c.value) < 1e-99L ? 0.0 : static_cast<double>(c.value);
    EXPECT_NEAR(back, expected, std::fabs(expected) * 1e-14) << text;
  }
  EXPECT_THROW(formatR(1.0e100L), std::range_error);
  EXPECT_THROW(formatR(-1.0e200L), std::range_error);
  EXPECT_THROW(formatR(std::numeric_limits<long double>::infinity()), std::range_error);
  EXPECT_THROW(formatR(std::numeric_limits<long double>::quiet_NaN()), std::range_error);
}

TEST(NumberForms, FortranEAndDForms) {
  struct Case {
    double value;
    int width, digits;
    char letter;
    const char* text;
  };
  const Case cases[] = {
      {0.0, 21, 14, 'E', " 0.00000000000000E+00"},
      {1.0, 21, 14, 'E', " 0.10000000000000E+01"},
      {-1.0, 21, 14, 'D', "-0.10000000000000D+01"},
      {12345.6789, 21, 14, 'D', " 0.12345678900000D+05"},
      {1.0e-8, 21, 14, 'E', " 0.10000000000000E-07"},
      {0.999999999999999, 21, 14, 'E', " 0.10000000000000E+01"},  // rounds up a decade
      {1.0e100, 21, 14, 'E', " 0.10000000000000+101"},           // three exponent digits
      {-2.5e-200, 21, 14, 'D', "-0.25000000000000-199"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatE(c.value, c.width, c.digits, c.letter), c.text) << c.value;
  }
  // Narrow fields: exactly fitting, one column short, NaN and infinities.
  EXPECT_EQ(formatE(1.0, 10, 3), " 0.100E+01");
  EXPECT_EQ(formatE(-1.0, 10, 3), "-0.100E+01");
  EXPECT_EQ(formatE(-1.0, 9, 3), "*********");
  EXPECT_EQ(formatE(std::nan(""), 6, 3), "   NaN");
  EXPECT_EQ(formatE(-std::numeric_limits<double>::infinity(), 10, 3), " -Infinity");
  EXPECT_EQ(formatE(std::numeric_limits<double>::infinity(), 5, 3), "*****");
  // Read back with the 'D' exponent.
  const auto back = fortranReal(formatE(12345.6789, 21, 14, 'D'));
  ASSERT_TRUE(back);
  EXPECT_DOUBLE_EQ(*back, 12345.6789);
}

TEST(NumberForms, EchoForm) {
  EXPECT_EQ(formatEcho(1.0), " 1.00000000000000E+0000");
  EXPECT_EQ(formatEcho(-2.5e-8), "-2.50000000000000E-0008");
  EXPECT_EQ(formatEcho(0.0), " 0.00000000000000E+0000");
  EXPECT_EQ(formatEcho(1.5e300), " 1.50000000000000E+0300");
}

TEST(NumberForms, ReadingReals) {
  struct Case {
    const char* text;
    bool strict;   // parseReal accepts it
    bool fortran;  // fortranReal accepts it
    double value;
  };
  const Case cases[] = {
      {"0.12D+05", true, true, 12000.0},
      {"0.12d+05", true, true, 12000.0},
      {" -1.5E-3 ", true, true, -1.5e-3},
      {"2.5\r", true, true, 2.5},
      {"1,5", true, false, 1.5},  // the windows' decimal comma
      {"", false, false, 0},
      {"   ", false, false, 0},
      {"abc", false, false, 0},
      {"1.5 2", false, false, 0},
  };
  for (const Case& c : cases) {
    double value = 0;
    EXPECT_EQ(parseReal(c.text, value), c.strict) << c.text;
    if (c.strict) { EXPECT_DOUBLE_EQ(value, c.value) << c.text; }
    const auto read = fortranReal(c.text);
    EXPECT_EQ(read.has_value(), c.fortran) << c.text;
    if (c.fortran) { EXPECT_DOUBLE_EQ(*read, c.value) << c.text; }
  }
  double value = 0;
  EXPECT_FALSE(parseReal("inf", value));
  EXPECT_FALSE(parseReal("nan", value));
  EXPECT_FALSE(parseReal("1e400", value));
  const auto nan = fortranReal("NaN");
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(*nan));  // callers that need a finite number check it
}

TEST(NumberForms, ResultRealsWithAThreeDigitExponent) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"0.10000000000000-119", true, 1e-120},
      {"-0.25000000000000+101", true, -2.5e100},
      {"0.5D+02", true, 50.0},
      {"-5", true, -5.0},
      {"0.1E+01-3", false, 0},  // an exponent letter and a second sign
      {"-", false, 0},
      {"abc-12", false, 0},
  };
  for (const Case& c : cases) {
    double value = 0;
    EXPECT_EQ(parseResultReal(c.text, value), c.ok) << c.text;
    if (c.ok) { EXPECT_DOUBLE_EQ(value, c.value) << c.text; }
  }
  // What formatE writes for tiny and huge values reads back.
  for (double v : {1e-120, -3.5e-250, 7.25e150}) {
    double back = 0;
    ASSERT_TRUE(parseResultReal(formatE(v, 21, 14), back)) << v;
    EXPECT_DOUBLE_EQ(back, v);
  }
}

TEST(NumberForms, ReadingIntegers) {
  long long value = 0;
  EXPECT_TRUE(parseInteger("  123456  ", value));
  EXPECT_EQ(value, 123456);
  EXPECT_FALSE(parseInteger("", value));
  EXPECT_FALSE(parseInteger("12a", value));
  EXPECT_FALSE(parseInteger("1.0", value));
  EXPECT_FALSE(parseInteger("99999999999999999999", value));
}
