#pragma once
// The task-type registry "torvis_tasks.ini" in the program folder: one
// section per task type (section order = order shown to the user) with the
// keys "Triangulator", "Solver", "Postprocessor" (file names relative to the
// "solvers" folder) and "MultiValue" (non-zero: the solver writes an
// eigenfrequency list). A missing file reads as having no task types.
//
// Every function here reads the file at the moment of the call, so edits
// made outside the program count from the next command on. Messages go to
// the UserMessages given; nothing here knows about windows.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "platform/user_messages.h"

namespace plugin_host {

inline constexpr const char* kRegistryFileName = "torvis_tasks.ini";
inline constexpr const char* kTriangulatorKey = "Triangulator";
inline constexpr const char* kSolverKey = "Solver";
inline constexpr const char* kPostprocessorKey = "Postprocessor";
inline constexpr const char* kMultiValueKey = "MultiValue";

/// `exeFolder` + "torvis_tasks.ini".
std::string registryPath(const std::string& exeFolder);
/// `exeFolder` + "solvers/".
std::string solversFolder(const std::string& exeFolder);

/// The registry file, open for the task manager's edits. Each change is
/// written to disk at once.
class TaskRegistry {
 public:
  explicit TaskRegistry(std::string path);

  /// Rereads the file (a missing file gives no task types).
  void reload();
  std::vector<std::string> taskTypes() const { return ini_.sections(); }
  bool exists(const std::string& taskType) const { return ini_.hasSection(taskType); }
  /// A key of a task type; empty when missing.
  std::string value(const std::string& taskType, const std::string& key) const;

  /// Creates a task type with empty "Triangulator", "Solver" and
  /// "Postprocessor" and saves the file. An empty name does nothing; an
  /// existing name is refused with the message "Задача типа "<name>" уже
  /// существует." Returns true when the task type was created.
  bool addTaskType(const std::string& name, platform::UserMessages& messages);
  /// Removes a task type and saves the file.
  void eraseTaskType(const std::string& taskType);
  /// Writes one key of an existing task type and saves the file.
  void setValue(const std::string& taskType, const std::string& key, const std::string& value);

 private:
  void save() const;
  std::string path_;
  platform::IniFile ini_;
};

/// The library for `key` ("Triangulator" or "Solver") of `taskType`, read
/// from the registry now: `solversFolder` + value. An empty value is reported
/// ("Неправильная конфигурация триангулятора" / "... решателя", caption the
/// task type name) and gives nothing. `registeredName`, when given, receives
/// the value as registered.
std::optional<std::string> ResolvePlugin(const std::string& registryFile,
                                         const std::string& taskType, const std::string& key,
                                         const std::string& solversFolder,
                                         platform::UserMessages& messages,
                                         std::string* registeredName = nullptr);

/// True when "MultiValue" of `taskType` is a non-zero integer.
bool IsMultiValue(const std::string& registryFile, const std::string& taskType);

/// The main window's list of task types: the names in registry order and
/// the selected index (-1 = none).
struct TaskTypeChoice {
  std::vector<std::string> names;
  int selected = -1;
  std::string selectedName() const {
    return selected >= 0 && selected < static_cast<int>(names.size()) ? names[selected] : "";
  }
};

/// Reads the task types and selects the first. While there is none, asks
/// "В системе отсутсвуют описания задач. Перейти к конфигурированию
/// решателей?" (caption "TORVIS 7"): No gives nothing (the program ends),
/// Yes runs `openTaskManager` and reads again.
std::optional<TaskTypeChoice> ReloadTaskTypes(const std::string& registryFile,
                                              platform::UserMessages& messages,
                                              const std::function<void()>& openTaskManager);

/// After the selection changed: the list read again with `remembered`
/// selected, or no selection when that name no longer exists.
std::optional<TaskTypeChoice> ReloadKeepingSelection(const std::string& registryFile,
                                                     const std::string& remembered,
                                                     platform::UserMessages& messages,
                                                     const std::function<void()>& openTaskManager);

}  // namespace plugin_host
