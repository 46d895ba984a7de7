#include "frontend/compute_checks.h"

#include "materials/material_record.h"

namespace frontend {

// Returns the first reason the model cannot be computed: no mesh nodes, or a non-hole area without
// a material; otherwise nothing.
std::optional<std::string> computeBlocker(const model::Object_2D& model) {
  if (model.Nodes.Count() == 0) return std::string("Область не триангулирована");
  // Areas are examined from index 1 on; missing entries and holes are skipped.
  for (int a = 1; a < model.Areas.Count(); ++a) {
    const auto* area = model.Areas.get(a);
    if (area && !area->IsHole && materials::isBlank(area->Material))
      return "Для области \"" + area->Name + "\" не задан материал.";
  }
  return std::nullopt;
}

}  // namespace frontend
