#pragma once
// ViewPort: draws the shared model into the picture of one viewport window
// and converts between picture pixels and model coordinates.
//
// View transform (pixels: origin top left, y down; model: y up):
//   x = (px + OffsetX) * ScaleX + OriginX,   y = OriginY - (py + OffsetY) * ScaleY
// and back with rounding to the nearest integer, halves to even. Scale is in
// model length units per pixel; every command that changes it keeps
// ScaleX == ScaleY.
//
// Drawing is immediate: each call paints on the picture's image at once and a
// full redraw starts by clearing it. Colours of points and edges come from the
// display attributes of the geometry vertex and edge lists, also for mesh
// nodes and mesh edges.
//
// The model and the picture are not owned. The editing state is the
// program's one instance, read here and by the editing modes.
#include <functional>
#include <memory>
#include <string>

#include "frontend/editing_state.h"
#include "frontend/picture.h"
#include "frontend/tool_windows.h"
#include "model/object_2d.h"

class QPainter;

namespace frontend {

class GeometryEditor;

enum DisplayMode : int { dmGeometry = 0, dmMesh = 1, dmAreas = 3, dmResults = 4 };

/// The six values that define what part of the model a picture shows.
struct ViewParams {
  long double ScaleX = 1.0L, ScaleY = 1.0L;
  long double OriginX = 0.0L, OriginY = 0.0L;
  int OffsetX = 0, OffsetY = 0;
  bool operator==(const ViewParams&) const = default;
};

/// Minor grid step in pixels for a scale of `scaleX` model units per pixel.
int gridStep(long double scaleX);

class ViewPort {
 public:
  explicit ViewPort(Picture& picture, EditingState* state = nullptr);
  ~ViewPort();
  ViewPort(const ViewPort&) = delete;
  ViewPort& operator=(const ViewPort&) = delete;

  // Colours (0x00BBGGRR).
  int BackgroundColor = 0xFFFFFF;
  int MinorGridColor = 0xCCCCCC;
  int MajorGridColor = 0xB0B0B0;
  int AxesColor = 0xFF8000;

  model::Object_2D* Model = nullptr;  ///< not owned
  EditingState* State = nullptr;      ///< not owned; may be null in tests
  bool ShowNumbers = false;
  long double Magnification = 20.0L;
  ViewParams View;
  ViewParams SavedView;
  int SelectedVertex = 0;
  int SelectedEdge = 0;
  int UnitsIndex = 2;
  int DisplayMode = dmGeometry;
  bool RefreshField = false;
  bool AddAreaArmed = false;

  /// Run after a mouse edit changed the model (the window refreshes the others).
  std::function<void()> AfterChange;
  /// Shows the pointer's model position (the coordinate panel).
  std::function<void(double x, double y)> PointerMoved;
  /// Receives "(мм)", "(см)" or "(м)" when the unit changes.
  std::function<void(const std::string& label)> UnitsChanged;
  /// This viewport's tool windows (not owned; may be null).
  ToolWindows* Tools = nullptr;
  /// Draws the post-processing view; without it the result mode shows the mesh.
  std::function<void(ViewPort&)> ResultsRedraw;
  /// Receives the program cursor number (1 normal, 2 moving a point, 3
  /// moving an edge, 4 placing an area point) the editing asks for.
  std::function<void(int cursor)> CursorChanged;
  /// Points and edges are drawn in not-xor mode (drawing twice erases).
  bool NotXorMode = false;

  Picture& picture() { return picture_; }
  QImage& image() { return picture_.image; }

  // View transform.
  double ScreenToWorldX(int px) const;
  double ScreenToWorldY(int py) const;
  int WorldToScreenX(double x) const;
  int WorldToScreenY(double y) const;

  // View commands; the caller redraws afterwards.
  void ZoomInView();
  void ZoomOutView();
  void FitView();
  void CentreView();
  void ScaleOneToOne();
  void ScrollHorizontal(int position) { View.OffsetX = position; }
  void ScrollVertical(int position) { View.OffsetY = position; }

  // Drawing.
  void ClearView(bool withGrid = true);
  void Redraw();
  void DrawVertex(const model::VertexRecord& v, int number, bool showNumber);
  void DrawEdge(const model::EdgeRecord& e, const model::Vertex_List& vertices);
  void DrawGeometry();
  void DrawMesh(bool clearFirst);
  /// Flood-fills every area that is not a hole with its colour.
  void FillAreas();
  /// Diagonal-cross hatch over area `a` (the areas window's highlight).
  void HatchArea(int a);

  // Picking; -1 when nothing is near.
  int FindVertexAt(int px, int py, int tolerance) const;
  /// Edges ending at `skipVertex` (when not 0) are passed over.
  int FindEdgeAt(int px, int py, int tolerance, int skipVertex = 0) const;

  void SetUnits(int index);
  static const char* unitName(int index);

  /// Copies the view into SavedView; with takeMouse the picture's events go
  /// to this viewport's editing handler until RestoreView(true).
  void SaveView(bool takeMouse);
  void RestoreView(bool giveMouseBack);
  /// The picture's own handler remembered by SaveView(true) (null if none).
  MouseHandler* savedHandler() const { return savedHandler_; }
  /// This viewport's editing handler (what SaveView(true) installs).
  MouseHandler* editHandler() const { return editHandler_.get(); }
  /// Mouse editing of the geometry and the services of the tool windows.
  GeometryEditor& Editor() { return *editor_; }

 private:
  void setPen(QPainter& p, int color, int width = 1) const;
  void setDrawingMode(QPainter& p) const;
  Picture& picture_;
  MouseHandler* savedHandler_ = nullptr;
  bool mouseTaken_ = false;
  std::unique_ptr<MouseHandler> editHandler_;
  std::unique_ptr<GeometryEditor> editor_;
};

}  // namespace frontend
