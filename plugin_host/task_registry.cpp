#include "plugin_host/task_registry.h"

#include <cerrno>
#include <cstdlib>

namespace plugin_host {

std::string registryPath(const std::string& exeFolder) {
  return exeFolder + kRegistryFileName;
}

std::string solversFolder(const std::string& exeFolder) {
  return exeFolder + "solvers/";
}

TaskRegistry::TaskRegistry(std::string path) : path_(std::move(path)) {
  reload();
}

void TaskRegistry::reload() {
  ini_ = platform::IniFile::load(path_);
}

std::string TaskRegistry::value(const std::string& taskType, const std::string& key) const {
  return ini_.readString(taskType, key, "");
}

bool TaskRegistry::addTaskType(const std::string& name, platform::UserMessages& messages) {
  if (name.empty()) return false;
  if (ini_.hasSection(name)) {
    messages.show(name, "Задача типа \"" + name + "\" уже существует.");
    return false;
  }
  ini_.writeString(name, kTriangulatorKey, "");
  ini_.writeString(name, kSolverKey, "");
  ini_.writeString(name, kPostprocessorKey, "");
  save();
  return true;
}

void TaskRegistry::eraseTaskType(const std::string& taskType) {
  if (ini_.eraseSection(taskType)) save();
}

void TaskRegistry::setValue(const std::string& taskType, const std::string& key,
                            const std::string& value) {
  if (!ini_.hasSection(taskType)) return;
  ini_.writeString(taskType, key, value);
  save();
}

void TaskRegistry::save() const {
  ini_.save(path_);
}

std::optional<std::string> ResolvePlugin(const std::string& registryFile,
                                         const std::string& taskType, const std::string& key,
                                         const std::string& solversFolder,
                                         platform::UserMessages& messages,
                                         std::string* registeredName) {
  const auto ini = platform::IniFile::load(registryFile);
  const std::string value = ini.readString(taskType, key, "");
  if (registeredName) *registeredName = value;
  if (value.empty()) {
    const bool mesh = platform::sameNameIgnoringCase(key, kTriangulatorKey);
    messages.show(taskType, mesh ? "Неправильная конфигурация триангулятора"
                                 : "Неправильная конфигурация решателя");
    return std::nullopt;
  }
  return solversFolder + value;
}

bool IsMultiValue(const std::string& registryFile, const std::string& taskType) {
  return platform::IniFile::load(registryFile).readInteger(taskType, kMultiValueKey, 0) != 0;
}

std::optional<TaskTypeChoice> ReloadTaskTypes(const std::string& registryFile,
                                              platform::UserMessages& messages,
                                              const std::function<void()>& openTaskManager) {
  for (;;) {
    TaskTypeChoice choice;
    choice.names = platform::IniFile::load(registryFile).sections();
    if (!choice.names.empty()) {
      choice.selected = 0;
      return choice;
    }
    const bool configure = messages.ask(
        "TORVIS 7", "В системе отсутсвуют описания задач. Перейти к конфигурированию решателей?",
        platform::UserMessages::Buttons::YesNo);
    if (!configure) return std::nullopt;
    if (openTaskManager) openTaskManager();
  }
}

std::optional<TaskTypeChoice> ReloadKeepingSelection(const std::string& registryFile,
                                                     const std::string& remembered,
                                                     platform::UserMessages& messages,
                                                     const std::function<void()>& openTaskManager) {
  auto choice = ReloadTaskTypes(registryFile, messages, openTaskManager);
  if (!choice) return choice;
  choice->selected = -1;
  for (int i = 0; i < static_cast<int>(choice->names.size()); ++i)
    if (choice->names[i] == remembered) choice->selected = i;
  return choice;
}

}  // namespace plugin_host
