#pragma once
// The tool windows of the geometry window, created once at start-up: the
// point and edge property windows, the "Ребро", "Прямоугольник" and "Эллипс"
// dialogs and the collision question. They are connected to the geometry
// viewport's editing services and appear beside the geometry window.
#include <QRect>
#include <functional>

#include "frontend/tool_windows.h"

class QWidget;

namespace frontend {

class GeometryEditor;
class TCollisionDialog;
class TEdgeProperties;
class TEllipseDialog;
class TLineDialog;
class TRectangleDialog;
class TVertexProperties;

class TGeometryToolWindows : public ToolWindows {
 public:
  /// The windows belong to `owner` (the main window).
  explicit TGeometryToolWindows(QWidget* owner);
  ~TGeometryToolWindows() override;

  /// Routes the windows' requests to the editor's services.
  void connectTo(GeometryEditor& editor);
  /// Where the geometry window is on the screen (windows open beside it).
  std::function<QRect()> anchor;

  void showFor(DrawTool tool) override;
  void setUnitLabel(const std::string& label) override;
  void showVertex(int slot, int last, const model::VertexRecord& record) override;
  void showEdge(int slot, int last, const model::EdgeRecord& record) override;
  void hideVertex() override;
  void hideEdge() override;
  /// After the lists were replaced: the property windows close and keep no
  /// record that "Ok" could write back over another object.
  void forgetRecords();
  void setVertexPosition(double x, double y) override;
  void showLineDialog(int lineType) override;
  void showRectangleDialog() override;
  void setLineStart(double x, double y) override;
  void setLineEnd(double x, double y) override;
  void setRectangleStart(double x, double y) override;
  void setRectangleEnd(double x, double y) override;
  void setEllipse(double cx, double cy, double radius, int steps) override;
  int askCollision() override;

  TVertexProperties* vertexWindow() const { return vertex_; }
  TEdgeProperties* edgeWindow() const { return edge_; }
  TLineDialog* lineDialog() const { return line_; }
  TRectangleDialog* rectangleDialog() const { return rectangle_; }
  TEllipseDialog* ellipseDialog() const { return ellipse_; }
  TCollisionDialog* collisionDialog() const { return collision_; }

 private:
  /// Shows `window` beside the geometry window and hides the other shape windows.
  void present(QWidget* window);
  void place(QWidget* window) const;

  TLineDialog* line_;
  TRectangleDialog* rectangle_;
  TCollisionDialog* collision_;
  TEdgeProperties* edge_;
  TVertexProperties* vertex_;
  TEllipseDialog* ellipse_;
};

}  // namespace frontend
