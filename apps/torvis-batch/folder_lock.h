#pragma once
// One batch run at a time per program folder: the solver plug-ins and
// programs exchange fixed file names in the solvers folder, so two runs there
// at once would read each other's files. The lock is an advisory flock() on
// "torvis-batch.lock" in that folder, released when the object goes (or the
// process ends, however it ends).
#include <string>

namespace batch {

class FolderLock {
 public:
  /// Takes the lock if it can.
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return held_; }
  /// False when the lock file could not even be created (no such folder,
  /// no permission); then held() is false too.
  bool fileUsable() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

inline constexpr const char* kLockFileName = "torvis-batch.lock";

}  // namespace batch
