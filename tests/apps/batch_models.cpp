#include "batch_models.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/shape_file.h"

namespace batch_test {

namespace fs = std::filesystem;

void rectangle(model::Object_2D& m, double w, double h, const std::string& material,
               bool potential) {
  m.Vertices.add(0, 0, 0);
  m.Vertices.add(w, 0, 0);
  m.Vertices.add(w, h, 0);
  m.Vertices.add(0, h, 0);
  for (int k = 1; k <= 4; ++k) m.Edges.add(k, k % 4 + 1);
  m.Areas.addPoint(false, "Тело", w / 2, h / 2);
  model::SubAreaPoint* a = m.Areas.get(1);
  a->MaterialName = material;
  a->Phi = potential ? 1 : 0;
  a->MaxArea = 0;  // no limit of its own: the mesh options' element size holds
}

void prescribeV(model::Object_2D& m, int edge, double value) {
  model::EdgeProps& p = m.Edges.get(edge)->Props;
  p.Ut = true;
  p.Un_s1 = p.Un_s2 = value;
}

void prescribeU(model::Object_2D& m, int edge, double value) {
  model::EdgeProps& p = m.Edges.get(edge)->Props;
  p.Un = true;
  p.Un_s1 = p.Un_s2 = value;
}

void potential(model::Object_2D& m, int edge, double value) {
  model::EdgeProps& p = m.Edges.get(edge)->Props;
  p.PhiKind = 1;
  p.Phi_s1 = p.Phi_s2 = value;
}


fs::path save(const model::Object_2D& m, const ProgramFolder& folder, const std::string& name) {
  const fs::path file = folder.path() / name;
  EXPECT_TRUE(model::saveV40(m, file.string()));
  return file;
}

void steelBlock(model::Object_2D& m, double w, double h, double p) {
  rectangle(m, w, h, "Сталь", false);
  prescribeV(m, 1, 0.0);
  prescribeU(m, 4, 0.0);
  if (p != 0) {
    model::EdgeProps& right = m.Edges.get(2)->Props;
    right.SigmaNKind = 1;
    right.SigmaN_s1 = right.SigmaN_s2 = p;
  }
}

double vtkFieldValue(const std::string& vtk, const std::string& name) {
  const std::string key = "\n" + name + " 1 1 double\n";
  const auto at = vtk.find(key);
  return at == std::string::npos ? std::nan("") : std::stod(vtk.substr(at + key.size()));
}

}  // namespace batch_test
