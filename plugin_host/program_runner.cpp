/*
 * Thin host wrappers over platform services: the program folder, running a program with waits, and
 * calling one parameterless library export. CallLibraryFunction reports every failure through the
 * given UserMessages.
 */
#include "plugin_host/program_runner.h"

#include "platform/dynamic_library.h"
#include "platform/exe_folder.h"

namespace plugin_host {

std::string ExeFolder() {
  return platform::exeFolder();
}

int RunAndWait(const std::string& file, const std::string& parameters, const std::string& directory,
               int /*showMode*/, const platform::WaitHooks& hooks) {
  return platform::runAndWait(file, parameters, directory, hooks);
}

bool CallLibraryFunction(const std::string& library, const std::string& functionName,
                         platform::UserMessages& messages) {
  const char* caption = "TORVIS DLL Manager";
  platform::DynamicLibrary dll(library);
  if (!dll.isLoaded()) {
    messages.show(caption, "Файл " + library + " не найден");
    return false;
  }
  using Function = void (*)();
  auto function = dll.function<Function>(functionName.c_str());
  // A name decorated with its argument size ("_POSTPROC@0") cannot be an
  // exported name here ('@' marks a symbol version); the library exports
  // the undecorated name.
  const auto at = functionName.rfind('@');
  // Retries with the undecorated name when the decoration is '@' followed only by digits and '@'
  // is not the first character. For example, "_POSTPROC@0" has '@' at index 9 and becomes
  // "_POSTPROC".
  if (function == nullptr && at != std::string::npos && at > 0 && at + 1 < functionName.size() &&
      functionName.find_first_not_of("0123456789", at + 1) == std::string::npos)
    function = dll.function<Function>(functionName.substr(0, at).c_str());
  if (function == nullptr) {
    messages.show(caption, "Не найдена функция \"" + functionName + "\" в модуле " + library);
    // A missing export is reported but still returns true, because the library itself loaded.
    return true;
  }
  try {
    function();
  } catch (...) {
    messages.show(caption,
                  "Ошибка выполнения функции \r\n" + functionName + "\r\n в модуле " + library +
                      "\r\nПинайте автора модуля! :)",
                  platform::UserMessages::Icon::Error);
  }
  return true;
}

}  // namespace plugin_host
