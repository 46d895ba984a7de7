#include "fem/sweep/resonances.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "fem/eigen/eigen_program.h"

namespace fem {

using exchange::EdgeRecord;
using exchange::SolverInput;

std::vector<Bracket> bracketExtrema(const std::vector<ImpedancePoint>& curve) {
  std::vector<Bracket> out;
  for (std::size_t i = 1; i + 1 < curve.size(); ++i) {
    const double a = std::abs(curve[i - 1].Y), b = std::abs(curve[i].Y),
                 c = std::abs(curve[i + 1].Y);
    if (b > a && b >= c) out.push_back({curve[i - 1].f, curve[i + 1].f, curve[i].f, true});
    if (b < a && b <= c) out.push_back({curve[i - 1].f, curve[i + 1].f, curve[i].f, false});
  }
  return out;
}

SolverInput electrodeVariant(const SolverInput& deck, double V, bool open) {
  SolverInput v = deck;
  int group = 0;
  for (const EdgeRecord& rec : v.conditions.edges) group = std::max(group, rec.group);
  for (EdgeRecord& rec : v.conditions.edges) {
    if (rec.prescribed[2] != 1 || rec.values[4] != V) continue;
    rec.values[4] = rec.values[5] = 0.0;
    if (open) {
      rec.prescribed[2] = 2;
      rec.group = group + 1;
    }
  }
  return v;
}

namespace {

/// One pass of shift-invert iteration per shift (Hz) on `deck`, formed once;
/// the frequencies found per shift, in Hz. `part` LM: the few nearest the
/// shift; LA: the few just above it.
std::vector<std::vector<double>> frequenciesNear(const SolverInput& deck, Geometry geometry,
                                                 const std::vector<double>& shiftsHz,
                                                 SpectrumPart part, std::ostream& console) {
  if (shiftsHz.empty()) return {};
  EigenRequest request;
  request.mode = 0;
  request.maxEquations = 0;  // no limits of their own
  request.maxEigenvalues = 0;
  request.maxIterations = 500;
  request.tol = 0.0;
  request.nev = part == SpectrumPart::LA ? 2 : 4;
  request.wantVectors = false;
  request.which = part;
  request.method = deck.METHOD;  // the sweep's factorisation path
  std::vector<float> shifts;
  for (double f : shiftsHz) shifts.push_back(static_cast<float>(2.0 * std::numbers::pi * f));
  std::vector<std::vector<double>> found =
      eigenFrequencies(deck, geometry, request, shifts, console);
  for (auto& one : found)
    for (double& w : one) w /= 2.0 * std::numbers::pi;
  return found;
}

}  // namespace

double effectiveCoupling(double fr, double fa) {
  return fa > fr ? std::sqrt((fa * fa - fr * fr) / (fa * fa)) : 0.0;
}

std::vector<ResonancePair> refineResonances(const SolverInput& deck, Geometry geometry, double V,
                                            const std::vector<Bracket>& brackets,
                                            std::ostream& console) {
  // 1. Each maximum of |Y|: the short-circuit eigenfrequency in its bracket.
  std::vector<Bracket> maxima;
  std::vector<double> shifts;
  for (const Bracket& b : brackets)
    if (b.resonance) {
      maxima.push_back(b);
      shifts.push_back(b.sampled);
    }
  const auto shortCircuit = frequenciesNear(electrodeVariant(deck, V, false), geometry, shifts,
                                            SpectrumPart::LM, console);
  std::vector<double> resonances;
  for (std::size_t i = 0; i < maxima.size(); ++i) {
    const Bracket& b = maxima[i];
    double best = std::numeric_limits<double>::quiet_NaN();
    for (double x : shortCircuit[i])
      if (x > b.low && x < b.high &&
          (std::isnan(best) || std::fabs(x - b.sampled) < std::fabs(best - b.sampled)))
        best = x;
    const bool known = std::any_of(resonances.begin(), resonances.end(),
                                   [&](double r) { return std::fabs(r - best) <= 1e-9 * best; });
    if (!std::isnan(best) && !known) resonances.push_back(best);
  }
  std::sort(resonances.begin(), resonances.end());

  // 2. Each resonance: the lowest open-circuit eigenfrequency not below it.
  // The shift lies a little below fr (the shift is kept in single
  // precision), so an antiresonance within a hair of fr is found too.
  std::vector<double> below;
  for (double fr : resonances) below.push_back(fr * (1.0 - 1e-6));
  const auto openCircuit =
      frequenciesNear(electrodeVariant(deck, V, true), geometry, below, SpectrumPart::LA, console);
  std::vector<ResonancePair> pairs;
  for (std::size_t i = 0; i < resonances.size(); ++i) {
    const double fr = resonances[i];
    double fa = std::numeric_limits<double>::quiet_NaN();
    for (double x : openCircuit[i])
      if (x >= fr * (1.0 - 1e-9) && (std::isnan(fa) || x < fa)) fa = x;
    if (!std::isnan(fa)) pairs.push_back({fr, fa, effectiveCoupling(fr, fa)});
  }
  return pairs;
}

std::vector<ResonancePair> significantPairs(const std::vector<ResonancePair>& pairs) {
  std::vector<ResonancePair> kept;
  for (const ResonancePair& p : pairs)
    if (p.keff >= kMinCoupling) kept.push_back(p);
  return kept;
}

}  // namespace fem
