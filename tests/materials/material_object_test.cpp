// The materials base file: the exact 744-byte record image and every
// operation of the base accessor, including damaged files.
#include "materials/material_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/test_folder.h"

namespace fs = std::filesystem;
using materials::MaterialObject;
using materials::MaterialRecord;

namespace {

// Binary mode keeps every byte as stored, and the default-constructed iterator marks end of file,
// so the whole file comes back as one string.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // the next line opens or measures the file.
  std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
}

// Expected bytes built by hand: little-endian IEEE doubles and int32.
void putDoubleLE(std::string& image, std::size_t at, double d) {
  unsigned char bytes[8];
  std::memcpy(bytes, &d, 8);  // the test machine is little-endian (x86-64)
  // operator[] is unchecked, so the caller must have sized the image to hold at least at + 8
  // bytes.
  for (int i = 0; i < 8; ++i) image[at + i] = static_cast<char>(bytes[i]);
}

// Starting from the blank record keeps every other field at its blank value, so records made here
// differ only in name and density.
MaterialRecord named(const std::string& name, double density = 1000.0) {
  MaterialRecord r = materials::blankMaterial();
  r.Name = name;
  r.Density = density;
  return r;
}

}  // namespace

// Each test gets its own folder, so base files never carry over between tests.
class MaterialBase : public ::testing::Test {
 protected:
  void SetUp() override { path = dir / "Materials.mb"; }

  // A base holding the given records, written through the encoder.
  void makeBase(const std::vector<MaterialRecord>& records) {
    // The base file has no header: records are concatenated, and later tests measure its size in
    // whole multiples of 744 bytes.
    std::string bytes;
    for (const auto& r : records) bytes += materials::encodeMaterialRecord(r);
    writeBytes(path, bytes);
  }
  std::vector<std::pair<std::string, int>> names(const MaterialObject& base) {
    // The seed entry shows whether listNames replaced the list: an open base always leaves only
    // its own names, while a base that failed to open leaves the stale pair in place.
    std::vector<std::pair<std::string, int>> list{{"stale", 99}};
    base.listNames(list);
    return list;
  }

  test_support::TestFolder folder_;
  // Members are initialised in declaration order, so folder_ exists before dir asks it for its
  // path; path is filled in by SetUp.
  fs::path dir = folder_.path(), path;
};

TEST(MaterialRecordImage, MatchesHandBuiltBytes) {
  MaterialRecord r;
  r.Deleted = true;
  r.Name = "Ab";
  r.Density = 7500.0;
  r.MaterialType = 3;
  // Distinct values in each array mean an element written at the wrong offset changes the bytes.
  for (int i = 0; i < 36; ++i) r.C[i] = 100.0 + i;
  for (int i = 0; i < 18; ++i) r.E[i] = -1.0 - i;
  for (int i = 0; i < 9; ++i) r.Eps[i] = 0.5 * i;
  r.LossFactor = 0.0;
  r.YoungModulus = 21.0;
  r.Poisson = 0.3;

  // Starting from all zeros means the padding and the unused double must encode as zeros.
  std::string expected(744, '\0');
  expected[0] = 1;    // Deleted
  expected[1] = 2;    // name length
  expected[2] = 'A';  // name bytes 2..201
  expected[3] = 'b';
  // Bytes 202, 203: padding to the next multiple of 4.
  // Density 7500 = 0x40BD4C0000000000 at 204.
  const unsigned char density[8] = {0, 0, 0, 0, 0, 0x4C, 0xBD, 0x40};
  std::memcpy(expected.data() + 204, density, 8);
  // 3 fits in the low byte; little-endian bytes 213..215 stay zero.
  expected[212] = 3;  // MaterialType, int32 at 212..215
  // C takes 36 doubles from 216 to 504, E takes 18 from 504 to 648, Eps takes 9 from 648 to 720.
  for (int i = 0; i < 36; ++i) putDoubleLE(expected, 216 + 8 * i, 100.0 + i);
  for (int i = 0; i < 18; ++i) putDoubleLE(expected, 504 + 8 * i, -1.0 - i);
  for (int i = 0; i < 9; ++i) putDoubleLE(expected, 648 + 8 * i, 0.5 * i);
  // 720..727: the unused double, 0.
  // YoungModulus 21 = 0x4035000000000000 at 728.
  expected[734] = 0x35;
  // Only the two high bytes of 21.0 are non-zero; little-endian puts them last, at 734 and 735.
  expected[735] = 0x40;
  // Poisson 0.3 = 0x3FD3333333333333 at 736.
  const unsigned char poisson[8] = {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0xD3, 0x3F};
  std::memcpy(expected.data() + 736, poisson, 8);

  const std::string image = materials::encodeMaterialRecord(r);
  ASSERT_EQ(image.size(), 744u);
  // Comparing byte by byte reports the first wrong offset instead of two unreadable strings.
  for (std::size_t i = 0; i < 744; ++i)
    ASSERT_EQ(static_cast<unsigned char>(image[i]), static_cast<unsigned char>(expected[i]))
        << "byte " << i;
  // The decoder must rebuild an equal record from the image, including the padding-free name.
  EXPECT_EQ(materials::decodeMaterialRecord(image), r);
}

TEST(MaterialRecordImage, NegativeTypeIsTwosComplement) {
  MaterialRecord r;
  r.MaterialType = -2;
  const std::string image = materials::encodeMaterialRecord(r);
  EXPECT_EQ(static_cast<unsigned char>(image[212]), 0xFE);
  // -2 as a 32-bit two's complement value is FE FF FF FF; checking the first and last bytes covers
  // sign extension across the field.
  EXPECT_EQ(static_cast<unsigned char>(image[215]), 0xFF);
  EXPECT_EQ(materials::decodeMaterialRecord(image).MaterialType, -2);
}

TEST(MaterialRecordImage, CyrillicNameIsWindows1251AndRoundTrips) {
  MaterialRecord r = materials::blankMaterial();
  r.Name = "Сталь 45";
  // The in-memory name is UTF-8, while the image holds one Windows-1251 byte per character.
  const std::string image = materials::encodeMaterialRecord(r);
  EXPECT_EQ(image[1], 8);  // eight characters, one byte each
  // "С" = 0xD1, "т" = 0xF2, "а" = 0xE0, "л" = 0xEB, "ь" = 0xFC in Windows-1251.
  const unsigned char expected[8] = {0xD1, 0xF2, 0xE0, 0xEB, 0xFC, ' ', '4', '5'};
  EXPECT_EQ(std::memcmp(image.data() + 2, expected, 8), 0);
  EXPECT_EQ(materials::decodeMaterialRecord(image).Name, "Сталь 45");
}

TEST(MaterialRecordImage, NameIsCutTo200Characters) {
  std::string longName;
  // Each "ж" is two UTF-8 bytes, so a cut by bytes would keep only 100 characters; the expected
  // 200 shows the cut counts characters.
  for (int i = 0; i < 250; ++i) longName += "ж";  // 250 characters, 500 UTF-8 bytes
  MaterialRecord r = materials::blankMaterial();
  r.Name = longName;
  const std::string image = materials::encodeMaterialRecord(r);
  EXPECT_EQ(static_cast<unsigned char>(image[1]), 200);
  std::string expected;
  for (int i = 0; i < 200; ++i) expected += "ж";
  EXPECT_EQ(materials::decodeMaterialRecord(image).Name, expected);
}

TEST(MaterialRecordImage, DamagedLengthByteReadsAtMost200Bytes) {
  std::string image = materials::encodeMaterialRecord(named("x"));
  // 255 is beyond the 200-byte name field; decoding clamps it, and the zero bytes after "x" are
  // read as characters too.
  image[1] = static_cast<char>(255);
  EXPECT_EQ(materials::decodeMaterialRecord(image).Name.size(), 200u);
}

TEST(MaterialRecord, BlankRecordAndBlankTest) {
  const MaterialRecord blank = materials::blankMaterial();
  // The blank permittivity is the identity, with 1.0 on the diagonal.
  EXPECT_EQ(blank.Name, "< ? >");
  EXPECT_EQ(blank.eps(0, 0), 1.0);
  EXPECT_EQ(blank.eps(1, 1), 1.0);
  EXPECT_EQ(blank.eps(2, 2), 1.0);
  EXPECT_TRUE(materials::isBlank(blank));

  // What does not matter: name, type, the permittivity diagonal, Deleted.
  MaterialRecord r = blank;
  r.Name = "Латунь";
  r.MaterialType = 3;
  r.eps(1, 1) = 7.0;
  r.Deleted = true;
  // isBlank ignores name, type, Deleted and the diagonal of Eps, so this record still counts as
  // blank.
  EXPECT_TRUE(materials::isBlank(r));

  // Each field that matters makes it non-blank on its own.
  const std::vector<void (*)(MaterialRecord&)> changes = {
      [](MaterialRecord& m) { m.Density = 1; },
      [](MaterialRecord& m) { m.YoungModulus = 1; },
      [](MaterialRecord& m) { m.Poisson = 0.3; },
      [](MaterialRecord& m) { m.c(5, 5) = 1; },
      [](MaterialRecord& m) { m.e(2, 0) = -1; },
      [](MaterialRecord& m) { m.eps(0, 2) = 1e-12; },
      [](MaterialRecord& m) { m.eps(2, 1) = 1e-12; },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    MaterialRecord m = blank;
    // Each change is applied to a fresh copy, so one field alone must make the record non-blank.
    changes[i](m);
    EXPECT_FALSE(materials::isBlank(m)) << "change " << i;
  }
}

TEST_F(MaterialBase, MissingFileIsCreatedEmpty) {
  MaterialObject base;
  base.openBase(path.string());
  EXPECT_TRUE(base.isOpen());
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
  // count is taken from file size, so a new zero-length file holds no records.
  EXPECT_EQ(base.count(), 0);
  EXPECT_TRUE(names(base).empty());
}

TEST_F(MaterialBase, UncreatableFileBehavesAsEmptyBase) {
  MaterialObject base;
  base.openBase((dir / "no_such_folder" / "Materials.mb").string());
  EXPECT_FALSE(base.isOpen());
  EXPECT_EQ(base.count(), 0);
  // A base that did not open leaves the list untouched, and every operation after it returns
  // false.
  EXPECT_EQ(names(base), (std::vector<std::pair<std::string, int>>{{"stale", 99}}));
  EXPECT_FALSE(base.appendBlank());
  MaterialRecord r = named("kept");
  EXPECT_FALSE(base.read(r));
  // A failed read leaves the caller's record as it was.
  EXPECT_EQ(r.Name, "kept");
  EXPECT_FALSE(base.write(r));
  EXPECT_FALSE(base.pack());
}

TEST_F(MaterialBase, ListSkipsDeletedRecordsAndKeepsRecordNumbers) {
  MaterialRecord b = named("B");
  b.Deleted = true;
  makeBase({named("A"), b, named("C"), named("D"), named("E")});
  MaterialObject base;
  base.openBase(path.string());
  EXPECT_EQ(base.count(), 5);
  // Record numbers are file positions: deleted B at 1 is skipped but still counted, so C keeps 2.
  EXPECT_EQ(names(base),
            (std::vector<std::pair<std::string, int>>{{"A", 0}, {"C", 2}, {"D", 3}, {"E", 4}}));
}

TEST_F(MaterialBase, SelectIgnoresNumbersOutOfRange) {
  makeBase({named("A"), named("B"), named("C")});
  MaterialObject base;
  base.openBase(path.string());
  base.select(2);
  EXPECT_EQ(base.current(), 2);
  for (int bad : {-1, 3, 1000}) {
    base.select(bad);
    // Numbers outside 0..count-1 are ignored and the previous selection stays.
    EXPECT_EQ(base.current(), 2);
  }
  base.select(0);
  base.selectLast();
  // selectLast goes to count - 1, here 2.
  EXPECT_EQ(base.current(), 2);
}

TEST_F(MaterialBase, WriteReadAndMarkDeleted) {
  makeBase({named("A"), named("B"), named("C")});
  MaterialObject base;
  base.openBase(path.string());
  MaterialRecord r = named("Пьезокерамика ЦТС-19", 7280.0);
  r.MaterialType = 3;
  r.c(0, 0) = 1.1e11;
  r.e(2, 2) = 15.1;
  base.select(1);
  ASSERT_TRUE(base.write(r));
  // write replaces the current record in place, so the file stays three records long.
  EXPECT_EQ(fs::file_size(path), 3u * 744);

  MaterialObject again;
  // A second object reads the file again, proving the write reached disk.
  again.openBase(path.string());
  again.select(1);
  MaterialRecord back;
  ASSERT_TRUE(again.read(back));
  EXPECT_EQ(back, r);

  // markDeleted only sets the Deleted flag of the current record; its bytes and name stay
  // readable.
  again.markDeleted();
  EXPECT_EQ(names(again), (std::vector<std::pair<std::string, int>>{{"A", 0}, {"C", 2}}));
  ASSERT_TRUE(again.read(back));
  EXPECT_TRUE(back.Deleted);
  EXPECT_EQ(back.Name, r.Name);
}

TEST_F(MaterialBase, AppendBlankKeepsCurrent) {
  makeBase({named("A")});
  MaterialObject base;
  base.openBase(path.string());
  ASSERT_TRUE(base.appendBlank());
  EXPECT_EQ(base.count(), 2);
  // appendBlank adds at the end without moving the selection from record 0.
  EXPECT_EQ(base.current(), 0);
  base.selectLast();
  MaterialRecord r;
  ASSERT_TRUE(base.read(r));
  EXPECT_EQ(r, materials::blankMaterial());
}

TEST_F(MaterialBase, PackMovesLiveRecordsForwardAndShortensTheFile) {
  MaterialRecord b = named("B");
  b.Deleted = true;
  MaterialRecord d = named("D");
  d.Deleted = true;
  makeBase({named("A", 1.0), b, named("C", 3.0), d, named("E", 5.0)});
  MaterialObject base;
  base.openBase(path.string());
  ASSERT_TRUE(base.pack());
  EXPECT_EQ(fs::file_size(path), 3u * 744);
  // Pack keeps the order of the live records and writes them unchanged, so the file equals their
  // plain encodings.
  EXPECT_EQ(readBytes(path), materials::encodeMaterialRecord(named("A", 1.0)) +
                                 materials::encodeMaterialRecord(named("C", 3.0)) +
                                 materials::encodeMaterialRecord(named("E", 5.0)));
  // After packing, record numbers are the new positions 0..2.
  EXPECT_EQ(names(base), (std::vector<std::pair<std::string, int>>{{"A", 0}, {"C", 1}, {"E", 2}}));
}

TEST_F(MaterialBase, PackOfAllDeletedLeavesAnEmptyBase) {
  MaterialRecord a = named("A");
  a.Deleted = true;
  makeBase({a, a});
  MaterialObject base;
  base.openBase(path.string());
  ASSERT_TRUE(base.pack());
  EXPECT_EQ(base.count(), 0);
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(MaterialBase, TruncatedFileCountsWholeRecordsOnly) {
  std::string bytes =
      materials::encodeMaterialRecord(named("A")) + materials::encodeMaterialRecord(named("B"));
  bytes += materials::encodeMaterialRecord(named("C")).substr(0, 300);
  writeBytes(path, bytes);
  MaterialObject base;
  base.openBase(path.string());
  EXPECT_EQ(base.count(), 2);
  EXPECT_EQ(base.trailingBytes(), 300u);
  EXPECT_EQ(names(base), (std::vector<std::pair<std::string, int>>{{"A", 0}, {"B", 1}}));
  base.select(2);
  // Record 2 would lie in the partial tail, so select ignores it and current stays at 0.
  EXPECT_EQ(base.current(), 0);

  // A new record starts on a record boundary: the partial bytes are dropped.
  ASSERT_TRUE(base.appendBlank());
  EXPECT_EQ(base.count(), 3);
  // The new record is written at 2 × 744, over the 300 partial bytes, so the file ends at 3 × 744
  // instead of 2 × 744 + 300 + 744.
  EXPECT_EQ(fs::file_size(path), 3u * 744);
  base.selectLast();
  MaterialRecord r;
  ASSERT_TRUE(base.read(r));
  EXPECT_EQ(r.Name, "< ? >");
}

TEST_F(MaterialBase, FileShorterThanOneRecordIsEmpty) {
  writeBytes(path, std::string(743, '\x01'));
  MaterialObject base;
  base.openBase(path.string());
  EXPECT_TRUE(base.isOpen());
  EXPECT_EQ(base.count(), 0);
  EXPECT_TRUE(names(base).empty());
  MaterialRecord r;
  EXPECT_FALSE(base.read(r));
  // Packing a base with no whole records truncates it to zero, dropping the stray bytes.
  ASSERT_TRUE(base.pack());
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(MaterialBase, FileOfMoreRecordsThanAnyBaseIsNotOpened) {
  // Sparse files: the limit itself opens, one record more does not.
  writeBytes(path, "");
  // resize_file pads with zeros; the product is formed in uintmax_t so it cannot overflow int.
  fs::resize_file(path, std::uintmax_t{materials::kMaxMaterialRecords} * 744);
  MaterialObject atLimit;
  atLimit.openBase(path.string());
  EXPECT_TRUE(atLimit.isOpen());
  EXPECT_FALSE(atLimit.tooLarge());
  EXPECT_EQ(atLimit.count(), materials::kMaxMaterialRecords);

  fs::resize_file(path, std::uintmax_t{materials::kMaxMaterialRecords + 1} * 744);
  MaterialObject beyond;
  beyond.openBase(path.string());
  EXPECT_FALSE(beyond.isOpen());
  EXPECT_TRUE(beyond.tooLarge());
  EXPECT_EQ(beyond.count(), 0);
  EXPECT_EQ(names(beyond), (std::vector<std::pair<std::string, int>>{{"stale", 99}}));
  EXPECT_FALSE(beyond.appendBlank());
  // A base refused as too large never writes, so the file size is unchanged.
  EXPECT_EQ(fs::file_size(path), std::uintmax_t{materials::kMaxMaterialRecords + 1} * 744);
}

TEST_F(MaterialBase, NameDifferingInCaseOpensTheExistingFile) {
  makeBase({named("A")});
  MaterialObject base;
  base.openBase((dir / "MATERIALS.MB").string());
  // A count of 1 shows the existing record was read through the upper-case name.
  EXPECT_EQ(base.count(), 1);
  // This fails only if both names exist as different files, so opening must not create a second
  // base beside the first.
  EXPECT_FALSE(fs::exists(dir / "MATERIALS.MB") && fs::exists(path) &&
               !fs::equivalent(dir / "MATERIALS.MB", path));
}
