/*
 * Implements the pixel geometry of the header: curve sampling with Bernstein weights, rounded
 * distances, and hit tests built from them. nearBezier samples the curve through bezierPoints and
 * passes each consecutive pair of samples to nearSegment, which pairs the distanceToLine estimate
 * with a box test. Casts to int come after finiteness or range checks, so a failure becomes 0 or a
 * skipped sample.
 */
#include "model/bezier_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace model {

namespace {

constexpr double kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();

/// Rounds halves to even; false when the value is not a finite 32-bit int.
bool roundToInt(double v, std::int32_t& out) {
  if (!std::isfinite(v)) return false;
  // nearbyint rounds halves to even only under the default rounding mode; r is then integral, so
  // once it is inside the int32 range the cast is exact.
  double r = std::nearbyint(v);
  if (r < kIntMin || r > kIntMax) return false;
  out = static_cast<std::int32_t>(r);
  return true;
}

/// Rounded Euclidean distance, in double so that it cannot overflow.
double roundedDistance(double ax, double ay, double bx, double by) {
  return std::nearbyint(std::hypot(bx - ax, by - ay));
}

}  // namespace

double power(int n, double x) {
  if (x == 0.0) return 0.0;
  // The log2 form has no answer for these inputs. Example: power(3, 0.5) = exp2(3 * -1) = 0.125.
  if (!(x > 0.0)) return 0.0;  // negative or NaN: log2 fails
  double r = std::exp2(n * std::log2(x));
  return std::isfinite(r) ? r : 0.0;
}

void bezierPoints(ScreenPoint p0, ScreenPoint p3, ScreenPoint p1, ScreenPoint p2, int count,
                  std::span<ScreenPoint> out) {
  if (count <= 0) return;
  for (int l = 0; l <= count && static_cast<std::size_t>(l) < out.size(); ++l) {
    // With count = 4, t takes the values 0, 0.25, 0.5, 0.75 and 1. At t = 0, b0 = 1 and the other
    // three weights are 0, so out[0] is p0 exactly.
    double t = static_cast<double>(l) / count;
    double u = 1.0 - t;
    double b0 = power(3, u), b1 = 3 * t * power(2, u), b2 = 3 * u * power(2, t), b3 = power(3, t);
    ScreenPoint q;
    // A point is stored only when both coordinates round; otherwise the element keeps what it
    // held.
    if (roundToInt(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, q.x) &&
        roundToInt(b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y, q.y))
      out[l] = q;
  }
}

bool inRect(int px, int py, int xmin, int ymax, int xmax, int ymin) {
  return xmin <= px && px <= xmax && ymin <= py && py <= ymax;
}

int pixelDistance(ScreenPoint a, ScreenPoint b) {
  double d = roundedDistance(a.x, a.y, b.x, b.y);
  // hypot of int32 differences is finite, so only the upper bound needs saturating. Example: (0,0)
  // to (3,4) gives 5.
  return d > kIntMax ? std::numeric_limits<int>::max() : static_cast<int>(d);
}

int distanceToLine(ScreenPoint p, ScreenPoint a, ScreenPoint b) {
  // An axis-parallel line also guards the divisions below against a zero denominator.
  if (a.y == b.y) return static_cast<int>(std::min<double>(std::abs(double(p.y) - a.y), kIntMax));
  if (a.x == b.x) return static_cast<int>(std::min<double>(std::abs(double(p.x) - a.x), kIntMax));
  // The line's x at p's height and its y at p's column.
  double xl =
      std::nearbyint((double(b.x) - a.x) * ((double(p.y) - a.y) / (double(b.y) - a.y)) + a.x);
  double yl =
      std::nearbyint((double(b.y) - a.y) * ((double(p.x) - a.x) / (double(b.x) - a.x)) + a.y);
  double dx = std::abs(p.x - xl);
  double dy = std::abs(p.y - yl);
  double h = roundedDistance(xl, p.y, p.x, yl);
  if (!std::isfinite(h)) return 0;
  if (h == 0) return 0;  // p lies on the line
  // dx and dy are the legs of a right triangle whose hypotenuse lies on the line, so dx*dy/h is
  // its altitude from p. Example: a=(0,0), b=(10,10), p=(0,4): xl=4, yl=0, dx=dy=4,
  // h=round(5.66)=6, f=round(2.67)=3 against a true distance of 2.83.
  double f = std::abs(std::nearbyint(dx * dy / h));
  if (!std::isfinite(f) || f > kIntMax) return 0;
  return static_cast<int>(f);
}

bool nearSegment(int px, int py, int tol, ScreenPoint a, ScreenPoint b) {
  int f = distanceToLine({px, py}, b, a);
  // Widened bounds are taken in 64 bits so that a large tolerance cannot wrap.
  long long xmin = std::min(a.x, b.x), xmax = std::max(a.x, b.x);
  long long ymin = std::min(a.y, b.y), ymax = std::max(a.y, b.y);
  // A diagonal segment's box already has width in both axes; an axis-parallel one is flat in one
  // axis and is widened by tol there. Example: a=(0,0), b=(10,0), tol=2, p=(5,2): f=2 and y lies
  // in -2..2, so the result is true.
  if (a.x == b.x) {
    xmin = static_cast<long long>(a.x) - tol;
    xmax = static_cast<long long>(a.x) + tol;
  } else if (a.y == b.y) {
    ymin = static_cast<long long>(a.y) - tol;
    ymax = static_cast<long long>(a.y) + tol;
  }
  return f <= tol && xmin <= px && px <= xmax && ymin <= py && py <= ymax;
}

bool nearBezier(ScreenPoint p, ScreenPoint s, ScreenPoint e, ScreenPoint c1, ScreenPoint c2, int n,
                int tol) {
  if (n <= 0) return nearSegment(p.x, p.y, tol, s, e);
  // The cap keeps q to at most 65538 elements. Example: n=3 gives m=4, and q[0..4] is sampled at t
  // = 0, 0.25, 0.5, 0.75, 1.
  const int m = std::min(n, kMaxBezierPieces) + 1;
  std::vector<ScreenPoint> q(m + 1);
  bezierPoints(s, e, c1, c2, m, q);
  // The chain tested is s, q[0], ..., q[m-1], e; q[0] coincides with s, and q[m] is not read.
  if (nearSegment(p.x, p.y, tol, s, q[0])) return true;
  for (int k = 0; k + 1 <= m - 1; ++k)
    if (nearSegment(p.x, p.y, tol, q[k], q[k + 1])) return true;
  return nearSegment(p.x, p.y, tol, q[m - 1], e);
}

}  // namespace model
