/*
 * A non-modal tool window that shows and edits one edge record: number, contact group, six
 * boundary-condition rows with start and end values, shape, approximation step and Bezier foci.
 * load shows a record and keeps it in saved_; picking another number fetches one through request.
 * Ok builds a record from the fields with edited(), keeps it as saved_ and hands it to apply, and
 * Cancel refills from saved_. Focusing a value field calls highlight with the edge's Start or End;
 * -1 clears it.
 */
#include "frontend/edge_properties.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "frontend/real_spin_box.h"

namespace frontend {

namespace {

QString u(const char* text) {
  return QString::fromUtf8(text);
}

// 0 means neither box of the row is checked, 1 the first, 2 the second; only rows with a second
// box can give 2.
int kindOf(const TEdgeProperties::Row& r) {
  if (r.first->isChecked()) return 1;
  return r.second && r.second->isChecked() ? 2 : 0;
}

// Kind 0 clears both boxes; the two values are loaded even when the row ends up disabled.
void fillRow(TEdgeProperties::Row& r, int kind, long double s1, long double s2) {
  r.first->setChecked(kind == 1);
  if (r.second) r.second->setChecked(kind == 2);
  r.s1->load(s1);
  r.s2->load(s2);
}

}  // namespace

TEdgeProperties::TEdgeProperties(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(u("Свойства ребра"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  top->addWidget(new QLabel(u("Номер ребра:"), this), 0, 0);
  Number = new QSpinBox(this);
  Number->setRange(1, 1000000);
  top->addWidget(Number, 0, 1);
  top->addWidget(new QLabel(u("Контакт.группа:"), this), 1, 0);
  ContactNum = new QSpinBox(this);
  ContactNum->setRange(0, 1000000);
  top->addWidget(ContactNum, 1, 1);
  layout->addLayout(top);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(u("в начале"), this), 0, 2);
  grid->addWidget(new QLabel(u("в конце"), this), 0, 3);
  int line = 1;
  auto place = [&](Row& r) {
    grid->addWidget(r.first, line, 0);
    if (r.second) grid->addWidget(r.second, line, 1);
    grid->addWidget(r.s1, line, 2);
    grid->addWidget(r.s2, line, 3);
    ++line;
  };
  Un = makeRow("Нормальное перемещение", nullptr);
  place(Un);
  Ut = makeRow("Касательное перемещение", nullptr);
  place(Ut);
  Phi = makeRow("Электрический потенциал", "Электрод");
  place(Phi);
  SigmaN = makeRow("Нормальное напряжение", "Штамп");
  place(SigmaN);
  SigmaT = makeRow("Касательное напряжение", "Штамп");
  place(SigmaT);
  Dn = makeRow("Нормальная компонента вектора электрической индукции", nullptr);
  Dn.first->setToolTip(Dn.first->text());
  // The long label is wrapped onto two lines; the tooltip keeps the full text.
  Dn.first->setText(u("Нормальная компонента\nвектора электрической индукции"));
  place(Dn);
  layout->addLayout(grid);
  // The potential is one value along the edge: either field sets both.
  connect(Phi.s1->editor(), &QLineEdit::textEdited, Phi.s2->editor(), &QLineEdit::setText);
  connect(Phi.s2->editor(), &QLineEdit::textEdited, Phi.s1->editor(), &QLineEdit::setText);

  auto* shape = new QGroupBox(u(" Тип ребра "), this);
  auto* shapeLayout = new QGridLayout(shape);
  Straight = new QRadioButton(u("отрезок прямой"), shape);
  Bezier = new QRadioButton(u("кривая Безье"), shape);
  shapeLayout->addWidget(Straight, 0, 0);
  shapeLayout->addWidget(Bezier, 0, 1);
  shapeLayout->addWidget(new QLabel(u("Степень аппроксимации"), shape), 1, 0);
  ApproxStep = new QSpinBox(shape);
  ApproxStep->setRange(1, 100);
  shapeLayout->addWidget(ApproxStep, 1, 1);
  layout->addWidget(shape);

  auto* focus = new QGroupBox(u(" Координаты фокусов кривой Безье "), this);
  auto* focusLayout = new QGridLayout(focus);
  Fx1 = new TValueField(focus);
  Fy1 = new TValueField(focus);
  Fx2 = new TValueField(focus);
  Fy2 = new TValueField(focus);
  focusLayout->addWidget(new QLabel("X1:", focus), 0, 0);
  focusLayout->addWidget(Fx1, 0, 1);
  focusLayout->addWidget(new QLabel("Y1:", focus), 0, 2);
  focusLayout->addWidget(Fy1, 0, 3);
  focusLayout->addWidget(new QLabel("X2:", focus), 1, 0);
  focusLayout->addWidget(Fx2, 1, 1);
  focusLayout->addWidget(new QLabel("Y2:", focus), 1, 2);
  focusLayout->addWidget(Fy2, 1, 3);
  layout->addWidget(focus);

  auto* buttons = new QHBoxLayout;
  OkButton = new QPushButton("Ok", this);
  CancelButton = new QPushButton(u("Отмена"), this);
  DefaultButton = new QPushButton(u("По умолчанию"), this);
  for (QPushButton* b : {OkButton, CancelButton, DefaultButton}) {
    // With auto-default off, Enter in a field does not press a button.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(OkButton, &QPushButton::clicked, this, [this] {
    // What was stored is what "Отмена" goes back to from now on.
    saved_ = edited();
    if (apply) apply(Number->value(), saved_);
  });
  connect(CancelButton, &QPushButton::clicked, this, [this] { fill(saved_); });
  // Resets only the conditions and contact group; number, shape, step and foci stay as shown.
  connect(DefaultButton, &QPushButton::clicked, this,
          [this] { fillConditions(model::EdgeProps{}); });
  connect(Number, &QSpinBox::valueChanged, this, [this](int n) { numberChanged(n); });
  // The form starts from an empty record, with the buttons disabled until a record is loaded or
  // fetched.
  fill(saved_);
  forget();  // nothing is shown before the first pick
}

TEdgeProperties::Row TEdgeProperties::makeRow(const char* first, const char* second) {
  Row r;
  r.first = new QCheckBox(u(first), this);
  if (second) r.second = new QCheckBox(u(second), this);
  r.s1 = new TValueField(this);
  r.s2 = new TValueField(this);
  for (TValueField* f : {r.s1, r.s2}) {
    f->setMinimumWidth(90);
    // Every value editor reports focus and clicks to eventFilter.
    f->editor()->installEventFilter(this);
  }
  // r holds only widget pointers, so a copy serves. Checking one box unchecks the other, so at
  // most one kind is set; both may be off.
  connect(r.first, &QCheckBox::toggled, this, [this, r](bool on) {
    if (on && r.second) r.second->setChecked(false);
    updateEnabled();
  });
  if (r.second)
    connect(r.second, &QCheckBox::toggled, this, [this, r](bool on) {
      if (on) r.first->setChecked(false);
      updateEnabled();
    });
  return r;
}

void TEdgeProperties::updateEnabled() {
  for (Row* r : {&Un, &Ut, &Phi, &SigmaN, &SigmaT, &Dn}) {
    const bool on = kindOf(*r) != 0;
    r->s1->setEnabled(on);
    r->s2->setEnabled(on);
  }
}

void TEdgeProperties::fillConditions(const model::EdgeProps& p) {
  ContactNum->setValue(p.ContactNum);
  fillRow(Un, p.Un ? 1 : 0, p.Un_s1, p.Un_s2);
  fillRow(Ut, p.Ut ? 1 : 0, p.Ut_s1, p.Ut_s2);
  fillRow(Phi, p.PhiKind, p.Phi_s1, p.Phi_s2);
  fillRow(SigmaN, p.SigmaNKind, p.SigmaN_s1, p.SigmaN_s2);
  fillRow(SigmaT, p.SigmaTKind, p.SigmaT_s1, p.SigmaT_s2);
  fillRow(Dn, p.Dn ? 1 : 0, p.Dn_s1, p.Dn_s2);
  updateEnabled();
}

void TEdgeProperties::fill(const model::EdgeRecord& record) {
  const auto& p = record.Props;
  fillConditions(p);
  (p.IsBezier ? Bezier : Straight)->setChecked(true);
  ApproxStep->setValue(p.ApproxStep);
  // Read back after setValue: a stored 0 that the spin box raised to its minimum 1 is remembered
  // as 1, so edited() sees an untouched field and keeps 0.
  loadedStep_ = ApproxStep->value();
  Fx1->load(p.Fx1);
  Fy1->load(p.Fy1);
  Fx2->load(p.Fx2);
  Fy2->load(p.Fy2);
}

void TEdgeProperties::load(int slot, const model::EdgeRecord& record) {
  // Blocked so setting the number does not run numberChanged and fetch another record; the
  // previous blocking state is restored.
  const bool was = Number->blockSignals(true);
  Number->setValue(slot);
  Number->blockSignals(was);
  saved_ = record;
  fill(saved_);
  for (QPushButton* b : {OkButton, CancelButton, DefaultButton}) b->setEnabled(true);
  if (highlight) highlight(-1);
}

void TEdgeProperties::forget() {
  for (QPushButton* b : {OkButton, CancelButton, DefaultButton}) b->setEnabled(false);
}

void TEdgeProperties::setLast(int last) {
  const bool was = Number->blockSignals(true);
  // last 0 still gives the valid range 1..1; blocking stops a clamped value from triggering a
  // fetch.
  Number->setRange(1, std::max(1, last));
  Number->blockSignals(was);
}

void TEdgeProperties::numberChanged(int n) {
  // Without request, or when it refuses n, the form keeps the previous record; otherwise it shows
  // saved_ and highlights its start.
  if (!request || !request(n, saved_)) return;
  fill(saved_);
  for (QPushButton* b : {OkButton, CancelButton, DefaultButton}) b->setEnabled(true);
  if (highlight) highlight(saved_.Start);
}

model::EdgeRecord TEdgeProperties::edited() {
  // Starting from saved_ keeps fields the form does not show, such as Start and End.
  model::EdgeRecord r = saved_;
  auto& p = r.Props;
  auto take = [](Row& row, long double& s1, long double& s2) {
    s1 = row.s1->take();
    s2 = row.s2->take();
    return kindOf(row);
  };
  p.Un = take(Un, p.Un_s1, p.Un_s2) != 0;
  p.Ut = take(Ut, p.Ut_s1, p.Ut_s2) != 0;
  p.PhiKind = take(Phi, p.Phi_s1, p.Phi_s2);
  p.SigmaNKind = take(SigmaN, p.SigmaN_s1, p.SigmaN_s2);
  p.SigmaTKind = take(SigmaT, p.SigmaT_s1, p.SigmaT_s2);
  p.Dn = take(Dn, p.Dn_s1, p.Dn_s2) != 0;
  p.ContactNum = ContactNum->value();
  p.IsBezier = Bezier->isChecked();
  // An untouched field keeps the stored step (a straight edge's 0 stays 0).
  if (ApproxStep->value() != loadedStep_) p.ApproxStep = ApproxStep->value();
  p.Fx1 = static_cast<double>(Fx1->take());
  p.Fy1 = static_cast<double>(Fy1->take());
  p.Fx2 = static_cast<double>(Fx2->take());
  p.Fy2 = static_cast<double>(Fy2->take());
  // A new curve needs pieces to be drawn and meshed.
  if (p.IsBezier && p.ApproxStep < 1) p.ApproxStep = ApproxStep->value();
  return r;
}

bool TEdgeProperties::eventFilter(QObject* watched, QEvent* e) {
  if ((e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress) && highlight) {
    for (Row* r : {&Un, &Ut, &Phi, &SigmaN, &SigmaT, &Dn}) {
      // The start column highlights the edge's start, the end column its end.
      if (watched == r->s1->editor()) highlight(saved_.Start);
      if (watched == r->s2->editor()) highlight(saved_.End);
    }
  }
  return QDialog::eventFilter(watched, e);
}

void TEdgeProperties::closeEvent(QCloseEvent* e) {
  // Closing clears any highlighted end.
  if (highlight) highlight(-1);
  QDialog::closeEvent(e);
}

}  // namespace frontend
