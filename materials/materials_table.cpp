/*
 * Parses a text table of materials into records and turns records into base file bytes.
 * TableReader reads line by line: a "[name]" line opens a material that starts as blankMaterial(),
 * and each later "key = value" line sets fields through assign(). finish() checks the material and
 * appends it when the next header or the end of input comes. Any error throws platform::IoError
 * naming the file and the line. encodeMaterialsBase writes the records back to back as a base file
 * image.
 */
#include "materials/materials_table.h"

#include <charconv>
#include <cmath>
#include <set>

#include "materials/material_object.h"
#include "platform/io_error.h"

namespace materials {

namespace {

std::string trim(const std::string& s) {
  const char* ws = " \t\r\n";
  std::size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  // Text made only of whitespace gives an empty string.
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

class TableReader {
 public:
  explicit TableReader(const std::string& fileName) : fileName_(fileName) {}

  // Always throws, so code after a fail() call never runs on bad input.
  [[noreturn]] void fail(const std::string& line, const std::string& what) const {
    throw platform::IoError(fileName_,
                            "line " + std::to_string(lineNo_) + ": \"" + line + "\": " + what);
  }

  double number(const std::string& line, const std::string& text) const {
    double v = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no plus sign and no decimal comma; trim() has already removed outer spaces.
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // Out-of-range text such as "1e400" is rejected, and so are "inf" and "nan".
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) fail(line, "expected a number");
    return v;
  }

  /// Digits of an indexed key such as c13 or eps22, checked against ranges.
  std::pair<int, int> indices(const std::string& line, const std::string& digits, int rows,
                              int cols) const {
    // Indices are single digits from 1: "13" with a 6 x 6 range gives (0, 2), while "40" or a
    // three-digit index fails.
    if (digits.size() != 2 || digits[0] < '1' || digits[0] > '0' + rows || digits[1] < '1' ||
        digits[1] > '0' + cols)
      fail(line, "expected two indices, the first 1.." + std::to_string(rows) + ", the second 1.." +
                     std::to_string(cols));
    return {digits[0] - '1', digits[1] - '1'};
  }

  void finish(std::vector<MaterialRecord>& out) {
    if (!inMaterial_) return;
    // Checked only when the material ends, since its keys may come in any order.
    if (!seen_.count("source")) fail(header_, "the material names no source");
    if (!seen_.count("type")) fail(header_, "the material has no type");
    bool hasYoung = seen_.count("young") > 0, hasPoisson = seen_.count("poisson") > 0;
    if (hasYoung != hasPoisson) fail(header_, "young and poisson go together");
    if (hasYoung) {
      if (record_.MaterialType != Isotropic) fail(header_, "young and poisson need type 0");
      if (hasC_) fail(header_, "an isotropic material takes young and poisson, not cIJ");
      // The range keeps (1 + nu)(1 - 2 nu) above 0, so no modulus comes out infinite.
      if (!(record_.Poisson > -1.0 && record_.Poisson < 0.5))
        fail(header_, "Poisson's ratio must lie between -1 and 0.5");
      // young is in units of 1e10 N/m^2: young = 20, poisson = 0.3 gives c11 = 2e11 * 0.7 / 0.52 =
      // 2.69e11.
      fillIsotropicModuli(record_.YoungModulus * 1e10, record_.Poisson, record_);
    }
    out.push_back(record_);
    inMaterial_ = false;
  }

  std::vector<MaterialRecord> read(std::istream& in) {
    std::vector<MaterialRecord> out;
    std::set<std::string> names;
    std::string raw;
    while (std::getline(in, raw)) {
      ++lineNo_;
      // Text from '#' on is a comment, including after a value.
      std::string line = trim(raw.substr(0, raw.find('#')));
      if (line.empty()) continue;
      if (line.front() == '[') {
        finish(out);
        // A header needs a closing ']' and at least one character between the brackets.
        if (line.back() != ']' || line.size() < 3) fail(line, "expected [material name]");
        record_ = blankMaterial();
        record_.Name = trim(line.substr(1, line.size() - 2));
        // Names are compared after trimming, so "[ A ]" and "[A]" clash.
        if (!names.insert(record_.Name).second) fail(line, "a second material of this name");
        header_ = line;
        inMaterial_ = true;
        // seen_ is kept per material, so the same keys may appear again in the next material.
        seen_.clear();
        hasC_ = epsGiven_ = false;
        continue;
      }
      if (!inMaterial_) fail(line, "expected [material name] first");
      std::size_t eq = line.find('=');
      if (eq == std::string::npos) fail(line, "expected key = value");
      std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
      if (!seen_.insert(key).second) fail(line, "the key is given twice");
      assign(line, key, value);
    }
    finish(out);
    return out;
  }

 private:
  void assign(const std::string& line, const std::string& key, const std::string& value) {
    if (key == "source") {
      if (value.empty()) fail(line, "expected the name of a published source");
    } else if (key == "type") {
      double t = number(line, value);
      if (t != std::floor(t) || t < 0 || t > 4) fail(line, "expected a type 0..4");
      record_.MaterialType = static_cast<int>(t);
    } else if (key == "density") {
      record_.Density = number(line, value);
    } else if (key == "young") {
      record_.YoungModulus = number(line, value);
    } else if (key == "poisson") {
      record_.Poisson = number(line, value);
    } else if (key.rfind("epsr", 0) == 0 || key.rfind("eps", 0) == 0) {
      // Both prefixes land in this branch; relative decides how many letters to skip, since
      // "epsr11" also starts with "eps".
      bool relative = key.rfind("epsr", 0) == 0;
      auto [i, j] = indices(line, key.substr(relative ? 4 : 3), 3, 3);
      // eps12, eps21, epsr12 and epsr21 all set the same symmetric pair, so only one of them may
      // be given.
      if (!seen_
               .insert("permittivity " + std::to_string(std::min(i, j)) +
                       std::to_string(std::max(i, j)))
               .second)
        fail(line, "this permittivity is given twice");
      // The first permittivity key zeroes the blank record's identity, so every entry not given
      // becomes 0, the diagonal included.
      if (!epsGiven_) record_.Eps.fill(0.0);
      epsGiven_ = true;
      // epsrIJ is relative and is scaled by kEpsilon0; epsIJ is taken as it stands.
      double v = number(line, value) * (relative ? kEpsilon0 : 1.0);
      record_.eps(i, j) = v;
      record_.eps(j, i) = v;
    } else if (key.size() == 3 && key[0] == 'c') {
      auto [i, j] = indices(line, key.substr(1), 6, 6);
      // Only the upper triangle is typed, and each value is mirrored so that C stays symmetric.
      if (i > j) fail(line, "give cIJ with I <= J; cJI takes the same value");
      double v = number(line, value);
      record_.c(i, j) = v;
      record_.c(j, i) = v;
      hasC_ = true;
    } else if (key.size() == 3 && key[0] == 'e') {
      auto [i, j] = indices(line, key.substr(1), 3, 6);
      // E is 3 x 6 and not symmetric, so nothing is mirrored; e15 sets row 0, column 4.
      record_.e(i, j) = number(line, value);
    } else {
      fail(line,
           "unknown key (expected source, type, density, young, poisson, cIJ, eIJ, "
           "epsIJ or epsrIJ)");
    }
  }

  std::string fileName_;
  int lineNo_ = 0;
  bool inMaterial_ = false;
  bool hasC_ = false;
  bool epsGiven_ = false;
  std::string header_;
  std::set<std::string> seen_;
  MaterialRecord record_;
};

}  // namespace

void fillIsotropicModuli(double youngModulus, double poisson, MaterialRecord& record) {
  // Every entry not set below stays 0.
  record.C.fill(0.0);
  const double a = youngModulus / ((1.0 + poisson) * (1.0 - 2.0 * poisson));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) record.c(i, j) = (i == j ? 1.0 - poisson : poisson) * a;
  // E / (2(1 + nu)) equals the a(1 - 2 nu) / 2 that isotropicCells uses.
  for (int i = 3; i < 6; ++i) record.c(i, i) = youngModulus / (2.0 * (1.0 + poisson));
}

std::vector<MaterialRecord> readMaterialsTable(std::istream& in, const std::string& fileName) {
  return TableReader(fileName).read(in);
}

std::string encodeMaterialsBase(const std::vector<MaterialRecord>& records) {
  std::string bytes;
  bytes.reserve(records.size() * kMaterialRecordSize);
  // No header is written, matching the base file layout; each record adds exactly 744 bytes.
  for (const MaterialRecord& r : records) bytes += encodeMaterialRecord(r);
  return bytes;
}

}  // namespace materials
