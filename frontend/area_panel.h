#pragma once
// The area panel of the areas window: the material, hole, degrees of
// freedom, element size and axes angle of one area, the buttons that add,
// delete and step through areas, and the list of areas. Every change is
// written straight into the shared model's area record; the panel keeps only
// the number of the area it shows. The area's name field and colour swatch
// belong to it too, though the window shows them in its tool bar.
//
// The window reaches it through a narrow interface: show an area, forget
// it, reload after the list was replaced, and two callbacks, one for a
// redraw of the picture and one after every change it stored.
#include <QScrollArea>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/real_spin_box.h"
#include "frontend/viewport_context.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace frontend {

class TColorSwatch;
class ViewPort;

class TAreaPanel : public QScrollArea {
  Q_OBJECT
 public:
  /// `picture` is the widget that shows the viewport's image.
  TAreaPanel(const ViewPortContext& context, ViewPort& view, QWidget* picture,
             QWidget* parent = nullptr);

  /// Shows area `a` and highlights it (ignored when out of range).
  void SelectArea(int a);
  /// Shows no area: the fields empty and disabled, no area current (after
  /// the last area was deleted or a model without areas came in).
  void ClearAreaPanel();
  /// The area shown, or -1.
  int currentArea() const { return CurrentArea; }
  /// After the area list was replaced: the list again, and area `a` shown
  /// when it exists.
  void reload(int a);
  /// After the viewport placed a new area point: the list again, the new
  /// area shown.
  void areaPlaced();
  /// The list again from the model, keeping the current row.
  void rebuildList();
  /// Hatches the current area on the picture.
  void highlight();
  /// Fills the material selector from the materials base.
  void loadMaterialNames();
  void setMaterialBase(materials::MaterialObject* base);
  /// Sets the unit of the element size (the square of the length unit).
  void setUnitLabel(const QString& label);
  /// Releases "Добавить" (the next click no longer places an area point).
  void setAddArmed(bool armed);

  /// Asks the window for a full redraw of its picture.
  std::function<void()> Redraw;
  /// Runs after every change the panel stored in the model.
  std::function<void()> Changed;

  // Commands (also bound to the buttons).
  void goPrev();
  void goNext();
  void deleteArea();
  void chooseAreaColor();
  void setHole(bool hole);

  // Controls (the tests read and press them).
  QLineEdit* AreaName = nullptr;
  TColorSwatch* AreaColor = nullptr;
  QComboBox* AreaMaterialName = nullptr;
  QPushButton* MarkHole = nullptr;
  QGroupBox* ConditionMask = nullptr;
  QCheckBox* Ux = nullptr;
  QCheckBox* Uy = nullptr;
  QCheckBox* Uz = nullptr;
  QCheckBox* Phi = nullptr;
  QCheckBox* Psi = nullptr;
  QCheckBox* Thau = nullptr;
  QDoubleSpinBox* MaxArea = nullptr;
  QLabel* Measure = nullptr;
  QDoubleSpinBox* AngleValue = nullptr;
  QPushButton* AddArea = nullptr;
  QPushButton* DelArea = nullptr;
  QPushButton* GoPrev = nullptr;
  QPushButton* GoNext = nullptr;
  QListWidget* AreaList = nullptr;

 private:
  void buildPanel();
  QGroupBox* buildConditionMask(QWidget* panel);
  QHBoxLayout* buildAreaButtons(QWidget* panel);
  void connectPanel();
  /// The six degree-of-freedom boxes, MaxArea and AngleValue.
  void setAreaFieldsEnabled(bool on);
  void areaListClicked(int row);
  void storeAreaName();
  void storeMaterial(int index);
  void storeFlags();
  model::SubAreaPoint* currentRecord() const;
  void changed();

  ViewPortContext context_;
  ViewPort& view_;
  QWidget* picture_;
  int CurrentArea = -1;
  bool loading_ = false;
  std::vector<std::pair<std::string, int>> materialNames_;
};

}  // namespace frontend
