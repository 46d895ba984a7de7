#pragma once
// A whole batch run: read the shape file, reconnect materials, mesh with
// the task type's triangulator, check the model as the compute command does,
// solve with the task type's solver, read eigenfrequencies and mode shapes
// for a "MultiValue" task, and write the result files.
//
// The plug-ins are called through the same host code as in the interactive
// program (the solvers folder is the current directory during each call and
// is restored afterwards). Progress lines and messages go to standard error.
#include <string>

#include "batch_arguments.h"

namespace batch {

/// A step that failed, with the one-line reason shown to the user.
struct BatchFailure {
  std::string reason;
};

/// The run was told to end (SIGTERM, SIGINT, SIGHUP) while a solver program
/// ran; the program has been ended and waited for.
struct BatchTerminated {
  int signal = 0;
};

/// Runs the model; throws BatchFailure when a step fails, BatchTerminated
/// when a termination signal came during a plug-in's program. `programFolder`
/// holds torvis_tasks.ini, Materials.mb and the solvers folder (ends in '/').
void runBatch(const BatchArguments& arguments, const std::string& programFolder);

}  // namespace batch
