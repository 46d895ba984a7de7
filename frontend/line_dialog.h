#pragma once
// "Ребро": adds an edge between two typed points (the end point is its
// start); the line type makes it straight or a curve that starts straight.
#include <functional>

#include "frontend/shape_dialog.h"

class QRadioButton;

namespace frontend {

class TLineDialog : public TShapeDialog {
  Q_OBJECT
 public:
  explicit TLineDialog(QWidget* parent = nullptr);
  /// 0 straight, 1 Bezier.
  void setLineType(int type);
  int lineType() const;
  void setStart(double x, double y);
  void setEnd(double x, double y);

  std::function<void(double sx, double sy, double ex, double ey, bool bezier)> add;
  QDoubleSpinBox* StartX = nullptr;
  QDoubleSpinBox* StartY = nullptr;
  QDoubleSpinBox* EndX = nullptr;
  QDoubleSpinBox* EndY = nullptr;
  QRadioButton* Straight = nullptr;
  QRadioButton* Bezier = nullptr;

 protected:
  void added() override;
};

}  // namespace frontend
