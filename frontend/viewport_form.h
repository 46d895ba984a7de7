#pragma once
// TViewPortForm: the child window that hosts one ViewPort with its tool bar,
// picture and scroll bars, and the panel of its display mode: the area panel
// in the areas window, the post-processing panel in the result window.
//
// The area panel is its own class (area_panel.h); the window places its
// name field and colour swatch in the tool bar.
#include <QDoubleSpinBox>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "frontend/area_panel.h"
#include "frontend/viewport_context.h"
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

class TViewPortForm : public QWidget {
  Q_OBJECT
 public:
  explicit TViewPortForm(const ViewPortContext& context, QWidget* parent = nullptr);
  ~TViewPortForm() override;

  void SetDisplayMode(int mode);
  void RefreshWindow();
  /// Connects the materials base (not owned) and fills the selector from it.
  void setMaterialBase(materials::MaterialObject* base) {
    context_.base = base;
    ToolPanel->setMaterialBase(base);
  }
  /// Called after a mouse edit changed the model: every other window redraws.
  std::function<void()> RefreshOtherWindows;
  /// Sets the unit label of the element-size field.
  void setUnitLabel(const QString& label);

  ViewPort& viewPort() { return *view_; }
  TPictureWidget* picture() { return picture_; }

  // Tool bar.
  QToolBar* ToolBar = nullptr;
  QAction* ToolButton3 = nullptr;  // "o"
  QAction* FitToScreen = nullptr;
  QAction* ZoomIn = nullptr;
  QAction* ZoomOut = nullptr;
  QAction* ToolButton4 = nullptr;  // "%"
  QAction* RefreshBtn = nullptr;
  QAction* ShowNums = nullptr;
  QAction* areaNameAction = nullptr;
  QAction* areaColorAction = nullptr;
  // Picture and scroll bars.
  QWidget* ScalePanel = nullptr;
  QWidget* EditPanel = nullptr;
  QScrollBar* HorizScroll = nullptr;
  QScrollBar* VerScroll = nullptr;
  // Area panel (areas window).
  TAreaPanel* ToolPanel = nullptr;
  // Post-processing panel (result window) and the colour scale at the left.
  TPostProcPanel* PostProcPanel = nullptr;
  QLabel* ScaleImage = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  class OwnMouse;
  void buildToolBar();
  void buildPicture();
  void buildPostProcPanel();
  void scrolled(QScrollBar* bar, int position);
  void drawNow();

  ViewPortContext context_;
  TPictureWidget* picture_ = nullptr;
  std::unique_ptr<ViewPort> view_;
  std::unique_ptr<OwnMouse> ownMouse_;
};

/// The 32 default items of the result-quantity list.
QStringList defaultResultItems();

}  // namespace frontend
