#include "exchange/deck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "exchange/deck_lines.h"
#include "exchange/fixed_reader.h"
#include "exchange/line_file.h"

namespace exchange {
namespace {

std::string num(int value) {
  return std::to_string(value);
}

void readHeader(const std::filesystem::path& folder, SolverInput& input) {
  FixedReader data1(folder, "DATA1.TXT");
  input.KPLANE = data1.readIntegers(1, "the task variant (I5)")[0];
  input.KENV = data1.readIntegers(1, "the memory scheme (I5)")[0];
  if (input.KENV < 1) data1.fail("memory scheme " + num(input.KENV) + " must be at least 1");
  input.OMEGA = data1.readReals(1, "the angular frequency (E21.14)")[0];
  if (data1.atEnd()) return;
  input.METHOD = data1.readLineInteger("the factorisation path (0 by size, 1 envelope, 2 sparse)");
  if (input.METHOD < 0 || input.METHOD > 2)
    data1.fail("factorisation path " + num(input.METHOD) + " is outside 0..2");
}

void readNodes(const std::filesystem::path& folder, Mesh& mesh) {
  FixedReader in(folder, "DATA11.TXT");
  mesh.NCORN = in.readCount("node count");
  mesh.COORD.assign(3 * static_cast<std::size_t>(mesh.NCORN), 0.0);
  for (int n = 0; n < mesh.NCORN; ++n) {
    const auto xyz = in.readReals(3, "coordinates of node " + num(n + 1));
    mesh.COORD[3 * n] = xyz[0];
    mesh.COORD[3 * n + 1] = xyz[1];
    mesh.COORD[3 * n + 2] = xyz[2];
  }
  in.expectNoMoreRows(mesh.NCORN);
  mesh.NFULL = mesh.NCORN;
}

void readEdges(const std::filesystem::path& folder, int nbnd, Mesh& mesh) {
  FixedReader in(folder, "DATA12.TXT");
  mesh.NEDGE = in.readCount("edge count");
  mesh.EDGE.resize(mesh.NEDGE);
  for (int i = 0; i < mesh.NEDGE; ++i) {
    const auto row = in.readIntegers(4, "edge " + num(i + 1) + " (4I5)");
    for (int k = 0; k < 2; ++k)
      if (row[k] < 1 || row[k] > mesh.NCORN)
        in.fail("edge " + num(i + 1) + " names node " + num(row[k]) +
                ", but the nodes are numbered 1.." + num(mesh.NCORN));
    if (row[0] == row[1])
      in.fail("edge " + num(i + 1) + " joins node " + num(row[0]) + " to itself");
    if (row[3] < 0 || row[3] > nbnd)
      in.fail("edge " + num(i + 1) + " names boundary record " + num(row[3]) +
              ", but GR.TXT holds " + num(nbnd));
    mesh.EDGE[i] = {row[0] - 1, row[1] - 1, -1, row[3] - 1};
  }
  in.expectNoMoreRows(mesh.NEDGE);
}

void readTriangles(const std::filesystem::path& folder, Mesh& mesh) {
  FixedReader in(folder, "DATA13.TXT");
  mesh.NELEM = in.readCount("triangle count");
  if (mesh.NELEM == 0) in.fail("the mesh has no triangles");
  mesh.ELEM.resize(mesh.NELEM);
  for (int t = 0; t < mesh.NELEM; ++t) {
    const auto row = in.readIntegers(4, "triangle " + num(t + 1) + " (4I5)");
    std::array<int, 6> ends{};
    for (int k = 0; k < 3; ++k) {
      if (row[k] < 1 || row[k] > mesh.NEDGE)
        in.fail("triangle " + num(t + 1) + " names edge " + num(row[k]) +
                ", but the edges are numbered 1.." + num(mesh.NEDGE));
      ends[2 * k] = mesh.EDGE[row[k] - 1][0];
      ends[2 * k + 1] = mesh.EDGE[row[k] - 1][1];
    }
    // Three edges form a triangle when they have three distinct end nodes,
    // each shared by exactly two of them.
    std::set<int> corners(ends.begin(), ends.end());
    bool ok = corners.size() == 3;
    for (int c : corners) {
      int uses = 0;
      for (int e : ends) uses += (e == c);
      ok = ok && uses == 2;
    }
    if (!ok)
      in.fail("edges " + num(row[0]) + ", " + num(row[1]) + ", " + num(row[2]) + " of triangle " +
              num(t + 1) + " do not form a triangle");
    const int a = *corners.begin(), b = *std::next(corners.begin()), c = *corners.rbegin();
    const double area2 = (mesh.x(b) - mesh.x(a)) * (mesh.y(c) - mesh.y(a)) -
                         (mesh.x(c) - mesh.x(a)) * (mesh.y(b) - mesh.y(a));
    if (area2 == 0.0) in.fail("triangle " + num(t + 1) + " has zero area");
    mesh.ELEM[t] = {row[0] - 1, row[1] - 1, row[2] - 1, row[3]};
  }
  in.expectNoMoreRows(mesh.NELEM);
}

void readMaterials(const std::filesystem::path& folder, SolverInput& input) {
  Mesh& mesh = input.mesh;
  int nmat = 0;
  bool wide = false;  // DATA15.TXT takes the form of DATA14.TXT's count line
  {
    FixedReader in(folder, "DATA14.TXT");
    nmat = in.readCount("material count");
    wide = in.wide();
    if (nmat == 0) in.fail("no materials");
    input.materials.resize(nmat);
    for (int m = 0; m < nmat; ++m) {
      const auto flags = in.readLogicals(6, "DOF kinds of material " + num(m + 1) + " (6L2)");
      for (int k = 0; k < 6; ++k) input.materials[m].MFLAG[k] = flags[k];
    }
    in.expectNoMoreRows(nmat);
  }
  {
    FixedReader in(folder, "DATA15.TXT");
    mesh.EMAT.resize(mesh.NELEM);
    for (int t = 0; t < mesh.NELEM; ++t) {
      const int m = in.readIntegers(1, "material of triangle " + num(t + 1) + " (I5)",
                                    wide ? kWideField : 5)[0];
      if (m < 1 || m > nmat)
        in.fail("triangle " + num(t + 1) + " has material " + num(m) +
                ", but DATA14.TXT describes materials 1.." + num(nmat));
      mesh.EMAT[t] = m - 1;
    }
  }
  std::vector<bool> used(nmat, false);
  for (int m : mesh.EMAT) used[m] = true;
  {
    FixedReader in(folder, "DATA14.TXT");
    in.nextLine("material count");
    for (int m = 0; m < nmat; ++m) {
      in.nextLine("DOF kinds");
      const auto& f = input.materials[m].MFLAG;
      const bool elastic = f[0] && f[1] && !f[2] && !f[3] && !f[4] && !f[5];
      const bool piezo = f[0] && f[1] && !f[2] && f[3] && !f[4] && !f[5];
      if (used[m] && !elastic && !piezo)
        in.fail("material " + num(m + 1) +
                " must have the DOF kinds Ux, Uy (elastic) or Ux, Uy, Phi (piezoelectric)");
    }
  }
  {
    FixedReader in(folder, "DATA16.TXT");
    for (int m = 0; m < nmat; ++m)
      input.materials[m].angle = in.readReals(1, "angle of material " + num(m + 1))[0];
  }
  {
    FixedReader in(folder, "CC.TXT");
    for (int m = 0; m < nmat; ++m) {
      MaterialInput& mat = input.materials[m];
      const std::string name = "material " + num(m + 1);
      mat.density = in.readReals(1, "density of " + name)[0];
      for (int r = 0; r < 6; ++r) {
        const auto row = in.readReals(6, "row " + num(r + 1) + " of C of " + name);
        for (int c = 0; c < 6; ++c) mat.C[r][c] = row[c];
      }
      for (int r = 0; r < 3; ++r) {
        const auto row = in.readReals(6, "row " + num(r + 1) + " of e of " + name);
        for (int c = 0; c < 6; ++c) mat.e[r][c] = row[c];
      }
      for (int r = 0; r < 3; ++r) {
        const auto row = in.readReals(3, "row " + num(r + 1) + " of eps of " + name);
        for (int c = 0; c < 3; ++c) mat.eps[r][c] = row[c];
      }
    }
  }
}

int readEdgeConditions(const std::filesystem::path& folder, int ncorn, Conditions& conditions) {
  FixedReader in(folder, "GR.TXT");
  const int nbnd = in.readCount("boundary-edge count");
  conditions.edges.resize(nbnd);
  for (int o = 0; o < nbnd; ++o) {
    const auto row = in.readIntegers(9, "boundary-edge record " + num(o + 1) + " (9I5)");
    EdgeRecord& rec = conditions.edges[o];
    // The geometry vertices only locate the start of the edge for the
    // interpolation of value pairs; an unknown vertex is left unset.
    rec.start = (row[0] >= 1 && row[0] <= ncorn) ? row[0] - 1 : -1;
    rec.end = (row[1] >= 1 && row[1] <= ncorn) ? row[1] - 1 : -1;
    rec.group = row[2];
    if (row[2] < 0) in.fail("negative electrode number " + num(row[2]));
    rec.prescribed = {row[3], row[4], row[5]};
    rec.load = {row[6], row[7], row[8]};
  }
  in.expectNoMoreRows(nbnd);
  return nbnd;
}

void readEdgeValues(const std::filesystem::path& folder, Conditions& conditions) {
  if (conditions.edges.empty()) return;
  FixedReader in(folder, "GRUSF.TXT");
  for (std::size_t o = 0; o < conditions.edges.size(); ++o) {
    const auto row = in.readReals(12, "values of boundary-edge record " + num(o + 1));
    for (int k = 0; k < 12; ++k) conditions.edges[o].values[k] = row[k];
  }
}

void readNodeConditions(const std::filesystem::path& folder, int ncorn, Conditions& conditions) {
  FixedReader in(folder, "GRF.TXT");
  const int npnt = in.readCount("node-condition count");
  conditions.nodes.resize(npnt);
  for (int p = 0; p < npnt; ++p) {
    const auto row =
        in.readIntegers(5, "node-condition record " + num(p + 1) + " (I5,4(1X,I5))", 5, 1);
    if (row[0] < 1 || row[0] > ncorn)
      in.fail("node condition " + num(p + 1) + " names node " + num(row[0]) +
              ", but the corner nodes are numbered 1.." + num(ncorn));
    for (int k = 1; k < 5; ++k)
      if (row[k] < 0 || row[k] > 2)
        in.fail("node condition " + num(p + 1) + " has kind " + num(row[k]) +
                " where 0, 1 or 2 is expected");
    NodeRecord& rec = conditions.nodes[p];
    rec.node = row[0] - 1;
    rec.dispKind = {row[1], row[2]};
    rec.forceKind = {row[3], row[4]};
  }
  in.expectNoMoreRows(npnt);
  if (npnt == 0) return;
  FixedReader values(folder, "GRVF.TXT");
  for (int p = 0; p < npnt; ++p) {
    const auto row = values.readReals(6, "values of node condition " + num(p + 1));
    NodeRecord& rec = conditions.nodes[p];
    rec.disp = {row[0], row[1]};
    rec.force = {row[2], row[3]};
    rec.c = row[4];
    rec.s = row[5];
    const bool local = rec.dispKind[0] == 2 || rec.dispKind[1] == 2 || rec.forceKind[0] == 2 ||
                       rec.forceKind[1] == 2;
    if (local && rec.c == 0.0 && rec.s == 0.0) {
      std::string what = "node condition " + num(p + 1);
      what += " at node " + num(rec.node + 1);
      what += " is given along the normal, but its normal has no direction (0, 0)";
      values.fail(what);
    }
  }
}

}  // namespace

SolverInput readSolverInput(const std::filesystem::path& folder) {
  SolverInput input;
  readHeader(folder, input);
  const int nbnd = [&] {
    FixedReader gr(folder, "GR.TXT");
    return gr.readCount("boundary-edge count");
  }();
  readNodes(folder, input.mesh);
  readEdges(folder, nbnd, input.mesh);
  readTriangles(folder, input.mesh);
  readMaterials(folder, input);
  readEdgeConditions(folder, input.mesh.NCORN, input.conditions);
  readEdgeValues(folder, input.conditions);
  readNodeConditions(folder, input.mesh.NCORN, input.conditions);
  return input;
}

namespace {

template <class Real>
void writeMeshFiles(const std::filesystem::path& folder, const SolverInputOf<Real>& input,
                    const DeckLayout& layout) {
  const MeshOf<Real>& mesh = input.mesh;
  const bool wide = isWideMesh(mesh.NCORN, mesh.NEDGE, mesh.NELEM,
                               static_cast<long long>(input.conditions.edges.size()));
  LineFile nodes(folder, "data11.txt");
  nodes.writeLine(countLine(mesh.NCORN, wide, layout.nodeCountI5));
  for (int n = 0; n < mesh.NCORN; ++n)
    nodes.line([&] { return coordinateLine(mesh.x(n), mesh.y(n)); });
  nodes.close();

  LineFile edges(folder, "data12.txt");
  edges.writeLine(countLine(mesh.NEDGE, wide));
  for (const auto& e : mesh.EDGE)
    edges.writeLine(meshFieldsLine({e[0] + 1, e[1] + 1, 0, e[3] + 1}, wide));
  edges.close();

  // The boundary flag: a side names a mesh edge that lies on a boundary
  // record (a side naming no mesh edge does not).
  auto onBoundary = [&](int edge) {
    return edge >= 0 && edge < mesh.NEDGE && mesh.EDGE[edge][3] != -1;
  };
  LineFile triangles(folder, "data13.txt");
  triangles.writeLine(countLine(mesh.NELEM, wide));
  for (const auto& t : mesh.ELEM) {
    const bool flag = onBoundary(t[0]) || onBoundary(t[1]) || onBoundary(t[2]);
    triangles.writeLine(meshFieldsLine({t[0] + 1, t[1] + 1, t[2] + 1, flag ? 1 : 0}, wide));
  }
  triangles.close();
}

template <class Real>
void writeMaterialFiles(const std::filesystem::path& folder, const SolverInputOf<Real>& input) {
  const auto& materials = input.materials;
  const auto& emat = input.mesh.EMAT;
  // DATA15.TXT has no count line: the count line of DATA14.TXT gives the
  // width of both files' integer fields.
  long long largest = static_cast<long long>(materials.size());
  for (int m : emat) largest = std::max<long long>(largest, m + 1);
  const bool wide = needsWideForm(largest);

  LineFile kinds(folder, "DATA14.TXT");
  kinds.writeLine(countLine(static_cast<long long>(materials.size()), wide, true));
  for (const auto& m : materials) kinds.writeLine(dofKindsLine(m.MFLAG));
  kinds.close();

  LineFile ofTriangles(folder, "DATA15.TXT");
  for (int m : emat) ofTriangles.writeLine(integerField(m + 1, wide));
  ofTriangles.close();

  LineFile angles(folder, "DATA16.TXT");
  for (const auto& m : materials) angles.line([&] { return formatR(m.angle); });
  angles.close();

  LineFile constants(folder, "CC.TXT");
  auto row = [&](const Real* values, int count) {
    long double exact[6] = {};
    std::copy(values, values + count, exact);
    constants.line([&] { return matrixRowLine(exact, count); });
  };
  for (const auto& m : materials) {
    constants.line([&] { return formatR(m.density); });
    for (int r = 0; r < 6; ++r) row(m.C[r], 6);
    for (int r = 0; r < 3; ++r) row(m.e[r], 6);
    for (int r = 0; r < 3; ++r) row(m.eps[r], 3);
  }
  constants.close();
}

template <class Real>
void writeNodeConditionFiles(const std::filesystem::path& folder,
                             const std::vector<NodeRecordOf<Real>>& nodes) {
  LineFile values(folder, "GRVF.TXT");
  for (const auto& p : nodes)
    values.line([&] {
      return nodeValuesLine({p.disp[0], p.disp[1], p.force[0], p.force[1], p.c, p.s});
    });
  if (nodes.empty()) values.writeLine("");
  values.close();

  long long largest = static_cast<long long>(nodes.size());
  for (const auto& p : nodes) largest = std::max<long long>(largest, p.node + 1);
  const bool wide = needsWideForm(largest);
  LineFile kinds(folder, "GRF.TXT");
  kinds.writeLine(countLine(static_cast<long long>(nodes.size()), wide, true));
  if (nodes.empty()) {
    kinds.writeLine("");
    kinds.writeLine("");
  }
  for (const auto& p : nodes)
    kinds.writeLine(nodeConditionLine(
        p.node + 1, {p.dispKind[0], p.dispKind[1], p.forceKind[0], p.forceKind[1]}, wide));
  kinds.close();
}

template <class Real>
void writeEdgeConditionFiles(const std::filesystem::path& folder,
                             const std::vector<EdgeRecordOf<Real>>& edges) {
  long long largest = static_cast<long long>(edges.size());
  for (const auto& o : edges)
    largest = std::max<long long>({largest, o.start + 1LL, o.end + 1LL, o.group + 0LL});
  const bool wide = needsWideForm(largest);
  LineFile kinds(folder, "gr.txt");
  kinds.writeLine(countLine(static_cast<long long>(edges.size()), wide));
  for (const auto& o : edges)
    kinds.writeLine(
        edgeConditionLine({o.start + 1, o.end + 1, o.group, o.prescribed[0], o.prescribed[1],
                           o.prescribed[2], o.load[0], o.load[1], o.load[2]},
                          wide));
  kinds.close();

  LineFile values(folder, "grusf.txt");
  for (const auto& o : edges) {
    std::array<long double, 12> exact{};
    std::copy(o.values.begin(), o.values.end(), exact.begin());
    values.line([&] { return edgeValuesLine(exact); });
  }
  values.close();
}

}  // namespace

template <class Real>
void writeDeckFiles(const std::filesystem::path& folder, const SolverInputOf<Real>& input,
                    const DeckLayout& layout) {
  writeMeshFiles(folder, input, layout);
  writeMaterialFiles(folder, input);
  writeNodeConditionFiles(folder, input.conditions.nodes);
  writeEdgeConditionFiles(folder, input.conditions.edges);
}

template void writeDeckFiles(const std::filesystem::path&, const SolverInputOf<double>&,
                             const DeckLayout&);
template void writeDeckFiles(const std::filesystem::path&, const SolverInputOf<long double>&,
                             const DeckLayout&);

void writeSolverInput(const std::filesystem::path& folder, const SolverInput& input) {
  LineFile task(folder, "DATA1.TXT");
  task.writeLine(formatI5(input.KPLANE));
  task.writeLine(formatI5(input.KENV));
  task.line([&] { return formatR(input.OMEGA); });
  if (input.METHOD != 0) task.writeLine(formatI5(input.METHOD));
  task.close();
  writeDeckFiles(folder, input);
}

}  // namespace exchange
