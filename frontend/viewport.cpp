/*
 * Draws the model's vertices, edges, mesh and areas into the picture's image and converts between
 * pixels and model coordinates through View. The view commands only change View; Redraw clears the
 * image, draws the grid and then the layers for DisplayMode, and each draw call paints at once.
 * Picking compares pixel positions, so its tolerance does not change with zoom. SaveView and
 * RestoreView swap the picture's mouse handler for this viewport's editing handler and back, and
 * the destructor returns the picture's handler if this viewport still holds it.
 */
#include "frontend/viewport.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "frontend/colors.h"
#include "frontend/edit_modes.h"
#include "frontend/editing/geometry_editor.h"
#include "frontend/flood_fill.h"

namespace frontend {
namespace {

// Round to nearest, halves to even, kept inside the int range so that a
// far-away model point cannot overflow the pixel type.
int roundPixel(long double v) {
  // Non-finite results map to pixel 0; nearbyint rounds with the current rounding mode, halves to
  // even by default, so 2.5 gives 2 and 3.5 gives 4.
  if (!std::isfinite(v)) return 0;
  v = std::clamp(v, -1.0e9L, 1.0e9L);
  return static_cast<int>(std::nearbyint(v));
}

// Integer division truncating towards zero (as the view commands require).
int divTrunc(int a, int b) {
  // C++ division already truncates towards zero: -801 / 4 gives -200, not -201.
  return a / b;
}

}  // namespace

int gridStep(long double scaleX) {
  // A zero, negative or NaN scale gets the default step of 5 pixels.
  if (!(scaleX > 0) || !std::isfinite(scaleX)) return 5;
  // Pixels per model unit, capped so the int conversion cannot overflow.
  const long double perUnit = std::nearbyint(std::min(1.0L / scaleX, 1.0e9L));
  // Steps above 100 pixels are divided by 50 until small enough: scale 0.0005 gives 2000 pixels
  // per unit, then 40; scale 0.5 gives 2, below 3, so 5.
  int f = perUnit >= 3 ? static_cast<int>(perUnit) : 5;
  while (f > 100) f = static_cast<int>(std::nearbyint(f / 50.0L));
  // Dividing by 50 can land below 3 pixels (125 -> 2), which would paint a
  // solid grey fog over the drawing; such steps take the same floor of 5.
  return f >= 3 ? f : 5;
}

ViewPort::ViewPort(Picture& picture, EditingState* state)
    : State(state),
      picture_(picture),
      editHandler_(std::make_unique<ViewPortMouse>(*this)),
      editor_(std::make_unique<GeometryEditor>(*this)) {
  // Tools and UnitsChanged are still unset here, so this only sets UnitsIndex to metres.
  SetUnits(2);
}

ViewPort::~ViewPort() {
  // The picture's own handler is put back only while the picture still holds this viewport's
  // handler, which is about to be destroyed.
  if (mouseTaken_ && picture_.handler == editHandler_.get()) picture_.handler = savedHandler_;
}

double ViewPort::ScreenToWorldX(int px) const {
  return static_cast<double>((px + View.OffsetX) * View.ScaleX + View.OriginX);
}

double ViewPort::ScreenToWorldY(int py) const {
  return static_cast<double>(View.OriginY - (py + View.OffsetY) * View.ScaleY);
}

int ViewPort::WorldToScreenX(double x) const {
  // A zero scale would divide by zero, so every point maps to pixel 0. Example: OriginX 10, ScaleX
  // 0.5, OffsetX -5 puts x = 12 at (12 - 10) / 0.5 + 5 = 9.
  if (View.ScaleX == 0) return 0;
  return roundPixel((x - View.OriginX) / View.ScaleX - View.OffsetX);
}

int ViewPort::WorldToScreenY(double y) const {
  if (View.ScaleY == 0) return 0;
  return roundPixel((View.OriginY - y) / View.ScaleY - View.OffsetY);
}

void ViewPort::ZoomInView() {
  // The new origin is the model point at the picture centre under the halved scale, with offsets
  // cleared; with zero offsets the centre stays: width 800, scale 1, origin 0 becomes scale 0.5,
  // origin 200, and pixel 400 still shows 400.
  View.ScaleX /= 2;
  View.ScaleY /= 2;
  const double ox = ScreenToWorldX(picture_.width() / 2);
  const double oy = ScreenToWorldY(picture_.height() / 2);
  View.OriginX = ox;
  View.OriginY = oy;
  View.OffsetX = View.OffsetY = 0;
}

void ViewPort::ZoomOutView() {
  // With zero offsets the new origin lies a quarter width left of pixel 0 at the doubled scale,
  // which keeps the centre: width 800, scale 1, origin 0 becomes scale 2, origin -400, and pixel
  // 400 still shows 400.
  View.ScaleX *= 2;
  View.ScaleY *= 2;
  const double ox = ScreenToWorldX(divTrunc(-picture_.width(), 4));
  const double oy = ScreenToWorldY(divTrunc(-picture_.height(), 4));
  View.OriginX = ox;
  View.OriginY = oy;
  View.OffsetX = View.OffsetY = 0;
}

void ViewPort::FitView() {
  // Slot 0 is neither drawn nor measured, so fewer than two slots means no vertex to fit.
  if (!Model || Model->Vertices.Count() < 2) return;
  bool any = false;
  long double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 1; i < Model->Vertices.Count(); ++i) {
    const auto* v = Model->Vertices.get(i);
    if (!v) continue;
    if (!any) {
      minX = maxX = v->X;
      minY = maxY = v->Y;
      any = true;
    }
    minX = std::min(minX, v->X);
    maxX = std::max(maxX, v->X);
    minY = std::min(minY, v->Y);
    maxY = std::max(maxY, v->Y);
  }
  if (!any) return;
  const long double w = std::fabs(maxX - minX), h = std::fabs(maxY - minY);
  // Vertices all on one spot give no extent to scale to, so the view is left alone.
  if (!(w + h > 1e-200L)) return;
  // A 5-pixel margin on each side, and at least 1 pixel so the division stays finite.
  const long double W = std::max(picture_.width() - 10, 1), H = std::max(picture_.height() - 10, 1);
  // The larger ratio makes both directions fit and the other is centred: a 100 by 50 extent in a
  // 410 by 110 picture gives W 400, H 100, scale 0.5 and OriginX = minX - 50.
  const long double scale = std::max(w / W, h / H);
  View.ScaleX = View.ScaleY = scale;
  View.OriginX = minX - (W * scale - w) / 2;
  View.OriginY = maxY + (H * scale - h) / 2;
  // Offsets of -5 put the fitted origin 5 pixels in from the top left corner.
  View.OffsetX = View.OffsetY = -5;
}

void ViewPort::CentreView() {
  View.OriginX = View.OriginY = 0;
  // Model point (0, 0) lands at the picture centre: an 800 by 600 picture gets offsets -400 and
  // -300; the scale is kept.
  View.OffsetX = divTrunc(-picture_.width(), 2);
  View.OffsetY = divTrunc(-picture_.height(), 2);
}

void ViewPort::ScaleOneToOne() {
  View.ScaleX = View.ScaleY = 1.0L;
}

void ViewPort::setPen(QPainter& p, int color, int width) const {
  QPen pen(toQColor(color));
  pen.setWidth(width);
  pen.setCapStyle(Qt::SquareCap);
  p.setPen(pen);
}

void ViewPort::setDrawingMode(QPainter& p) const {
  if (NotXorMode) p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
}

void ViewPort::ClearView(bool withGrid) {
  QImage& img = picture_.image;
  if (img.isNull()) return;
  img.fill(toQColor(BackgroundColor));
  if (!withGrid || DisplayMode == dmAreas) return;
  QPainter p(&img);
  const int width = img.width(), height = img.height();
  const int f = gridStep(View.ScaleX);
  const int major = 10 * f;
  // The grid follows the pixel offsets only and repeats every major step; % keeps the sign of the
  // offset, so ox can be negative, and the loops start 10 steps before the edges to cover either
  // shift.
  const int ox = View.OffsetX % major, oy = View.OffsetY % major;
  setPen(p, MinorGridColor);
  for (int i = -10; i <= width / f + 10; ++i) p.drawLine(i * f - ox, 0, i * f - ox, height);
  for (int i = -10; i <= height / f + 10; ++i) p.drawLine(0, i * f - oy, width, i * f - oy);
  setPen(p, MajorGridColor);
  for (int i = -10; i <= width / major + 1; ++i)
    p.drawLine(major * i - ox, 0, major * i - ox, height);
  for (int i = -10; i <= height / major + 1; ++i)
    p.drawLine(0, major * i - oy, width, major * i - oy);
  setPen(p, AxesColor);
  // The axes are drawn where model x = 0 and y = 0 fall, which may be outside the image.
  const int ay = WorldToScreenY(0), ax = WorldToScreenX(0);
  p.drawLine(0, ay, width, ay);
  p.drawLine(ax, 0, ax, height);
}

void ViewPort::DrawVertex(const model::VertexRecord& v, int number, bool showNumber) {
  if (!Model || picture_.image.isNull()) return;
  const auto& list = Model->Vertices;
  const int x = WorldToScreenX(static_cast<double>(v.X));
  const int y = WorldToScreenY(static_cast<double>(v.Y));
  // A point is an 11-pixel square when numbers are shown and a 5-pixel one otherwise.
  const int r = showNumber ? 5 : 2;
  QPainter p(&picture_.image);
  setDrawingMode(p);
  // Selection colours are used only in geometry mode.
  const bool selected = v.Selected && DisplayMode == dmGeometry;
  const int color = selected ? list.SelectedPointColor : list.PointColor;
  p.fillRect(x - r, y - r, 2 * r + 1, 2 * r + 1, toQColor(color));
  if (selected && v.NormalEdge != 0) {
    // The normal is 10 pixels long at any zoom: multiplying by the scale turns pixels into model
    // units, so a normal (1, 0) ends 10 pixels right of the point.
    const long double nx = v.X + v.Props.NormalX * 10 * View.ScaleX;
    const long double ny = v.Y + v.Props.NormalY * 10 * View.ScaleY;
    // A huge scale can overflow the end point, and then no normal is drawn.
    if (std::isfinite(nx) && std::isfinite(ny)) {
      setPen(p, color, 2);
      p.drawLine(x, y, WorldToScreenX(static_cast<double>(nx)),
                 WorldToScreenY(static_cast<double>(ny)));
    }
  }
  if (showNumber) {
    QFont font("Courier");
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    p.setFont(font);
    const QString text = QString::number(number);
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(text), h = fm.height();
    const int rr = w / 2;
    // Centres the label box on the point to within a pixel: text 14 wide and 13 high starts at (x
    // - 7, y - 7).
    const QRect box(x - rr + (2 * rr - w) / 2, y - rr + (2 * rr - h) / 2, w, h);
    p.fillRect(box, toQColor(list.LabelBackColor));
    p.setPen(toQColor(list.LabelTextColor));
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
  }
}

// The vertex list is a parameter so the same code draws geometry edges over Vertices and mesh
// edges over Nodes; an end missing from that list skips the edge.
void ViewPort::DrawEdge(const model::EdgeRecord& e, const model::Vertex_List& vertices) {
  if (!Model || picture_.image.isNull()) return;
  const auto* s = vertices.get(e.Start);
  const auto* t = vertices.get(e.End);
  if (!s || !t) return;
  const bool selected = e.Selected && DisplayMode == dmGeometry;
  const int color = selected ? Model->Edges.SelectedEdgeColor : Model->Edges.EdgeColor;
  QPainter p(&picture_.image);
  setDrawingMode(p);
  setPen(p, color);
  const QPoint a(WorldToScreenX(static_cast<double>(s->X)),
                 WorldToScreenY(static_cast<double>(s->Y)));
  const QPoint b(WorldToScreenX(static_cast<double>(t->X)),
                 WorldToScreenY(static_cast<double>(t->Y)));
  if (!e.Props.IsBezier) {
    p.drawLine(a, b);
    return;
  }
  // Bezier control points are model coordinates held in the edge's properties.
  const QPoint c1(WorldToScreenX(e.Props.Fx1), WorldToScreenY(e.Props.Fy1));
  const QPoint c2(WorldToScreenX(e.Props.Fx2), WorldToScreenY(e.Props.Fy2));
  QPainterPath path(a);
  path.cubicTo(c1, c2, b);
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  // A selected Bezier edge also shows its two control arms, with a small circle at each control
  // point.
  if (selected) {
    setPen(p, 0x800000);
    p.drawLine(a, c1);
    p.drawEllipse(c1, 2, 2);
    p.drawLine(b, c2);
    p.drawEllipse(c2, 2, 2);
  }
}

void ViewPort::DrawGeometry() {
  ClearView(true);
  if (!Model) return;
  // Edges first, then points, so the point squares cover the line ends; slot 0 and empty slots are
  // passed over.
  for (int i = 1; i < Model->Edges.Count(); ++i)
    if (const auto* e = Model->Edges.get(i)) DrawEdge(*e, Model->Vertices);
  for (int i = 1; i < Model->Vertices.Count(); ++i)
    if (const auto* v = Model->Vertices.get(i)) DrawVertex(*v, i, ShowNumbers);
}

void ViewPort::DrawMesh(bool clearFirst) {
  // With clearFirst the mesh goes over a fresh geometry drawing; without it, over whatever the
  // image holds.
  if (clearFirst) DrawGeometry();
  if (!Model) return;
  for (int i = 1; i < Model->MeshEdges.Count(); ++i)
    if (const auto* e = Model->MeshEdges.get(i)) DrawEdge(*e, Model->Nodes);
  for (int i = 1; i < Model->Nodes.Count(); ++i)
    if (const auto* v = Model->Nodes.get(i)) DrawVertex(*v, i, ShowNumbers);
}

void ViewPort::FillAreas() {
  if (!Model) return;
  for (int a = 1; a < Model->Areas.Count(); ++a) {
    const auto* area = Model->Areas.get(a);
    // Each area is filled from its own model point up to the edge colour, so the edges must be
    // drawn first; holes stay background.
    if (!area || area->IsHole) continue;
    floodFillToBorder(picture_.image, WorldToScreenX(static_cast<double>(area->X)),
                      WorldToScreenY(static_cast<double>(area->Y)), area->Color,
                      Model->Edges.EdgeColor);
  }
}

void ViewPort::HatchArea(int a) {
  if (!Model) return;
  const auto* area = Model->Areas.get(a);
  if (!area || a < 1) return;
  // A hole shows the background, so its hatch is judged against that.
  const int shown = area->IsHole ? BackgroundColor : area->Color;
  // The hatch is white only when all three colour bytes are below 70, black otherwise: 0x202020
  // gets white, 0x00FF00 black.
  const bool dark =
      (shown & 0xFF) < 70 && ((shown >> 8) & 0xFF) < 70 && ((shown >> 16) & 0xFF) < 70;
  const int hatch = dark ? 0xFFFFFF : 0x000000;
  const int x = WorldToScreenX(static_cast<double>(area->X));
  const int y = WorldToScreenY(static_cast<double>(area->Y));
  hatchRegion(picture_.image, x, y, hatch, area->IsHole, 0x000000);
}

void ViewPort::Redraw() {
  ClearView(true);
  // With fewer than two vertex slots only the cleared grid is shown.
  if (!Model || Model->Vertices.Count() < 2) return;
  switch (DisplayMode) {
    case dmGeometry:
      DrawGeometry();
      break;
    case dmMesh:
      DrawMesh(true);
      break;
    case dmAreas:
      DrawGeometry();
      FillAreas();
      break;
    case dmResults:
      if (ResultsRedraw)
        ResultsRedraw(*this);
      else
        DrawMesh(true);
      // The results view counts as refreshed once drawn.
      RefreshField = false;
      break;
    default:
      DrawGeometry();
  }
}

int ViewPort::FindVertexAt(int px, int py, int tolerance) const {
  if (!Model) return -1;
  for (int i = 1; i < Model->Vertices.Count(); ++i) {
    const auto* v = Model->Vertices.get(i);
    if (!v) continue;
    const int x = WorldToScreenX(static_cast<double>(v->X));
    const int y = WorldToScreenY(static_cast<double>(v->Y));
    // Compared in pixels within a square of side 2 * tolerance + 1; the lowest-numbered vertex in
    // range wins.
    if (std::abs(x - px) <= tolerance && std::abs(y - py) <= tolerance) return i;
  }
  return -1;
}

const char* ViewPort::unitName(int index) {
  switch (index) {
    case 0:
      return "мм";
    case 1:
      return "см";
    default:
      // Any index but 0 and 1 means metres.
      return "м";
  }
}

void ViewPort::SetUnits(int index) {
  // Out-of-range indices are clamped: 5 gives metres, -1 millimetres.
  UnitsIndex = std::clamp(index, 0, 2);
  const std::string label = std::string("(") + unitName(UnitsIndex) + ")";
  if (Tools) Tools->setUnitLabel(label);
  if (UnitsChanged) UnitsChanged(label);
}

void ViewPort::SaveView(bool takeMouse) {
  SavedView = View;
  if (takeMouse) {
    // A second SaveView(true) does not overwrite the remembered handler with this viewport's own,
    // so the picture's handler survives repeated calls.
    if (picture_.handler != editHandler_.get()) savedHandler_ = picture_.handler;
    picture_.handler = editHandler_.get();
    mouseTaken_ = true;
  }
}

void ViewPort::RestoreView(bool giveMouseBack) {
  // The view always comes back; the handler comes back only when this viewport took it, and a null
  // remembered handler leaves the current one in place.
  View = SavedView;
  if (giveMouseBack && mouseTaken_) {
    if (savedHandler_) picture_.handler = savedHandler_;
    mouseTaken_ = false;
  }
}


}  // namespace frontend
