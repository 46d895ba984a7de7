#pragma once
// Small domains with known answers, shared by the mesher tests.
#include <vector>

#include "triangulator/planar_domain.h"

namespace mesher::testing {

/// Adds a closed polygon through the given points; vertex and edge ids are
/// numbered on from the ones already present (1-based, as in the model).
/// Returns the index of the first new edge.
int addPolygon(PlanarDomain& d, const std::vector<Point>& corners);

RegionSeed area(double x, double y, double maxArea, const char* name = "A");
RegionSeed hole(double x, double y, const char* name = "H");

/// Unit square (0,0)-(1,1): vertices 1..4 counter-clockwise from the origin,
/// edge k joins vertex k to vertex k+1 (edge 4 joins 4 to 1).
PlanarDomain unitSquare(double maxArea);

/// Square (0,0)-(4,4) with the hole (1,1)-(2,2); the area point first.
PlanarDomain squareWithHole(double maxArea);

/// Rectangle (0,0)-(2,1) cut by the edge x = 1 into area "L" (left) and
/// area "R" (right); the right half holds the hole (1.25,0.25)-(1.75,0.75).
/// Seed order: L, hole, R, so R is area number 2. Returns the id of the
/// cutting edge through `cutEdge`.
PlanarDomain twoAreas(double maxLeft, double maxRight, int* cutEdge);

/// Bezier control points of a quarter circle of radius r about the origin
/// from angle a0 to a0 + 90 degrees (the usual 0.5523 handle length).
BezierShape quarterArc(double r, double a0Degrees, int approxStep);

/// Disc of radius r about the origin bounded by four Bezier quarter arcs
/// (vertices at 0, 90, 180, 270 degrees), one area.
PlanarDomain bezierDisc(double r, double maxArea, int approxStep);

}  // namespace mesher::testing
