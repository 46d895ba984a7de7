#include "solver_plugins/solver_results.h"

#include <cctype>
#include <fstream>
#include <string>

#include "fem/sweep/sweep_tables.h"
#include "platform/caseless_file.h"
#include "platform/io_error.h"
#include "solver_plugins/fixed_format.h"

namespace solver_plugins {
namespace {

namespace fs = std::filesystem;

/// A real as the solver programs write it. Besides the forms parseReal
/// takes, this is the Fortran form of a three-digit exponent, which drops
/// the exponent letter: "0.10000000000000-119" is 1E-120.
bool parseResultReal(const std::string& word, double& value) {
  if (parseReal(word, value)) return true;
  const auto sign = word.find_last_of("+-");
  if (sign == std::string::npos || sign == 0 || word.find_first_of("EeDd") != std::string::npos ||
      !std::isdigit(static_cast<unsigned char>(word[sign - 1])))
    return false;
  return parseReal(word.substr(0, sign) + "E" + word.substr(sign), value);
}

/// Blank-separated words of a text file, with the line they stand on.
class WordReader {
 public:
  WordReader(const fs::path& path, std::string name)
      : in_(path, std::ios::binary), name_(std::move(name)) {}
  bool isOpen() const { return static_cast<bool>(in_); }
  bool atEnd() {
    skipBlanks();
    return in_.peek() == std::char_traits<char>::eof();
  }
  long long integer() {
    std::string w;
    if (!next(w)) return 0;
    long long v = 0;
    if (!parseInteger(w, v)) fail("an integer", w);
    return v;
  }
  double real() {
    std::string w;
    if (!next(w)) return 0;
    double v = 0;
    if (!parseResultReal(w, v)) fail("a real number", w);
    return v;
  }
  /// Skips the rest of the current line.
  void nextLine() {
    for (int c = in_.get(); c != std::char_traits<char>::eof(); c = in_.get()) {
      if (c == '\n') {
        ++line_;
        return;
      }
    }
  }

 private:
  void skipBlanks() {
    for (int c = in_.peek(); c != std::char_traits<char>::eof(); c = in_.peek()) {
      if (c == '\n')
        ++line_;
      else if (c != ' ' && c != '\t' && c != '\r')
        return;
      in_.get();
    }
  }
  bool next(std::string& word) {
    skipBlanks();
    word.clear();
    for (int c = in_.peek();
         c != std::char_traits<char>::eof() && !std::isspace(c) && word.size() < 64; c = in_.peek())
      word += static_cast<char>(in_.get());
    return !word.empty();
  }
  [[noreturn]] void fail(const char* expected, const std::string& word) const {
    throw platform::IoError(name_, "line " + std::to_string(line_) + ": expected " + expected +
                                       ", found \"" + word + "\"");
  }
  std::ifstream in_;
  std::string name_;
  int line_ = 1;
};

struct NodeLine {
  long long number = 0;
  double a = 0, b = 0, c = 0;
};

NodeLine readNodeLine(WordReader& in) {
  NodeLine n;
  n.number = in.integer();
  n.a = in.real();
  n.b = in.real();
  n.c = in.real();
  in.nextLine();
  return n;
}

void store(model::Object_2D& m, int node, const NodeLine& values) {
  const model::VertexRecord* old = m.Nodes.get(node);
  if (old == nullptr) return;
  model::VertexRecord copy = *old;
  copy.Results[1] = values.a;
  copy.Results[2] = values.b;
  copy.Results[3] = values.c;
  m.Nodes.replace(node, copy);
}

WordReader openResults(const fs::path& folder, const std::string& name) {
  const auto found = platform::findCaseless(folder, name);
  if (!found) throw platform::IoError(name, "the file does not exist");
  WordReader in(*found, name);
  if (!in.isOpen()) throw platform::IoError(name, "cannot open the file");
  return in;
}

}  // namespace

void ReadSolverResults(model::Object_2D& m, SolverKind kind, const fs::path& folder) {
  const int nodes = m.Nodes.Count() - 1;
  if (traitsOf(kind).frequencyResponse && platform::findCaseless(folder, fem::kImpedanceFile)) {
    // The sweep leaves the nodes as they are; its tables must read back
    // whole, or the run gave no usable result. (A run for the response
    // field at one frequency leaves DEFORM.TXT instead, read below.)
    fem::readImpedanceTable(folder);
    fem::readResonanceTable(folder);
    return;
  }
  if (traitsOf(kind).eigenfrequencies) {
    WordReader in = openResults(folder, "DEFORMF.TXT");
    const long long count = in.integer();
    in.nextLine();
    for (long long i = 1; i <= count; ++i) {
      if (i > nodes && in.atEnd()) break;  // nothing more to read or store
      const NodeLine values = readNodeLine(in);
      if (i <= nodes) store(m, static_cast<int>(i), values);
    }
    return;
  }
  WordReader in = openResults(folder, "DEFORM.TXT");
  platform::removeCaseVariants(folder / "Debug2.txt");
  std::ofstream echo(folder / "Debug2.txt", std::ios::binary | std::ios::trunc);
  for (int i = 1; i <= nodes; ++i) {
    const NodeLine values = readNodeLine(in);
    echo << values.number << ' ' << formatEcho(values.a) << ' ' << formatEcho(values.b) << ' '
         << formatEcho(values.c) << "\r\n";
    store(m, i, values);
  }
}

}  // namespace solver_plugins
