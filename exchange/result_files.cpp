#include "exchange/result_files.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "exchange/number_forms.h"
#include "platform/caseless_file.h"
#include "platform/io_error.h"

namespace exchange {
namespace {

std::ifstream openCaseless(const std::string& path) {
  return std::ifstream(platform::resolveCaseless(path), std::ios::binary);
}

}  // namespace

bool readBoundedLine(std::istream& in, std::string& line) {
  line.clear();
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    if (c == '\n') return true;
    if (line.size() >= kMaxResultLineBytes) return false;
    line.push_back(static_cast<char>(c));
  }
  return !line.empty();
}

std::optional<NodalLine> parseNodalLine(const std::string& line) {
  std::istringstream fields(line);
  std::string node;
  std::string words[3];
  if (!(fields >> node >> words[0] >> words[1] >> words[2])) return std::nullopt;
  NodalLine result;
  if (!parseInteger(node, result.node)) return std::nullopt;
  for (int k = 0; k < 3; ++k)
    if (!parseResultReal(words[k], result.values[static_cast<std::size_t>(k)])) return std::nullopt;
  return result;
}

ResultWords::ResultWords(const std::filesystem::path& folder, const std::string& name)
    : name_(name) {
  const auto found = platform::findCaseless(folder, name);
  if (!found) throw platform::IoError(name, "the file does not exist");
  in_.open(*found, std::ios::binary);
  if (!in_) throw platform::IoError(name, "cannot open the file");
}

bool ResultWords::atEnd() {
  skipBlanks();
  return in_.peek() == std::char_traits<char>::eof();
}

long long ResultWords::integer() {
  std::string w;
  if (!next(w)) return 0;
  long long v = 0;
  if (!parseInteger(w, v)) fail("an integer", w);
  return v;
}

double ResultWords::real() {
  std::string w;
  if (!next(w)) return 0;
  double v = 0;
  if (!parseResultReal(w, v)) fail("a real number", w);
  return v;
}

NodalLine ResultWords::nodalLine() {
  NodalLine n;
  n.node = integer();
  for (double& v : n.values) v = real();
  nextLine();
  return n;
}

void ResultWords::nextLine() {
  for (int c = in_.get(); c != std::char_traits<char>::eof(); c = in_.get()) {
    if (c == '\n') {
      ++line_;
      return;
    }
  }
}

void ResultWords::skipBlanks() {
  for (int c = in_.peek(); c != std::char_traits<char>::eof(); c = in_.peek()) {
    if (c == '\n')
      ++line_;
    else if (c != ' ' && c != '\t' && c != '\r')
      return;
    in_.get();
  }
}

bool ResultWords::next(std::string& word) {
  skipBlanks();
  word.clear();
  for (int c = in_.peek();
       c != std::char_traits<char>::eof() && !std::isspace(c) && word.size() < 64; c = in_.peek())
    word += static_cast<char>(in_.get());
  return !word.empty();
}

void ResultWords::fail(const char* expected, const std::string& word) const {
  throw platform::IoError(name_, "line " + std::to_string(line_) + ": expected " + expected +
                                     ", found \"" + word + "\"");
}

int countNodalResultLines(const std::string& path) {
  std::ifstream in = openCaseless(path);
  int count = 0;
  std::string line;
  while (std::getline(in, line) && parseNodalLine(line)) ++count;
  return count;
}

std::vector<int> failedSolutionSteps(const std::string& path) {
  std::ifstream in = openCaseless(path);
  std::vector<int> failed;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string word;
    int value = 0;
    if (fields >> word && word == "IFLAG" && fields >> value && value != 0) failed.push_back(value);
  }
  return failed;
}

std::optional<std::vector<double>> readAngularFrequencies(const std::string& path) {
  std::ifstream in = openCaseless(path);
  if (!in) return std::nullopt;
  std::vector<double> omegas;
  std::string line;
  double value = 0;
  while (readBoundedLine(in, line) && parseReal(line, value)) omegas.push_back(value);
  return omegas;
}

std::optional<double> readRunAngularFrequency(const std::string& path) {
  std::ifstream in = openCaseless(path);
  std::string line;
  for (int k = 0; k < 3; ++k)
    if (!std::getline(in, line)) return std::nullopt;
  std::istringstream fields(line);
  std::string first;
  if (!(fields >> first)) return std::nullopt;
  const auto value = fortranReal(first);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

}  // namespace exchange
