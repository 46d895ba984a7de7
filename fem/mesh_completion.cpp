#include "fem/mesh_completion.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "exchange/fixed_reader.h"

namespace fem {

using exchange::InputError;

void completeMesh(Mesh& mesh) {
  mesh.NFULL = mesh.NCORN + mesh.NEDGE;
  mesh.COORD.resize(3 * static_cast<std::size_t>(mesh.NFULL));
  for (int i = 0; i < mesh.NEDGE; ++i) {
    auto& edge = mesh.EDGE[i];
    const int mid = mesh.NCORN + i;
    edge[2] = mid;
    for (int c = 0; c < 3; ++c)
      mesh.COORD[3 * mid + c] = (mesh.COORD[3 * edge[0] + c] + mesh.COORD[3 * edge[1] + c]) * 0.5;
  }
}

Adjacency nodeAdjacency(const Mesh& mesh) {
  const int n = mesh.NFULL;
  // Node-to-triangle index over the six nodes of each triangle.
  std::vector<int> count(n + 1, 0);
  auto nodesOf = [&](int t, std::array<int, 6>& nodes) {
    for (int k = 0; k < 3; ++k) {
      const auto& e = mesh.EDGE[mesh.ELEM[t][k]];
      nodes[k] = e[2];
      nodes[3 + k] = -1;
    }
    int c = 3;
    for (int k = 0; k < 3 && c < 6; ++k) {
      const auto& e = mesh.EDGE[mesh.ELEM[t][k]];
      for (int j = 0; j < 2; ++j)
        if (std::find(nodes.begin() + 3, nodes.begin() + c, e[j]) == nodes.begin() + c)
          nodes[c++] = e[j];
    }
  };
  std::array<int, 6> nodes{};
  for (int t = 0; t < mesh.NELEM; ++t) {
    nodesOf(t, nodes);
    for (int v : nodes) ++count[v + 1];
  }
  for (int i = 0; i < n; ++i) count[i + 1] += count[i];
  std::vector<int> tri(count[n]);
  std::vector<int> fill(count.begin(), count.end() - 1);
  for (int t = 0; t < mesh.NELEM; ++t) {
    nodesOf(t, nodes);
    for (int v : nodes) tri[fill[v]++] = t;
  }

  Adjacency adj;
  adj.index.assign(n + 1, 0);
  adj.list.reserve(static_cast<std::size_t>(count[n]) * 3);
  std::vector<int> mark(n, -1);
  for (int v = 0; v < n; ++v) {
    const std::size_t begin = adj.list.size();
    mark[v] = v;
    for (int k = count[v]; k < count[v + 1]; ++k) {
      nodesOf(tri[k], nodes);
      for (int w : nodes)
        if (mark[w] != v) {
          mark[w] = v;
          adj.list.push_back(w);
        }
    }
    std::sort(adj.list.begin() + begin, adj.list.end());
    adj.index[v + 1] = static_cast<long long>(adj.list.size());
  }
  return adj;
}

int triangleEdge(const Mesh& mesh, int t, int p, int q) {
  for (int k = 0; k < 3; ++k) {
    const auto& e = mesh.EDGE[mesh.ELEM[t][k]];
    if ((e[0] == p && e[1] == q) || (e[0] == q && e[1] == p)) return mesh.ELEM[t][k];
  }
  return -1;
}

std::array<int, 6> triangleNodes(const Mesh& mesh, int t) {
  const auto& e1 = mesh.EDGE[mesh.ELEM[t][0]];
  const int a = e1[0], b = e1[1];
  int third = -1;
  for (int k = 1; k < 3 && third < 0; ++k) {
    const auto& e = mesh.EDGE[mesh.ELEM[t][k]];
    if (e[0] == a)
      third = e[1];
    else if (e[1] == a)
      third = e[0];
  }
  assert(third >= 0);
  const double cross = (mesh.x(b) - mesh.x(a)) * (mesh.y(third) - mesh.y(a)) -
                       (mesh.x(third) - mesh.x(a)) * (mesh.y(b) - mesh.y(a));
  std::array<int, 6> nodes{};
  nodes[0] = a;
  nodes[1] = cross > 0 ? b : third;
  nodes[2] = cross > 0 ? third : b;
  for (int k = 0; k < 3; ++k) {
    const int edge = triangleEdge(mesh, t, nodes[k], nodes[(k + 1) % 3]);
    assert(edge >= 0);
    nodes[3 + k] = mesh.EDGE[edge][2];
  }
  return nodes;
}

void checkAxisymmetricRadii(const Mesh& mesh) {
  for (int n = 0; n < mesh.NCORN; ++n)
    if (mesh.x(n) < 0.0)
      throw InputError("DATA11.TXT", n + 2,
                       "node " + std::to_string(n + 1) +
                           " has a negative radius; an axisymmetric body lies at r >= 0");
}

}  // namespace fem
