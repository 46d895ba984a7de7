/*
 * Paints every picture the program uses with QPainter at run time: tool-bar icons, cursors, the
 * splash picture, the busy picture and the caption banner. Small private helpers (square dots, a
 * subdivided triangle, a gear, a slider group, a table) draw onto a painter the caller has already
 * set up, so icons and pictures can share them. Each pixmap function makes its own pixmap and ends
 * its painter before returning it. paintCaptionBanner instead paints into the caller's painter.
 */
#include "frontend/artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace frontend {
namespace {

// Edge length in pixels of every tool icon; the coordinates in toolIcon are laid out on this
// 24-by-24 grid.
constexpr int kIcon = 24;

// Fully transparent, so only what an icon or cursor paints shows; defaults to the icon size.
QPixmap blank(int w = kIcon, int h = kIcon) {
  QPixmap pm(w, h);
  pm.fill(Qt::transparent);
  return pm;
}

// Fills a square of side 2r centred on c, with no outline; r = 2.5 gives a 5-by-5 pixel marker.
void dot(QPainter& p, QPointF c, QColor color, double r = 2.5) {
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
}

// A small triangle mesh used by several icons.
void meshGlyph(QPainter& p, QColor line) {
  p.setPen(QPen(line, 1.3));
  p.setBrush(Qt::NoBrush);
  // d, e and f are the midpoints of ca, ab and bc, e.g. e = ((3+12)/2, (20+4)/2) = (7.5, 12), so
  // the inner triangle splits the outline into four smaller ones.
  const QPointF a(3, 20), b(12, 4), c(21, 20), d(12, 20), e(7.5, 12), f(16.5, 12);
  p.drawPolygon(QPolygonF({a, b, c}));
  p.drawLine(e, f);
  p.drawLine(f, d);
  p.drawLine(d, e);
}

// 16 corners π/8 apart alternate between radius r and 0.72r, giving eight teeth; with r = 6 the
// tips sit 6 px and the roots 4.32 px from c.
void gear(QPainter& p, QPointF c, double r, QColor color) {
  QPainterPath path;
  for (int i = 0; i < 16; ++i) {
    const double a = i * M_PI / 8;
    const double rr = (i % 2 == 0) ? r : r * 0.72;
    const QPointF q(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    if (i == 0)
      path.moveTo(q);
    else
      path.lineTo(q);
  }
  path.closeSubpath();
  // The axle circle joins the same path; under the path's default odd-even fill it stays unfilled
  // and shows as a hole of radius 0.3r.
  path.addEllipse(c, r * 0.3, r * 0.3);
  p.setPen(QPen(color.darker(150), 1));
  p.setBrush(color);
  p.drawPath(path);
}

// Three 11-pixel tracks 4 px apart starting at o, each with a 3-by-3 knob at offsets 3, 8 and 5,
// so they look like set sliders.
void sliders(QPainter& p, QPointF o, QColor color) {
  p.setPen(QPen(QColor(60, 60, 60), 1.2));
  for (int i = 0; i < 3; ++i)
    p.drawLine(QPointF(o.x(), o.y() + 4 * i), QPointF(o.x() + 11, o.y() + 4 * i));
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  const double pos[3] = {3, 8, 5};
  for (int i = 0; i < 3; ++i) p.drawRect(QRectF(o.x() + pos[i] - 1.5, o.y() + 4 * i - 1.5, 3, 3));
}

// A coloured header band, row lines at y 12.5 and 16.5 and a column line at x 9.5; the half-pixel
// coordinates centre the 1-pixel lines on pixel rows.
void table(QPainter& p, QColor head) {
  p.setPen(QPen(QColor(70, 70, 70), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(3.5, 4.5, 17, 15));
  p.fillRect(QRectF(4, 5, 16, 3.5), head);
  for (int y : {12, 16}) p.drawLine(QPointF(4, y + 0.5), QPointF(20, y + 0.5));
  p.drawLine(QPointF(9.5, 5), QPointF(9.5, 19));
}

}  // namespace

// Draws the glyph for kind on a new transparent icon-sized pixmap; parameter and setup variants
// reuse the base glyph in a lighter colour and overlay sliders or a gear in the lower right.
QIcon toolIcon(ToolIcon kind) {
  QPixmap pm = blank();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(30, 30, 30), blue(30, 80, 200), red(200, 40, 40), green(20, 140, 60);
  switch (kind) {
    case ToolIcon::BuildMesh:
      meshGlyph(p, blue);
      break;
    case ToolIcon::MeshParams:
      meshGlyph(p, blue.lighter(140));
      sliders(p, QPointF(11, 13), red);
      break;
    case ToolIcon::MeshSetup:
      meshGlyph(p, blue.lighter(140));
      gear(p, QPointF(17, 17), 6, QColor(150, 150, 160));
      break;
    case ToolIcon::Solve: {
      p.setPen(Qt::NoPen);
      p.setBrush(green);
      p.drawPolygon(QPolygonF({QPointF(6, 3), QPointF(20, 12), QPointF(6, 21)}));
      break;
    }
    case ToolIcon::SolverParams:
      p.setPen(Qt::NoPen);
      p.setBrush(green.lighter(140));
      p.drawPolygon(QPolygonF({QPointF(3, 3), QPointF(14, 10), QPointF(3, 17)}));
      sliders(p, QPointF(11, 13), red);
      break;
    case ToolIcon::SolverSetup:
      p.setPen(Qt::NoPen);
      p.setBrush(green.lighter(140));
      p.drawPolygon(QPolygonF({QPointF(3, 3), QPointF(14, 10), QPointF(3, 17)}));
      gear(p, QPointF(17, 17), 6, QColor(150, 150, 160));
      break;
    case ToolIcon::PostProc:
    // Both post-processing icons show a blue-green-red colour bar; only the parameters variant
    // adds white sliders over it.
    case ToolIcon::PostProcParams: {
      QLinearGradient g(3, 0, 21, 0);
      g.setColorAt(0, QColor(0, 0, 255));
      g.setColorAt(0.5, QColor(0, 220, 0));
      g.setColorAt(1, QColor(255, 0, 0));
      p.setPen(QPen(ink, 1));
      p.setBrush(g);
      p.drawRect(QRectF(3.5, 5.5, 17, 12));
      if (kind == ToolIcon::PostProcParams) sliders(p, QPointF(11, 14), QColor(255, 255, 255));
      break;
    }
    case ToolIcon::Delete:
      p.setPen(QPen(red, 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(6, 6), QPointF(18, 18));
      p.drawLine(QPointF(18, 6), QPointF(6, 18));
      break;
    case ToolIcon::Point:
      dot(p, QPointF(12, 12), ink, 3.5);
      break;
    case ToolIcon::Segment:
      p.setPen(QPen(ink, 1.5));
      p.drawLine(QPointF(5, 19), QPointF(19, 5));
      dot(p, QPointF(5, 19), blue);
      dot(p, QPointF(19, 5), blue);
      break;
    case ToolIcon::Bezier: {
      QPainterPath path(QPointF(4, 19));
      path.cubicTo(QPointF(6, 2), QPointF(18, 22), QPointF(20, 5));
      p.setPen(QPen(ink, 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawPath(path);
      dot(p, QPointF(4, 19), blue);
      dot(p, QPointF(20, 5), blue);
      break;
    }
    case ToolIcon::Polyline:
      p.setPen(QPen(ink, 1.5));
      p.drawPolyline(QPolygonF({QPointF(3, 19), QPointF(9, 6), QPointF(15, 16), QPointF(21, 4)}));
      for (QPointF q : {QPointF(3, 19), QPointF(9, 6), QPointF(15, 16), QPointF(21, 4)})
        dot(p, q, blue, 2);
      break;
    case ToolIcon::Rectangle:
      p.setPen(QPen(ink, 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(4, 6, 16, 12));
      break;
    case ToolIcon::Circle:
      p.setPen(QPen(ink, 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(12, 12), 8, 8);
      break;
    case ToolIcon::Select: {
      p.setPen(QPen(ink, 1));
      p.setBrush(Qt::white);
      p.drawPolygon(QPolygonF({QPointF(6, 3), QPointF(6, 19), QPointF(10, 15), QPointF(13, 21),
                               QPointF(15, 20), QPointF(12, 14), QPointF(17, 14)}));
      break;
    }
    case ToolIcon::Move:
      p.setPen(QPen(ink, 1.6));
      p.drawLine(QPointF(12, 3), QPointF(12, 21));
      p.drawLine(QPointF(3, 12), QPointF(21, 12));
      p.setBrush(ink);
      p.drawPolygon(QPolygonF({QPointF(12, 2), QPointF(9, 6), QPointF(15, 6)}));
      p.drawPolygon(QPolygonF({QPointF(12, 22), QPointF(9, 18), QPointF(15, 18)}));
      p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(6, 9), QPointF(6, 15)}));
      p.drawPolygon(QPolygonF({QPointF(22, 12), QPointF(18, 9), QPointF(18, 15)}));
      break;
    case ToolIcon::Add:
      p.setPen(QPen(green, 3.5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(12, 5), QPointF(12, 19));
      p.drawLine(QPointF(5, 12), QPointF(19, 12));
      break;
    case ToolIcon::NodeList:
      table(p, QColor(180, 200, 240));
      // The three list icons differ by header colour; the node list also gets a dot in its first
      // column.
      dot(p, QPointF(6.7, 14), ink, 1.5);
      break;
    case ToolIcon::EdgeList:
      table(p, QColor(180, 230, 190));
      break;
    case ToolIcon::ElementList:
      table(p, QColor(240, 210, 170));
      break;
    case ToolIcon::AxisUx:
    case ToolIcon::AxisUy:
    // The x and y axes are arrows along the axis; the z axis, pointing out of the picture, is a
    // circle with a centre dot.
    case ToolIcon::AxisUz: {
      p.setPen(QPen(blue, 1.6));
      p.setBrush(blue);
      if (kind == ToolIcon::AxisUx) {
        p.drawLine(QPointF(3, 12), QPointF(19, 12));
        p.drawPolygon(QPolygonF({QPointF(21, 12), QPointF(16, 9), QPointF(16, 15)}));
      } else if (kind == ToolIcon::AxisUy) {
        p.drawLine(QPointF(12, 21), QPointF(12, 5));
        p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(9, 8), QPointF(15, 8)}));
      } else {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 6, 6);
        dot(p, QPointF(12, 12), blue, 1.8);
      }
      break;
    }
  }
  p.end();
  return QIcon(pm);
}

// Only 2, 3 and 4 give drawn cursors; 1 and every other number fall through to the arrow.
// Antialiasing is off so lines stay crisp at 32 by 32.
QCursor programCursor(int number) {
  QPixmap pm = blank(32, 32);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QPen outline(Qt::white, 3), ink(Qt::black, 1);
  switch (number) {
    case 2: {  // POINT: a square marker with a cross, hot spot in the middle
      // Each line is stroked twice, first with the 3-pixel white pen and then the 1-pixel black
      // pen over it, so the cursor shows on dark and light backgrounds.
      for (const QPen& pen : {outline, ink}) {
        p.setPen(pen);
        p.drawLine(16, 4, 16, 28);
        p.drawLine(4, 16, 28, 16);
      }
      p.fillRect(13, 13, 7, 7, Qt::black);
      p.end();
      return QCursor(pm, 16, 16);
    }
    case 3: {  // CROSS: four arrows (moving an edge)
      for (const QPen& pen : {outline, ink}) {
        p.setPen(pen);
        p.drawLine(16, 3, 16, 29);
        p.drawLine(3, 16, 29, 16);
        p.drawLine(16, 3, 12, 7);
        p.drawLine(16, 3, 20, 7);
        p.drawLine(16, 29, 12, 25);
        p.drawLine(16, 29, 20, 25);
        p.drawLine(3, 16, 7, 12);
        p.drawLine(3, 16, 7, 20);
        p.drawLine(29, 16, 25, 12);
        p.drawLine(29, 16, 25, 20);
      }
      p.end();
      return QCursor(pm, 16, 16);
    }
    case 4: {  // ADDER: thin cross with a plus sign
      for (const QPen& pen : {outline, ink}) {
        p.setPen(pen);
        p.drawLine(10, 2, 10, 18);
        p.drawLine(2, 10, 18, 10);
      }
      p.fillRect(20, 22, 10, 3, Qt::darkGreen);
      p.fillRect(23, 19, 3, 10, Qt::darkGreen);
      p.end();
      // The hot spot is the crossing at (10, 10); the plus sign sits lower right as a badge.
      return QCursor(pm, 10, 10);
    }
    default: {  // ARROW
      const QPolygon arrow({QPoint(1, 1), QPoint(1, 19), QPoint(6, 14), QPoint(10, 22),
                            QPoint(13, 21), QPoint(9, 13), QPoint(15, 13)});
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(Qt::white);
      p.drawPolygon(arrow);
      p.end();
      return QCursor(pm, 1, 1);
    }
  }
}

// A 400-by-240 picture: dark vertical gradient, a drawn disc on the right, the name and
// description on the left and buildLine right-aligned at the bottom.
QPixmap programPicture(const QString& buildLine) {
  const int w = 400, h = 240;
  QPixmap pm(w, h);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, QColor(0, 0, 0x40));
  g.setColorAt(1, QColor(0, 0x50, 0x90));
  p.fillRect(pm.rect(), g);
  // A stylised piezo disc with its mesh, as the program's emblem.
  p.setPen(QPen(QColor(120, 200, 255, 160), 1));
  const double cx = 300, cy = 120;
  // Four concentric ellipses with radii 20 to 80 and a 0.45 height ratio show the disc seen at an
  // angle.
  for (int ring = 1; ring <= 4; ++ring) {
    const double r = ring * 20;
    p.drawEllipse(QPointF(cx, cy), r, r * 0.45);
  }
  // Twelve spokes 30 degrees apart end on the outer ellipse, whose half-axes are 80 and 36 = 80 ×
  // 0.45.
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6;
    p.drawLine(QPointF(cx, cy), QPointF(cx + 80 * std::cos(a), cy + 36 * std::sin(a)));
  }
  // The gradient spans x 220 to 380, the disc's full width, so the translucent band shades blue to
  // red across it.
  QLinearGradient band(220, 0, 380, 0);
  band.setColorAt(0, QColor(0, 0, 255, 120));
  band.setColorAt(0.5, QColor(0, 255, 0, 120));
  band.setColorAt(1, QColor(255, 0, 0, 120));
  p.setPen(Qt::NoPen);
  p.setBrush(band);
  p.drawEllipse(QPointF(cx, cy), 40, 18);
  QFont title("DejaVu Sans", 40, QFont::Bold);
  title.setItalic(true);
  p.setFont(title);
  p.setPen(QColor(0, 255, 255));
  p.drawText(QRect(20, 40, 260, 70), Qt::AlignLeft | Qt::AlignVCenter, "TORVIS");
  QFont release("DejaVu Sans", 20, QFont::Bold);
  p.setFont(release);
  p.setPen(QColor(255, 255, 0));
  p.drawText(QRect(24, 110, 260, 36), Qt::AlignLeft | Qt::AlignVCenter, "Release 7");
  QFont small("DejaVu Sans", 9);
  p.setFont(small);
  p.setPen(QColor(210, 220, 240));
  p.drawText(QRect(24, 150, 260, 40), Qt::AlignLeft | Qt::TextWordWrap,
             QString::fromUtf8("Конечноэлементный анализ пьезоэлектрических\nи упругих тел"));
  p.setPen(Qt::white);
  // The build line takes the bottom 28 pixels, with a 10-pixel right margin.
  p.drawText(QRect(0, h - 28, w - 10, 22), Qt::AlignRight | Qt::AlignVCenter, buildLine);
  p.end();
  return pm;
}

QPixmap busyPicture() {
  QPixmap pm(200, 48);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 200, 0);
  g.setColorAt(0, QColor(0, 0, 0x40));
  g.setColorAt(1, QColor(0, 0x60, 0xA0));
  p.fillRect(pm.rect(), g);
  gear(p, QPointF(24, 24), 14, QColor(200, 200, 210));
  p.setPen(Qt::white);
  p.setFont(QFont("DejaVu Sans", 11, QFont::Bold));
  p.drawText(QRect(48, 0, 150, 48), Qt::AlignVCenter | Qt::AlignLeft,
             QString::fromUtf8("Идет расчет..."));
  p.end();
  return pm;
}

// The text colours turn grey when active is false; the gradient stays the same.
void paintCaptionBanner(QPainter& p, const QRect& rect, bool active) {
  QLinearGradient g(rect.topLeft(), rect.topRight());
  g.setColorAt(0, QColor(0, 0, 0x40));
  g.setColorAt(1, QColor(0x10, 0x84, 0xD0));
  p.fillRect(rect, g);
  QFont torvis("DejaVu Sans");
  torvis.setPixelSize(16);
  torvis.setBold(true);
  torvis.setItalic(true);
  QFont release("DejaVu Sans");
  release.setPixelSize(15);
  release.setBold(true);
  const QColor grey(0x60, 0x60, 0x60);
  p.setFont(torvis);
  p.setPen(active ? QColor(0, 255, 255) : grey);
  const QString first = "TORVIS";
  // The first caption is measured so the second starts right where it ends, whatever font the
  // system substitutes.
  const int w1 = QFontMetrics(torvis).horizontalAdvance(first);
  const QRect r1(rect.left() + 8, rect.top(), w1 + 2, rect.height());
  p.drawText(r1, Qt::AlignVCenter | Qt::AlignLeft, first);
  p.setFont(release);
  p.setPen(active ? QColor(255, 255, 0) : grey);
  p.drawText(QRect(r1.right(), rect.top(), 200, rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
             "  R7 ");
}

}  // namespace frontend
