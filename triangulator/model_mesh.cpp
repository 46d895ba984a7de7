#include "triangulator/model_mesh.h"

#include <memory>
#include <string>
#include <vector>

#include "triangulator/region_mesher.h"

namespace mesher {

PlanarDomain domainFromModel(const model::Object_2D& model) {
  PlanarDomain domain;
  const int slots = model.Vertices.Count();
  std::vector<int> indexOfSlot(static_cast<std::size_t>(std::max(slots, 1)), -1);
  for (int k = 1; k < slots; ++k) {
    const model::VertexRecord* v = model.Vertices.get(k);
    if (!v) continue;
    indexOfSlot[static_cast<std::size_t>(k)] = static_cast<int>(domain.vertices.size());
    domain.vertices.push_back({{static_cast<double>(v->X), static_cast<double>(v->Y)}, k});
  }
  auto index = [&](int slot) {
    return slot >= 1 && slot < slots ? indexOfSlot[static_cast<std::size_t>(slot)] : -1;
  };
  for (int g = 1; g < model.Edges.Count(); ++g) {
    const model::EdgeRecord* e = model.Edges.get(g);
    if (!e) continue;
    DomainEdge edge;
    edge.start = index(e->Start);
    edge.end = index(e->End);
    edge.id = g;
    edge.isBezier = e->Props.IsBezier;
    edge.bezier = {{e->Props.Fx1, e->Props.Fy1}, {e->Props.Fx2, e->Props.Fy2}, e->Props.ApproxStep};
    domain.edges.push_back(edge);
  }
  for (int a = 1; a < model.Areas.Count(); ++a) {
    const model::SubAreaPoint* s = model.Areas.get(a);
    if (!s) continue;
    domain.seeds.push_back({{static_cast<double>(s->X), static_cast<double>(s->Y)},
                            s->IsHole,
                            static_cast<double>(s->MaxArea),
                            a,
                            s->Name});
  }
  return domain;
}

void storeMesh(const PlainMesh& mesh, const PlanarDomain& domain, model::Object_2D& model) {
  // Node numbers: domain vertex i keeps its geometry slot; later nodes follow
  // the last geometry slot.
  const int geometrySlots = model.Vertices.Count();
  const int vertexCount = static_cast<int>(domain.vertices.size());
  auto nodeNumber = [&](int j) {
    return j < vertexCount ? domain.vertices[static_cast<std::size_t>(j)].id
                           : geometrySlots + (j - vertexCount);
  };

  model.Nodes.clear();
  model.Nodes.append(std::make_unique<model::VertexRecord>());
  for (int k = 1; k < geometrySlots; ++k) {
    auto node = std::make_unique<model::VertexRecord>();
    if (const model::VertexRecord* v = model.Vertices.get(k)) {
      node->X = v->X;
      node->Y = v->Y;
    }
    model.Nodes.append(std::move(node));
  }
  for (std::size_t j = static_cast<std::size_t>(vertexCount); j < mesh.nodes.size(); ++j) {
    auto node = std::make_unique<model::VertexRecord>();
    node->X = mesh.nodes[j].x;
    node->Y = mesh.nodes[j].y;
    model.Nodes.append(std::move(node));
  }

  model.MeshEdges.clear();
  model.MeshEdges.append(std::make_unique<model::EdgeRecord>());
  for (const PlainMesh::Edge& e : mesh.edges) {
    auto edge = std::make_unique<model::EdgeRecord>();
    edge->Start = nodeNumber(e.a);
    edge->End = nodeNumber(e.b);
    edge->Props.BoundaryMark = e.mark;
    model.MeshEdges.append(std::move(edge));
  }

  model.Elements.clear();
  model.Elements.append(std::make_unique<model::ElementRecord>());
  for (const PlainMesh::Triangle& t : mesh.triangles) {
    auto element = std::make_unique<model::ElementRecord>();
    element->V1 = nodeNumber(t.v[0]);
    element->V2 = nodeNumber(t.v[1]);
    element->V3 = nodeNumber(t.v[2]);
    element->E1 = t.e[0] + 1;
    element->E2 = t.e[1] + 1;
    element->E3 = t.e[2] + 1;
    element->Area = t.region;
    model.Elements.append(std::move(element));
  }
}

ModelMeshResult buildModelMesh(model::Object_2D& model, const MeshOptions& options,
                               platform::UserMessages& messages) {
  const PlanarDomain domain = domainFromModel(model);
  const MeshOutcome outcome = meshDomain(domain, options);
  ModelMeshResult result;
  if (outcome.failure) {
    messages.show(kMessageCaption, outcome.failure->text, platform::UserMessages::Icon::Error);
    return result;
  }
  storeMesh(outcome.mesh, domain, model);
  result.stored = true;
  result.nodes = model.Nodes.Count() - 1;
  result.edges = model.MeshEdges.Count() - 1;
  result.elements = model.Elements.Count() - 1;
  return result;
}

}  // namespace mesher
