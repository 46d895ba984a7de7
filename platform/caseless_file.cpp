/*
 * Finds files whose names differ from a given name only in ASCII letter case by listing the folder
 * and comparing each entry with equalsIgnoringCase. The two removal functions share
 * removeVariants. A folder that cannot be listed ends the scan quietly, so nothing is found or
 * removed.
 */
#include "platform/caseless_file.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  // The size test comes first so that std::equal never reads past the end of b; each byte goes
  // through unsigned char because std::tolower is undefined for negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::optional<fs::path> findCaseless(const fs::path& folder, const std::string& name) {
  const fs::path dir = folder.empty() ? fs::path(".") : folder;
  std::error_code ec;
  if (fs::exists(dir / name, ec)) return dir / name;
  std::optional<fs::path> found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (equalsIgnoringCase(it->path().filename().string(), name)) {
      // With no folder given, the bare file name is returned, so the result stays relative just
      // like the name passed in.
      found = folder.empty() ? it->path().filename() : it->path();
      break;
    }
  }
  return found;
}

fs::path resolveCaseless(const fs::path& path) {
  auto found = findCaseless(path.parent_path(), path.filename().string());
  return found ? *found : path;
}

namespace {
void removeVariants(const fs::path& path, bool keepExactName) {
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const std::string name = path.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string found = it->path().filename().string();
    if (keepExactName && found == name) continue;
    // Only regular files are removed; a failed removal is ignored and the scan goes on.
    if (it->is_regular_file(ec) && equalsIgnoringCase(found, name)) fs::remove(it->path(), ec);
  }
}
}  // namespace

void removeCaseVariants(const fs::path& path) {
  removeVariants(path, false);
}

void removeOtherCaseVariants(const fs::path& path) {
  removeVariants(path, true);
}

}  // namespace platform
