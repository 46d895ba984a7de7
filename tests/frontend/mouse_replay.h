/*
 * Replays mouse input on one widget by building Qt mouse events and delivering them synchronously
 * with QApplication::sendEvent, so each handler has run before the call returns. Every gesture
 * goes through send, which works out the changed button and the held buttons from the event type.
 * click and drag are built from press, move and release in the order a real pointer produces them.
 */
#pragma once
// Mouse events replayed on a widget (a viewport's picture), as the window
// system delivers them: press, moves without a button, release.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace frontend_test {

struct MouseReplay {
  // Must be set before any call, because send dereferences it to map the point to screen
  // coordinates.
  QWidget* target = nullptr;

  void send(QEvent::Type type, int x, int y, Qt::MouseButton button, bool shift) const {
    // A press or move reports the button as held and a release reports none. A move therefore
    // still carries the left button in the held set while drag is running.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent e(type, QPointF(x, y), target->mapToGlobal(QPointF(x, y)),
                  type == QEvent::MouseMove ? Qt::NoButton : button, held,
                  shift ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(target, &e);
  }
  void press(int x, int y, Qt::MouseButton b = Qt::LeftButton, bool shift = false) const {
    send(QEvent::MouseButtonPress, x, y, b, shift);
  }
  void move(int x, int y) const { send(QEvent::MouseMove, x, y, Qt::LeftButton, false); }
  void release(int x, int y, Qt::MouseButton b = Qt::LeftButton, bool shift = false) const {
    send(QEvent::MouseButtonRelease, x, y, b, shift);
  }
  void click(int x, int y, Qt::MouseButton b = Qt::LeftButton, bool shift = false) const {
    press(x, y, b, shift);
    release(x, y, b, shift);
  }
  void drag(int x0, int y0, int x1, int y1, bool shift = false) const {
    press(x0, y0, Qt::LeftButton, shift);
    // Integer halves truncate: dragging from (0,0) to (5,3) passes (2,1) before reaching the end
    // point. Shift is sent only on press and release.
    move((x0 + x1) / 2, (y0 + y1) / 2);
    move(x1, y1);
    release(x1, y1, Qt::LeftButton, shift);
  }
};

}  // namespace frontend_test
