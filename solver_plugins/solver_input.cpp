#include "solver_plugins/solver_input.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "exchange/deck.h"
#include "exchange/line_file.h"
#include "exchange/number_forms.h"
#include "fem/sweep/sweep_request.h"
#include "platform/caseless_file.h"
#include "platform/io_error.h"
#include "solver_plugins/param_files.h"

namespace solver_plugins {

using exchange::formatI5;
using exchange::formatN;
using exchange::formatR;

namespace {

namespace fs = std::filesystem;
using model::EdgeRecord;
using model::Object_2D;
using model::SubAreaPoint;
using model::VertexRecord;

/// A count written into a file: Count-1 of a list, 0 for a list that has
/// not even its placeholder (a model that was never meshed).
template <class List>
long long itemCount(const List& list) {
  return list.Count() > 0 ? list.Count() - 1 : 0;
}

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
    exchange::LineFile f(folder, "data1.txt");
    f.writeLine(formatI5(kind == SolverKind::AxisModes ? 1 : 0));
    f.writeLine(formatI5(3));
    f.writeLine(formatR(0.0L));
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
    const long double frequency = readSolverIni(folder).frequency;
    std::string omega;
    try {
      omega = formatR(frequency);
    } catch (const std::range_error& e) {
      throw std::range_error(std::string("DATA1.TXT: ") + e.what());
    }
    lines = {formatN(p.variant), formatN(p.memoryScheme), omega};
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

void fillMesh(const Object_2D& m, exchange::MeshOf<long double>& mesh) {
  mesh.NCORN = mesh.NFULL = static_cast<int>(itemCount(m.Nodes));
  mesh.COORD.reserve(3 * static_cast<std::size_t>(mesh.NCORN));
  for (int i = 1; i < m.Nodes.Count(); ++i) {
    const VertexRecord& v = recordAt(m.Nodes, i);
    mesh.COORD.insert(mesh.COORD.end(), {v.X, v.Y, 0.0L});
  }
  mesh.NEDGE = static_cast<int>(itemCount(m.MeshEdges));
  mesh.EDGE.reserve(mesh.NEDGE);
  for (int i = 1; i < m.MeshEdges.Count(); ++i) {
    const EdgeRecord& e = recordAt(m.MeshEdges, i);
    mesh.EDGE.push_back({e.Start - 1, e.End - 1, -1, e.Props.BoundaryMark - 1});
  }
  mesh.NELEM = static_cast<int>(itemCount(m.Elements));
  mesh.ELEM.reserve(mesh.NELEM);
  mesh.EMAT.reserve(mesh.NELEM);
  for (int i = 1; i < m.Elements.Count(); ++i) {
    const auto& el = recordAt(m.Elements, i);
    mesh.ELEM.push_back({el.E1 - 1, el.E2 - 1, el.E3 - 1, 0});
    mesh.EMAT.push_back(el.Area - 1);
  }
}

exchange::MaterialOf<long double> materialOf(const SubAreaPoint& a) {
  exchange::MaterialOf<long double> mat;
  mat.MFLAG = {a.Ux >= 1, a.Uy >= 1, a.Uz >= 1, a.Phi >= 1, a.Psi >= 1, a.Thau >= 1};
  mat.angle = a.Angle;
  const auto& record = a.Material;
  mat.density = record.Density;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) mat.C[r][c] = record.c(r, c);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 6; ++c) mat.e[r][c] = record.e(r, c);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) mat.eps[r][c] = record.eps(r, c);
  return mat;
}

/// Point conditions: the vertices with a condition, in list order.
void fillPointConditions(const Object_2D& m,
                         std::vector<exchange::NodeRecordOf<long double>>& nodes) {
  for (int i = 1; i < m.Vertices.Count(); ++i) {
    const VertexRecord* v = m.Vertices.get(i);
    if (!v || !hasPointCondition(*v)) continue;
    const auto& p = v->Props;
    exchange::NodeRecordOf<long double> rec;
    rec.node = i - 1;
    rec.dispKind = {p.UnxKind, p.UtyKind};
    rec.forceKind = {p.FnxKind, p.FtyKind};
    rec.disp = {p.Unx, p.Uty};
    rec.force = {p.Fnx, p.Fty};
    rec.c = p.NormalX;
    rec.s = p.NormalY;
    nodes.push_back(rec);
  }
}

/// Edge conditions, one record per geometry edge; electrodes (PhiKind 2)
/// are numbered 1, 2, ... in edge order.
void fillEdgeConditions(const Object_2D& m,
                        std::vector<exchange::EdgeRecordOf<long double>>& edges) {
  int electrode = 0;
  edges.reserve(itemCount(m.Edges));
  for (int i = 1; i < m.Edges.Count(); ++i) {
    const EdgeRecord& e = recordAt(m.Edges, i);
    const auto& p = e.Props;
    exchange::EdgeRecordOf<long double> rec;
    rec.start = e.Start - 1;
    rec.end = e.End - 1;
    rec.group = p.PhiKind == 2 ? ++electrode : 0;
    rec.prescribed = {p.Un ? 1 : 0, p.Ut ? 1 : 0, p.PhiKind};
    rec.load = {p.SigmaNKind, p.SigmaTKind, p.Dn ? 1 : 0};
    rec.values = {p.Un_s1,     p.Un_s2,     p.Ut_s1,     p.Ut_s2,     p.Phi_s1, p.Phi_s2,
                  p.SigmaN_s1, p.SigmaN_s2, p.SigmaT_s1, p.SigmaT_s2, p.Dn_s1,  p.Dn_s2};
    edges.push_back(rec);
  }
}

/// The deck's tables filled from the model, with its long double values.
exchange::ModelDeck deckOf(const Object_2D& m) {
  exchange::ModelDeck deck;
  fillMesh(m, deck.mesh);
  for (const SubAreaPoint* a : materialsOf(m)) deck.materials.push_back(materialOf(*a));
  fillPointConditions(m, deck.conditions.nodes);
  fillEdgeConditions(m, deck.conditions.edges);
  return deck;
}

/// "QLOSS.TXT" of the frequency-response members: per material its own
/// mechanical loss factor 1/Qm (0: the run's Qm applies).
void writeLossFactors(const std::vector<const SubAreaPoint*>& materials, const fs::path& folder) {
  exchange::LineFile f(folder, "QLOSS.TXT");
  for (const SubAreaPoint* a : materials) f.line([&] { return formatR(a->Material.LossFactor); });
  f.close();
}

}  // namespace

bool WriteSolverInput(const model::Object_2D& m, SolverKind kind, const fs::path& folder,
                      platform::UserMessages& messages) {
  const char* caption = "Ошибка выполнения решения";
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
    exchange::DeckLayout layout;
    layout.nodeCountI5 = traitsOf(kind).eigenfrequencies;
    exchange::writeDeckFiles(folder, deckOf(m), layout);
    if (traitsOf(kind).frequencyResponse) writeLossFactors(materialsOf(m), folder);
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
