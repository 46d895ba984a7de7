#include "postproc/postproc_run.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "exchange/fixed_reader.h"
#include "exchange/result_files.h"
#include "fem/mesh_completion.h"
#include "platform/caseless_file.h"
#include "platform/text_encoding.h"

namespace postproc {
namespace fs = std::filesystem;
namespace {

std::ifstream openInput(const fs::path& folder, const std::string& name) {
  const auto path = platform::findCaseless(folder, name);
  if (!path) throw exchange::InputError(name, 0, "the file is missing");
  std::ifstream in(*path, std::ios::binary);
  if (!in) throw exchange::InputError(name, 0, "the file cannot be opened");
  return in;
}

std::size_t countNumbers(const std::string& line) {
  std::istringstream fields(line);
  std::string token;
  std::size_t n = 0;
  while (fields >> token) ++n;
  return n;
}

/// One value per line, in the shortest exact scientific form.
std::string valueLines(const std::vector<double>& values) {
  std::string text;
  text.reserve(values.size() * 24);
  char buffer[40];
  for (double v : values) {
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 14);
    text.append(buffer, ec == std::errc() ? end : buffer);
    text += "\r\n";
  }
  return text;
}

/// Every quantity name either geometry can write.
std::vector<std::string> allQuantityNames() {
  std::vector<std::string> names;
  for (const auto& q : quantityTable(fem::Geometry::Axisymmetric)) names.emplace_back(q.name);
  return names;
}

}  // namespace

RunKind readRunKind(const fs::path& folder) {
  RunKind kind;
  {
    exchange::FixedReader data1(folder, "DATA1.TXT");
    kind.KPLANE = data1.readIntegers(1, "the task variant KPLANE")[0];
  }
  std::ifstream in = openInput(folder, "CONST2.txt");
  std::string density, row;
  if (!std::getline(in, density) || !std::getline(in, row))
    throw exchange::InputError("CONST2.txt", 1,
                               "the reduced constants are missing: the computation did not finish");
  const std::size_t n = countNumbers(row);
  if (n != 3 && n != 4)
    throw exchange::InputError(
        "CONST2.txt", 2,
        "expected 3 (plane) or 4 (axisymmetric) constants in the row, found " + std::to_string(n));
  kind.geometry = n == 4 ? fem::Geometry::Axisymmetric : fem::Geometry::Plane;
  return kind;
}

std::vector<std::array<double, 3>> readSolution(const fs::path& folder, int nodes, int mode) {
  std::ifstream in = openInput(folder, "DEFORM.TXT");
  std::string line;
  const long long skip = static_cast<long long>(mode - 1) * nodes;
  long long number = 0;
  for (; number < skip; ++number)
    if (!std::getline(in, line))
      throw exchange::InputError("DEFORM.TXT", static_cast<int>(number),
                                 "the file ends before solution " + std::to_string(mode));
  std::vector<std::array<double, 3>> solution(static_cast<std::size_t>(nodes));
  for (int j = 0; j < nodes; ++j) {
    ++number;
    if (!std::getline(in, line))
      throw exchange::InputError("DEFORM.TXT", static_cast<int>(number),
                                 "the file ends after " + std::to_string(j) + " of the " +
                                     std::to_string(nodes) + " nodes of solution " +
                                     std::to_string(mode));
    const auto parsed = exchange::parseNodalLine(line);
    if (!parsed)
      throw exchange::InputError("DEFORM.TXT", static_cast<int>(number),
                                 "expected a node number and three reals");
    solution[static_cast<std::size_t>(j)] = parsed->values;
  }
  return solution;
}

std::vector<int> readSelection(const fs::path& folder, const std::string& name) {
  if (!platform::findCaseless(folder, name)) return {0, 1, 2, 3, 4, 5};
  std::ifstream in = openInput(folder, name);
  std::vector<int> codes;
  int count = 0;
  if (!(in >> count) || count < 0 || count > 6)
    throw exchange::InputError(name, 1, "expected a count of quantity groups from 0 to 6");
  for (int i = 0; i < count; ++i) {
    int code = -1;
    if (!(in >> code) || code < 0 || code > 5)
      throw exchange::InputError(name, i + 2, "expected a quantity group code from 0 to 5");
    codes.push_back(code);
  }
  return codes;
}

int runPostprocessor(const fs::path& folder, std::ostream& err) {
  std::error_code ec;
  for (const auto& name : allQuantityNames())
    platform::removeCaseVariants(folder / ("UZ_" + name + ".txt"));
  try {
    const exchange::SolverInput input = exchange::readSolverInput(folder);
    const RunKind kind = readRunKind(folder);
    fem::Mesh mesh = input.mesh;
    fem::completeMesh(mesh);
    int mode = 1;
    if (platform::findCaseless(folder, kModeSelectionFile)) {
      exchange::FixedReader selection(folder, kModeSelectionFile);
      mode = selection.readIntegers(1, "the mode number")[0];
      if (mode < 1) selection.fail("the mode number must be 1 or more");
    }
    const auto solution = readSolution(folder, mesh.NFULL, mode);
    const std::vector<int> groups = readSelection(folder, kNodalSelectionFile);
    const DerivedField field = deriveQuantities(input, kind, solution);
    for (std::size_t q = 0; q < field.table.size(); ++q) {
      if (std::find(groups.begin(), groups.end(), field.table[q].group) == groups.end()) continue;
      exchange::writeTextFile(folder, std::string("UZ_") + field.table[q].name + ".txt",
                              valueLines(field.values[q]));
    }
    platform::removeCaseVariants(folder / kPostprocessorErrorFile);
    return 0;
  } catch (const std::exception& e) {
    const std::string message = std::string("postproc: ") + e.what();
    err << message << std::endl;
    for (const auto& name : allQuantityNames())
      platform::removeCaseVariants(folder / ("UZ_" + name + ".txt"));
    try {
      exchange::writeTextFile(folder, kPostprocessorErrorFile,
                              platform::utf8ToCp1251(message) + exchange::kLineEnd);
    } catch (const std::exception&) {
    }
    return 1;
  }
}

}  // namespace postproc
