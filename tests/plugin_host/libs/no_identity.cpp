// Test plug-in: a solver without the task type, dimension, version and
// description entries.
#include "plugin_host/plugin_contract.h"

TORVIS_PLUGIN_EXPORT bool ISSOLVER() {
  return false;
}
