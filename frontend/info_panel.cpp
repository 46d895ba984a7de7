/*
 * Frameless, always-on-top tool window with two read-only X and Y fields, disabled as a whole so
 * it takes no input. showPosition fills both fields in the user's locale. Whenever the window
 * system activates the panel, the main window is activated in its place.
 */
#include "frontend/info_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace frontend {

TInfoPanel::TInfoPanel(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                              Qt::WindowDoesNotAcceptFocus),
      mainWindow_(mainWindow) {
  setWindowTitle(QString::fromUtf8("Информация"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 3, 6, 3);
  layout->addWidget(new QLabel("X:", this));
  CurrentX = new QLineEdit("00.0000", this);
  layout->addWidget(CurrentX);
  layout->addWidget(new QLabel(" Y:", this));
  CurrentY = new QLineEdit("00.0000", this);
  layout->addWidget(CurrentY);
  // Wide enough for fifteen digits, a sign and an exponent.
  const int width = fontMetrics().horizontalAdvance("-0.000123456789012345e-300") + 12;
  for (QLineEdit* e : {CurrentX, CurrentY}) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMinimumWidth(width);
  }
  setEnabled(false);
  setStyleSheet(
      "QWidget { background: #FFFFE1; } QLineEdit { color: black; border: 1px solid #A0A0A0; }");
  adjustSize();
}

void TInfoPanel::showPosition(double x, double y) {
  const QLocale locale;
  CurrentX->setText(locale.toString(x, 'g', 15));
  CurrentY->setText(locale.toString(y, 'g', 15));
  // repaint draws at once instead of waiting for the event loop.
  repaint();
}

bool TInfoPanel::event(QEvent* e) {
  // The base handler still runs after the activation is passed on.
  if (e->type() == QEvent::WindowActivate && mainWindow_) mainWindow_->activateWindow();
  return QWidget::event(e);
}

}  // namespace frontend
