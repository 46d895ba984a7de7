// Bracketing of the extrema of |Y| on a sampled curve and the pairing of
// refined resonances and antiresonances: pairs nest like brackets, so the
// narrow pole-zero pair of a mode that carries almost no charge neither
// breaks the pair around it nor is reported itself.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fem/sweep/resonances.h"

namespace {

fem::Bracket resonance(double f) {
  return {f * 0.99, f * 1.01, f, true};
}
fem::Bracket antiresonance(double f) {
  return {f * 0.99, f * 1.01, f, false};
}

TEST(ResonancePairs, NarrowPairsNestedInsideAChargedPairAreDropped) {
  // Charged mode 100 -> 120 kHz; a flexural spike 110.000 -> 110.001 kHz
  // inside it; a lone antiresonance below everything; a bracket whose
  // refinement found nothing.
  const std::vector<fem::Bracket> brackets = {
      antiresonance(50e3),  resonance(100e3), resonance(110e3),    antiresonance(110.001e3),
      antiresonance(120e3), resonance(300e3), antiresonance(310e3)};
  const std::vector<double> refined = {
      50e3, 100e3, 110e3, 110.001e3, 120e3, 300e3, std::numeric_limits<double>::quiet_NaN()};
  const auto pairs = fem::pairResonances(brackets, refined);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].fr, 100e3);
  EXPECT_EQ(pairs[0].fa, 120e3);
  EXPECT_DOUBLE_EQ(pairs[0].keff, std::sqrt(1 - (100.0 / 120.0) * (100.0 / 120.0)));
}

TEST(ResonancePairs, PairsAreKeptFromTheCouplingThresholdUp) {
  // fa = fr / sqrt(1 - k^2) for k just above and just below kMinCoupling.
  const double fr = 1e5;
  auto antiresonanceFor = [&](double k) { return fr / std::sqrt(1 - k * k); };
  const double above = antiresonanceFor(1.001 * fem::kMinCoupling);
  const auto kept = fem::pairResonances({resonance(fr), antiresonance(above)}, {fr, above});
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NEAR(kept[0].keff, 1.001 * fem::kMinCoupling, 1e-9);
  const double below = antiresonanceFor(0.999 * fem::kMinCoupling);
  EXPECT_TRUE(fem::pairResonances({resonance(fr), antiresonance(below)}, {fr, below}).empty());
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
