#include "model/shape_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_set>
#include <vector>

#include "model/number_text.h"
#include "model/string_parser.h"
#include "platform/caseless_file.h"
#include "platform/io_error.h"
#include "platform/text_encoding.h"

namespace model {
namespace {

constexpr int kMaxAreaNameChars = 255;
constexpr int kMinApproxStep = 1;
constexpr int kMaxApproxStep = 100;
constexpr int kOldFileAreaColor = 0xFF0000;
constexpr std::size_t kListedLinesAtMost = 20;
/// Largest record count a section may declare: ten million vertices or
/// edges take a few gigabytes, so memory limits a real model long before;
/// a larger count is a damaged file.
constexpr int kMaxSectionRecords = 10000000;

// ------------------------------------------------------------------ reading

/// What the reader met that the user should know about besides the format
/// messages: edges dropped for naming missing vertices, sections cut off by
/// the end of the file.
struct ReadReport {
  std::vector<std::string> droppedEdges;  ///< "строка L (вершины S - E)"
  std::vector<std::string> cutSections;

  std::string text(const std::string& fileName, int vertexCount) const {
    std::string out;
    if (!droppedEdges.empty()) {
      out += "Файл " + fileName + ": рёбра, ссылающиеся на несуществующие вершины (в модели " +
             std::to_string(vertexCount) + " вершин), не загружены: ";
      for (std::size_t i = 0; i < droppedEdges.size() && i < kListedLinesAtMost; ++i)
        out += (i ? ", " : "") + droppedEdges[i];
      if (droppedEdges.size() > kListedLinesAtMost)
        out += " и ещё " + std::to_string(droppedEdges.size() - kListedLinesAtMost);
      out += ".";
    }
    for (const std::string& cut : cutSections) out += (out.empty() ? "" : "\n") + cut;
    return out;
  }
};

double real(StringParser& p, int i) {
  return p.token(i).RealValue;
}
int integer(StringParser& p, int i) {
  return p.token(i).IntValue;
}
bool boolean(StringParser& p, int i) {
  return p.token(i).BoolValue;
}

std::string firstTokenText(StringParser& p) {
  return p.token(1).Text;
}

/// Reads a section's count line, then up to that many record lines, calling
/// `record` after each. The count is only an upper bound: reading stops early
/// at the end of the file (noted in the report) and nothing is allocated by
/// it. A count beyond kMaxSectionRecords is refused with a message (false),
/// since even blank record lines each become a record in memory.
template <class OnRecord>
bool readRecords(StringParser& p, const char* section, platform::UserMessages& messages,
                 ReadReport& report, OnRecord record) {
  p.readLine();
  const int count = p.token(1).IntValue;
  if (count > kMaxSectionRecords) {
    messages.show(p.fileName(),
                  "Файл " + p.fileName() + ", строка " + std::to_string(p.lineNumber()) +
                      ": в разделе " + section + " объявлено записей " + std::to_string(count) +
                      ", допустимо не больше " + std::to_string(kMaxSectionRecords) + ".");
    return false;
  }
  for (int done = 0; done < count; ++done) {
    if (p.eof()) {
      report.cutSections.push_back("Файл " + p.fileName() + " обрывается в разделе " + section +
                                   ": объявлено записей " + std::to_string(count) + ", прочитано " +
                                   std::to_string(done) + ".");
      break;
    }
    p.readLine();
    record();
  }
  return true;
}

void readVertex(StringParser& p, Object_2D& model) {
  VertexProps props;
  props.Unx = real(p, 5);
  props.Uty = real(p, 6);
  props.Fnx = real(p, 7);
  props.Fty = real(p, 8);
  props.UnxKind = integer(p, 9);
  props.UtyKind = integer(p, 10);
  props.FnxKind = integer(p, 11);
  props.FtyKind = integer(p, 12);
  model.Vertices.add(real(p, 2), real(p, 3), real(p, 4), props);
}

/// (start, end) pairs already in the edge list, to drop repeated lines
/// without a linear search per line.
using EdgePairs = std::unordered_set<std::uint64_t>;

std::uint64_t pairKey(int start, int end) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(start)) << 32) |
         static_cast<std::uint32_t>(end);
}

void readEdge(StringParser& p, Object_2D& model, EdgePairs& pairs, ReadReport& report) {
  const int start = integer(p, 2);
  const int end = integer(p, 3);
  const int vertexSlots = model.Vertices.Count();
  if (start < 1 || start >= vertexSlots || end < 1 || end >= vertexSlots) {
    report.droppedEdges.push_back("строка " + std::to_string(p.lineNumber()) + " (вершины " +
                                  std::to_string(start) + " - " + std::to_string(end) + ")");
    return;
  }
  EdgeProps e;
  e.IsBezier = integer(p, 4) == 2;
  e.Un_s1 = real(p, 5);
  e.Un_s2 = real(p, 6);
  e.Ut_s1 = real(p, 7);
  e.Ut_s2 = real(p, 8);
  e.Phi_s1 = e.Phi_s2 = real(p, 9);
  e.SigmaN_s1 = real(p, 10);
  e.SigmaN_s2 = real(p, 11);
  e.SigmaT_s1 = real(p, 12);
  e.SigmaT_s2 = real(p, 13);
  e.Dn_s1 = real(p, 14);
  e.Dn_s2 = real(p, 15);
  e.ContactNum = integer(p, 16);
  e.Un = boolean(p, 17);
  e.Ut = boolean(p, 18);
  e.PhiKind = integer(p, 19);
  e.SigmaNKind = integer(p, 20);
  e.SigmaTKind = integer(p, 21);
  e.Dn = boolean(p, 22);
  if (e.IsBezier) {
    e.Fx1 = real(p, 23);
    e.Fy1 = real(p, 24);
    e.Fx2 = real(p, 25);
    e.Fy2 = real(p, 26);
    // Picking walks ApproxStep + 1 pieces: a hostile value must not stall it.
    e.ApproxStep = std::clamp(integer(p, 27), kMinApproxStep, kMaxApproxStep);
  }
  // A repeated (start, end) pair is dropped, as Edge_List::add does.
  if (!pairs.insert(pairKey(start, end)).second) return;
  auto record = std::make_unique<EdgeRecord>();
  record->Start = start;
  record->End = end;
  record->Props = e;
  model.Edges.append(std::move(record));
}

void readArea(StringParser& p, Object_2D& model, double version) {
  SubAreaPoint a;
  a.X = real(p, 1);
  a.Y = real(p, 2);
  a.Z = 0;
  a.Angle = real(p, 3);
  a.Ux = integer(p, 4);
  a.Uy = integer(p, 5);
  a.Uz = integer(p, 6);
  a.Phi = integer(p, 7);
  a.Psi = integer(p, 8);
  a.Thau = integer(p, 9);
  a.IsHole = false;
  a.MaxArea = 0;
  a.MaterialIndex = -1;
  std::string materialName = kNoMaterialName;
  if (version >= 4.0) {
    a.Color = integer(p, 10);
    a.Name = platform::utf8Left(p.rawToken(11), kMaxAreaNameChars);
    if (!p.rawToken(12).empty()) materialName = p.rawToken(12);
    // The element size limit of the area, written only when one is set.
    if (p.tokenCount() >= 13) a.MaxArea = real(p, 13);
  } else {
    a.Color = kOldFileAreaColor;
    a.Name = "Area " + std::to_string(model.Areas.Count());
  }
  a.Material = materials::blankMaterial();
  a.Material.Name = platform::utf8Left(materialName, materials::kMaterialNameCapacity);
  const int slot = model.Areas.addArea(a);
  model.Areas.get(slot)->MaterialName = materialName;
}

/// The grammar of the file, section by section. Returns the success flag.
bool readShape(StringParser& p, Object_2D& model, platform::UserMessages& messages,
               ReadReport& report) {
  const std::string& caption = p.fileName();
  if (p.eof()) {
    messages.show(caption, kCorruptShapeFileMessage);
    return false;
  }
  p.readLine();
  if (p.currentLine() != kShapeFileHeader) {
    messages.show(caption, kCorruptShapeFileMessage);
    return false;
  }
  p.readLine();
  const AbstractData versionToken = p.token(1);
  const double version = versionToken.RealValue;
  // "from 3.29 on": the margin keeps 3.29 itself, whose binary value lies
  // a hair below the decimal one.
  if (version < 3.29 - 1e-9) {
    messages.show(caption, "Устаревшая версия формата SDO: " + versionToken.Text +
                               ". Воспользуйтесь конвертором.");
    return false;
  }

  p.readLine();
  const std::string vertexKeyword = firstTokenText(p);
  model.clear();
  if (vertexKeyword != "$VERTEX") {
    messages.show(caption, kNoVerticesMessage);
    return false;
  }
  if (!readRecords(p, "$Vertex", messages, report, [&] { readVertex(p, model); })) return false;

  p.readLine();
  if (firstTokenText(p) != "$EDGE") {
    messages.show(caption, kNoEdgesMessage);
    return false;
  }
  EdgePairs pairs;
  if (!readRecords(p, "$Edge", messages, report, [&] { readEdge(p, model, pairs, report); }))
    return false;

  p.readLine();
  std::string keyword = firstTokenText(p);
  if (keyword == "$HOLES") {
    const bool counted = readRecords(p, "$Holes", messages, report, [&] {
      model.Areas.addPoint(true, "", real(p, 1), real(p, 2));
    });
    if (!counted) return false;
    p.readLine();
    keyword = firstTokenText(p);
  }
  if (keyword == "$AREAS") {
    if (!readRecords(p, "$Areas", messages, report, [&] { readArea(p, model, version); }))
      return false;
    p.readLine();  // the line after the areas is not used
  }
  return true;
}

// ------------------------------------------------------------------ writing

/// Quoted texts cannot hold the quote character or a line break: both would
/// break the line's fields on reading, so they are replaced.
std::string quotable(const std::string& text) {
  std::string out = text;
  for (char& ch : out) {
    if (ch == '"') ch = '\'';
    if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
  }
  return out;
}

class LineWriter {
 public:
  LineWriter& integer(long long value) { return field(std::to_string(value)); }
  LineWriter& real(long double value) { return field(formatReal23(value)); }
  LineWriter& flag(bool value) { return field(value ? "1" : "0"); }
  LineWriter& quoted(const std::string& text) {
    std::string q(1, '"');
    q += quotable(text);
    q += '"';
    return field(q);
  }
  LineWriter& raw(const std::string& text) {
    line_ += text;
    return *this;
  }
  /// Ends the record: one line with CR LF.
  void end(std::string& out) {
    out += line_;
    out += "\r\n";
    line_.clear();
  }

 private:
  LineWriter& field(const std::string& text) {
    if (!line_.empty()) line_ += ' ';
    line_ += text;
    return *this;
  }
  std::string line_;
};

void writeLine(std::string& out, const std::string& text) {
  out += text + "\r\n";
}

/// Numbers of the occupied vertex slots by their position among them, so a
/// list that still holds empty slots is written consistently; 0 for an
/// empty or out-of-range slot.
class VertexNumbers {
 public:
  explicit VertexNumbers(const Vertex_List& vertices)
      : number_(static_cast<std::size_t>(std::max(vertices.Count(), 1)), 0) {
    for (int i = 1; i < vertices.Count(); ++i)
      if (vertices.get(i)) number_[static_cast<std::size_t>(i)] = ++count_;
  }
  int count() const { return count_; }
  int operator()(int slot) const {
    return slot >= 1 && slot < static_cast<int>(number_.size())
               ? number_[static_cast<std::size_t>(slot)]
               : 0;
  }

 private:
  std::vector<int> number_;
  int count_ = 0;
};

void writeVertices(const Vertex_List& vertices, const VertexNumbers& numberOf, std::string& out) {
  writeLine(out, "$Vertex");
  writeLine(out, std::to_string(numberOf.count()));
  LineWriter w;
  for (int i = 1; i < vertices.Count(); ++i) {
    const VertexRecord* v = vertices.get(i);
    if (!v) continue;
    const VertexProps& p = v->Props;
    w.integer(numberOf(i)).real(v->X).real(v->Y).real(v->Z);
    w.real(p.Unx).real(p.Uty).real(p.Fnx).real(p.Fty);
    w.integer(p.UnxKind).integer(p.UtyKind).integer(p.FnxKind).integer(p.FtyKind).end(out);
  }
}

/// Edges whose ends are gone are left out.
void writeEdges(const Edge_List& edgeList, const VertexNumbers& numberOf, std::string& out) {
  std::vector<const EdgeRecord*> edges;
  for (int i = 1; i < edgeList.Count(); ++i) {
    const EdgeRecord* e = edgeList.get(i);
    if (e && numberOf(e->Start) && numberOf(e->End)) edges.push_back(e);
  }
  writeLine(out, "$Edge");
  writeLine(out, std::to_string(edges.size()));
  LineWriter w;
  for (std::size_t k = 0; k < edges.size(); ++k) {
    const EdgeRecord& e = *edges[k];
    const EdgeProps& p = e.Props;
    w.integer(static_cast<long long>(k) + 1).integer(numberOf(e.Start)).integer(numberOf(e.End));
    w.integer(p.IsBezier ? 2 : 0);
    w.real(p.Un_s1).real(p.Un_s2).real(p.Ut_s1).real(p.Ut_s2).real(p.Phi_s1);
    w.real(p.SigmaN_s1).real(p.SigmaN_s2).real(p.SigmaT_s1).real(p.SigmaT_s2);
    w.real(p.Dn_s1).real(p.Dn_s2).integer(p.ContactNum).flag(p.Un).flag(p.Ut);
    w.integer(p.PhiKind).integer(p.SigmaNKind).integer(p.SigmaTKind).flag(p.Dn);
    if (p.IsBezier) w.real(p.Fx1).real(p.Fy1).real(p.Fx2).real(p.Fy2).integer(p.ApproxStep);
    w.end(out);
  }
}

/// Holes, then areas; a 3.3 area line ends with a space after the flags, a
/// 4.0 line adds the colour, the name and the material name, and the largest
/// element area when the area has one (not 0).
void writeAreas(const Composite_List& list, bool version40, std::string& out) {
  std::vector<const SubAreaPoint*> holes, areas;
  for (int i = 1; i < list.Count(); ++i)
    if (const SubAreaPoint* a = list.get(i)) (a->IsHole ? holes : areas).push_back(a);
  LineWriter w;
  writeLine(out, "$Holes");
  writeLine(out, std::to_string(holes.size()));
  for (const SubAreaPoint* h : holes) w.real(h->X).real(h->Y).end(out);
  writeLine(out, "$Areas");
  writeLine(out, std::to_string(areas.size()));
  for (const SubAreaPoint* a : areas) {
    w.real(a->X).real(a->Y).real(a->Angle);
    w.integer(a->Ux).integer(a->Uy).integer(a->Uz).integer(a->Phi).integer(a->Psi).integer(a->Thau);
    if (version40) {
      w.integer(a->Color).quoted(a->Name).quoted(a->MaterialName);
      if (a->MaxArea != 0) w.real(a->MaxArea);
    } else
      w.raw(" ");
    w.end(out);
  }
}

/// The text of a shape file (UTF-8) in version 3.3 or 4.0.
std::string shapeText(const Object_2D& model, bool version40) {
  std::string out;
  writeLine(out, kShapeFileHeader);
  writeLine(out, version40 ? "4.0" : "3.3");
  const VertexNumbers numberOf(model.Vertices);
  writeVertices(model.Vertices, numberOf, out);
  writeEdges(model.Edges, numberOf, out);
  writeAreas(model.Areas, version40, out);
  return out;
}

/// Writes the bytes to a temporary file beside the target and moves it into
/// place, so a failed write leaves an existing file as it was.
bool writeFileReplacing(const std::string& fileName, const std::string& bytes) {
  namespace fs = std::filesystem;
  const fs::path target(fileName);
  fs::path temporary = target;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  if (fs::is_directory(target, error)) {
    fs::remove(temporary, error);
    return false;
  }
  platform::removeOtherCaseVariants(target);
  fs::rename(temporary, target, error);  // replaces an existing file in one step
  if (error) {
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

bool writeShape(const Object_2D& model, const std::string& fileName, bool version40) {
  if (fileName.empty()) return false;
  return writeFileReplacing(fileName, platform::utf8ToCp1251(shapeText(model, version40)));
}

}  // namespace

bool loadShapeFile(Object_2D& model, const std::string& fileName,
                   platform::UserMessages& messages) {
  StringParser parser;
  parser.open(fileName, StringParser::DoubleQuote);
  ReadReport report;
  bool ok = false;
  try {
    ok = readShape(parser, model, messages, report);
  } catch (const platform::IoError& error) {
    messages.show(fileName, error.what(), platform::UserMessages::Icon::Error);
  }
  parser.close();
  const std::string notes = report.text(fileName, model.Vertices.Count() - 1);
  if (!notes.empty()) messages.show(fileName, notes, platform::UserMessages::Icon::Warning);
  return ok;
}

bool exportV33(const Object_2D& model, const std::string& fileName) {
  return writeShape(model, fileName, false);
}

bool saveV40(const Object_2D& model, const std::string& fileName) {
  return writeShape(model, fileName, true);
}

}  // namespace model
