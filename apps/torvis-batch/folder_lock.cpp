/*
 * Opens or creates the lock file, tries an exclusive lock without waiting, and releases it by
 * closing the descriptor.
 */
#include "folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace batch {

FolderLock::FolderLock(const std::string& folder) {
  fd_ = ::open((folder + kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // With LOCK_NB a run that finds the folder busy learns so at once instead of blocking.
  held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace batch
