/*
 * A scrollable side panel for editing a model's sub-areas: the list of areas, plus the chosen
 * area's name, material, colour, hole flag, condition mask, maximum element area and local axis
 * angle. The widgets write straight into the model's SubAreaPoint records through currentRecord,
 * report each edit through the Changed callback, and ask the owner to repaint through Redraw.
 * CurrentArea is a 1-based index into Areas, and list rows are one lower (row = area - 1); -1
 * means no selection. loading_ is set while the panel fills its own widgets, so their change
 * signals don't write back into the record.
 */
#include "frontend/area_panel.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/artwork.h"
#include "frontend/color_swatch.h"
#include "frontend/colors.h"
#include "frontend/viewport.h"

namespace frontend {

namespace {
QString u(const char* text) {
  return QString::fromUtf8(text);
}
}  // namespace

TAreaPanel::TAreaPanel(const ViewPortContext& context, ViewPort& view, QWidget* picture,
                       QWidget* parent)
    : QScrollArea(parent), context_(context), view_(view), picture_(picture) {
  AreaName = new QLineEdit(this);
  AreaName->setMaxLength(255);
  AreaName->setMinimumWidth(120);
  AreaName->setToolTip(u("Имя подобласти"));
  AreaColor = new TColorSwatch(this);
  // The panel must exist before loadMaterialNames, which fills AreaMaterialName.
  buildPanel();
  loadMaterialNames();
}

void TAreaPanel::changed() {
  if (Changed) Changed();
}

void TAreaPanel::setMaterialBase(materials::MaterialObject* base) {
  context_.base = base;
  // The combo is rebuilt, and the current area's material is reselected by name.
  loadMaterialNames();
}

void TAreaPanel::setUnitLabel(const QString& label) {
  QString unit = label;
  // Inserts "²" before the last character, e.g. "(м)" becomes "(м²)".
  unit.insert(unit.size() - 1, QString::fromUtf8("²"));
  Measure->setText(unit);
}

void TAreaPanel::reload(int a) {
  // Clearing sets CurrentArea to -1, so SelectArea does not return early when a equals the old
  // selection.
  ClearAreaPanel();
  rebuildList();
  SelectArea(a);
}

void TAreaPanel::areaPlaced() {
  rebuildList();
  if (Redraw) Redraw();
  // The new area is the last one. CurrentArea is reset so SelectArea fills the fields even if the
  // index matches the old one.
  CurrentArea = -1;
  SelectArea(context_.model->Areas.Count() - 1);
  changed();
}

QHBoxLayout* TAreaPanel::buildAreaButtons(QWidget* panel) {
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

QGroupBox* TAreaPanel::buildConditionMask(QWidget* panel) {
  // The mask is a group box so it can be disabled as a whole for holes.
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

void TAreaPanel::buildPanel() {
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFixedWidth(275);
  auto* panel = new QWidget(this);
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
  setWidget(panel);

  // The fields stay disabled until an area is selected.
  setAreaFieldsEnabled(false);
  connectPanel();
}

void TAreaPanel::connectPanel() {
  connect(AreaMaterialName, &QComboBox::currentIndexChanged, this,
          [this](int i) { storeMaterial(i); });
  connect(MarkHole, &QPushButton::clicked, this, [this](bool on) { setHole(on); });
  for (QCheckBox* c : {Ux, Uy, Uz, Phi, Psi, Thau})
    connect(c, &QCheckBox::toggled, this, [this] { storeFlags(); });
  // valueChanged also fires on SelectArea's setValue; the loading_ check keeps that from being
  // stored back as an edit.
  connect(MaxArea, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (auto* area = currentRecord(); area && !loading_) {
      area->MaxArea = v;
      changed();
    }
  });
  connect(AngleValue, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (auto* area = currentRecord(); area && !loading_) {
      area->Angle = v;
      changed();
    }
  });
  // textEdited fires only for user typing, so SelectArea's setText is not stored; the change is
  // reported once, when editing finishes.
  connect(AreaName, &QLineEdit::textEdited, this, [this] { storeAreaName(); });
  connect(AreaName, &QLineEdit::editingFinished, this, [this] { changed(); });
  connect(AreaName, &QLineEdit::returnPressed, this, [this] {
    storeAreaName();
    // The list item shows "Name   (Material)" and is refreshed here because the name may have
    // changed.
    if (auto* area = currentRecord(); area && CurrentArea - 1 < AreaList->count()) {
      AreaList->item(CurrentArea - 1)
          ->setText(QString::fromStdString(area->Name + "   (" + area->MaterialName + ")"));
    }
    AreaList->setFocus();
  });
  connect(AreaColor, &TColorSwatch::pressed, this, [this] { chooseAreaColor(); });
  connect(AddArea, &QPushButton::toggled, this, [this](bool on) { setAddArmed(on); });
  connect(DelArea, &QPushButton::clicked, this, [this] { deleteArea(); });
  connect(GoPrev, &QPushButton::clicked, this, [this] { goPrev(); });
  connect(GoNext, &QPushButton::clicked, this, [this] { goNext(); });
  connect(AreaList, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { areaListClicked(AreaList->row(item)); });
  // currentRowChanged also fires when the panel sets the row itself, so it is ignored while
  // loading_; itemClicked covers a click on the row that is already current.
  connect(AreaList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!loading_ && row >= 0) areaListClicked(row);
  });
  // Right-click drops the selection and repaints without any area hatched.
  connect(AreaList, &QListWidget::customContextMenuRequested, this, [this] {
    AreaList->setCurrentRow(-1);
    AreaList->clearSelection();
    CurrentArea = -1;
    if (Redraw) Redraw();
  });
}



// Returns null when there is no model or no selection, so index 0 is never edited from here.
model::SubAreaPoint* TAreaPanel::currentRecord() const {
  if (!context_.model || CurrentArea < 1) return nullptr;
  return context_.model->Areas.get(CurrentArea);
}

void TAreaPanel::loadMaterialNames() {
  materialNames_.clear();
  // listNames fills pairs of name and record index; they are kept so storeMaterial can map a combo
  // index to a base record.
  if (context_.base) context_.base->listNames(materialNames_);
  // The previous loading_ value is restored, not cleared, because this may run inside another
  // loading phase.
  const bool was = loading_;
  loading_ = true;
  AreaMaterialName->clear();
  for (const auto& [name, record] : materialNames_)
    AreaMaterialName->addItem(QString::fromStdString(name));
  // Set to -1 first, so an area whose material name is not in the base shows an empty combo.
  AreaMaterialName->setCurrentIndex(-1);
  if (auto* area = currentRecord())
    AreaMaterialName->setCurrentIndex(
        AreaMaterialName->findText(QString::fromStdString(area->MaterialName)));
  loading_ = was;
}

void TAreaPanel::rebuildList() {
  if (!context_.model) return;
  const bool was = loading_;
  loading_ = true;
  AreaList->clear();
  const auto& areas = context_.model->Areas;
  // Areas start at 1; entry 0 is never listed.
  for (int a = 1; a < areas.Count(); ++a)
    if (const auto* area = areas.get(a))
      AreaList->addItem(QString::fromStdString(area->Name + "   (" + area->MaterialName + ")"));
  if (CurrentArea >= 1 && CurrentArea - 1 < AreaList->count())
    AreaList->setCurrentRow(CurrentArea - 1);
  loading_ = was;
}

void TAreaPanel::highlight() {
  // An index out of range resets the selection instead of hatching.
  if (!context_.model || CurrentArea < 1 || CurrentArea >= context_.model->Areas.Count()) {
    CurrentArea = -1;
    return;
  }
  view_.HatchArea(CurrentArea);
  picture_->update();
}

void TAreaPanel::SelectArea(int a) {
  if (!context_.model || a < 1 || a >= context_.model->Areas.Count()) {
    CurrentArea = -1;
    return;
  }
  // Callers that need a refresh of the same area set CurrentArea to -1 first (setHole,
  // chooseAreaColor, areaPlaced).
  if (a == CurrentArea) return;
  const auto* area = context_.model->Areas.get(a);
  if (!area) return;
  // The view is redrawn before the new area is hatched.
  view_.Redraw();
  CurrentArea = a;
  highlight();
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
  // A hole disables the condition and mesh fields and shows the hole swatch instead of a colour.
  setAreaFieldsEnabled(!hole);
  ConditionMask->setEnabled(!hole);
  MarkHole->setChecked(hole);
  if (hole)
    AreaColor->showHole();
  else
    AreaColor->showColor(area->Color);
  if (a - 1 < AreaList->count()) AreaList->setCurrentRow(a - 1);
  // loading_ is cleared here, not restored to its earlier value.
  loading_ = false;
}

void TAreaPanel::setAreaFieldsEnabled(bool on) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{Ux, Uy, Uz, Phi, Psi, Thau, MaxArea, AngleValue})
    w->setEnabled(on);
}

void TAreaPanel::ClearAreaPanel() {
  CurrentArea = -1;
  loading_ = true;
  AreaName->clear();
  AreaMaterialName->setCurrentIndex(-1);
  for (QCheckBox* c : {Ux, Uy, Uz, Phi, Psi, Thau}) c->setChecked(false);
  MaxArea->setValue(0);
  AngleValue->setValue(0);
  setAreaFieldsEnabled(false);
  MarkHole->setChecked(false);
  // With no selection the swatch shows white.
  AreaColor->showColor(0xFFFFFF);
  AreaList->setCurrentRow(-1);
  loading_ = false;
}

void TAreaPanel::areaListClicked(int row) {
  if (AreaList->count() == 0 || row < 0) return;
  SelectArea(row + 1);
}

void TAreaPanel::goPrev() {
  const int n = AreaList->count();
  if (n == 0) return;
  int row = AreaList->currentRow();
  // Wraps around: from the first row, or from no current row, it goes to the last, e.g. row 0 of 3
  // becomes row 2.
  row = row <= 0 ? n - 1 : row - 1;
  // The row is set under loading_ so currentRowChanged does not select; areaListClicked then
  // selects exactly once.
  loading_ = true;
  AreaList->setCurrentRow(row);
  loading_ = false;
  areaListClicked(row);
}

void TAreaPanel::goNext() {
  const int n = AreaList->count();
  if (n == 0) return;
  int row = AreaList->currentRow();
  // From the last row, or from no current row, it goes to row 0, e.g. row 2 of 3 becomes row 0.
  row = (row < 0 || row >= n - 1) ? 0 : row + 1;
  loading_ = true;
  AreaList->setCurrentRow(row);
  loading_ = false;
  areaListClicked(row);
}

void TAreaPanel::storeAreaName() {
  if (auto* area = currentRecord(); area && !loading_)
    area->Name = AreaName->text().left(255).toStdString();
}

void TAreaPanel::storeMaterial(int index) {
  auto* area = currentRecord();
  if (!area || loading_ || index < 0 || index >= static_cast<int>(materialNames_.size())) return;
  area->MaterialName = AreaMaterialName->itemText(index).toStdString();
  // The base is positioned on the record index and read. If the read fails, only the material name
  // changes and the stored material data stay as they were.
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
  changed();
}

void TAreaPanel::storeFlags() {
  auto* area = currentRecord();
  if (!area || loading_) return;
  area->Ux = Ux->isChecked();
  area->Uy = Uy->isChecked();
  area->Uz = Uz->isChecked();
  area->Phi = Phi->isChecked();
  area->Psi = Psi->isChecked();
  area->Thau = Thau->isChecked();
  changed();
}

void TAreaPanel::setHole(bool hole) {
  auto* area = currentRecord();
  // With no area selected, the button is unchecked again and nothing is stored.
  if (!area) {
    MarkHole->setChecked(false);
    return;
  }
  area->IsHole = hole;
  const int a = CurrentArea;
  // Selects the same area again so the enabled state and the swatch follow the new hole flag.
  CurrentArea = -1;
  SelectArea(a);
  changed();
}

void TAreaPanel::chooseAreaColor() {
  auto* area = currentRecord();
  const QColor initial = toQColor(area ? area->Color : 0xFFFFFF);
  std::optional<QColor> chosen;
  // A chooseColor hook in the context takes the place of the Qt dialog when it is set.
  if (context_.chooseColor) {
    chosen = context_.chooseColor(initial);
  } else {
    const QColor c = QColorDialog::getColor(initial, this, u("Цвет подобласти"));
    if (c.isValid()) chosen = c;
  }
  // The record is fetched again after the dialog; a cancelled choice or a lost selection stores
  // nothing.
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
  changed();
}

void TAreaPanel::setAddArmed(bool armed) {
  view_.AddAreaArmed = armed;
  // Only the cursor follows the armed state here; the view reads AddAreaArmed when the picture is
  // clicked.
  picture_->setCursor(programCursor(armed ? 4 : 1));
  if (AddArea->isChecked() != armed) {
    // Signals are blocked so a call from outside that syncs the button does not fire toggled and
    // re-enter this method.
    const bool was = AddArea->blockSignals(true);
    AddArea->setChecked(armed);
    AddArea->blockSignals(was);
  }
}

void TAreaPanel::deleteArea() {
  auto* area = currentRecord();
  // Deletion needs the message service for the yes/no question; without it nothing happens.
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
    // Selects the area that took the deleted row's place, or the new last one when the last row
    // was deleted; with no areas left the panel is cleared instead.
    const int next = std::min(row, n - 1);
    loading_ = true;
    AreaList->setCurrentRow(next);
    loading_ = false;
    SelectArea(next + 1);
  }
  if (Redraw) Redraw();
  changed();
}

}  // namespace frontend
