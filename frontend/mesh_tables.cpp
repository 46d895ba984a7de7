/*
 * Shows the mesh's nodes, mesh edges or elements in a read-only, single-selection grid inside a
 * modal dialog that stays on top. The constructor takes the caption, column titles and widths from
 * layoutOf for the chosen kind. showTable refills the grid from the model and then runs the
 * dialog, so each opening shows the model as it is at that moment. The model is held by reference,
 * so it has to outlive the dialog.
 */
#include "frontend/mesh_tables.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace frontend {
namespace {

// Column set of one table kind: a UTF-8 caption, the header titles, and one pixel width per title
// in the same order.
struct TableLayout {
  const char* caption;
  QStringList titles;
  QList<int> widths;
};

TableLayout layoutOf(MeshTable kind) {
  switch (kind) {
    case MeshTable::Nodes:
      return {"Список вершин", {"№", "X", "Y"}, {60, 150, 150}};
    case MeshTable::Edges:
      return {"Список ребер", {"№", "Нач. вершина", "Кон. вершина"}, {60, 150, 150}};
    case MeshTable::Elements:
      return {
          "Список элементов", {"№", "1 вершина", "2 вершина", "3 вершина"}, {60, 100, 100, 100}};
  }
  // Reached only for a value outside the enum; the empty layout leaves the grid without columns.
  return {};
}

}  // namespace

TMeshTableWindow::TMeshTableWindow(MeshTable kind, const model::Object_2D& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), kind_(kind), model_(model) {
  const TableLayout layout = layoutOf(kind);
  setWindowTitle(QString::fromUtf8(layout.caption));
  setModal(true);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  Grid = new QTableWidget(this);
  Grid->setColumnCount(static_cast<int>(layout.titles.size()));
  Grid->setHorizontalHeaderLabels(layout.titles);
  for (int c = 0; c < layout.widths.size(); ++c) Grid->setColumnWidth(c, layout.widths[c]);
  Grid->verticalHeader()->hide();
  // Each row is as tall as one line of the grid's font plus 4 pixels.
  Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 4);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setStyleSheet(
      "QHeaderView::section { background: #C0C0C0; color: black; padding: 2px; }"
      "QTableWidget { background: white; gridline-color: #A0A0A0; selection-background-color: "
      "#000080; selection-color: white; }");
  box->addWidget(Grid);
  resize(420, 360);
}

void TMeshTableWindow::refill() {
  auto cell = [this](int row, int col, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignTop);
    if (col == 0) item->setBackground(QColor(0xC0, 0xC0, 0xC0));
    Grid->setItem(row, col, item);
  };
  int count = 0;
  switch (kind_) {
    case MeshTable::Nodes:
      count = model_.Nodes.Count();
      break;
    case MeshTable::Edges:
      count = model_.MeshEdges.Count();
      break;
    case MeshTable::Elements:
      count = model_.Elements.Count();
      break;
  }
  // Data rows 1..Count-1 and one blank row under them.
  Grid->clearContents();
  // With Count 5, records 1 to 4 fill rows 0 to 3 and row 4 stays blank. With Count 0 or 1 the
  // grid still has one blank row.
  Grid->setRowCount(std::max(count, 1));
  for (int i = 1; i < count; ++i) {
    const int row = i - 1;
    cell(row, 0, QString::number(i));
    if (kind_ == MeshTable::Nodes) {
      // A missing record leaves its row with only the number.
      if (const auto* v = model_.Nodes.get(i)) {
        cell(row, 1, QString::number(static_cast<double>(v->X), 'f', 10));
        cell(row, 2, QString::number(static_cast<double>(v->Y), 'f', 10));
      }
    } else if (kind_ == MeshTable::Edges) {
      if (const auto* e = model_.MeshEdges.get(i)) {
        cell(row, 1, QString::number(e->Start));
        cell(row, 2, QString::number(e->End));
      }
    } else if (const auto* el = model_.Elements.get(i)) {
      cell(row, 1, QString::number(el->V1));
      cell(row, 2, QString::number(el->V2));
      cell(row, 3, QString::number(el->V3));
    }
  }
}

int TMeshTableWindow::showTable() {
  refill();
  return exec();
}

}  // namespace frontend
