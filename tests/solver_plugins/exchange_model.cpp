#include "exchange_model.h"

namespace test_support {

void buildExchangeModel(model::Object_2D& m, bool pointConditions) {
  m.clear();
  m.Vertices.add(0, 0, 0);
  m.Vertices.add(1, 0, 0);
  m.Vertices.add(1, 1, 0);
  m.Vertices.add(0, 1, 0);
  if (pointConditions) {
    model::VertexRecord v1 = *m.Vertices.get(1);
    v1.Props.UnxKind = 1;
    v1.Props.UtyKind = 1;
    v1.Props.Unx = -2.5L;
    v1.Props.Uty = 0;
    m.Vertices.replace(1, v1);
    model::VertexRecord v3 = *m.Vertices.get(3);
    v3.Props.FnxKind = 2;
    v3.Props.Fnx = 1000;
    v3.Props.NormalSide = 1;
    v3.Props.NormalX = 0.6L;
    v3.Props.NormalY = -0.8L;
    m.Vertices.replace(3, v3);
  }

  model::EdgeProps e1;
  e1.PhiKind = 2;
  e1.Un = true;
  e1.Un_s1 = -2.5L;
  e1.Phi_s1 = 100;
  e1.Phi_s2 = 100;
  e1.Dn_s2 = 1e-8L;
  model::EdgeProps e2;
  e2.Ut = true;
  e2.SigmaNKind = 1;
  e2.SigmaN_s1 = 2e6L;
  e2.SigmaN_s2 = 3e6L;
  e2.Dn = true;
  e2.Dn_s1 = -0.5L;
  model::EdgeProps e3;
  e3.PhiKind = 2;
  e3.SigmaTKind = 2;
  e3.ContactNum = 9;  // a contact group the user entered
  model::EdgeProps e4;
  e4.ContactNum = 5;
  m.Edges.add(1, 2, e1);
  m.Edges.add(2, 3, e2);
  m.Edges.add(3, 4, e3);
  m.Edges.add(4, 1, e4);

  const int a = m.Areas.addPoint(false, "A", 0.2L, 0.2L);
  m.Areas.addPoint(true, "H", 0.5L, 0.5L);
  const int b = m.Areas.addPoint(false, "B", 0.8L, 0.8L);
  model::SubAreaPoint& areaA = *m.Areas.get(a);
  areaA.Angle = 0.5L;
  areaA.Material.Density = 7500;
  areaA.Material.c(0, 0) = 1.2e11;
  areaA.Material.c(0, 1) = 7.5e10;
  areaA.Material.c(1, 0) = 7.6e10;
  areaA.Material.e(2, 0) = -5.4;
  areaA.Material.e(0, 4) = 12.3;
  areaA.Material.eps(0, 0) = 8.1e-9;
  areaA.Material.eps(2, 2) = 7.3e-9;
  model::SubAreaPoint& areaB = *m.Areas.get(b);
  areaB.Angle = -2.5L;
  areaB.Phi = 0;
  areaB.Material.Density = 2700;
  areaB.Material.c(5, 5) = 2.6e10;

  m.Nodes.add(0, 0, 0);  // placeholder
  m.Nodes.add(0, 0, 0);
  m.Nodes.add(1, 0, 0);
  m.Nodes.add(1, 1, 0);
  m.Nodes.add(0, 1, 0);
  m.Nodes.add(0.5L, 0.5L, 0);
  m.MeshEdges.add(0, 0);  // placeholder
  const int ends[8][3] = {{1, 2, 1}, {2, 3, 2}, {3, 4, 3}, {4, 1, 4},
                          {1, 5, 0}, {2, 5, 0}, {3, 5, 0}, {4, 5, 0}};
  for (const auto& e : ends) {
    model::EdgeProps p;
    p.BoundaryMark = e[2];
    m.MeshEdges.add(e[0], e[1], p);
  }
  m.Elements.add(model::ElementRecord{});  // placeholder
  m.Elements.add(model::ElementRecord{1, 2, 5, 1, 6, 5, 1});
  m.Elements.add(model::ElementRecord{4, 1, 5, 8, 4, 5, 2});
  m.Elements.add(model::ElementRecord{1, 2, 3, 5, 6, 7, 1});
}

}  // namespace test_support
