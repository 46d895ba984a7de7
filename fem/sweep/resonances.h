#pragma once
// Resonances of a frequency response: bracketed on the sampled curve and
// refined with the eigenfrequency code, so that they do not depend on the
// spacing of the points.
//
// A local maximum of |Y| at point i brackets a resonance in (f[i-1], f[i+1]),
// a local minimum an antiresonance. The resonance is the eigenfrequency of
// the body with the driven electrode short-circuited (held at 0 V), the
// antiresonance that with the driven electrode open (floating, no net
// charge); each is the eigenfrequency inside its bracket nearest the sampled
// extremum.
//
// Pairs: antiresonances close resonances like brackets close in a formula,
// so the pole-zero pair of a mode that carries almost no charge (a flexural
// mode of a disc coupled only through an unsymmetric mesh) nests inside the
// pair of a charged mode instead of breaking it. A pair is kept when its
// effective coupling keff = sqrt((fa^2 - fr^2)/fa^2) is at least
// kMinCoupling: keff^2 is the mode's charge squared over its electrical and
// mechanical energies, so this is the test for a significant modal charge.
#include <complex>
#include <ostream>
#include <vector>

#include "fem/exchange_files.h"
#include "fem/material_reduction.h"
#include "fem/sweep/sweep_tables.h"

namespace fem {

inline constexpr double kMinCoupling = 0.01;

struct Bracket {
  double low = 0.0, high = 0.0;  ///< Hz
  double sampled = 0.0;          ///< the extremum's frequency on the curve
  bool resonance = true;         ///< maximum of |Y| (else minimum)
};

std::vector<Bracket> bracketExtrema(const std::vector<ImpedancePoint>& curve);

/// The short-circuit (`open` false) or open-circuit deck of `deck`: the edges
/// at the driving potential V held at 0 V, or made one floating electrode.
SolverInput electrodeVariant(const SolverInput& deck, double V, bool open);

/// Refines each bracket (NaN where no eigenfrequency lies inside it).
std::vector<double> refineBrackets(const SolverInput& deck, Geometry geometry, double V,
                                   const std::vector<Bracket>& brackets, std::ostream& console);

/// Nests antiresonances into resonances and keeps pairs with keff at least
/// kMinCoupling. `refined` gives the frequency of each bracket.
std::vector<ResonancePair> pairResonances(const std::vector<Bracket>& brackets,
                                          const std::vector<double>& refined);

}  // namespace fem
