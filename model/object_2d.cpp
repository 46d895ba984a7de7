#include "model/object_2d.h"

#include <fstream>

#include "model/number_text.h"
#include "platform/caseless_file.h"

namespace model {

Object_2D::Object_2D() {
  clear();
}

void Object_2D::clear() {
  Vertices.clear();
  Edges.clear();
  Areas.clear();
  Comments.clear();
  Nodes.clear();
  MeshEdges.clear();
  Elements.clear();
  // The slot-0 placeholders; the hole is named "Отверстие 0".
  Vertices.add(0, 0, 0);
  Edges.add(0, 0);
  Areas.addPoint(true, "", 0, 0);
}

void Object_2D::deleteSelectedVertices() {
  // From the highest slot down: renumbering after one deletion never
  // disturbs a slot still to be visited.
  for (int n = Vertices.Count() - 1; n >= 1; --n) {
    const VertexRecord* v = Vertices.get(n);
    if (v && v->Selected) deleteVertex(n);
  }
  Vertices.compact();
  Edges.compact();
}

void Object_2D::deleteSelectedEdges() {
  for (int i = 1; i < Edges.Count(); ++i)
    if (const EdgeRecord* e = Edges.get(i); e && e->Selected) Edges.remove(i);
  Edges.compact();
}

int Object_2D::addNewArea(long double x, long double y) {
  const int slot = Areas.addPoint(false, kNewAreaName, x, y);
  SubAreaPoint* area = Areas.get(slot);
  area->MaterialName = kNoMaterialName;
  area->Color = kNewAreaColor;
  return slot;
}

void Object_2D::deleteVertex(int k) {
  if (k < 1 || k >= Vertices.Count()) return;  // the placeholder is never deleted
  Vertices.remove(k);
  for (int i = 1; i < Edges.Count(); ++i) {
    EdgeRecord* e = Edges.get(i);
    if (!e) continue;
    if (e->Start == k || e->End == k) {
      Edges.remove(i);
      continue;
    }
    e->Start = Vertices.countLive(e->Start);
    e->End = Vertices.countLive(e->End);
  }
  Vertices.compact();
}

namespace {

/// Longest result line accepted: one number and the rest of its columns.
constexpr std::size_t kMaxResultLineBytes = std::size_t{1} << 20;

/// Reads one line (without its LF) of at most kMaxResultLineBytes; false at
/// the end of the file or for a longer line, so that a damaged file cannot
/// make the reader hold more than one bounded line.
bool readBoundedLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  int ch = buffer->sbumpc();
  if (ch == std::char_traits<char>::eof()) return false;
  for (; ch != std::char_traits<char>::eof() && ch != '\n'; ch = buffer->sbumpc()) {
    if (line.size() >= kMaxResultLineBytes) return false;
    line.push_back(static_cast<char>(ch));
  }
  return true;
}

}  // namespace

bool Object_2D::loadNodalResult(const std::string& fileName, int slot) {
  if (slot < 1 || slot > kResultSlots) return false;
  std::ifstream in(platform::resolveCaseless(fileName), std::ios::binary);
  if (!in) return false;
  // All values are read first, so a short or malformed file changes nothing.
  std::vector<double> values;
  std::string line;
  while (static_cast<int>(values.size()) + 1 < Nodes.Count() && readBoundedLine(in, line)) {
    std::optional<double> value = firstNumberOfLine(line);
    if (value) {
      values.push_back(*value);
    } else if (!isBlankLine(line)) {
      return false;
    }
  }
  if (static_cast<int>(values.size()) + 1 < Nodes.Count()) return false;
  for (int i = 1; i < Nodes.Count(); ++i)
    if (VertexRecord* node = Nodes.get(i))
      node->Results[static_cast<std::size_t>(slot)] = values[i - 1];
  return true;
}

}  // namespace model
