#pragma once
// A swatch that shows an area's colour, or a cross for a hole; a left click
// asks for another colour.
#include <QWidget>

namespace frontend {

class TColorSwatch : public QWidget {
  Q_OBJECT
 public:
  explicit TColorSwatch(QWidget* parent = nullptr);
  void showColor(int bgr);
  void showHole();
  int color() const { return color_; }
  bool hole() const { return hole_; }
 signals:
  void pressed();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  int color_ = 0xFFFFFF;
  bool hole_ = false;
};

}  // namespace frontend
