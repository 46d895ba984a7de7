#pragma once
// The widget that shows a viewport's picture and forwards its mouse events to
// whichever handler the picture currently names. It draws nothing itself.
#include <QWidget>
#include <functional>

#include "frontend/picture.h"

namespace frontend {

class TPictureWidget : public QWidget {
  Q_OBJECT
 public:
  explicit TPictureWidget(QWidget* parent = nullptr);
  Picture& picture() { return picture_; }
  /// Called after the drawing surface was recreated at a new size.
  std::function<void()> Resized;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  Picture picture_;
};

}  // namespace frontend
