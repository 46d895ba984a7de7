#pragma once
// TBuzyIndicator: a borderless always-on-top window with a picture and the
// progress gauge `Progress`, shown while a plug-in works. It never takes the
// keyboard focus from the main window.
#include <QWidget>

class QProgressBar;

namespace frontend {

class TBuzyIndicator : public QWidget {
  Q_OBJECT
 public:
  explicit TBuzyIndicator(QWidget* mainWindow);
  void start(int percent);  ///< shows the window at `percent`
  void advance(int by);
  void finish();  ///< closes the window
  int progress() const;
  QProgressBar* Progress = nullptr;

 protected:
  bool event(QEvent* e) override;

 private:
  QWidget* mainWindow_;
};

/// Shows the indicator for the lifetime of the object and closes it
/// whatever way the command ends.
class BusyScope {
 public:
  BusyScope(TBuzyIndicator* indicator, int percent) : indicator_(indicator) {
    if (indicator_) indicator_->start(percent);
  }
  ~BusyScope() {
    if (indicator_) indicator_->finish();
  }
  void advance(int by) {
    if (indicator_) indicator_->advance(by);
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  TBuzyIndicator* indicator_;
};

}  // namespace frontend
