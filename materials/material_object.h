#pragma once
// Accessor of the materials base "Materials.mb": a file of whole 744-byte
// material records back to back, no header. A record's number is its
// position from 0, deleted records included. Each operation opens the file,
// does its work and closes it again.
#include <string>
#include <utility>
#include <vector>

#include "materials/material_record.h"

namespace materials {

/// Most records a base may hold. Real bases hold tens of materials; a larger
/// file is taken for a damaged or foreign one and not opened, so that listing
/// its names cannot take unbounded time and memory.
inline constexpr int kMaxMaterialRecords = 100000;

class MaterialObject {
 public:
  /// Stores the name, current := 0, creates the file empty when it does not
  /// exist. The open flag tells whether creating or opening succeeded; a file
  /// of more than kMaxMaterialRecords records is not opened (tooLarge()).
  void openBase(const std::string& fileName);
  bool isOpen() const { return open_; }
  /// The last openBase() met a file of more than kMaxMaterialRecords records.
  bool tooLarge() const { return tooLarge_; }
  const std::string& fileName() const { return fileName_; }

  /// Number of whole records (0 when not open).
  int count() const;
  /// Bytes at the end of the file that do not make a whole record (a
  /// damaged base); they are ignored by every operation.
  std::size_t trailingBytes() const;
  int current() const { return current_; }
  /// current := i when open and 0 <= i < count(); otherwise nothing changes.
  void select(int i);
  void selectLast();
  /// Copies record `current` into `record`; false when there is none.
  bool read(MaterialRecord& record) const;
  /// Overwrites record `current`; false when there is none or writing failed.
  bool write(const MaterialRecord& record);
  /// Appends a blank record; current is not changed.
  bool appendBlank();
  /// Marks record `current` deleted.
  void markDeleted();
  /// (name, record number) of every live record, in file order. Leaves the
  /// list untouched when the base is not open.
  void listNames(std::vector<std::pair<std::string, int>>& list) const;
  /// Moves every live record, in order, to the front and shortens the file
  /// to them.
  bool pack();

 private:
  bool open_ = false;
  bool tooLarge_ = false;
  std::string fileName_;
  int current_ = 0;
};

/// Serialises a record to its exact 744-byte little-endian file image
/// (name in Windows-1251, cut to 200 characters).
std::string encodeMaterialRecord(const MaterialRecord& record);
/// Reads a record from a 744-byte file image.
MaterialRecord decodeMaterialRecord(const std::string& image);

}  // namespace materials
