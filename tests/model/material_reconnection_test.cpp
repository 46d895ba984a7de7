// The material reconnection after an import, against a small materials base
// written in a fresh folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "materials/material_object.h"
#include "model/shape_file.h"
#include "temp_folder.h"

namespace model {
namespace {

using materials::MaterialObject;
using materials::MaterialRecord;
using platform::RecordingMessages;

MaterialRecord material(const std::string& name, double density) {
  MaterialRecord r = materials::blankMaterial();
  r.Name = name;
  r.Density = density;
  r.c(0, 0) = 2.0e11;
  return r;
}

/// Base records: 0 "Сталь", 1 "PZT-4", 2 "Латунь" (deleted), 3 "pzt-4".
class Reconnection : public ::testing::Test {
 protected:
  void SetUp() override {
    base.openBase(dir.file("Materials.mb"));
    ASSERT_TRUE(base.isOpen());
    const MaterialRecord records[] = {material("Сталь", 7850), material("PZT-4", 7500),
                                      material("Латунь", 8530), material("pzt-4", 7600)};
    for (const MaterialRecord& r : records) {
      ASSERT_TRUE(base.appendBlank());
      base.selectLast();
      ASSERT_TRUE(base.write(r));
    }
    base.select(2);
    base.markDeleted();
  }

  /// An area as the shape-file reader leaves it: a blank copy named after
  /// the material.
  SubAreaPoint& addArea(const std::string& materialName) {
    SubAreaPoint a;
    a.Material = materials::blankMaterial();
    a.Material.Name = materialName;
    const int slot = m.Areas.addArea(a);
    m.Areas.get(slot)->MaterialName = materialName;
    return *m.Areas.get(slot);
  }

  model_test::TempFolder dir;
  MaterialObject base;
  Object_2D m;
  RecordingMessages messages;
};

TEST_F(Reconnection, MatchesLiveRecordsWithoutRegardToCaseLastMatchWinning) {
  addArea("СТАЛЬ");
  addArea("Pzt-4");
  addArea("латунь");  // only a deleted record bears this name
  reconnectMaterials(m, base, messages);
  EXPECT_TRUE(messages.entries.empty());

  const SubAreaPoint& steel = *m.Areas.get(1);
  EXPECT_EQ(steel.MaterialName, "Сталь");
  EXPECT_EQ(steel.MaterialIndex, 0);
  EXPECT_EQ(steel.Material, material("Сталь", 7850));

  const SubAreaPoint& pzt = *m.Areas.get(2);
  EXPECT_EQ(pzt.MaterialName, "pzt-4");
  EXPECT_EQ(pzt.MaterialIndex, 3);
  EXPECT_EQ(pzt.Material.Density, 7600);

  const SubAreaPoint& brass = *m.Areas.get(3);
  EXPECT_EQ(brass.MaterialIndex, -1);
  EXPECT_EQ(brass.MaterialName, "латунь (=0)");
  EXPECT_EQ(brass.Material.Name, "латунь (=0)");
  EXPECT_TRUE(materials::isBlank(brass.Material));

  // The placeholder hole in slot 0 is left alone.
  EXPECT_EQ(m.Areas.get(0)->MaterialName, "");
}

TEST_F(Reconnection, UnknownNonBlankMaterialIsOfferedToTheBase) {
  SubAreaPoint& added = addArea("Кварц");
  added.Material.Density = 2650;
  SubAreaPoint& refused = addArea("Ниобат");
  refused.Material.Density = 4640;
  messages.answers = {true, false};
  reconnectMaterials(m, base, messages);

  ASSERT_EQ(messages.entries.size(), 2u);
  EXPECT_TRUE(messages.entries[0].question);
  EXPECT_EQ(messages.entries[0].caption, "База материальных свойств");
  EXPECT_EQ(messages.entries[0].text,
            "Использован материал \"Кварц\", остутствующий в базе. Добавить в базу?");

  ASSERT_EQ(base.count(), 5);
  EXPECT_EQ(m.Areas.get(1)->MaterialIndex, 4);
  EXPECT_EQ(m.Areas.get(1)->MaterialName, "Кварц");
  base.select(4);
  MaterialRecord stored;
  ASSERT_TRUE(base.read(stored));
  EXPECT_EQ(stored.Name, "Кварц");
  EXPECT_EQ(stored.Density, 2650);
  EXPECT_EQ(m.Areas.get(1)->Material, stored);

  EXPECT_EQ(m.Areas.get(2)->MaterialIndex, -1);
  EXPECT_EQ(m.Areas.get(2)->MaterialName, "Ниобат (=0)");
  EXPECT_EQ(m.Areas.get(2)->Material.Density, 4640);  // the area keeps its own data
}

TEST_F(Reconnection, LongNamesAreCutTo200CharactersInTheCopy) {
  std::string longName;
  for (int i = 0; i < 250; ++i) longName += "ж";
  addArea(longName);
  reconnectMaterials(m, base, messages);
  const SubAreaPoint& a = *m.Areas.get(1);
  EXPECT_EQ(a.MaterialName, longName + " (=0)");
  std::string cut;
  for (int i = 0; i < 200; ++i) cut += "ж";
  EXPECT_EQ(a.Material.Name, cut);
}

TEST_F(Reconnection, BaseThatCannotBeOpenedMatchesNothing) {
  MaterialObject closed;
  closed.openBase(dir.file("no/such/folder/Materials.mb"));
  addArea("Сталь");
  reconnectMaterials(m, closed, messages);
  EXPECT_EQ(m.Areas.get(1)->MaterialIndex, -1);
  EXPECT_EQ(m.Areas.get(1)->MaterialName, "Сталь (=0)");
}

TEST_F(Reconnection, ImportedExampleFindsItsShippedMaterial) {
  ASSERT_TRUE(
      loadShapeFile(m, std::string(TORVIS_SOURCE_DIR) + "/examples/plate_with_hole.sdo", messages));
  reconnectMaterials(m, base, messages);
  ASSERT_EQ(m.Areas.Count(), 3);  // placeholder, the hole, the plate
  EXPECT_EQ(m.Areas.get(2)->MaterialIndex, 0);
  EXPECT_EQ(m.Areas.get(2)->Material.Density, 7850);
  EXPECT_EQ(m.Areas.get(1)->MaterialName, " (=0)");  // holes are reconnected too, to nothing
}

TEST(ShippedExamples, FindEveryMaterialInTheShippedBase) {
  model_test::TempFolder dir;
  const std::string copy = dir.file("Materials.mb");
  std::filesystem::copy_file(std::string(TORVIS_SOURCE_DIR) + "/data/Materials.mb", copy);
  MaterialObject base;
  base.openBase(copy);
  ASSERT_GT(base.count(), 0);
  for (const char* example : {"disc.sdo", "plate_with_hole.sdo"}) {
    Object_2D m;
    RecordingMessages messages;
    ASSERT_TRUE(
        loadShapeFile(m, std::string(TORVIS_SOURCE_DIR) + "/examples/" + example, messages));
    reconnectMaterials(m, base, messages);
    EXPECT_TRUE(messages.entries.empty()) << example;
    for (int i = 1; i < m.Areas.Count(); ++i) {
      const SubAreaPoint& a = *m.Areas.get(i);
      if (a.IsHole) continue;
      EXPECT_NE(a.MaterialIndex, -1) << example << ": " << a.MaterialName;
      EXPECT_GT(a.Material.Density, 0) << example;
      EXPECT_FALSE(materials::isBlank(a.Material)) << example;
    }
  }
}

}  // namespace
}  // namespace model
