#include "fem/sparse_matrix.h"

#include <algorithm>

namespace fem {

const double* SparseSymmetricMatrix::find(int i, int j) const {
  const int* first = col.data() + rowStart[i];
  const int* last = col.data() + rowStart[i + 1];
  const int* at = std::lower_bound(first, last, j);
  if (at == last || *at != j) return nullptr;
  return val.data() + (at - col.data());
}

double* SparseSymmetricMatrix::find(int i, int j) {
  return const_cast<double*>(static_cast<const SparseSymmetricMatrix*>(this)->find(i, j));
}

double SparseSymmetricMatrix::value(int i, int j) const {
  if (i == j) return DIAG[i];
  const double* v = i > j ? find(i, j) : find(j, i);
  return v ? *v : 0.0;
}

void SparseSymmetricMatrix::buildColumns() {
  columnStart.assign(NEQNS + 1, 0);
  for (long long k = 0; k < offDiagonal(); ++k) ++columnStart[col[k] + 1];
  for (int q = 0; q < NEQNS; ++q) columnStart[q + 1] += columnStart[q];
  columnRow.assign(offDiagonal(), 0);
  columnEntry.assign(offDiagonal(), 0);
  std::vector<long long> next(columnStart.begin(), columnStart.end() - 1);
  for (int r = 0; r < NEQNS; ++r)
    for (long long k = rowStart[r]; k < rowStart[r + 1]; ++k) {
      const long long at = next[col[k]]++;
      columnRow[at] = r;
      columnEntry[at] = k;
    }
}

void SparseSymmetricMatrix::addEntries(std::vector<std::pair<int, int>> entries) {
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [this](const std::pair<int, int>& e) {
                                 return find(e.first, e.second) != nullptr;
                               }),
                entries.end());
  if (entries.empty()) return;
  std::vector<long long> start(NEQNS + 1, 0);
  std::vector<int> newCol;
  std::vector<double> newVal;
  newCol.reserve(col.size() + entries.size());
  newVal.reserve(col.size() + entries.size());
  std::size_t e = 0;
  for (int i = 0; i < NEQNS; ++i) {
    long long k = rowStart[i];
    const long long end = rowStart[i + 1];
    while (k < end || (e < entries.size() && entries[e].first == i)) {
      const bool takeOld =
          k < end && (e >= entries.size() || entries[e].first != i || col[k] < entries[e].second);
      if (takeOld) {
        newCol.push_back(col[k]);
        newVal.push_back(val[k]);
        ++k;
      } else {
        newCol.push_back(entries[e].second);
        newVal.push_back(0.0);
        ++e;
      }
    }
    start[i + 1] = static_cast<long long>(newCol.size());
  }
  rowStart = std::move(start);
  col = std::move(newCol);
  val = std::move(newVal);
  if (!columnStart.empty()) buildColumns();
}

SparseSymmetricMatrix zeroSparse(const Adjacency& dofAdjacency) {
  std::vector<int> identity(dofAdjacency.size());
  for (int i = 0; i < dofAdjacency.size(); ++i) identity[i] = i;
  return zeroSparse(dofAdjacency, identity);
}

SparseSymmetricMatrix zeroSparse(const Adjacency& dofAdjacency, const std::vector<int>& INVP) {
  SparseSymmetricMatrix a;
  a.NEQNS = dofAdjacency.size();
  std::vector<int> PERM(a.NEQNS);
  for (int d = 0; d < a.NEQNS; ++d) PERM[INVP[d]] = d;
  a.rowStart.assign(a.NEQNS + 1, 0);
  for (int i = 0; i < a.NEQNS; ++i) {
    const int d = PERM[i];
    long long below = 0;
    for (long long k = dofAdjacency.index[d]; k < dofAdjacency.index[d + 1]; ++k)
      if (INVP[dofAdjacency.list[k]] < i) ++below;
    a.rowStart[i + 1] = a.rowStart[i] + below;
  }
  a.col.resize(a.rowStart[a.NEQNS]);
  for (int i = 0; i < a.NEQNS; ++i) {
    const int d = PERM[i];
    long long at = a.rowStart[i];
    for (long long k = dofAdjacency.index[d]; k < dofAdjacency.index[d + 1]; ++k)
      if (INVP[dofAdjacency.list[k]] < i) a.col[at++] = INVP[dofAdjacency.list[k]];
    std::sort(a.col.begin() + a.rowStart[i], a.col.begin() + a.rowStart[i + 1]);
  }
  a.val.assign(a.col.size(), 0.0);
  a.DIAG.assign(a.NEQNS, 0.0);
  return a;
}

namespace {

/// The entries of `from`'s pattern that `to` lacks.
std::vector<std::pair<int, int>> missingEntries(const SparseSymmetricMatrix& from,
                                                const SparseSymmetricMatrix& to) {
  std::vector<std::pair<int, int>> missing;
  for (int i = 0; i < from.NEQNS; ++i)
    for (long long k = from.rowStart[i]; k < from.rowStart[i + 1]; ++k)
      if (!to.find(i, from.col[k])) missing.emplace_back(i, from.col[k]);
  return missing;
}

}  // namespace

void sharePattern(SparseSymmetricMatrix& K, SparseSymmetricMatrix& M) {
  if (K.rowStart == M.rowStart && K.col == M.col) return;
  std::vector<std::pair<int, int>> toK = missingEntries(M, K);
  M.addEntries(missingEntries(K, M));
  K.addEntries(std::move(toK));
}

void SparseSymmetricMatrix::dropColumns() {
  std::vector<long long>().swap(columnStart);
  std::vector<int>().swap(columnRow);
  std::vector<long long>().swap(columnEntry);
}

void multiplySymmetric(const SparseSymmetricMatrix& a, const double* x, double* y) {
  for (int i = 0; i < a.NEQNS; ++i) y[i] = a.DIAG[i] * x[i];
  for (int i = 0; i < a.NEQNS; ++i) {
    double s = 0.0;
    const double xi = x[i];
    for (long long k = a.rowStart[i]; k < a.rowStart[i + 1]; ++k) {
      const int j = a.col[k];
      s += a.val[k] * x[j];
      y[j] += a.val[k] * xi;
    }
    y[i] += s;
  }
}

}  // namespace fem
