/*
 * A frameless, always-on-top tool window with the busy picture over a 0–100 progress bar. start
 * shows it at a value, advance moves the bar and finish hides it. The first two pump the event
 * loop so the window repaints during long work.
 */
#include "frontend/busy_indicator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "frontend/artwork.h"

namespace frontend {

TBuzyIndicator::TBuzyIndicator(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                              Qt::WindowDoesNotAcceptFocus),
      mainWindow_(mainWindow) {
  // Together with WindowDoesNotAcceptFocus, showing the window does not take activation from the
  // main window.
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* picture = new QLabel(this);
  const QPixmap pm = busyPicture();
  picture->setPixmap(pm);
  layout->addWidget(picture);
  Progress = new QProgressBar(this);
  Progress->setRange(0, 100);
  Progress->setTextVisible(false);
  Progress->setFixedHeight(12);
  layout->addWidget(Progress);
  setFixedWidth(pm.width());
  adjustSize();
}

void TBuzyIndicator::start(int percent) {
  Progress->setValue(percent);
  show();
  raise();
  // Pending events are processed so the window appears even if the caller blocks the event loop
  // right after.
  QCoreApplication::processEvents();
}

void TBuzyIndicator::advance(int by) {
  // Clamped at 100: at 95, advance(10) gives 100.
  Progress->setValue(std::min(100, Progress->value() + by));
  QCoreApplication::processEvents();
}

void TBuzyIndicator::finish() {
  hide();
}

int TBuzyIndicator::progress() const {
  return Progress->value();
}

bool TBuzyIndicator::event(QEvent* e) {
  // If the window gets activated anyway, activation is handed back to the main window.
  if (e->type() == QEvent::WindowActivate && mainWindow_) mainWindow_->activateWindow();
  return QWidget::event(e);
}

}  // namespace frontend
