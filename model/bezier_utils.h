#pragma once
// Bezier_Utils: integer-pixel geometry for drawing and picking edges.
//
// All points are screen pixels (x to the right, y downwards). A cubic Bezier
// edge runs from S to E with control points C1 (next to S) and C2 (next to E):
//   B(t) = u^3 S + 3 t u^2 C1 + 3 u t^2 C2 + t^3 E,  u = 1 - t.
// Picking tests a polyline through samples of the curve, while the viewport
// draws the exact curve. Every rounding is to the nearest integer with
// halves to even. No operation reports an error: floating-point failures
// become 0 (or drop the one sample that failed).
#include <cstdint>
#include <span>

namespace model {

struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

/// x^n for x > 0, computed as 2^(n log2 x); 0 when x is exactly 0; 0 when
/// the computation fails (x < 0, NaN, overflow).
double power(int n, double x);

/// Writes count + 1 points of the curve with end points p0, p3 and control
/// points p1 (next to p0), p2 (next to p3) at t = l / count into
/// out[0..count]; writes nothing when count <= 0. Only elements that exist in
/// `out` are written. A sample whose computation fails keeps the element's
/// previous content.
void bezierPoints(ScreenPoint p0, ScreenPoint p3, ScreenPoint p1, ScreenPoint p2, int count,
                  std::span<ScreenPoint> out);

/// xmin <= px <= xmax and ymin <= py <= ymax.
bool inRect(int px, int py, int xmin, int ymax, int xmax, int ymin);

/// Euclidean distance between two pixels, rounded (saturates at INT32_MAX).
int pixelDistance(ScreenPoint a, ScreenPoint b);

/// Distance in whole pixels from p to the infinite line through a and b,
/// estimated from the triangle that p forms with the line's points at p's
/// height and at p's column. 0 when p lies on the line or the computation
/// fails.
int distanceToLine(ScreenPoint p, ScreenPoint a, ScreenPoint b);

/// Whether (px, py) is within tol pixels of the line through a and b and
/// inside the segment's box: the bounding box of a and b, widened by tol
/// across a vertical or horizontal segment only.
bool nearSegment(int px, int py, int tol, ScreenPoint a, ScreenPoint b);

/// Whether p is near the Bezier edge s-e (controls c1, c2) approximated by
/// n + 1 straight pieces; the straight segment s-e when n <= 0.
/// More than kMaxBezierPieces pieces are not told apart on a screen, so n is
/// capped there (an edge's piece count comes from files).
bool nearBezier(ScreenPoint p, ScreenPoint s, ScreenPoint e, ScreenPoint c1, ScreenPoint c2, int n,
                int tol);

inline constexpr int kMaxBezierPieces = 65536;

}  // namespace model
