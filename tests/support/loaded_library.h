#pragma once
// Whether a shared library is loaded into this process right now (the host
// must release a plug-in after each command). Header-only.
#include <dlfcn.h>

#include <string>

namespace test_support {

/// True when the library at `path` is mapped; asks without loading it.
inline bool isLibraryLoaded(const std::string& path) {
  void* h = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (h == nullptr) return false;
  ::dlclose(h);
  return true;
}

}  // namespace test_support
