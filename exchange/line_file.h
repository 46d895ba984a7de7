#pragma once
// A deck file written line by line: replaced when opened (other letter-case
// variants of its name removed first), every line ended by CR LF. Every
// failure names the file: one that cannot be created or written throws
// platform::IoError, a line whose real has no 21-column R form throws
// std::range_error ("CC.TXT: magnitude of ... too large").
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace exchange {

class LineFile {
 public:
  LineFile(const std::filesystem::path& folder, const std::string& name);

  /// Writes the line that `build` returns.
  template <class Build>
  void line(Build build) {
    std::string text;
    try {
      text = build();
    } catch (const std::range_error& e) {
      throw std::range_error(name_ + ": " + e.what());
    }
    writeLine(text);
  }
  void writeLine(const std::string& text);
  /// Closes the file; throws when what was written did not reach it.
  void close();

 private:
  std::string name_;
  std::ofstream out_;
};

}  // namespace exchange
