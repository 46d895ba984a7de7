#pragma once
// "Эллипс": adds a closed polygon of "Кол-во точек" points (at least 4) on
// the circle of the typed centre and radius.
#include <functional>

#include "frontend/shape_dialog.h"

class QSpinBox;

namespace frontend {

class TEllipseDialog : public TShapeDialog {
  Q_OBJECT
 public:
  explicit TEllipseDialog(QWidget* parent = nullptr);
  void setShape(double cx, double cy, double radius, int steps);

  std::function<void(double cx, double cy, double radius, int steps)> add;
  QDoubleSpinBox* CentreX = nullptr;
  QDoubleSpinBox* CentreY = nullptr;
  QDoubleSpinBox* Radius = nullptr;
  QSpinBox* Steps = nullptr;

 protected:
  void added() override;
};

}  // namespace frontend
