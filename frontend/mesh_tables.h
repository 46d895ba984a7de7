#pragma once
// The three table windows of the mesh: "Список вершин" (mesh nodes: number,
// X, Y), "Список ребер" (mesh edges: number, start, end) and "Список
// элементов" (elements: number and three corner nodes). Each is refilled from
// the model every time it is opened; the last row stays blank.
#include <QDialog>

#include "model/object_2d.h"

class QTableWidget;

namespace frontend {

enum class MeshTable { Nodes, Edges, Elements };

class TMeshTableWindow : public QDialog {
  Q_OBJECT
 public:
  TMeshTableWindow(MeshTable kind, const model::Object_2D& model, QWidget* parent = nullptr);
  /// Refills the grid from the model.
  void refill();
  /// Refills and shows the window modally.
  int showTable();
  QTableWidget* Grid = nullptr;

 private:
  MeshTable kind_;
  const model::Object_2D& model_;
};

}  // namespace frontend
