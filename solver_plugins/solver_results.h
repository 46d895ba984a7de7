#pragma once
// ReadSolverResults: the solver program's nodal values back into the model.
//
// "DEFORMF.TXT" (eigenfrequency members): a count line n, then n lines of
// node number (ignored) and three reals; line i goes to mesh node i while i
// is a mesh node, later lines (the solver's edge midpoints) are dropped.
// Only the first block (the first mode) is read.
// "DEFORM.TXT" (the others): no count line; one line per mesh node in node
// order; each line read is echoed to "Debug2.txt".
//
// The three reals go to Results slots 1, 2, 3 (displacements, potential):
// each node's record is replaced by a modified copy through
// Vertex_List::replace, so the model's own list code allocates and frees it.
// Numbers are read as a stream of blank-separated words, the rest of a line
// after the fourth is skipped; past the end of the file every value is 0.
#include <filesystem>

#include "model/object_2d.h"
#include "solver_plugins/solver_kind.h"

namespace solver_plugins {

/// Throws platform::IoError when the result file is missing or holds a word
/// that is not a number (naming the file, line and word); nodes stored
/// before the error keep their new values.
void ReadSolverResults(model::Object_2D& model, SolverKind kind,
                       const std::filesystem::path& folder);

}  // namespace solver_plugins
