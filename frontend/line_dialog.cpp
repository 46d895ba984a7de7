/*
 * Edge dialog on top of TShapeDialog: two point groups and a straight or Bezier choice, with
 * Bezier checked at first. added() passes both points and whether Bezier is chosen to the add
 * callback, when one is set.
 */
#include "frontend/line_dialog.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace frontend {

TLineDialog::TLineDialog(QWidget* parent) : TShapeDialog("Ребро", parent) {
  pointGroup(" Начальная точка ", StartX, StartY);
  pointGroup(" Конечная точка ", EndX, EndY);
  auto* type = new QGroupBox(QString::fromUtf8(" Тип ребра "), this);
  auto* row = new QHBoxLayout(type);
  Straight = new QRadioButton(QString::fromUtf8("отрезок прямой"), type);
  Bezier = new QRadioButton(QString::fromUtf8("кривая Безье"), type);
  row->addWidget(Straight);
  row->addWidget(Bezier);
  Bezier->setChecked(true);
  body()->addWidget(type);
  finish();
}

void TLineDialog::setLineType(int type) {
  (type == 1 ? Bezier : Straight)->setChecked(true);
}

int TLineDialog::lineType() const {
  // Reports 1 only while the Bezier button is checked.
  return Bezier->isChecked() ? 1 : 0;
}

void TLineDialog::setStart(double x, double y) {
  setPointQuietly(StartX, StartY, x, y);
}

void TLineDialog::setEnd(double x, double y) {
  setPointQuietly(EndX, EndY, x, y);
}

void TLineDialog::added() {
  if (add) add(StartX->value(), StartY->value(), EndX->value(), EndY->value(), lineType() == 1);
}

}  // namespace frontend
