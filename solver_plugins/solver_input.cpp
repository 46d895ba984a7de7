#include "solver_plugins/solver_input.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "exchange/deck_lines.h"
#include "platform/caseless_file.h"
#include "platform/io_error.h"
#include "solver_plugins/fixed_format.h"
#include "solver_plugins/param_files.h"
#include "fem/sweep/sweep_request.h"

namespace solver_plugins {
namespace {

namespace fs = std::filesystem;
using model::EdgeRecord;
using model::Object_2D;
using model::SubAreaPoint;
using model::VertexRecord;

/// The R form of a value written into file `name`; a value without one
/// throws a range error that names the file.
std::string realField(const std::string& name, long double value) {
  try {
    return formatR(value);
  } catch (const std::range_error& e) {
    throw std::range_error(name + ": " + e.what());
  }
}

/// A count written into a file: Count-1 of a list, 0 for a list that has
/// not even its placeholder (a model that was never meshed).
template <class List>
long long itemCount(const List& list) {
  return list.Count() > 0 ? list.Count() - 1 : 0;
}

/// One exchange file being written; every failure throws IoError naming it,
/// and a value without an R form throws a range error naming it too.
class ExchangeFile {
 public:
  ExchangeFile(const fs::path& folder, const std::string& name) : name_(name) {
    platform::removeCaseVariants(folder / name);
    out_.open(folder / name, std::ios::binary | std::ios::trunc);
    if (!out_) throw platform::IoError(name_, "cannot create the file");
  }
  ExchangeFile& operator<<(const std::string& text) {
    out_ << text;
    return *this;
  }
  std::string r(long double value) const { return realField(name_, value); }
  /// One whole line built by `build` (a line layout of exchange/deck_lines.h);
  /// a value without an R form throws a range error that names the file.
  template <class Build>
  void line(Build build) {
    try {
      out_ << build();
    } catch (const std::range_error& e) {
      throw std::range_error(name_ + ": " + e.what());
    }
    endLine();
  }
  void endLine() {
    out_ << "\r\n";
    if (!out_) throw platform::IoError(name_, "cannot write the file");
  }
  void close() {
    out_.close();
    if (!out_) throw platform::IoError(name_, "cannot write the file");
  }

 private:
  std::string name_;
  std::ofstream out_;
};

// Records of empty slots (between a deletion and the compaction) are written
// as all-zero records so that line k stays item k.
template <class List>
const auto& recordAt(const List& list, int i) {
  using Record = std::remove_pointer_t<decltype(list.get(i))>;
  static const Record empty{};
  const auto* record = list.get(i);
  return record ? *record : empty;
}

std::vector<const SubAreaPoint*> materialsOf(const Object_2D& m) {
  std::vector<const SubAreaPoint*> areas;
  for (int i = 1; i < m.Areas.Count(); ++i) {
    const SubAreaPoint* a = m.Areas.get(i);
    if (a && !a->IsHole) areas.push_back(a);
  }
  return areas;
}

bool hasPointCondition(const VertexRecord& v) {
  const auto& p = v.Props;
  return p.UnxKind + p.UtyKind + p.FnxKind + p.FtyKind > 0;
}

/// "DATA1.TXT" (variant, memory scheme, no frequency, the factorisation
/// path when it is not chosen by size) and the sweep
/// request "SWEEP.TXT" of the frequency-response members from their
/// parameter file (its initial values when there is none). The plane
/// variant is written as the plane solvers read it: 2 for plane stress.
void writeSweepRequest(SolverKind kind, const fs::path& folder) {
  const bool plane = kind == SolverKind::PlaneFreq;
  SweepParams p;
  readSweepParams(folder, plane, p);
  std::vector<std::string> data1{formatN(plane && p.variant == 1 ? 2 : 1),
                                 formatN(p.memoryScheme), formatR(0.0L)};
  if (p.method != 0) data1.push_back(formatN(p.method));
  writeLines(folder / "DATA1.TXT", data1);
  fem::SweepRequest r;
  r.fStart = p.fStart;
  r.fEnd = p.fEnd;
  r.points = p.points;
  r.logarithmic = p.spacing == 1;
  r.Qm = p.Qm;
  r.tanDelta = p.tanDelta;
  r.depth = plane ? p.depth : 1.0;
  r.responseHz = p.responseHz > 0.0 ? p.responseHz : 0.0;
  const std::string text = fem::sweepRequestText(r);
  platform::removeCaseVariants(folder / "SWEEP.TXT");
  std::ofstream out(folder / "SWEEP.TXT", std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  if (!out) throw platform::IoError("SWEEP.TXT", "cannot write the file");
}

void writeTaskParameters(SolverKind kind, const fs::path& folder) {
  const bool eigen = traitsOf(kind).eigenfrequencies;
  if (eigen) {
    // The configuration window of the eigenfrequency plug-ins keeps no
    // state: its initial values (variant 0 resp. 1, memory scheme 3) count.
    ExchangeFile f(folder, "data1.txt");
    f << formatI5(kind == SolverKind::AxisModes ? 1 : 0);
    f.endLine();
    f << formatI5(3);
    f.endLine();
    f << f.r(0);
    f.endLine();
    f.close();
    // The search parameters come from the options window; before the user
    // has ever pressed its OK there is no file, and the solver program would
    // stop without results. Its initial values then count.
    if (!platform::findCaseless(folder, kEigenParamsFile))
      writeEigenSearchParams(folder, EigenSearchParams{});
    return;
  }
  if (traitsOf(kind).frequencyResponse) {
    writeSweepRequest(kind, folder);
    return;
  }
  // The other members build "DATA1.TXT" from their own parameter files; a
  // parameter file that is missing or unreadable counts as the initial
  // values of the options window.
  std::vector<std::string> lines;
  if (kind == SolverKind::AxisStatic) {
    const AxisStaticParams p = readAxisStaticParams(folder).value_or(AxisStaticParams{1, 3});
    lines = {formatN(p.variant), formatN(p.memoryScheme),
             realField("DATA1.TXT", readSolverIni(folder).frequency)};
    if (p.method != 0) lines.push_back(formatN(p.method));
  } else if (kind == SolverKind::PlaneHarm) {
    // The window stores 0 (plane strain) or 1 (plane stress); the solver
    // selects plane stress with 2, so the variant is written as stored + 1.
    const PlaneHarmParams p = readPlaneHarmParams(folder).value_or(PlaneHarmParams{});
    const int variant = p.variant == 1 ? 1 : 0;
    std::error_code ec;
    if (auto old = platform::findCaseless(folder, "DATA1.TXT")) fs::remove(*old, ec);
    lines = {formatN(variant + 1), p.memoryScheme, p.frequency};
    if (p.method != 0) lines.push_back(formatN(p.method));
  } else {
    const AxisHarmParams p = readAxisHarmParams(folder).value_or(AxisHarmParams{});
    // Copied unchanged, with the factorisation path when it has one.
    if (auto file = readLines(folder / kAxisHarmParamsFile, 4); file && file->size() >= 3)
      lines = *file;
    else
      lines = {"0", formatN(p.memoryScheme), p.frequency};
  }
  writeLines(folder / "DATA1.TXT", lines);
}

/// A mesh past 99,999 nodes, mesh edges or elements: its three mesh files
/// are written in the wide form. Smaller meshes keep the classic layout.
bool wideMesh(const Object_2D& m) {
  return exchange::isWideMesh(itemCount(m.Nodes), itemCount(m.MeshEdges), itemCount(m.Elements));
}

void writeNodes(const Object_2D& m, SolverKind kind, const fs::path& folder) {
  ExchangeFile f(folder, "data11.txt");
  f.line([&] {
    return exchange::meshCountLine(itemCount(m.Nodes), wideMesh(m),
                                   traitsOf(kind).eigenfrequencies);
  });
  for (int i = 1; i < m.Nodes.Count(); ++i) {
    const VertexRecord& v = recordAt(m.Nodes, i);
    f.line([&] { return exchange::coordinateLine(v.X, v.Y); });
  }
  f.close();
}

void writeMeshEdges(const Object_2D& m, const fs::path& folder) {
  ExchangeFile f(folder, "data12.txt");
  const bool wide = wideMesh(m);
  f.line([&] { return exchange::meshCountLine(itemCount(m.MeshEdges), wide); });
  for (int i = 1; i < m.MeshEdges.Count(); ++i) {
    const EdgeRecord& e = recordAt(m.MeshEdges, i);
    f.line([&] { return exchange::meshFieldsLine({e.Start, e.End, 0, e.Props.BoundaryMark}, wide); });
  }
  f.close();
}

void writeElements(const Object_2D& m, const fs::path& folder) {
  ExchangeFile f(folder, "data13.txt");
  const bool wide = wideMesh(m);
  f.line([&] { return exchange::meshCountLine(itemCount(m.Elements), wide); });
  auto onBoundary = [&](int edge) {
    const EdgeRecord* e = m.MeshEdges.get(edge);
    return e != nullptr && e->Props.BoundaryMark != 0;
  };
  for (int i = 1; i < m.Elements.Count(); ++i) {
    const auto& el = recordAt(m.Elements, i);
    const bool boundary = onBoundary(el.E1) || onBoundary(el.E2) || onBoundary(el.E3);
    f.line([&] { return exchange::meshFieldsLine({el.E1, el.E2, el.E3, boundary ? 1 : 0}, wide); });
  }
  f.close();
}

/// "DATA14.TXT": the active degrees of freedom of each material.
void writeActiveDofs(const std::vector<const SubAreaPoint*>& materials, const fs::path& folder) {
  ExchangeFile f(folder, "DATA14.TXT");
  f << formatI5(static_cast<long long>(materials.size()));
  f.endLine();
  for (const SubAreaPoint* a : materials) {
    f.line([&] {
      return exchange::dofKindsLine({a->Ux >= 1, a->Uy >= 1, a->Uz >= 1, a->Phi >= 1, a->Psi >= 1,
                                     a->Thau >= 1});
    });
  }
  f.close();
}

/// "DATA15.TXT": the material number of each element.
void writeElementMaterials(const Object_2D& m, const fs::path& folder) {
  ExchangeFile f(folder, "DATA15.TXT");
  for (int i = 1; i < m.Elements.Count(); ++i) {
    f << formatI5(recordAt(m.Elements, i).Area);
    f.endLine();
  }
  f.close();
}

/// "DATA16.TXT": the angle of each material's axes.
/// "QLOSS.TXT" of the frequency-response members: per material its own
/// mechanical loss factor 1/Qm (0: the run's Qm applies).
void writeLossFactors(const std::vector<const SubAreaPoint*>& materials, const fs::path& folder) {
  ExchangeFile f(folder, "QLOSS.TXT");
  for (const SubAreaPoint* a : materials) {
    f << f.r(a->Material.LossFactor);
    f.endLine();
  }
  f.close();
}

void writeAngles(const std::vector<const SubAreaPoint*>& materials, const fs::path& folder) {
  ExchangeFile f(folder, "DATA16.TXT");
  for (const SubAreaPoint* a : materials) {
    f << f.r(a->Angle);
    f.endLine();
  }
  f.close();
}

/// One row of a material matrix: `columns` values, each followed by a blank.
template <class Entry>
void writeMatrixRow(ExchangeFile& f, int columns, Entry entry) {
  long double row[6] = {};
  for (int c = 0; c < columns; ++c) row[c] = entry(c);
  f.line([&] { return exchange::matrixRowLine(row, columns); });
}

/// "CC.TXT": per material its density, then the rows of C (6 x 6), E (3 x 6)
/// and Eps (3 x 3).
void writeConstants(const std::vector<const SubAreaPoint*>& materials, const fs::path& folder) {
  ExchangeFile f(folder, "CC.TXT");
  for (const SubAreaPoint* a : materials) {
    const auto& mat = a->Material;
    f << f.r(mat.Density);
    f.endLine();
    for (int r = 0; r < 6; ++r) writeMatrixRow(f, 6, [&](int c) { return mat.c(r, c); });
    for (int r = 0; r < 3; ++r) writeMatrixRow(f, 6, [&](int c) { return mat.e(r, c); });
    for (int r = 0; r < 3; ++r) writeMatrixRow(f, 3, [&](int c) { return mat.eps(r, c); });
  }
  f.close();
}

void writeMaterials(const Object_2D& m, const fs::path& folder) {
  const auto materials = materialsOf(m);
  writeActiveDofs(materials, folder);
  writeElementMaterials(m, folder);
  writeAngles(materials, folder);
  writeConstants(materials, folder);
}

void writePointConditions(const Object_2D& m, const fs::path& folder) {
  std::vector<int> qualifying;
  for (int i = 1; i < m.Vertices.Count(); ++i) {
    const VertexRecord* v = m.Vertices.get(i);
    if (v && hasPointCondition(*v)) qualifying.push_back(i);
  }
  {
    ExchangeFile f(folder, "GRVF.TXT");
    for (int i : qualifying) {
      const auto& p = m.Vertices.get(i)->Props;
      f.line([&] {
        return exchange::nodeValuesLine({p.Unx, p.Uty, p.Fnx, p.Fty, p.NormalX, p.NormalY});
      });
    }
    if (qualifying.empty()) f.endLine();
    f.close();
  }
  ExchangeFile f(folder, "GRF.TXT");
  f << formatI5(static_cast<long long>(qualifying.size()));
  f.endLine();
  if (qualifying.empty()) {
    f.endLine();
    f.endLine();
  }
  for (int i : qualifying) {
    const auto& p = m.Vertices.get(i)->Props;
    f.line([&] {
      return exchange::nodeConditionLine(i, {p.UnxKind, p.UtyKind, p.FnxKind, p.FtyKind});
    });
  }
  f.close();
}

void writeEdgeConditions(const Object_2D& m, const fs::path& folder) {
  {
    ExchangeFile f(folder, "gr.txt");
    f << formatN(itemCount(m.Edges));
    f.endLine();
    int electrode = 0;
    for (int i = 1; i < m.Edges.Count(); ++i) {
      const EdgeRecord& e = recordAt(m.Edges, i);
      const auto& p = e.Props;
      const int number = p.PhiKind == 2 ? ++electrode : 0;
      f.line([&] {
        return exchange::edgeConditionLine({e.Start, e.End, number, p.Un ? 1 : 0, p.Ut ? 1 : 0,
                                            p.PhiKind, p.SigmaNKind, p.SigmaTKind, p.Dn ? 1 : 0});
      });
    }
    f.close();
  }
  ExchangeFile f(folder, "grusf.txt");
  for (int i = 1; i < m.Edges.Count(); ++i) {
    const auto& p = recordAt(m.Edges, i).Props;
    f.line([&] {
      return exchange::edgeValuesLine({p.Un_s1, p.Un_s2, p.Ut_s1, p.Ut_s2, p.Phi_s1, p.Phi_s2,
                                       p.SigmaN_s1, p.SigmaN_s2, p.SigmaT_s1, p.SigmaT_s2, p.Dn_s1,
                                       p.Dn_s2});
    });
  }
  f.close();
}

/// The mesh files take the wide form past 99,999 items; the condition files
/// keep five-column fields for the numbers of vertices, edges and areas. A
/// model whose geometry does not fit them would be misread, so it is named
/// here instead: the first list that does not fit, or an empty text.
std::string listTooLarge(const Object_2D& m) {
  constexpr long long kLargest = exchange::kFiveColumnLimit;
  const std::pair<long long, const char*> lists[] = {{itemCount(m.Vertices), "вершин"},
                                                     {itemCount(m.Edges), "рёбер"},
                                                     {itemCount(m.Areas), "областей"}};
  for (const auto& [count, what] : lists)
    if (count > kLargest)
      return std::to_string(count) + " " + what + ", решатель принимает не более " +
             std::to_string(kLargest);
  return {};
}

}  // namespace

bool WriteSolverInput(const model::Object_2D& m, SolverKind kind, const fs::path& folder,
                      platform::UserMessages& messages) {
  const char* caption = "Ошибка выполнения решения";
  if (const std::string tooLarge = listTooLarge(m); !tooLarge.empty()) {
    messages.show(caption, "Модель слишком велика для решателя: " + tooLarge + ".");
    return false;
  }
  auto reportNoRealForm = [&](const std::range_error& e) {
    messages.show(caption, std::string("Число не помещается в поле из 21 символа: ") + e.what());
  };
  try {
    writeTaskParameters(kind, folder);
  } catch (const std::range_error& e) {
    // A frequency without an R form would leave the previous run's
    // parameter file in place: refused like every other such value.
    reportNoRealForm(e);
    return false;
  } catch (const std::exception&) {
    // The members that build the task parameter file from their own
    // parameter files pass its failures without a message.
    if (traitsOf(kind).eigenfrequencies) {
      messages.show(caption, "Не могу провести запись на диск.");
      return false;
    }
  }
  try {
    writeNodes(m, kind, folder);
    writeMeshEdges(m, folder);
    writeElements(m, folder);
    writeMaterials(m, folder);
    if (traitsOf(kind).frequencyResponse) writeLossFactors(materialsOf(m), folder);
    writePointConditions(m, folder);
    writeEdgeConditions(m, folder);
  } catch (const platform::IoError&) {
    messages.show(caption, "Не могу провести запись на диск.");
    return false;
  } catch (const std::range_error& e) {
    reportNoRealForm(e);
    return false;
  }
  return true;
}

}  // namespace solver_plugins
