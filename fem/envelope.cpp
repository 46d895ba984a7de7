#include "fem/envelope.h"

#include <algorithm>

namespace fem {

double EnvelopeMatrix::value(int i, int j) const {
  if (i == j) return DIAG[i];
  if (j > i) std::swap(i, j);
  return j >= first(i) ? at(i, j) : 0.0;
}

std::vector<long long> envelopeIndex(const Adjacency& adj, const std::vector<int>& PERM,
                                     const std::vector<int>& INVP, int* bandwidth) {
  const int n = static_cast<int>(PERM.size());
  std::vector<long long> xenv(n + 1, 0);
  int band = 0;
  for (int i = 0; i < n; ++i) {
    const int old = PERM[i];
    int ifirst = i;
    for (long long k = adj.index[old]; k < adj.index[old + 1]; ++k)
      ifirst = std::min(ifirst, INVP[adj.list[k]]);
    xenv[i + 1] = xenv[i] + (i - ifirst);
    band = std::max(band, i - ifirst);
  }
  if (bandwidth) *bandwidth = band;
  return xenv;
}

EnvelopeMatrix zeroEnvelope(const std::vector<long long>& XENV) {
  EnvelopeMatrix m;
  m.NEQNS = static_cast<int>(XENV.size()) - 1;
  m.XENV = XENV;
  m.ENV.assign(static_cast<std::size_t>(XENV.back()), 0.0);
  m.DIAG.assign(m.NEQNS, 0.0);
  return m;
}

void widenTo(EnvelopeMatrix& a, const std::vector<int>& first) {
  const int n = a.NEQNS;
  std::vector<long long> xenv(n + 1, 0);
  for (int i = 0; i < n; ++i) xenv[i + 1] = xenv[i] + (i - std::min(first[i], a.first(i)));
  std::vector<double> env(static_cast<size_t>(xenv[n]), 0.0);
  for (int i = 0; i < n; ++i) {
    const int w = a.width(i);
    std::copy(a.row(i), a.row(i) + w, env.data() + xenv[i + 1] - w);
  }
  a.XENV = std::move(xenv);
  a.ENV = std::move(env);
}

void shareEnvelope(EnvelopeMatrix& K, EnvelopeMatrix& M) {
  if (K.XENV == M.XENV) return;
  std::vector<int> first(K.NEQNS);
  for (int i = 0; i < K.NEQNS; ++i) first[i] = std::min(K.first(i), M.first(i));
  widenTo(K, first);
  widenTo(M, first);
}

}  // namespace fem
