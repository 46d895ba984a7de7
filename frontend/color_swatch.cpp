/*
 * A small clickable box that paints either a colour given as 0x00BBGGRR or a white box with a
 * cross, framed in dark grey, and emits pressed on a left click.
 */
#include "frontend/color_swatch.h"

#include <QMouseEvent>
#include <QPainter>

#include "frontend/colors.h"

namespace frontend {

TColorSwatch::TColorSwatch(QWidget* parent) : QWidget(parent) {
  setFixedSize(28, 20);
  setCursor(Qt::PointingHandCursor);
  setToolTip(QString::fromUtf8("Цвет подобласти"));
}

void TColorSwatch::showColor(int bgr) {
  color_ = bgr;
  // Showing a colour ends hole mode; showHole keeps the stored colour.
  hole_ = false;
  update();
}

void TColorSwatch::showHole() {
  hole_ = true;
  update();
}

void TColorSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Shrunk by one pixel so the 1-pixel frame drawn around r stays inside the widget.
  const QRect r = rect().adjusted(0, 0, -1, -1);
  if (hole_) {
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
  } else {
    p.fillRect(r, toQColor(color_));
  }
  p.setPen(Qt::darkGray);
  p.drawRect(r);
}

void TColorSwatch::mousePressEvent(QMouseEvent* e) {
  if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) emit pressed();
}

}  // namespace frontend
