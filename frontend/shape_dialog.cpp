/*
 * Builds the frame shared by the shape dialogs, top to bottom in one vertical body layout. The
 * constructor makes an always-on-top tool window and puts the coordinates caption and its unit
 * label in the first row. Each pointGroup call then appends a titled X/Y group, in call order.
 * finish appends the add button, whose click goes to the subclass's added, so it belongs after the
 * last group. setQuietly and setPointQuietly write values while the field's signals are blocked.
 */
#include "frontend/shape_dialog.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace frontend {

TShapeDialog::TShapeDialog(const char* caption, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QString::fromUtf8(caption));
  // Showing the dialog leaves keyboard focus with the window that opened it.
  setAttribute(Qt::WA_ShowWithoutActivating);
  body_ = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(QString::fromUtf8(" Координаты:       "), this));
  Units = new QLabel(QString::fromUtf8("(м)"), this);
  head->addWidget(Units);
  head->addStretch(1);
  body_->addLayout(head);
}

void TShapeDialog::setUnitLabel(const QString& label) {
  Units->setText(label);
}

QDoubleSpinBox* TShapeDialog::coordinateField(QWidget* parent) {
  auto* field = new QDoubleSpinBox(parent);
  field->setDecimals(6);
  field->setRange(-1000000, 1000000);
  field->setSingleStep(0.01);
  field->setValue(1);
  field->setMinimumWidth(110);
  return field;
}

QGroupBox* TShapeDialog::pointGroup(const char* title, QDoubleSpinBox*& x, QDoubleSpinBox*& y) {
  auto* group = new QGroupBox(QString::fromUtf8(title), this);
  auto* grid = new QGridLayout(group);
  x = coordinateField(group);
  y = coordinateField(group);
  grid->addWidget(new QLabel("X:", group), 0, 0);
  grid->addWidget(x, 0, 1);
  grid->addWidget(new QLabel("Y:", group), 1, 0);
  grid->addWidget(y, 1, 1);
  body_->addWidget(group);
  return group;
}

void TShapeDialog::finish() {
  AddButton = new QPushButton(QString::fromUtf8("Добавить"), this);
  // With auto-default off, pressing Enter in a coordinate field does not press this button.
  AddButton->setAutoDefault(false);
  body_->addWidget(AddButton);
  connect(AddButton, &QPushButton::clicked, this, [this] { added(); });
}

void setQuietly(QDoubleSpinBox* field, double value) {
  // blockSignals returns the previous state, and that state is restored, so a field the caller had
  // already blocked stays blocked.
  const bool was = field->blockSignals(true);
  field->setValue(value);
  field->blockSignals(was);
}

void setPointQuietly(QDoubleSpinBox* x, QDoubleSpinBox* y, double xValue, double yValue) {
  setQuietly(x, xValue);
  setQuietly(y, yValue);
}

}  // namespace frontend
