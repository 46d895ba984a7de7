#pragma once
// TSolverParams2: the configuration window of the eigenfrequency members.
// For planemodes it offers the task variant ("Схема") and the memory
// scheme; for axismodes it is empty. It keeps no state: what is chosen is
// discarded on closing, and the input writer uses the initial values.
#include <QDialog>

class QSpinBox;

namespace solver_plugins {

class RadioGroup;

class TSolverParams2 : public QDialog {
  Q_OBJECT
 public:
  explicit TSolverParams2(bool withControls, QWidget* parent = nullptr);
  /// The chosen values (initially 0 and 3); 0, 3 also for the empty window.
  int schemeIndex() const;
  int memoryScheme() const;

 private:
  RadioGroup* Scheme = nullptr;
  QSpinBox* MemScheme = nullptr;
};

}  // namespace solver_plugins
