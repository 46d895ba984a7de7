#pragma once
// The model's lists. Every list keeps a placeholder item in slot 0; real
// items occupy slots 1 to Count()-1, and numbers stored in records are slot
// numbers. Vertex and edge deletion leaves an empty slot (get() returns
// nullptr) until compact() is called, so the slot numbers of the other items
// stay valid; element and area deletion removes the slot at once.
//
// The list owns its records. replace() frees the old record of a slot.
#include <memory>
#include <vector>

#include "model/records.h"

namespace model {

/// Shared storage of the four record lists.
template <class Record>
class SlotList {
 public:
  /// Number of slots, the placeholder and empty slots included.
  int Count() const { return static_cast<int>(items_.size()); }
  /// The record in slot i; nullptr when i is out of range or the slot is empty.
  Record* get(int i) const {
    return inRange(i) ? items_[static_cast<std::size_t>(i)].get() : nullptr;
  }
  /// Deletes every record and empties the list.
  void clear() {
    items_.clear();
    items_.shrink_to_fit();
  }
  /// Removes the empty slots; later items move down.
  void compact();
  /// Appends a record (used by readers and the triangulator); returns its slot.
  int append(std::unique_ptr<Record> record) {
    items_.push_back(std::move(record));
    return Count() - 1;
  }

 protected:
  bool inRange(int i) const { return i >= 0 && i < Count(); }
  std::vector<std::unique_ptr<Record>> items_;
};

template <class Record>
void SlotList<Record>::compact() {
  std::erase_if(items_, [](const std::unique_ptr<Record>& item) { return !item; });
}

class Vertex_List : public SlotList<VertexRecord> {
 public:
  /// Display attributes (colours 0x00BBGGRR).
  int Attr1 = 3;
  int Attr2 = 0;
  int PointColor = 0x000000;          ///< unselected point
  int SelectedPointColor = 0x0000FF;  ///< selected point (red)
  int LabelBackColor = 0x00FFFF;      ///< label background (yellow)
  int LabelTextColor = 0x000000;      ///< label text

  int add(long double x, long double y, long double z);
  int add(long double x, long double y, long double z, const VertexProps& props);
  /// Frees the record of slot i and leaves the slot empty (0 <= i < Count).
  void remove(int i);
  void setProps(int i, const VertexRecord& source);
  /// First vertex in slots 1..Count-1 with exactly these coordinates; adds
  /// one when none matches and addIfMissing is set; -1 otherwise.
  int find(long double x, long double y, long double z, bool addIfMissing);
  /// Normal of vertex i from an edge record: side 2 reverses it.
  void setNormalFromEdge(int i, int side, const EdgeRecord& edge);
  /// Number of occupied slots among 1..k when slot k is occupied, else 0.
  int countLive(int k) const;
  /// Stores a copy of the whole record in slot i (1 <= i < Count), freeing
  /// the record held there.
  void replace(int i, const VertexRecord& record);
};

class Edge_List : public SlotList<EdgeRecord> {
 public:
  int Attr1 = 0;
  int EdgeColor = 0x000000;          ///< unselected edge
  int SelectedEdgeColor = 0x0000FF;  ///< selected edge (red)
  int UnusedColor = 0x333333;

  /// Appends the edge (start, end) unless that ordered pair exists in slots
  /// 1..Count-1; returns the new slot, or -1 when nothing was added.
  int add(int start, int end);
  int add(int start, int end, const EdgeProps& props);
  /// First edge in slots 1..Count-1 with exactly this ordered pair, or -1.
  int find(int start, int end) const;
  void remove(int i);
  void setProps(int i, const EdgeRecord& source);
};

class Element_List : public SlotList<ElementRecord> {
 public:
  int Attr1 = 0;
  int add(const ElementRecord& element);
  /// Frees the record and removes the slot.
  void remove(int i);
};

class Composite_List : public SlotList<SubAreaPoint> {
 public:
  /// Appends an area with the defaults (DOF Ux, Uy, Phi active, MaxArea 10);
  /// an empty name becomes "Отверстие N" / "Область N" with N = Count before
  /// the append.
  int addPoint(bool isHole, const std::string& name, long double x, long double y);
  /// Appends an area with every field given; same name rule, MaterialName is
  /// set to "Материал не задан".
  int addArea(const SubAreaPoint& area);
  /// Frees the record and removes the slot.
  void remove(int i);
};

}  // namespace model
