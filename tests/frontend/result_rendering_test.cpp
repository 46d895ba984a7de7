// The result window's drawing: palette, triangle fill, deformation factor,
// deformed mesh, colour scale and the saved picture, checked on pixels.
#include "frontend/result_rendering.h"

#include <gtest/gtest.h>

#include <cmath>

#include "frontend/colors.h"
#include "qt_test_app.h"

namespace {

using frontend::FieldCorner;
using frontend::FieldPalette;
using frontend::Picture;
using frontend::ResultOptions;
using frontend::ResultRenderer;
using frontend::ViewPort;

// Drops the alpha byte and converts through fromRgb, so pixels compare directly with rgb() and
// palette colours.
int pixelAt(const QImage& image, int x, int y) {
  return frontend::fromRgb(image.pixel(x, y) & 0xFFFFFF);
}

// Packs red into the low byte and blue into the high byte, so rgb(255, 0, 0) is 0x0000FF; white is
// 0xFFFFFF either way.
int rgb(int r, int g, int b) {
  return (b << 16) | (g << 8) | r;
}

// Pixels the renderer leaves untouched read back as 0xFFFFFF.
QImage whiteImage(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

/// A model with a mesh: nodes given as (x, y), triangles as node triples
/// (slots from 1); each mesh node also a geometry vertex.
struct MeshScene {
  model::Object_2D model;
  Picture picture;
  ViewPort view{picture};
  MeshScene(int w, int h, const std::vector<std::pair<double, double>>& nodes,
            const std::vector<std::array<int, 3>>& triangles) {
    picture.resize(w, h);
    view.Model = &model;
    view.DisplayMode = frontend::dmResults;
    // Slot 0 of the nodes, mesh edges and elements is a placeholder, so real records start at 1
    // and match the triangle node numbers.
    model.Nodes.add(0, 0, 0);
    model.MeshEdges.add(0, 0);
    model.Elements.add({});
    for (const auto& [x, y] : nodes) {
      model.Vertices.add(x, y, 0);
      model.Nodes.add(x, y, 0);
    }
    for (const auto& t : triangles) {
      model::ElementRecord e;
      e.V1 = t[0];
      e.V2 = t[1];
      e.V3 = t[2];
      model.Elements.add(e);
      // Each triangle adds its three edges, so an edge shared by two triangles is added twice.
      for (int k = 0; k < 3; ++k) model.MeshEdges.add(t[k], t[(k + 1) % 3]);
    }
  }
  // Starts at 1 so the placeholder node 0 keeps its results.
  void setSlot(int slot, const std::function<double(double x, double y)>& f) {
    for (int i = 1; i < model.Nodes.Count(); ++i) {
      auto* n = model.Nodes.get(i);
      n->Results[slot] = f(static_cast<double>(n->X), static_cast<double>(n->Y));
    }
  }
};

// The cases are the first and last entries of each colour group, from dark red at entry 0 to dark
// blue at entry 63.
TEST(FieldPalette, RampColoursAtTheGroupEnds) {
  const struct {
    int entry, r, g, b;
  } cases[] = {{0, 142, 0, 0},     {7, 255, 0, 0},     {8, 255, 14, 0},   {23, 255, 255, 0},
               {24, 255, 255, 14}, {39, 14, 255, 255}, {40, 0, 255, 255}, {55, 0, 14, 255},
               {56, 0, 0, 255},    {63, 0, 0, 142}};
  FieldPalette palette;
  for (const auto& c : cases)
    EXPECT_EQ(palette.entry(c.entry).color, rgb(c.r, c.g, c.b)) << "entry " << c.entry;
}

TEST(FieldPalette, ValuesZeroToSixtyFourGiveBandsOfWidthOne) {
  FieldPalette palette;
  // With the range 0 to 64, each of the 64 entries covers a band of width 1, and entry 63 holds
  // the lowest values.
  palette.BuildPalette(0, 64);
  EXPECT_DOUBLE_EQ(palette.entry(54).lo, 9.0);
  EXPECT_DOUBLE_EQ(palette.entry(54).hi, 10.0);
  // Value 10 lies in (9, 10], which is entry 64 - 10 = 54.
  EXPECT_EQ(palette.PaletteColour(10), palette.entry(54).color);
  EXPECT_EQ(palette.PaletteColour(0), palette.entry(63).color);
  EXPECT_EQ(palette.PaletteColour(64), palette.entry(0).color);
  // Every value in (k-1, k] belongs to entry 64 - k.
  for (int k = 1; k <= 64; ++k) {
    EXPECT_EQ(palette.PaletteColour(k - 0.5), palette.entry(64 - k).color) << k;
    EXPECT_EQ(palette.PaletteColour(k), palette.entry(64 - k).color) << k;
  }
}

// When lo equals hi, the value gets the bottom colour. Values above the range get entry 0, values
// below it get entry 63, and NaN is painted white.
TEST(FieldPalette, ConstantFieldIsBottomColourAndAboveTopIsTopColour) {
  FieldPalette palette;
  palette.BuildPalette(3.5, 3.5);
  EXPECT_EQ(palette.PaletteColour(3.5), rgb(0, 0, 142));
  palette.BuildPalette(0, 1);
  EXPECT_EQ(palette.PaletteColour(1 + 1e-12), palette.entry(0).color);
  EXPECT_EQ(palette.PaletteColour(-5), palette.entry(63).color);
  EXPECT_EQ(palette.PaletteColour(std::nan("")), 0xFFFFFF);
}

// All three corners lie on row 10, so there is no area to fill.
TEST(FillTriangle, CornersOnOneRowPaintNothing) {
  FieldPalette palette;
  palette.BuildPalette(0, 1);
  QImage image = whiteImage(50, 50);
  frontend::FillTriangle(image, palette, {5, 10, 0}, {30, 10, 1}, {45, 10, 0.5});
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(pixelAt(image, x, y), 0xFFFFFF);
}

/// Signed distance-like test: pixel centre inside the triangle with a margin.
bool insideBy(const FieldCorner& a, const FieldCorner& b, const FieldCorner& c, double x, double y,
              double margin) {
  // Gives the signed distance of the pixel from line pq; dividing by the edge length puts the
  // margin in pixels.
  const auto side = [&](const FieldCorner& p, const FieldCorner& q) {
    const double ex = q.x - p.x, ey = q.y - p.y;
    return ((x - p.x) * ey - (y - p.y) * ex) / std::hypot(ex, ey);
  };
  const double s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
  const bool pos = s1 > margin && s2 > margin && s3 > margin;
  const bool neg = s1 < -margin && s2 < -margin && s3 < -margin;
  // Accepting either all-positive or all-negative lets both windings of the corners count as
  // inside.
  return pos || neg;
}

// Pixels at least 0.5 inside must be painted and pixels more than 1.5 outside must stay white; the
// band along the edges is left unchecked. The last triangle is a thin sliver.
TEST(FillTriangle, EveryPixelInsideIsPaintedAndNothingOutside) {
  const FieldCorner triangles[][3] = {{{10, 10, 0}, {90, 20, 0}, {40, 80, 0}},
                                      {{5, 5, 0}, {95, 5, 0}, {50, 60, 0}},
                                      {{70, 3, 0}, {20, 90, 0}, {97, 97, 0}},
                                      {{50, 2, 0}, {52, 95, 0}, {48, 50, 0}}};
  FieldPalette palette;
  // With range 0 to 0 and all corner values 0, every painted pixel is the bottom entry 63.
  palette.BuildPalette(0, 0);
  const int blue = palette.entry(63).color;
  for (const auto& t : triangles) {
    QImage image = whiteImage(100, 100);
    frontend::FillTriangle(image, palette, t[0], t[1], t[2]);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        if (insideBy(t[0], t[1], t[2], x, y, 0.5)) {
          ASSERT_EQ(pixelAt(image, x, y), blue) << x << "," << y;
        }
        if (!insideBy(t[0], t[1], t[2], x, y, -1.5)) {
          ASSERT_EQ(pixelAt(image, x, y), 0xFFFFFF) << x << "," << y;
        }
      }
  }
}

TEST(FillTriangle, LinearFieldGetsThePaletteColourOfTheValueAtEachPixel) {
  // Value = pixel x on a right triangle: every pixel shows the band of x.
  FieldPalette palette;
  palette.BuildPalette(0, 64);
  QImage image = whiteImage(80, 80);
  // The corner values equal the corner x, so the value at pixel (10, 20) is 10, which falls in
  // entry 54.
  frontend::FillTriangle(image, palette, {0, 0, 0}, {64, 0, 64}, {0, 64, 0});
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 5}, {10, 40}, {33, 20}, {50, 3}})
    EXPECT_EQ(pixelAt(image, x, y), palette.PaletteColour(x)) << x << "," << y;
  EXPECT_EQ(pixelAt(image, 10, 20), palette.entry(54).color);
}

// Corners a billion pixels out must still fill every pixel of the 40 by 30 picture with the colour
// of value 0.
TEST(FillTriangle, HugeTriangleIsFilledOverTheVisibleRowsOnly) {
  FieldPalette palette;
  palette.BuildPalette(0, 1);
  QImage image = whiteImage(40, 30);
  // A zoomed-in element a billion pixels across covers the whole picture.
  frontend::FillTriangle(image, palette, {-1000000000, -1000000000, 0},
                         {1000000000, -1000000000, 0}, {0, 1000000000, 0});
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(pixelAt(image, x, y), palette.entry(63).color);
}

MeshScene square(int w = 120, int h = 120) {
  // Square of side 100 split along its diagonal 1-3 into triangles 1-2-3 and 1-3-4.
  return MeshScene(w, h, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{{1, 2, 3}}, {{1, 3, 4}}});
}

TEST(DeformFactor, ExamplesOfTheLargestDisplacementInPixels) {
  MeshScene s = square();
  s.view.View.ScaleX = s.view.View.ScaleY = 1.0L;
  s.setSlot(1, [](double x, double) { return x == 100 ? 0.5 : 0.0; });
  // The expected factors are pinned examples; zero magnification, and displacements that are all
  // zero, both give factor 0.
  EXPECT_DOUBLE_EQ(frontend::DeformFactor(s.view, 20), 40.0);
  s.setSlot(1, [](double, double) { return 0.0; });
  s.setSlot(2, [](double, double y) { return y == 100 ? -37.0 : 0.0; });
  EXPECT_NEAR(frontend::DeformFactor(s.view, 20), 0.04, 1e-15);
  EXPECT_EQ(frontend::DeformFactor(s.view, 0), 0.0);
  s.setSlot(2, [](double, double) { return 0.0; });
  EXPECT_EQ(frontend::DeformFactor(s.view, 20), 0.0);
  // At half the scale (2 pixels per unit) the same 0.5 is one pixel.
  s.setSlot(1, [](double x, double) { return x == 100 ? 0.5 : 0.0; });
  s.view.View.ScaleX = s.view.View.ScaleY = 0.5L;
  EXPECT_DOUBLE_EQ(frontend::DeformFactor(s.view, 10), 1.0);
}

TEST(DeformFactor, NonNumbersGiveTheUndeformedShape) {
  MeshScene s = square();
  // An infinite displacement leads to factor 0, so the shape is drawn undeformed.
  s.setSlot(1, [](double, double) { return INFINITY; });
  EXPECT_EQ(frontend::DeformFactor(s.view, 20), 0.0);
}

TEST(DeformedMesh, ZeroDisplacementsOrZeroMagnificationDrawTheUndeformedMesh) {
  // For Z = 20 the displacements are all zero; for Z = 0 they are nonzero (x / 50) but
  // unmagnified. Both cases must reproduce DrawMesh's picture exactly.
  for (const double z : {20.0, 0.0}) {
    MeshScene s = square();
    s.view.View.OffsetX = s.view.View.OffsetY = -10;
    s.view.View.OriginY = 100;
    if (z == 0) s.setSlot(1, [](double x, double) { return x / 50; });
    s.view.Magnification = z;
    s.view.DrawMesh(true);
    const QImage plain = s.picture.image.copy();
    ResultRenderer renderer;
    renderer.DrawDeformedMesh(s.view, true);
    EXPECT_EQ(s.picture.image, plain) << "Z = " << z;
  }
}

TEST(DeformedMesh, NodesMoveByTheFactorTimesTheDisplacement) {
  MeshScene s = square();
  // These settings map model (x, y) to pixel (x + 10, 110 - y), so the square covers pixels 10 to
  // 110 of the 120 by 120 picture.
  s.view.View.OffsetX = s.view.View.OffsetY = -10;
  s.view.View.OriginY = 100;
  // Largest displacement 1 pixel: factor Z^2/100 = 4 at Z = 20 moves x by 4.
  s.setSlot(1, [](double x, double) { return x == 100 ? 1.0 : 0.0; });
  ResultRenderer renderer;
  renderer.DrawDeformedMesh(s.view, true);
  // The right edge (x = 100 -> pixel 110) is drawn at pixel 114.
  EXPECT_EQ(pixelAt(s.picture.image, 114, 60), 0x000000);
  // The undeformed edge position must no longer be black.
  EXPECT_NE(pixelAt(s.picture.image, 110, 60), 0x000000);
}

TEST(RenderField, PaintsTheLinearFieldAndMarksTheExtremes) {
  MeshScene s = square();
  s.view.View.OffsetX = s.view.View.OffsetY = -10;
  s.view.View.OriginY = 100;
  // The values run from 0 to 64, one band per unit; model x 47 gives 30.08, read at pixel 57.
  s.setSlot(5, [](double x, double y) { return 0.64 * x + 0 * y; });
  ResultRenderer renderer;
  renderer.RenderField(s.view, 5, false);
  const FieldPalette& p = renderer.Palette;
  EXPECT_DOUBLE_EQ(p.entry(63).lo, 0.0);
  EXPECT_NEAR(p.entry(0).hi, 64.0, 1e-12);
  // Pixel x = 10 + model x; value 0.64 * model x.
  for (const int mx : {20, 47, 80})
    EXPECT_EQ(pixelAt(s.picture.image, 10 + mx, 60), p.PaletteColour(0.64 * mx)) << mx;
  // Outside the body the picture is white (the grid is replaced).
  EXPECT_EQ(pixelAt(s.picture.image, 5, 5), 0xFFFFFF);
  // Minimum node 1 at (10, 110): black dot; maximum node 2 at (110, 110): cross.
  EXPECT_EQ(pixelAt(s.picture.image, 10, 110), 0x000000);
  // Pixel (111, 111) lies just outside the body, yet it carries the top colour, so the mark at the
  // maximum reaches past the corner.
  EXPECT_EQ(pixelAt(s.picture.image, 111, 111), p.entry(0).color);
  // The colour scale image is produced at the renderer's ScaleSize.
  EXPECT_EQ(renderer.ScaleImage.size(), renderer.ScaleSize);
}

TEST(RenderField, AFieldUniformUpToRoundingIsPaintedAsConstant) {
  MeshScene s = square();
  s.view.View.OffsetX = s.view.View.OffsetY = -10;
  s.view.View.OriginY = 100;
  // A relative spread of 1e-13 is treated as a constant field and painted in the bottom colour
  // rgb(0, 0, 142).
  s.setSlot(4, [](double x, double) { return 1e6 * (1 + 1e-13 * x); });
  ResultRenderer renderer;
  renderer.RenderField(s.view, 4, false);
  for (const int mx : {20, 50, 80})
    EXPECT_EQ(pixelAt(s.picture.image, 10 + mx, 60), rgb(0, 0, 142)) << mx;
  // A real variation of one part in a million is drawn across the bands.
  s.setSlot(4, [](double x, double) { return 1e6 * (1 + 1e-6 * x); });
  renderer.RenderField(s.view, 4, false);
  // Pixels 30 and 100 are model x 20 and 90.
  EXPECT_NE(pixelAt(s.picture.image, 30, 60), pixelAt(s.picture.image, 100, 60));
}

TEST(ResultsRedraw, FieldOnlyOnRequestAndDeformedMeshWhenAsked) {
  MeshScene s = square();
  s.view.View.OffsetX = s.view.View.OffsetY = -10;
  s.view.View.OriginY = 100;
  s.setSlot(4, [](double x, double) { return x; });
  ResultRenderer renderer;
  ResultOptions o;
  o.slot = 4;
  renderer.ResultsRedraw(s.view, o);
  // With RefreshField unset, the field is not painted at all.
  EXPECT_NE(pixelAt(s.picture.image, 60, 60), renderer.Palette.PaletteColour(50))
      << "no field without RefreshField";
  s.view.RefreshField = true;
  renderer.ResultsRedraw(s.view, o);
  // ResultsRedraw clears the request after painting. Pixel 61 is model x 51, which holds value 51.
  EXPECT_FALSE(s.view.RefreshField);
  EXPECT_EQ(pixelAt(s.picture.image, 61, 60), renderer.Palette.PaletteColour(51));
  // Deformed shape on, field on deformation off: the deformed mesh alone.
  o.showDeform = true;
  s.view.RefreshField = true;
  renderer.ResultsRedraw(s.view, o);
  EXPECT_NE(pixelAt(s.picture.image, 61, 60), renderer.Palette.PaletteColour(51));
}

// 64 bands of 6 rows start at y = 3 and end at y = 387. The label ink right of x = 12 appears in
// rows 0-9, 24-33 and 48-57, one label per 24 rows.
TEST(DrawScale, LabelsOfATallScaleStandEveryFourRows) {
  FieldPalette palette;
  palette.BuildPalette(0, 64);
  QImage scale = whiteImage(98, 431);
  frontend::DrawScale(scale, 98, 431, palette);
  // Rows of 6 pixels, bands from y = 3: band i - 1 in [6(i-1)+3, 6i+3).
  for (const int i : {1, 2, 30, 64})
    EXPECT_EQ(pixelAt(scale, 5, 6 * (i - 1) + 4), palette.entry(i - 1).color) << i;
  const auto inkInRows = [&](int from, int to) {
    for (int y = from; y < to; ++y)
      for (int x = 12; x < 98; ++x)
        if (pixelAt(scale, x, y) != 0xFFFFFF) return true;
    return false;
  };
  EXPECT_TRUE(inkInRows(0, 9));
  EXPECT_FALSE(inkInRows(11, 23));
  EXPECT_TRUE(inkInRows(24, 33));
  EXPECT_FALSE(inkInRows(35, 47));
  EXPECT_TRUE(inkInRows(48, 57));
}

// The 98-pixel scale column sits beside the picture, and a 15-row title band runs across the top:
// 98 + 320 = 418 wide and 200 + 15 = 215 high.
TEST(SavedPicture, SizeTitleBandScaleAndStretchedPicture) {
  QImage picture(300, 200, QImage::Format_RGB32);
  picture.fill(QColor(0, 200, 0));
  QImage scale = whiteImage(98, 200);
  scale.setPixel(5, 20, qRgb(255, 0, 0));
  const QImage saved = frontend::composeSavedPicture(picture, scale, "7.0.0");
  EXPECT_EQ(saved.size(), QSize(418, 215));
  EXPECT_EQ(pixelAt(saved, 148, 14), rgb(0, 0, 0x80)) << "navy title band";
  // The scale's red pixel moves down by the band height, from row 20 to row 35.
  EXPECT_EQ(pixelAt(saved, 5, 35), rgb(255, 0, 0)) << "scale below the band";
  EXPECT_EQ(pixelAt(saved, 417, 214), rgb(0, 200, 0)) << "picture stretched to the right edge";
  // The picture starts at column 98 right under the band and is stretched from 300 to 320 columns.
  EXPECT_EQ(pixelAt(saved, 98, 15), rgb(0, 200, 0));
}

}  // namespace
