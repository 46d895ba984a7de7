#pragma once
// The run sequence of the eigenfrequency programs, in the working folder:
//  1. empty the result files; read DATA19.TXT and the exchange deck;
//  2. complete the mesh, order the nodes (reverse Cuthill-McKee), number and
//     order the DOFs, assemble K and M apart: into one envelope, or on the
//     sparse path (line 12 of DATA19.TXT) into sparse storage on the DOF
//     adjacency, where no envelope is formed;
//  3. apply the boundary conditions to both (prescribed values only
//     constrain; loads have no effect on the eigenproblem);
//  4. split into displacement and potential parts, factorise Kφφ, write the
//     scratch files DATA100..DATA115 (the sparse path only when line 13
//     asks for them);
//  5. run the shift-invert passes (console summary per pass);
//  6. write DATA1000, DATA116, DATA300, the mode shapes (DEFORMf, DEFORM)
//     and the run log REZULT1.
// Input errors print a message naming the file to `errors` and return a
// non-zero exit code with the result files left empty. Numerical trouble
// (a non-positive pivot of Kφφ, a library error) is reported and the run
// goes on.
#include <filesystem>
#include <ostream>
#include <vector>

#include "exchange/deck.h"
#include "fem/eigen/eigen_request.h"
#include "fem/material_reduction.h"

namespace fem {

/// Sizes and time per phase of one run, for benchmarks.
struct EigenRunReport {
  int nfull = 0, neqns = 0, nu = 0, nphi = 0, nc = 0;
  long long envelopeSize = 0;  ///< envelope path: entries of K's envelope (0 on the sparse path)
  long long sparseEntries =
      0;  ///< sparse path: entries of K's lower triangle (0 on the envelope path)
  long long factorEntries = 0;  ///< entries of the factor of K − σ·M below its diagonal
  int passes = 0, modes = 0;
  long long opCount = 0;
  double readSeconds = 0, orderSeconds = 0, assemblySeconds = 0, conditionSeconds = 0,
         condensationSeconds = 0, scratchSeconds = 0, factorSeconds = 0, lanczosSeconds = 0,
         resultSeconds = 0;
};

/// Runs the program in `folder`; returns the exit code.
int runEigenProgram(const std::filesystem::path& folder, Geometry geometry, std::ostream& console,
                    std::ostream& errors, EigenRunReport* report = nullptr);

/// The eigenfrequencies (rad/s, in the order found) of the body `input`
/// (as read, mesh not completed) for `request` at each of `shifts` (rad/s)
/// in turn, without any file: the same formation (made once) and passes as
/// the program. Pass summaries go to `console`. Throws InputError for a
/// deck the program would refuse.
std::vector<std::vector<double>> eigenFrequencies(exchange::SolverInput input, Geometry geometry,
                                                  const EigenRequest& request,
                                                  const std::vector<float>& shifts,
                                                  std::ostream& console);

}  // namespace fem
