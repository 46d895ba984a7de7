#pragma once
// The body of a solver plug-in's Solve2D, free of windows: write the input
// files, start the solver program in the current folder and wait for it,
// read the nodal results back. Everything happens in the current directory,
// which the host has made the "solvers" folder.
#include "model/object_2d.h"
#include "platform/process.h"
#include "platform/user_messages.h"
#include "solver_plugins/solver_kind.h"

namespace solver_plugins {

/// Runs the computation of `kind` on `model`. Failures are reported through
/// `messages` and never escape: an input file that cannot be written stops
/// the run after its own message (the solver is not started on partial
/// input); a program that cannot be started, dies on a signal, runs out of
/// disk space or ends with a non-zero exit code (it refused the input; its
/// result file is left empty), and a result file that is missing or
/// malformed, each give their own "Ошибка выполнения: ..." message
/// (caption "TORVIS решатель") and change no node. The program's standard
/// error goes to "solver_errors.txt" (its last line is the reason shown),
/// its console output to "solver_output.txt". The result files of an
/// earlier run are removed before the program starts, so a program that
/// cannot be started or stops early never leaves old results to be read as
/// new. When the application closes (or this process is told to end by a
/// signal) during the wait, the program is ended and nothing is read.
void runSolver(model::Object_2D& model, SolverKind kind, const platform::WaitHooks& hooks,
               platform::UserMessages& messages);

}  // namespace solver_plugins
