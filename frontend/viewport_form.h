#pragma once
// TViewPortForm: the child window that hosts one ViewPort with its tool bar,
// picture and scroll bars, and the panel of its display mode: the area panel
// in the areas window, the post-processing panel in the result window.
//
// Everything the area panel edits is written straight into the shared model's
// area records; the panel keeps only the number of the area it shows.
#include <QDoubleSpinBox>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "frontend/real_spin_box.h"
#include "frontend/viewport.h"
#include "materials/material_object.h"
#include "model/object_2d.h"
#include "platform/user_messages.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QToolBar;

namespace frontend {

class TPictureWidget;
class TPostProcPanel;

/// What every viewport window shares with the program.
struct ViewPortContext {
  model::Object_2D* model = nullptr;           ///< the one model container
  EditingState* state = nullptr;               ///< the program's editing state
  materials::MaterialObject* base = nullptr;   ///< the materials base (may be null)
  platform::UserMessages* messages = nullptr;  ///< questions of the area panel
  /// Colour choice; defaults to the colour dialog (tests replace it).
  std::function<std::optional<QColor>(QColor initial)> chooseColor;
};

/// A swatch that shows an area's colour, or a cross for a hole.
class TColorSwatch : public QWidget {
  Q_OBJECT
 public:
  explicit TColorSwatch(QWidget* parent = nullptr);
  void showColor(int bgr);
  void showHole();
  int color() const { return color_; }
  bool hole() const { return hole_; }
 signals:
  void pressed();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  int color_ = 0xFFFFFF;
  bool hole_ = false;
};

class TViewPortForm : public QWidget {
  Q_OBJECT
 public:
  explicit TViewPortForm(const ViewPortContext& context, QWidget* parent = nullptr);
  ~TViewPortForm() override;

  void SetDisplayMode(int mode);
  void RefreshWindow();
  /// Shows area `a` in the area panel and highlights it (ignored when out of range).
  void SelectArea(int a);
  /// Shows no area: the panel's fields empty and disabled, CurrentArea -1
  /// (after the last area was deleted or a model without areas came in).
  void ClearAreaPanel();
  /// Fills the material selector from the materials base.
  void LoadMaterialNames();
  /// Connects the materials base (not owned) and fills the selector from it.
  void setMaterialBase(materials::MaterialObject* base) {
    context_.base = base;
    LoadMaterialNames();
  }
  /// Called after a mouse edit changed the model: every other window redraws.
  std::function<void()> RefreshOtherWindows;
  /// Sets the unit label of the element-size field.
  void setUnitLabel(const QString& label);

  ViewPort& viewPort() { return *view_; }
  TPictureWidget* picture() { return picture_; }
  int CurrentArea = -1;

  // Tool bar.
  QToolBar* ToolBar = nullptr;
  QAction* ToolButton3 = nullptr;  // "o"
  QAction* FitToScreen = nullptr;
  QAction* ZoomIn = nullptr;
  QAction* ZoomOut = nullptr;
  QAction* ToolButton4 = nullptr;  // "%"
  QAction* RefreshBtn = nullptr;
  QAction* ShowNums = nullptr;
  QLineEdit* AreaName = nullptr;
  TColorSwatch* AreaColor = nullptr;
  QAction* areaNameAction = nullptr;
  QAction* areaColorAction = nullptr;
  // Picture and scroll bars.
  QWidget* ScalePanel = nullptr;
  QWidget* EditPanel = nullptr;
  QScrollBar* HorizScroll = nullptr;
  QScrollBar* VerScroll = nullptr;
  // Area panel.
  QScrollArea* ToolPanel = nullptr;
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
  // Post-processing panel (result window) and the colour scale at the left.
  TPostProcPanel* PostProcPanel = nullptr;
  QLabel* ScaleImage = nullptr;

  // Area panel commands (also bound to the buttons).
  void goPrev();
  void goNext();
  void deleteArea();
  void chooseAreaColor();
  void setHole(bool hole);
  void rebuildAreaList();

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  class OwnMouse;
  void buildToolBar();
  void buildPicture();
  void buildAreaPanel();
  QGroupBox* buildConditionMask(QWidget* panel);
  QHBoxLayout* buildAreaButtons(QWidget* panel);
  void connectAreaPanel();
  void buildPostProcPanel();
  void highlightCurrentArea();
  /// The six degree-of-freedom boxes, MaxArea and AngleValue.
  void setAreaFieldsEnabled(bool on);
  void areaListClicked(int row);
  void storeAreaName();
  void storeMaterial(int index);
  void storeFlags();
  void setAddArmed(bool armed);
  void scrolled(QScrollBar* bar, int position);
  model::SubAreaPoint* currentRecord() const;
  void drawNow();

  ViewPortContext context_;
  TPictureWidget* picture_ = nullptr;
  std::unique_ptr<ViewPort> view_;
  std::unique_ptr<OwnMouse> ownMouse_;
  bool loading_ = false;
  std::vector<std::pair<std::string, int>> materialNames_;
};

/// The 32 default items of the result-quantity list.
QStringList defaultResultItems();

}  // namespace frontend
