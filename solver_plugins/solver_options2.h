#pragma once
// TSolverOptions2: the eigenvalue search window of planemodes and
// axismodes. Shows "DATA19.TXT" of the given folder when shown (a missing
// file leaves the initial values) and writes it on OK.
#include <QDialog>
#include <filesystem>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace solver_plugins {

class TSolverOptions2 : public QDialog {
  Q_OBJECT
 public:
  explicit TSolverOptions2(std::filesystem::path folder, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void loadFile();
  void okClicked();

  std::filesystem::path folder_;
  QComboBox* TaskType;
  QSpinBox* EquNum;
  QSpinBox* MaxEigenNum;
  QSpinBox* MaxIterNum;
  QLineEdit* Nev;
  QLineEdit* Shear;
  QSpinBox* EigenNum;
  QComboBox* NeedVector;
  QComboBox* Scheme;
  QWidget* FrequencyPanel;
  QLineEdit* w1;
  QLineEdit* w2;
  QComboBox* Method;  ///< factorisation path, line 12 of "DATA19.TXT"
};

}  // namespace solver_plugins
