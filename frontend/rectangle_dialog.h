#pragma once
// "Прямоугольник": adds the rectangle of two typed corners (four points,
// four edges; points already there within 5 pixels are reused).
#include <functional>

#include "frontend/shape_dialog.h"

namespace frontend {

class TRectangleDialog : public TShapeDialog {
  Q_OBJECT
 public:
  explicit TRectangleDialog(QWidget* parent = nullptr);
  void setStart(double x, double y);
  void setEnd(double x, double y);

  std::function<void(double sx, double sy, double ex, double ey)> add;
  QDoubleSpinBox* StartX = nullptr;
  QDoubleSpinBox* StartY = nullptr;
  QDoubleSpinBox* EndX = nullptr;
  QDoubleSpinBox* EndY = nullptr;

 protected:
  void added() override;
};

}  // namespace frontend
