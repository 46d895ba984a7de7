#pragma once
// Colours of the model and the views are 24-bit values 0x00BBGGRR (red in
// the low byte). These helpers convert them to and from Qt's colours.
#include <QColor>

namespace frontend {

inline QColor toQColor(int bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

inline int fromQColor(const QColor& c) {
  return (c.blue() << 16) | (c.green() << 8) | c.red();
}

/// The 0x00RRGGBB form of a pixel (QImage::pixel() without alpha) as 0x00BBGGRR.
inline int fromRgb(unsigned rgb) {
  return static_cast<int>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

}  // namespace frontend
