/*
 * Reads and writes the materials base as a flat file of fixed-size record images.
 * encodeMaterialRecord and decodeMaterialRecord map a record to and from its byte image at the
 * offsets below, little-endian on any host. MaterialObject keeps only the file name, the open
 * flags and the current record number; each operation takes the file's size anew and opens its own
 * stream. Record numbers are file positions, so only pack() moves a record to another number, and
 * callers select() a number before read(), write() or markDeleted().
 */
#include "materials/material_object.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/caseless_file.h"
#include "platform/text_encoding.h"

namespace fs = std::filesystem;

namespace materials {

namespace {

// Byte offsets of the fields in the 744-byte file image. Fields follow one
// another in declaration order; doubles and ints start on multiples of 4.
constexpr std::size_t kDeletedAt = 0;
// The name is length-prefixed, not zero-terminated: byte 1 holds its length, at most 200, and
// bytes 202 and 203 are padding that stays 0.
constexpr std::size_t kNameLengthAt = 1;
constexpr std::size_t kNameAt = 2;  // 200 bytes, up to 201
constexpr std::size_t kDensityAt = 204;
constexpr std::size_t kTypeAt = 212;
constexpr std::size_t kCAt = 216;                  // 36 doubles
constexpr std::size_t kEAt = kCAt + 36 * 8;        // 504, 18 doubles
constexpr std::size_t kEpsAt = kEAt + 18 * 8;      // 648, 9 doubles
constexpr std::size_t kLossFactorAt = kEpsAt + 9 * 8;  // 720
constexpr std::size_t kYoungAt = kLossFactorAt + 8;    // 728
constexpr std::size_t kPoissonAt = kYoungAt + 8;   // 736
static_assert(kPoissonAt + 8 == kMaterialRecordSize);

void putU64(std::string& image, std::size_t at, std::uint64_t v) {
  // Lowest byte first, so the image is the same whatever the host's byte order.
  for (int i = 0; i < 8; ++i) image[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint64_t getU64(const std::string& image, std::size_t at) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i)
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(image[at + i])) << (8 * i);
  return v;
}
void putDouble(std::string& image, std::size_t at, double d) {
  std::uint64_t bits;
  // The double's bit pattern goes through memcpy into an integer and is then written byte by byte.
  std::memcpy(&bits, &d, 8);
  putU64(image, at, bits);
}
double getDouble(const std::string& image, std::size_t at) {
  std::uint64_t bits = getU64(image, at);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}
void putInt32(std::string& image, std::size_t at, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}
std::int32_t getInt32(const std::string& image, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i)
    u |= static_cast<std::uint32_t>(static_cast<unsigned char>(image[at + i])) << (8 * i);
  return static_cast<std::int32_t>(u);
}

std::uintmax_t fileSize(const std::string& name) {
  std::error_code ec;
  std::uintmax_t size = fs::file_size(name, ec);
  // A missing or unreadable file counts as size 0, so count() then gives 0 records.
  return ec ? 0 : size;
}

/// Reads record `index` (assumed to be a whole record of the file).
bool readImage(std::fstream& file, int index, std::string& image) {
  image.assign(kMaterialRecordSize, '\0');
  file.seekg(static_cast<std::streamoff>(index) * kMaterialRecordSize);
  file.read(image.data(), kMaterialRecordSize);
  // A read cut short by the end of the file sets failbit, so a record that does not fit reports
  // false.
  return static_cast<bool>(file);
}

bool writeImage(std::fstream& file, int index, const std::string& image) {
  file.seekp(static_cast<std::streamoff>(index) * kMaterialRecordSize);
  file.write(image.data(), kMaterialRecordSize);
  return static_cast<bool>(file);
}

}  // namespace

std::string encodeMaterialRecord(const MaterialRecord& record) {
  std::string image(kMaterialRecordSize, '\0');
  image[kDeletedAt] = record.Deleted ? 1 : 0;
  std::string name = platform::utf8ToCp1251(record.Name);
  // The cut is in bytes after conversion; Windows-1251 has one byte per character, so this is the
  // 200-character limit.
  if (name.size() > kMaterialNameCapacity) name.resize(kMaterialNameCapacity);
  image[kNameLengthAt] = static_cast<char>(name.size());
  std::memcpy(image.data() + kNameAt, name.data(), name.size());
  putDouble(image, kDensityAt, record.Density);
  putInt32(image, kTypeAt, record.MaterialType);
  for (std::size_t i = 0; i < record.C.size(); ++i) putDouble(image, kCAt + 8 * i, record.C[i]);
  for (std::size_t i = 0; i < record.E.size(); ++i) putDouble(image, kEAt + 8 * i, record.E[i]);
  for (std::size_t i = 0; i < record.Eps.size(); ++i)
    putDouble(image, kEpsAt + 8 * i, record.Eps[i]);
  putDouble(image, kLossFactorAt, record.LossFactor);
  putDouble(image, kYoungAt, record.YoungModulus);
  putDouble(image, kPoissonAt, record.Poisson);
  return image;
}

MaterialRecord decodeMaterialRecord(const std::string& image) {
  MaterialRecord record;
  // A short image yields a default record: empty name, not deleted, every number 0.
  if (image.size() < kMaterialRecordSize) return record;  // a partial image holds no record
  record.Deleted = image[kDeletedAt] != 0;
  std::size_t length = static_cast<unsigned char>(image[kNameLengthAt]);
  // A length byte of 250 is read as 200, so the name never runs past its field.
  if (length > kMaterialNameCapacity) length = kMaterialNameCapacity;  // damaged length byte
  record.Name = platform::decodeFileText(std::string_view(image.data() + kNameAt, length));
  record.Density = getDouble(image, kDensityAt);
  record.MaterialType = getInt32(image, kTypeAt);
  for (std::size_t i = 0; i < record.C.size(); ++i) record.C[i] = getDouble(image, kCAt + 8 * i);
  for (std::size_t i = 0; i < record.E.size(); ++i) record.E[i] = getDouble(image, kEAt + 8 * i);
  for (std::size_t i = 0; i < record.Eps.size(); ++i)
    record.Eps[i] = getDouble(image, kEpsAt + 8 * i);
  record.LossFactor = getDouble(image, kLossFactorAt);
  record.YoungModulus = getDouble(image, kYoungAt);
  record.Poisson = getDouble(image, kPoissonAt);
  return record;
}

void MaterialObject::openBase(const std::string& fileName) {
  // An existing base whose name differs only in letter case is the same base.
  fileName_ = platform::resolveCaseless(fs::path(fileName)).string();
  current_ = 0;
  tooLarge_ = false;
  std::error_code ec;
  // A failed existence check counts as no file, and the base is then created empty.
  if (!fs::exists(fileName_, ec)) {
    std::ofstream create(fileName_, std::ios::binary);
    open_ = static_cast<bool>(create);
    return;
  }
  std::ifstream probe(fileName_, std::ios::binary);
  // The base is open when the file opens for reading and is not a directory; the probe stream
  // closes at the end of the function.
  open_ = static_cast<bool>(probe) && !fs::is_directory(fileName_, ec);
  // A file of 100001 records (74,400,744 bytes) is refused; exactly 100000 records (74,400,000
  // bytes) is accepted.
  if (open_ && fileSize(fileName_) / kMaterialRecordSize >
                   static_cast<std::uintmax_t>(kMaxMaterialRecords)) {
    open_ = false;
    tooLarge_ = true;
  }
}

int MaterialObject::count() const {
  if (!open_) return 0;
  // Trailing bytes that do not make a whole record are ignored.
  std::uintmax_t records = fileSize(fileName_) / kMaterialRecordSize;
  // Clamped so that the cast to int cannot overflow.
  return records > static_cast<std::uintmax_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(records);
}

std::size_t MaterialObject::trailingBytes() const {
  // A 1500-byte file holds 2 records (1488 bytes) and 12 trailing bytes.
  return open_ ? static_cast<std::size_t>(fileSize(fileName_) % kMaterialRecordSize) : 0;
}

void MaterialObject::select(int i) {
  if (open_ && i >= 0 && i < count()) current_ = i;
}

void MaterialObject::selectLast() {
  // On an empty base this passes -1, which select() ignores.
  select(count() - 1);
}

bool MaterialObject::read(MaterialRecord& record) const {
  // current is checked against the file's size as it is now, not as it was when it was selected.
  if (!open_ || current_ < 0 || current_ >= count()) return false;
  std::fstream file(fileName_, std::ios::in | std::ios::binary);
  std::string image;
  if (!file || !readImage(file, current_, image)) return false;
  record = decodeMaterialRecord(image);
  return true;
}

bool MaterialObject::write(const MaterialRecord& record) {
  if (!open_ || current_ < 0 || current_ >= count()) return false;
  // in | out opens without truncating, so only this record's 744 bytes are replaced.
  std::fstream file(fileName_, std::ios::in | std::ios::out | std::ios::binary);
  return file && writeImage(file, current_, encodeMaterialRecord(record));
}

bool MaterialObject::appendBlank() {
  if (!open_) return false;
  // A partial record at the end is cut off first, so the new record starts
  // on a record boundary and is counted.
  std::uintmax_t whole = static_cast<std::uintmax_t>(count()) * kMaterialRecordSize;
  std::error_code ec;
  // With the 1500-byte file above, the file is cut to 1488 bytes and the new record fills bytes
  // 1488 to 2231, so count() becomes 3.
  if (fileSize(fileName_) != whole) fs::resize_file(fileName_, whole, ec);
  if (ec) return false;
  // ios::app puts every write at the end of the file.
  std::ofstream file(fileName_, std::ios::binary | std::ios::app);
  std::string image = encodeMaterialRecord(blankMaterial());
  file.write(image.data(), image.size());
  return static_cast<bool>(file);
}

void MaterialObject::markDeleted() {
  MaterialRecord record;
  // Does nothing when there is no current record; only the flag changes, so the image keeps its
  // number until pack() removes it.
  if (!read(record)) return;
  record.Deleted = true;
  write(record);
}

void MaterialObject::listNames(std::vector<std::pair<std::string, int>>& list) const {
  if (!open_) return;
  list.clear();
  std::fstream file(fileName_, std::ios::in | std::ios::binary);
  if (!file) return;
  const int n = count();
  std::string image;
  for (int i = 0; i < n; ++i) {
    // A failed read stops the scan and keeps the names found so far.
    if (!readImage(file, i, image)) break;
    MaterialRecord record = decodeMaterialRecord(image);
    // Numbers count deleted records too: with record 1 deleted the list is (name0, 0), (name2, 2),
    // so a list position is not a record number.
    if (!record.Deleted) list.emplace_back(record.Name, i);
  }
}

bool MaterialObject::pack() {
  if (!open_) return false;
  const int n = count();
  int live = 0;
  {
    std::fstream file(fileName_, std::ios::in | std::ios::out | std::ios::binary);
    if (!file) return false;
    // The k-th live record moves to position k <= its own position, so a
    // record is always read before its place can be overwritten.
    std::string image;
    for (int i = 0; i < n; ++i) {
      if (!readImage(file, i, image)) return false;
      // Only the deleted byte is tested; live images are copied byte for byte without being
      // decoded.
      if (image[kDeletedAt] != 0) continue;
      // For A, deleted B, C: A stays in place, C is written over position 1, and live ends at 2.
      if (live != i && !writeImage(file, live, image)) return false;
      ++live;
    }
    // The stream is flushed here and closed at the end of this block, before resize_file changes
    // the file's length.
    file.flush();
    if (!file) return false;
  }
  // The positions after the last live record would still hold old images:
  // the file is shortened to the live records.
  std::error_code ec;
  // Drops the leftover old images and any trailing partial record; for A, B, C above, the file
  // becomes 1488 bytes.
  fs::resize_file(fileName_, static_cast<std::uintmax_t>(live) * kMaterialRecordSize, ec);
  // current is reset to 0 when its number no longer exists.
  if (current_ >= live) current_ = 0;
  return !ec;
}

}  // namespace materials
