// Pixel geometry of edges: samples of cubic Bezier curves and the "near"
// predicates used for picking.
#include "model/bezier_utils.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

using model::ScreenPoint;

TEST(BezierPower, TableOfCases) {
  struct Case {
    int n;
    double x;
    double expected;
  };
  const Case cases[] = {
      {3, 0.0, 0.0},   // exactly 0
      {0, 0.0, 0.0},   // still 0, not 1
      {2, 0.5, 0.25},  // 2^(2 * -1)
      {3, 0.5, 0.125},        {0, 7.0, 1.0},     {3, 2.0, 8.0},
      {2, -1.0, 0.0},                                              // log of a negative number fails
      {2, std::nan(""), 0.0}, {1, 1e300, 1e300}, {2, 1e300, 0.0},  // overflow fails
  };
  for (const Case& c : cases)
    EXPECT_NEAR(model::power(c.n, c.x), c.expected, 1e-12 * std::abs(c.expected))
        << "power(" << c.n << ", " << c.x << ")";
}

TEST(BezierPoints, CountOneGivesTheEndPoints) {
  std::array<ScreenPoint, 3> out{ScreenPoint{-7, -7}, ScreenPoint{-7, -7}, ScreenPoint{-7, -7}};
  model::bezierPoints({3, 4}, {90, -20}, {500, 500}, {-300, 40}, 1, out);
  EXPECT_EQ(out[0], (ScreenPoint{3, 4}));
  EXPECT_EQ(out[1], (ScreenPoint{90, -20}));
  EXPECT_EQ(out[2], (ScreenPoint{-7, -7}));  // beyond count: untouched
}

TEST(BezierPoints, NonPositiveCountWritesNothing) {
  for (int count : {0, -1, -1000}) {
    std::array<ScreenPoint, 2> out{ScreenPoint{-7, -7}, ScreenPoint{-7, -7}};
    model::bezierPoints({3, 4}, {90, -20}, {5, 5}, {6, 6}, count, out);
    EXPECT_EQ(out[0], (ScreenPoint{-7, -7}));
    EXPECT_EQ(out[1], (ScreenPoint{-7, -7}));
  }
}

TEST(BezierPoints, ArchSamplesMatchTheBernsteinSum) {
  // S(0,0) C1(0,100) C2(100,100) E(100,0). By hand:
  // t = 1/4: weights 27/64, 27/64, 9/64, 1/64 -> (15.625, 56.25) -> (16, 56)
  // t = 1/2: weights 1/8, 3/8, 3/8, 1/8       -> (50, 75)
  // t = 3/4: mirror of t = 1/4                -> (84.375, 56.25) -> (84, 56)
  std::array<ScreenPoint, 5> out{};
  model::bezierPoints({0, 0}, {100, 0}, {0, 100}, {100, 100}, 4, out);
  const std::array<ScreenPoint, 5> expected{ScreenPoint{0, 0}, ScreenPoint{16, 56},
                                            ScreenPoint{50, 75}, ScreenPoint{84, 56},
                                            ScreenPoint{100, 0}};
  EXPECT_EQ(out, expected);
}

TEST(BezierPoints, HalvesRoundToEven) {
  // t = 1/2 with controls on the end points: x = (P0 + P3) / 2.
  // (0 + 5) / 2 = 2.5 -> 2 and (0 + 7) / 2 = 3.5 -> 4; y likewise.
  std::array<ScreenPoint, 3> out{};
  model::bezierPoints({0, 0}, {5, 7}, {0, 0}, {5, 7}, 2, out);
  EXPECT_EQ(out[1], (ScreenPoint{2, 4}));
}

TEST(BezierPoints, ControlsOnTheEndsGiveTheStraightSegment) {
  const ScreenPoint p0{-40, 10}, p3{260, 110};  // line: 3 (y - 10) = x + 40
  std::vector<ScreenPoint> out(33);
  model::bezierPoints(p0, p3, p0, p3, 32, out);
  for (std::size_t l = 0; l < out.size(); ++l) {
    // Each coordinate is off the exact point by at most 1/2 pixel.
    EXPECT_LE(std::abs(3 * (out[l].y - 10) - (out[l].x + 40)), 2) << "sample " << l;
    if (l > 0) {
      EXPECT_GE(out[l].x, out[l - 1].x);
    }
  }
}

TEST(BezierGeometry, InRectIsInclusive) {
  // inRect(px, py, xmin, ymax, xmax, ymin)
  EXPECT_TRUE(model::inRect(0, 0, 0, 10, 10, 0));
  EXPECT_TRUE(model::inRect(10, 10, 0, 10, 10, 0));
  EXPECT_FALSE(model::inRect(11, 5, 0, 10, 10, 0));
  EXPECT_FALSE(model::inRect(5, -1, 0, 10, 10, 0));
  EXPECT_FALSE(model::inRect(5, 5, 10, 10, 0, 0));  // empty box
}

TEST(BezierGeometry, PixelDistance) {
  EXPECT_EQ(model::pixelDistance({0, 0}, {3, 4}), 5);
  EXPECT_EQ(model::pixelDistance({-3, -4}, {0, 0}), 5);
  EXPECT_EQ(model::pixelDistance({0, 0}, {1, 1}), 1);     // 1.414
  EXPECT_EQ(model::pixelDistance({0, 0}, {1, 2}), 2);     // 2.236
  EXPECT_EQ(model::pixelDistance({0, 0}, {10, 10}), 14);  // 14.14
  // Far corners of the 32-bit range do not overflow.
  EXPECT_EQ(model::pixelDistance({INT32_MIN, 0}, {INT32_MAX, 0}), INT32_MAX);
}

TEST(BezierGeometry, DistanceToLine) {
  struct Case {
    ScreenPoint p, a, b;
    int expected;
  };
  const Case cases[] = {
      {{5, 7}, {0, 2}, {100, 2}, 5},   // horizontal line
      {{-3, 7}, {4, 0}, {4, 50}, 7},   // vertical line
      {{5, 5}, {0, 0}, {10, 10}, 0},   // on the diagonal
      {{10, 0}, {0, 0}, {10, 10}, 7},  // xl 0, yl 10, h 14: 100 / 14 = 7.1
      {{0, 10}, {10, 10}, {0, 0}, 7},  // xl 10, yl 0, h 14: 100 / 14 = 7.1
      {{50, 1}, {100, 1}, {0, 0}, 1},  // xl 100, yl 0, h 50: 50 / 50
      {{50, 3}, {100, 1}, {0, 0}, 3},  // xl 300, yl 0 (0.5 to even), h 250: 750 / 250
  };
  for (const Case& c : cases)
    EXPECT_EQ(model::distanceToLine(c.p, c.a, c.b), c.expected)
        << "P(" << c.p.x << "," << c.p.y << ")";
}

TEST(BezierGeometry, DistanceToLineOfHugeCoordinatesIsDefined) {
  // The line's x at the point's height lies far outside the 32-bit range.
  int f = model::distanceToLine({INT32_MAX, INT32_MIN}, {0, 0}, {INT32_MAX, 1});
  EXPECT_GE(f, 0);
}

TEST(BezierGeometry, NearSegmentCases) {
  struct Case {
    int px, py, tol;
    ScreenPoint a, b;
    bool near;
  };
  const Case cases[] = {
      // Horizontal segment, tol 3: the box is widened across it.
      {50, 3, 3, {0, 0}, {100, 0}, true},
      {50, -3, 3, {0, 0}, {100, 0}, true},
      {50, 4, 3, {0, 0}, {100, 0}, false},
      {101, 0, 3, {0, 0}, {100, 0}, false},
      {100, 0, 3, {0, 0}, {100, 0}, true},
      // Vertical segment.
      {3, 50, 3, {0, 100}, {0, 0}, true},
      {-4, 50, 3, {0, 100}, {0, 0}, false},
      {0, 101, 3, {0, 100}, {0, 0}, false},
      // Slanted, nearly horizontal: the box is not widened.
      {50, 3, 5, {0, 0}, {100, 1}, false},
      {50, 1, 5, {0, 0}, {100, 1}, true},
      // Beyond the end of a slanted segment, on its line.
      {20, 20, 5, {0, 0}, {10, 10}, false},
      {5, 6, 1, {0, 0}, {10, 10}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(model::nearSegment(c.px, c.py, c.tol, c.a, c.b), c.near)
        << "(" << c.px << "," << c.py << ") tol " << c.tol << " segment (" << c.a.x << "," << c.a.y
        << ")-(" << c.b.x << "," << c.b.y << ")";
}

TEST(BezierGeometry, NearSegmentWithHugeToleranceDoesNotWrap) {
  EXPECT_TRUE(model::nearSegment(0, 5, INT32_MAX, {INT32_MIN + 1, 0}, {INT32_MAX, 0}));
}

// The arch S(0,0) C1(0,100) C2(100,100) E(100,0) of the sample test.
class ArchEdge : public ::testing::Test {
 protected:
  bool near(ScreenPoint p, int n, int tol) {
    return model::nearBezier(p, {0, 0}, {100, 0}, {0, 100}, {100, 100}, n, tol);
  }
};

TEST_F(ArchEdge, NonPositiveStepTestsTheChord) {
  EXPECT_TRUE(near({50, 1}, 0, 2));
  EXPECT_TRUE(near({50, 1}, -5, 2));
  EXPECT_FALSE(near({50, 75}, 0, 2));
}

TEST_F(ArchEdge, StepOneIsTwoPiecesSplitAtTheMiddle) {
  // Pieces (0,0)-(50,75) and (50,75)-(100,0). (20,30) lies on the first and
  // (80,30) on the second; the chord's midpoint lies on neither.
  EXPECT_TRUE(near({20, 30}, 1, 1));
  EXPECT_TRUE(near({80, 30}, 1, 1));
  EXPECT_TRUE(near({50, 75}, 1, 1));
  EXPECT_FALSE(near({50, 0}, 1, 3));
}

TEST_F(ArchEdge, FinerStepsFollowTheCurve) {
  // The curve's point at t = 1/4 is (16, 56); it is about 18 pixels off the
  // first piece of the two-piece polyline.
  EXPECT_FALSE(near({16, 56}, 1, 3));
  EXPECT_TRUE(near({16, 56}, 99, 3));
  EXPECT_FALSE(near({16, 66}, 99, 3));
}

TEST_F(ArchEdge, HugeStepCountIsCapped) {
  EXPECT_TRUE(near({16, 56}, INT32_MAX, 3));
}
