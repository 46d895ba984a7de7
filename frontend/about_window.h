#pragma once
// The about window (modal; any key or click closes it) and the splash window
// shown during start-up. Both show the program's picture with " Build " and
// the version compiled in.
#include <QDialog>
#include <QWidget>

namespace frontend {

/// The version compiled in from the project version ("7.0.0").
QString programVersion();

class TAboutWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutWindow(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
};

class TSplashWindow : public QWidget {
  Q_OBJECT
 public:
  TSplashWindow();
  /// Paints the window at once (start-up runs before the event loop).
  void repaintNow();
};

}  // namespace frontend
