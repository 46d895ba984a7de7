#include "result_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "result_set.h"

namespace batch {
namespace {

std::string real(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

int nodeCount(const model::Object_2D& model) {
  return std::max(model.Nodes.Count() - 1, 0);
}

}  // namespace

NodalValues takeNodalValues(const model::Object_2D& model,
                            const std::vector<std::string>& derivedNames) {
  NodalValues values;
  const int slots = std::min(static_cast<int>(derivedNames.size()), model::kResultSlots - 4);
  for (int q = 0; q < slots; ++q) values.derived.push_back({derivedNames[static_cast<std::size_t>(q)], {}});
  for (int i = 1; i < model.Nodes.Count(); ++i) {
    const model::VertexRecord* n = model.Nodes.get(i);
    values.u.push_back(n ? n->Results[1] : 0.0);
    values.v.push_back(n ? n->Results[2] : 0.0);
    values.phi.push_back(n ? n->Results[3] : 0.0);
    for (int q = 0; q < slots; ++q)
      values.derived[static_cast<std::size_t>(q)].second.push_back(n ? n->Results[4 + q] : 0.0);
  }
  return values;
}

void writeVtk(const std::string& path, const model::Object_2D& model, const NodalValues& values,
              const std::string& title,
              const std::vector<std::pair<std::string, double>>& fieldData) {
  std::ostringstream out;
  const int points = nodeCount(model);
  // The title is one line of at most 256 bytes, cut between UTF-8 characters.
  std::size_t cut = std::min<std::size_t>(title.size(), 255);
  while (cut > 0 && cut < title.size() && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80)
    --cut;
  std::string header(title, 0, cut);
  std::replace(header.begin(), header.end(), '\n', ' ');
  std::replace(header.begin(), header.end(), '\r', ' ');
  out << "# vtk DataFile Version 3.0\n" << header << "\nASCII\nDATASET UNSTRUCTURED_GRID\n";
  if (!fieldData.empty()) {
    out << "FIELD FieldData " << fieldData.size() << '\n';
    for (const auto& [name, value] : fieldData)
      out << name << " 1 1 double\n" << real(value) << '\n';
  }
  out << "POINTS " << points << " double\n";
  for (int i = 1; i <= points; ++i) {
    const model::VertexRecord* n = model.Nodes.get(i);
    out << real(n ? static_cast<double>(n->X) : 0.0) << ' '
        << real(n ? static_cast<double>(n->Y) : 0.0) << " 0\n";
  }
  std::vector<const model::ElementRecord*> cells;
  for (int i = 1; i < model.Elements.Count(); ++i)
    if (const model::ElementRecord* e = model.Elements.get(i)) cells.push_back(e);
  out << "CELLS " << cells.size() << ' ' << 4 * cells.size() << '\n';
  for (const model::ElementRecord* e : cells)
    out << "3 " << e->V1 - 1 << ' ' << e->V2 - 1 << ' ' << e->V3 - 1 << '\n';
  out << "CELL_TYPES " << cells.size() << '\n';
  for (std::size_t i = 0; i < cells.size(); ++i) out << "5\n";
  out << "CELL_DATA " << cells.size() << "\nSCALARS Area int 1\nLOOKUP_TABLE default\n";
  for (const model::ElementRecord* e : cells) out << e->Area << '\n';
  out << "POINT_DATA " << points << '\n';
  const std::pair<const char*, const std::vector<double>*> scalars[] = {
      {"U", &values.u}, {"V", &values.v}, {"Phi", &values.phi}};
  const auto scalar = [&](const std::string& name, const std::vector<double>& data) {
    out << "SCALARS " << name << " double 1\nLOOKUP_TABLE default\n";
    for (int i = 0; i < points; ++i) out << real(data[static_cast<std::size_t>(i)]) << '\n';
  };
  for (const auto& [name, data] : scalars) scalar(name, *data);
  for (const auto& [name, data] : values.derived) scalar(name, data);
  out << "VECTORS displacement double\n";
  for (int i = 0; i < points; ++i)
    out << real(values.u[static_cast<std::size_t>(i)]) << ' '
        << real(values.v[static_cast<std::size_t>(i)]) << " 0\n";
  writeWholeFile(path, out.str());
}

void writeNodalCsv(const std::string& path, const model::Object_2D& model,
                   const std::vector<NodalValues>& sets) {
  std::ostringstream out;
  out << "node,x,y";
  for (std::size_t s = 0; s < sets.size(); ++s) {
    std::string suffix;
    if (sets.size() > 1) suffix = '_' + std::to_string(s + 1);
    out << ",U" << suffix << ",V" << suffix << ",Phi" << suffix;
    for (const auto& [name, data] : sets[s].derived) out << ',' << name << suffix;
  }
  out << '\n';
  for (int i = 1; i < model.Nodes.Count(); ++i) {
    const model::VertexRecord* n = model.Nodes.get(i);
    out << i << ',' << real(n ? static_cast<double>(n->X) : 0.0) << ','
        << real(n ? static_cast<double>(n->Y) : 0.0);
    const std::size_t k = static_cast<std::size_t>(i - 1);
    for (const NodalValues& set : sets) {
      out << ',' << real(set.u[k]) << ',' << real(set.v[k]) << ',' << real(set.phi[k]);
      for (const auto& [name, data] : set.derived) out << ',' << real(data[k]);
    }
    out << '\n';
  }
  writeWholeFile(path, out.str());
}

void writeEigenfrequencyCsv(const std::string& path, const std::vector<double>& omegas) {
  std::ostringstream out;
  out << "mode,omega_rad_s,frequency_Hz\n";
  for (std::size_t k = 0; k < omegas.size(); ++k)
    out << k + 1 << ',' << real(omegas[k]) << ',' << real(omegas[k] / (2 * M_PI)) << '\n';
  writeWholeFile(path, out.str());
}

void writeImpedanceCsv(const std::string& path, const std::vector<fem::ImpedancePoint>& curve) {
  writeWholeFile(path, fem::impedanceCsv(curve));
}

void writeResonanceCsv(const std::string& path, const fem::ResonanceTable& table) {
  writeWholeFile(path, fem::resonanceCsv(table));
}

void writeCapacitanceCsv(const std::string& path, const fem::ResonanceTable& table) {
  writeWholeFile(path, fem::capacitanceCsv(table));
}

std::string frequencyLabel(double omega) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.6g", omega / (2 * M_PI));
  return buffer;
}

}  // namespace batch
