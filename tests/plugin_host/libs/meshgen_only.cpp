// Test plug-in: exports only ISMESHGENERATOR, answering false.
#include "plugin_host/plugin_contract.h"

TORVIS_PLUGIN_EXPORT bool ISMESHGENERATOR() {
  return false;
}
