// Conversions between a material record and the material editor's controls.
#include "materials/material_form.h"

#include <gtest/gtest.h>

using materials::MaterialForm;
using materials::MaterialRecord;

TEST(MaterialForm, CellFormatWidthSixThreeDecimals) {
  const std::pair<double, const char*> cases[] = {
      {1.2, " 1.200"},  {0.0, " 0.000"},     {-0.0, " 0.000"},        {-5.203, "-5.203"},
      {13.9, "13.900"}, {0.00049, " 0.000"}, {1234.5678, "1234.568"}, {2.0005, " 2.001"},
  };
  // Values are shown with width 6 and three decimals. -0.0 shows no sign, and a wider value such
  // as 1234.568 keeps all its digits.
  for (auto [value, text] : cases) EXPECT_EQ(materials::formatCell(value), text) << value;
}

TEST(MaterialForm, CellsShowWithDecimalComma) {
  EXPECT_EQ(materials::cellDisplayText(" 1.200"), " 1,200");
  EXPECT_EQ(materials::cellDisplayText("1,5"), " 1,500");
  EXPECT_EQ(materials::cellDisplayText("0.4"), " 0,400");
  EXPECT_EQ(materials::cellDisplayText(""), " 0,000");
  // Numeric text is reformatted with a decimal comma, and empty text counts as zero. Text that is
  // no number is passed through unchanged.
  EXPECT_EQ(materials::cellDisplayText("abc"), "abc");
}

TEST(MaterialForm, TypedNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // Spaces anywhere are ignored and blank text reads as 0. A second separator, trailing letters, a
  // doubled sign, inf, nan and values beyond the double range are all refused.
  const Case cases[] = {
      {"7,8", true, 7.8},       {" 7 . 8 ", true, 7.8}, {"", true, 0.0},       {"   ", true, 0.0},
      {"-5.203", true, -5.203}, {"+3", true, 3.0},      {"1e3", true, 1000.0}, {"1,2,3", false, 0},
      {"abc", false, 0},        {"1.5x", false, 0},     {"inf", false, 0},     {"nan", false, 0},
      {"1e999", false, 0},      {"--1", false, 0},
  };
  for (const Case& c : cases) {
    std::optional<double> v = materials::readTypedNumber(c.text);
    EXPECT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
    if (v && c.ok) {
      EXPECT_EQ(*v, c.value) << '"' << c.text << '"';
    }
  }
}

TEST(MaterialForm, DensityShowsInThousandsWithComma) {
  // Kilograms per cubic metre are shown divided by 1000, with a comma and no trailing zeros: 1000
  // shows as 1 and 0 as 0.
  EXPECT_EQ(materials::formatDensity(7800), "7,8");
  EXPECT_EQ(materials::formatDensity(7500), "7,5");
  EXPECT_EQ(materials::formatDensity(4700), "4,7");
  EXPECT_EQ(materials::formatDensity(0), "0");
  EXPECT_EQ(materials::formatDensity(1000), "1");
}

TEST(MaterialForm, IsotropicFillForUnitModulusAndQuarterPoisson) {
  // a = 1 / ((1 - 0.5)(1 + 0.25)) = 1.6: (1 - nu) a = 1.2, nu a = 0.4,
  // a (1 - 2 nu) / 2 = 0.4.
  const auto cells = materials::isotropicCells(1.0, 0.25);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) {
      double expected = 0.0;
      if (r < 3 && c < 3) expected = r == c ? 1.2 : 0.4;
      if (r >= 3 && r == c) expected = 0.4;
      // The cells are stored column by column, so row r of column c sits at index 6 * c + r.
      std::optional<double> v = materials::readTypedNumber(cells[6 * c + r]);
      ASSERT_TRUE(v) << cells[6 * c + r];
      EXPECT_NEAR(*v, expected, 1e-14) << "row " << r << " column " << c;
    }
  EXPECT_EQ(cells[6 * 0 + 0], "1.2");
  EXPECT_EQ(cells[6 * 4 + 0], "0");
}

TEST(MaterialForm, IsotropicFillAtTheLimitOfPoissonIsDefined) {
  // At a Poisson ratio of 0.5 the factor 1 - 2 nu is zero. Every cell must still hold parseable
  // text, and since readTypedNumber refuses inf and nan, neither may appear.
  const auto cells = materials::isotropicCells(1.0, 0.5);
  for (const std::string& cell : cells) EXPECT_TRUE(materials::readTypedNumber(cell)) << cell;
}

TEST(MaterialForm, RecordSurvivesTheControlsToDisplayPrecision) {
  MaterialRecord r = materials::blankMaterial();
  r.Name = "PZT-4";
  r.MaterialType = materials::Piezoceramic;
  r.Density = 7500;
  r.c(0, 0) = 139.00e9;
  r.c(2, 0) = 74.28e9;  // row 2, column 0
  r.c(0, 2) = 74.28e9;
  r.e(2, 0) = -5.203;  // e31
  r.e(0, 4) = 12.718;  // e15
  r.eps(2, 2) = 5.872e-9;
  r.YoungModulus = 1.5;
  r.Poisson = 0.3;
  r.LossFactor = 1.0 / 500.0;
  // In the form, C is shown in units of 1e10 (74.28e9 becomes 7.428) and permittivity in units of
  // 1e-12 (5.872e-9 becomes 5872.000). Piezo moduli are shown unscaled, and the quality factor is
  // 1 / LossFactor, which gives 500.
  const MaterialForm form = materials::formFromRecord(r);
  EXPECT_EQ(form.qualityFactor, "500");
  EXPECT_EQ(form.density, "7,5");
  EXPECT_EQ(form.c[6 * 0 + 2], " 7.428");  // row 2, column 0: 74.28e9 / 1e10
  EXPECT_EQ(form.c[0], "13.900");
  // The piezo grid is also stored column by column with three rows, so e(2, 0) is at index 3 * 0 +
  // 2 and eps[8] is (2, 2).
  EXPECT_EQ(form.e[3 * 0 + 2], "-5.203");
  EXPECT_EQ(form.eps[8], "5872.000");

  std::string error;
  std::optional<MaterialRecord> back = materials::recordFromForm(form, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->Name, "PZT-4");
  EXPECT_EQ(back->MaterialType, materials::Piezoceramic);
  EXPECT_EQ(back->Density, 7500);
  EXPECT_EQ(back->YoungModulus, 1.5);
  EXPECT_EQ(back->Poisson, 0.3);
  EXPECT_DOUBLE_EQ(back->LossFactor, 1.0 / 500.0);
  for (int i = 0; i < 36; ++i) EXPECT_NEAR(back->C[i], r.C[i], 1e-6 * 1e10) << "C " << i;
  for (int i = 0; i < 18; ++i) EXPECT_NEAR(back->E[i], r.E[i], 1e-9) << "E " << i;
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(back->Eps[i], r.Eps[i], 1e-6 * 1e-12) << "Eps " << i;
  EXPECT_FALSE(back->Deleted);
}

TEST(MaterialForm, TextThatIsNoNumberNamesItsCell) {
  MaterialForm form = materials::formFromRecord(materials::blankMaterial());
  // Index 6 * 2 + 1 is zero-based column 2, row 1, and the message counts both from 1.
  form.c[6 * 2 + 1] = "1.2.3";  // row 2, column 3 counted from 1
  std::string error;
  EXPECT_FALSE(materials::recordFromForm(form, error));
  EXPECT_NE(error.find("Матрица упругих модулей, строка 2, столбец 3"), std::string::npos) << error;

  // The quality factor: 0 (the run's) or above 1; "80,5" with a comma is 80.5.
  for (const char* text : {"-3", "0,5", "1", "много"}) {
    form = materials::formFromRecord(materials::blankMaterial());
    form.qualityFactor = text;
    EXPECT_FALSE(materials::recordFromForm(form, error)) << text;
    EXPECT_NE(error.find("Добротность Qm"), std::string::npos) << error;
  }
  form = materials::formFromRecord(materials::blankMaterial());
  EXPECT_EQ(form.qualityFactor, "0");
  EXPECT_EQ(materials::recordFromForm(form, error)->LossFactor, 0.0);
  form.qualityFactor = "80,5";
  EXPECT_DOUBLE_EQ(materials::recordFromForm(form, error)->LossFactor, 1.0 / 80.5);

  form = materials::formFromRecord(materials::blankMaterial());
  form.density = "семь";
  EXPECT_FALSE(materials::recordFromForm(form, error));
  EXPECT_NE(error.find("Плотность"), std::string::npos) << error;
}
