#pragma once
// The picture of a viewport window: the image everything is drawn on and the
// mouse handler the picture's events currently go to. The window shows the
// image and forwards its mouse events; the viewport takes the handler slot
// over in the editing modes and gives it back afterwards.
#include <QImage>

namespace frontend {

enum class MouseButton { Left, Right, Middle };

struct MouseEvent {
  MouseButton button = MouseButton::Left;
  bool shift = false;
  int x = 0;
  int y = 0;
};

/// Receiver of a picture's mouse events (a window's own handlers or an
/// editing mode of the viewport).
class MouseHandler {
 public:
  virtual ~MouseHandler() = default;
  virtual void mouseDown(const MouseEvent& event) = 0;
  virtual void mouseMove(const MouseEvent& event) = 0;
  virtual void mouseUp(const MouseEvent& event) = 0;
};

struct Picture {
  QImage image;
  MouseHandler* handler = nullptr;  ///< not owned

  int width() const { return image.width(); }
  int height() const { return image.height(); }
  /// Drops the drawing surface and makes a new one of the given size.
  void resize(int w, int h) {
    image = QImage(w > 0 ? w : 1, h > 0 ? h : 1, QImage::Format_RGB32);
    image.fill(Qt::white);
  }
};

}  // namespace frontend
