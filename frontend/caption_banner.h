#pragma once
// The gradient caption strip at the top of the main window: "TORVIS" in
// aqua bold italic and "  R7 " in yellow bold on a gradient from dark blue;
// grey text while the window is inactive.
#include <QWidget>

namespace frontend {

class TCaptionBanner : public QWidget {
  Q_OBJECT
 public:
  explicit TCaptionBanner(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace frontend
