#include "fem/singular_system.h"

#include <algorithm>

namespace fem {
namespace {

const char* kindName(int kind) {
  switch (kind) {
    case 1:
      return "u";
    case 2:
      return "v";
    case 4:
      return "φ";
  }
  return "?";
}

/// "узле 12", or for a midside node the corner nodes of its edge.
std::string placeOf(int node, const Mesh& mesh) {
  if (node < mesh.NCORN) return "узле " + std::to_string(node + 1);
  const int edge = node - mesh.NCORN;
  if (edge < 0 || edge >= static_cast<int>(mesh.EDGE.size())) return "узле " + std::to_string(node + 1);
  return "середине ребра сетки " + std::to_string(mesh.EDGE[edge][0] + 1) + "–" +
         std::to_string(mesh.EDGE[edge][1] + 1);
}

}  // namespace

std::string singularMessage(const std::vector<int>& equations, const std::vector<int>& PERM,
                            const DofNumbering& dofs, const Mesh& mesh, double omega) {
  bool displacement = false;
  std::string named;
  int shown = 0;
  for (int q : equations) {
    const int dof = PERM[q];
    const int kind = dofs.DOFKIND[dof];
    displacement = displacement || kind != 4;
    if (shown == 3) continue;
    named += std::string(shown ? ", " : "") + kindName(kind) + " в " + placeOf(dofs.DOFNODE[dof], mesh);
    ++shown;
  }
  if (static_cast<int>(equations.size()) > shown) named += " и др.";
  std::string text;
  if (omega != 0.0)
    text = "частота совпадает с собственной частотой тела, или тело не закреплено";
  else if (displacement)
    text = "тело не закреплено: оно может свободно перемещаться или поворачиваться как целое";
  else
    text = "электрический потенциал нигде не задан: он определён лишь с точностью до постоянной";
  return text + "; система вырождена (нет жёсткости для " + named + "), результат не записан";
}

}  // namespace fem
