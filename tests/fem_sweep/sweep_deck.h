#pragma once
// Decks for the frequency-response tests: a PZT-4 disc (axisymmetric) or bar
// (plane stress) between a grounded bottom electrode and a driven top one,
// the sweep request, running the installed sweep program and the permittivity
// of the stress-free material computed from the material's own constants.
#include <filesystem>
#include <string>

#include "exchange/deck.h"
#include "fem/sweep/sweep_request.h"
#include "fem/sweep/sweep_tables.h"

namespace fem_sweep_test {

/// Rectangle [0, length] x [0, thickness] of PZT-4 (poled along y), nx x ny
/// cells; bottom edge at 0 V, top edge at `volts`; no mechanical support.
exchange::SolverInput electrodedBody(double length, double thickness, int nx, int ny, double volts,
                                     int KPLANE = 0);

/// The short-circuit (top at 0 V) or open-circuit (top a floating
/// electrode) deck of electrodedBody, written out by hand.
exchange::SolverInput electrodeCase(exchange::SolverInput deck, bool open);

/// eps33^T = eps33^S + e3i (C^-1)ij e3j: the permittivity of the free material.
double freePermittivity33(const exchange::MaterialInput& m);

/// Writes the deck and SWEEP.TXT into `folder`.
void writeSweepDeck(const std::filesystem::path& folder, const exchange::SolverInput& deck,
                    const fem::SweepRequest& request);

struct SweepRun {
  int exitCode = -1;
  std::string errors;
};
/// Runs the installed program (freq_plane or freq_axis) in `folder`.
SweepRun runSweep(const std::string& program, const std::filesystem::path& folder);

}  // namespace fem_sweep_test
