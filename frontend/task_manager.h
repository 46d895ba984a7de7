#pragma once
// TTaskManager ("Настройка решателей"): the task types of the registry and
// the plug-in files of the "solvers" folder. The user creates and deletes
// task types and assigns a listed plug-in as triangulator or solver of the
// selected one; the pop-up menu of the plug-in grid opens a plug-in's own
// windows. Each showing reopens the registry and rescans the folder.
#include <QDialog>
#include <memory>
#include <string>

#include "platform/user_messages.h"

class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

namespace plugin_host {
class TaskRegistry;
}

namespace frontend {

/// The grid's text for a file time: day/month/year hour:minute without
/// leading zeros ("5/3/2004 9:7").
std::string fileDateText(int year, int month, int day, int hour, int minute);

class TTaskManager : public QDialog {
  Q_OBJECT
 public:
  TTaskManager(std::string exeFolder, platform::UserMessages& messages, QWidget* parent = nullptr);
  ~TTaskManager() override;

  /// Opens the registry, fills both lists (done on every showing).
  void reload();
  void addTaskType(const QString& name);
  void deleteTaskType();
  void setRole(int column);  ///< 5 = triangulator, 4 = solver
  void refreshMarks();
  void taskClicked();

  QListWidget* TaskList = nullptr;
  QLabel* CurTaskName = nullptr;
  QPushButton* AddTaskBtn = nullptr;
  QPushButton* DelTaskBtn = nullptr;
  QPushButton* SetMeshBuilder = nullptr;
  QPushButton* SetSolver = nullptr;
  QPushButton* PostProc = nullptr;
  QPushButton* CloseBtn = nullptr;
  QTableWidget* DLLList = nullptr;
  QMenu* SolverInfo = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void scanSolvers();
  void callEntry(int entry);
  QString askNewName();
  std::string exeFolder_;
  std::string solvers_;
  platform::UserMessages& messages_;
  std::unique_ptr<plugin_host::TaskRegistry> registry_;
};

}  // namespace frontend
