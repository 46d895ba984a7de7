#pragma once
// Reaching code outside the program: the program folder, starting a
// program and waiting for it with the user interface alive, and calling one
// parameterless function of a library by name.
#include <string>

#include "platform/process.h"
#include "platform/user_messages.h"

namespace plugin_host {

/// Folder of the running program, ending with '/'.
std::string ExeFolder();

/// Show modes of the system's program starts (0 normal, 1 minimised, 2 maximised,
/// 3 hidden). Console programs here have no window, so the mode has no effect.
inline constexpr int kShowHidden = 3;

/// Starts `file` in `directory` and waits, running `hooks.pumpEvents`
/// between polls. Returns the exit code, -1 when the program cannot be
/// started, 259 when `hooks.isClosing` turned true (the program keeps running).
int RunAndWait(const std::string& file, const std::string& parameters, const std::string& directory,
               int showMode, const platform::WaitHooks& hooks);

/// Loads `library`, calls its parameterless export `functionName` and
/// unloads it. A name with the system's argument-size decoration
/// ("_POSTPROC@0") is also found under its undecorated name ("_POSTPROC"),
/// which is how a library exports it here. Reports under "TORVIS DLL Manager": "Файл <library> не
/// найден" (then returns false), "Не найдена функция "<name>" в модуле
/// <library>", and a failure inside the function as an error. Returns true
/// whenever the library could be loaded.
bool CallLibraryFunction(const std::string& library, const std::string& functionName,
                         platform::UserMessages& messages);

}  // namespace plugin_host
