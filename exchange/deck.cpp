#include "exchange/deck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "exchange/deck_lines.h"
#include "exchange/fixed_reader.h"

namespace exchange {
namespace {

constexpr int kMaxCount = 99999;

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
  {
    FixedReader in(folder, "DATA14.TXT");
    nmat = in.readCount("material count");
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
      const int m = in.readIntegers(1, "material of triangle " + num(t + 1) + " (I5)")[0];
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

void writeSolverInput(const std::filesystem::path& folder, const SolverInput& input) {
  const char* nl = kLineEnd;
  const Mesh& mesh = input.mesh;
  auto i5 = [](int v) { return formatIWide(v, 5); };
  std::string text;

  text = i5(input.KPLANE) + nl + i5(input.KENV) + nl + formatR(input.OMEGA) + nl;
  if (input.METHOD != 0) text += i5(input.METHOD) + nl;
  writeTextFile(folder, "DATA1.TXT", text);

  // A model past 99,999 nodes, edges or triangles writes the mesh files in
  // the wide form: count lines and integer fields ten columns wide.
  const bool wide = isWideMesh(mesh.NCORN, mesh.NEDGE, mesh.NELEM);
  text = meshCountLine(mesh.NCORN, wide) + nl;
  for (int n = 0; n < mesh.NCORN; ++n) text += coordinateLine(mesh.x(n), mesh.y(n)) + nl;
  writeTextFile(folder, "data11.txt", text);

  text = meshCountLine(mesh.NEDGE, wide) + nl;
  for (const auto& e : mesh.EDGE)
    text += meshFieldsLine({e[0] + 1, e[1] + 1, 0, e[3] + 1}, wide) + nl;
  writeTextFile(folder, "data12.txt", text);

  text = meshCountLine(mesh.NELEM, wide) + nl;
  for (const auto& t : mesh.ELEM) {
    int flag = 0;
    for (int k = 0; k < 3; ++k) flag = flag || mesh.EDGE[t[k]][3] >= 0;
    text += meshFieldsLine({t[0] + 1, t[1] + 1, t[2] + 1, flag}, wide) + nl;
  }
  writeTextFile(folder, "data13.txt", text);

  text = i5(static_cast<int>(input.materials.size())) + nl;
  for (const auto& m : input.materials) {
    text += dofKindsLine(m.MFLAG) + nl;
  }
  writeTextFile(folder, "DATA14.TXT", text);

  text.clear();
  for (int m : mesh.EMAT) text += i5(m + 1) + nl;
  writeTextFile(folder, "DATA15.TXT", text);

  text.clear();
  for (const auto& m : input.materials) text += formatR(m.angle) + nl;
  writeTextFile(folder, "DATA16.TXT", text);

  text.clear();
  auto row = [&](const double* values, int count) {
    long double wide[6] = {};
    std::copy(values, values + count, wide);
    text += matrixRowLine(wide, count) + nl;
  };
  for (const auto& m : input.materials) {
    text += formatR(m.density) + nl;
    for (int r = 0; r < 6; ++r) row(m.C[r], 6);
    for (int r = 0; r < 3; ++r) row(m.e[r], 6);
    for (int r = 0; r < 3; ++r) row(m.eps[r], 3);
  }
  writeTextFile(folder, "CC.TXT", text);

  const auto& nodes = input.conditions.nodes;
  text.clear();
  for (const auto& p : nodes)
    text += nodeValuesLine({p.disp[0], p.disp[1], p.force[0], p.force[1], p.c, p.s}) + nl;
  if (nodes.empty()) text = nl;
  writeTextFile(folder, "GRVF.TXT", text);

  text = i5(static_cast<int>(nodes.size())) + nl;
  if (nodes.empty()) text += std::string(nl) + nl;
  for (const auto& p : nodes)
    text += nodeConditionLine(
                p.node + 1, {p.dispKind[0], p.dispKind[1], p.forceKind[0], p.forceKind[1]}) +
            nl;
  writeTextFile(folder, "GRF.TXT", text);

  const auto& edges = input.conditions.edges;
  text = num(static_cast<int>(edges.size())) + nl;
  for (const auto& o : edges)
    text += edgeConditionLine({o.start + 1, o.end + 1, o.group, o.prescribed[0],
                                         o.prescribed[1], o.prescribed[2], o.load[0], o.load[1],
                                         o.load[2]}) +
            nl;
  writeTextFile(folder, "gr.txt", text);

  text.clear();
  for (const auto& o : edges) {
    std::array<long double, 12> values{};
    std::copy(std::begin(o.values), std::end(o.values), values.begin());
    text += edgeValuesLine(values) + nl;
  }
  writeTextFile(folder, "grusf.txt", text);
}

}  // namespace exchange
