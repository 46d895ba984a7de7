/*
 * Supplies the compiled-in version string and two windows that show programPicture captioned with
 * it: a frameless modal about dialog that any key or mouse press accepts, and a splash window
 * centred on the primary screen.
 */
#include "frontend/about_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "frontend/artwork.h"

#ifndef TORVIS_VERSION
// Fallback used when the build does not define TORVIS_VERSION.
#define TORVIS_VERSION "0.0.0"
#endif

namespace frontend {

QString programVersion() {
  return QStringLiteral(TORVIS_VERSION);
}

TAboutWindow::TAboutWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setModal(true);
  setWindowTitle(QString::fromUtf8("О программе"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* picture = new QLabel(this);
  picture->setPixmap(programPicture(" Build " + programVersion()));
  layout->addWidget(picture);
}

void TAboutWindow::keyPressEvent(QKeyEvent*) {
  accept();
}
void TAboutWindow::mousePressEvent(QMouseEvent*) {
  accept();
}

TSplashWindow::TSplashWindow()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* picture = new QLabel(this);
  picture->setPixmap(programPicture(" Build " + programVersion() + " "));
  layout->addWidget(picture);
  // The size is fitted to the picture first, so rect() gives the real centre for the move.
  adjustSize();
  // Without a primary screen the window keeps its default position.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}

void TSplashWindow::repaintNow() {
  repaint();
  // Delivers the pending paint event at once; start-up runs before the event loop would do so.
  QCoreApplication::processEvents();
}

}  // namespace frontend
