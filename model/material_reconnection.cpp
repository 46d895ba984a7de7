// The material reconnection after a shape-file import: each area finds its
// material in the base by name and takes a fresh copy of the record.
#include <utility>
#include <vector>

#include "model/shape_file.h"
#include "platform/text_encoding.h"

namespace model {
namespace {

/// The record number of the last live base record whose name matches
/// without regard to case (its spelling replaces the area's), or -1.
int matchByName(SubAreaPoint& area, const std::vector<std::pair<std::string, int>>& names) {
  const std::string wanted = platform::utf8Upper(area.MaterialName);
  int index = -1;
  for (const auto& [name, number] : names) {
    if (platform::utf8Upper(name) != wanted) continue;
    area.MaterialName = name;
    index = number;
  }
  return index;
}

/// Appends the area's material to the base; the new record's number, or -1.
int addToBase(const SubAreaPoint& area, materials::MaterialObject& base) {
  if (!base.appendBlank()) return -1;
  base.selectLast();
  const int number = base.count() - 1;
  if (number < 0 || base.current() != number || !base.write(area.Material)) return -1;
  return number;
}

}  // namespace

void reconnectMaterials(Object_2D& model, materials::MaterialObject& base,
                        platform::UserMessages& messages) {
  std::vector<std::pair<std::string, int>> names;
  base.listNames(names);
  for (int a = 1; a < model.Areas.Count(); ++a) {
    SubAreaPoint* area = model.Areas.get(a);
    if (!area) continue;
    area->MaterialIndex = matchByName(*area, names);
    if (area->MaterialIndex == -1 && !materials::isBlank(area->Material)) {
      const std::string question = "Использован материал \"" + area->MaterialName +
                                   "\", остутствующий в базе. Добавить в базу?";
      if (messages.ask(kMaterialsBaseCaption, question,
                       platform::UserMessages::Buttons::OkCancel)) {
        area->MaterialIndex = addToBase(*area, base);
        if (area->MaterialIndex != -1) names.emplace_back(area->Material.Name, area->MaterialIndex);
      }
    }
    if (area->MaterialIndex == -1) {
      area->MaterialName += " (=0)";
    } else {
      base.select(area->MaterialIndex);
      materials::MaterialRecord record;
      if (base.read(record)) area->Material = record;
    }
    area->Material.Name = platform::utf8Left(area->MaterialName, materials::kMaterialNameCapacity);
  }
}

}  // namespace model
