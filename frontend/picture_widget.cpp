/*
 * Shows a Picture's image and forwards the widget's mouse events, converted to MouseEvent, to
 * whichever handler the picture names at that moment. Each resize recreates the surface at the
 * widget's size and then calls Resized so the owner can redraw. Each mouse event is followed by
 * update(), so whatever the handler drew gets shown.
 */
#include "frontend/picture_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace frontend {
namespace {

MouseEvent convert(const QMouseEvent* e) {
  MouseEvent m;
  // Any other button counts as Left, including no button at all during a plain move.
  m.button = e->button() == Qt::RightButton    ? MouseButton::Right
             : e->button() == Qt::MiddleButton ? MouseButton::Middle
                                               : MouseButton::Left;
  m.shift = e->modifiers() & Qt::ShiftModifier;
  m.x = static_cast<int>(e->position().x());
  m.y = static_cast<int>(e->position().y());
  return m;
}

}  // namespace

TPictureWidget::TPictureWidget(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(20, 20);
  picture_.resize(100, 100);
}

void TPictureWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, picture_.image);
}

void TPictureWidget::resizeEvent(QResizeEvent*) {
  picture_.resize(width(), height());
  if (Resized) Resized();
}

void TPictureWidget::mousePressEvent(QMouseEvent* e) {
  if (picture_.handler) picture_.handler->mouseDown(convert(e));
  update();
}

void TPictureWidget::mouseMoveEvent(QMouseEvent* e) {
  if (picture_.handler) picture_.handler->mouseMove(convert(e));
  update();
}

void TPictureWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (picture_.handler) picture_.handler->mouseUp(convert(e));
  update();
}

}  // namespace frontend
