/*
 * Implements the four lists on top of SlotList. Vertex and edge removal only empties a slot, and
 * countLive gives the number a vertex will have once compact() closes the gaps. Element and area
 * removal erases the slot, which shifts every later slot down by one. Lookups scan from slot 1, so
 * the placeholder never matches, and they skip empty slots.
 */
#include "model/lists.h"

#include <cmath>
#include <utility>

namespace model {

// ---------------------------------------------------------------- Vertex_List

int Vertex_List::add(long double x, long double y, long double z) {
  return add(x, y, z, VertexProps{});
}

int Vertex_List::add(long double x, long double y, long double z, const VertexProps& props) {
  auto record = std::make_unique<VertexRecord>();
  record->X = x;
  record->Y = y;
  record->Z = z;
  record->Props = props;
  return append(std::move(record));
}

void Vertex_List::remove(int i) {
  if (inRange(i)) items_[static_cast<std::size_t>(i)].reset();
}

void Vertex_List::setProps(int i, const VertexRecord& source) {
  // Only Props is copied: coordinates and the other fields of the target stay as they are. An
  // empty or out-of-range slot is left alone.
  if (VertexRecord* target = get(i)) target->Props = source.Props;
}

int Vertex_List::find(long double x, long double y, long double z, bool addIfMissing) {
  // Coordinates are compared exactly, so values that differ only by rounding count as different
  // vertices.
  for (int i = 1; i < Count(); ++i) {
    const VertexRecord* v = get(i);
    if (v && v->X == x && v->Y == y && v->Z == z) return i;
  }
  // A vertex added here gets default props, and its new slot is returned.
  return addIfMissing ? add(x, y, z) : -1;
}

void Vertex_List::setNormalFromEdge(int i, int side, const EdgeRecord& edge) {
  VertexRecord* v = get(i);
  // Count() <= 1 means only the placeholder exists.
  if (!v || Count() <= 1) return;
  VertexProps& p = v->Props;
  const VertexRecord* s = get(edge.Start);
  const VertexRecord* t = get(edge.End);
  if (!s || !t) {  // an edge whose ends are gone has no direction
    p.NormalX = p.NormalY = 0;
    return;
  }
  // The normal is (t - s) turned a quarter turn. Example: s=(0,0), t=(2,0) gives (0,-2), which
  // normalises to (0,-1); side 2 gives (0,1).
  long double nx = -(s->Y - t->Y);
  long double ny = s->X - t->X;
  if (side == 2) {
    nx = -nx;
    ny = -ny;
  }
  const long double length = std::sqrt(nx * nx + ny * ny);
  // For a zero-length edge, nx and ny are already 0, so skipping the division leaves the normal at
  // (0,0).
  if (length != 0) {
    nx /= length;
    ny /= length;
  }
  // Overflow or invalid operands (infinite coordinates, squares beyond the
  // range) count as a floating-point error: the normal becomes 0.
  if (!std::isfinite(length) || !std::isfinite(nx) || !std::isfinite(ny)) nx = ny = 0;
  p.NormalX = nx;
  p.NormalY = ny;
}

int Vertex_List::countLive(int k) const {
  if (k < 1 || k >= Count() || !get(k)) return 0;
  int live = 0;
  // Example: slots 1, 2 and 4 occupied and 3 empty give countLive(4) = 3, the slot vertex 4 moves
  // to after compact(); deleteVertex renumbers edges this way before compacting.
  for (int i = 1; i <= k; ++i)
    if (get(i)) ++live;
  return live;
}

void Vertex_List::replace(int i, const VertexRecord& record) {
  if (i < 1 || i >= Count()) return;
  // Assigning the new unique_ptr frees the old record; an empty slot is filled the same way.
  items_[static_cast<std::size_t>(i)] = std::make_unique<VertexRecord>(record);
}

// ------------------------------------------------------------------ Edge_List

int Edge_List::add(int start, int end) {
  return add(start, end, EdgeProps{});
}

int Edge_List::add(int start, int end, const EdgeProps& props) {
  // Pairs are ordered, so (a,b) and (b,a) can both exist.
  if (find(start, end) != -1) return -1;
  auto record = std::make_unique<EdgeRecord>();
  record->Start = start;
  record->End = end;
  record->Props = props;
  return append(std::move(record));
}

int Edge_List::find(int start, int end) const {
  for (int i = 1; i < Count(); ++i) {
    const EdgeRecord* e = get(i);
    if (e && e->Start == start && e->End == end) return i;
  }
  return -1;
}

void Edge_List::remove(int i) {
  if (inRange(i)) items_[static_cast<std::size_t>(i)].reset();
}

void Edge_List::setProps(int i, const EdgeRecord& source) {
  if (EdgeRecord* target = get(i)) target->Props = source.Props;
}

// --------------------------------------------------------------- Element_List

int Element_List::add(const ElementRecord& element) {
  return append(std::make_unique<ElementRecord>(element));
}

void Element_List::remove(int i) {
  // Slots after i move down by one, so any stored element number above i then refers to the next
  // element.
  if (inRange(i)) items_.erase(items_.begin() + i);
}

// ------------------------------------------------------------- Composite_List

namespace {

std::string defaultAreaName(bool isHole, int count) {
  // count is Count() before the append, so the number in the name equals the new slot; the
  // placeholder built by Object_2D::clear gets 0.
  return std::string(isHole ? "Отверстие " : "Область ") + std::to_string(count);
}

}  // namespace

int Composite_List::addPoint(bool isHole, const std::string& name, long double x, long double y) {
  auto area = std::make_unique<SubAreaPoint>();
  area->X = x;
  area->Y = y;
  area->IsHole = isHole;
  // The other fields keep the defaults of SubAreaPoint.
  area->Name = name.empty() ? defaultAreaName(isHole, Count()) : name;
  return append(std::move(area));
}

int Composite_List::addArea(const SubAreaPoint& area) {
  auto record = std::make_unique<SubAreaPoint>(area);
  if (record->Name.empty()) record->Name = defaultAreaName(record->IsHole, Count());
  // This overwrites any material name the copied area carried.
  record->MaterialName = kNoMaterialName;
  return append(std::move(record));
}

void Composite_List::remove(int i) {
  if (inRange(i)) items_.erase(items_.begin() + i);
}

}  // namespace model
