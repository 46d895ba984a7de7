/*
 * Reads, edits and writes sectioned key=value files in memory. load strips a byte-order mark and
 * decodes the bytes into UTF-8 before parse builds the section list. Every lookup goes through
 * find, which compares names with sameNameIgnoringCase. Because addSection never adds a second
 * section of the same name, each name has at most one section. save encodes to Windows-1251,
 * writes a temporary file and renames it over the target.
 */
#include "platform/ini_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/caseless_file.h"
#include "platform/io_error.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

// Blanks include CR, so lines that getline splits from a CR LF file lose their CR here.
std::string trim(const std::string& s) {
  const char* blanks = " \t\r\n";
  const auto first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

}  // namespace

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
  return utf8Upper(a) == utf8Upper(b);
}

IniFile IniFile::load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  // The whole file is read as raw bytes because decodeFileText picks the encoding from the
  // complete content.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A text editor may put a byte-order mark before the first section.
  const std::string_view bom = "\xEF\xBB\xBF";
  if (std::string_view(bytes).substr(0, bom.size()) == bom) bytes.erase(0, bom.size());
  return parse(decodeFileText(bytes));
}

IniFile IniFile::parse(const std::string& text) {
  IniFile ini;
  Section* current = nullptr;
  std::istringstream lines(text);
  std::string raw;
  // Lines that come before the first section header have no current section and are skipped.
  while (std::getline(lines, raw)) {
    const std::string line = trim(raw);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[') {
      // Up to the last ']': a task type name may hold brackets itself.
      const auto close = line.rfind(']');
      // The name runs to the last ']', so "[A [x]]" names section "A [x]"; with no ']' at all, the
      // rest of the line is the name.
      const std::string name =
          trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      ini.addSection(name);
      // A repeated header finds the section that already exists, so its later keys merge into the
      // first one.
      current = ini.find(name);
      continue;
    }
    const auto eq = line.find('=');
    if (current == nullptr || eq == std::string::npos) continue;  // not a key line
    const std::string key = trim(line.substr(0, eq));
    const std::string value = trim(line.substr(eq + 1));
    bool known = false;
    for (const auto& entry : current->entries)
      known = known || sameNameIgnoringCase(entry.first, key);
    // For example "Key=1" followed by "KEY=2" keeps only Key=1.
    if (!known) current->entries.emplace_back(key, value);  // the first occurrence counts
  }
  return ini;
}

std::string IniFile::text() const {
  std::string out;
  for (const auto& section : sections_) {
    out += "[" + section.name + "]\r\n";
    for (const auto& [key, value] : section.entries) out += key + "=" + value + "\r\n";
    out += "\r\n";
  }
  return out;
}

void IniFile::save(const std::filesystem::path& path) const {
  // text() is built in UTF-8, and the conversion to Windows-1251 happens only at this last step.
  const std::string bytes = utf8ToCp1251(text());
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw IoError(path.string(), "cannot create the file");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so checking the stream after close also catches a write that
    // failed during the flush.
    out.close();
    if (!out) throw IoError(path.string(), "cannot write the file");
  }
  // Every case variant, including the exact name, is removed before the rename moves the temporary
  // file into place.
  removeCaseVariants(path);
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) throw IoError(path.string(), "cannot replace the file: " + ec.message());
}

std::vector<std::string> IniFile::sections() const {
  std::vector<std::string> names;
  for (const auto& section : sections_) names.push_back(section.name);
  return names;
}

bool IniFile::hasSection(const std::string& section) const {
  return find(section) != nullptr;
}

std::optional<std::string> IniFile::value(const std::string& section,
                                          const std::string& key) const {
  const Section* s = find(section);
  if (s == nullptr) return std::nullopt;
  for (const auto& [k, v] : s->entries)
    if (sameNameIgnoringCase(k, key)) return v;
  return std::nullopt;
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
  return value(section, key).value_or(fallback);
}

int IniFile::readInteger(const std::string& section, const std::string& key, int fallback) const {
  const auto v = value(section, key);
  if (!v || v->empty()) return fallback;
  // errno is cleared so that an ERANGE from strtol can be told apart from a value left over from
  // earlier.
  errno = 0;
  char* end = nullptr;
  const long n = std::strtol(v->c_str(), &end, 10);
  // Trailing characters such as "12x" give the fallback. So does a long that does not fit in int:
  // where long is 64 bits, "3000000000" passes strtol but exceeds INT_MAX.
  if (errno != 0 || *end != '\0' || n < INT_MIN || n > INT_MAX) return fallback;
  return static_cast<int>(n);
}

void IniFile::addSection(const std::string& section) {
  if (find(section) == nullptr) sections_.push_back({section, {}});
}

void IniFile::writeString(const std::string& section, const std::string& key,
                          const std::string& value) {
  addSection(section);
  // This is never null, because addSection has just made sure the section exists.
  Section* s = find(section);
  for (auto& [k, v] : s->entries) {
    if (sameNameIgnoringCase(k, key)) {
      // The key keeps its stored spelling; only the value is replaced.
      v = value;
      return;
    }
  }
  s->entries.emplace_back(key, value);
}

bool IniFile::eraseSection(const std::string& section) {
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    if (sameNameIgnoringCase(it->name, section)) {
      // Section names are unique, so it is enough to stop at the first match.
      sections_.erase(it);
      return true;
    }
  }
  return false;
}

IniFile::Section* IniFile::find(const std::string& section) {
  for (auto& s : sections_)
    if (sameNameIgnoringCase(s.name, section)) return &s;
  return nullptr;
}

const IniFile::Section* IniFile::find(const std::string& section) const {
  for (const auto& s : sections_)
    if (sameNameIgnoringCase(s.name, section)) return &s;
  return nullptr;
}

}  // namespace platform
