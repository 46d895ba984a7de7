#pragma once
#include <string>

namespace platform {

/// Folder of the running executable (from /proc/self/exe), ending with '/'.
std::string exeFolder();

/// Folder of the executable or shared library that holds `code` (the
/// address of one of its functions), ending with '/'; empty when unknown.
/// A plug-in finds the programs installed beside it this way, whatever the
/// current folder is.
std::string moduleFolderOf(const void* code);

}  // namespace platform
