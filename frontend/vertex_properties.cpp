/*
 * Builds the point-properties tool window and moves a vertex record between its controls and the
 * caller. fill copies a record into the fields, and edited reads them back on top of saved_.
 * saved_ is the record that Ok stores through apply and that Cancel restores. A record arrives
 * through load (the caller gives slot and record) or through the number field and request; until
 * one of these runs, forget keeps Ok and Cancel disabled. filling_ marks a fill in progress so the
 * check-box and normal handlers do not react to values being set.
 */
#include "frontend/vertex_properties.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "frontend/real_spin_box.h"

namespace frontend {

namespace {

QString u(const char* text) {
  return QString::fromUtf8(text);
}

// Both rows of a pair get the same direction: local checks the local buttons of both rows and
// unchecks their global ones, and global does the reverse.
void pressPair(TVertexProperties::Condition& a, TVertexProperties::Condition& b, bool local) {
  for (auto* c : {&a, &b}) {
    c->local->setChecked(local);
    c->global->setChecked(!local);
  }
}

// Kind 0 unchecks the row and leaves its direction buttons as they were; kind 1 presses global and
// kind 2 local, for the pair as well, so when both rows of a pair are set the row filled second
// decides the buttons of both.
void fillCondition(TVertexProperties::Condition& c, TVertexProperties::Condition& pair, int kind,
                   long double value) {
  c.box->setChecked(kind > 0);
  c.value->load(value);
  if (kind == 1) pressPair(c, pair, false);
  if (kind == 2) pressPair(c, pair, true);
}

// The fields passed in start as a copy of saved_, so an unchecked row keeps its old value with
// kind 0, and a checked row with neither button pressed keeps its old kind.
void takeCondition(TVertexProperties::Condition& c, int& kind, long double& value) {
  if (!c.box->isChecked()) {
    kind = 0;
    return;
  }
  value = c.value->take();
  if (c.local->isChecked())
    kind = 2;
  else if (c.global->isChecked())
    kind = 1;
}

}  // namespace

TVertexProperties::TVertexProperties(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(u("Свойства точки"));
  // Showing the window does not take focus from the geometry window.
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QGridLayout;
  top->addWidget(new QLabel(u("Номер точки:"), this), 0, 0);
  Number = new QSpinBox(this);
  // A wide range until setLast narrows it to the vertices that exist.
  Number->setRange(1, 1000000);
  top->addWidget(Number, 0, 1);
  top->addWidget(new QLabel("X:", this), 1, 0);
  X = new TValueField(this);
  X->setRange(-1000000, 1000000);
  top->addWidget(X, 1, 1);
  Units = new QLabel(u("(м)"), this);
  top->addWidget(Units, 1, 2, 2, 1);
  top->addWidget(new QLabel("Y:", this), 2, 0);
  Y = new TValueField(this);
  Y->setRange(-1000000, 1000000);
  top->addWidget(Y, 2, 1, 1, 2);
  layout->addLayout(top);

  auto* moves = new QGroupBox(u("Перемещение"), this);
  auto* movesLayout = new QVBoxLayout(moves);
  Unx = makeCondition(moves, "Un", "Ux");
  Uty = makeCondition(moves, "Ut", "Uy");
  layout->addWidget(moves);
  auto* forces = new QGroupBox(u("Сила"), this);
  auto* forcesLayout = new QVBoxLayout(forces);
  Fnx = makeCondition(forces, "Fn", "Fx");
  Fty = makeCondition(forces, "Ft", "Fy");
  layout->addWidget(forces);
  // Each row holds check box, local button, global button and the value field, which takes the
  // spare width.
  for (auto [box, c] : {std::pair{movesLayout, &Unx}, std::pair{movesLayout, &Uty},
                        std::pair{forcesLayout, &Fnx}, std::pair{forcesLayout, &Fty}}) {
    auto* row = new QHBoxLayout;
    row->addWidget(c->box);
    row->addWidget(c->local);
    row->addWidget(c->global);
    row->addWidget(c->value, 1);
    box->addLayout(row);
  }
  // Must follow the assignments above: the connections are made on the members' buttons, and the
  // handlers keep references to the members.
  connectPair(Unx, Uty);
  connectPair(Fnx, Fty);

  NormalBox = new QGroupBox(u(" Нормаль "), this);
  auto* normal = new QHBoxLayout(NormalBox);
  Normal12 = new QRadioButton("1-2", NormalBox);
  Normal21 = new QRadioButton("2-1", NormalBox);
  normal->addWidget(Normal12);
  normal->addWidget(Normal21);
  layout->addWidget(NormalBox);
  // Only the button turned on reports, so each choice calls chooseNormal once.
  connect(Normal12, &QRadioButton::toggled, this, [this](bool on) {
    if (on) chooseNormal(1);
  });
  connect(Normal21, &QRadioButton::toggled, this, [this](bool on) {
    if (on) chooseNormal(2);
  });

  auto* buttons = new QHBoxLayout;
  OkButton = new QPushButton("Ok", this);
  CancelButton = new QPushButton(u("Отмена"), this);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);
  // Neither button becomes the dialog's default, so Enter in a field does not press Ok.
  OkButton->setAutoDefault(false);
  CancelButton->setAutoDefault(false);
  connect(OkButton, &QPushButton::clicked, this, [this] {
    // What was stored is what "Отмена" goes back to from now on.
    saved_ = edited();
    if (apply) apply(Number->value(), saved_);
  });
  // Cancel only refills the controls from saved_; nothing is handed back.
  connect(CancelButton, &QPushButton::clicked, this, [this] { fill(saved_); });
  connect(Number, &QSpinBox::valueChanged, this, [this](int n) { numberChanged(n); });
  // Shows the default record, then disables Ok and Cancel until a vertex is loaded.
  fill(saved_);
  forget();  // nothing is shown before the first pick
}

TVertexProperties::Condition TVertexProperties::makeCondition(QWidget* box, const char* local,
                                                               const char* global) {
  Condition c;
  c.box = new QCheckBox(box);
  c.local = new QToolButton(box);
  c.local->setText(local);
  c.global = new QToolButton(box);
  c.global->setText(global);
  for (QToolButton* b : {c.local, c.global}) {
    b->setCheckable(true);
    b->setToolTip(b->text());
  }
  c.value = new TValueField(box);
  // c is a copy of the struct being returned; its pointers are the same widgets the member will
  // hold.
  connect(c.box, &QCheckBox::toggled, this, [this, c](bool on) {
    updateEnabled();
    // A condition needs a direction: a newly checked box starts global.
    if (on && !filling_ && !c.local->isChecked() && !c.global->isChecked()) c.global->click();
  });
  return c;
}

void TVertexProperties::connectPair(Condition& first, Condition& second) {
  for (auto* c : {&first, &second}) {
    connect(c->local, &QToolButton::clicked, this,
            [this, &first, &second] { pressPair(first, second, true); });
    connect(c->global, &QToolButton::clicked, this,
            [this, &first, &second] { pressPair(first, second, false); });
  }
}

void TVertexProperties::updateEnabled() {
  bool any = false;
  for (Condition* c : {&Unx, &Uty, &Fnx, &Fty}) {
    const bool on = c->box->isChecked();
    c->local->setEnabled(on);
    c->global->setEnabled(on);
    any = any || on;
  }
  // The normal choice is offered when the last loaded vertex has a normal edge or any condition is
  // checked on screen.
  NormalBox->setEnabled(saved_.NormalEdge != 0 || any);
}

void TVertexProperties::fill(const model::VertexRecord& record) {
  filling_ = true;
  X->load(record.X);
  Y->load(record.Y);
  const auto& p = record.Props;
  fillCondition(Unx, Uty, p.UnxKind, p.Unx);
  fillCondition(Uty, Unx, p.UtyKind, p.Uty);
  fillCondition(Fnx, Fty, p.FnxKind, p.Fnx);
  fillCondition(Fty, Fnx, p.FtyKind, p.Fty);
  // Auto-exclusive is off during the change so both buttons can end unchecked when NormalSide is
  // neither 1 nor 2; blocked signals keep chooseNormal from running.
  for (QRadioButton* r : {Normal12, Normal21}) {
    const bool was = r->blockSignals(true);
    r->setAutoExclusive(false);
    r->setChecked((r == Normal12 && p.NormalSide == 1) || (r == Normal21 && p.NormalSide == 2));
    r->setAutoExclusive(true);
    r->blockSignals(was);
  }
  updateEnabled();
  filling_ = false;
}

void TVertexProperties::load(int slot, const model::VertexRecord& record) {
  // Signals are blocked so setting the number does not call request for the same vertex.
  const bool was = Number->blockSignals(true);
  Number->setValue(slot);
  Number->blockSignals(was);
  saved_ = record;
  fill(saved_);
  OkButton->setEnabled(true);
  CancelButton->setEnabled(true);
}

void TVertexProperties::setLast(int last) {
  const bool was = Number->blockSignals(true);
  // At least 1, so the range is never empty; signals are blocked because narrowing the range can
  // clamp the shown number, which would otherwise request a vertex.
  Number->setRange(1, std::max(1, last));
  Number->blockSignals(was);
}

void TVertexProperties::setUnitLabel(const QString& label) {
  Units->setText(label);
}

// Only the fields change, not saved_, so Cancel goes back to the position last loaded or stored.
void TVertexProperties::setPosition(double x, double y) {
  X->load(x);
  Y->load(y);
}

void TVertexProperties::forget() {
  OkButton->setEnabled(false);
  CancelButton->setEnabled(false);
}

void TVertexProperties::numberChanged(int n) {
  // Without a request handler the number changes but the fields keep the previous vertex.
  if (!request) return;
  saved_ = request(n);
  fill(saved_);
  OkButton->setEnabled(true);
  CancelButton->setEnabled(true);
}

// Changes saved_ directly, so Cancel does not undo a side change. Switching sides flips the
// normal: (0.6, -0.8) on side 1 becomes (-0.6, 0.8) on side 2; choosing the current side does
// nothing.
void TVertexProperties::chooseNormal(int side) {
  if (filling_ || saved_.Props.NormalSide == side) return;
  saved_.Props.NormalX = -saved_.Props.NormalX;
  saved_.Props.NormalY = -saved_.Props.NormalY;
  saved_.Props.NormalSide = side;
}

// Starts from saved_, so fields without a control (the normal, its edge, selection) come back
// unchanged; Z is always set to 0.
model::VertexRecord TVertexProperties::edited() {
  model::VertexRecord r = saved_;
  r.X = X->take();
  r.Y = Y->take();
  r.Z = 0;
  auto& p = r.Props;
  takeCondition(Unx, p.UnxKind, p.Unx);
  takeCondition(Uty, p.UtyKind, p.Uty);
  takeCondition(Fnx, p.FnxKind, p.Fnx);
  takeCondition(Fty, p.FtyKind, p.Fty);
  return r;
}

}  // namespace frontend
