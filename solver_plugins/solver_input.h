#pragma once
// WriteSolverInput: the model as the solver programs read it, written into
// the given folder (the "solvers" folder, current while Solve2D runs) in
// this order: the task parameter file ("data1.txt"/"DATA1.TXT", per family
// member), "data11.txt" nodes, "data12.txt" mesh edges, "data13.txt"
// elements, "DATA14.TXT" active degrees of freedom per material,
// "DATA15.TXT" element materials, "DATA16.TXT" material angles, "CC.TXT"
// material constants, "GRVF.TXT"/"GRF.TXT" point conditions, "gr.txt" and
// "grusf.txt" edge conditions; the frequency-response members add
// "QLOSS.TXT", the materials' own loss factors. Lines end with CR LF; every
// file is replaced.
//
// Materials are the non-hole areas in list order: the k-th is material k.
// Electrodes (edges with PhiKind 2) are numbered 1, 2, ... in edge order
// afresh on every run; the numbers go into "gr.txt" only, the model is not
// changed.
#include <filesystem>

#include "model/object_2d.h"
#include "platform/user_messages.h"
#include "solver_plugins/solver_kind.h"

namespace solver_plugins {

/// Writes every input file: the model's tables go to the deck writer of
/// exchange/deck.h, which writes a file whose numbers do not fit five
/// columns in the wide form. A failure stops the writer at that file and is
/// reported ("Не могу провести запись на диск.", caption "Ошибка выполнения
/// решения"); the files already written remain. Returns true when all files
/// were written.
bool WriteSolverInput(const model::Object_2D& model, SolverKind kind,
                      const std::filesystem::path& folder, platform::UserMessages& messages);

}  // namespace solver_plugins
