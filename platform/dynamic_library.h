#pragma once
// A dynamic library loaded by path, its exports looked up by name, and
// unloaded when the object goes (dlopen/dlsym/dlclose).
#include <string>

namespace platform {

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  /// Loads the library. A name without '/' is looked for in the current
  /// directory only, never along the system's library search path.
  explicit DynamicLibrary(const std::string& path);
  ~DynamicLibrary();
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  bool isLoaded() const { return handle_ != nullptr; }
  /// The loader's message when loading failed.
  const std::string& error() const { return error_; }
  /// Address of an export, nullptr when it is missing or nothing is loaded.
  void* symbol(const char* name) const;
  /// The export as a function pointer of type Fn (nullptr when missing).
  template <class Fn>
  Fn function(const char* name) const {
    return reinterpret_cast<Fn>(symbol(name));
  }
  /// Unloads the library now (also done by the destructor).
  void unload();

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace platform
