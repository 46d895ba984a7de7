/*
 * Edits a materials base file in a dialog. The left list holds record names, and names_ maps each
 * list position to a base record number. Selecting a name loads that record into the name field,
 * type buttons, density and quality fields and three coefficient grids. The filling_ flag keeps
 * these programmatic changes from reloading rows or recomputing the isotropic grid. Each button
 * acts on the base and then rebuilds the list and reselects a clamped position. The chosen type
 * decides which pages are shown and whether the elastic grid may be typed in.
 */
#include "materials/material_editor.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/user_messages.h"

namespace {

const char* const kCaption = "Редактор материалов";

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

/// Grid cells: shown as numbers with width 6, 3 decimals and a decimal comma,
/// one pixel in from the top-left corner of a white cell; edited through a
/// field that takes what the mask "!######.###" takes (sign, digits, up to
/// three decimals) and turns a typed comma into a point.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Shows the cell text as formatted by cellDisplayText, whatever the locale.
  QString displayText(const QVariant& value, const QLocale&) const override {
    return qs(materials::cellDisplayText(value.toString().toStdString()));
  }

  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignLeft | Qt::AlignTop;
    option->rect.adjust(1, 1, 0, 0);
  }

  // The validator accepts optional spaces, an optional sign, digits and up to three decimals after
  // a point or comma. A typed comma becomes a point at once. The text keeps its length, so the
  // saved cursor position stays valid.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* edit = new QLineEdit(parent);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(R"(\s*[-+]?\s*\d*([.,]\d{0,3})?\s*)"), edit));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
      if (!text.contains(',')) return;
      int pos = edit->cursorPosition();
      edit->setText(QString(text).replace(',', '.'));
      edit->setCursorPosition(pos);
    });
    return edit;
  }
};

// Every cell starts as an item holding "0", so item() never returns null for putCells and
// takeCells.
QTableWidget* makeGrid(QWidget* parent, const char* objectName, int rows, int cols) {
  auto* grid = new QTableWidget(rows, cols, parent);
  grid->setObjectName(objectName);
  grid->setItemDelegate(new CellDelegate(grid));
  grid->setStyleSheet("QTableWidget { background: white; }");
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) grid->setItem(r, c, new QTableWidgetItem("0"));
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  return grid;
}

// Cells run down the columns: index i goes to row i % rows, column i / rows. In the 6-row C grid,
// i = 7 lands at row 1, column 1. In the 3-row E grid, i = 4 lands at row 1, column 1. N must not
// exceed rows times columns.
template <std::size_t N>
void putCells(QTableWidget* grid, const std::array<std::string, N>& cells) {
  const int rows = grid->rowCount();
  for (std::size_t i = 0; i < N; ++i)
    grid->item(static_cast<int>(i) % rows, static_cast<int>(i) / rows)->setText(qs(cells[i]));
}

template <std::size_t N>
void takeCells(const QTableWidget* grid, std::array<std::string, N>& cells) {
  const int rows = grid->rowCount();
  for (std::size_t i = 0; i < N; ++i)
    cells[i] =
        grid->item(static_cast<int>(i) % rows, static_cast<int>(i) / rows)->text().toStdString();
}

// The optional extra widget sits above the titled box; the elastic page uses it for the E and ν
// inputs.
QWidget* gridPage(QWidget* parent, const char* title, QTableWidget* grid, const char* unit,
                  QWidget* extra = nullptr) {
  auto* page = new QWidget(parent);
  auto* layout = new QVBoxLayout(page);
  if (extra) layout->addWidget(extra);
  auto* box = new QGroupBox(title, page);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->addWidget(grid);
  boxLayout->addWidget(new QLabel(unit, box));
  layout->addWidget(box);
  return page;
}

}  // namespace

TMaterialEditor::TMaterialEditor(const std::string& baseFileName, QWidget* parent,
                                 platform::UserMessages* messages)
    : QDialog(parent), baseFileName_(baseFileName), messages_(messages) {
  setWindowTitle(kCaption);
  setObjectName("MaterialEditor");
  // The controls must exist first, because rebuildNames fills nameList_ and applyTypeSwitch reads
  // the type buttons and pages.
  buildControls();
  base_.openBase(baseFileName_);
  rebuildNames();
  applyTypeSwitch();
}

TMaterialEditor::~TMaterialEditor() = default;

void TMaterialEditor::buildControls() {
  auto* top = new QHBoxLayout(this);

  nameList_ = new QListWidget(this);
  nameList_->setObjectName("NameList");
  top->addWidget(nameList_, 1);
  // Row changes made while filling_ is set, such as those from rebuildNames and selectRow, load
  // nothing.
  connect(nameList_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_ && row >= 0) loadRow(row);
  });
  // Clicking the name already selected shows its record again as well.
  connect(nameList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { loadRow(nameList_->row(item)); });

  auto* right = new QVBoxLayout;
  top->addLayout(right, 3);

  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName("MaterialName");
  // The name field cannot take more characters than the record can store.
  nameEdit_->setMaxLength(static_cast<int>(materials::kMaterialNameCapacity));
  right->addWidget(nameEdit_);

  right->addWidget(buildTypeBox());
  buildPages();
  right->addWidget(pages_, 1);
  right->addLayout(buildButtons());
}

QWidget* TMaterialEditor::buildTypeBox() {
  auto* typeBox = new QGroupBox(" Тип материала ", this);
  typeBox->setObjectName("MaterialType");
  auto* typeLayout = new QHBoxLayout(typeBox);
  typeGroup_ = new QButtonGroup(this);
  const char* typeNames[] = {"Изотропный", "Анизотропный", "Пьезоэлектрик ", "Пьезокерамика",
                             "Акустическая среда"};
  // Button ids 0..4 follow the order of typeNames; form() stores the checked id as the type, and
  // showRecord checks a button by the stored id.
  for (int i = 0; i < 5; ++i) {
    auto* button = new QRadioButton(typeNames[i], typeBox);
    typeGroup_->addButton(button, i);
    typeLayout->addWidget(button);
  }
  typeGroup_->button(0)->setChecked(true);
  // idClicked fires only on user clicks, not on setChecked, so loading a record never rewrites its
  // stored elastic grid.
  connect(typeGroup_, &QButtonGroup::idClicked, this, [this](int id) {
    applyTypeSwitch();
    // The isotropic grid is computed, never typed: bring it in line with E and nu.
    if (id == materials::Isotropic) fillIsotropic();
  });
  return typeBox;
}

QWidget* TMaterialEditor::buildBasicPage() {
  auto* page = new QWidget(pages_);
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(new QLabel("Плотность", page));
  densityEdit_ = new QLineEdit(page);
  densityEdit_->setObjectName("Density");
  // Unlike the grid cells, this field turns a typed point into a comma. The replacement keeps the
  // text length, so the cursor position stays valid.
  connect(densityEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!text.contains('.')) return;
    int pos = densityEdit_->cursorPosition();
    densityEdit_->setText(QString(text).replace('.', ','));
    densityEdit_->setCursorPosition(pos);
  });
  layout->addWidget(densityEdit_);
  layout->addWidget(new QLabel("x10³ kg/m³", page));
  layout->addSpacing(20);
  layout->addWidget(new QLabel("Механическая добротность Qm", page));
  qualityEdit_ = new QLineEdit(page);
  qualityEdit_->setObjectName("QualityFactor");
  qualityEdit_->setToolTip(
      "Потери материала в расчёте частотной характеристики; 0 — добротность "
      "задаётся параметрами расчёта");
  layout->addWidget(qualityEdit_);
  layout->addStretch();
  return page;
}

QWidget* TMaterialEditor::buildIsotropicPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName("IsotropicPanel");
  auto* layout = new QHBoxLayout(panel);
  // Modulus from 0 to 1e6, in the unit shown beside it, with four decimals.
  youngEdit_ = new QDoubleSpinBox(panel);
  youngEdit_->setObjectName("YoungModulus");
  youngEdit_->setRange(0.0, 1e6);
  youngEdit_->setDecimals(4);
  poissonEdit_ = new QDoubleSpinBox(panel);
  poissonEdit_->setObjectName("Poisson");
  // Poisson's ratio of a stable isotropic solid lies in (-1, 0.5).
  poissonEdit_->setRange(-0.9999, 0.4999);
  poissonEdit_->setDecimals(4);
  poissonEdit_->setSingleStep(0.01);
  for (QDoubleSpinBox* spin : {youngEdit_, poissonEdit_}) {
    // The Russian locale makes both spin boxes show and accept a decimal comma.
    spin->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    // User edits of E or ν recompute the isotropic grid at once. Values set by showRecord do not,
    // because filling_ is set then.
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this] {
      if (!filling_) fillIsotropic();
    });
  }
  layout->addWidget(new QLabel("E", panel));
  layout->addWidget(youngEdit_);
  layout->addWidget(new QLabel("x10¹⁰ N/m²", panel));
  layout->addWidget(new QLabel("ν", panel));
  layout->addWidget(poissonEdit_);
  layout->addStretch();
  return panel;
}

void TMaterialEditor::buildPages() {
  pages_ = new QTabWidget(this);
  pages_->setObjectName("PageControl");

  basicPage_ = buildBasicPage();
  pages_->addTab(basicPage_, "Основные свойства");

  isotropicPanel_ = buildIsotropicPanel();
  // The grids are created with the dialog as parent; gridPage's layout then moves each into its
  // page's group box.
  cGrid_ = makeGrid(this, "C", 6, 6);
  elasticPage_ = gridPage(pages_, "Матрица упругих модулей", cGrid_, "x10¹⁰ N/m²", isotropicPanel_);
  pages_->addTab(elasticPage_, "Упругие модули");

  eGrid_ = makeGrid(this, "E", 3, 6);
  piezoPage_ = gridPage(pages_, "Матрица пьезомодулей", eGrid_, "C/m²");
  pages_->addTab(piezoPage_, "Пьезомодули");

  epsGrid_ = makeGrid(this, "Eps", 3, 3);
  dielectricPage_ = gridPage(pages_, "Диэлектрическая проницаемость", epsGrid_, "x10⁻¹² F/m");
  pages_->addTab(dielectricPage_, "Диэлектрическая проницаемость");
}

QLayout* TMaterialEditor::buildButtons() {
  auto* buttons = new QHBoxLayout;
  struct ButtonSpec {
    const char* text;
    const char* objectName;
    void (TMaterialEditor::*slot)();
  };
  const ButtonSpec specs[] = {
      {"OK", "OkButton", &TMaterialEditor::onOk},
      {"Cancel", "CancelButton", &TMaterialEditor::onCancel},
      {"Добавить", "AddButton", &TMaterialEditor::onAdd},
      {"Удалить", "DeleteButton", &TMaterialEditor::onDelete},
      {"Перепаковка", "PackButton", &TMaterialEditor::onPack},
  };
  for (const ButtonSpec& spec : specs) {
    auto* button = new QPushButton(spec.text, this);
    button->setObjectName(spec.objectName);
    button->setAutoDefault(false);
    // The table of member-function pointers connects each button to its handler. autoDefault is
    // off, so Enter in a field does not trigger a button.
    connect(button, &QPushButton::clicked, this, spec.slot);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  auto* close = new QPushButton("Закрыть", this);
  close->setObjectName("CloseButton");
  close->setAutoDefault(false);
  // Closing accepts the dialog without writing the current controls to the base.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(close);
  return buttons;
}

// filling_ is saved and restored rather than cleared, so a call made inside a filling section
// stays guarded. The list is left with no selection, and callers choose the row afterwards.
void TMaterialEditor::rebuildNames() {
  names_.clear();
  base_.listNames(names_);
  const bool wasFilling = filling_;
  filling_ = true;
  nameList_->clear();
  for (const auto& entry : names_) nameList_->addItem(qs(entry.first));
  nameList_->setCurrentRow(-1);
  filling_ = wasFilling;
}

materials::MaterialForm TMaterialEditor::form() const {
  materials::MaterialForm f;
  f.name = nameEdit_->text().toStdString();
  // With no button checked, checkedId is -1, and the type is stored as 0.
  f.type = typeGroup_->checkedId() < 0 ? 0 : typeGroup_->checkedId();
  f.density = densityEdit_->text().toStdString();
  f.qualityFactor = qualityEdit_->text().toStdString();
  f.young = youngEdit_->value();
  f.poisson = poissonEdit_->value();
  takeCells(cGrid_, f.c);
  takeCells(eGrid_, f.e);
  takeCells(epsGrid_, f.eps);
  return f;
}

void TMaterialEditor::showRecord(const materials::MaterialRecord& record) {
  const materials::MaterialForm f = materials::formFromRecord(record);
  // The guard keeps setValue and the row changes from recomputing the grid or loading another
  // record while the fields are filled.
  filling_ = true;
  nameEdit_->setText(qs(f.name));
  // A type outside 0..4 (a damaged record) shows as "Изотропный".
  QAbstractButton* typeButton = typeGroup_->button(f.type);
  (typeButton ? typeButton : typeGroup_->button(0))->setChecked(true);
  densityEdit_->setText(qs(f.density));
  qualityEdit_->setText(qs(f.qualityFactor));
  youngEdit_->setValue(f.young);
  poissonEdit_->setValue(f.poisson);
  putCells(cGrid_, f.c);
  putCells(eGrid_, f.e);
  putCells(epsGrid_, f.eps);
  filling_ = false;
  // Checking a type button programmatically emits no idClicked, so the pages are switched here
  // explicitly.
  applyTypeSwitch();
}

// An isotropic type shows the E and ν panel and makes the C grid read-only, since it is computed.
// The piezo page shows for either piezo type. An acoustic medium hides the elastic and dielectric
// pages as well, leaving only the basic page.
void TMaterialEditor::applyTypeSwitch() {
  const int type = typeGroup_->checkedId();
  isotropicPanel_->setVisible(type == materials::Isotropic);
  cGrid_->setEditTriggers(type == materials::Isotropic ? QAbstractItemView::NoEditTriggers
                                                       : QAbstractItemView::DoubleClicked |
                                                             QAbstractItemView::EditKeyPressed |
                                                             QAbstractItemView::AnyKeyPressed);
  const bool piezo = type == materials::Piezoelectric || type == materials::Piezoceramic;
  const bool acoustic = type == materials::AcousticMedium;
  pages_->setTabVisible(pages_->indexOf(piezoPage_), piezo);
  pages_->setTabVisible(pages_->indexOf(elasticPage_), !acoustic);
  pages_->setTabVisible(pages_->indexOf(dielectricPage_), !acoustic);
}

void TMaterialEditor::fillIsotropic() {
  putCells(cGrid_, materials::isotropicCells(youngEdit_->value(), poissonEdit_->value()));
}

// Also returns -1 when the list shows more rows than names_ holds, so callers can index names_
// safely.
int TMaterialEditor::selectedRow() const {
  int row = nameList_->currentRow();
  return row >= 0 && row < static_cast<int>(names_.size()) ? row : -1;
}

// Moves the highlight without loading the record, and clears filling_ afterwards instead of
// restoring it.
void TMaterialEditor::selectRow(int row) {
  filling_ = true;
  nameList_->setCurrentRow(row);
  filling_ = false;
}

// Selects the record by its number from names_, then reads it. If the read fails, the controls
// keep what they show.
void TMaterialEditor::loadRow(int row) {
  if (row < 0 || row >= static_cast<int>(names_.size())) return;
  base_.select(names_[row].second);
  materials::MaterialRecord record;
  if (base_.read(record)) showRecord(record);
}

// Goes through the injected message service when there is one; otherwise a warning box is shown
// over the dialog.
void TMaterialEditor::report(const std::string& text) {
  if (messages_)
    messages_->show(kCaption, text, platform::UserMessages::Icon::Warning);
  else
    QMessageBox::warning(this, kCaption, qs(text));
}

// Nothing happens without a selection. An invalid form is reported and nothing is written. A
// failed write is reported, but the list is still rebuilt. The reselection clamps: row 3 in a
// rebuilt list of 2 becomes row 1, and an empty list gives -1.
void TMaterialEditor::onOk() {
  const int row = selectedRow();
  if (row < 0) return;
  base_.select(names_[row].second);
  std::string error;
  std::optional<materials::MaterialRecord> record = materials::recordFromForm(form(), error);
  if (!record) {
    report(error);
    return;
  }
  if (!base_.write(*record)) report("Не могу записать материал в базу " + base_.fileName() + ".");
  rebuildNames();
  selectRow(std::min(row, static_cast<int>(names_.size()) - 1));
}

// Discards unsaved edits by reloading the stored record; with no selection loadRow returns at
// once.
void TMaterialEditor::onCancel() {
  loadRow(selectedRow());
}

void TMaterialEditor::onAdd() {
  if (!base_.appendBlank()) {
    report("Не могу добавить материал в базу " + base_.fileName() + ".");
    return;
  }
  rebuildNames();
  // The new entry is selected but not loaded: the controls keep what they show.
  selectRow(static_cast<int>(names_.size()) - 1);
}

// After marking, the list is rebuilt and the same position, clamped, is both selected and loaded.
// For example, row 4 in a rebuilt list of 4 names becomes row 3, and an empty list gives -1 with
// nothing loaded.
void TMaterialEditor::onDelete() {
  const int row = selectedRow();
  if (row < 0) return;
  base_.select(names_[row].second);
  base_.markDeleted();
  rebuildNames();
  const int next = std::min(row, static_cast<int>(names_.size()) - 1);
  selectRow(next);
  if (next >= 0) loadRow(next);
}

void TMaterialEditor::onPack() {
  const int row = selectedRow();
  // The list is rebuilt even when packing fails, so it always matches the base's current
  // numbering.
  if (!base_.pack()) report("Не могу перепаковать базу материалов " + base_.fileName() + ".");
  // Packing renumbers the records: the list must map positions to the new
  // numbers. Live records keep their order, so the list position stays.
  rebuildNames();
  selectRow(std::min(row, static_cast<int>(names_.size()) - 1));
}

void TMaterialEditor::showEvent(QShowEvent* event) {
  // The base is reopened on every show. Size, open and trailing-byte problems are reported in that
  // order, at most one of them. In every case the list and pages are rebuilt from whatever the
  // base now holds.
  base_.openBase(baseFileName_);
  if (base_.tooLarge())
    report("База материалов " + base_.fileName() + " не открыта: в ней больше " +
           std::to_string(materials::kMaxMaterialRecords) +
           " записей, это повреждённый или чужой файл.");
  else if (!base_.isOpen())
    report("Не могу открыть базу материалов " + baseFileName_ + ".");
  else if (std::size_t rest = base_.trailingBytes())
    report("База материалов " + base_.fileName() + " повреждена: последние " +
           std::to_string(rest) + " байт не составляют целой записи (запись занимает " +
           std::to_string(materials::kMaterialRecordSize) + " байта) и не учитываются.");
  rebuildNames();
  applyTypeSwitch();
  QDialog::showEvent(event);
}
