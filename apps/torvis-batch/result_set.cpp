#include "result_set.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "batch_language.h"
#include "platform/caseless_file.h"
#include "platform/io_error.h"

namespace batch {
namespace {

namespace fs = std::filesystem;

std::string reasonOf(int error) {
  if (error == ENOSPC || error == EDQUOT) return say("на диске не осталось места");
  return std::strerror(error);
}

[[noreturn]] void failWith(const std::string& path, const std::string& what, int error) {
  throw platform::IoError(path, say(what) + ": " + reasonOf(error));
}

/// Hidden, and private to this process: runs side by side may write into
/// one results folder.
std::string temporaryName(const std::string& name) {
  return "." + name + ".partial-" + std::to_string(::getpid());
}

}  // namespace

ResultSet::ResultSet(std::string folder) : folder_(std::move(folder)) {
  makeFolder(folder_);
}

ResultSet::~ResultSet() {
  if (committed_) return;
  std::error_code ec;
  for (const std::string& name : names_) fs::remove(folder_ + temporaryName(name), ec);
}

std::string ResultSet::stage(const std::string& name) {
  names_.push_back(name);
  return folder_ + temporaryName(name);
}

void ResultSet::commit(const std::function<bool(const std::string& name)>& isStale) {
  for (const std::string& name : names_) {
    const std::string target = folder_ + name;
    platform::removeOtherCaseVariants(target);
    if (std::rename((folder_ + temporaryName(name)).c_str(), target.c_str()) != 0)
      failWith(target, "не удаётся записать файл", errno);
  }
  committed_ = true;
  std::error_code ec;
  std::vector<fs::path> stale;
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(ec) || !isStale(name)) continue;
    bool ours = false;
    for (const std::string& n : names_) ours = ours || n == name;
    if (!ours) stale.push_back(entry.path());
  }
  for (const fs::path& file : stale)
    if (!fs::remove(file, ec) && ec)
      throw platform::IoError(file.string(),
                              say("не удаётся удалить прежний результат: %1", {ec.message()}));
}

void writeWholeFile(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) failWith(path, "не удаётся создать файл", errno);
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : ENOSPC;
      ::close(fd);
      failWith(path, "ошибка записи", error);
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    const int error = errno;
    ::close(fd);
    failWith(path, "ошибка записи", error);
  }
  if (::close(fd) != 0) failWith(path, "ошибка записи", errno);
}

void makeFolder(const std::string& folder) {
  std::error_code ec;
  // A few tries: a run beside this one may remove an empty parent it made
  // just as this one makes its folder inside.
  for (int attempt = 0; attempt < 5 && !fs::is_directory(folder, ec); ++attempt)
    fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec))
    throw platform::IoError(folder, say("не удаётся создать папку") +
                                        (ec ? ": " + ec.message() : std::string()));
}

void checkWritableFolder(const std::string& folder) {
  // The first folder on the way that does not exist yet: made for the test
  // and removed again, so that a run that fails later leaves no trace.
  std::error_code ec;
  fs::path made;
  for (fs::path p = fs::path(folder).parent_path(); !p.empty() && !fs::exists(p, ec);
       p = p.parent_path()) {
    made = p;
    if (p == p.root_path()) break;
  }
  makeFolder(folder);
  std::string probe = folder + ".torvis-write-test-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  const int error = errno;
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
  }
  // Only folders still empty: a run beside this one may have put its own
  // folder into a parent made here meanwhile.
  if (!made.empty())
    for (fs::path p = fs::path(folder).parent_path(); p.string().size() >= made.string().size();
         p = p.parent_path())
      if (!fs::remove(p, ec)) break;
  if (fd < 0) failWith(folder, "в папку результатов нельзя записывать", error);
}

}  // namespace batch
