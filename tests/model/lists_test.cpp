// The model lists and the container: slot-0 placeholders, duplicate edges,
// exact vertex matching, renumbering after vertex deletion, normals and the
// nodal result loader.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/object_2d.h"
#include "temp_folder.h"

namespace model {
namespace {

TEST(Object2D, ClearedContainerHoldsOnlyThePlaceholders) {
  Object_2D m;
  m.Vertices.add(1, 2, 0);
  m.Comments.push_back("comment");
  m.Nodes.add(0, 0, 0);
  m.Elements.add(ElementRecord{});
  m.clear();
  EXPECT_EQ(m.Vertices.Count(), 1);
  EXPECT_EQ(m.Edges.Count(), 1);
  EXPECT_EQ(m.Areas.Count(), 1);
  EXPECT_EQ(m.Nodes.Count(), 0);
  EXPECT_EQ(m.MeshEdges.Count(), 0);
  EXPECT_EQ(m.Elements.Count(), 0);
  EXPECT_TRUE(m.Comments.empty());
  EXPECT_EQ(*m.Vertices.get(0), VertexRecord{});
  const EdgeRecord* e = m.Edges.get(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Start, 0);
  EXPECT_EQ(e->End, 0);
  EXPECT_EQ(e->LinkA, -1);
  const SubAreaPoint* hole = m.Areas.get(0);
  ASSERT_NE(hole, nullptr);
  EXPECT_TRUE(hole->IsHole);
  EXPECT_EQ(hole->Name, "Отверстие 0");
}

TEST(EdgeList, OrderedPairIsAddedOnce) {
  Edge_List edges;
  edges.add(0, 0);
  EXPECT_EQ(edges.add(3, 5), 1);
  EdgeProps props;
  props.Un = true;
  EXPECT_EQ(edges.add(3, 5, props), -1);  // nothing changes, not even the props
  EXPECT_EQ(edges.Count(), 2);
  EXPECT_FALSE(edges.get(1)->Props.Un);
  EXPECT_EQ(edges.add(5, 3), 2);
  EXPECT_EQ(edges.find(5, 3), 2);
  EXPECT_EQ(edges.find(3, 5), 1);
  EXPECT_EQ(edges.find(0, 0), -1);  // the placeholder is not searched
}

TEST(VertexList, FindMatchesExactlyOrAdds) {
  Vertex_List v;
  v.add(0, 0, 0);
  const long double x = 0.1L;
  v.add(x, 2, 0);
  const long double nextUp = std::nextafter(x, 1.0L);
  EXPECT_EQ(v.find(x, 2, 0, false), 1);
  EXPECT_EQ(v.find(nextUp, 2, 0, false), -1);
  EXPECT_EQ(v.find(0, 0, 0, false), -1);  // slot 0 is not searched
  EXPECT_EQ(v.find(nextUp, 2, 0, true), 2);
  EXPECT_EQ(v.get(2)->X, nextUp);
}

TEST(VertexList, RemoveLeavesAnEmptySlotUntilCompacted) {
  Vertex_List v;
  for (int i = 0; i < 4; ++i) v.add(i, 0, 0);
  v.remove(2);
  EXPECT_EQ(v.Count(), 4);
  EXPECT_EQ(v.get(2), nullptr);
  EXPECT_EQ(v.get(3)->X, 3);
  EXPECT_EQ(v.countLive(3), 2);
  EXPECT_EQ(v.countLive(2), 0);  // empty slot
  EXPECT_EQ(v.countLive(0), 0);
  EXPECT_EQ(v.countLive(4), 0);
  v.remove(99);  // ignored
  v.compact();
  EXPECT_EQ(v.Count(), 3);
  EXPECT_EQ(v.get(2)->X, 3);
  EXPECT_EQ(v.get(-1), nullptr);
  EXPECT_EQ(v.get(3), nullptr);
}

TEST(VertexList, SetPropsCopiesIntoAnySlotIncludingTheLast) {
  Vertex_List v;
  for (int i = 0; i < 3; ++i) v.add(i, 0, 0);
  VertexRecord source;
  source.Props.UnxKind = 2;
  source.Props.Unx = 0.25;
  source.X = 99;
  v.setProps(2, source);
  EXPECT_EQ(v.get(2)->Props, source.Props);
  EXPECT_EQ(v.get(2)->X, 2);
  v.setProps(3, source);  // out of range: ignored
}

TEST(VertexList, ReplaceStoresACopyInSlotsOneOn) {
  Vertex_List v;
  v.add(0, 0, 0);
  v.add(1, 1, 0);
  VertexRecord r;
  r.X = 5;
  r.Results[3] = 1.25;
  v.replace(1, r);
  EXPECT_EQ(*v.get(1), r);
  v.replace(0, r);  // the placeholder is never replaced
  EXPECT_EQ(v.get(0)->X, 0);
  v.replace(2, r);
  EXPECT_EQ(v.Count(), 2);
}

TEST(VertexList, NormalFromEdgeIsTheUnitLeftNormalOfStartMinusEnd) {
  Vertex_List v;
  v.add(0, 0, 0);
  v.add(0, 0, 0);  // start
  v.add(2, 0, 0);  // end
  v.add(1, 1, 0);
  EdgeRecord e;
  e.Start = 1;
  e.End = 2;
  // (xs - xt, ys - yt) = (-2, 0): normal (-(ys - yt), xs - xt) = (0, -2) -> (0, -1).
  v.setNormalFromEdge(3, 1, e);
  EXPECT_EQ(v.get(3)->Props.NormalX, 0);
  EXPECT_EQ(v.get(3)->Props.NormalY, -1);
  v.setNormalFromEdge(3, 2, e);
  EXPECT_EQ(v.get(3)->Props.NormalX, 0);
  EXPECT_EQ(v.get(3)->Props.NormalY, 1);
  // A 3-4-5 triangle direction: (xs - xt, ys - yt) = (-3, -4) -> (4, -3) / 5.
  v.get(2)->X = 3;
  v.get(2)->Y = 4;
  v.setNormalFromEdge(3, 1, e);
  EXPECT_NEAR(static_cast<double>(v.get(3)->Props.NormalX), 0.8, 1e-15);
  EXPECT_NEAR(static_cast<double>(v.get(3)->Props.NormalY), -0.6, 1e-15);
}

TEST(VertexList, NormalOfADegenerateOrOverflowingEdgeIsZeroOrUnscaled) {
  Vertex_List v;
  v.add(0, 0, 0);
  v.add(1, 1, 0);
  v.add(1e3000L, 0, 0);  // its square overflows even the extended range
  v.add(std::numeric_limits<long double>::infinity(), 0, 0);
  v.add(5, 5, 0);
  auto normalOf = [&](int start, int end) {
    EdgeRecord e;
    e.Start = start;
    e.End = end;
    v.get(4)->Props.NormalX = v.get(4)->Props.NormalY = 7;
    v.setNormalFromEdge(4, 1, e);
    return std::pair(v.get(4)->Props.NormalX, v.get(4)->Props.NormalY);
  };
  EXPECT_EQ(normalOf(1, 1), std::pair(0.0L, 0.0L));  // zero length: left undivided
  EXPECT_EQ(normalOf(1, 2), std::pair(0.0L, 0.0L));
  EXPECT_EQ(normalOf(1, 3), std::pair(0.0L, 0.0L));
  EXPECT_EQ(normalOf(1, 9), std::pair(0.0L, 0.0L));  // an end that does not exist
}

/// The square 1-2-3-4 with edges 1-2, 2-3, 3-4, 4-1.
void makeSquare(Object_2D& m) {
  m.Vertices.add(0, 0, 0);
  m.Vertices.add(1, 0, 0);
  m.Vertices.add(1, 1, 0);
  m.Vertices.add(0, 1, 0);
  m.Edges.add(1, 2);
  m.Edges.add(2, 3);
  m.Edges.add(3, 4);
  m.Edges.add(4, 1);
}

std::vector<std::pair<int, int>> edgePairs(const Object_2D& m) {
  std::vector<std::pair<int, int>> out;
  for (int i = 1; i < m.Edges.Count(); ++i)
    if (const EdgeRecord* e = m.Edges.get(i)) out.emplace_back(e->Start, e->End);
  return out;
}

TEST(Object2D, DeletingVertexTwoOfASquareRenumbersTheRemainingEdges) {
  Object_2D m;
  makeSquare(m);
  m.deleteVertex(2);
  EXPECT_EQ(m.Vertices.Count(), 4);  // placeholder + 3
  EXPECT_EQ(m.Vertices.get(2)->X, 1);
  EXPECT_EQ(m.Vertices.get(2)->Y, 1);
  EXPECT_EQ(m.Edges.Count(), 5);  // the caller compacts the edges
  m.Edges.compact();
  EXPECT_EQ(edgePairs(m), (std::vector<std::pair<int, int>>{{2, 3}, {3, 1}}));
}

TEST(Object2D, DeletingSelectedVerticesWorksFromTheHighestSlotDown) {
  Object_2D m;
  makeSquare(m);
  m.Vertices.add(2, 2, 0);  // 5, joined to 3 and 4
  m.Edges.add(3, 5);
  m.Edges.add(5, 4);
  m.Vertices.get(2)->Selected = true;
  m.Vertices.get(4)->Selected = true;
  m.deleteSelectedVertices();
  // Left: old 1, 3, 5 as 1, 2, 3; only edge 3-5 survives, as 2-3.
  ASSERT_EQ(m.Vertices.Count(), 4);
  EXPECT_EQ(m.Vertices.get(3)->X, 2);
  EXPECT_EQ(m.Edges.Count(), 2);
  EXPECT_EQ(edgePairs(m), (std::vector<std::pair<int, int>>{{2, 3}}));
}

TEST(Object2D, DeleteVertexIgnoresThePlaceholderAndMissingSlots) {
  Object_2D m;
  makeSquare(m);
  m.deleteVertex(0);
  m.deleteVertex(5);
  EXPECT_EQ(m.Vertices.Count(), 5);
  EXPECT_EQ(edgePairs(m).size(), 4u);
}

TEST(CompositeList, AddPointNamesByCountAndSetsDefaults) {
  Composite_List areas;
  areas.addPoint(true, "", 0, 0);
  EXPECT_EQ(areas.addPoint(false, "", 1, 2), 1);
  const SubAreaPoint& a = *areas.get(1);
  EXPECT_EQ(a.Name, "Область 1");
  EXPECT_EQ(a.X, 1);
  EXPECT_EQ(a.Y, 2);
  EXPECT_EQ(a.Ux + a.Uy + a.Phi, 3);
  EXPECT_EQ(a.Uz + a.Psi + a.Thau, 0);
  EXPECT_EQ(a.MaxArea, 10.0L);
  EXPECT_EQ(a.MaterialIndex, -1);
  EXPECT_EQ(a.MaterialName, "");
  EXPECT_EQ(a.Material, materials::MaterialRecord{});
  areas.addPoint(true, "", 3, 3);
  EXPECT_EQ(areas.get(2)->Name, "Отверстие 2");
  areas.addPoint(false, "Пластина", 3, 3);
  EXPECT_EQ(areas.get(3)->Name, "Пластина");
  areas.remove(1);  // the slot goes; later areas move down
  EXPECT_EQ(areas.Count(), 3);
  EXPECT_EQ(areas.get(1)->Name, "Отверстие 2");
}

TEST(CompositeList, AddAreaKeepsTheFieldsAndMarksNoMaterial) {
  Composite_List areas;
  areas.addPoint(true, "", 0, 0);
  SubAreaPoint a;
  a.Angle = 0.5;
  a.Color = 0x00FF00;
  a.MaterialName = "Steel";
  areas.addArea(a);
  EXPECT_EQ(areas.get(1)->Name, "Область 1");
  EXPECT_EQ(areas.get(1)->Angle, 0.5L);
  EXPECT_EQ(areas.get(1)->Color, 0x00FF00);
  EXPECT_EQ(areas.get(1)->MaterialName, kNoMaterialName);
}

TEST(ElementList, RemoveShiftsLaterElementsDown) {
  Element_List el;
  for (int i = 0; i < 3; ++i) el.add(ElementRecord{i, 0, 0, 0, 0, 0, 0});
  el.remove(1);
  ASSERT_EQ(el.Count(), 2);
  EXPECT_EQ(el.get(1)->V1, 2);
}

TEST(Object2D, LoadNodalResultFillsOneSlotOrNothing) {
  model_test::TempFolder dir;
  Object_2D m;
  for (int i = 0; i < 4; ++i) m.Nodes.add(i, 0, 0);  // placeholder + 3 nodes
  const std::string good = dir.write("UZ_Sxx.txt", "1.5 rest\r\n\n-2\n 3.25E+01\nextra\n");
  ASSERT_TRUE(m.loadNodalResult(good, 4));
  EXPECT_EQ(m.Nodes.get(1)->Results[4], 1.5);
  EXPECT_EQ(m.Nodes.get(2)->Results[4], -2.0);
  EXPECT_EQ(m.Nodes.get(3)->Results[4], 32.5);
  EXPECT_EQ(m.Nodes.get(0)->Results[4], 0.0);

  const auto before = *m.Nodes.get(1);
  EXPECT_FALSE(m.loadNodalResult(good, 0));
  EXPECT_FALSE(m.loadNodalResult(good, 37));
  EXPECT_FALSE(m.loadNodalResult(dir.file("missing.txt"), 5));
  EXPECT_FALSE(m.loadNodalResult(dir.write("short.txt", "1.0\n2.0\n"), 4));
  EXPECT_FALSE(m.loadNodalResult(dir.write("bad.txt", "1.0\nabc\n3.0\n"), 4));
  // A line beyond 1 MiB is damage, even a blank one: refused, not read whole.
  const std::string longBlank = "1.0\n" + std::string(2u << 20, ' ') + "\n2.0\n3.0\n";
  EXPECT_FALSE(m.loadNodalResult(dir.write("endless.txt", longBlank), 4));
  EXPECT_EQ(*m.Nodes.get(1), before);
  EXPECT_TRUE(m.loadNodalResult(good, 36));
  EXPECT_EQ(m.Nodes.get(3)->Results[36], 32.5);
}

}  // namespace
}  // namespace model
