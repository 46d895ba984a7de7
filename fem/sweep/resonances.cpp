#include "fem/sweep/resonances.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "fem/eigen/eigen_program.h"

namespace fem {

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

/// One pass of shift-invert iteration for the few eigenfrequencies nearest
/// `shiftHz`; returns them in Hz.
std::vector<double> nearestFrequencies(const SolverInput& deck, Geometry geometry, double shiftHz,
                                       std::ostream& console) {
  EigenRequest request;
  request.mode = 0;
  request.maxEquations = 0;  // no limits of their own
  request.maxEigenvalues = 0;
  request.maxIterations = 500;
  request.tol = 0.0;
  request.shift = static_cast<float>(2.0 * std::numbers::pi * shiftHz);
  request.nev = 4;
  request.wantVectors = false;
  request.which = SpectrumPart::LM;
  std::vector<double> f = eigenFrequencies(deck, geometry, request, console);
  for (double& w : f) w /= 2.0 * std::numbers::pi;
  return f;
}

}  // namespace

std::vector<double> refineBrackets(const SolverInput& deck, Geometry geometry, double V,
                                   const std::vector<Bracket>& brackets, std::ostream& console) {
  const SolverInput shortCircuit = electrodeVariant(deck, V, false);
  const SolverInput openCircuit = electrodeVariant(deck, V, true);
  std::vector<double> refined;
  for (const Bracket& b : brackets) {
    const std::vector<double> f =
        nearestFrequencies(b.resonance ? shortCircuit : openCircuit, geometry, b.sampled, console);
    double best = std::numeric_limits<double>::quiet_NaN();
    for (double x : f)
      if (x > b.low && x < b.high &&
          (std::isnan(best) || std::fabs(x - b.sampled) < std::fabs(best - b.sampled)))
        best = x;
    refined.push_back(best);
  }
  return refined;
}

std::vector<ResonancePair> pairResonances(const std::vector<Bracket>& brackets,
                                          const std::vector<double>& refined) {
  struct Item {
    double f;
    bool resonance;
  };
  std::vector<Item> items;
  for (std::size_t i = 0; i < brackets.size(); ++i)
    if (!std::isnan(refined[i])) items.push_back({refined[i], brackets[i].resonance});
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.f < b.f; });
  std::vector<ResonancePair> pairs;
  std::vector<double> open;  // resonances still waiting for their antiresonance
  for (const Item& it : items) {
    if (it.resonance) {
      open.push_back(it.f);
      continue;
    }
    if (open.empty()) continue;
    const double fr = open.back(), fa = it.f;
    open.pop_back();
    if (!(fa > fr)) continue;
    const double keff = std::sqrt((fa * fa - fr * fr) / (fa * fa));
    if (keff >= kMinCoupling) pairs.push_back({fr, fa, keff});
  }
  std::sort(pairs.begin(), pairs.end(),
            [](const ResonancePair& a, const ResonancePair& b) { return a.fr < b.fr; });
  return pairs;
}

}  // namespace fem
