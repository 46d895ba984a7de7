#include "shape_summary.h"

namespace batch {

void writeShapeSummary(const model::Object_2D& model, const std::string& fileName,
                       std::ostream& out) {
  int holes = 0;
  int areas = 0;
  for (int i = 1; i < model.Areas.Count(); ++i)
    if (const model::SubAreaPoint* a = model.Areas.get(i)) ++(a->IsHole ? holes : areas);
  out << "Файл: " << fileName << '\n'
      << "Вершин: " << model.Vertices.Count() - 1 << '\n'
      << "Рёбер: " << model.Edges.Count() - 1 << '\n'
      << "Отверстий: " << holes << '\n'
      << "Областей: " << areas << '\n';
  for (int i = 1; i < model.Areas.Count(); ++i) {
    const model::SubAreaPoint* a = model.Areas.get(i);
    if (a && !a->IsHole)
      out << "  " << i << ". \"" << a->Name << "\", материал \"" << a->MaterialName << "\"\n";
  }
}

}  // namespace batch
