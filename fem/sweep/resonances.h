#pragma once
// Resonances of a frequency response: found on the sampled curve and
// refined with the eigenfrequency code, so that they do not depend on the
// spacing of the points.
//
// A local maximum of |Y| at point i brackets a resonance in (f[i-1], f[i+1]);
// the resonance fr is the eigenfrequency of the body with the driven
// electrode short-circuited (held at 0 V) inside that bracket nearest the
// sampled maximum. Its antiresonance fa is an eigenfrequency of the body
// with the electrode open (floating, no net charge): opening the electrode
// adds one positive rank-one term to the condensed stiffness, so the two
// spectra interlace (fr_k <= fa_k <= fr_k+1) and fa is the lowest
// open-circuit eigenfrequency not below fr. On a curve that resolves it, fa
// lies in the bracket of the minimum of |Y| that follows fr.
//
// A pair is kept when its effective coupling keff = sqrt((fa^2 - fr^2)/fa^2)
// is at least kMinCoupling: keff^2 is the mode's charge squared over its
// electrical and mechanical energies, so this is the test for a significant
// modal charge. The narrow pole-zero pair of a mode that carries almost no
// charge (a flexural mode of a disc coupled only through an unsymmetric
// mesh) has fa within a hair of fr and is not reported.
#include <ostream>
#include <vector>

#include "exchange/deck.h"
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
exchange::SolverInput electrodeVariant(const exchange::SolverInput& deck, double V, bool open);

/// The resonance pairs of the maxima among `brackets`, refined, with their
/// antiresonances; all of them, ascending in fr, each resonance once.
std::vector<ResonancePair> refineResonances(const exchange::SolverInput& deck, Geometry geometry,
                                            double V, const std::vector<Bracket>& brackets,
                                            std::ostream& console);

/// The pairs with keff at least kMinCoupling.
std::vector<ResonancePair> significantPairs(const std::vector<ResonancePair>& pairs);

/// keff = sqrt((fa^2 - fr^2)/fa^2), 0 when fa does not lie above fr.
double effectiveCoupling(double fr, double fa);

}  // namespace fem
