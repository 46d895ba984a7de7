// Test plug-in: answers every identity entry, assigns a description longer
// than any small-string buffer (allocated here, freed by the host) and
// stores results by replacing mesh-node records (freed by the host's list).
#include <string>

#include "model/object_2d.h"
#include "plugin_host/plugin_contract.h"

TORVIS_PLUGIN_EXPORT bool ISSOLVER() {
  return true;
}
TORVIS_PLUGIN_EXPORT bool ISMESHGENERATOR() {
  return true;
}
TORVIS_PLUGIN_EXPORT int GETTASKTYPE() {
  return 7;
}
TORVIS_PLUGIN_EXPORT int GETDIMNUM() {
  return 2;
}
TORVIS_PLUGIN_EXPORT int GetVerMajor() {
  return 3;
}
TORVIS_PLUGIN_EXPORT int GetVerMinor() {
  return 14;
}

TORVIS_PLUGIN_EXPORT void GETDESCRIPTION(std::string* description) {
  *description = std::string("Тестовый модуль: ") + std::string(200, '*');
}

TORVIS_PLUGIN_EXPORT void Solve2D(model::Object_2D** model) {
  model::Object_2D& m = **model;
  for (int i = 1; i < m.Nodes.Count(); ++i) {
    model::VertexRecord copy = *m.Nodes.get(i);
    copy.Results[1] = 10.0 * i;
    copy.Results[2] = -1.0 * i;
    copy.Results[3] = 0.5;
    m.Nodes.replace(i, copy);
  }
}
