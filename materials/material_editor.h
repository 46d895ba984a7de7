#pragma once
// The window "Редактор материалов": the only place where the materials base
// is edited. It owns the program's one MaterialObject (opened on the base
// when the window is created and again every time it is shown) and the list
// of live material names, which maps a list position to a record number.
// The rest of the program reaches the base through materialObject().
//
// The record <-> controls conversions and the isotropic fill are plain
// functions (materials/material_form.h); this class only displays and
// forwards.
#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "materials/material_form.h"
#include "materials/material_object.h"

class QButtonGroup;
class QDoubleSpinBox;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace platform {
class UserMessages;
}

class TMaterialEditor : public QDialog {
  Q_OBJECT

 public:
  /// Opens the base `baseFileName`. `messages` (not owned, may be null: then
  /// message boxes are used) receives the window's error messages.
  explicit TMaterialEditor(const std::string& baseFileName, QWidget* parent = nullptr,
                           platform::UserMessages* messages = nullptr);
  ~TMaterialEditor() override;

  /// The program's materials base accessor.
  materials::MaterialObject& materialObject() { return base_; }
  const materials::MaterialObject& materialObject() const { return base_; }
  /// (name, record number) of the live materials, in list order.
  const std::vector<std::pair<std::string, int>>& names() const { return names_; }
  /// Rebuilds the names list from the base (also used by other windows after
  /// they changed the base).
  void rebuildNames();

  /// What the controls hold now.
  materials::MaterialForm form() const;
  /// Puts a record into the controls.
  void showRecord(const materials::MaterialRecord& record);

 public slots:
  void onOk();
  void onCancel();
  void onAdd();
  void onDelete();
  void onPack();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildControls();
  QWidget* buildTypeBox();
  QWidget* buildBasicPage();
  QWidget* buildIsotropicPanel();
  void buildPages();
  QLayout* buildButtons();
  void applyTypeSwitch();
  void fillIsotropic();
  void selectRow(int row);  // selects a list entry without loading it
  void loadRow(int row);    // selects the entry's record, reads it and shows it
  int selectedRow() const;
  void report(const std::string& text);

  materials::MaterialObject base_;
  std::string baseFileName_;
  std::vector<std::pair<std::string, int>> names_;
  platform::UserMessages* messages_;
  bool filling_ = false;  // controls are being set by the program

  QListWidget* nameList_ = nullptr;
  QLineEdit* nameEdit_ = nullptr;
  QButtonGroup* typeGroup_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QWidget* basicPage_ = nullptr;
  QWidget* elasticPage_ = nullptr;
  QWidget* piezoPage_ = nullptr;
  QWidget* dielectricPage_ = nullptr;
  QWidget* isotropicPanel_ = nullptr;
  QLineEdit* densityEdit_ = nullptr;
  QLineEdit* qualityEdit_ = nullptr;
  QDoubleSpinBox* youngEdit_ = nullptr;
  QDoubleSpinBox* poissonEdit_ = nullptr;
  QTableWidget* cGrid_ = nullptr;
  QTableWidget* eGrid_ = nullptr;
  QTableWidget* epsGrid_ = nullptr;
};
