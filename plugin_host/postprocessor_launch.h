#pragma once
// The post-processor command's host logic, free of windows: in the
// "solvers" folder write the selection files (all six quantity groups),
// delete the old "UZ*.txt" and "EL*.txt" files, run the post-processor (a
// program, or a library exporting "_POSTPROC@0"), then load every
// "UZ*.txt" it wrote into nodal result slots 4 to 35 and name the quantities.
// The caller shows the busy indicator and the quantity list.
#include <functional>
#include <string>
#include <vector>

#include "model/object_2d.h"
#include "platform/process.h"
#include "platform/user_messages.h"

namespace plugin_host {

/// Name of the export a post-processor library provides (exported as
/// "_POSTPROC", see CallLibraryFunction).
inline constexpr const char* kPostprocessorExport = "_POSTPROC@0";

/// The quantity a post-processor file holds: its name from the fourth
/// character up to the first '.' ("UZ_Sxx.txt" -> "Sxx").
std::string quantityNameOf(const std::string& fileName);

/// True when the post-processor value names a program: extension ".exe" in
/// any case, or no extension; anything else, and an empty value, names a
/// library (an empty one is then reported as "Файл  не найден").
bool isPostprocessorProgram(const std::string& value);

/// Writes a selection file: the count and then each code, one per line,
/// right-aligned in 5 characters. Returns false when it cannot be written.
bool writeSelectionFile(const std::string& path, const std::vector<int>& codes);

/// Runs the post-processor registered as `value` (relative to
/// `solversFolder`, used unchanged even when empty) with `solversFolder` as
/// the current directory, which is restored however the run ends.
/// `advanceProgress` is called once, right before the post-processor starts.
/// The selection files are written with all six groups only when
/// `writeSelection` is set (else the user's choice in them stays). A program
/// that cannot be started is reported naming the file looked for; its exit
/// status goes to `exitCode` when given (-1: not started; libraries: 0).
/// Returns the quantity list: "U", "V", "Phi", then the name of each loaded
/// file (slots 4, 5, ... up to 35), files taken in name order.
std::vector<std::string> RunPostprocessor(const std::string& value,
                                          const std::string& solversFolder, model::Object_2D& model,
                                          const platform::WaitHooks& hooks,
                                          platform::UserMessages& messages,
                                          const std::function<void()>& advanceProgress,
                                          bool writeSelection = true, int* exitCode = nullptr);

}  // namespace plugin_host
