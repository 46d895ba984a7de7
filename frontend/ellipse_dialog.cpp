/*
 * Builds the ellipse dialog on the shared shape-dialog frame. It adds centre fields, a radius
 * field and a point count, and hands the values to the `add` callback when the dialog reports an
 * addition.
 */
#include "frontend/ellipse_dialog.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace frontend {

TEllipseDialog::TEllipseDialog(QWidget* parent) : TShapeDialog("Эллипс", parent) {
  pointGroup(" Центр  ", CentreX, CentreY);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QString::fromUtf8("Радиус"), this), 0, 0);
  Radius = coordinateField(this);
  grid->addWidget(Radius, 0, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("Кол-во точек"), this), 1, 0);
  Steps = new QSpinBox(this);
  // The minimum of 4 matches the lower clamp that setEllipse applies before filling this dialog.
  Steps->setRange(4, 1000000);
  Steps->setValue(4);
  grid->addWidget(Steps, 1, 1);
  body()->addLayout(grid);
  finish();
}

// The fields are filled with their signals blocked, and the spin box gets back its earlier
// blocking state.
void TEllipseDialog::setShape(double cx, double cy, double radius, int steps) {
  setQuietly(CentreX, cx);
  setQuietly(CentreY, cy);
  setQuietly(Radius, radius);
  const bool was = Steps->blockSignals(true);
  Steps->setValue(steps);
  Steps->blockSignals(was);
}

void TEllipseDialog::added() {
  if (add) add(CentreX->value(), CentreY->value(), Radius->value(), Steps->value());
}

}  // namespace frontend
