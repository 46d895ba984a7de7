// Test plug-in: a solver whose description entry throws while the host
// queries it.
#include <stdexcept>
#include <string>

#include "plugin_host/plugin_contract.h"

TORVIS_PLUGIN_EXPORT bool ISSOLVER() {
  return true;
}

TORVIS_PLUGIN_EXPORT void GETDESCRIPTION(std::string*) {
  throw std::runtime_error("no description");
}
