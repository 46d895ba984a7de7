#include "fem/boundary_conditions.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "exchange/fixed_reader.h"
#include "fem/envelope_factorisation.h"
#include "fem/mesh_completion.h"
#include "fem/tri6_element.h"

namespace fem {

using exchange::Conditions;
using exchange::EdgeRecord;
using exchange::InputError;
using exchange::NodeRecord;

namespace {

constexpr int kMaxElectrodeGroups = 5;
constexpr int kRotated = 111;

constexpr double kGaussPoints[6] = {-0.93246951, -0.66120939, -0.23861919,
                                    0.23861919,  0.66120939,  0.93246951};
constexpr double kGaussWeights[6] = {0.1713245,  0.36076158, 0.46791394,
                                     0.46791394, 0.36076158, 0.1713245};

/// (a, b) := (c*a + s*b, -s*a + c*b): one pair of entries of rows (or
/// columns) q and q+1 turned into the local frame.
void turn(double& a, double& b, double c, double s) {
  const double na = c * a + s * b, nb = -s * a + c * b;
  a = na;
  b = nb;
}

/// The 2 x 2 diagonal block [a b; b d] of the pair turned into the frame.
void turnDiagonalBlock(double& a, double& b, double& d, double c, double s) {
  const double a0 = a, b0 = b, d0 = d;
  a = c * c * a0 + 2 * c * s * b0 + s * s * d0;
  d = s * s * a0 - 2 * c * s * b0 + c * c * d0;
  b = -c * s * a0 + (c * c - s * s) * b0 + c * s * d0;
}

/// The matrix operations of BAUND on envelope storage. Local supports and
/// electrodes may widen the envelope; the widened envelope must fit in the
/// capacity of the memory scheme.
class EnvelopeStore {
 public:
  EnvelopeStore(EnvelopeMatrix& A, long long capacity, int KENV)
      : A_(A), capacity_(capacity), KENV_(KENV) {
    updateReach();
  }

  int n() const { return A_.NEQNS; }
  double& diag(int q) { return A_.DIAG[q]; }

  /// Applies f(row, entry) to every off-diagonal entry of column q below
  /// the diagonal and of row q left of it.
  template <class F>
  void forColumn(int q, F f) {
    for (int j = A_.first(q); j < q; ++j) f(j, A_.at(q, j));
    for (int r = q + 1; r <= reach_[q]; ++r)
      if (A_.first(r) <= q) f(r, A_.at(r, q));
  }

  /// Replaces rows and columns q, q+1 by e_n = c*e_q + s*e_q+1,
  /// e_t = -s*e_q + c*e_q+1.
  void rotate(int q, double c, double s) {
    // Rows q and q+1 must start at the same column and every row that
    // meets column q+1 must also meet column q. The u and v equations of a
    // node share their neighbours, so this rarely needs a wider envelope;
    // the full rebuild is made only when it does.
    const int f = std::min(A_.first(q), A_.first(q + 1));
    bool grow = A_.first(q) > f || A_.first(q + 1) > f;
    for (int r = q + 2; r <= reach_[q + 1] && !grow; ++r) grow = A_.first(r) == q + 1;
    if (grow) {
      std::vector<int> first(A_.NEQNS);
      for (int i = 0; i < A_.NEQNS; ++i) first[i] = A_.first(i);
      first[q] = first[q + 1] = f;
      for (int r = q + 2; r <= reach_[q + 1]; ++r)
        if (first[r] == q + 1) first[r] = q;
      widen(first);
    }
    for (int j = A_.first(q); j < q; ++j) turn(A_.at(q, j), A_.at(q + 1, j), c, s);
    for (int r = q + 2; r <= reach_[q]; ++r) {
      if (A_.first(r) > q) continue;
      turn(A_.at(r, q), A_.at(r, q + 1), c, s);
    }
    turnDiagonalBlock(A_.DIAG[q], A_.at(q + 1, q), A_.DIAG[q + 1], c, s);
  }

  /// Stores each (master, column) as the master's row and column (the
  /// column's own entry on the diagonal), widening the envelope once.
  void storeColumns(const std::vector<std::pair<int, const std::vector<double>*>>& masters) {
    const int n = A_.NEQNS;
    std::vector<int> first(n);
    for (int i = 0; i < n; ++i) first[i] = A_.first(i);
    bool grow = false;
    for (const auto& [m, column] : masters) {
      for (int j = 0; j < m; ++j)
        if ((*column)[j] != 0.0) {
          if (j < first[m]) first[m] = j, grow = true;
          break;
        }
      for (int r = m + 1; r < n; ++r)
        if ((*column)[r] != 0.0 && first[r] > m) first[r] = m, grow = true;
    }
    if (grow) widen(first);
    for (const auto& [m, column] : masters) {
      A_.DIAG[m] = (*column)[m];
      for (int j = A_.first(m); j < m; ++j) A_.at(m, j) = (*column)[j];
      for (int r = m + 1; r < n; ++r)
        if (A_.first(r) <= m) A_.at(r, m) = (*column)[r];
    }
  }

 private:
  /// reach_[c]: last row whose envelope reaches column c (or c itself).
  void updateReach() {
    const int n = A_.NEQNS;
    reach_.assign(n, 0);
    for (int c = 0; c < n; ++c) reach_[c] = c;
    for (int r = 0; r < n; ++r) {
      const int f = A_.first(r);
      if (f < r) reach_[f] = std::max(reach_[f], r);
    }
    for (int c = 1; c < n; ++c) reach_[c] = std::max(reach_[c], reach_[c - 1]);
  }

  /// Rebuilds the envelope with the given first columns (never narrower).
  void widen(const std::vector<int>& first) {
    const int n = A_.NEQNS;
    std::vector<long long> xenv(n + 1, 0);
    for (int i = 0; i < n; ++i) xenv[i + 1] = xenv[i] + (i - std::min(first[i], A_.first(i)));
    if (xenv[n] > capacity_)
      throw InputError("DATA1.TXT", 2,
                       "the supports in local frames and the electrodes widen the envelope to " +
                           std::to_string(xenv[n]) + " entries, more than memory scheme " +
                           std::to_string(KENV_) + " allows (" + std::to_string(capacity_) +
                           "); raise the memory scheme");
    std::vector<double> env(static_cast<std::size_t>(xenv[n]), 0.0);
    for (int i = 0; i < n; ++i) {
      const int w = A_.width(i);
      std::copy(A_.row(i), A_.row(i) + w, env.data() + xenv[i + 1] - w);
    }
    A_.XENV = std::move(xenv);
    A_.ENV = std::move(env);
    updateReach();
  }

  EnvelopeMatrix& A_;
  long long capacity_;
  int KENV_;
  std::vector<int> reach_;
};

/// The same operations on sparse storage: rows and columns are the stored
/// entries; a master row that collects new couplings gains them in the
/// pattern.
class SparseStore {
 public:
  explicit SparseStore(SparseSymmetricMatrix& A) : A_(A) { A_.buildColumns(); }

  int n() const { return A_.NEQNS; }
  double& diag(int q) { return A_.DIAG[q]; }

  template <class F>
  void forColumn(int q, F f) {
    for (long long k = A_.rowStart[q]; k < A_.rowStart[q + 1]; ++k) f(A_.col[k], A_.val[k]);
    for (long long k = A_.columnStart[q]; k < A_.columnStart[q + 1]; ++k)
      f(A_.columnRow[k], A_.val[A_.columnEntry[k]]);
  }

  void rotate(int q, double c, double s) {
    // The two equations of a node share their neighbours; any entry one of
    // them lacks is added first.
    std::vector<std::pair<int, int>> missing;
    if (!A_.find(q + 1, q)) missing.emplace_back(q + 1, q);
    for (int e : {q, q + 1}) {
      const int other = e == q ? q + 1 : q;
      forColumn(e, [&](int j, double&) {
        if (j == other) return;
        const std::pair<int, int> at = j < other ? std::make_pair(other, j) : std::make_pair(j, other);
        if (!A_.find(at.first, at.second)) missing.push_back(at);
      });
    }
    if (!missing.empty()) A_.addEntries(std::move(missing));
    for (long long k = A_.rowStart[q]; k < A_.rowStart[q + 1]; ++k)
      turn(A_.val[k], *A_.find(q + 1, A_.col[k]), c, s);
    for (long long k = A_.columnStart[q]; k < A_.columnStart[q + 1]; ++k) {
      const int r = A_.columnRow[k];
      if (r == q + 1) continue;
      turn(A_.val[A_.columnEntry[k]], *A_.find(r, q + 1), c, s);
    }
    turnDiagonalBlock(A_.DIAG[q], *A_.find(q + 1, q), A_.DIAG[q + 1], c, s);
  }

  void storeColumns(const std::vector<std::pair<int, const std::vector<double>*>>& masters) {
    std::vector<std::pair<int, int>> entries;
    for (const auto& [m, column] : masters)
      for (int j = 0; j < A_.NEQNS; ++j)
        if (j != m && (*column)[j] != 0.0) entries.push_back(j < m ? std::make_pair(m, j) : std::make_pair(j, m));
    A_.addEntries(std::move(entries));
    for (const auto& [m, column] : masters) {
      A_.DIAG[m] = (*column)[m];
      forColumn(m, [&](int j, double& a) { a = (*column)[j]; });
    }
  }

 private:
  SparseSymmetricMatrix& A_;
};

/// Working state of one BAUND run on the matrix operations of `Store`.
template <class Store>
class Baund {
 public:
  Baund(const BoundaryInput& in, Store& A, std::vector<double>& rhs)
      : in_(in), A_(A), rhs_(rhs) {
    const int n = A.n();
    fixed_.assign(n, 0);
    prescribed_.assign(n, false);
    prescribedValue_.assign(n, 0.0);
    load_.assign(n, 0.0);
    rotatedIndex_.assign(n, -1);
  }

  BoundaryOutput run() {
    edgeConditions();
    nodeConditions();
    applyLoads();
    electrodes();
    BoundaryOutput out;
    out.rotated = rotated_;
    out.FIXED = fixed_;
    return out;
  }

 private:
  // --- fixing -----------------------------------------------------------

  void fix(int q, double w) {
    auto it = savedColumns_.find(q);
    if (it == savedColumns_.end()) {
      std::vector<std::pair<int, double>> column;
      A_.forColumn(q, [&](int j, double& a) {
        if (a != 0.0) column.emplace_back(j, a);
        a = 0.0;
      });
      it = savedColumns_.emplace(q, std::move(column)).first;
      prescribedValue_[q] = 0.0;
    }
    // A second condition on the same equation replaces the first value.
    const double delta = w - prescribedValue_[q];
    for (const auto& [j, a] : it->second)
      if (!prescribed_[j]) rhs_[j] -= a * delta;
    prescribed_[q] = true;
    prescribedValue_[q] = w;
    rhs_[q] = A_.diag(q) * w;
  }

  // --- rotation into a local frame ----------------------------------------

  void rotate(int q, double c, double s) {
    if (rotatedIndex_[q] >= 0) return;
    A_.rotate(q, c, s);
    const double rq = rhs_[q], rq1 = rhs_[q + 1];
    rhs_[q] = c * rq + s * rq1;
    rhs_[q + 1] = -s * rq + c * rq1;
    fixed_[q] = fixed_[q + 1] = kRotated;
    rotatedIndex_[q] = static_cast<int>(rotated_.size());
    rotated_.push_back({q, c, s});
  }

  /// Adds a nodal load (global components) to the node's u/v equations,
  /// into its local frame where it has one; prescribed components drop it.
  void addNodalLoad(int q, double fx, double fy, double* target) {
    const int k = rotatedIndex_[q];
    if (k >= 0) {
      const double c = rotated_[k].c, s = rotated_[k].s;
      const double fn = c * fx + s * fy, ft = -s * fx + c * fy;
      fx = fn;
      fy = ft;
    }
    if (!prescribed_[q]) target[q] += fx;
    if (!prescribed_[q + 1]) target[q + 1] += fy;
  }

  // --- edge conditions --------------------------------------------------

  int equation(int node, int kind) const {
    const int d = in_.dofs.dof(node, kind);
    return d < 0 ? -1 : in_.INVP[d];
  }

  static double interpolate(const std::array<double, 12>& v, int pair, double t) {
    return v[2 * pair] + (v[2 * pair + 1] - v[2 * pair]) * t;
  }

  /// Nodes that a node condition supports in a local frame. An edge
  /// condition does not prescribe their u and v: the node condition is
  /// applied last and wins, and a pair of equations already fixed in global
  /// components could not be rotated into the frame consistently.
  std::vector<char> localFrameNodes() const {
    std::vector<char> local(in_.mesh.NFULL, 0);
    for (const NodeRecord& p : in_.conditions.nodes)
      if (p.dispKind[0] == 2 || p.dispKind[1] == 2) local[p.node] = 1;
    return local;
  }

  void edgeConditions() {
    const Mesh& mesh = in_.mesh;
    positions_ = edgePositions(mesh, in_.conditions);
    const std::vector<char> localFrame = localFrameNodes();
    for (int t = 0; t < mesh.NELEM; ++t) {
      if (mesh.ELEM[t][3] == 0) continue;
      const MaterialInput& mat = in_.materials[mesh.EMAT[t]];
      const auto nodes = triangleNodes(mesh, t);
      for (int k = 0; k < 3; ++k) {
        const int e = triangleEdge(mesh, t, nodes[k], nodes[(k + 1) % 3]);
        const int o = mesh.EDGE[e][3];
        if (o < 0) continue;
        const int a = mesh.EDGE[e][0], b = mesh.EDGE[e][1];
        const int third = nodes[(k + 2) % 3];
        const double dx = mesh.x(b) - mesh.x(a), dy = mesh.y(b) - mesh.y(a);
        const double len = std::hypot(dx, dy);
        Side side{e, -dy / len, dx / len};
        if (side.nx * (mesh.x(third) - mesh.x(a)) + side.ny * (mesh.y(third) - mesh.y(a)) > 0)
          side.nx = -side.nx, side.ny = -side.ny;
        prescribeSide(side, mat, in_.conditions.edges[o], localFrame);
        loadSide(side, mat, in_.conditions.edges[o], nodes);
      }
    }
  }

  /// A triangle side on a boundary edge: the mesh edge and the unit normal
  /// pointing out of the triangle.
  struct Side {
    int edge;
    double nx, ny;
  };

  /// Prescribed values at the side's three nodes (end, end, midside).
  void prescribeSide(const Side& side, const MaterialInput& mat, const EdgeRecord& rec,
                     const std::vector<char>& localFrame) {
    const auto& edge = in_.mesh.EDGE[side.edge];
    const double ta = positions_[side.edge][0], tb = positions_[side.edge][1];
    const int sideNodes[3] = {edge[0], edge[1], edge[2]};
    const double sideT[3] = {ta, tb, 0.5 * (ta + tb)};
    for (int j = 0; j < 3; ++j) {
      const int node = sideNodes[j];
      for (int kind : {1, 2, 4}) {
        if (!mat.MFLAG[kind - 1]) continue;
        const int slot = kind == 4 ? 2 : kind - 1;
        if (rec.prescribed[slot] != 1) continue;
        if (kind != 4 && localFrame[node]) continue;
        const int q = equation(node, kind);
        if (q < 0 || fixed_[q] != 0) continue;
        const double un = interpolate(rec.values, 0, sideT[j]);
        const double ut = interpolate(rec.values, 1, sideT[j]);
        double w = rec.values[4];
        if (kind == 1) w = un * side.nx - ut * side.ny;
        if (kind == 2) w = un * side.ny + ut * side.nx;
        fixed_[q] = 1;
        fix(q, w);
      }
    }
  }

  /// Normal stress, tangential stress and surface charge along the side,
  /// integrated against the triangle's six shape functions into the load
  /// accumulator.
  void loadSide(const Side& side, const MaterialInput& mat, const EdgeRecord& rec,
                const std::array<int, 6>& nodes) {
    const auto& edge = in_.mesh.EDGE[side.edge];
    const double ta = positions_[side.edge][0], tb = positions_[side.edge][1];
    const double nx = side.nx, ny = side.ny;
    for (int kind : {1, 2, 4}) {
      if (!mat.MFLAG[kind - 1]) continue;
      const int slot = kind == 4 ? 2 : kind - 1;
      if (rec.load[slot] != 1) continue;
      const int pair = 3 + slot;
      const double pa = interpolate(rec.values, pair, ta);
      const double pb = interpolate(rec.values, pair, tb);
      double f[6];
      sideIntegral(nodes, edge[0], edge[1], pa, pb, f);
      for (int j = 0; j < 6; ++j) {
        if (f[j] == 0.0) continue;
        if (kind == 4) {
          const int q = equation(nodes[j], 4);
          if (q >= 0) load_[q] += f[j];
          continue;
        }
        const int qu = equation(nodes[j], 1), qv = equation(nodes[j], 2);
        if (qu < 0 || qv < 0) continue;
        if (kind == 1) {
          load_[qu] += f[j] * nx;
          load_[qv] += f[j] * ny;
        } else {
          load_[qu] += -f[j] * ny;
          load_[qv] += f[j] * nx;
        }
      }
    }
  }

  /// Integral over the side a-b of the linear load (pa at a, pb at b) times
  /// each of the triangle's six shape functions.
  void sideIntegral(const std::array<int, 6>& nodes, int a, int b, double pa, double pb,
                    double f[6]) const {
    const Mesh& mesh = in_.mesh;
    const double x1 = mesh.x(nodes[0]), y1 = mesh.y(nodes[0]);
    const double x2 = mesh.x(nodes[1]), y2 = mesh.y(nodes[1]);
    const double x3 = mesh.x(nodes[2]), y3 = mesh.y(nodes[2]);
    const double a2 = (x1 - x3) * (y2 - y3) + (x2 - x3) * (y3 - y1);
    const double len = std::hypot(mesh.x(b) - mesh.x(a), mesh.y(b) - mesh.y(a));
    std::fill(f, f + 6, 0.0);
    for (int g = 0; g < 6; ++g) {
      const double xi = kGaussPoints[g];
      const double sa = 0.5 * (1 - xi), sb = 0.5 * (1 + xi);
      const double px = sa * mesh.x(a) + sb * mesh.x(b);
      const double py = sa * mesh.y(a) + sb * mesh.y(b);
      const double l1 = ((y2 - y3) * (px - x3) + (x3 - x2) * (py - y3)) / a2;
      const double l2 = ((y3 - y1) * (px - x3) + (x1 - x3) * (py - y3)) / a2;
      double N[6];
      tri6Shape(l1, l2, 1.0 - l1 - l2, N);
      double weight = kGaussWeights[g] * len * 0.5 * (sa * pa + sb * pb);
      if (in_.geometry == Geometry::Axisymmetric) weight *= px;
      for (int j = 0; j < 6; ++j) f[j] += N[j] * weight;
    }
  }

  // --- node conditions --------------------------------------------------

  void nodeConditions() {
    int line = 2;
    for (const NodeRecord& p : in_.conditions.nodes) {
      const int q = equation(p.node, 1);
      if (q < 0 || equation(p.node, 2) != q + 1)
        throw InputError("GRF.TXT", line,
                         "node " + std::to_string(p.node + 1) +
                             " has a condition but no displacement (it lies in no triangle)");
      ++line;
      double fx = 0.0, fy = 0.0;
      if (p.forceKind[0] == 1) fx = p.force[0];
      if (p.forceKind[1] == 1) fy = p.force[1];
      if (p.forceKind[0] == 2) fx += p.force[0] * p.c, fy += p.force[0] * p.s;
      if (p.forceKind[1] == 2) fx -= p.force[1] * p.s, fy += p.force[1] * p.c;
      addNodalLoad(q, fx, fy, rhs_.data());
      if (p.dispKind[0] == 1) {
        fixed_[q] = 1;
        fix(q, p.disp[0]);
      } else if (p.dispKind[0] == 2) {
        rotate(q, p.c, p.s);
        fix(q, p.disp[0]);
        if (p.dispKind[1] == 2) fix(q + 1, p.disp[1]);
      }
      if (p.dispKind[1] == 1) {
        fixed_[q + 1] = 1;
        fix(q + 1, p.disp[1]);
      } else if (p.dispKind[1] == 2 && p.dispKind[0] != 2) {
        rotate(q, p.c, p.s);
        fix(q + 1, p.disp[1]);
      }
    }
  }

  void applyLoads() {
    const int n = A_.n();
    for (int j = 0; j < n; ++j)
      if (fixed_[j] == 0 && load_[j] != 0.0) rhs_[j] += load_[j];
    for (const RotatedSupport& r : rotated_) {
      const double lu = load_[r.q], lv = load_[r.q + 1];
      load_[r.q] = load_[r.q + 1] = 0.0;
      std::vector<double>& target = rhs_;
      addNodalLoad(r.q, lu, lv, target.data());
    }
  }

  // --- electrodes -------------------------------------------------------

  struct Group {
    int number = 0;
    int masterCandidate = -1;
    int master = -1;
    double value = 0.0;
    std::vector<int> members;
    std::vector<double> column;
  };

  void electrodes() {
    bool any = false;
    for (const auto& rec : in_.conditions.edges) any = any || rec.prescribed[2] == 2;
    if (!any) return;
    std::vector<Group> groups = electrodeGroups();
    sumMemberColumns(groups);
    // Clear the members' rows and columns off the diagonal.
    for (const Group& g : groups)
      for (int q : g.members) A_.forColumn(q, [](int, double& a) { a = 0.0; });
    for (std::size_t gi = 0; gi < groups.size(); ++gi) foldIntoMaster(groups, gi);
    storeMasters(groups);
  }

  /// Groups in the order their first electrode side is met, each with its
  /// potential equations (not fixed otherwise) and the value given plus the
  /// right-hand sides of its members, which are cleared.
  std::vector<Group> electrodeGroups() {
    const Mesh& mesh = in_.mesh;
    std::vector<Group> groups;
    for (int t = 0; t < mesh.NELEM; ++t) {
      const MaterialInput& mat = in_.materials[mesh.EMAT[t]];
      if (mesh.ELEM[t][3] == 0 && !mat.MFLAG[3]) continue;
      const auto nodes = triangleNodes(mesh, t);
      for (int k = 0; k < 3; ++k) {
        const int e = triangleEdge(mesh, t, nodes[k], nodes[(k + 1) % 3]);
        const int o = mesh.EDGE[e][3];
        if (o < 0 || in_.conditions.edges[o].prescribed[2] != 2) continue;
        const EdgeRecord& rec = in_.conditions.edges[o];
        auto g = std::find_if(groups.begin(), groups.end(),
                              [&](const Group& x) { return x.number == rec.group; });
        if (g == groups.end()) {
          if (static_cast<int>(groups.size()) == kMaxElectrodeGroups)
            throw InputError("GR.TXT", o + 2,
                             "more than " + std::to_string(kMaxElectrodeGroups) +
                                 " electrode groups (electrode " + std::to_string(rec.group) + ")");
          Group ng;
          ng.number = rec.group;
          ng.masterCandidate = equation(mesh.EDGE[e][0], 4);
          ng.value = rec.values[4];
          groups.push_back(std::move(ng));
          g = groups.end() - 1;
        }
        const int gi = static_cast<int>(g - groups.begin());
        for (int node : {mesh.EDGE[e][0], mesh.EDGE[e][1], mesh.EDGE[e][2]}) {
          const int q = equation(node, 4);
          if (q < 0 || fixed_[q] != 0) continue;
          fixed_[q] = gi + 2;
          g->members.push_back(q);
          g->value += rhs_[q];
          rhs_[q] = 0.0;
        }
      }
    }
    return groups;
  }

  /// Chooses each group's master (the potential of the first electrode
  /// side's node a when that is a member, else the first member) and sums
  /// the members' columns, taken before any member is cleared.
  void sumMemberColumns(std::vector<Group>& groups) {
    const int n = A_.n();
    std::vector<int> groupOf(n, -1);
    for (std::size_t gi = 0; gi < groups.size(); ++gi)
      for (int q : groups[gi].members) groupOf[q] = static_cast<int>(gi);
    for (Group& g : groups) {
      if (g.members.empty()) continue;
      g.master = (g.masterCandidate >= 0 && groupOf[g.masterCandidate] >= 0 &&
                  &groups[groupOf[g.masterCandidate]] == &g)
                     ? g.masterCandidate
                     : g.members.front();
      g.column.assign(n, 0.0);
      for (int q : g.members) {
        g.column[q] += A_.diag(q);
        A_.forColumn(q, [&](int j, double& a) { g.column[j] += a; });
      }
    }
  }

  /// Each member keeps a_qq*(phi_q - phi_master) = 0; the master equation
  /// is the sum of the members' equations. Members of other groups are
  /// folded into their own master so that the coupling between groups
  /// stays symmetric.
  void foldIntoMaster(std::vector<Group>& groups, std::size_t gi) {
    Group& g = groups[gi];
    if (g.members.empty()) return;
    for (std::size_t hi = 0; hi < groups.size(); ++hi) {
      if (hi == gi || groups[hi].members.empty()) continue;
      double sum = 0.0;
      for (int q : groups[hi].members) {
        sum += g.column[q];
        g.column[q] = 0.0;
      }
      g.column[groups[hi].master] = sum;
    }
    for (int q : g.members) {
      if (q == g.master) continue;
      g.column[g.master] += g.column[q] + A_.diag(q);
      g.column[q] = -A_.diag(q);
    }
  }

  /// Stores each summed column as row and column of its master.
  void storeMasters(const std::vector<Group>& groups) {
    std::vector<std::pair<int, const std::vector<double>*>> masters;
    for (const Group& g : groups)
      if (!g.members.empty()) masters.emplace_back(g.master, &g.column);
    A_.storeColumns(masters);
    for (const Group& g : groups)
      if (!g.members.empty()) rhs_[g.master] = g.value;
  }

  const BoundaryInput& in_;
  Store& A_;
  std::vector<double>& rhs_;
  std::vector<int> fixed_;
  std::vector<char> prescribed_;
  std::vector<double> prescribedValue_;
  std::vector<double> load_;
  std::vector<int> rotatedIndex_;
  std::vector<RotatedSupport> rotated_;
  std::unordered_map<int, std::vector<std::pair<int, double>>> savedColumns_;
  std::vector<std::array<double, 2>> positions_;
};

}  // namespace

std::vector<std::array<double, 2>> edgePositions(const Mesh& mesh, const Conditions& conditions) {
  std::vector<std::array<double, 2>> pos(mesh.NEDGE, {0.0, 1.0});
  const int nbnd = static_cast<int>(conditions.edges.size());
  std::vector<std::vector<int>> byRecord(nbnd);
  for (int e = 0; e < mesh.NEDGE; ++e)
    if (mesh.EDGE[e][3] >= 0) byRecord[mesh.EDGE[e][3]].push_back(e);
  for (int o = 0; o < nbnd; ++o) {
    const auto& edges = byRecord[o];
    const int start = conditions.edges[o].start;
    if (edges.empty() || start < 0) continue;
    std::unordered_map<int, std::vector<int>> atNode;
    for (int e : edges) {
      atNode[mesh.EDGE[e][0]].push_back(e);
      atNode[mesh.EDGE[e][1]].push_back(e);
    }
    std::unordered_map<int, char> used;
    std::vector<std::pair<int, std::array<double, 2>>> walked;
    double arc = 0.0;
    int current = start;
    for (;;) {
      auto it = atNode.find(current);
      if (it == atNode.end()) break;
      int next = -1;
      for (int e : it->second)
        if (!used[e]) {
          next = e;
          break;
        }
      if (next < 0) break;
      used[next] = 1;
      const auto& edge = mesh.EDGE[next];
      const int other = edge[0] == current ? edge[1] : edge[0];
      const double len =
          std::hypot(mesh.x(other) - mesh.x(current), mesh.y(other) - mesh.y(current));
      std::array<double, 2> t{};
      t[edge[0] == current ? 0 : 1] = arc;
      t[edge[0] == current ? 1 : 0] = arc + len;
      walked.push_back({next, t});
      arc += len;
      current = other;
    }
    if (arc <= 0.0) continue;
    for (auto& [e, t] : walked) pos[e] = {t[0] / arc, t[1] / arc};
  }
  return pos;
}

BoundaryOutput applyBoundaryConditions(const BoundaryInput& in, EnvelopeMatrix& A,
                                       std::vector<double>& RHS) {
  EnvelopeStore store(A, in.capacity, in.KENV);
  Baund<EnvelopeStore> baund(in, store, RHS);
  return baund.run();
}

BoundaryOutput applyBoundaryConditions(const BoundaryInput& in, SparseSymmetricMatrix& A,
                                       std::vector<double>& RHS) {
  SparseStore store(A);
  Baund<SparseStore> baund(in, store, RHS);
  return baund.run();
}

}  // namespace fem
