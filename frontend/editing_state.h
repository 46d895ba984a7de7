#pragma once
// The editing state that the main window's tool buttons set and the
// viewports read on every mouse action. The program owns one instance and
// hands its address to the main window and every viewport.
namespace frontend {

enum EditAction : int { eaSelect = 0, eaMove = 1, eaAdd = 3 };
enum DrawTool : int {
  dtVertex = 0,
  dtSegment = 1,
  dtPolyline = 2,
  dtBezier = 3,
  dtRect = 4,
  dtCircle = 6
};
enum PickKind : int { pkVertex = 0, pkEdge = 1 };

struct EditingState {
  EditAction Action = eaSelect;
  DrawTool Tool = dtVertex;
  PickKind Pick = pkVertex;
  bool PolylineActive = false;
};

/// Effect of pressing one of the object tool buttons ("Точка" ... "Окружность").
/// The tools that only add shapes force the add mode.
void pressDrawTool(EditingState& state, DrawTool tool);

/// Effect of pressing one of the edit mode buttons. "Выбор объекта" and
/// "Перемещение объекта" only take effect with the point, segment or Bezier
/// tool; with the other tools the add mode stays (the caller presses the
/// "Добавление объекта" button again). Returns the mode that is now active.
EditAction pressEditAction(EditingState& state, EditAction action);

}  // namespace frontend
