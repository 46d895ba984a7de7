#pragma once
// TSolverOptions: the options window of axisstatic, planeharm and axisharm,
// each with its own controls and parameter file in the given folder:
//   axisstatic  "Задача:" TaskType, "Схема распределения памяти:" MemoryScheme;
//               "Plane_param.ini" is rewritten on every change of either.
//   planeharm   " Тип задачи " TaskType, MemScheme, w; "plane_param.ini" on OK.
//   axisharm    MemoryScheme, w; "symm_param.ini" on OK.
// The file is read when the window is created and again when it is shown.
#include <QComboBox>
#include <QDialog>
#include <filesystem>

#include "solver_plugins/solver_kind.h"

class QLineEdit;
class QSpinBox;

namespace solver_plugins {

class RadioGroup;

class TSolverOptions : public QDialog {
  Q_OBJECT
 public:
  TSolverOptions(SolverKind kind, std::filesystem::path folder, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void loadFile();
  void saveAxisStatic();
  void okClicked();

  SolverKind kind_;
  std::filesystem::path folder_;
  RadioGroup* TaskType = nullptr;
  QSpinBox* MemoryScheme = nullptr;  ///< MemScheme in the planeharm window
  QLineEdit* w = nullptr;
  QComboBox* Method = nullptr;  ///< factorisation path (all three windows)
};

}  // namespace solver_plugins
