#include "run_folder.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "batch_language.h"
#include "platform/io_error.h"
#include "result_set.h"

namespace batch {
namespace {

namespace fs = std::filesystem;

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string withSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

bool isParameterFile(const std::string& name) {
  const std::string n = lower(name);
  return n == "data19.txt" || (n.size() > 4 && n.compare(n.size() - 4, 4, ".ini") == 0);
}

RunFolder::RunFolder(const std::string& path, const std::string& solversFolder, bool kept)
    : path_(withSlash(fs::absolute(path).lexically_normal().string())), kept_(kept) {
  std::error_code ec;
  for (fs::path p = fs::path(path_).parent_path(); !p.empty() && !fs::exists(p, ec);
       p = p.parent_path()) {
    firstMade_ = p.string();
    if (p == p.root_path()) break;
  }
  makeFolder(path_);
  for (const auto& entry : fs::directory_iterator(solversFolder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(ec) || !isParameterFile(name)) continue;
    fs::copy_file(entry.path(), path_ + name, fs::copy_options::overwrite_existing, ec);
    if (ec) throw platform::IoError(path_ + name, say("не удаётся скопировать: %1", {ec.message()}));
  }
}

RunFolder::~RunFolder() {
  if (kept_) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
  if (firstMade_.empty()) return;
  // The parents made for the folder, innermost first, while they are empty.
  for (fs::path p = fs::path(path_).parent_path().parent_path();
       p.string().size() >= firstMade_.size(); p = p.parent_path())
    if (!fs::remove(p, ec)) break;
}

std::string lastLines(const std::string& path, int count) {
  std::ifstream in(path, std::ios::binary);
  std::deque<std::string> kept;
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    kept.push_back(line);
    if (static_cast<int>(kept.size()) > count) kept.pop_front();
  }
  std::string text;
  for (const std::string& line : kept) text += line + '\n';
  return text;
}

}  // namespace batch
