#pragma once
// TPostProcParams ("Параметры постпроцессора"): which quantity groups the
// post-processor produces, per node and per element. OK writes the selection
// files "MASKAU.TXT" and "MASKAE.TXT" into the "solvers" folder.
#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QTabWidget;

namespace frontend {

/// Codes written for the ticked items: nodal items from the third on give
/// their position minus 2 (the first three are always included); element
/// items give their position.
std::vector<int> nodalSelectionCodes(const std::vector<bool>& included);
std::vector<int> elementSelectionCodes(const std::vector<bool>& included);

class TPostProcParams : public QDialog {
  Q_OBJECT
 public:
  TPostProcParams(std::string exeFolder, QWidget* parent = nullptr);
  /// Writes both selection files (what OK does).
  void writeFiles();
  QListWidget* NodeOptions = nullptr;
  QListWidget* ElemOptions = nullptr;
  QTabWidget* Pages = nullptr;

 private:
  std::string exeFolder_;
};

}  // namespace frontend
