#pragma once
// A small initialisation file ("[section]" lines followed by "key=value"
// lines) that keeps the order of its sections and keys as found in the file.
// Section and key names are compared without regard to letter case (Latin
// and Cyrillic); values are kept as written, only the blanks around them are
// dropped. No quoting or escaping is interpreted.
//
// On disk the file is Windows-1251 (the system's text encoding); a file that
// is valid UTF-8 is read as UTF-8. In memory all text is UTF-8.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class IniFile {
 public:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;  ///< key, value in file order
  };

  /// Reads a file; a missing or unreadable file reads as having no sections.
  static IniFile load(const std::filesystem::path& path);
  /// Parses text already in memory (UTF-8).
  static IniFile parse(const std::string& text);

  /// Writes the whole file (Windows-1251, lines ended by CR LF); other case
  /// variants of the file name are removed first. Throws IoError on failure.
  void save(const std::filesystem::path& path) const;
  /// The file's text in memory (UTF-8, CR LF line ends).
  std::string text() const;

  /// Section names in file order.
  std::vector<std::string> sections() const;
  bool hasSection(const std::string& section) const;
  /// The value of `key` in `section`; empty when the section or key is missing.
  std::optional<std::string> value(const std::string& section, const std::string& key) const;
  std::string readString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;
  /// The value read as a decimal integer; `fallback` when missing or not a number.
  int readInteger(const std::string& section, const std::string& key, int fallback) const;

  /// Appends an empty section unless one of that name exists.
  void addSection(const std::string& section);
  /// Sets a value, creating the section (at the end) and the key as needed.
  void writeString(const std::string& section, const std::string& key, const std::string& value);
  /// Removes a section with all its keys; false when there was none.
  bool eraseSection(const std::string& section);

 private:
  Section* find(const std::string& section);
  const Section* find(const std::string& section) const;
  std::vector<Section> sections_;
};

/// True when two names are equal ignoring the case of Latin and Cyrillic letters.
bool sameNameIgnoringCase(const std::string& a, const std::string& b);

}  // namespace platform
