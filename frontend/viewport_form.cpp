/*
 * Builds a child window around one ViewPort, which is owned here and draws into a TPictureWidget:
 * a tool bar, the picture with two scroll bars, a colour-scale strip, and two side panels. The
 * areas mode shows the area panel; the results mode shows the post-processing panel.
 * SetDisplayMode picks which panel, tool-bar widgets and title are visible, and switches the
 * view's saved state. Tool-bar actions, scroll bars, resizing and panel callbacks all end in
 * RefreshWindow or the lighter drawNow. Edits made through the view or the area panel reach the
 * other windows through the RefreshOtherWindows callback, which the owner sets.
 */
#include "frontend/viewport_form.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "frontend/area_panel.h"
#include "frontend/artwork.h"
#include "frontend/color_swatch.h"
#include "frontend/colors.h"
#include "frontend/picture_widget.h"
#include "frontend/postproc_panel.h"

namespace frontend {

namespace {
QString u(const char* text) {
  return QString::fromUtf8(text);
}
}  // namespace

// The texts are returned exactly as written, so the padding spaces in entries such as "Phi " and
// "Ei        " are part of what the list shows.
QStringList defaultResultItems() {
  return {"U",       "V",       "Phi ",    "Dx",         "Dy",      "E1",      "E2",   "Ee",
          "Ehelast", "Ehelech", "Ehmix  ", "Ei        ", "Emelast", "Emelech", "Emix", "Emmix",
          "Ex",      "Ey",      "khom",    "khomv",      "kmix",    "kmixv",   "Sxx",  "Sxy",
          "Syy",     "T1",      "T2",      "Te",         "Ti",      "Txx",     "Txy",  "Tyy"};
}

// ---------------------------------------------------------------- own mouse

// The window's own mouse handling of its picture (what the viewport hands
// presses on to after placing an area point).
class TViewPortForm::OwnMouse : public MouseHandler {
 public:
  // Holds a reference to its form, so it must not outlive it; the form owns it and clears the
  // picture's pointer to it on destruction.
  explicit OwnMouse(TViewPortForm& form) : form_(form) {}
  // Acts only while the area panel's add button is checked. Any press disarms it, but only a left
  // press places the area, so a right click cancels the add without placing anything.
  void mouseDown(const MouseEvent& event) override {
    TAreaPanel* panel = form_.ToolPanel;
    if (!panel->AddArea->isChecked()) return;
    panel->setAddArmed(false);
    if (event.button == MouseButton::Left) panel->areaPlaced();
  }
  // Converts the pixel position to world coordinates through the view and passes it on, only if a
  // PointerMoved callback is set.
  void mouseMove(const MouseEvent& event) override {
    if (form_.view_->PointerMoved)
      form_.view_->PointerMoved(form_.view_->ScreenToWorldX(event.x),
                                form_.view_->ScreenToWorldY(event.y));
  }
  void mouseUp(const MouseEvent&) override {}

 private:
  TViewPortForm& form_;
};

// ---------------------------------------------------------------- creation

TViewPortForm::TViewPortForm(const ViewPortContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  // Closing the window does not destroy it, so the form and its ViewPort survive a close and can
  // be shown again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* middle = new QHBoxLayout;
  middle->setSpacing(2);
  // Fixed 98 pixels wide and hidden until the post-processing panel asks for the colour scale
  // through showScalePanel.
  ScalePanel = new QWidget(this);
  ScalePanel->setStyleSheet("background: white;");
  ScalePanel->setFixedWidth(98);
  ScaleImage = new QLabel(ScalePanel);
  ScaleImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScaleImage->move(0, 0);
  ScalePanel->hide();
  middle->addWidget(ScalePanel);
  // Must run before the ViewPort is built, because it creates picture_, which the view draws into.
  buildPicture();
  middle->addWidget(EditPanel, 1);

  // The window's own handler is installed on the picture before the ViewPort is constructed over
  // the same picture.
  ownMouse_ = std::make_unique<OwnMouse>(*this);
  picture_->picture().handler = ownMouse_.get();
  view_ = std::make_unique<ViewPort>(picture_->picture(), context_.state);
  view_->Model = context_.model;
  // The area panel needs both the view and the picture, so it comes after them. It must also exist
  // before buildToolBar, which moves its name field and colour swatch into the tool bar.
  ToolPanel = new TAreaPanel(context_, *view_, picture_, this);
  ToolPanel->hide();
  ToolPanel->Redraw = [this] { RefreshWindow(); };
  ToolPanel->Changed = [this] {
    if (RefreshOtherWindows) RefreshOtherWindows();
  };
  middle->addWidget(ToolPanel);
  buildToolBar();
  layout->insertWidget(0, ToolBar);
  // Needs view_ because the post-processing panel is built over the same ViewPort.
  buildPostProcPanel();
  middle->addWidget(PostProcPanel);
  layout->addLayout(middle, 1);
  // Set before SetUnits(2), so the initial unit label already reaches the area panel's
  // element-size field.
  view_->UnitsChanged = [this](const std::string& label) {
    setUnitLabel(QString::fromStdString(label));
  };
  view_->SetUnits(2);
  view_->SaveView(true);
  view_->AfterChange = [this] {
    if (RefreshOtherWindows) RefreshOtherWindows();
  };
  // A resize of a disabled picture draws nothing.
  picture_->Resized = [this] {
    if (picture_->isEnabled()) drawNow();
  };
  setWindowTitle(u("Плоская область"));
  resize(350, 200);
  // Selects the first result quantity, "U", as the initial one.
  PostProcPanel->TargetValue->setCurrentRow(0);
  view_->Redraw();
}

// ownMouse_ is destroyed before the QWidget base deletes the child picture, so the picture's
// handler pointer is cleared here so it does not dangle meanwhile.
TViewPortForm::~TViewPortForm() {
  view_->RestoreView(true);
  picture_->picture().handler = nullptr;
}

void TViewPortForm::buildToolBar() {
  ToolBar = new QToolBar(this);
  ToolBar->setIconSize(QSize(16, 16));
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Text-only actions with a tool tip; the returned action is kept in a member for the connections
  // below.
  auto add = [this](const char* text, const char* hint) {
    QAction* a = ToolBar->addAction(u(text));
    a->setToolTip(u(hint));
    return a;
  };
  ToolButton3 = add("o", "В центр координат");
  FitToScreen = add(" [ ] ", "Растянуть изображение на все окно");
  ZoomIn = add("+", "Увеличить изображение");
  ZoomOut = add("-", "Уменьшить изображение");
  ToolButton4 = add("%", "Масштаб 1:1");
  ToolBar->addSeparator();
  RefreshBtn = add("*", "Перерисовать окно");
  ToolBar->addSeparator();
  ShowNums = add("#", "Показывать номера узлов");
  ShowNums->setCheckable(true);
  // The area panel's widgets sit in the tool bar but stay hidden until SetDisplayMode enters the
  // areas mode.
  areaNameAction = ToolBar->addWidget(ToolPanel->AreaName);
  areaColorAction = ToolBar->addWidget(ToolPanel->AreaColor);
  areaNameAction->setVisible(false);
  areaColorAction->setVisible(false);

  // Resetting the bars to 0 emits valueChanged when a bar was off centre, so scrolled moves the
  // view back before CentreView runs. RefreshField is left set after this redraw.
  connect(ToolButton3, &QAction::triggered, this, [this] {
    HorizScroll->setValue(0);
    VerScroll->setValue(0);
    view_->CentreView();
    view_->RefreshField = true;
    RefreshWindow();
  });
  connect(FitToScreen, &QAction::triggered, this, [this] {
    HorizScroll->setValue(0);
    VerScroll->setValue(0);
    view_->FitView();
    view_->RefreshField = true;
    RefreshWindow();
  });
  // Zooming uses drawNow. It skips the results-mode redraw, the area-list rebuild and the
  // node-number setting that RefreshWindow applies.
  connect(ZoomIn, &QAction::triggered, this, [this] {
    view_->ZoomInView();
    drawNow();
  });
  connect(ZoomOut, &QAction::triggered, this, [this] {
    view_->ZoomOutView();
    drawNow();
  });
  connect(ToolButton4, &QAction::triggered, this, [this] {
    view_->ScaleOneToOne();
    RefreshWindow();
  });
  // The field is repainted for this one redraw only; the flag is cleared afterwards.
  connect(RefreshBtn, &QAction::triggered, this, [this] {
    view_->RefreshField = true;
    RefreshWindow();
    view_->RefreshField = false;
  });
  connect(ShowNums, &QAction::toggled, this, [this](bool on) {
    view_->ShowNumbers = on;
    RefreshWindow();
  });
}

void TViewPortForm::buildPicture() {
  EditPanel = new QWidget(this);
  auto* grid = new QGridLayout(EditPanel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  picture_ = new TPictureWidget(EditPanel);
  HorizScroll = new QScrollBar(Qt::Horizontal, EditPanel);
  VerScroll = new QScrollBar(Qt::Vertical, EditPanel);
  // Both bars span -1000..1000 with 0 as the centred position; the lambda passes the bar so
  // scrolled can tell them apart.
  for (QScrollBar* bar : {HorizScroll, VerScroll}) {
    bar->setRange(-1000, 1000);
    bar->setValue(0);
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int position) { scrolled(bar, position); });
  }
  grid->addWidget(picture_, 0, 0);
  grid->addWidget(VerScroll, 0, 1);
  grid->addWidget(HorizScroll, 1, 0);
}

void TViewPortForm::buildPostProcPanel() {
  PostProcPanel = new TPostProcPanel(*view_, this);
  PostProcPanel->TargetValue->addItems(defaultResultItems());
  PostProcPanel->refreshWindow = [this] { RefreshWindow(); };
  // Field refresh and fit go through the tool-bar actions, so they take exactly the same path as
  // the buttons.
  PostProcPanel->refreshField = [this] { RefreshBtn->trigger(); };
  PostProcPanel->fitWindow = [this] { FitToScreen->trigger(); };
  PostProcPanel->showScalePanel = [this](bool on) { ScalePanel->setVisible(on); };
  PostProcPanel->scaleSize = [this] {
    // The scale image is as wide as the strip and as tall as the picture, but never less than 64
    // pixels.
    return QSize(ScalePanel->width(), std::max(picture_->picture().height(), 64));
  };
  PostProcPanel->scaleDrawn = [this](const QImage& scale) {
    ScaleImage->setPixmap(QPixmap::fromImage(scale));
    ScaleImage->resize(scale.size());
  };
  // A redraw of the viewport itself (zoom, scrolling, resizing) shows the
  // deformed mesh; the field is painted only on request.
  view_->ResultsRedraw = [this](ViewPort& view) {
    // These options only request the deformed mesh; the field itself comes from the panel's own
    // redraw, through RefreshWindow or refreshField.
    ResultOptions o;
    o.showDeform = true;
    PostProcPanel->Renderer.ResultsRedraw(view, o);
  };
  PostProcPanel->hide();
}

// ---------------------------------------------------------------- modes

void TViewPortForm::SetDisplayMode(int mode) {
  // Re-selecting the current mode does nothing, so the view is not restored and saved again.
  if (mode == view_->DisplayMode) return;
  // The previous mode's saved view is restored first, and every panel and area widget is hidden.
  // Each known mode then saves the view with its own flag. An unknown mode only stores the number
  // and keeps the old title.
  view_->RestoreView(true);
  ToolPanel->hide();
  areaNameAction->setVisible(false);
  areaColorAction->setVisible(false);
  PostProcPanel->hide();
  view_->DisplayMode = mode;
  switch (mode) {
    case dmGeometry:
      view_->SaveView(true);
      setWindowTitle(u("Плоская область"));
      break;
    case dmMesh:
      view_->SaveView(false);
      setWindowTitle(u("Разбиение области"));
      break;
    case dmAreas:
      view_->SaveView(true);
      setWindowTitle(u("Подобласти"));
      ToolPanel->show();
      areaNameAction->setVisible(true);
      areaColorAction->setVisible(true);
      break;
    case dmResults:
      view_->SaveView(false);
      setWindowTitle(u("Постпроцессорная обработка результата"));
      PostProcPanel->show();
      break;
  }
  if (mode == dmAreas || mode == dmResults) {
    // Inside an MDI sub-window the frame, not the form, is widened. For example, a frame 350 wide
    // becomes 400 wide with its height unchanged.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    if (frame->width() < 400) frame->resize(400, frame->height());
  }
}

// The lighter redraw: it always draws through the view and leaves the view's node-number flag as
// it is.
void TViewPortForm::drawNow() {
  view_->Redraw();
  if (view_->DisplayMode == dmAreas) ToolPanel->highlight();
  picture_->update();
}

void TViewPortForm::RefreshWindow() {
  // The tool-bar check applies only for this redraw; the view's own flag is put back afterwards.
  const bool saved = view_->ShowNumbers;
  view_->ShowNumbers = ShowNums->isChecked();
  // In results mode the post-processing panel paints the picture instead of the plain view redraw.
  if (view_->DisplayMode == dmResults)
    PostProcPanel->redraw();
  else
    view_->Redraw();
  view_->ShowNumbers = saved;
  // In areas mode the area list is rebuilt as well, since the model may have changed.
  if (view_->DisplayMode == dmAreas) {
    ToolPanel->rebuildList();
    ToolPanel->highlight();
  }
  picture_->update();
}

// Called on every value change of either bar, including the resets done by the centre and fit
// actions.
void TViewPortForm::scrolled(QScrollBar* bar, int position) {
  // Each bar moves its own offset only.
  const bool saved = view_->ShowNumbers;
  view_->ShowNumbers = ShowNums->isChecked();
  if (bar == HorizScroll)
    view_->ScrollHorizontal(position);
  else
    view_->ScrollVertical(position);
  drawNow();
  view_->ShowNumbers = saved;
}

void TViewPortForm::setUnitLabel(const QString& label) {
  ToolPanel->setUnitLabel(label);
}

// Redraws on each show and then puts focus on the list of whichever side panel is visible.
void TViewPortForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  RefreshWindow();
  if (ToolPanel->isVisible())
    ToolPanel->AreaList->setFocus();
  else if (PostProcPanel->isVisible())
    PostProcPanel->EigenList->setFocus();
}

// Every resize redraws through RefreshWindow; the picture's own Resized callback may also draw.
void TViewPortForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  RefreshWindow();
}

}  // namespace frontend
