// torvis-batch: the headless driver.
//
//   torvis-batch MODEL.sdo --task NAME [--out DIR] [--materials FILE]
//   torvis-batch --summary FILE.sdo
//   torvis-batch --help
//
// Exit status: 0 success, 1 a step of the run failed (the last line on
// standard error names the reason), 2 a wrong command line. SIGTERM, SIGINT
// or SIGHUP end the solver program that runs, then this program by the
// same signal.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "batch_arguments.h"
#include "batch_language.h"
#include "batch_run.h"
#include "model/shape_file.h"
#include "platform/exe_folder.h"
#include "platform/termination.h"
#include "platform/user_messages.h"
#include "shape_summary.h"
#include "study.h"

namespace {

int summary(const std::string& fileName) {
  model::Object_2D model;
  platform::ConsoleMessages messages;
  if (!model::loadShapeFile(model, fileName, messages)) {
    std::fprintf(stderr, "torvis-batch: %s%s\n", batch::say("ошибка: ").c_str(),
                 batch::say("не удалось прочитать файл модели %1", {fileName}).c_str());
    return 1;
  }
  batch::writeShapeSummary(model, fileName, std::cout);
  return 0;
}

std::string absolute(const std::string& path) {
  return path.empty() ? path : std::filesystem::absolute(path).string();
}

/// This program's own file, to start for the rows of a study.
std::string thisProgram() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? platform::exeFolder() + "torvis-batch" : self.string();
}

int study(batch::BatchArguments arguments) {
  platform::installTerminationHandlers();
  arguments.materialsFile = absolute(arguments.materialsFile);
  try {
    return batch::runStudy(arguments, thisProgram());
  } catch (const batch::StudyError& e) {
    std::fprintf(stderr, "torvis-batch: %s\n", e.reason.c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "torvis-batch: %s%s\n", batch::say("ошибка: ").c_str(), e.what());
    return 1;
  }
}


}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto arguments =
      batch::parseArguments(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!arguments) {
    std::fprintf(stderr, "torvis-batch: %s\n", error.c_str());
    return 2;
  }
  switch (arguments->mode) {
    case batch::BatchArguments::Mode::Help:
      std::cout << batch::helpText();
      return 0;
    case batch::BatchArguments::Mode::Summary:
      return summary(arguments->modelFile);
    case batch::BatchArguments::Mode::Study:
      return study(*arguments);
    case batch::BatchArguments::Mode::Run:
      break;
  }
  batch::BatchArguments run = *arguments;
  run.modelFile = absolute(run.modelFile);
  run.materialsFile = absolute(run.materialsFile);
  platform::installTerminationHandlers();
  int endedBy = 0;
  try {
    batch::runBatch(run, platform::exeFolder());
  } catch (const batch::BatchTerminated& terminated) {
    endedBy = terminated.signal;
  } catch (const batch::SettingMismatch& mismatch) {
    std::fprintf(stderr, "torvis-batch: %s\n", mismatch.reason.c_str());
    return 2;
  } catch (const batch::BatchFailure& failure) {
    std::fprintf(stderr, "torvis-batch: %s%s\n", batch::say("ошибка: ").c_str(),
                 failure.reason.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "torvis-batch: %s%s\n", batch::say("ошибка: ").c_str(), e.what());
    return 1;
  }
  if (endedBy != 0) {
    // The solver program has been ended and the solvers folder released.
    std::fprintf(stderr, "torvis-batch: %s\n",
                 batch::say("прервано сигналом %1", {std::to_string(endedBy)}).c_str());
    platform::endBySignal(endedBy);
  }
  std::fprintf(stderr, "torvis-batch: %s\n", batch::say("готово").c_str());
  return 0;
}
