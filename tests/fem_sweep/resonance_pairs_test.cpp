// Bracketing of the extrema of |Y| on a sampled curve, and the coupling
// test that keeps only the pairs of modes that carry a charge.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fem/sweep/resonances.h"

namespace {

TEST(ResonancePairs, PairsOfModesWithoutChargeAreDropped) {
  // keff just above and just below kMinCoupling, and a flexural pair whose
  // antiresonance lies within a hair of its resonance.
  const double fr = 1e5;
  auto antiresonanceFor = [&](double k) { return fr / std::sqrt(1 - k * k); };
  const double above = antiresonanceFor(1.001 * fem::kMinCoupling);
  const double below = antiresonanceFor(0.999 * fem::kMinCoupling);
  const std::vector<fem::ResonancePair> all = {
      {fr, above, fem::effectiveCoupling(fr, above)},
      {2 * fr, 2 * below, fem::effectiveCoupling(2 * fr, 2 * below)},
      {3 * fr, 3 * fr * (1 + 1e-9), fem::effectiveCoupling(3 * fr, 3 * fr * (1 + 1e-9))},
      {4 * fr, 5 * fr, fem::effectiveCoupling(4 * fr, 5 * fr)}};
  const auto kept = fem::significantPairs(all);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].fr, fr);
  EXPECT_NEAR(kept[0].keff, 1.001 * fem::kMinCoupling, 1e-9);
  EXPECT_EQ(kept[1].fr, 4 * fr);
  EXPECT_DOUBLE_EQ(kept[1].keff, 0.6);
  EXPECT_EQ(fem::effectiveCoupling(fr, fr), 0.0);
  EXPECT_EQ(fem::effectiveCoupling(fr, 0.9 * fr), 0.0);
}

TEST(ResonancePairs, ExtremaOfTheCurveAreBracketedByTheirNeighbours) {
  // |Y| = 1/|Z|: rising to a maximum at point 2, falling to a minimum at 4.
  const double magnitudes[] = {1, 2, 5, 2, 0.5, 1, 3};
  std::vector<fem::ImpedancePoint> curve;
  for (int i = 0; i < 7; ++i) curve.push_back({1000.0 + 100 * i, {0.0, magnitudes[i]}});
  const auto b = fem::bracketExtrema(curve);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_TRUE(b[0].resonance);
  EXPECT_EQ(b[0].low, 1100);
  EXPECT_EQ(b[0].sampled, 1200);
  EXPECT_EQ(b[0].high, 1300);
  EXPECT_FALSE(b[1].resonance);
  EXPECT_EQ(b[1].low, 1300);
  EXPECT_EQ(b[1].sampled, 1400);
  EXPECT_EQ(b[1].high, 1500);
}

}  // namespace
