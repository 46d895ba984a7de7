/*
 * A shape dialog with a start point group and an end point group. The owner fills them through
 * setStart and setEnd, and adding passes all four current values to add when it is set.
 */
#include "frontend/rectangle_dialog.h"

#include <QDoubleSpinBox>

namespace frontend {

TRectangleDialog::TRectangleDialog(QWidget* parent) : TShapeDialog("Прямоугольник", parent) {
  pointGroup(" Начальная точка ", StartX, StartY);
  pointGroup(" Конечная точка ", EndX, EndY);
  finish();
}

void TRectangleDialog::setStart(double x, double y) {
  setPointQuietly(StartX, StartY, x, y);
}

void TRectangleDialog::setEnd(double x, double y) {
  setPointQuietly(EndX, EndY, x, y);
}

void TRectangleDialog::added() {
  if (add) add(StartX->value(), StartY->value(), EndX->value(), EndY->value());
}

}  // namespace frontend
