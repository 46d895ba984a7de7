#pragma once
// The system's input/output error: raised when a file cannot be read or
// written, carrying the file name and what failed.
#include <stdexcept>
#include <string>

namespace platform {

class IoError : public std::runtime_error {
 public:
  IoError(std::string fileName, const std::string& what)
      : std::runtime_error(fileName.empty() ? what : fileName + ": " + what),
        fileName_(std::move(fileName)) {}
  const std::string& fileName() const { return fileName_; }

 private:
  std::string fileName_;
};

}  // namespace platform
