#pragma once
// TInfoPanel: the small always-on-top panel showing the pointer's model
// coordinates. It never keeps the keyboard focus: activating it hands the
// focus back to the main window.
#include <QWidget>

class QLineEdit;

namespace frontend {

class TInfoPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TInfoPanel(QWidget* mainWindow);
  /// Shows a position in general decimal form with up to 15 significant digits.
  void showPosition(double x, double y);
  QLineEdit* CurrentX = nullptr;
  QLineEdit* CurrentY = nullptr;

 protected:
  bool event(QEvent* e) override;

 private:
  QWidget* mainWindow_;
};

}  // namespace frontend
