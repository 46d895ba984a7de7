#include "postproc/solver_files.h"

#include "fem/sweep/sweep_tables.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "exchange/number_forms.h"
#include "platform/caseless_file.h"

namespace postproc {
namespace {

std::ifstream openCaseless(const std::string& path) {
  return std::ifstream(platform::resolveCaseless(path), std::ios::binary);
}

using exchange::fortranReal;

}  // namespace

void removeOldResults(const std::string& solversFolder) {
  for (const char* name : {"DEFORM.TXT", "DEFORMF.TXT", "DATA1000.TXT", "REZULT1.TXT",
                           fem::kImpedanceFile, fem::kResonanceFile})
    platform::removeCaseVariants(solversFolder + name);
}

std::optional<std::vector<double>> readAngularFrequencies(const std::string& path) {
  std::ifstream in = openCaseless(path);
  if (!in) return std::nullopt;
  std::vector<double> omegas;
  std::string line;
  while (std::getline(in, line)) {
    const auto value = fortranReal(line);
    if (!value) break;
    omegas.push_back(*value);
  }
  return omegas;
}

std::optional<double> readRunAngularFrequency(const std::string& path) {
  std::ifstream in = openCaseless(path);
  std::string line;
  for (int k = 0; k < 3; ++k)
    if (!std::getline(in, line)) return std::nullopt;
  std::istringstream fields(line);
  std::string first;
  if (!(fields >> first)) return std::nullopt;
  const auto value = fortranReal(first);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

int countNodalResultLines(const std::string& path) {
  std::ifstream in = openCaseless(path);
  int count = 0;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    long node = 0;
    std::string a, b, c;
    if (!(fields >> node >> a >> b >> c)) break;
    if (!fortranReal(a) || !fortranReal(b) || !fortranReal(c)) break;
    ++count;
  }
  return count;
}

std::vector<int> failedSolutionSteps(const std::string& path) {
  std::ifstream in = openCaseless(path);
  std::vector<int> failed;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string word;
    int value = 0;
    if (fields >> word && word == "IFLAG" && fields >> value && value != 0) failed.push_back(value);
  }
  return failed;
}

}  // namespace postproc
