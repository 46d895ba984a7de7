#pragma once
// The plain description of a region to be meshed, and the plain mesh that
// comes out. The mesher works only on these structs; model_mesh.h converts
// from and to the model lists.
//
// Numbering: vertices, edges and seeds are 0-based in the vectors here; each
// carries the slot number it had in the model (`id`) so that messages and
// boundary marks name the user's numbers.
#include <string>
#include <vector>

namespace mesher {

struct Point {
  double x = 0;
  double y = 0;
};

/// A cubic Bezier control polygon: the curve runs from the edge's start
/// vertex (t = 0) to its end vertex (t = 1), shaped by c1 (next to the start)
/// and c2 (next to the end).
struct BezierShape {
  Point c1;
  Point c2;
  int approxStep = 1;  ///< the curve is followed by at least approxStep + 1 pieces
};

struct DomainEdge {
  int start = 0;  ///< index into PlanarDomain::vertices
  int end = 0;
  int id = 0;  ///< the geometry edge's slot number: the BoundaryMark of its mesh edges
  bool isBezier = false;
  BezierShape bezier;
};

/// A point inside the region an area (or hole) stands for.
struct RegionSeed {
  Point at;
  bool isHole = false;
  double maxArea = 0;  ///< largest element area; <= 0 means the default size
  int id = 0;          ///< the area's slot number
  std::string name;    ///< the area's name, for messages
};

struct DomainVertex {
  Point at;
  int id = 0;  ///< the geometry vertex's slot number
};

struct PlanarDomain {
  std::vector<DomainVertex> vertices;
  std::vector<DomainEdge> edges;
  std::vector<RegionSeed> seeds;
};

/// What the user can set in the options window.
struct MeshOptions {
  /// Largest element area where an area gives none (MaxArea <= 0); <= 0 here
  /// means automatic: the bounding box area of the geometry / 400.
  double defaultMaxArea = 0;
  /// Lower bound on every angle of an element, degrees. Delaunay refinement
  /// is guaranteed to end for bounds up to about 20.7 degrees (the circumradius
  /// to shortest edge ratio sqrt(2)) and works in practice up to about 33.
  double minAngleDeg = 20.7;
  /// Refuse to go on beyond this many mesh nodes (protects memory, about
  /// 250 bytes a node, and time against an absurdly small MaxArea).
  int maxNodes = 1000000;
};

/// The mesh: nodes 0..vertices-1 are the domain vertices in order.
struct PlainMesh {
  struct Edge {
    int a = 0, b = 0;  ///< node indices
    int mark = 0;      ///< id of the domain edge it lies on, 0 inside
  };
  struct Triangle {
    int v[3] = {0, 0, 0};  ///< counter-clockwise node indices
    int e[3] = {0, 0, 0};  ///< edge indices: e[i] joins v[i] and v[(i+1)%3]
    int region = 0;        ///< 1-based number of the element's area among non-hole seeds
  };
  std::vector<Point> nodes;
  std::vector<Edge> edges;
  std::vector<Triangle> triangles;
};

/// Why a domain cannot be meshed; `text` is the message shown to the user.
struct MeshFailure {
  enum class Kind {
    BadInput,  ///< an edge names a missing vertex, coordinates not finite, ...
    CoincidentVertices,
    TooSmallFeature,  ///< a detail below what double precision resolves at the model's size
    CrossingEdges,
    OverlappingEdges,
    NoArea,
    SeedOutside,
    SeedOnBoundary,
    TwoSeedsInRegion,
    TooFine,
    Internal,
  };
  Kind kind = Kind::Internal;
  std::string text;
};

}  // namespace mesher
