#pragma once
// Small hand-built models for the exchange-file tests.
#include "model/object_2d.h"

namespace test_support {

/// A unit square (geometry vertices 1-4, edges 1-2, 2-3, 3-4, 4-1 with
/// PhiKind 2, 0, 2, 0), areas A (material), H (hole), B (material), a mesh
/// of five nodes (the corners and the centre), eight mesh edges (the four
/// sides with BoundaryMark 1-4, four inner ones with 0) and three elements:
/// E = (1, 6, 5) area 1, (8, 4, 5) area 2 (its second side lies on geometry
/// edge 4) and (5, 6, 7) area 1 (no side on the boundary).
/// With `pointConditions`, vertex 1 holds Ux = -2.5, Uy = 0 and vertex 3 a
/// force Fn = 1000 along the normal (0.6, -0.8).
void buildExchangeModel(model::Object_2D& m, bool pointConditions);

}  // namespace test_support
