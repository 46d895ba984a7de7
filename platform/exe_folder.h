#pragma once
#include <string>

namespace platform {

/// Folder of the running executable (from /proc/self/exe), ending with '/'.
std::string exeFolder();

}  // namespace platform
