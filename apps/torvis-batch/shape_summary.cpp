#include "shape_summary.h"

#include "batch_language.h"

namespace batch {

void writeShapeSummary(const model::Object_2D& model, const std::string& fileName,
                       std::ostream& out) {
  int holes = 0;
  int areas = 0;
  for (int i = 1; i < model.Areas.Count(); ++i)
    if (const model::SubAreaPoint* a = model.Areas.get(i)) ++(a->IsHole ? holes : areas);
  out << say("Файл: %1", {fileName}) << '\n'
      << say("Вершин: %1", {std::to_string(model.Vertices.Count() - 1)}) << '\n'
      << say("Рёбер: %1", {std::to_string(model.Edges.Count() - 1)}) << '\n'
      << say("Отверстий: %1", {std::to_string(holes)}) << '\n'
      << say("Областей: %1", {std::to_string(areas)}) << '\n';
  for (int i = 1; i < model.Areas.Count(); ++i) {
    const model::SubAreaPoint* a = model.Areas.get(i);
    if (a && !a->IsHole)
      out << "  " << say("%1. \"%2\", материал \"%3\"", {std::to_string(i), a->Name, a->MaterialName})
          << '\n';
  }
}

}  // namespace batch
