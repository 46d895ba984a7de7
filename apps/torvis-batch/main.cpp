// torvis-batch: the headless driver.
//
//   torvis-batch --summary FILE.sdo   load a shape file and print its summary
//
// Input errors go to standard error and give a non-zero exit code.
#include <cstdio>
#include <iostream>
#include <string>

#include "model/shape_file.h"
#include "platform/user_messages.h"
#include "shape_summary.h"

namespace {

int usage() {
  std::fprintf(stderr, "Использование: torvis-batch --summary ФАЙЛ.sdo\n");
  return 2;
}

int summary(const std::string& fileName) {
  model::Object_2D model;
  platform::ConsoleMessages messages;
  if (!model::loadShapeFile(model, fileName, messages)) return 1;
  batch::writeShapeSummary(model, fileName, std::cout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--summary") return summary(argv[2]);
  return usage();
}
