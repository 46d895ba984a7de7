#pragma once
// The files one run leaves in the results folder, replaced as a set. Every
// file is written under a temporary name beside its final one and moved
// into place only when the whole set is written: a failed write (a full
// disk, a quota) leaves the earlier run's files as they were and no
// truncated file under a final name.
#include <functional>
#include <string>
#include <vector>

namespace batch {

class ResultSet {
 public:
  /// `folder` ends with '/'; it is made if missing.
  explicit ResultSet(std::string folder);
  /// Removes the temporary files of a set that was not committed.
  ~ResultSet();
  ResultSet(const ResultSet&) = delete;
  ResultSet& operator=(const ResultSet&) = delete;

  /// The temporary path to write the file `name` to.
  std::string stage(const std::string& name);

  /// Moves every staged file to its final name, then removes the files of
  /// an earlier run that `isStale` picks out and this set does not hold.
  /// Throws platform::IoError when a file cannot be moved.
  void commit(const std::function<bool(const std::string& name)>& isStale);

 private:
  std::string folder_;
  std::vector<std::string> names_;
  bool committed_ = false;
};

/// Writes `text` to `path` completely and durably (written, synced, closed),
/// or throws platform::IoError with the system's reason ("на диске не
/// осталось места" for a full disk).
void writeWholeFile(const std::string& path, const std::string& text);

/// Makes `folder` and its parents where missing; throws platform::IoError
/// when it cannot.
void makeFolder(const std::string& folder);

/// Throws platform::IoError unless a file can be created in `folder`:
/// checked before a run, so that a long computation does not end in an
/// unwritable folder. Folders made for the test are removed again.
void checkWritableFolder(const std::string& folder);

}  // namespace batch
