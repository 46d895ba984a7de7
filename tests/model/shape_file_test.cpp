// Shape description files: exact written form, round trips through both
// versions, the reader's failure messages and what the model holds after
// each, and hostile input.
#include "model/shape_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>

#include "model/number_text.h"
#include "model/string_parser.h"
#include "platform/text_encoding.h"
#include "temp_folder.h"

namespace model {
namespace {

using platform::RecordingMessages;

std::vector<std::string> texts(const RecordingMessages& m) {
  std::vector<std::string> out;
  for (const auto& e : m.entries) out.push_back(e.text);
  return out;
}

// ------------------------------------------------------------ written form

TEST(Real23, WrittenForm) {
  const std::vector<std::pair<long double, std::string>> table = {
      {1.5, " 1.50000000000000E+0000"},
      {-2.5, "-2.50000000000000E+0000"},
      {0, " 0.00000000000000E+0000"},
      {-0.0L, " 0.00000000000000E+0000"},
      {0.001, " 1.00000000000000E-0003"},
      {1e10, " 1.00000000000000E+0010"},
      {123456.789, " 1.23456789000000E+0005"},
      {-1e-300, "-1.00000000000000E-0300"},
      {9.9999999999999999, " 1.00000000000000E+0001"},  // rounds into the next decade
      {1e1000L, " 1.00000000000000E+1000"},             // extended range
  };
  for (const auto& [value, text] : table) {
    EXPECT_EQ(formatReal23(value), text);
    EXPECT_EQ(formatReal23(value).size(), 23u);
  }
}

TEST(ShapeFile, WritesTheExactVersion40Form) {
  model_test::TempFolder dir;
  Object_2D m;
  m.Vertices.add(1.5, -2.5, 0);
  VertexProps p;
  p.UnxKind = 2;
  p.Unx = 0.25;
  m.Vertices.add(0, 1, 0, p);
  EdgeProps e;
  e.IsBezier = true;
  e.Fx1 = -1;
  e.Fy1 = 2;
  e.Fx2 = 3;
  e.Fy2 = -4;
  e.ApproxStep = 5;
  e.Un = true;
  e.PhiKind = 2;
  e.Phi_s1 = 100;
  m.Edges.add(1, 2, e);
  m.Areas.addPoint(false, "Пластина 1", 0.25, 0.5);
  m.Areas.get(1)->Color = 255;
  m.Areas.get(1)->MaterialName = "Сталь";
  const std::string z = "  0.00000000000000E+0000";
  const std::string expected =
      "Shape Description\r\n4.0\r\n$Vertex\r\n2\r\n"
      "1  1.50000000000000E+0000 -2.50000000000000E+0000" +
      z + z + z + z + z +
      " 0 0 0 0\r\n"
      "2" +
      z + "  1.00000000000000E+0000" + z + "  2.50000000000000E-0001" + z + z + z +
      " 2 0 0 0\r\n"
      "$Edge\r\n1\r\n"
      "1 1 2 2" +
      z + z + z + z + "  1.00000000000000E+0002" + z + z + z + z + z + z +
      " 0 1 0 2 0 0 0 -1.00000000000000E+0000  2.00000000000000E+0000  3.00000000000000E+0000"
      " -4.00000000000000E+0000 5\r\n"
      "$Holes\r\n0\r\n$Areas\r\n1\r\n"
      " 2.50000000000000E-0001  5.00000000000000E-0001" +
      z +
      " 1 1 0 1 0 0 255"
      " \"Пластина 1\" \"Сталь\"  1.00000000000000E+0001\r\n";
  const std::string name = dir.file("small.sdo");
  ASSERT_TRUE(saveV40(m, name));
  EXPECT_EQ(model_test::readBytes(name), platform::utf8ToCp1251(expected));
  // Version 3.3 differs only in the version line and the area line.
  ASSERT_TRUE(exportV33(m, name));
  std::string v33 = expected;
  v33.replace(v33.find("4.0"), 3, "3.3");
  v33.replace(v33.find(" 255 \""), std::string::npos, " \r\n");
  EXPECT_EQ(model_test::readBytes(name), platform::utf8ToCp1251(v33));
}

// ----------------------------------------------------------- round trips

/// A model that sets every field the format carries, and some it does not.
void buildEveryFieldModel(Object_2D& m) {
  VertexProps a;
  a.UnxKind = 1;
  a.Unx = 0.001;
  a.UtyKind = 2;
  a.Uty = -0.002;
  m.Vertices.add(0, 0, 0, a);
  VertexProps b;
  b.FnxKind = 2;
  b.Fnx = 150.5;
  b.FtyKind = 1;
  b.Fty = -3.25e-7;
  m.Vertices.add(0.02, 0, 0, b);
  VertexProps c;
  c.NormalSide = 1;  // normals are not carried
  c.NormalX = 0.6;
  c.NormalY = 0.8;
  m.Vertices.add(0.02, 0.01, 0, c);
  m.Vertices.add(0, 0.01, 0);
  m.Vertices.get(4)->Selected = true;
  m.Vertices.add(0.005, 0.002, 0);
  m.Vertices.add(0.008, 0.002, 0);
  m.Vertices.add(0.006, 0.004, 0);

  EdgeProps bottom;
  bottom.Un = true;
  bottom.Un_s1 = 0;
  bottom.Un_s2 = 1e-6;
  bottom.Ut = true;
  bottom.Ut_s1 = -2e-6;
  bottom.Ut_s2 = 3e-6;
  bottom.ContactNum = 3;
  m.Edges.add(1, 2, bottom);
  EdgeProps side;
  side.IsBezier = true;
  side.Fx1 = -0.5;
  side.Fy1 = -1.25e-3;
  side.Fx2 = 0.03;
  side.Fy2 = -7.5;
  side.ApproxStep = 17;
  side.SigmaNKind = 1;
  side.SigmaN_s1 = 1e6;
  side.SigmaN_s2 = -2e6;
  side.SigmaTKind = 2;
  side.SigmaT_s1 = 5e5;
  m.Edges.add(2, 3, side);
  EdgeProps top;
  top.PhiKind = 2;
  top.Phi_s1 = top.Phi_s2 = 100;
  top.Dn = true;
  top.Dn_s1 = 1e-3;
  top.Dn_s2 = -1e-3;
  m.Edges.add(3, 4, top);
  m.Edges.get(3)->Selected = true;
  EdgeProps axis;
  axis.PhiKind = 1;
  axis.Phi_s1 = axis.Phi_s2 = -50;
  m.Edges.add(4, 1, axis);
  EdgeProps ramp;  // a potential that varies along the edge: only the start value is carried
  ramp.PhiKind = 1;
  ramp.Phi_s1 = 10;
  ramp.Phi_s2 = 20;
  ramp.Fx1 = 4;  // control points of a straight edge are not carried
  m.Edges.add(5, 6, ramp);
  m.Edges.add(6, 7);
  m.Edges.add(7, 5);

  m.Areas.addPoint(true, "", 0.006, 0.003);
  m.Areas.addPoint(false, "Верхний слой PZT", 0.01, 0.008);
  SubAreaPoint& upper = *m.Areas.get(2);
  upper.Angle = 0.785398163397448;
  upper.Color = 0x00123456;
  upper.MaterialName = "PZT-5A";
  upper.Uz = 1;
  upper.Psi = 1;
  upper.Thau = 1;
  upper.MaxArea = 0.5;  // a 4.0 file carries it
  upper.Material.Density = 7750;
  m.Areas.addPoint(false, "Сталь  с пробелами, и = знаком", 0.015, 0.001);
  SubAreaPoint& lower = *m.Areas.get(3);
  lower.Angle = -1.5;
  lower.Color = 0x00FFFFFF;
  lower.Ux = 0;
  lower.Phi = 0;
  lower.MaterialName = "";  // comes back as "no material"
  m.Areas.addPoint(false, "'в кавычках'", 0.001, 0.009);
  m.Areas.get(4)->MaterialName = "Латунь";
}

VertexRecord expectedVertex(VertexRecord v) {
  v.Props.NormalSide = 0;
  v.Props.NormalX = v.Props.NormalY = 0;
  v.Selected = false;
  v.Results = {};
  v.NormalEdge = 0;
  return v;
}

EdgeRecord expectedEdge(EdgeRecord e) {
  e.Props.Phi_s2 = e.Props.Phi_s1;
  e.Props.BoundaryMark = 0;
  if (!e.Props.IsBezier) {
    e.Props.Fx1 = e.Props.Fy1 = e.Props.Fx2 = e.Props.Fy2 = 0;
    e.Props.ApproxStep = 0;
  }
  e.Selected = false;
  e.LinkA = e.LinkB = -1;
  return e;
}

SubAreaPoint expectedArea(SubAreaPoint a, bool version40, int slot) {
  a.Z = 0;
  if (!version40) a.MaxArea = 0;
  a.MaterialIndex = -1;
  if (a.MaterialName.empty()) a.MaterialName = kNoMaterialName;
  if (!version40) {
    a.Color = 0xFF0000;
    a.Name = "Area " + std::to_string(slot);
    a.MaterialName = kNoMaterialName;
  }
  a.Material = materials::blankMaterial();
  a.Material.Name = a.MaterialName;
  return a;
}

/// Holes come first in a read model, then the areas, each in slot order.
std::vector<const SubAreaPoint*> inFileOrder(const Composite_List& areas) {
  std::vector<const SubAreaPoint*> out;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 1; i < areas.Count(); ++i)
      if (areas.get(i)->IsHole == (pass == 0)) out.push_back(areas.get(i));
  return out;
}

void expectReadBackAs(const Object_2D& written, const Object_2D& read, bool version40) {
  ASSERT_EQ(read.Vertices.Count(), written.Vertices.Count());
  for (int i = 1; i < written.Vertices.Count(); ++i)
    EXPECT_EQ(*read.Vertices.get(i), expectedVertex(*written.Vertices.get(i))) << "vertex " << i;
  ASSERT_EQ(read.Edges.Count(), written.Edges.Count());
  for (int i = 1; i < written.Edges.Count(); ++i)
    EXPECT_EQ(*read.Edges.get(i), expectedEdge(*written.Edges.get(i))) << "edge " << i;
  const auto order = inFileOrder(written.Areas);
  ASSERT_EQ(read.Areas.Count(), written.Areas.Count());
  for (int i = 1; i < read.Areas.Count(); ++i) {
    const SubAreaPoint& w = *order[static_cast<std::size_t>(i - 1)];
    const SubAreaPoint& r = *read.Areas.get(i);
    if (w.IsHole) {
      SubAreaPoint hole;
      hole.IsHole = true;
      hole.X = w.X;
      hole.Y = w.Y;
      hole.Name = "Отверстие " + std::to_string(i);
      EXPECT_EQ(r, hole) << "hole " << i;
    } else {
      EXPECT_EQ(r, expectedArea(w, version40, i)) << "area " << i;
    }
  }
  EXPECT_EQ(read.Nodes.Count(), 0);
}

TEST(ShapeFile, Version40RoundTripKeepsEveryCarriedField) {
  model_test::TempFolder dir;
  Object_2D m;
  buildEveryFieldModel(m);
  const std::string first = dir.file("every.sdo");
  ASSERT_TRUE(saveV40(m, first));
  Object_2D read;
  read.Nodes.add(0, 0, 0);  // a mesh that the read must remove
  RecordingMessages messages;
  ASSERT_TRUE(loadShapeFile(read, first, messages));
  EXPECT_TRUE(messages.entries.empty());
  expectReadBackAs(m, read, true);
  EXPECT_EQ(read.Areas.get(2)->Angle,
            static_cast<long double>(0.785398163397448));  // the angle is carried
  EXPECT_EQ(read.Areas.get(4)->Name, "'в кавычках'");

  // What was read survives a further write and read unchanged, byte for byte.
  const std::string second = dir.file("again.sdo");
  ASSERT_TRUE(saveV40(read, second));
  Object_2D again;
  ASSERT_TRUE(loadShapeFile(again, second, messages));
  expectReadBackAs(read, again, true);
  const std::string third = dir.file("third.sdo");
  ASSERT_TRUE(saveV40(again, third));
  EXPECT_EQ(model_test::readBytes(third), model_test::readBytes(second));
}

TEST(ShapeFile, Version33LosesNamesColoursMaterialsButNotTheAngle) {
  model_test::TempFolder dir;
  Object_2D m;
  buildEveryFieldModel(m);
  const std::string name = dir.file("old.sdo");
  ASSERT_TRUE(exportV33(m, name));
  Object_2D read;
  RecordingMessages messages;
  ASSERT_TRUE(loadShapeFile(read, name, messages));
  expectReadBackAs(m, read, false);
  EXPECT_EQ(read.Areas.get(2)->Name, "Area 2");  // one hole before it
  EXPECT_EQ(read.Areas.get(3)->Angle, -1.5L);
}

std::string exampleFile(const std::string& name) {
  return std::string(TORVIS_SOURCE_DIR) + "/examples/" + name;
}

class Examples : public ::testing::TestWithParam<std::string> {};

TEST_P(Examples, LoadAndSaveReproduceTheFileByteForByte) {
  model_test::TempFolder dir;
  const std::string original = exampleFile(GetParam());
  Object_2D m;
  RecordingMessages messages;
  ASSERT_TRUE(loadShapeFile(m, original, messages));
  EXPECT_TRUE(messages.entries.empty());
  EXPECT_GT(m.Vertices.Count(), 3);
  for (int i = 1; i < m.Edges.Count(); ++i) {
    const EdgeRecord* e = m.Edges.get(i);
    EXPECT_TRUE(m.Vertices.get(e->Start) && m.Vertices.get(e->End));
  }
  const std::string copy = dir.file("copy.sdo");
  ASSERT_TRUE(saveV40(m, copy));
  EXPECT_EQ(model_test::readBytes(copy), model_test::readBytes(original));
  Object_2D again;
  ASSERT_TRUE(loadShapeFile(again, copy, messages));
  expectReadBackAs(m, again, true);
}

INSTANTIATE_TEST_SUITE_P(Shipped, Examples, ::testing::Values("disc.sdo", "plate_with_hole.sdo"),
                         [](const auto& info) {
                           std::string n = info.param;
                           std::replace(n.begin(), n.end(), '.', '_');
                           return n;
                         });

TEST(ShapeFile, DiscExampleHoldsTheConditionsOfAPolarisedDisc) {
  Object_2D m;
  RecordingMessages messages;
  ASSERT_TRUE(loadShapeFile(m, exampleFile("disc.sdo"), messages));
  ASSERT_EQ(m.Areas.Count(), 2);
  EXPECT_EQ(m.Areas.get(1)->MaterialName, "PZT-4");
  int potentials = 0, fixedAxis = 0;
  for (int i = 1; i < m.Edges.Count(); ++i) {
    const EdgeRecord& e = *m.Edges.get(i);
    const VertexRecord& s = *m.Vertices.get(e.Start);
    const VertexRecord& t = *m.Vertices.get(e.End);
    if (e.Props.PhiKind == 1) {
      EXPECT_EQ(s.Y, t.Y);  // a face
      EXPECT_EQ(e.Props.Phi_s1, s.Y == 0 ? 0 : 100);
      ++potentials;
    }
    if (e.Props.Un) {
      EXPECT_EQ(s.X, 0);  // the axis
      EXPECT_EQ(t.X, 0);
      ++fixedAxis;
    }
  }
  EXPECT_EQ(potentials, 2);
  EXPECT_EQ(fixedAxis, 1);
}

// -------------------------------------------------------- reading failures

const std::string kHeader = "Shape Description\r\n";
const std::string kTwoVertices =
    "$Vertex\r\n2\r\n1 0.0 0.0 0.0 0 0 0 0 0 0 0 0\r\n2 1.0 0.0 0.0 0 0 0 0 0 0 0 0\r\n";

struct FailureCase {
  const char* name;
  std::string content;  ///< empty name: the file is missing
  bool missing;
  bool result;
  std::vector<std::string> messages;
  int vertexCount;  ///< Vertices.Count() afterwards; -1: unchanged
};

class ReadingFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ReadingFailures, MessageAndModel) {
  const FailureCase& c = GetParam();
  model_test::TempFolder dir;
  const std::string name = c.missing ? dir.file("missing.sdo") : dir.write("case.sdo", c.content);
  Object_2D m;
  for (int i = 0; i < 3; ++i) m.Vertices.add(i, i, 0);  // something to keep or lose
  m.Edges.add(1, 2);
  RecordingMessages messages;
  EXPECT_EQ(loadShapeFile(m, name, messages), c.result);
  EXPECT_EQ(texts(messages), c.messages);
  for (const auto& e : messages.entries) EXPECT_EQ(e.caption, name);
  if (c.vertexCount < 0) {
    EXPECT_EQ(m.Vertices.Count(), 4);
    EXPECT_EQ(m.Edges.Count(), 2);
  } else {
    EXPECT_EQ(m.Vertices.Count(), c.vertexCount);
  }
}

const std::string kCorrupt = kCorruptShapeFileMessage;

INSTANTIATE_TEST_SUITE_P(
    Table, ReadingFailures,
    ::testing::Values(
        FailureCase{"MissingFile", "", true, false, {kCorrupt}, -1},
        FailureCase{"EmptyFile", "", false, false, {kCorrupt}, -1},
        FailureCase{"LowerCaseHeader",
                    "shape description\r\n4.0\r\n" + kTwoVertices,
                    false,
                    false,
                    {kCorrupt},
                    -1},
        FailureCase{"HeaderWithTrailingText",
                    "Shape Description x\r\n4.0\r\n",
                    false,
                    false,
                    {kCorrupt},
                    -1},
        FailureCase{"BinaryFile",
                    std::string("\x7F"
                                "ELF\x02\x01\x01\0\0\n\xFF\xFE\x00\x01",
                                15),
                    false,
                    false,
                    {kCorrupt},
                    -1},
        FailureCase{"Version328",
                    kHeader + "3.28\r\n" + kTwoVertices,
                    false,
                    false,
                    {"Устаревшая версия формата SDO: 3.28. Воспользуйтесь конвертором."},
                    -1},
        FailureCase{"Version329",
                    kHeader + "3.29\r\n" + kTwoVertices + "$Edge\r\n0\r\n",
                    false,
                    true,
                    {},
                    3},
        FailureCase{"VersionWithoutPoint",
                    kHeader + "4\r\n" + kTwoVertices + "$Edge\r\n0\r\n",
                    false,
                    true,
                    {},
                    3},
        FailureCase{"LowerCaseKeywords",
                    kHeader + "4.0\r\n$vertex\r\n1\r\n1 0.5 0.5 0.0\r\n$edge\r\n0\r\n",
                    false,
                    true,
                    {},
                    2},
        FailureCase{"NoVertexSection",
                    kHeader + "4.0\r\n$Vertices\r\n",
                    false,
                    false,
                    {kNoVerticesMessage},
                    1},
        FailureCase{"NoEdgeSection",
                    kHeader + "4.0\r\n" + kTwoVertices + "$Edges\r\n",
                    false,
                    false,
                    {kNoEdgesMessage},
                    3},
        FailureCase{"EndsAfterTheVertices",
                    kHeader + "4.0\r\n" + kTwoVertices,
                    false,
                    false,
                    {kNoEdgesMessage},
                    3},
        FailureCase{"UnknownSectionEndsTheFile",
                    kHeader + "4.0\r\n" + kTwoVertices + "$Edge\r\n0\r\n$Mesh\r\n",
                    false,
                    true,
                    {},
                    3}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(ShapeFile, AreasDirectlyAfterTheEdgesAreRead) {
  model_test::TempFolder dir;
  const std::string name =
      dir.write("a.sdo", kHeader + "4.0\r\n" + kTwoVertices +
                             "$Edge\r\n2\r\n1 1 2 0\r\n1 1 2 0\r\n$Areas\r\n1\r\n"
                             "0.5 0.5 0.0 1 1 0 1 0 0 255 \"Сталь лист\" \"Сталь\"\r\n");
  Object_2D m;
  RecordingMessages messages;
  ASSERT_TRUE(loadShapeFile(m, name, messages));
  ASSERT_EQ(m.Areas.Count(), 2);
  EXPECT_EQ(m.Areas.get(1)->Name, "Сталь лист");
  EXPECT_EQ(m.Areas.get(1)->MaterialName, "Сталь");
  EXPECT_EQ(m.Areas.get(1)->Material.Name, "Сталь");
  EXPECT_TRUE(materials::isBlank(m.Areas.get(1)->Material));
}

TEST(ShapeFile, AreaFieldsFollowTheVersionNumber) {
  // From 4.0 on (also written "4") an area line carries colour, name and
  // material; before, areas are named "Area " and the count, in blue.
  struct Case {
    std::string version;
    std::string name, material;
    int color;
  };
  const Case cases[] = {
      {"4", "Пластина", "Сталь", 255},
      {"4.0", "Пластина", "Сталь", 255},
      {"3.3", "Area 1", kNoMaterialName, 0xFF0000},
      {"3.29", "Area 1", kNoMaterialName, 0xFF0000},
  };
  for (const Case& c : cases) {
    model_test::TempFolder dir;
    const std::string name =
        dir.write("a.sdo", kHeader + c.version + "\r\n" + kTwoVertices +
                               "$Edge\r\n0\r\n$Holes\r\n0\r\n$Areas\r\n1\r\n"
                               "0.5 0.5 0.0 1 1 0 1 0 0 255 \"Пластина\" \"Сталь\"\r\n");
    Object_2D m;
    RecordingMessages messages;
    ASSERT_TRUE(loadShapeFile(m, name, messages)) << c.version;
    ASSERT_EQ(m.Areas.Count(), 2) << c.version;
    EXPECT_EQ(m.Areas.get(1)->Name, c.name) << c.version;
    EXPECT_EQ(m.Areas.get(1)->MaterialName, c.material) << c.version;
    EXPECT_EQ(m.Areas.get(1)->Color, c.color) << c.version;
  }
}

TEST(ShapeFile, LargestElementAreaIsTheThirteenthFieldOfA40AreaLine) {
  // Written only when set; a line without it reads as 0 (no limit), and a
  // 3.3 line never has it.
  struct Case {
    std::string version, tail;
    double maxArea;
  };
  const Case cases[] = {
      {"4.0", " 2.5E-0003", 0.0025},
      {"4.0", "", 0},
      {"3.3", " 2.5E-0003", 0},
  };
  for (const Case& c : cases) {
    model_test::TempFolder dir;
    const std::string name =
        dir.write("a.sdo", kHeader + c.version + "\r\n" + kTwoVertices +
                               "$Edge\r\n0\r\n$Holes\r\n0\r\n$Areas\r\n1\r\n"
                               "0.5 0.5 0.0 1 1 0 1 0 0 255 \"П\" \"Сталь\"" +
                               c.tail + "\r\n");
    Object_2D m;
    RecordingMessages messages;
    ASSERT_TRUE(loadShapeFile(m, name, messages)) << c.version << c.tail;
    ASSERT_EQ(m.Areas.Count(), 2);
    EXPECT_EQ(static_cast<double>(m.Areas.get(1)->MaxArea), c.maxArea) << c.version << c.tail;
  }
  // Saved and read again, the limit of each area comes back; 0 stays 0.
  model_test::TempFolder dir;
  Object_2D m;
  m.Areas.addPoint(false, "с пределом", 1, 1);
  m.Areas.get(1)->MaxArea = 0.0009765625L;
  m.Areas.addPoint(false, "без предела", 2, 2);
  m.Areas.get(2)->MaxArea = 0;
  const std::string name = dir.file("limits.sdo");
  ASSERT_TRUE(saveV40(m, name));
  Object_2D back;
  RecordingMessages messages;
  ASSERT_TRUE(loadShapeFile(back, name, messages));
  ASSERT_EQ(back.Areas.Count(), 3);
  EXPECT_EQ(back.Areas.get(1)->MaxArea, 0.0009765625L);
  EXPECT_EQ(back.Areas.get(2)->MaxArea, 0.0L);
}

TEST(ShapeFile, RepeatedEdgeLinesGiveOneEdge) {
  model_test::TempFolder dir;
  const std::string name = dir.write(
      "a.sdo",
      kHeader + "4.0\r\n" + kTwoVertices +
          "$Edge\r\n3\r\n1 1 2 0\r\n2 1 2 0 1.0\r\n3 2 1 0\r\n$Holes\r\n0\r\n$Areas\r\n0\r\n");
  Object_2D m;
  RecordingMessages messages;
  ASSERT_TRUE(loadShapeFile(m, name, messages));
  ASSERT_EQ(m.Edges.Count(), 3);              // (1,2) once, (2,1) as its own edge
  EXPECT_EQ(m.Edges.get(1)->Props.Un_s1, 0);  // the first of the repeated lines counts
  EXPECT_EQ(m.Edges.get(2)->Start, 2);
}

TEST(ShapeFile, UserMessagesInUtf8AndWindows1251ReadAlike) {
  model_test::TempFolder dir;
  const std::string text = kHeader + "4.0\r\n" + kTwoVertices +
                           "$Edge\r\n0\r\n$Holes\r\n0\r\n$Areas\r\n1\r\n"
                           "0.5 0.5 0.0 1 1 0 1 0 0 0 \"Латунь\" \"Латунь\"\r\n";
  Object_2D a, b;
  RecordingMessages messages;
  ASSERT_TRUE(loadShapeFile(a, dir.write("utf8.sdo", text), messages));
  ASSERT_TRUE(loadShapeFile(b, dir.write("cp.sdo", platform::utf8ToCp1251(text)), messages));
  EXPECT_EQ(a.Areas.get(1)->Name, "Латунь");
  EXPECT_EQ(*a.Areas.get(1), *b.Areas.get(1));
}

// A polygon of 100,050 short edges (more than five-column numbers hold)
// saves and loads like any other model.
TEST(ShapeFile, ModelPast99999VerticesAndEdgesRoundTrips) {
  constexpr int kCorners = 100050;
  Object_2D m;
  for (int i = 0; i < kCorners; ++i) {
    const double angle = 2 * 3.141592653589793 * i / kCorners;
    m.Vertices.add(std::cos(angle), std::sin(angle), 0);
  }
  for (int i = 1; i <= kCorners; ++i) {
    auto edge = std::make_unique<EdgeRecord>();
    edge->Start = i;
    edge->End = i % kCorners + 1;
    m.Edges.append(std::move(edge));
  }
  m.Areas.addPoint(false, "A", 0, 0);
  model_test::TempFolder dir;
  const std::string name = dir.file("ring.sdo");
  ASSERT_TRUE(saveV40(m, name));
  Object_2D back;
  RecordingMessages messages;
  ASSERT_TRUE(loadShapeFile(back, name, messages));
  EXPECT_TRUE(messages.entries.empty());
  ASSERT_EQ(back.Vertices.Count(), kCorners + 1);
  ASSERT_EQ(back.Edges.Count(), kCorners + 1);
  EXPECT_EQ(back.Edges.get(kCorners)->Start, kCorners);
  EXPECT_EQ(back.Edges.get(kCorners)->End, 1);
  EXPECT_NEAR(static_cast<double>(back.Vertices.get(kCorners)->Y),
              static_cast<double>(m.Vertices.get(kCorners)->Y), 1e-14);
}

// ---------------------------------------------------------- hostile input

TEST(ShapeFile, HugeCountIsRefusedWithAMessage) {
  model_test::TempFolder dir;
  const std::string name = dir.write(
      "a.sdo", kHeader + "4.0\r\n$Vertex\r\n2000000000\r\n1 1.0 2.0 0.0\r\n2 3.0 4.0 0.0\r\n");
  Object_2D m;
  m.Vertices.add(1, 1, 0);
  RecordingMessages messages;
  EXPECT_FALSE(loadShapeFile(m, name, messages));
  EXPECT_EQ(m.Vertices.Count(), 1);  // cleared, nothing read
  ASSERT_EQ(messages.entries.size(), 1u);
  const std::string& text = messages.entries[0].text;
  EXPECT_NE(text.find(name), std::string::npos) << text;
  EXPECT_NE(text.find("строка 4"), std::string::npos) << text;
  EXPECT_NE(text.find("$Vertex"), std::string::npos) << text;
  EXPECT_NE(text.find("2000000000"), std::string::npos) << text;

  // The same for the last section: what came before stays.
  const std::string areas =
      dir.write("b.sdo", kHeader + "4.0\r\n" + kTwoVertices +
                             "$Edge\r\n1\r\n1 1 2 0\r\n$Holes\r\n0\r\n$Areas\r\n2147483647\r\n");
  RecordingMessages second;
  EXPECT_FALSE(loadShapeFile(m, areas, second));
  EXPECT_EQ(m.Edges.Count(), 2);
  ASSERT_EQ(second.entries.size(), 1u);
  EXPECT_NE(second.entries[0].text.find("$Areas"), std::string::npos);
}

TEST(ShapeFile, CountBeyondTheEndOfTheFileStopsThere) {
  model_test::TempFolder dir;
  const std::string name =
      dir.write("a.sdo", kHeader + "4.0\r\n$Vertex\r\n50000\r\n1 1.0 2.0 0.0\r\n2 3.0 4.0 0.0\r\n");
  Object_2D m;
  RecordingMessages messages;
  EXPECT_FALSE(loadShapeFile(m, name, messages));
  EXPECT_EQ(m.Vertices.Count(), 3);
  ASSERT_EQ(messages.entries.size(), 2u);
  EXPECT_EQ(messages.entries[0].text, kNoEdgesMessage);
  EXPECT_NE(messages.entries[1].text.find("$Vertex"), std::string::npos);
  EXPECT_NE(messages.entries[1].text.find("50000"), std::string::npos);
  EXPECT_NE(messages.entries[1].text.find(name), std::string::npos);

  const std::string areas =
      dir.write("b.sdo", kHeader + "4.0\r\n" + kTwoVertices +
                             "$Edge\r\n1\r\n1 1 2 0\r\n$Holes\r\n-5\r\n"
                             "$Areas\r\n1000\r\n0.5 0.5 0.0 1 1 0 1 0 0 0 \"A\" \"\"\r\n");
  RecordingMessages second;
  EXPECT_TRUE(loadShapeFile(m, areas, second));
  EXPECT_EQ(m.Areas.Count(), 2);
  EXPECT_EQ(m.Edges.Count(), 2);
  ASSERT_EQ(second.entries.size(), 1u);
  EXPECT_NE(second.entries[0].text.find("$Areas"), std::string::npos);
}

TEST(ShapeFile, EdgesNamingMissingVerticesAreDroppedAndReportedOnce) {
  model_test::TempFolder dir;
  const std::string name =
      dir.write("a.sdo", kHeader + "4.0\r\n" + kTwoVertices +
                             "$Edge\r\n4\r\n1 1 999999 0\r\n2 1 2 0\r\n3 0 1 0\r\n4 2 -1 0\r\n"
                             "$Holes\r\n0\r\n$Areas\r\n0\r\n");
  Object_2D m;
  RecordingMessages messages;
  EXPECT_TRUE(loadShapeFile(m, name, messages));
  ASSERT_EQ(m.Edges.Count(), 2);
  EXPECT_EQ(m.Edges.get(1)->Start, 1);
  EXPECT_EQ(m.Edges.get(1)->End, 2);
  ASSERT_EQ(messages.entries.size(), 1u);
  const std::string& text = messages.entries[0].text;
  EXPECT_NE(text.find(name), std::string::npos) << text;
  // Lines 9, 11 and 12 of the file hold the bad edges.
  for (const char* line :
       {"строка 9 (вершины 1 - 999999)", "строка 11 (вершины 0 - 1)", "строка 12 (вершины 2 - -1)"})
    EXPECT_NE(text.find(line), std::string::npos) << text;
  EXPECT_EQ(text.find("строка 10"), std::string::npos) << text;
}

TEST(ShapeFile, LineWithThousandsOfTokensReadsItsFields) {
  model_test::TempFolder dir;
  std::string noise;
  for (int i = 0; i < 5000; ++i) noise += " 9";
  const std::string name =
      dir.write("a.sdo", kHeader + "4.0\r\n$Vertex\r\n1\r\n1 0.5 0.25 0.0 0 0 0 0 1 2 1 2" + noise +
                             "\r\n$Edge\r\n0\r\n");
  Object_2D m;
  RecordingMessages messages;
  ASSERT_TRUE(loadShapeFile(m, name, messages));
  ASSERT_EQ(m.Vertices.Count(), 2);
  EXPECT_EQ(m.Vertices.get(1)->Y, 0.25L);
  EXPECT_EQ(m.Vertices.get(1)->Props.FtyKind, 2);
}

TEST(ShapeFile, BezierApproximationStepIsKeptInItsRange) {
  model_test::TempFolder dir;
  const std::string zeros = " 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0 0";
  const std::string name = dir.write(
      "a.sdo", kHeader + "4.0\r\n" + kTwoVertices + "$Edge\r\n2\r\n1 1 2 2" + zeros +
                   " 1.0 -1.0 2.0 -2.0 2000000000\r\n2 2 1 2" + zeros + " 1.0 -1.0 2.0 -2.0 0\r\n");
  Object_2D m;
  RecordingMessages messages;
  ASSERT_TRUE(loadShapeFile(m, name, messages));
  ASSERT_EQ(m.Edges.Count(), 3);
  EXPECT_EQ(m.Edges.get(1)->Props.ApproxStep, 100);
  EXPECT_EQ(m.Edges.get(1)->Props.Fy2, -2.0);
  EXPECT_EQ(m.Edges.get(2)->Props.ApproxStep, 1);
}

TEST(ShapeFile, ReadErrorIsReportedNotThrown) {
  model_test::TempFolder dir;
  const std::string name =
      dir.write("a.sdo", kHeader + "4.0\r\n" + kTwoVertices +
                             std::string(StringParser::kMaxLineBytes + 1, '$'));
  Object_2D m;
  RecordingMessages messages;
  EXPECT_FALSE(loadShapeFile(m, name, messages));
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_NE(messages.entries[0].text.find("строка 7"), std::string::npos);
  EXPECT_EQ(m.Vertices.Count(), 3);  // what was read before the error
}

TEST(ShapeFile, MutatedExampleFilesLoadWithValidEdgesOnly) {
  // Truncations, changed bytes and repeated lines of a shipped example: every
  // read ends with a defined result, and whatever edges it keeps name
  // existing vertices.
  model_test::TempFolder dir;
  const std::string original = model_test::readBytes(exampleFile("plate_with_hole.sdo"));
  ASSERT_FALSE(original.empty());
  std::mt19937 random(20261213);
  const std::string alphabet = "0123456789 -.E\"$\r\n\x01\xFF{}/";
  for (int round = 0; round < 300; ++round) {
    std::string bytes = original;
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int k = 0; k < edits && !bytes.empty(); ++k) {
      const std::size_t at = random() % bytes.size();
      switch (random() % 3) {
        case 0:
          bytes[at] = alphabet[random() % alphabet.size()];
          break;
        case 1:
          bytes.resize(at);
          break;
        default:
          bytes.insert(at, bytes.substr(at, std::min<std::size_t>(200, bytes.size() - at)));
      }
    }
    const std::string name = dir.write("m.sdo", bytes);
    Object_2D m;
    RecordingMessages messages;
    loadShapeFile(m, name, messages);
    for (int i = 1; i < m.Edges.Count(); ++i) {
      const EdgeRecord* e = m.Edges.get(i);
      ASSERT_NE(e, nullptr);
      ASSERT_TRUE(m.Vertices.get(e->Start) && m.Vertices.get(e->End) && e->Start > 0 && e->End > 0)
          << "round " << round;
      ASSERT_GE(e->Props.IsBezier ? e->Props.ApproxStep : 1, 1);
      ASSERT_LE(e->Props.ApproxStep, 100);
    }
  }
}

// ----------------------------------------------------------------- writers

TEST(ShapeFile, WritersReportFilesTheyCannotWrite) {
  model_test::TempFolder dir;
  Object_2D m;
  m.Vertices.add(1, 1, 0);
  EXPECT_FALSE(saveV40(m, dir.file("no/such/folder/a.sdo")));
  EXPECT_FALSE(exportV33(m, dir.file("no/such/folder/a.sdo")));
  EXPECT_FALSE(saveV40(m, ""));
  std::filesystem::create_directory(dir.path() / "taken.sdo");
  EXPECT_FALSE(saveV40(m, dir.file("taken.sdo")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "taken.sdo"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "taken.sdo.part"));
}

TEST(ShapeFile, WriterReplacesOtherCaseVariantsOfTheName) {
  model_test::TempFolder dir;
  dir.write("MODEL.SDO", "old");
  dir.write("model.sdo", "old too");
  Object_2D m;
  ASSERT_TRUE(saveV40(m, dir.file("model.sdo")));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"model.sdo"});
  EXPECT_TRUE(model_test::readBytes(dir.file("model.sdo")).starts_with("Shape Description\r\n"));
}

TEST(ShapeFile, WriterNumbersLiveVerticesWhenSlotsAreEmpty) {
  model_test::TempFolder dir;
  Object_2D m;
  for (int i = 1; i <= 3; ++i) m.Vertices.add(i, 0, 0);
  m.Edges.add(1, 3);
  m.Edges.add(1, 2);
  m.Vertices.remove(2);  // not yet compacted: edge 1-2 has lost an end
  const std::string name = dir.file("a.sdo");
  ASSERT_TRUE(saveV40(m, name));
  Object_2D read;
  RecordingMessages messages;
  ASSERT_TRUE(loadShapeFile(read, name, messages));
  EXPECT_TRUE(messages.entries.empty());
  ASSERT_EQ(read.Vertices.Count(), 3);
  EXPECT_EQ(read.Vertices.get(2)->X, 3);
  ASSERT_EQ(read.Edges.Count(), 2);
  EXPECT_EQ(read.Edges.get(1)->End, 2);
}

TEST(ShapeFile, QuotesAndLineBreaksInNamesDoNotBreakTheLine) {
  model_test::TempFolder dir;
  Object_2D m;
  m.Areas.addPoint(false, "a \"b\"\nc", 1, 1);
  m.Areas.get(1)->MaterialName = "Сталь";
  const std::string name = dir.file("a.sdo");
  ASSERT_TRUE(saveV40(m, name));
  Object_2D read;
  RecordingMessages messages;
  ASSERT_TRUE(loadShapeFile(read, name, messages));
  ASSERT_EQ(read.Areas.Count(), 2);
  EXPECT_EQ(read.Areas.get(1)->Name, "a 'b' c");
  EXPECT_EQ(read.Areas.get(1)->MaterialName, "Сталь");
}

}  // namespace
}  // namespace model
