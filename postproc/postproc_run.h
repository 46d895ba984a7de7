#pragma once
// One run of the post-processor program in the "solvers" folder, after a
// computation there:
//  1. read the solver input deck (DATA1.TXT, DATA11.TXT ... CC.TXT) and
//     complete the mesh with its midside nodes as the solver did;
//  2. take the geometry from the solver's reduced constants CONST2.txt
//     (three strain components per row: plane; four: axisymmetric) and
//     plane stress from KPLANE = 2 of DATA1.TXT;
//  3. read the nodal solution from DEFORM.TXT: NFULL lines "node u v phi"
//     per solution; an eigenfrequency run writes one such block per mode and
//     POSTMODE.TXT (one integer, written by the host) picks the mode, 1 when
//     the file is absent;
//  4. derive the quantities (postproc/derived_quantities.h) of the groups
//     named in MASKAU.TXT (a count line, then the codes; every group when
//     the file is absent) and write each as "UZ_<name>.txt": one real per
//     corner (mesh) node and line.
// Element quantities (MASKAE.TXT, "EL*" files) are not produced.
// Input errors write no quantity file; the message goes to `err` and to
// POSTERR.TXT, which a successful run removes.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "postproc/derived_quantities.h"
#include "postproc/postprocessor_files.h"

namespace postproc {

/// Geometry and plane-stress choice of the computation in `folder`.
RunKind readRunKind(const std::filesystem::path& folder);

/// Solution `mode` (from 1) of DEFORM.TXT: u, v, phi of `nodes` nodes.
std::vector<std::array<double, 3>> readSolution(const std::filesystem::path& folder, int nodes,
                                                int mode);

/// Group codes of a selection file (0..5); every group when it is absent.
std::vector<int> readSelection(const std::filesystem::path& folder, const std::string& name);

/// The whole run; returns 0 after writing the quantity files, 1 after an
/// input error.
int runPostprocessor(const std::filesystem::path& folder, std::ostream& err);

}  // namespace postproc
