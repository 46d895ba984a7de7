/*
 * Finds the folder of running code and returns it with a trailing '/', so a file name can be
 * appended straight away.
 */
#include "platform/exe_folder.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace platform {

std::string exeFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  std::string folder = exe.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string moduleFolderOf(const void* code) {
  Dl_info info{};
  // dladdr returns 0 when the address lies in no loaded module.
  if (::dladdr(code, &info) == 0 || info.dli_fname == nullptr) return {};
  std::error_code ec;
  const auto module = std::filesystem::weakly_canonical(info.dli_fname, ec);
  if (ec) return {};
  std::string folder = module.parent_path().string();
  if (folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace platform
