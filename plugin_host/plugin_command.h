#pragma once
// One plug-in command: load the library in a Torvis_Solver_DLL, check that
// it is valid, make the "solvers" folder the current directory, call exactly
// one entry, restore the previous current directory whatever happens, and
// unload the library. A library is loaded only for the one command.
#include <filesystem>
#include <string>

#include "platform/user_messages.h"
#include "plugin_host/plugin_contract.h"

namespace plugin_host {

/// Makes a folder the current directory for the object's lifetime and
/// restores the previous one on destruction (also during unwinding).
/// Throws std::filesystem::filesystem_error when the folder cannot be entered.
class CurrentDirectoryGuard {
 public:
  explicit CurrentDirectoryGuard(const std::filesystem::path& folder);
  ~CurrentDirectoryGuard();
  CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
  CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

 private:
  std::filesystem::path saved_;
};

enum class PluginEntry { BuildMesh2D, SetOptions, SetConfiguration, Solve2D, About };

/// Loads `libraryPath`; when valid, calls `entry` with `solversFolder` (the
/// folder the plug-in works in) as the current directory (Solve2D and BuildMesh2D get `model`). Returns
/// false, calling nothing, when the library is not a valid plug-in or the
/// folder cannot be entered. Exceptions of Solve2D/BuildMesh2D are
/// discarded; those of the window entries propagate after the directory is
/// restored and the library unloaded.
bool callPluginEntry(const std::string& libraryPath, const std::string& solversFolder,
                     PluginEntry entry, TorvisModelRef model);

/// The main window's plug-in command: resolves `key` ("Triangulator" or
/// "Solver") of `taskType` in the registry (an empty value is reported),
/// then runs `entry` as callPluginEntry does. A library that is missing or
/// no plug-in is reported as "Триангулятор не найден" / "Решатель не найден"
/// under the registered file name. Returns true when the entry was called.
/// The plug-in works in `workFolder` (its parameter and exchange files);
/// empty means the solvers folder, where the plug-ins are installed.
bool runTaskCommand(const std::string& exeFolder, const std::string& taskType,
                    const std::string& key, PluginEntry entry, TorvisModelRef model,
                    platform::UserMessages& messages, const std::string& workFolder = {});

}  // namespace plugin_host
