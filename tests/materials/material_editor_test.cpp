// The material editor window, driven offscreen through its controls.
#include "materials/material_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <filesystem>
#include <fstream>

#include "platform/user_messages.h"
#include "tests/support/test_folder.h"

namespace fs = std::filesystem;
using materials::MaterialObject;
using materials::MaterialRecord;

namespace {

// Every other field keeps the blank material's values, such as its identity permittivity.
MaterialRecord named(const std::string& name, double density) {
  MaterialRecord r = materials::blankMaterial();
  r.Name = name;
  r.Density = density;
  return r;
}

}  // namespace

class MaterialEditor : public ::testing::Test {
 protected:
  // The QApplication is created only once for the whole suite. argc and argv are static because Qt
  // keeps references to them for the application's lifetime.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "material_editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }

  // Only the path is set here; the file exists only if a test writes it with makeBase or the
  // editor creates it.
  void SetUp() override { path = dir / "Materials.mb"; }
  // The window goes first, ahead of the recorder it reports to and the temporary folder its base
  // lives in.
  void TearDown() override { editor.reset(); }

  // The file is truncated and the encoded records are written back to back; the packing test shows
  // each record takes 744 bytes. An empty list leaves an empty file.
  void makeBase(const std::vector<MaterialRecord>& records) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& r : records) out << materials::encodeMaterialRecord(r);
  }
  void open() { editor = std::make_unique<TMaterialEditor>(path.string(), nullptr, &messages); }

  // Controls are found by object name. A missing one records a non-fatal failure naming it and
  // yields nullptr.
  template <class T>
  T* child(const char* name) {
    T* w = editor->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void click(const char* button) { child<QPushButton>(button)->click(); }
  // Buttons are matched on their exact text, including the trailing space one type name carries.
  // Clicking one runs the editor's type switch.
  void chooseType(const QString& text) {
    for (QRadioButton* b : editor->findChildren<QRadioButton*>())
      if (b->text() == text) return b->click();
    ADD_FAILURE() << "no radio button " << text.toStdString();
  }
  // Changing the current row is what makes the editor load the chosen record into its controls.
  void pick(int row) { child<QListWidget>("NameList")->setCurrentRow(row); }
  QStringList listed() {
    QStringList out;
    auto* list = child<QListWidget>("NameList");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  // The cell's displayed text is parsed the same way the editor reads typed input, so a decimal
  // comma is accepted. A cell that fails to parse records a failure and gives -1.
  double cell(const char* grid, int row, int col) {
    auto v =
        materials::readTypedNumber(child<QTableWidget>(grid)->item(row, col)->text().toStdString());
    EXPECT_TRUE(v);
    return v.value_or(-1);
  }
  // A separate MaterialObject reads the file itself, so the check sees what was written to disk
  // rather than what the window shows. Record numbers start at 0.
  MaterialRecord stored(int number) {
    MaterialObject base;
    base.openBase(path.string());
    base.select(number);
    MaterialRecord r;
    EXPECT_TRUE(base.read(r)) << "record " << number;
    return r;
  }

  test_support::TestFolder folder_;
  // folder_ is declared first, so dir can be taken from it here. path is filled in SetUp.
  fs::path dir = folder_.path(), path;
  platform::RecordingMessages messages;
  std::unique_ptr<TMaterialEditor> editor;
};

TEST_F(MaterialEditor, CaptionControlsAndTabs) {
  open();
  EXPECT_EQ(editor->windowTitle(), "Редактор материалов");
  auto* pages = child<QTabWidget>("PageControl");
  QStringList tabs;
  for (int i = 0; i < pages->count(); ++i) tabs << pages->tabText(i);
  EXPECT_EQ(tabs, (QStringList{"Основные свойства", "Упругие модули", "Пьезомодули",
                               "Диэлектрическая проницаемость"}));
  QStringList types;
  for (QRadioButton* b : editor->findChildren<QRadioButton*>()) types << b->text();
  // The third type's text ends in a space, and chooseType has to be given it that way.
  EXPECT_EQ(types, (QStringList{"Изотропный", "Анизотропный", "Пьезоэлектрик ", "Пьезокерамика",
                                "Акустическая среда"}));
  for (const char* b :
       {"OkButton", "CancelButton", "AddButton", "DeleteButton", "PackButton", "CloseButton"})
    child<QPushButton>(b);
  EXPECT_EQ(child<QTableWidget>("C")->rowCount(), 6);
  EXPECT_EQ(child<QTableWidget>("E")->rowCount(), 3);
  EXPECT_EQ(child<QTableWidget>("E")->columnCount(), 6);
  EXPECT_EQ(child<QTableWidget>("Eps")->columnCount(), 3);
}

TEST_F(MaterialEditor, MissingBaseIsCreatedAndListsNothing) {
  open();
  editor->show();
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(editor->materialObject().isOpen());
  EXPECT_TRUE(listed().isEmpty());
  EXPECT_TRUE(messages.entries.empty());
  editor->hide();
}

TEST_F(MaterialEditor, TypeSwitchShowsTheRightPages) {
  open();
  auto* pages = child<QTabWidget>("PageControl");
  auto* panel = child<QWidget>("IsotropicPanel");
  struct Case {
    const char* type;
    bool isotropicPanel, elastic, piezo, dielectric, cEditable;
  };
  // The tab indices follow the tab order checked earlier. For the isotropic type the C grid is
  // read-only because it is filled from the modulus and Poisson ratio.
  const Case cases[] = {
      {"Изотропный", true, true, false, true, false},
      {"Анизотропный", false, true, false, true, true},
      {"Пьезоэлектрик ", false, true, true, true, true},
      {"Пьезокерамика", false, true, true, true, true},
      {"Акустическая среда", false, false, false, false, true},
  };
  for (const Case& c : cases) {
    chooseType(c.type);
    EXPECT_EQ(!panel->isHidden(), c.isotropicPanel) << c.type;
    EXPECT_EQ(pages->isTabVisible(1), c.elastic) << c.type;
    EXPECT_EQ(pages->isTabVisible(2), c.piezo) << c.type;
    EXPECT_EQ(pages->isTabVisible(3), c.dielectric) << c.type;
    EXPECT_EQ(child<QTableWidget>("C")->editTriggers() != QAbstractItemView::NoEditTriggers,
              c.cEditable)
        << c.type;
  }
}

TEST_F(MaterialEditor, IsotropicFillFromYoungAndPoisson) {
  open();
  chooseType("Изотропный");
  child<QDoubleSpinBox>("YoungModulus")->setValue(1.0);
  child<QDoubleSpinBox>("Poisson")->setValue(0.25);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) {
      double expected = 0.0;
      if (r < 3 && c < 3) expected = r == c ? 1.2 : 0.4;
      if (r >= 3 && r == c) expected = 0.4;
      EXPECT_NEAR(cell("C", r, c), expected, 1e-12) << "row " << r << " column " << c;
    }
}

TEST_F(MaterialEditor, DensityTypedWithCommaIsStoredInKilograms) {
  makeBase({named("Сталь", 7850)});
  open();
  pick(0);
  // Density is shown in thousands with a decimal comma: 7850 appears as 7,85, and the typed 7,8 is
  // stored back as 7800.
  EXPECT_EQ(child<QLineEdit>("Density")->text(), "7,85");
  child<QLineEdit>("Density")->setText("7,8");
  click("OkButton");
  EXPECT_EQ(stored(0).Density, 7800.0);
  EXPECT_EQ(stored(0).Name, "Сталь");
}

TEST_F(MaterialEditor, PointTypedIntoDensityBecomesComma) {
  open();
  auto* density = child<QLineEdit>("Density");
  density->setText("7.8");
  // setText does not emit textEdited, so the signal is raised by hand to run the editor's
  // point-to-comma handler.
  emit density->textEdited("7.8");
  EXPECT_EQ(density->text(), "7,8");
}

TEST_F(MaterialEditor, DeletingTheLastMaterialSelectsTheNewLast) {
  makeBase({named("A", 1000), named("B", 2000), named("C", 3000)});
  open();
  pick(2);
  // Deleting only marks the record in the file; it keeps its slot, which is why record 2 can still
  // be read with Deleted set.
  click("DeleteButton");
  EXPECT_EQ(listed(), (QStringList{"A", "B"}));
  EXPECT_EQ(child<QListWidget>("NameList")->currentRow(), 1);
  EXPECT_EQ(child<QLineEdit>("MaterialName")->text(), "B");
  EXPECT_EQ(child<QLineEdit>("Density")->text(), "2");
  EXPECT_TRUE(stored(2).Deleted);

  pick(0);
  // Deleting A leaves B at row 0, and the editor shows that entry.
  click("DeleteButton");  // the entry now at the same position is shown
  EXPECT_EQ(child<QLineEdit>("MaterialName")->text(), "B");
  click("DeleteButton");
  EXPECT_TRUE(listed().isEmpty());
  EXPECT_EQ(child<QListWidget>("NameList")->currentRow(), -1);
}

TEST_F(MaterialEditor, AddThenOkWritesTheValuesStillShown) {
  MaterialRecord shown = named("PZT-4", 7500);
  shown.MaterialType = materials::Piezoceramic;
  shown.c(0, 0) = 139.0e9;
  shown.e(2, 2) = 15.08;
  shown.eps(2, 2) = 5.872e-9;
  makeBase({shown});
  open();
  pick(0);
  // The new entry is selected without being loaded, so the controls still hold PZT-4's values, and
  // OK writes them as record 1.
  click("AddButton");
  EXPECT_EQ(listed(), (QStringList{"PZT-4", "< ? >"}));
  EXPECT_EQ(child<QListWidget>("NameList")->currentRow(), 1);
  EXPECT_EQ(child<QLineEdit>("MaterialName")->text(), "PZT-4");  // not loaded
  click("OkButton");
  const MaterialRecord written = stored(1);
  EXPECT_EQ(written.Name, "PZT-4");
  EXPECT_EQ(written.MaterialType, materials::Piezoceramic);
  EXPECT_EQ(written.Density, 7500);
  EXPECT_DOUBLE_EQ(written.c(0, 0), 139.0e9);
  EXPECT_DOUBLE_EQ(written.e(2, 2), 15.08);
  EXPECT_NEAR(written.eps(2, 2), 5.872e-9, 1e-21);
  EXPECT_EQ(listed(), (QStringList{"PZT-4", "PZT-4"}));
  EXPECT_EQ(child<QListWidget>("NameList")->currentRow(), 1);
}

TEST_F(MaterialEditor, CancelShowsTheStoredRecordAgain) {
  makeBase({named("A", 1500)});
  open();
  pick(0);
  child<QLineEdit>("Density")->setText("9");
  child<QTableWidget>("Eps")->item(0, 0)->setText("5");
  // Cancel reloads the stored record, dropping both the density and the grid edits. The blank
  // permittivity shows as 1e12 because the grid is scaled by 1e-12.
  click("CancelButton");
  EXPECT_EQ(child<QLineEdit>("Density")->text(), "1,5");
  EXPECT_NEAR(cell("Eps", 0, 0), 1e12, 1e-3);  // the blank identity, in 1e-12 F/m
  EXPECT_EQ(stored(0).Density, 1500);
}

TEST_F(MaterialEditor, ClickingTheSelectedNameShowsItsRecordAgain) {
  makeBase({named("A", 1500)});
  open();
  pick(0);
  child<QLineEdit>("Density")->setText("9");
  auto* list = child<QListWidget>("NameList");
  // Re-selecting the current row changes nothing about the selection, so the click signal is
  // raised directly to make the editor reload the record.
  emit list->itemClicked(list->item(0));
  EXPECT_EQ(child<QLineEdit>("Density")->text(), "1,5");
}

TEST_F(MaterialEditor, GridTextThatIsNoNumberIsReportedAndNothingWritten) {
  makeBase({named("A", 1500)});
  open();
  pick(0);
  chooseType("Анизотропный");
  // Zero-based cell (1, 2) is reported as row 2, column 3. Because the file's type stays
  // isotropic, the type switch was not written either.
  child<QTableWidget>("C")->item(1, 2)->setText("1.2.3");
  click("OkButton");
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_NE(messages.entries[0].text.find("строка 2, столбец 3"), std::string::npos);
  EXPECT_EQ(stored(0).MaterialType, materials::Isotropic);
}

TEST_F(MaterialEditor, PackRenumbersTheList) {
  MaterialRecord b = named("B", 2000);
  b.Deleted = true;
  makeBase({named("A", 1000), b, named("C", 3000)});
  open();
  click("PackButton");
  // Packing drops the deleted B and renumbers the rest, so C moves from record 2 to record 1; the
  // file shrinks to two 744-byte records.
  EXPECT_EQ(editor->names(), (std::vector<std::pair<std::string, int>>{{"A", 0}, {"C", 1}}));
  EXPECT_EQ(fs::file_size(path), 2u * 744);
  // Editing C after packing writes record 1, not the stale number 2.
  pick(1);
  child<QLineEdit>("Density")->setText("3,5");
  click("OkButton");
  EXPECT_EQ(stored(1).Density, 3500);
  EXPECT_EQ(fs::file_size(path), 2u * 744);
}

TEST_F(MaterialEditor, ShowingReopensTheBase) {
  open();
  EXPECT_TRUE(listed().isEmpty());
  makeBase({named("A", 1000)});  // changed behind the window's back
  editor->show();
  EXPECT_EQ(listed(), (QStringList{"A"}));
  editor->hide();
}

TEST_F(MaterialEditor, TruncatedBaseIsReportedOnShowAndListsWholeRecords) {
  makeBase({named("A", 1000)});
  // The trailing 100 bytes are less than one record; they are reported by their count while the
  // whole record before them is still listed.
  std::ofstream(path, std::ios::binary | std::ios::app) << std::string(100, '\x07');
  open();
  editor->show();
  EXPECT_EQ(listed(), (QStringList{"A"}));
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_NE(messages.entries[0].text.find("100 байт"), std::string::npos)
      << messages.entries[0].text;
  editor->hide();
}

TEST_F(MaterialEditor, UnopenableBaseIsReportedOnShow) {
  // The folder does not exist, so the base can be neither opened nor created. Nothing is reported
  // until the window is shown.
  editor = std::make_unique<TMaterialEditor>((dir / "missing" / "Materials.mb").string(), nullptr,
                                             &messages);
  EXPECT_TRUE(editor->names().empty());
  editor->show();
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_NE(messages.entries[0].text.find("Materials.mb"), std::string::npos);
  click("AddButton");  // does nothing harmful
  EXPECT_TRUE(listed().isEmpty());
  editor->hide();
}

TEST_F(MaterialEditor, OversizedBaseIsReportedOnShowAndListsNothing) {
  makeBase({});
  // resize_file makes a file one record longer than kMaxMaterialRecords allows, without writing
  // the records.
  fs::resize_file(path, std::uintmax_t{materials::kMaxMaterialRecords + 1} * 744);  // sparse
  open();
  editor->show();
  EXPECT_TRUE(listed().isEmpty());
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_NE(messages.entries[0].text.find("больше 100000 записей"), std::string::npos)
      << messages.entries[0].text;
  editor->hide();
}
