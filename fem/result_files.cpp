#include "fem/result_files.h"

#include <algorithm>
#include <functional>

#include "exchange/fixed_reader.h"

namespace fem {

using exchange::formatE;
using exchange::formatI;
using exchange::formatIWide;
using exchange::formatL;
using exchange::kLineEnd;
using exchange::kWideField;

namespace {
const std::string nl = kLineEnd;
std::string e21(double v) {
  return formatE(v, 21, 14);
}
}  // namespace

std::string deformLine(int node, double u, double v, double phi) {
  return formatIWide(node, 5) + " " + e21(u) + " " + e21(v) + " " + e21(phi) + nl;
}

void RunLog::adjacency(int NFULL, long long xadjEnd) {
  text_ += "NFULL=" + formatI(NFULL, 5) + "  XADJ(NFULL+1)=" + formatI(xadjEnd, 5) + nl;
}
void RunLog::omega(double OMEGA) {
  text_ += " OMEGA=" + formatE(OMEGA, 12, 5, 'D') + nl;
}
void RunLog::dofNumbering(int NFULL, long long chadjEnd) {
  text_ += "NFULL=" + formatI(NFULL, 5) + "  CHADJ(NFULL+1)=" + formatI(chadjEnd, 6) + nl;
}
void RunLog::dofAdjacency(int NEQNS, long long uadjEnd) {
  text_ += "NEQNS=" + formatI(NEQNS, 5) + "  UADJ(NEQNS+1)=" + formatI(uadjEnd, 6) + nl;
}
void RunLog::envelope(int NEQNS, long long xenvEnd, long long ENVSZE) {
  text_ += "NEQNS=" + formatI(NEQNS, 5) + "  XENV(NEQNS+1)=" + formatI(xenvEnd, 10) +
           " ENVSZE=" + formatI(ENVSZE, 10) + nl;
}
void RunLog::afterBaund(int NEQNS, long long xenvsEnd) {
  text_ +=
      "После BAUND  NEQNS=" + formatI(NEQNS, 5) + "  XENVS(NEQNS+1)=" + formatI(xenvsEnd, 10) + nl;
}
void RunLog::iflag(int value) {
  text_ += " IFLAG" + formatI(value, 3) + nl;
}
void RunLog::solutionHeader() {
  text_ += "Решение системы исходная нумерация" + nl;
}
void RunLog::node(int n, double u, double v, double phi) {
  text_ += "УЗЕЛ N=" + formatI(n, 3) + " u=" + formatE(u, 17, 10, 'D') +
           " v=" + formatE(v, 17, 10, 'D') + " fi=" + formatE(phi, 17, 10, 'D') + nl;
}

/// I5, or the ten-column wide form of the exchange files for a file whose
/// largest number does not fit five columns.
std::function<std::string(long long)> copyField(long long largest) {
  const int width = largest > 99999 ? kWideField : 5;
  return [width](long long v) { return formatIWide(v, width); };
}

std::string coordinateCopy(const Mesh& mesh) {
  std::string text = copyField(mesh.NFULL)(mesh.NFULL) + nl;
  for (int n = 0; n < mesh.NFULL; ++n)
    text += e21(mesh.COORD[3 * n]) + " " + e21(mesh.COORD[3 * n + 1]) + " " +
            e21(mesh.COORD[3 * n + 2]) + " " + nl;
  return text;
}

std::string edgeCopy(const Mesh& mesh) {
  const auto f = copyField(std::max(mesh.NEDGE, mesh.NFULL));
  std::string text = f(mesh.NEDGE) + nl;
  for (const auto& e : mesh.EDGE) text += f(e[0] + 1) + f(e[1] + 1) + f(e[2] + 1) + f(e[3] + 1) + nl;
  return text;
}

std::string triangleCopy(const Mesh& mesh) {
  const auto f = copyField(std::max(mesh.NELEM, mesh.NEDGE));
  std::string text = f(mesh.NELEM) + nl;
  for (const auto& t : mesh.ELEM) text += f(t[0] + 1) + f(t[1] + 1) + f(t[2] + 1) + f(t[3]) + nl;
  return text;
}

std::string kindCopy(const std::vector<MaterialInput>& materials) {
  const long long count = static_cast<long long>(materials.size());
  std::string text = copyField(count)(count) + nl;
  for (const auto& m : materials) {
    for (bool f : m.MFLAG) text += formatL(f);
    text += nl;
  }
  return text;
}

std::string triangleMaterialCopy(const Mesh& mesh) {
  int largest = 0;
  for (int m : mesh.EMAT) largest = std::max(largest, m + 1);
  const auto f = copyField(largest);
  std::string text;
  for (int m : mesh.EMAT) text += f(m + 1) + nl;
  return text;
}

std::string angleCopy(const std::vector<MaterialInput>& materials) {
  std::string text;
  for (const auto& m : materials) text += e21(m.angle) + nl;
  return text;
}

std::string reducedConstants(const std::vector<ReducedMaterial>& reduced) {
  std::string text;
  for (const auto& r : reduced) {
    text += e21(r.density) + nl;
    for (int i = 0; i < r.nstrain; ++i) {
      for (int j = 0; j < r.nstrain; ++j) text += e21(r.Cr[i][j]) + " ";
      text += nl;
    }
    for (int k = 0; k < 2; ++k) {
      for (int j = 0; j < r.nstrain; ++j) text += e21(r.er[k][j]) + " ";
      text += nl;
    }
    for (int k = 0; k < 2; ++k) {
      for (int l = 0; l < 2; ++l) text += e21(r.epsr[k][l]) + " ";
      text += nl;
    }
  }
  return text;
}

}  // namespace fem
