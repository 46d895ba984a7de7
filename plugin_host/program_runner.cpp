#include "plugin_host/program_runner.h"

#include "platform/dynamic_library.h"
#include "platform/exe_folder.h"

namespace plugin_host {

std::string ExeFolder() { return platform::exeFolder(); }

int RunAndWait(const std::string& file, const std::string& parameters,
               const std::string& directory, int /*showMode*/, const platform::WaitHooks& hooks) {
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
  const auto function = dll.function<Function>(functionName.c_str());
  if (function == nullptr) {
    messages.show(caption, "Не найдена функция \"" + functionName + "\" в модуле " + library);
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
