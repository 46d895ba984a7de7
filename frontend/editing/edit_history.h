#pragma once
// Undo and redo of the drawing: a copy of the geometry vertex, edge and area
// lists after every finished edit. The selection is not part of a step (a
// click that only selects adds none) and the mesh is left alone.
#include <optional>
#include <vector>

#include "model/object_2d.h"

namespace frontend {

/// The three lists of a model that an edit changes, empty slots included.
struct GeometrySnapshot {
  std::vector<std::optional<model::VertexRecord>> vertices;
  std::vector<std::optional<model::EdgeRecord>> edges;
  std::vector<std::optional<model::SubAreaPoint>> areas;
  bool operator==(const GeometrySnapshot&) const = default;
};

GeometrySnapshot takeSnapshot(const model::Object_2D& model);
/// Puts the lists back as they were (nothing selected).
void restoreSnapshot(model::Object_2D& model, const GeometrySnapshot& snapshot);

class EditHistory {
 public:
  /// Forgets every step; the model as it is becomes the starting point.
  void reset(const model::Object_2D& model);
  /// Records the model as one step when it differs from the last state.
  /// Returns true when a step was added.
  bool commit(const model::Object_2D& model);
  /// Goes one step back (forward); false when there is none.
  bool undo(model::Object_2D& model);
  bool redo(model::Object_2D& model);
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }

 private:
  GeometrySnapshot current_;
  std::vector<GeometrySnapshot> undo_;
  std::vector<GeometrySnapshot> redo_;
};

}  // namespace frontend
