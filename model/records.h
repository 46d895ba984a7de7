#pragma once
// The records of the model lists. Host, plug-ins and the triangulator are
// built from these definitions and link the one shared model library, so a
// record created on one side can be read, replaced and freed on the other.
//
// Coordinates and condition values are `long double` (the system's 80-bit
// extended reals); Bezier control points are plain doubles. All text is
// UTF-8 in memory.
#include <array>
#include <string>

#include "materials/material_record.h"

namespace model {

/// Point boundary conditions of a geometry vertex.
struct VertexProps {
  int UnxKind = 0;  ///< first displacement: 0 none, 1 along x (Ux), 2 along the normal (Un)
  int UtyKind = 0;  ///< second displacement: 0 none, 1 along y (Uy), 2 along the tangent (Ut)
  int FnxKind = 0;  ///< first force: 0 none, 1 along x (Fx), 2 along the normal (Fn)
  int FtyKind = 0;  ///< second force: 0 none, 1 along y (Fy), 2 along the tangent (Ft)
  long double Unx = 0;
  long double Uty = 0;
  long double Fnx = 0;
  long double Fty = 0;
  int NormalSide = 0;  ///< 1 = "1-2", 2 = "2-1", 0 while no normal is set
  long double NormalX = 0;
  long double NormalY = 0;
  bool operator==(const VertexProps&) const = default;
};

/// Number of nodal result slots; slots are numbered 1 to 36.
inline constexpr int kResultSlots = 36;

/// A geometry vertex or a mesh node.
struct VertexRecord {
  long double X = 0;
  long double Y = 0;
  long double Z = 0;
  bool Selected = false;
  VertexProps Props;
  /// Nodal result slots, indexed by slot number 1..36; index 0 is unused.
  /// Slots 1, 2: displacement components; 3: electric potential;
  /// 4..35: post-processor quantities.
  std::array<double, kResultSlots + 1> Results{};
  int NormalEdge = 0;  ///< geometry edge the normal was taken from; 0 = none
  bool operator==(const VertexRecord&) const = default;
};

/// Edge boundary conditions and shape. `_s1` is the value at the start
/// vertex, `_s2` at the end vertex.
struct EdgeProps {
  long double Un_s1 = 0, Un_s2 = 0;
  long double Ut_s1 = 0, Ut_s2 = 0;
  long double Phi_s1 = 0, Phi_s2 = 0;
  long double SigmaN_s1 = 0, SigmaN_s2 = 0;
  long double SigmaT_s1 = 0, SigmaT_s2 = 0;
  long double Dn_s1 = 0, Dn_s2 = 0;
  bool Un = false;     ///< normal displacement prescribed
  bool Ut = false;     ///< tangential displacement prescribed
  int PhiKind = 0;     ///< 0 none, 1 potential prescribed, 2 electrode
  int SigmaNKind = 0;  ///< 0 none, 1 normal stress, 2 punch
  int SigmaTKind = 0;  ///< 0 none, 1 tangential stress, 2 punch
  bool Dn = false;     ///< normal induction (surface charge) prescribed
  int ContactNum = 0;  ///< contact group
  int BoundaryMark = 0;  ///< mesh edges: geometry edge it lies on, 0 inside
  bool IsBezier = false;
  double Fx1 = 0, Fy1 = 0;  ///< control point next to the start vertex
  double Fx2 = 0, Fy2 = 0;  ///< control point next to the end vertex
  int ApproxStep = 0;       ///< 1..100: picking uses ApproxStep + 1 pieces
  bool operator==(const EdgeProps&) const = default;
};

/// A geometry edge or a mesh edge.
struct EdgeRecord {
  int Start = 0;  ///< slot of the start vertex in the matching vertex list
  int End = 0;    ///< slot of the end vertex
  EdgeProps Props;
  bool Selected = false;
  int LinkA = -1;
  int LinkB = -1;
  bool operator==(const EdgeRecord&) const = default;
};

/// A mesh triangle (created by the triangulator).
struct ElementRecord {
  int V1 = 0, V2 = 0, V3 = 0;  ///< corner mesh nodes
  int E1 = 0, E2 = 0, E3 = 0;  ///< side mesh edges
  int Area = 0;                ///< number of its area among the non-hole areas (1, 2, ...)
  bool operator==(const ElementRecord&) const = default;
};

/// An area or a hole, marked by a point inside the region it stands for.
struct SubAreaPoint {
  long double X = 0;
  long double Y = 0;
  long double Z = 0;
  long double Angle = 0;  ///< rotation of the area's local axes, radians
  int Ux = 1, Uy = 1, Uz = 0, Phi = 1, Psi = 0, Thau = 0;  ///< active DOF flags
  bool IsHole = false;
  long double MaxArea = 10.0;  ///< largest element area the triangulator may make
  std::string Name;            ///< at most 255 characters
  int Color = 0;               ///< 0x00BBGGRR
  std::string MaterialName;    ///< "Материал не задан" when none
  int MaterialIndex = -1;      ///< record number in the materials base, -1 = none
  materials::MaterialRecord Material;  ///< full copy of the material's data
  bool operator==(const SubAreaPoint&) const = default;
};

inline constexpr const char* kNoMaterialName = "Материал не задан";
/// Name and colour of an area point placed in the areas window.
inline constexpr const char* kNewAreaName = "Без имени";
inline constexpr int kNewAreaColor = 0x808080;

}  // namespace model
