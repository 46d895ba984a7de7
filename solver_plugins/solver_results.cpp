#include "solver_plugins/solver_results.h"

#include <fstream>
#include <string>

#include "exchange/number_forms.h"
#include "exchange/result_files.h"
#include "fem/sweep/sweep_tables.h"
#include "platform/caseless_file.h"

namespace solver_plugins {

using exchange::formatEcho;

namespace {

namespace fs = std::filesystem;

using exchange::NodalLine;
using exchange::ResultWords;

void store(model::Object_2D& m, int node, const NodalLine& values) {
  const model::VertexRecord* old = m.Nodes.get(node);
  if (old == nullptr) return;
  model::VertexRecord copy = *old;
  copy.Results[1] = values.values[0];
  copy.Results[2] = values.values[1];
  copy.Results[3] = values.values[2];
  m.Nodes.replace(node, copy);
}

}  // namespace

void ReadSolverResults(model::Object_2D& m, SolverKind kind, const fs::path& folder) {
  const int nodes = m.Nodes.Count() - 1;
  if (traitsOf(kind).frequencyResponse && platform::findCaseless(folder, fem::kImpedanceFile)) {
    // The sweep leaves the nodes as they are; its tables must read back
    // whole, or the run gave no usable result. (A run for the response
    // field at one frequency leaves DEFORM.TXT instead, read below.)
    fem::readImpedanceTable(folder);
    fem::readResonanceTable(folder);
    return;
  }
  if (traitsOf(kind).eigenfrequencies) {
    ResultWords in(folder, "DEFORMF.TXT");
    const long long count = in.integer();
    in.nextLine();
    for (long long i = 1; i <= count; ++i) {
      if (i > nodes && in.atEnd()) break;  // nothing more to read or store
      const NodalLine values = in.nodalLine();
      if (i <= nodes) store(m, static_cast<int>(i), values);
    }
    return;
  }
  ResultWords in(folder, "DEFORM.TXT");
  platform::removeCaseVariants(folder / "Debug2.txt");
  std::ofstream echo(folder / "Debug2.txt", std::ios::binary | std::ios::trunc);
  for (int i = 1; i <= nodes; ++i) {
    const NodalLine values = in.nodalLine();
    echo << values.node << ' ' << formatEcho(values.values[0]) << ' '
         << formatEcho(values.values[1]) << ' ' << formatEcho(values.values[2]) << "\r\n";
    store(m, i, values);
  }
}

}  // namespace solver_plugins
