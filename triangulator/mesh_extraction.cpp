/*
 * Copies the triangles of meshed regions out of the triangulation into a PlainMesh. Domain
 * vertices become the first nodes with their own indices, and other vertices get a node number the
 * first time a meshed face uses them. Edges are shared through a pairKey of node numbers. Each new
 * edge takes its mark from the boundaryMarks map, looked up by the vertex serials that
 * boundaryMarks assigned.
 */
#include "triangulator/mesh_extraction.h"

#include <vector>

namespace mesher::detail {

PlainMesh extractMesh(CDT& cdt, const PlanarDomain& domain, const Regions& regions,
                      const std::unordered_map<std::uint64_t, int>& marks) {
  // Area numbers: the k-th seed that is not a hole is area k.
  std::vector<int> areaNumber(domain.seeds.size(), 0);
  int next = 0;
  for (std::size_t s = 0; s < domain.seeds.size(); ++s)
    if (!domain.seeds[s].isHole) areaNumber[s] = ++next;

  PlainMesh mesh;
  const int vertexCount = static_cast<int>(domain.vertices.size());
  for (const DomainVertex& v : domain.vertices) mesh.nodes.push_back(v.at);
  for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) {
    const int p = v->info().point;
    // Curve points and refinement points start at -1, so only those lying in meshed faces become
    // nodes.
    v->info().node = (p >= 0 && p < vertexCount) ? p : -1;
  }
  std::unordered_map<std::uint64_t, int> edgeIndex;
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
    const int c = f->info().region;
    if (!regions.meshed(c)) continue;
    PlainMesh::Triangle tri;
    for (int i = 0; i < 3; ++i) {
      VH v = f->vertex(i);
      if (v->info().node == -1) {
        v->info().node = static_cast<int>(mesh.nodes.size());
        mesh.nodes.push_back({v->point().x(), v->point().y()});
      }
      tri.v[i] = v->info().node;
    }
    for (int i = 0; i < 3; ++i) {
      const int a = tri.v[i];
      const int b = tri.v[(i + 1) % 3];
      auto [it, added] = edgeIndex.try_emplace(pairKey(a, b), static_cast<int>(mesh.edges.size()));
      if (added) {
        // The side from corner i to corner i+1 is opposite corner i+2.
        VH va = f->vertex(i);
        VH vb = f->vertex((i + 1) % 3);
        int mark = 0;
        // CGAL's edge index k is the side opposite vertex k. Unconstrained or unmarked sides keep
        // mark 0.
        if (f->is_constrained((i + 2) % 3)) {
          auto m = marks.find(pairKey(va->info().serial, vb->info().serial));
          if (m != marks.end()) mark = m->second;
        }
        mesh.edges.push_back({a, b, mark});
      }
      tri.e[i] = it->second;
    }
    tri.region = areaNumber[static_cast<std::size_t>(regions.seedOf[static_cast<std::size_t>(c)])];
    mesh.triangles.push_back(tri);
  }
  return mesh;
}

}  // namespace mesher::detail
