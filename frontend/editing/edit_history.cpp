/*
 * Copies the model's vertex, edge and area lists into snapshots, and EditHistory keeps the current
 * snapshot between an undo stack and a redo stack. commit compares a fresh snapshot with the
 * current one, so only a real change becomes a step, and every new step empties the redo stack.
 * undo and redo move the current snapshot onto the opposite stack, take the top of their own stack
 * as current and write it back into the model.
 */
#include "frontend/editing/edit_history.h"

namespace frontend {

namespace {

template <class Record, class List>
std::vector<std::optional<Record>> copyList(const List& list) {
  std::vector<std::optional<Record>> copy;
  copy.reserve(static_cast<std::size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) {
    if (const Record* r = list.get(i)) {
      Record plain = *r;
      // Selection is cleared in the copy so that selecting alone never makes two snapshots differ;
      // record types without Selected are copied unchanged.
      if constexpr (requires { plain.Selected; }) plain.Selected = false;
      copy.emplace_back(plain);
    } else {
      // An empty slot stays an empty optional, so every record keeps its slot number after a
      // restore.
      copy.emplace_back();
    }
  }
  return copy;
}

template <class Record, class List>
void refill(List& list, const std::vector<std::optional<Record>>& copy) {
  list.clear();
  for (const auto& r : copy) list.append(r ? std::make_unique<Record>(*r) : nullptr);
}

}  // namespace

GeometrySnapshot takeSnapshot(const model::Object_2D& model) {
  GeometrySnapshot s;
  s.vertices = copyList<model::VertexRecord>(model.Vertices);
  s.edges = copyList<model::EdgeRecord>(model.Edges);
  s.areas = copyList<model::SubAreaPoint>(model.Areas);
  return s;
}

void restoreSnapshot(model::Object_2D& model, const GeometrySnapshot& snapshot) {
  refill(model.Vertices, snapshot.vertices);
  refill(model.Edges, snapshot.edges);
  refill(model.Areas, snapshot.areas);
}

void EditHistory::reset(const model::Object_2D& model) {
  undo_.clear();
  redo_.clear();
  current_ = takeSnapshot(model);
}

bool EditHistory::commit(const model::Object_2D& model) {
  GeometrySnapshot now = takeSnapshot(model);
  if (now == current_) return false;
  undo_.push_back(std::move(current_));
  current_ = std::move(now);
  redo_.clear();
  return true;
}

bool EditHistory::undo(model::Object_2D& model) {
  if (undo_.empty()) return false;
  redo_.push_back(std::move(current_));
  current_ = std::move(undo_.back());
  undo_.pop_back();
  restoreSnapshot(model, current_);
  return true;
}

bool EditHistory::redo(model::Object_2D& model) {
  if (redo_.empty()) return false;
  undo_.push_back(std::move(current_));
  current_ = std::move(redo_.back());
  redo_.pop_back();
  restoreSnapshot(model, current_);
  return true;
}

}  // namespace frontend
