#include "frontend/viewport_form.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "frontend/artwork.h"
#include "frontend/colors.h"
#include "frontend/picture_widget.h"
#include "frontend/postproc_panel.h"

namespace frontend {

namespace {
QString u(const char* text) {
  return QString::fromUtf8(text);
}
}  // namespace

QStringList defaultResultItems() {
  return {"U",       "V",       "Phi ",    "Dx",         "Dy",      "E1",      "E2",   "Ee",
          "Ehelast", "Ehelech", "Ehmix  ", "Ei        ", "Emelast", "Emelech", "Emix", "Emmix",
          "Ex",      "Ey",      "khom",    "khomv",      "kmix",    "kmixv",   "Sxx",  "Sxy",
          "Syy",     "T1",      "T2",      "Te",         "Ti",      "Txx",     "Txy",  "Tyy"};
}

// ---------------------------------------------------------------- swatch

TColorSwatch::TColorSwatch(QWidget* parent) : QWidget(parent) {
  setFixedSize(28, 20);
  setCursor(Qt::PointingHandCursor);
  setToolTip(u("Цвет подобласти"));
}

void TColorSwatch::showColor(int bgr) {
  color_ = bgr;
  hole_ = false;
  update();
}

void TColorSwatch::showHole() {
  hole_ = true;
  update();
}

void TColorSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect().adjusted(0, 0, -1, -1);
  if (hole_) {
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
  } else {
    p.fillRect(r, toQColor(color_));
  }
  p.setPen(Qt::darkGray);
  p.drawRect(r);
}

void TColorSwatch::mousePressEvent(QMouseEvent* e) {
  if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) emit pressed();
}

// ---------------------------------------------------------------- own mouse

// The window's own mouse handling of its picture (what the viewport hands
// presses on to after placing an area point).
class TViewPortForm::OwnMouse : public MouseHandler {
 public:
  explicit OwnMouse(TViewPortForm& form) : form_(form) {}
  void mouseDown(const MouseEvent& event) override {
    if (!form_.AddArea || !form_.AddArea->isChecked()) return;
    form_.setAddArmed(false);
    if (event.button != MouseButton::Left) return;
    form_.rebuildAreaList();
    form_.RefreshWindow();
    form_.CurrentArea = -1;
    form_.SelectArea(form_.context_.model->Areas.Count() - 1);
    if (form_.RefreshOtherWindows) form_.RefreshOtherWindows();
  }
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
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  buildToolBar();
  layout->addWidget(ToolBar);
  auto* middle = new QHBoxLayout;
  middle->setSpacing(2);
  ScalePanel = new QWidget(this);
  ScalePanel->setStyleSheet("background: white;");
  ScalePanel->setFixedWidth(98);
  ScaleImage = new QLabel(ScalePanel);
  ScaleImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScaleImage->move(0, 0);
  ScalePanel->hide();
  middle->addWidget(ScalePanel);
  buildPicture();
  middle->addWidget(EditPanel, 1);
  buildAreaPanel();
  middle->addWidget(ToolPanel);

  ownMouse_ = std::make_unique<OwnMouse>(*this);
  picture_->picture().handler = ownMouse_.get();
  view_ = std::make_unique<ViewPort>(picture_->picture(), context_.state);
  view_->Model = context_.model;
  buildPostProcPanel();
  middle->addWidget(PostProcPanel);
  layout->addLayout(middle, 1);
  view_->UnitsChanged = [this](const std::string& label) {
    setUnitLabel(QString::fromStdString(label));
  };
  view_->SetUnits(2);
  view_->SaveView(true);
  view_->AfterChange = [this] {
    if (RefreshOtherWindows) RefreshOtherWindows();
  };
  picture_->Resized = [this] {
    if (picture_->isEnabled()) drawNow();
  };
  LoadMaterialNames();
  setWindowTitle(u("Плоская область"));
  resize(350, 200);
  PostProcPanel->TargetValue->setCurrentRow(0);
  view_->Redraw();
}

TViewPortForm::~TViewPortForm() {
  view_->RestoreView(true);
  picture_->picture().handler = nullptr;
}

void TViewPortForm::buildToolBar() {
  ToolBar = new QToolBar(this);
  ToolBar->setIconSize(QSize(16, 16));
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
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
  AreaName = new QLineEdit(this);
  AreaName->setMaxLength(255);
  AreaName->setMinimumWidth(120);
  AreaName->setToolTip(u("Имя подобласти"));
  areaNameAction = ToolBar->addWidget(AreaName);
  AreaColor = new TColorSwatch(this);
  areaColorAction = ToolBar->addWidget(AreaColor);
  areaNameAction->setVisible(false);
  areaColorAction->setVisible(false);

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
  connect(RefreshBtn, &QAction::triggered, this, [this] {
    view_->RefreshField = true;
    RefreshWindow();
    view_->RefreshField = false;
  });
  connect(ShowNums, &QAction::toggled, this, [this](bool on) {
    view_->ShowNumbers = on;
    RefreshWindow();
  });
  connect(AreaName, &QLineEdit::textEdited, this, [this] { storeAreaName(); });
  connect(AreaName, &QLineEdit::returnPressed, this, [this] {
    storeAreaName();
    if (auto* area = currentRecord(); area && CurrentArea - 1 < AreaList->count()) {
      AreaList->item(CurrentArea - 1)
          ->setText(QString::fromStdString(area->Name + "   (" + area->MaterialName + ")"));
    }
    AreaList->setFocus();
  });
  connect(AreaColor, &TColorSwatch::pressed, this, [this] { chooseAreaColor(); });
}

void TViewPortForm::buildPicture() {
  EditPanel = new QWidget(this);
  auto* grid = new QGridLayout(EditPanel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  picture_ = new TPictureWidget(EditPanel);
  HorizScroll = new QScrollBar(Qt::Horizontal, EditPanel);
  VerScroll = new QScrollBar(Qt::Vertical, EditPanel);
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

QHBoxLayout* TViewPortForm::buildAreaButtons(QWidget* panel) {
  auto* buttons = new QHBoxLayout;
  AddArea = new QPushButton(u("Добавить"), panel);
  AddArea->setCheckable(true);
  AddArea->setToolTip(u("Указать точку новой подобласти на рисунке"));
  DelArea = new QPushButton(u("Удалить"), panel);
  DelArea->setToolTip(u("Удалить текущую подобласть"));
  buttons->addWidget(AddArea);
  buttons->addWidget(DelArea);
  GoPrev = new QPushButton("<<", panel);
  GoPrev->setToolTip(u("Предыдущая область"));
  GoNext = new QPushButton(">>", panel);
  GoNext->setToolTip(u("Следующая область"));
  for (QPushButton* b : {GoPrev, GoNext}) {
    b->setFixedWidth(32);
    buttons->addWidget(b);
  }
  return buttons;
}

QGroupBox* TViewPortForm::buildConditionMask(QWidget* panel) {
  ConditionMask = new QGroupBox(panel);
  auto* mask = new QVBoxLayout(ConditionMask);
  mask->setContentsMargins(4, 2, 4, 2);
  mask->setSpacing(2);
  mask->addWidget(new QLabel(u("Перемещения по осям"), ConditionMask));
  auto* axes = new QHBoxLayout;
  Ux = new QCheckBox(ConditionMask);
  Uy = new QCheckBox(ConditionMask);
  Uz = new QCheckBox(ConditionMask);
  Ux->setIcon(toolIcon(ToolIcon::AxisUx));
  Uy->setIcon(toolIcon(ToolIcon::AxisUy));
  Uz->setIcon(toolIcon(ToolIcon::AxisUz));
  Ux->setToolTip("Ux");
  Uy->setToolTip("Uy");
  Uz->setToolTip("Uz");
  for (QCheckBox* c : {Ux, Uy, Uz}) axes->addWidget(c);
  mask->addLayout(axes);
  Phi = new QCheckBox(u("Электрический \nпотенциал"), ConditionMask);
  Psi = new QCheckBox(u("Потенциал\n скоростей"), ConditionMask);
  Thau = new QCheckBox(u("Температура"), ConditionMask);
  auto* fields = new QGridLayout;
  fields->setVerticalSpacing(2);
  fields->addWidget(Phi, 0, 0);
  fields->addWidget(Psi, 0, 1);
  fields->addWidget(Thau, 1, 0);
  mask->addLayout(fields);
  return ConditionMask;
}

void TViewPortForm::buildAreaPanel() {
  ToolPanel = new QScrollArea(this);
  ToolPanel->setWidgetResizable(true);
  ToolPanel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ToolPanel->setFixedWidth(275);
  auto* panel = new QWidget(ToolPanel);
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(4, 4, 4, 4);
  box->setSpacing(3);

  AreaMaterialName = new QComboBox(panel);
  AreaMaterialName->setToolTip(u("Материал подобласти"));
  box->addWidget(AreaMaterialName);
  MarkHole = new QPushButton(u("Отверстие (без материала)"), panel);
  MarkHole->setCheckable(true);
  box->addWidget(MarkHole);

  box->addWidget(buildConditionMask(panel));

  box->addWidget(new QLabel(u("Максимальная\n площадь элемента"), panel));
  auto* sizeRow = new QHBoxLayout;
  MaxArea = new TRealSpinBox(panel);
  MaxArea->setRange(0, 1e12);
  MaxArea->setSingleStep(0.1);
  sizeRow->addWidget(MaxArea, 1);
  Measure = new QLabel(u("(м²)"), panel);
  sizeRow->addWidget(Measure);
  box->addLayout(sizeRow);
  auto* angleLabel = new QLabel(u("Угол поворота локальной системы координат"), panel);
  angleLabel->setWordWrap(true);
  box->addWidget(angleLabel);
  auto* angleRow = new QHBoxLayout;
  AngleValue = new TRealSpinBox(panel);
  AngleValue->setRange(-1e6, 1e6);
  AngleValue->setSingleStep(0.01);
  angleRow->addWidget(AngleValue, 1);
  angleRow->addWidget(new QLabel(u("(рад)"), panel));
  box->addLayout(angleRow);

  box->addLayout(buildAreaButtons(panel));
  AreaList = new QListWidget(panel);
  AreaList->setMinimumHeight(30);
  AreaList->setContextMenuPolicy(Qt::CustomContextMenu);
  box->addWidget(AreaList, 1);
  ToolPanel->setWidget(panel);
  ToolPanel->hide();

  setAreaFieldsEnabled(false);
  connectAreaPanel();
}

void TViewPortForm::connectAreaPanel() {
  connect(AreaMaterialName, &QComboBox::currentIndexChanged, this,
          [this](int i) { storeMaterial(i); });
  connect(MarkHole, &QPushButton::clicked, this, [this](bool on) { setHole(on); });
  for (QCheckBox* c : {Ux, Uy, Uz, Phi, Psi, Thau})
    connect(c, &QCheckBox::toggled, this, [this] { storeFlags(); });
  connect(MaxArea, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (auto* area = currentRecord(); area && !loading_) area->MaxArea = v;
  });
  connect(AngleValue, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (auto* area = currentRecord(); area && !loading_) area->Angle = v;
  });
  connect(AddArea, &QPushButton::toggled, this, [this](bool on) { setAddArmed(on); });
  connect(DelArea, &QPushButton::clicked, this, [this] { deleteArea(); });
  connect(GoPrev, &QPushButton::clicked, this, [this] { goPrev(); });
  connect(GoNext, &QPushButton::clicked, this, [this] { goNext(); });
  connect(AreaList, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { areaListClicked(AreaList->row(item)); });
  connect(AreaList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!loading_ && row >= 0) areaListClicked(row);
  });
  connect(AreaList, &QListWidget::customContextMenuRequested, this, [this] {
    AreaList->setCurrentRow(-1);
    AreaList->clearSelection();
    CurrentArea = -1;
    drawNow();
  });
}

void TViewPortForm::buildPostProcPanel() {
  PostProcPanel = new TPostProcPanel(*view_, this);
  PostProcPanel->TargetValue->addItems(defaultResultItems());
  PostProcPanel->refreshWindow = [this] { RefreshWindow(); };
  PostProcPanel->refreshField = [this] { RefreshBtn->trigger(); };
  PostProcPanel->fitWindow = [this] { FitToScreen->trigger(); };
  PostProcPanel->showScalePanel = [this](bool on) { ScalePanel->setVisible(on); };
  PostProcPanel->scaleSize = [this] {
    return QSize(ScalePanel->width(), std::max(picture_->picture().height(), 64));
  };
  PostProcPanel->scaleDrawn = [this](const QImage& scale) {
    ScaleImage->setPixmap(QPixmap::fromImage(scale));
    ScaleImage->resize(scale.size());
  };
  // A redraw of the viewport itself (zoom, scrolling, resizing) shows the
  // deformed mesh; the field is painted only on request.
  view_->ResultsRedraw = [this](ViewPort& view) {
    ResultOptions o;
    o.showDeform = true;
    PostProcPanel->Renderer.ResultsRedraw(view, o);
  };
  PostProcPanel->hide();
}

// ---------------------------------------------------------------- modes

void TViewPortForm::SetDisplayMode(int mode) {
  if (mode == view_->DisplayMode) return;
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
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    if (frame->width() < 400) frame->resize(400, frame->height());
  }
}

void TViewPortForm::drawNow() {
  view_->Redraw();
  if (view_->DisplayMode == dmAreas) highlightCurrentArea();
  picture_->update();
}

void TViewPortForm::RefreshWindow() {
  const bool saved = view_->ShowNumbers;
  view_->ShowNumbers = ShowNums->isChecked();
  if (view_->DisplayMode == dmResults)
    PostProcPanel->redraw();
  else
    view_->Redraw();
  view_->ShowNumbers = saved;
  if (view_->DisplayMode == dmAreas) {
    rebuildAreaList();
    highlightCurrentArea();
  }
  picture_->update();
}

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
  // The element size is an area: its unit is the square of the length unit.
  QString unit = label;
  unit.insert(unit.size() - 1, QString::fromUtf8("²"));
  if (Measure) Measure->setText(unit);
}

void TViewPortForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  RefreshWindow();
  if (ToolPanel->isVisible())
    AreaList->setFocus();
  else if (PostProcPanel->isVisible())
    PostProcPanel->EigenList->setFocus();
}

void TViewPortForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  RefreshWindow();
}

// ---------------------------------------------------------------- area panel

model::SubAreaPoint* TViewPortForm::currentRecord() const {
  if (!context_.model || CurrentArea < 1) return nullptr;
  return context_.model->Areas.get(CurrentArea);
}

void TViewPortForm::LoadMaterialNames() {
  materialNames_.clear();
  if (context_.base) context_.base->listNames(materialNames_);
  const bool was = loading_;
  loading_ = true;
  AreaMaterialName->clear();
  for (const auto& [name, record] : materialNames_)
    AreaMaterialName->addItem(QString::fromStdString(name));
  AreaMaterialName->setCurrentIndex(-1);
  if (auto* area = currentRecord())
    AreaMaterialName->setCurrentIndex(
        AreaMaterialName->findText(QString::fromStdString(area->MaterialName)));
  loading_ = was;
}

void TViewPortForm::rebuildAreaList() {
  if (!context_.model) return;
  const bool was = loading_;
  loading_ = true;
  AreaList->clear();
  const auto& areas = context_.model->Areas;
  for (int a = 1; a < areas.Count(); ++a)
    if (const auto* area = areas.get(a))
      AreaList->addItem(QString::fromStdString(area->Name + "   (" + area->MaterialName + ")"));
  if (CurrentArea >= 1 && CurrentArea - 1 < AreaList->count())
    AreaList->setCurrentRow(CurrentArea - 1);
  loading_ = was;
}

void TViewPortForm::highlightCurrentArea() {
  if (!context_.model || CurrentArea < 1 || CurrentArea >= context_.model->Areas.Count()) {
    CurrentArea = -1;
    return;
  }
  view_->HatchArea(CurrentArea);
  picture_->update();
}

void TViewPortForm::SelectArea(int a) {
  if (!context_.model || a < 1 || a >= context_.model->Areas.Count()) {
    CurrentArea = -1;
    return;
  }
  if (a == CurrentArea) return;
  const auto* area = context_.model->Areas.get(a);
  if (!area) return;
  view_->Redraw();
  CurrentArea = a;
  highlightCurrentArea();
  loading_ = true;
  AreaName->setText(QString::fromStdString(area->Name));
  AreaMaterialName->setCurrentIndex(
      AreaMaterialName->findText(QString::fromStdString(area->MaterialName)));
  Ux->setChecked(area->Ux != 0);
  Uy->setChecked(area->Uy != 0);
  Uz->setChecked(area->Uz != 0);
  Phi->setChecked(area->Phi != 0);
  Psi->setChecked(area->Psi != 0);
  Thau->setChecked(area->Thau != 0);
  MaxArea->setValue(static_cast<double>(area->MaxArea));
  AngleValue->setValue(static_cast<double>(area->Angle));
  const bool hole = area->IsHole;
  setAreaFieldsEnabled(!hole);
  ConditionMask->setEnabled(!hole);
  MarkHole->setChecked(hole);
  if (hole)
    AreaColor->showHole();
  else
    AreaColor->showColor(area->Color);
  if (a - 1 < AreaList->count()) AreaList->setCurrentRow(a - 1);
  loading_ = false;
}

void TViewPortForm::setAreaFieldsEnabled(bool on) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{Ux, Uy, Uz, Phi, Psi, Thau, MaxArea, AngleValue})
    w->setEnabled(on);
}

void TViewPortForm::ClearAreaPanel() {
  CurrentArea = -1;
  loading_ = true;
  AreaName->clear();
  AreaMaterialName->setCurrentIndex(-1);
  for (QCheckBox* c : {Ux, Uy, Uz, Phi, Psi, Thau}) c->setChecked(false);
  MaxArea->setValue(0);
  AngleValue->setValue(0);
  setAreaFieldsEnabled(false);
  MarkHole->setChecked(false);
  AreaColor->showColor(0xFFFFFF);
  AreaList->setCurrentRow(-1);
  loading_ = false;
}

void TViewPortForm::areaListClicked(int row) {
  if (AreaList->count() == 0 || row < 0) return;
  SelectArea(row + 1);
}

void TViewPortForm::goPrev() {
  const int n = AreaList->count();
  if (n == 0) return;
  int row = AreaList->currentRow();
  row = row <= 0 ? n - 1 : row - 1;
  loading_ = true;
  AreaList->setCurrentRow(row);
  loading_ = false;
  areaListClicked(row);
}

void TViewPortForm::goNext() {
  const int n = AreaList->count();
  if (n == 0) return;
  int row = AreaList->currentRow();
  row = (row < 0 || row >= n - 1) ? 0 : row + 1;
  loading_ = true;
  AreaList->setCurrentRow(row);
  loading_ = false;
  areaListClicked(row);
}

void TViewPortForm::storeAreaName() {
  if (auto* area = currentRecord(); area && !loading_)
    area->Name = AreaName->text().left(255).toStdString();
}

void TViewPortForm::storeMaterial(int index) {
  auto* area = currentRecord();
  if (!area || loading_ || index < 0 || index >= static_cast<int>(materialNames_.size())) return;
  area->MaterialName = AreaMaterialName->itemText(index).toStdString();
  if (context_.base) {
    context_.base->select(materialNames_[static_cast<std::size_t>(index)].second);
    materials::MaterialRecord record;
    if (context_.base->read(record)) {
      area->Material = record;
      area->MaterialIndex = materialNames_[static_cast<std::size_t>(index)].second;
    }
  }
  if (CurrentArea - 1 < AreaList->count())
    AreaList->item(CurrentArea - 1)
        ->setText(QString::fromStdString(area->Name + "   (" + area->MaterialName + ")"));
}

void TViewPortForm::storeFlags() {
  auto* area = currentRecord();
  if (!area || loading_) return;
  area->Ux = Ux->isChecked();
  area->Uy = Uy->isChecked();
  area->Uz = Uz->isChecked();
  area->Phi = Phi->isChecked();
  area->Psi = Psi->isChecked();
  area->Thau = Thau->isChecked();
}

void TViewPortForm::setHole(bool hole) {
  auto* area = currentRecord();
  if (!area) {
    MarkHole->setChecked(false);
    return;
  }
  area->IsHole = hole;
  const int a = CurrentArea;
  CurrentArea = -1;
  SelectArea(a);
  if (RefreshOtherWindows) RefreshOtherWindows();
}

void TViewPortForm::chooseAreaColor() {
  auto* area = currentRecord();
  const QColor initial = toQColor(area ? area->Color : 0xFFFFFF);
  std::optional<QColor> chosen;
  if (context_.chooseColor) {
    chosen = context_.chooseColor(initial);
  } else {
    const QColor c = QColorDialog::getColor(initial, this, u("Цвет подобласти"));
    if (c.isValid()) chosen = c;
  }
  area = currentRecord();
  if (!chosen || !area) return;
  int color = fromQColor(*chosen);
  // Black is the edge colour the area fill stops at; it would never show.
  if (color == 0) color = 0x606060;
  area->Color = color;
  AreaColor->showColor(color);
  const int a = CurrentArea;
  CurrentArea = -1;
  SelectArea(a);
  if (RefreshOtherWindows) RefreshOtherWindows();
}

void TViewPortForm::setAddArmed(bool armed) {
  view_->AddAreaArmed = armed;
  picture_->setCursor(programCursor(armed ? 4 : 1));
  if (AddArea->isChecked() != armed) {
    const bool was = AddArea->blockSignals(true);
    AddArea->setChecked(armed);
    AddArea->blockSignals(was);
  }
}

void TViewPortForm::deleteArea() {
  auto* area = currentRecord();
  if (!area || !context_.messages) return;
  const std::string question =
      "Вы действительно хотите удалить описание подобласти \"" + area->Name + "\" ?";
  if (!context_.messages->ask("Подобласти", question, platform::UserMessages::Buttons::YesNo))
    return;
  const int row = CurrentArea - 1;
  context_.model->Areas.remove(CurrentArea);
  loading_ = true;
  delete AreaList->takeItem(row);
  loading_ = false;
  const int n = AreaList->count();
  CurrentArea = -1;
  if (n == 0) ClearAreaPanel();
  if (n > 0) {
    const int next = std::min(row, n - 1);
    loading_ = true;
    AreaList->setCurrentRow(next);
    loading_ = false;
    SelectArea(next + 1);
  }
  RefreshWindow();
  if (RefreshOtherWindows) RefreshOtherWindows();
}

}  // namespace frontend
