#pragma once
// The triangulation the mesher works on: CGAL's constrained Delaunay
// triangulation with the face and vertex marks of Delaunay refinement, plus
// the mesher's own bookkeeping on each vertex and face. Internal to the
// mesher's sources.
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesh_vertex_base_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <cstdint>
#include <string>
#include <utility>

#include "triangulator/planar_domain.h"

namespace mesher::detail {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using P2 = K::Point_2;

struct VertexInfo {
  int point = -1;   ///< index into BoundaryPolyline::points; -1 for refinement points
  int node = -1;    ///< output node index, set during extraction
  int serial = -1;  ///< running number, for edge keys
};
struct FaceInfo {
  int region = -1;  ///< connected component between constraints; 0 = the unbounded one
};

using Vb = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, K,
                                                       CGAL::Delaunay_mesh_vertex_base_2<K>>;
using Fb =
    CGAL::Triangulation_face_base_with_info_2<FaceInfo, K, CGAL::Delaunay_mesh_face_base_2<K>>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<K, Tds>;
using VH = CDT::Vertex_handle;
using FH = CDT::Face_handle;

inline P2 toCgal(const Point& p) {
  return P2(p.x, p.y);
}

/// A refusal with the closing sentence every mesher message carries.
inline MeshFailure refusal(MeshFailure::Kind kind, std::string text) {
  return MeshFailure{kind, std::move(text) + " Разбиение не построено."};
}

/// Key of an unordered pair of small non-negative numbers.
inline std::uint64_t pairKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
         static_cast<std::uint32_t>(b);
}

}  // namespace mesher::detail
