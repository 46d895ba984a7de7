// The viewport's view transform, view commands, grid, drawing and picking,
// checked on the pixels of its image.
#include "frontend/viewport.h"

#include <gtest/gtest.h>

#include "frontend/colors.h"
#include "frontend/flood_fill.h"
#include "qt_test_app.h"

namespace {

using frontend::Picture;
using frontend::ViewPort;

// Qt pixels come back as 0xAARRGGBB, so the alpha byte is masked off and fromRgb swaps to the
// model's colour layout. In that layout 0x0000FF is red: the flood-fill test fills with 0x0000FF
// and reads 0xFF0000 from the raw image.
int pixelAt(const Picture& p, int x, int y) {
  return frontend::fromRgb(p.image.pixel(x, y) & 0xFFFFFF);
}

// The view is declared after the picture because members are built in declaration order, so
// view{picture} binds to a picture that already exists. The model pointer is set only after the
// picture has been sized.
struct Scene {
  model::Object_2D model;
  Picture picture;
  ViewPort view{picture};
  Scene(int w, int h) {
    picture.resize(w, h);
    view.Model = &model;
  }
};

// The default view has scale 1 and origin 0, with y flipped: pixel row 20 is model y = -20, and
// mapping back returns the same pixel.
TEST(ViewTransform, IdentityMapsPixelToModelAndBack) {
  Scene s(100, 100);
  EXPECT_DOUBLE_EQ(s.view.ScreenToWorldX(10), 10.0);
  EXPECT_DOUBLE_EQ(s.view.ScreenToWorldY(20), -20.0);
  EXPECT_EQ(s.view.WorldToScreenX(10.0), 10);
  EXPECT_EQ(s.view.WorldToScreenY(-20.0), 20);
}

// Pixel positions round half to even: 2.5 goes to 2 and 3.5 goes to 4. On the y axis, -2.5 becomes
// +2.5 after the flip and also rounds to 2.
TEST(ViewTransform, RoundsHalvesToEven) {
  Scene s(100, 100);
  s.view.View.ScaleX = s.view.View.ScaleY = 1.0L;
  EXPECT_EQ(s.view.WorldToScreenX(2.5), 2);
  EXPECT_EQ(s.view.WorldToScreenX(3.5), 4);
  EXPECT_EQ(s.view.WorldToScreenY(-2.5), 2);
}

// The scale is model units per pixel and the coordinate is divided by it. With a zero scale the
// mapping is still pinned to pixel 0 instead of an infinite or undefined value.
TEST(ViewTransform, ZeroScaleGivesPixelZero) {
  Scene s(100, 100);
  s.view.View.ScaleX = s.view.View.ScaleY = 0;
  EXPECT_EQ(s.view.WorldToScreenX(123.0), 0);
  EXPECT_EQ(s.view.WorldToScreenY(-7.0), 0);
}

TEST(FitView, TwoPointsInThePictureOfTheExample) {
  Scene s(210, 110);
  s.model.Vertices.add(0, 0, 0);
  s.model.Vertices.add(100, 50, 0);
  s.view.FitView();
  EXPECT_DOUBLE_EQ(static_cast<double>(s.view.View.ScaleX), 0.5);
  EXPECT_DOUBLE_EQ(static_cast<double>(s.view.View.ScaleY), 0.5);
  EXPECT_DOUBLE_EQ(static_cast<double>(s.view.View.OriginX), 0.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(s.view.View.OriginY), 50.0);
  EXPECT_EQ(s.view.View.OffsetX, -5);
  EXPECT_EQ(s.view.View.OffsetY, -5);
  EXPECT_EQ(s.view.WorldToScreenX(0), 5);
  EXPECT_EQ(s.view.WorldToScreenY(0), 105);
  EXPECT_EQ(s.view.WorldToScreenX(100), 205);
  EXPECT_EQ(s.view.WorldToScreenY(50), 5);
  // The points are drawn there (black squares on the white picture).
  s.view.Redraw();
  EXPECT_EQ(pixelAt(s.picture, 5, 105), 0x000000);
  EXPECT_EQ(pixelAt(s.picture, 205, 5), 0x000000);
}

// Only the vertices' bounding box is framed. The box is 200 x 100, so the scale is 1 and x = -300
// lands on the margin at pixel 5; the model origin is left outside.
TEST(FitView, NegativeDrawingIsFramedWithoutTheOrigin) {
  Scene s(210, 110);
  s.model.Vertices.add(-300, -200, 0);
  s.model.Vertices.add(-100, -100, 0);
  s.view.FitView();
  EXPECT_EQ(s.view.WorldToScreenX(-300), 5);
  EXPECT_EQ(s.view.WorldToScreenY(-200), 105);
  EXPECT_EQ(s.view.WorldToScreenX(-100), 205);
  EXPECT_EQ(s.view.WorldToScreenY(-100), 5);
}

// A fresh model holds only its slot-0 placeholder. Both that case and two coincident points give
// no extent, and the whole ViewParams, offsets included, must then compare equal to the previous
// value.
TEST(FitView, SinglePointOrPlaceholderOnlyLeavesTheView) {
  Scene s(210, 110);
  const frontend::ViewParams before = s.view.View;
  s.view.FitView();  // placeholder only
  EXPECT_EQ(s.view.View, before);
  s.model.Vertices.add(7, 7, 0);
  s.model.Vertices.add(7, 7, 0);
  s.view.FitView();
  EXPECT_EQ(s.view.View, before);
}

// The cases mix non-unit scales and non-zero origins. Power-of-two scales keep the halving and
// doubling exact, which is why exact double comparison is used.
TEST(Zoom, InThenOutReturnsScaleAndCentre) {
  const struct {
    int w, h;
    long double scale, ox, oy;
  } cases[] = {{200, 100, 1.0L, 0, 0}, {400, 300, 0.25L, -12.5L, 40}, {120, 80, 2.0L, 3, -9}};
  for (const auto& c : cases) {
    Scene s(c.w, c.h);
    s.view.View.ScaleX = s.view.View.ScaleY = c.scale;
    s.view.View.OriginX = c.ox;
    s.view.View.OriginY = c.oy;
    // These are the model coordinates under the picture's centre pixel, using integer halves of
    // the size; both zoom steps must keep them fixed.
    const double cx = s.view.ScreenToWorldX(c.w / 2), cy = s.view.ScreenToWorldY(c.h / 2);
    s.view.ZoomInView();
    EXPECT_DOUBLE_EQ(static_cast<double>(s.view.View.ScaleX), static_cast<double>(c.scale / 2));
    EXPECT_DOUBLE_EQ(s.view.ScreenToWorldX(c.w / 2), cx) << "zoom in keeps the centre point";
    EXPECT_DOUBLE_EQ(s.view.ScreenToWorldY(c.h / 2), cy);
    s.view.ZoomOutView();
    EXPECT_DOUBLE_EQ(static_cast<double>(s.view.View.ScaleX), static_cast<double>(c.scale));
    EXPECT_DOUBLE_EQ(static_cast<double>(s.view.View.ScaleY), static_cast<double>(c.scale));
    EXPECT_DOUBLE_EQ(s.view.ScreenToWorldX(c.w / 2), cx) << c.w;
    EXPECT_DOUBLE_EQ(s.view.ScreenToWorldY(c.h / 2), cy) << c.h;
  }
}

// With the odd size 201 x 101, the centre pixel is (100, 50) after integer halving. Centring moves
// only the origin and leaves the scale alone.
TEST(Centre, PutsTheModelOriginInTheMiddle) {
  Scene s(201, 101);
  s.view.View.ScaleX = s.view.View.ScaleY = 0.1L;
  s.view.CentreView();
  EXPECT_EQ(s.view.WorldToScreenX(0), 100);
  EXPECT_EQ(s.view.WorldToScreenY(0), 50);
  EXPECT_DOUBLE_EQ(static_cast<double>(s.view.View.ScaleX), 0.1);
}

// The argument is units per pixel, so 1/400 means 400 pixels per unit; 400 / 50 = 8. Per the
// cases, 50 is kept, 3 is kept, and anything finer than 3 pixels (2, or 1) falls back to 5.
// Likewise 6250 / 50 = 125, and 125 / 50 = 2.5 rounds to 2, which also ends at 5.
TEST(Grid, StepFollowsThePixelsPerUnit) {
  EXPECT_EQ(frontend::gridStep(1.0L), 5);        // 1 px per unit: too dense, 5 px
  EXPECT_EQ(frontend::gridStep(1.0L / 400), 8);  // round(400 / 50)
  EXPECT_EQ(frontend::gridStep(1.0L / 50), 50);
  EXPECT_EQ(frontend::gridStep(1.0L / 3), 3);
  EXPECT_EQ(frontend::gridStep(1.0L / 2), 5);
  EXPECT_EQ(frontend::gridStep(1.0L / 6250), 5) << "6250 -> 125 -> 2 would be a fog of lines";
}

// The origin puts model zero at pixel 1000 on both axes, well off the 300 x 60 picture. With the
// axes out of sight, the lines are expected at multiples of the step counted from column 0, every
// tenth one darker, and no wider than 2 pixels.
TEST(Grid, LinesLieOnTheSteps) {
  const struct {
    long double scale;
    int minor;
  } cases[] = {{1.0L, 5}, {1.0L / 400, 8}};
  for (const auto& c : cases) {
    Scene s(300, 60);
    s.view.View.ScaleX = s.view.View.ScaleY = c.scale;
    // Axes far outside the picture.
    s.view.View.OriginX = -1000 * c.scale;
    s.view.View.OriginY = 1000 * c.scale;
    s.view.ClearView(true);
    // For step 8 this is row 5, halfway between the horizontal lines at rows 0 and 8, so only
    // vertical lines can colour it.
    const int y = c.minor / 2 + 1;  // a row between horizontal lines
    EXPECT_EQ(pixelAt(s.picture, c.minor, y), 0xCCCCCC) << c.minor;
    EXPECT_EQ(pixelAt(s.picture, c.minor + 2, y), 0xFFFFFF) << c.minor;
    EXPECT_EQ(pixelAt(s.picture, 10 * c.minor, y), 0xB0B0B0) << c.minor;
    EXPECT_EQ(pixelAt(s.picture, 0, y), 0xB0B0B0) << c.minor;
  }
}

TEST(Grid, AxesMarkTheModelOrigin) {
  Scene s(100, 100);
  // Because screen x = (0 - OriginX) / 1 = 33 and screen y = (OriginY - 0) / 1 = 47, both axes
  // cross at (33, 47).
  s.view.View.OriginX = -33;  // x = 0 at pixel 33
  s.view.View.OriginY = 47;   // y = 0 at pixel 47
  s.view.ClearView(true);
  EXPECT_EQ(pixelAt(s.picture, 33, 12), 0xFF8000);
  EXPECT_EQ(pixelAt(s.picture, 12, 47), 0xFF8000);
}

// The picked slot is 1-based and -1 means nothing was hit. The tolerance is inclusive per axis:
// (24, 24) is 4 pixels off on each axis and is picked, while (26, 20) is 6 off and is not.
TEST(FindVertexAt, FourPixelsAwayPicksWhenSnappingOnly) {
  Scene s(100, 100);
  s.model.Vertices.add(20, -20, 0);  // pixel (20, 20)
  EXPECT_EQ(s.view.FindVertexAt(24, 20, 5), 1);
  EXPECT_EQ(s.view.FindVertexAt(24, 20, 3), -1);
  EXPECT_EQ(s.view.FindVertexAt(20, 16, 5), 1);
  EXPECT_EQ(s.view.FindVertexAt(24, 24, 5), 1) << "the tolerance is a square";
  EXPECT_EQ(s.view.FindVertexAt(26, 20, 5), -1);
}

// The point (12, 10) lies within 3 pixels of both vertices, so the lower slot is returned first.
// At (15, 10) the first vertex is 5 away and the second exactly 3, so slot 2 is picked.
TEST(FindVertexAt, LowerSlotWins) {
  Scene s(100, 100);
  s.model.Vertices.add(10, -10, 0);
  s.model.Vertices.add(12, -10, 0);
  EXPECT_EQ(s.view.FindVertexAt(12, 10, 3), 1);
  EXPECT_EQ(s.view.FindVertexAt(15, 10, 3), 2);
}

// The hit test measures to the segment, not the infinite line: (150, 50) is on the line's
// extension but past the end vertex.
TEST(FindEdgeAt, StraightEdgeWithinTolerance) {
  Scene s(200, 200);
  s.model.Vertices.add(0, -50, 0);    // (0, 50)
  s.model.Vertices.add(100, -50, 0);  // (100, 50)
  s.model.Edges.add(1, 2);
  EXPECT_EQ(s.view.FindEdgeAt(50, 53, 5), 1);
  EXPECT_EQ(s.view.FindEdgeAt(50, 56, 5), -1);
  EXPECT_EQ(s.view.FindEdgeAt(150, 50, 5), -1);
}

// The control points are given in model coordinates and become pixels (10, 20) and (110, 20). At t
// = 1/2, x = (10 + 30 + 330 + 110) / 8 = 60 and y = (100 + 60 + 60 + 100) / 8 = 40.
TEST(Drawing, BezierEdgePassesThroughItsMidpoint) {
  Scene s(120, 120);
  s.model.Vertices.add(10, -100, 0);   // pixel (10, 100)
  s.model.Vertices.add(110, -100, 0);  // pixel (110, 100)
  const int e = s.model.Edges.add(1, 2);
  auto& props = s.model.Edges.get(e)->Props;
  props.IsBezier = true;
  props.Fx1 = 10;
  props.Fy1 = -20;  // control points 80 pixels above the ends
  props.Fx2 = 110;
  props.Fy2 = -20;
  props.ApproxStep = 10;
  s.view.DisplayMode = frontend::dmMesh;  // no grid lines near the curve's top
  s.view.ClearView(false);
  s.view.DrawEdge(*s.model.Edges.get(e), s.model.Vertices);
  // B(1/2) = (S + 3 C1 + 3 C2 + E) / 8 = (60, 40) in pixels.
  bool found = false;
  // Rows 39 to 41 are accepted because the curve is drawn as straight pieces, not an exact Bezier.
  for (int y = 39; y <= 41; ++y) found = found || pixelAt(s.picture, 60, y) == 0x000000;
  EXPECT_TRUE(found);
  EXPECT_EQ(pixelAt(s.picture, 60, 100), 0xFFFFFF) << "not the straight chord";
  EXPECT_EQ(s.view.FindEdgeAt(60, 41, 5), e);
  EXPECT_EQ(s.view.FindEdgeAt(60, 100, 5), -1);
}

// The vertex sits at pixel (10, 50), so its 5 x 5 square covers columns 8 to 12 and rows 48 to 52.
// (8, 48) is its corner and (7, 47) lies just outside.
TEST(Drawing, SelectionColoursOnlyInTheGeometryMode) {
  const struct {
    int mode;
    int edge, point;
  } cases[] = {{frontend::dmGeometry, 0x0000FF, 0x0000FF}, {frontend::dmMesh, 0x000000, 0x000000}};
  for (const auto& c : cases) {
    Scene s(100, 100);
    s.model.Vertices.add(10, -50, 0);
    s.model.Vertices.add(90, -50, 0);
    s.model.Edges.add(1, 2);
    s.model.Edges.get(1)->Selected = true;
    s.model.Vertices.get(1)->Selected = true;
    s.view.DisplayMode = c.mode;
    s.view.ClearView(false);
    s.view.DrawEdge(*s.model.Edges.get(1), s.model.Vertices);
    s.view.DrawVertex(*s.model.Vertices.get(1), 1, false);
    EXPECT_EQ(pixelAt(s.picture, 50, 50), c.edge) << c.mode;
    EXPECT_EQ(pixelAt(s.picture, 8, 48), c.point) << c.mode;
    EXPECT_EQ(pixelAt(s.picture, 7, 47), 0xFFFFFF) << "a point is a 5 x 5 square";
  }
}

// The mesh lists start with a slot-0 placeholder, as the model lists do, so node slots 1 and 2 and
// mesh edge slot 1 are the real ones. The colours come from the geometry lists' EdgeColor and
// PointColor.
TEST(Drawing, ListColoursAreUsedForMeshToo) {
  Scene s(100, 100);
  s.model.Edges.EdgeColor = 0x00FF00;
  s.model.Vertices.PointColor = 0xFF0000;
  s.model.Vertices.add(0, 0, 0);
  s.model.Vertices.add(1, 0, 0);
  for (int i = 0; i < 3; ++i) s.model.Nodes.append(std::make_unique<model::VertexRecord>());
  s.model.Nodes.get(1)->X = 10;
  s.model.Nodes.get(1)->Y = -50;
  s.model.Nodes.get(2)->X = 90;
  s.model.Nodes.get(2)->Y = -50;
  s.model.MeshEdges.append(std::make_unique<model::EdgeRecord>());
  auto edge = std::make_unique<model::EdgeRecord>();
  edge->Start = 1;
  edge->End = 2;
  s.model.MeshEdges.append(std::move(edge));
  s.view.DisplayMode = frontend::dmMesh;
  s.view.DrawMesh(false);
  // The node square at (90, 50) is painted over the end of the edge, so that pixel shows the point
  // colour.
  EXPECT_EQ(pixelAt(s.picture, 50, 50), 0x00FF00);
  EXPECT_EQ(pixelAt(s.picture, 90, 50), 0xFF0000);
}

// A square 0..100 with a square hole 40..60, an area at (20, 20) and a hole
// point at (50, 50); scale 1, the model's y = 0 at pixel row 110.
struct HoleScene : Scene {
  // With scale 1, OriginX = -10 puts x = 0 at column 10, and OriginY = 110 puts y = 100 at row 10.
  // The outer square therefore spans pixels 10 to 110 and the hole spans 50 to 70.
  HoleScene() : Scene(140, 130) {
    view.View.OriginX = -10;
    view.View.OriginY = 110;
    const double pts[8][2] = {{0, 0},   {100, 0}, {100, 100}, {0, 100},
                              {40, 40}, {60, 40}, {60, 60},   {40, 60}};
    for (const auto& p : pts) model.Vertices.add(p[0], p[1], 0);
    for (int i = 0; i < 4; ++i) {
      // Each pass adds one side of the outer loop (slots 1 to 4) and one side of the inner loop
      // (slots 5 to 8). The modulo closes each loop back to its first vertex.
      model.Edges.add(1 + i, 1 + (i + 1) % 4);
      model.Edges.add(5 + i, 5 + (i + 1) % 4);
    }
    const int a = model.Areas.addPoint(false, "A", 20, 20);
    model.Areas.get(a)->Color = 0x0000FF;  // red
    // The first argument marks a hole point. The "A" point got red above in the model's colour
    // layout.
    model.Areas.addPoint(true, "H", 50, 50);
    view.DisplayMode = frontend::dmAreas;
  }
};

// The wall covers column 10, rows 1 to 14, and leaves rows 15 to 18 open. The count is 18 x 18
// inner pixels minus the 14 wall pixels, which gives 310.
TEST(FloodFill, ReachesRoundAWallAndStopsAtTheBorder) {
  // A 20 x 20 frame with a wall from the top that leaves a gap at the bottom:
  // the fill from the left chamber reaches the right one through the gap.
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int i = 0; i < 20; ++i) {
    image.setPixel(i, 0, 0xFF000000);
    image.setPixel(i, 19, 0xFF000000);
    image.setPixel(0, i, 0xFF000000);
    image.setPixel(19, i, 0xFF000000);
  }
  for (int y = 1; y <= 14; ++y) image.setPixel(10, y, 0xFF000000);
  QImage untouched = image;
  // A seed that already has the border colour must leave the image exactly as it was.
  frontend::floodFillToBorder(untouched, 10, 5, 0x0000FF, 0x000000);  // seed on the wall
  EXPECT_EQ(untouched, image);
  // The last argument is the border colour. The fill colour is given in the model's layout and
  // shows in the raw image as 0xFF0000.
  frontend::floodFillToBorder(image, 5, 5, 0x0000FF, 0x000000);
  int red = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) red += (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
  EXPECT_EQ(red, 18 * 18 - 14) << "every inner pixel but the wall's";
  EXPECT_EQ(image.pixel(15, 5) & 0xFFFFFF, 0xFF0000u);
}

TEST(AreasMode, FillsAreasLeavesHolesWhiteAndDrawsNoGrid) {
  HoleScene s;
  s.view.Redraw();
  // The point (80, 80) lies beyond the hole from the seed at (20, 20), so the fill must flow
  // around the hole.
  EXPECT_EQ(pixelAt(s.picture, s.view.WorldToScreenX(20), s.view.WorldToScreenY(20)), 0x0000FF);
  EXPECT_EQ(pixelAt(s.picture, s.view.WorldToScreenX(80), s.view.WorldToScreenY(80)), 0x0000FF);
  EXPECT_EQ(pixelAt(s.picture, s.view.WorldToScreenX(50), s.view.WorldToScreenY(50)), 0xFFFFFF);
  for (int y = 0; y < s.picture.height(); ++y)
    for (int x = 0; x < s.picture.width(); ++x) {
      const int c = pixelAt(s.picture, x, y);
      ASSERT_TRUE(c == 0xFFFFFF || c == 0x0000FF || c == 0x000000)
          << x << "," << y << " " << std::hex << c;
    }
  // The same scene in geometry mode has its grid.
  s.view.DisplayMode = frontend::dmGeometry;
  s.view.Redraw();
  // (5, 3) lies outside the drawn square. At scale 1 the grid step is 5, so column 5 carries a
  // minor line.
  EXPECT_EQ(pixelAt(s.picture, 5, 3), 0xCCCCCC);
}

TEST(AreasMode, HighlightHatchIsWhiteOnlyOnDarkAreas) {
  const struct {
    int r, g, b;
    int hatch;
  } cases[] = {{20, 30, 60, 0xFFFFFF}, {20, 30, 80, 0x000000}, {200, 200, 200, 0x000000}};
  for (const auto& c : cases) {
    HoleScene s;
    // The colour is packed in the model's layout, red in the low byte. Only the blue byte
    // separates the first two cases, and it flips the hatch colour.
    const int color = c.r | (c.g << 8) | (c.b << 16);
    s.model.Areas.get(1)->Color = color;
    s.view.Redraw();
    s.view.HatchArea(1);
    int hatched = 0, kept = 0;
    for (int y = 0; y < s.picture.height(); ++y)
      for (int x = 0; x < s.picture.width(); ++x) {
        const int p = pixelAt(s.picture, x, y);
        // The counted region stays 2 pixels inside the outer edges at 10 and 110. It also skips
        // the hole with its 50 to 70 border plus a 2-pixel margin, so drawn edges are not counted.
        if (x > 12 && x < 108 && y > 12 && y < 108 && !(x > 48 && x < 72 && y > 48 && y < 72)) {
          hatched += p == c.hatch;
          kept += p == color;
        }
      }
    EXPECT_GT(hatched, 500) << c.b;
    EXPECT_GT(kept, 3000) << "the area's colour shows between the hatch lines";
  }
}

// This stands in for the window's own mouse handler; the count shows whether the viewport passed a
// click on to it.
class OwnHandler : public frontend::MouseHandler {
 public:
  void mouseDown(const frontend::MouseEvent&) override { ++downs; }
  void mouseMove(const frontend::MouseEvent&) override {}
  void mouseUp(const frontend::MouseEvent&) override {}
  int downs = 0;
};

TEST(SaveView, TakesAndGivesBackTheMouse) {
  OwnHandler own;
  Picture picture;
  picture.resize(50, 50);
  picture.handler = &own;
  ViewPort view(picture);
  view.View.ScaleX = view.View.ScaleY = 3;
  // With true, the view keeps its parameters and puts its edit handler into the picture in place
  // of the current one.
  view.SaveView(true);
  EXPECT_EQ(picture.handler, view.editHandler());
  view.View.ScaleX = view.View.ScaleY = 7;
  view.View.OffsetX = 11;
  // RestoreView(true) hands the picture back to the saved handler and brings back the saved
  // parameters. That resets the scale to 3 and the offset to 0.
  view.RestoreView(true);
  EXPECT_EQ(picture.handler, &own);
  EXPECT_DOUBLE_EQ(static_cast<double>(view.View.ScaleX), 3.0);
  EXPECT_EQ(view.View.OffsetX, 0);
  // With false, the picture's handler is left as it is.
  view.SaveView(false);
  EXPECT_EQ(picture.handler, &own);
}

TEST(AreaPlacement, ArmedLeftClickAddsAGreyUnnamedArea) {
  model::Object_2D model;
  OwnHandler own;
  Picture picture;
  picture.resize(100, 100);
  picture.handler = &own;
  ViewPort view(picture);
  view.Model = &model;
  view.DisplayMode = frontend::dmAreas;
  view.SaveView(true);
  frontend::MouseEvent click;
  click.x = 30;
  click.y = 40;
  // A new model already counts one area (its slot-0 placeholder). An unarmed click neither adds an
  // area nor reaches the window's handler.
  picture.handler->mouseDown(click);  // not armed: nothing
  EXPECT_EQ(model.Areas.Count(), 1);
  EXPECT_EQ(own.downs, 0);
  view.AddAreaArmed = true;
  // The armed click adds the area at the click's model position: pixel (30, 40) becomes (30, -40)
  // under the default view. It disarms placement and then forwards the click to the own handler.
  picture.handler->mouseDown(click);
  ASSERT_EQ(model.Areas.Count(), 2);
  const auto* area = model.Areas.get(1);
  EXPECT_EQ(area->Name, "Без имени");
  EXPECT_EQ(area->Color, 0x808080);
  EXPECT_EQ(area->MaterialName, "Материал не задан");
  EXPECT_DOUBLE_EQ(static_cast<double>(area->X), 30.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(area->Y), -40.0);
  EXPECT_FALSE(view.AddAreaArmed);
  EXPECT_EQ(own.downs, 1) << "the window's own handler selects the new area";
}

TEST(Units, LabelOnlyNoCoordinateChanges) {
  Scene s(50, 50);
  s.model.Vertices.add(1.5L, 2.5L, 0);
  std::string label;
  s.view.UnitsChanged = [&](const std::string& l) { label = l; };
  // SetUnits only reports a new label through UnitsChanged; the vertex coordinates must stay
  // exactly as stored.
  s.view.SetUnits(0);
  EXPECT_EQ(label, "(мм)");
  s.view.SetUnits(1);
  EXPECT_EQ(label, "(см)");
  EXPECT_EQ(s.model.Vertices.get(1)->X, 1.5L);
  EXPECT_EQ(s.model.Vertices.get(1)->Y, 2.5L);
}

}  // namespace
