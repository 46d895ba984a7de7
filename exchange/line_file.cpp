#include "exchange/line_file.h"

#include "exchange/fixed_reader.h"
#include "platform/caseless_file.h"
#include "platform/io_error.h"

namespace exchange {

LineFile::LineFile(const std::filesystem::path& folder, const std::string& name) : name_(name) {
  platform::removeCaseVariants(folder / name);
  out_.open(folder / name, std::ios::binary | std::ios::trunc);
  if (!out_) throw platform::IoError(name_, "cannot create the file");
}

void LineFile::writeLine(const std::string& text) {
  out_ << text << kLineEnd;
  if (!out_) throw platform::IoError(name_, "cannot write the file");
}

void LineFile::close() {
  out_.close();
  if (!out_) throw platform::IoError(name_, "cannot write the file");
}

}  // namespace exchange
