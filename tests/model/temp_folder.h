#pragma once
// A fresh temporary folder per test, removed afterwards (tests run in
// parallel and must not share files), with the file helpers the model tests
// use: names as strings, files written byte for byte.
#include <filesystem>
#include <string>

#include "tests/support/test_folder.h"

namespace model_test {

class TempFolder {
 public:
  std::string file(const std::string& name) const { return (folder_ / name).string(); }
  const std::filesystem::path& path() const { return folder_.path(); }

  /// Writes the bytes as they are; returns the file's path.
  std::string write(const std::string& name, const std::string& bytes) const {
    test_support::writeFile(folder_ / name, bytes);
    return file(name);
  }

 private:
  test_support::TestFolder folder_{"model"};
};

inline std::string readBytes(const std::string& fileName) {
  return test_support::readFile(fileName);
}

}  // namespace model_test
