/*
 * Renders finite-element results into a viewport. FieldPalette splits the value range into 64
 * coloured bands. RenderField finds the nodal extremes of one result slot, builds the palette,
 * fills each element into FieldBitmap with FillTriangle, marks the extremes, draws the scale into
 * ScaleImage and copies the bitmap into the viewport's image. DrawDeformedMesh draws the mesh with
 * nodes displaced by result slots 1 and 2 times DeformFactor. ResultsRedraw chooses among these
 * from the options and consumes the viewport's RefreshField flag.
 */
#include "frontend/result_rendering.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/colors.h"
#include "postproc/eigenfrequency_file.h"

namespace frontend {
namespace {

/// Relative spread of nodal values below which a field counts as constant.
constexpr double kRoundingSpread = 1e-9;

constexpr int kRamp[16] = {14,  31,  46,  63,  78,  95,  110, 127,
                           142, 159, 174, 191, 206, 223, 238, 255};

// Packs a colour as 0x00BBGGRR with red in the low byte, so bgr(255, 0, 0) is 0x0000FF.
int bgr(int r, int g, int b) {
  return (b << 16) | (g << 8) | r;
}

/// 0xFFRRGGBB of a 0x00BBGGRR colour, as QImage::Format_RGB32 stores it.
QRgb toPixel(int color) {
  return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void putPixel(QImage& image, int x, int y, QRgb pixel) {
  // Pixels outside the image are dropped. The images here are Format_RGB32, so each pixel is one
  // QRgb of the scan line.
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  reinterpret_cast<QRgb*>(image.scanLine(y))[x] = pixel;
}

/// Value at pixel (x, y) between (x1, y1, q1) and (x2, y2, q2): along the
/// longer of the two pixel extents.
double interpolate(int x1, int y1, double q1, int x2, int y2, double q2, int x, int y) {
  const int ex = std::abs(x2 - x1), ey = std::abs(y2 - y1);
  const int d = std::max(ex, ey);
  if (d == 0) return q1;
  // From (0, 0, 0) to (10, 4, 1) the x extent is the longer one, so pixel x = 5 gets t = 0.5 and
  // the value 0.5. When both ends are the same pixel, the result is q1.
  const double t = ex < ey ? std::abs(y - y1) / static_cast<double>(d)
                           : std::abs(x - x1) / static_cast<double>(d);
  return q1 + (q2 - q1) * t;
}

struct RowEntry {
  int x = 0;
  double value = 0;
  bool set = false;
};

/// Walks the pixels of edge S -> E (S visited twice, ending on E), records
/// each in its row of `table` (the last visit of a row stays) and paints it.
void walkEdge(QImage& image, const FieldPalette& palette, const FieldCorner& s,
              const FieldCorner& e, int ymin, std::vector<RowEntry>& table) {
  const int dx = e.x - s.x, dy = e.y - s.y;
  const int adx = std::abs(dx), ady = std::abs(dy);
  const int n = std::max(adx, ady);
  const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
  int x = s.x, y = s.y, sumX = 0, sumY = 0;
  // Each axis accumulator adds its extent and steps once it passes n. For S = (0, 0) and E = (2,
  // 1), n = 2 and the four iterations visit (0, 0), (0, 0), (1, 0), (2, 1).
  for (int i = 0; i < n + 2; ++i) {
    const double q = interpolate(s.x, s.y, s.value, e.x, e.y, e.value, x, y);
    const int row = y - ymin;
    // Rows outside the table are skipped. A later pixel in the same row overwrites the earlier
    // one.
    if (row >= 0 && row < static_cast<int>(table.size())) table[row] = {x, q, true};
    putPixel(image, x, y, toPixel(palette.PaletteColour(q)));
    sumX += adx;
    if (sumX > n) {
      sumX -= n;
      x += sx;
    }
    sumY += ady;
    if (sumY > n) {
      sumY -= n;
      y += sy;
    }
  }
}

/// Paints row y from (xa, qa) to (xb, qb), clipped to the image.
void paintSpan(QImage& image, const FieldPalette& palette, int y, int xa, double qa, int xb,
               double qb) {
  if (y < 0 || y >= image.height()) return;
  if (xa > xb) {
    std::swap(xa, xb);
    std::swap(qa, qb);
  }
  const int from = std::max(xa, 0), to = std::min(xb, image.width() - 1);
  QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
  // Values follow the unclipped ends, so clipping does not shift the colours. A one-pixel span
  // uses qa.
  const double d = xb - xa;
  for (int x = from; x <= to; ++x) {
    const double q = d == 0 ? qa : qa + (qb - qa) * ((x - xa) / d);
    line[x] = toPixel(palette.PaletteColour(q));
  }
}

/// Triangles larger than this (in pixels) are filled row by row over the
/// visible rows only: a walk along an edge of a hugely zoomed-in element
/// would take billions of steps.
constexpr int kWalkLimit = 8192;

/// Fill of a triangle larger than kWalkLimit: each visible row between the
/// exact crossings of the edges, values interpolated along them.
void fillClipped(QImage& image, const FieldPalette& palette, const FieldCorner* c, int ymin,
                 int ymax) {
  const int from = std::max(ymin, 0), to = std::min(ymax, image.height() - 1);
  for (int y = from; y <= to; ++y) {
    double xl = 0, xr = 0, ql = 0, qr = 0;
    bool any = false;
    for (int k = 0; k < 3; ++k) {
      const FieldCorner& a = c[k];
      const FieldCorner& b = c[(k + 1) % 3];
      // Horizontal edges and edges that miss the row are skipped. Of the crossings left, the
      // leftmost and rightmost bound the span.
      if (a.y == b.y || y < std::min(a.y, b.y) || y > std::max(a.y, b.y)) continue;
      const double t = static_cast<double>(y - a.y) / (b.y - a.y);
      const double x = a.x + t * (b.x - a.x), q = a.value + t * (b.value - a.value);
      if (!any || x < xl) xl = x, ql = q;
      if (!any || x > xr) xr = x, qr = q;
      any = true;
    }
    if (!any) continue;
    // Crossings far off screen are pulled in to one pixel past each side before the cast to int;
    // paintSpan clips the rest.
    const double lo = std::clamp(std::round(xl), -1.0, image.width() + 1.0);
    const double hi = std::clamp(std::round(xr), -1.0, image.width() + 1.0);
    // Values at the clipped ends follow the line through the true crossings.
    const auto at = [&](double x) { return xr == xl ? ql : ql + (qr - ql) * (x - xl) / (xr - xl); };
    paintSpan(image, palette, y, static_cast<int>(lo), at(lo), static_cast<int>(hi), at(hi));
  }
}

std::string scaleNumber(double value) {
  return postproc::formatEigenvalue(value);
}

}  // namespace

// ---------------------------------------------------------------- palette

int FieldPalette::rampColour(int i) {
  // Indices 0 to 63 fall into five segments. In 0-7 only red is set, stepping through the upper
  // half of kRamp. In 8-23 red is full and green rises. In 24-39 red falls, green is full and blue
  // rises. In 40-55 green falls under full blue. In 56-63 blue falls.
  if (i < 8) return bgr(kRamp[8 + i], 0, 0);
  if (i < 24) return bgr(255, kRamp[i - 8], 0);
  if (i < 40) return bgr(kRamp[15 - (i - 24)], 255, kRamp[i - 24]);
  if (i < 56) return bgr(0, kRamp[15 - (i - 40)], 255);
  return bgr(0, 0, kRamp[15 - (i - 56)]);
}

FieldPalette::FieldPalette() {
  // The colours are fixed here; BuildPalette only sets the bounds of the bands.
  for (int i = 0; i < 64; ++i) entries_[static_cast<std::size_t>(i)].color = rampColour(i);
}

void FieldPalette::BuildPalette(double min, double max) {
  // Bands run downwards by index. With min 0 and max 64 the step is 1, entry 63 covers (0, 1] and
  // entry 0 covers (63, 64]. The bounds are summed step by step, so entry 0's upper bound may miss
  // max by rounding. When min equals max, every band is the single value min.
  const double step = (max - min) / 64;
  double c = min;
  for (int i = 63; i >= 0; --i) {
    auto& e = entries_[static_cast<std::size_t>(i)];
    e.lo = c;
    c = c + step;
    e.hi = c;
  }
  min_ = min;
  step_ = step;
}

int FieldPalette::PaletteColour(double v) const {
  // Any value at or below the lowest bound, the minimum itself included, gets the lowest band's
  // colour. When min equals max, every value up to it lands here.
  if (v <= entries_[63].lo) return entries_[63].color;
  // The bands are contiguous (each upper bound is the next band's lower
  // bound), so at most one matches; start at the band the width points to.
  int guess = 0;
  if (step_ > 0 && std::isfinite(v)) {
    // With min 0, step 1 and v = 2.5, k is 3 and the guess is 61; entry 61 covers (2, 3].
    const double k = std::ceil((v - min_) / step_);
    guess = static_cast<int>(std::clamp(64.0 - k, 0.0, 63.0));
  }
  // Checking the guess and two neighbours on each side absorbs rounding in the summed bounds
  // before the full scan is needed.
  for (int d : {0, -1, 1, -2, 2}) {
    const int i = guess + d;
    if (i < 0 || i > 63) continue;
    const auto& e = entries_[static_cast<std::size_t>(i)];
    if (e.lo < v && v <= e.hi) return e.color;
  }
  for (const auto& e : entries_)
    if (e.lo < v && v <= e.hi) return e.color;
  // Above the top bound only by rounding of the accumulated widths: a white
  // speck at the maximum would read as a hole in the body.
  if (v > entries_[0].hi) return entries_[0].color;
  // This is left for values that no band holds, such as NaN, for which every comparison above is
  // false.
  return 0xFFFFFF;
}

// ---------------------------------------------------------------- triangle

void FillTriangle(QImage& image, const FieldPalette& palette, const FieldCorner& p1,
                  const FieldCorner& p2, const FieldCorner& p3) {
  const int ymin = std::min({p1.y, p2.y, p3.y}), ymax = std::max({p1.y, p2.y, p3.y});
  // A triangle with all corners on one row draws nothing.
  if (ymin == ymax) return;
  const FieldCorner corners[3] = {p1, p2, p3};
  const long long xspan =
      static_cast<long long>(std::max({p1.x, p2.x, p3.x})) - std::min({p1.x, p2.x, p3.x});
  // The spans are computed in long long, so corners far off screen cannot overflow the
  // subtraction.
  if (static_cast<long long>(ymax) - ymin > kWalkLimit || xspan > kWalkLimit) {
    fillClipped(image, palette, corners, ymin, ymax);
    return;
  }
  const std::size_t rows = static_cast<std::size_t>(ymax - ymin + 10);
  std::vector<RowEntry> a(rows), b(rows);
  bool firstFull = true;
  for (int k = 0; k < 3; ++k) {
    const FieldCorner& s = corners[k];
    const FieldCorner& e = corners[(k + 1) % 3];
    if (s.y == e.y) continue;
    // The edge spanning ymin to ymax records into a and the others into b, so each row has one
    // point on each side. With corner rows 0, 0 and 10, both slanted edges span the full height;
    // firstFull sends the first to a and the second to b.
    const bool full = std::min(s.y, e.y) == ymin && std::max(s.y, e.y) == ymax;
    std::vector<RowEntry>& table = full && firstFull ? a : b;
    if (full) firstFull = false;
    walkEdge(image, palette, s, e, ymin, table);
  }
  for (int y = ymin; y <= ymax; ++y) {
    const RowEntry& ra = a[static_cast<std::size_t>(y - ymin)];
    const RowEntry& rb = b[static_cast<std::size_t>(y - ymin)];
    // A row where only one side was recorded keeps just the edge pixels that walkEdge painted.
    if (ra.set && rb.set) paintSpan(image, palette, y, ra.x, ra.value, rb.x, rb.value);
  }
}

// ---------------------------------------------------------------- deformation

double DeformFactor(const ViewPort& view, double Z) {
  const model::Object_2D* m = view.Model;
  if (!m) return 0;
  double u = 0, v = 0;
  for (int i = 1; i < m->Nodes.Count(); ++i)
    if (const auto* n = m->Nodes.get(i)) {
      u = std::max(u, std::fabs(n->Results[1]));
      v = std::max(v, std::fabs(n->Results[2]));
    }
  const double sx = static_cast<double>(view.View.ScaleX);
  const double sy = static_cast<double>(view.View.ScaleY);
  if (!(sx > 0) || !(sy > 0)) return 0;
  // This is the largest absolute nodal value of slot 1 divided by ScaleX, or of slot 2 divided by
  // ScaleY, whichever is larger.
  double largest = std::max(u / sx, v / sy);
  // Non-numbers (a failed solution) draw the undeformed shape.
  if (!(largest > 0) || !std::isfinite(largest)) return 0;
  double p = 1;
  // p becomes the power of ten that brings largest to about 1. For 0.003 the steps are 0.03, 0.3,
  // 3, giving p = 1000. For 340 they are 34, 3, 0, giving p = 0.001. With magnification Z = 20 the
  // factor is 4p.
  if (largest < 1) {
    do {
      largest *= 10;
      p *= 10;
    } while (largest < 1);
  } else {
    while (largest > 1) {
      largest = std::nearbyint(largest / 10);
      p /= 10;
    }
  }
  const double factor = p * Z * Z / 100;
  return std::isfinite(factor) ? factor : 0;
}

void ResultRenderer::DrawDeformedMesh(ViewPort& view, bool clearFirst) {
  if (clearFirst) view.ClearView(true);
  model::Object_2D* m = view.Model;
  if (!m || m->Nodes.Count() <= 1) return;
  const double r = DeformFactor(view, static_cast<double>(view.Magnification));
  // A zero factor (no model, no displacement, bad scales or non-numbers) draws the ordinary mesh
  // instead.
  if (r == 0) {
    view.DrawMesh(true);
    return;
  }
  const int count = m->Nodes.Count();
  std::vector<QPoint> at(static_cast<std::size_t>(count));
  for (int i = 1; i < count; ++i)
    if (const auto* n = m->Nodes.get(i))
      at[static_cast<std::size_t>(i)] =
          QPoint(view.WorldToScreenX(static_cast<double>(n->X) + r * n->Results[1]),
                 view.WorldToScreenY(static_cast<double>(n->Y) + r * n->Results[2]));
  QImage& image = view.image();
  if (image.isNull()) return;
  {
    // The painter is scoped so that it has ended before DrawVertex paints on the same image.
    QPainter p(&image);
    p.setPen(QPen(toQColor(m->Edges.EdgeColor), 1, Qt::SolidLine, Qt::SquareCap));
    for (int i = 1; i < m->MeshEdges.Count(); ++i) {
      const auto* e = m->MeshEdges.get(i);
      // An edge naming a node outside 1 to Count - 1 is skipped rather than indexing past the end
      // of at.
      if (!e || e->Start < 1 || e->End < 1 || e->Start >= count || e->End >= count) continue;
      p.drawLine(at[static_cast<std::size_t>(e->Start)], at[static_cast<std::size_t>(e->End)]);
    }
    if (!view.ShowNumbers) {
      const QColor point = toQColor(m->Nodes.PointColor);
      for (int i = 1; i < count; ++i)
        if (m->Nodes.get(i)) p.fillRect(at[i].x() - 2, at[i].y() - 2, 5, 5, point);
    }
  }
  if (view.ShowNumbers) {
    for (int i = 1; i < count; ++i)
      if (const auto* n = m->Nodes.get(i)) {
        // A moved, unselected copy is drawn, so the model keeps its own coordinates and selection.
        model::VertexRecord moved = *n;
        moved.X = n->X + r * n->Results[1];
        moved.Y = n->Y + r * n->Results[2];
        moved.Selected = false;
        view.DrawVertex(moved, i, true);
      }
  }
}

// ---------------------------------------------------------------- field

void ResultRenderer::RenderField(ViewPort& view, int slot, bool deformed) {
  model::Object_2D* m = view.Model;
  // Nothing is drawn when there is no model, no node past index 0, or a slot outside 1 to
  // kResultSlots.
  if (!m || m->Nodes.Count() <= 1 || slot < 1 || slot > model::kResultSlots) return;
  int minNode = 1, maxNode = 1;
  double lo = 0, hi = 0;
  if (const auto* first = m->Nodes.get(1)) lo = hi = first->Results[slot];
  for (int i = 1; i < m->Nodes.Count(); ++i) {
    const auto* n = m->Nodes.get(i);
    if (!n) continue;
    const double v = n->Results[slot];
    if (!(v >= lo)) lo = v, minNode = i;
    // minNode and maxNode record where the extremes lie, for the markers drawn afterwards.
    if (v > hi) hi = v, maxNode = i;
  }
  // Values that differ only by rounding (a uniform stress computed at every
  // node) are one value: spread over 64 bands their noise would look like a
  // strong gradient.
  if (hi - lo <= kRoundingSpread * std::max(std::fabs(lo), std::fabs(hi))) lo = hi;
  Palette.BuildPalette(lo, hi);
  // The palette is built before this test, so a model without elements still gets bands but
  // nothing is drawn.
  if (m->Elements.Count() < 2) return;
  if (Progress.start) Progress.start(m->Elements.Count() - 1);
  FieldBitmap = QImage(view.picture().width(), view.picture().height(), QImage::Format_RGB32);
  FieldBitmap.fill(Qt::white);
  const double r = deformed ? DeformFactor(view, static_cast<double>(view.Magnification)) : 0;
  const auto corner = [&](int node) {
    FieldCorner c;
    const auto* n = m->Nodes.get(node);
    if (!n) return c;
    c.x = view.WorldToScreenX(static_cast<double>(n->X) + r * n->Results[1]);
    c.y = view.WorldToScreenY(static_cast<double>(n->Y) + r * n->Results[2]);
    c.value = n->Results[slot];
    return c;
  };
  for (int e = 1; e < m->Elements.Count(); ++e) {
    if (const auto* el = m->Elements.get(e))
      FillTriangle(FieldBitmap, Palette, corner(el->V1), corner(el->V2), corner(el->V3));
    if (Progress.step && (e % 1024 == 0 || e == m->Elements.Count() - 1)) Progress.step(e);
  }
  // The extremes at the nodes' undeformed positions: a black dot for the
  // minimum, a cross for the maximum.
  {
    QPainter p(&FieldBitmap);
    if (const auto* n = m->Nodes.get(minNode)) {
      const int x = view.WorldToScreenX(static_cast<double>(n->X));
      const int y = view.WorldToScreenY(static_cast<double>(n->Y));
      // The minimum's dot is outlined in the lowest band's colour, and the maximum's cross is
      // drawn in the top band's colour.
      p.setPen(toQColor(Palette.entry(63).color));
      p.setBrush(Qt::black);
      p.drawEllipse(QRect(x - 1, y - 1, 3, 3));
    }
    if (const auto* n = m->Nodes.get(maxNode)) {
      const int x = view.WorldToScreenX(static_cast<double>(n->X));
      const int y = view.WorldToScreenY(static_cast<double>(n->Y));
      p.setPen(toQColor(Palette.entry(0).color));
      p.drawLine(x - 1, y - 1, x + 1, y + 1);
      p.drawLine(x - 1, y + 1, x + 1, y - 1);
    }
  }
  // The image is at least 1 x 1, so an unset ScaleSize still gives something to draw on.
  ScaleImage =
      QImage(std::max(ScaleSize.width(), 1), std::max(ScaleSize.height(), 1), QImage::Format_RGB32);
  DrawScale(ScaleImage, ScaleImage.width(), ScaleImage.height(), Palette);
  // The viewport gets a copy; FieldBitmap stays with the renderer.
  view.image() = FieldBitmap.copy();
  if (Progress.finish) Progress.finish();
}

void ResultRenderer::ResultsRedraw(ViewPort& view, const ResultOptions& o) {
  view.ClearView(true);
  if (!view.Model || view.Model->Vertices.Count() < 2) return;
  if (o.showSource) view.DrawGeometry();
  // RefreshField is consumed, so the field is rendered once per request. In the undeformed view
  // the field goes on the original shape; when deformed with the field on it, it goes on the
  // displaced shape; when deformed without it, no field is drawn.
  if (view.RefreshField) {
    view.RefreshField = false;
    if (!o.showDeform)
      RenderField(view, o.slot, false);
    else if (o.fieldOnDeform)
      RenderField(view, o.slot, true);
    if (o.elementBorders) view.DrawMesh(false);
  }
  // The displaced mesh is drawn over a cleared view when no field is on the deformation, and over
  // the field only when deformBorders asks for it.
  if (o.showDeform && (!o.fieldOnDeform || o.deformBorders))
    DrawDeformedMesh(view, !o.fieldOnDeform);
}

// ---------------------------------------------------------------- scale

void DrawScale(QImage& picture, int width, int height, const FieldPalette& palette) {
  if (picture.isNull()) return;
  picture.fill(Qt::white);
  QPainter p(&picture);
  const int fontHeight = height < 768 ? 8 : 10;
  // There are 64 bands, each height / 64 pixels tall, starting at y = 3. A band's upper bound is
  // written beside it only when clear of the previous label. At height 640 the bands are 10 pixels
  // and the font is 8, so every second band is labelled, at y = 0, 20, 40 and so on; the lowest
  // bound closes the scale at the bottom.
  const int h = height / 64;
  const int w = std::min(10, width);
  QFont font("Arial");
  font.setPixelSize(fontHeight);
  p.setFont(font);
  p.setPen(Qt::black);
  const auto label = [&](int y, double value) {
    p.drawText(QRect(w + 2, y, std::max(width - w - 2, 1), fontHeight + 4),
               Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(scaleNumber(value)));
  };
  int last = -100;
  for (int i = 1; i <= 64; ++i) {
    p.fillRect(QRect(QPoint(0, (i - 1) * h + 3), QPoint(w - 1, i * h + 3 - 1)),
               toQColor(palette.entry(i - 1).color));
    if (fontHeight + last < (i - 1) * h) {
      label((i - 1) * h, palette.entry(i - 1).hi);
      last = fontHeight + (i - 1) * h + 2;
    }
  }
  label(64 * h - 3, palette.entry(63).lo);
}

// ---------------------------------------------------------------- saving

QImage composeSavedPicture(const QImage& picture, const QImage& scale, const QString& version) {
  // The result is 20 pixels wider than scale and picture together, and 15 pixels taller to make
  // room for the title band on top.
  const int width = picture.width() + scale.width() + 20;
  const int height = picture.height() + 15;
  QImage out(width, height, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  p.drawImage(QRect(0, 15, scale.width(), scale.height()), scale);
  p.drawImage(QRect(scale.width(), 15, width - scale.width(), picture.height()), picture);
  // A dark band 150 pixels wide sits behind the title texts, the last of which carries the
  // version.
  p.fillRect(QRect(0, 0, 150, 15), QColor(0x00, 0x00, 0x80));
  QFont font("Arial");
  font.setPixelSize(15);
  font.setBold(true);
  p.setFont(font);
  const auto text = [&](int x, const QColor& color, const QString& s) {
    p.setPen(color);
    p.drawText(QRect(x, 0, width - x, 15), Qt::AlignLeft | Qt::AlignTop, s);
  };
  text(1, Qt::yellow, "TORVIS");
  text(50, Qt::white, "R 7");
  font.setBold(false);
  p.setFont(font);
  text(70, QColor(0x00, 0xFF, 0xFF), "Beta (" + version + " )");
  return out;
}

}  // namespace frontend
