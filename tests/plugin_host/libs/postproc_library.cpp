// Test post-processor library: "_POSTPROC@0" (exported as "_POSTPROC": the
// "@0" is the argument-size decoration of the system's export names, and
// '@' would mark a symbol version in an ELF library) writes two quantity files in the
// current directory, one value per mesh node; the environment variable
// TORVIS_TEST_POSTPROC_THROW makes it fail instead.
#include <cstdlib>
#include <fstream>
#include <stdexcept>

extern "C" __attribute__((visibility("default"))) void postproc() __asm__("_POSTPROC");

void postproc() {
  if (std::getenv("TORVIS_TEST_POSTPROC_THROW")) throw std::runtime_error("post-processor failed");
  std::ofstream("UZ_Sxx.txt") << "1.5\n2.5\n3.5\n";
  std::ofstream("UZ_khomv.txt") << "-1\n-2\n-3\n";
}
