#pragma once
// The purpose-built plug-in libraries of the host tests (built into
// TEST_PLUGIN_DIR, each standing for one kind of plug-in).
#include <string>

inline std::string testPlugin(const std::string& name) {
  return std::string(TEST_PLUGIN_DIR) + "/" + name;
}
