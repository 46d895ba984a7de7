#include "frontend/caption_banner.h"

#include <QPainter>

#include "frontend/artwork.h"

namespace frontend {

// A 24-pixel strip that paints the caption banner, grey whenever its top-level window is not
// active.
TCaptionBanner::TCaptionBanner(QWidget* parent) : QWidget(parent) {
  setFixedHeight(24);
}

void TCaptionBanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintCaptionBanner(p, rect(), window()->isActiveWindow());
}

}  // namespace frontend
