/*
 * Drives a post-processor run in the solvers folder. It prepares the selection files, clears old
 * result files, runs either a program or a library export, then loads the new UZ files into the
 * model. The directory guard keeps the current directory on the solvers folder throughout, so file
 * names here are relative to it.
 */
#include "plugin_host/postprocessor_launch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "exchange/number_forms.h"
#include "platform/caseless_file.h"
#include "platform/text_encoding.h"
#include "plugin_host/plugin_command.h"
#include "plugin_host/program_runner.h"

namespace plugin_host {
namespace fs = std::filesystem;
namespace {

std::string upper(const std::string& s) {
  return platform::utf8Upper(s);
}

/// Names of the regular files in the current folder whose upper-cased name
/// starts with `prefix` and ends with ".TXT", in name order.
std::vector<std::string> matchingFiles(const std::string& prefix) {
  // A directory error stops the scan and returns whatever names were collected so far.
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    const std::string up = upper(name);
    // The name must hold the prefix plus the four characters ".TXT". Comparing the upper-cased
    // name makes "uz_sxx.txt" match.
    if (up.size() >= prefix.size() + 4 && up.compare(0, prefix.size(), prefix) == 0 &&
        up.compare(up.size() - 4, 4, ".TXT") == 0)
      names.push_back(name);
  }
  // A plain byte-order sort, which also fixes the order in which result slots are filled.
  std::sort(names.begin(), names.end());
  return names;
}

std::string extensionOf(const std::string& value) {
  const std::string name = fs::path(value).filename().string();
  const auto dot = name.rfind('.');
  // The extension includes the dot, for example ".exe". A name with no dot gives an empty string.
  return dot == std::string::npos ? "" : name.substr(dot);
}

}  // namespace

std::string quantityNameOf(const std::string& fileName) {
  // Example: "UZ_Sxx.txt" leaves "Sxx.txt" after the first three characters, and the part before
  // the first '.' is "Sxx".
  if (fileName.size() <= 3) return "";
  const std::string rest = fileName.substr(3);
  return rest.substr(0, rest.find('.'));
}

bool isPostprocessorProgram(const std::string& value) {
  // An empty entry (as a new task type has it) names no program: the
  // library call reports the missing file to the user.
  if (value.empty()) return false;
  const std::string ext = upper(extensionOf(value));
  // ".exe" in any case, or no extension at all, counts as a program.
  return ext.empty() || ext == ".EXE";
}

bool writeSelectionFile(const std::string& path, const std::vector<int>& codes) {
  platform::removeCaseVariants(path);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // The count comes first, then one code per line, each in five columns with CRLF line ends.
  out << exchange::formatI5(static_cast<long long>(codes.size())) << "\r\n";
  for (int code : codes) out << exchange::formatI5(code) << "\r\n";
  return static_cast<bool>(out.flush());
}

std::vector<std::string> RunPostprocessor(const std::string& value,
                                          const std::string& solversFolder, model::Object_2D& model,
                                          const platform::WaitHooks& hooks,
                                          platform::UserMessages& messages,
                                          const std::function<void()>& advanceProgress,
                                          bool writeSelection, int* exitCode) {
  std::vector<std::string> quantities{"U", "V", "Phi"};
  std::error_code ec;
  // Without the folder, nothing is run and only the three base quantities come back.
  if (!fs::is_directory(solversFolder, ec)) return quantities;
  CurrentDirectoryGuard inSolvers(solversFolder);

  if (writeSelection) {
    const std::vector<int> allGroups{0, 1, 2, 3, 4, 5};
    // The write results are not checked here.
    writeSelectionFile("MASKAE.TXT", allGroups);
    writeSelectionFile("MASKAU.TXT", allGroups);
  }
  for (const char* prefix : {"UZ", "EL"})
    for (const auto& name : matchingFiles(prefix)) fs::remove(name, ec);
  if (advanceProgress) advanceProgress();

  if (isPostprocessorProgram(value)) {
    // A task registry may name the program with an extension ("post.exe")
    // where the installed program has none ("post").
    std::string program = value;
    if (!value.empty() && !fs::exists(value, ec) && !extensionOf(value).empty())
      program = value.substr(0, value.size() - 4);
    // "." is the solvers folder, set by the guard above.
    const int code = RunAndWait(program, "", ".", kShowHidden, hooks);
    if (exitCode) *exitCode = code;
    // -1 means the program could not be started. The message joins solversFolder and program
    // directly.
    if (code == -1)
      messages.show("TORVIS DLL Manager", "Файл " + solversFolder + program + " не найден");
  } else {
    if (exitCode) *exitCode = 0;
    CallLibraryFunction(value, kPostprocessorExport, messages);
  }

  // The nodal result slots start at 4; slots 4..35 allow at most 32 files.
  int slot = 4;
  for (const auto& name : matchingFiles("UZ")) {
    if (slot > 35) break;
    model.loadNodalResult(name, slot);
    quantities.push_back(quantityNameOf(name));
    ++slot;
  }
  return quantities;
}

}  // namespace plugin_host
