#pragma once
// TMeshOptions: the triangulator's options window ("Параметры
// триангулятора"). It shows the settings of "meshgen.ini" in the given
// folder (the solvers folder) and writes them back on OK; Cancel leaves the
// file as it was.
#include <QDialog>
#include <string>

#include "triangulator/planar_domain.h"

class QDoubleSpinBox;

namespace mesher {

class TMeshOptions : public QDialog {
  Q_OBJECT
 public:
  explicit TMeshOptions(std::string folder, QWidget* parent = nullptr);

  /// The settings the controls show now.
  MeshOptions shownOptions() const;

 private:
  void load();
  void save();

  std::string path_;
  QDoubleSpinBox* defaultMaxArea_ = nullptr;
  QDoubleSpinBox* minAngle_ = nullptr;
};

}  // namespace mesher
