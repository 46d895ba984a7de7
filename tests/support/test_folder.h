#pragma once
// A fresh temporary folder per test, removed afterwards, and small file helpers.
#include <filesystem>
#include <string>

namespace test_support {

class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& text);
/// Writes an executable shell script.
void writeScript(const std::filesystem::path& path, const std::string& body);

}  // namespace test_support
