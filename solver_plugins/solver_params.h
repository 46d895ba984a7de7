#pragma once
// TSolverParams: the configuration window of axisstatic. Shows the scheme
// (line 1 of "solver.ini", clamped to 0 or 1) and the angular frequency
// (line 3) when created and when shown. Nothing writes "solver.ini"; the
// input writer reads the frequency from it the same way.
#include <QDialog>
#include <filesystem>

class QDoubleSpinBox;

namespace solver_plugins {

class RadioGroup;

class TSolverParams : public QDialog {
  Q_OBJECT
 public:
  explicit TSolverParams(std::filesystem::path folder, QWidget* parent = nullptr);
  double frequency() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void loadFile();
  std::filesystem::path folder_;
  RadioGroup* Scheme;
  QDoubleSpinBox* OscillFreq;
};

}  // namespace solver_plugins
