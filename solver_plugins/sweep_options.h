#pragma once
// TSweepOptions: the options window of planefreq and axisfreq. It edits the
// sweep's parameter file ("plane_sweep.ini" or "symm_sweep.ini" in the
// given folder): task variant (plane only), memory scheme, start and end
// frequency in Hz, number of points, linear or logarithmic spacing, the
// run's Qm and tan delta (0 = no loss) and, for plane bodies, the depth in
// m, and the factorisation path ("Метод решения системы"). The file is read when the window is shown and written on OK, after the
// values have been checked.
#include <QDialog>
#include <filesystem>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace solver_plugins {

class RadioGroup;
struct SweepParams;

class TSweepOptions : public QDialog {
  Q_OBJECT
 public:
  TSweepOptions(bool plane, std::filesystem::path folder, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void loadFile();
  /// The controls' values; false (after a message) when one is unusable.
  bool collect(SweepParams& p) const;
  void okClicked();

  bool plane_;
  std::filesystem::path folder_;
  RadioGroup* TaskType = nullptr;
  QSpinBox* MemoryScheme = nullptr;
  QLineEdit* StartFrequency = nullptr;
  QLineEdit* EndFrequency = nullptr;
  QSpinBox* Points = nullptr;
  RadioGroup* Spacing = nullptr;
  QLineEdit* QualityFactor = nullptr;
  QLineEdit* LossTangent = nullptr;
  QLineEdit* Depth = nullptr;
  QComboBox* Method = nullptr;
};

}  // namespace solver_plugins
