#include "postproc/eigenfrequency_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "exchange/result_files.h"
#include "platform/caseless_file.h"

namespace postproc {
namespace {

std::ifstream openCaseless(const std::string& path) {
  return std::ifstream(platform::resolveCaseless(path));
}

using exchange::readBoundedLine;

}  // namespace

std::string formatEigenvalue(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4E", value);
  std::string text = buffer;
  const auto e = text.find('E');
  if (e == std::string::npos || e + 2 > text.size()) return text;
  const std::string sign = text.substr(e + 1, 1);
  std::string digits = text.substr(e + 2);
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  return text.substr(0, e + 1) + sign + digits;
}

std::vector<std::string> ReadEigenfrequencies(const std::string& path) {
  std::vector<std::string> items;
  const auto omegas = exchange::readAngularFrequencies(path);
  if (!omegas) return items;
  for (std::size_t n = 0; n < omegas->size(); ++n)
    items.push_back(std::to_string(n + 1) + ") " + formatEigenvalue((*omegas)[n]));
  return items;
}

bool ReadModeShape(const std::string& path, int k, model::Object_2D& model) {
  if (k < 1) return false;
  std::ifstream in = openCaseless(path);
  if (!in) return false;
  std::string line;
  auto readCount = [&](long& n) {
    if (!readBoundedLine(in, line)) return false;
    std::istringstream fields(line);
    return static_cast<bool>(fields >> n) && n >= 0;
  };
  for (int block = 1; block < k; ++block) {
    long n = 0;
    if (!readCount(n)) return false;
    for (long j = 0; j < n; ++j)
      if (!readBoundedLine(in, line)) return false;
  }
  long n = 0;
  if (!readCount(n)) return false;
  for (long j = 1; j <= n; ++j) {
    if (!readBoundedLine(in, line)) return false;
    const auto values = exchange::parseNodalLine(line);
    if (!values) return false;
    if (j < model.Nodes.Count()) {
      if (auto* node = model.Nodes.get(static_cast<int>(j))) {
        for (int q = 0; q < 3; ++q) node->Results[1 + q] = values->values[static_cast<std::size_t>(q)];
      }
    }
  }
  return true;
}

}  // namespace postproc
