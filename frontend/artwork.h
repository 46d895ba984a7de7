#pragma once
// Pictures the program draws for itself: tool-bar icons, the four editing
// cursors, the splash and about pictures and the busy indicator's picture.
// Everything is painted with QPainter at run time; no image files are shipped.
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace frontend {

enum class ToolIcon {
  BuildMesh,
  MeshParams,
  MeshSetup,
  Solve,
  SolverParams,
  SolverSetup,
  PostProc,
  PostProcParams,
  Delete,
  Point,
  Segment,
  Bezier,
  Polyline,
  Rectangle,
  Circle,
  Select,
  Move,
  Add,
  NodeList,
  EdgeList,
  ElementList,
  AxisUx,
  AxisUy,
  AxisUz,
};

QIcon toolIcon(ToolIcon kind);

/// Cursor 1 "ARROW", 2 "POINT", 3 "CROSS", 4 "ADDER".
QCursor programCursor(int number);

/// The splash and about picture: the program's name over a drawn mesh, with
/// `buildLine` (" Build 7.0.0 ") at the bottom.
QPixmap programPicture(const QString& buildLine);

/// The busy indicator's picture.
QPixmap busyPicture();

/// Caption banner of the main window: gradient from dark blue with "TORVIS"
/// and "  R7 ".
void paintCaptionBanner(class QPainter& p, const class QRect& rect, bool active);

}  // namespace frontend
