/*
 * Runs one plug-in entry by loading the library, switching into the plug-in's folder for the call,
 * and letting destructors undo both. runTaskCommand resolves the library through the task
 * registry, then calls callPluginEntry.
 */
#include "plugin_host/plugin_command.h"

#include <system_error>

#include "platform/ini_file.h"
#include "plugin_host/solver_dll.h"
#include "plugin_host/task_registry.h"

namespace plugin_host {

CurrentDirectoryGuard::CurrentDirectoryGuard(const std::filesystem::path& folder)
    : saved_(std::filesystem::current_path()) {
  // Throws std::filesystem::filesystem_error if the folder cannot be entered. saved_ is captured
  // first, during member initialisation.
  std::filesystem::current_path(folder);
}

CurrentDirectoryGuard::~CurrentDirectoryGuard() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing during unwinding.
  std::filesystem::current_path(saved_, ec);
}

bool callPluginEntry(const std::string& libraryPath, const std::string& solversFolder,
                     PluginEntry entry, TorvisModelRef model) {
  Torvis_Solver_DLL dll(libraryPath);
  if (!dll.Valid()) return false;
  std::error_code ec;
  // Checked before the guard, so a missing folder returns false instead of throwing.
  if (!std::filesystem::is_directory(solversFolder, ec)) return false;
  // Declared after dll, so it is destroyed first: the directory is restored before the library is
  // unloaded.
  CurrentDirectoryGuard inSolvers(solversFolder);
  switch (entry) {
    case PluginEntry::BuildMesh2D:
      dll.BuildMesh2D(model);
      break;
    case PluginEntry::SetOptions:
      dll.SetOptions();
      break;
    case PluginEntry::SetConfiguration:
      dll.SetConfiguration();
      break;
    case PluginEntry::Solve2D:
      dll.Solve2D(model);
      break;
    case PluginEntry::About:
      dll.ABOUT();
      break;
  }
  return true;
}

bool runTaskCommand(const std::string& exeFolder, const std::string& taskType,
                    const std::string& key, PluginEntry entry, TorvisModelRef model,
                    platform::UserMessages& messages, const std::string& workFolder) {
  std::string registered;
  const auto library = ResolvePlugin(registryPath(exeFolder), taskType, key,
                                     solversFolder(exeFolder), messages, &registered);
  if (!library) return false;
  // An empty workFolder makes the plug-in run where it is installed.
  const std::string folder = workFolder.empty() ? solversFolder(exeFolder) : workFolder;
  if (callPluginEntry(*library, folder, entry, model)) return true;
  // The failure message names the triangulator or the solver depending on the registry key.
  const bool mesh = platform::sameNameIgnoringCase(key, kTriangulatorKey);
  messages.show(registered, mesh ? "Триангулятор не найден" : "Решатель не найден");
  return false;
}

}  // namespace plugin_host
