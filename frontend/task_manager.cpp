/*
 * Dialog that assigns plugin modules from the solvers folder to task types held in the task
 * registry. Every time the dialog is shown, reload re-creates the registry, refills the task list,
 * rescans the module table and refreshes the marks. The current task exists only as the text of
 * CurTaskName, where " " means none, and refreshMarks, setRole and deleteTaskType read it there.
 * Columns 4 and 5 of the table begin with a "+" or "-" capability flag, and refreshMarks appends "
 * V" to the module the current task uses in that role. Column 6 holds only that mark. The context
 * menu runs a plugin entry on the file of the selected row.
 */
#include "frontend/task_manager.h"

#include <sys/stat.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>
#include <filesystem>

#include "plugin_host/plugin_command.h"
#include "plugin_host/solver_dll.h"
#include "plugin_host/task_registry.h"

namespace frontend {
namespace {

QString u(const char* text) {
  return QString::fromUtf8(text);
}

std::string fileTimeText(const std::filesystem::path& path) {
  struct stat info {};
  // A file that cannot be stat'ed gets an empty date cell.
  if (::stat(path.c_str(), &info) != 0) return "";
  const std::time_t t = info.st_mtime;
  std::tm local{};
  // The time is converted to local time. tm_year counts from 1900 and tm_mon from 0, hence the
  // offsets.
  localtime_r(&t, &local);
  return fileDateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min);
}

}  // namespace

// Fields are not zero-padded: 5 March 2026 at 9:07 becomes "5/3/2026 9:7".
std::string fileDateText(int year, int month, int day, int hour, int minute) {
  return std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year) + " " +
         std::to_string(hour) + ":" + std::to_string(minute);
}

TTaskManager::TTaskManager(std::string exeFolder, platform::UserMessages& messages, QWidget* parent)
    : QDialog(parent),
      exeFolder_(std::move(exeFolder)),
      solvers_(plugin_host::solversFolder(exeFolder_)),
      messages_(messages) {
  setWindowTitle(u("Настройка решателей"));
  setModal(true);
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(u("Типы задач:"), this));
  TaskList = new QListWidget(this);
  TaskList->setMinimumWidth(280);
  left->addWidget(TaskList, 1);
  AddTaskBtn = new QPushButton(u("Добавить тип"), this);
  DelTaskBtn = new QPushButton(u("Удалить тип"), this);
  left->addWidget(AddTaskBtn);
  left->addWidget(DelTaskBtn);
  layout->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* current = new QHBoxLayout;
  current->addWidget(new QLabel(u("Текущий тип задачи:"), this));
  CurTaskName = new QLabel(" ", this);
  CurTaskName->setStyleSheet("font-weight: bold;");
  current->addWidget(CurTaskName, 1);
  right->addLayout(current);
  DLLList = new QTableWidget(0, 7, this);
  DLLList->setHorizontalHeaderLabels({u("Файл"), u("Описание"), u("Дата создания"), u("Версия"),
                                      u("Решатель"), u("Триангулятор"), u("Постпроцессор")});
  // Example: with a '0' 8 pixels wide, the scale is 8/6 ≈ 1.33, so the file column becomes 160
  // pixels. std::max keeps narrower fonts at the base widths.
  const int widths[7] = {120, 200, 90, 45, 55, 80, 80};
  // The widths are for a small font whose digits are 6 pixels wide (a date
  // "13/12/2026 14:37" just fits its column); wider fonts widen them in
  // proportion.
  const double scale = std::max(1.0, DLLList->fontMetrics().horizontalAdvance('0') / 6.0);
  for (int c = 0; c < 7; ++c) DLLList->setColumnWidth(c, static_cast<int>(widths[c] * scale));
  DLLList->verticalHeader()->hide();
  // Rows are one text line plus 6 pixels, whatever the font.
  DLLList->verticalHeader()->setDefaultSectionSize(DLLList->fontMetrics().height() + 6);
  DLLList->setWordWrap(false);
  DLLList->setSelectionBehavior(QAbstractItemView::SelectRows);
  DLLList->setSelectionMode(QAbstractItemView::SingleSelection);
  DLLList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DLLList->setContextMenuPolicy(Qt::CustomContextMenu);
  right->addWidget(DLLList, 1);
  auto* roles = new QHBoxLayout;
  SetMeshBuilder = new QPushButton(u("Триангулятор"), this);
  SetMeshBuilder->setToolTip(
      u("Установить указанный модуль как генератор разбиения\n для текущего типа задачи"));
  SetSolver = new QPushButton(u("Решатель"), this);
  SetSolver->setToolTip(u("Установить указанный модуль как решатель\n для текущего типа задачи"));
  PostProc = new QPushButton(u("Постпроцессор"), this);
  PostProc->setToolTip(
      u("Установить указанный модуль для \nпостпроцессорной обработки данных\nдля текущего типа "
        "задачи"));
  CloseBtn = new QPushButton("Close", this);
  roles->addWidget(SetMeshBuilder);
  roles->addWidget(SetSolver);
  roles->addWidget(PostProc);
  roles->addStretch(1);
  roles->addWidget(CloseBtn);
  right->addLayout(roles);
  layout->addLayout(right, 1);

  // The three actions pass their entry numbers to callEntry, which acts on the currently selected
  // row.
  SolverInfo = new QMenu(this);
  QAction* about = SolverInfo->addAction(u("Информация о программе..."));
  SolverInfo->addSeparator();
  QAction* params = SolverInfo->addAction(u("Параметры"));
  QAction* settings = SolverInfo->addAction(u("Настройки"));
  connect(about, &QAction::triggered, this,
          [this] { callEntry(static_cast<int>(plugin_host::PluginEntry::About)); });
  connect(params, &QAction::triggered, this,
          [this] { callEntry(static_cast<int>(plugin_host::PluginEntry::SetConfiguration)); });
  connect(settings, &QAction::triggered, this,
          [this] { callEntry(static_cast<int>(plugin_host::PluginEntry::SetOptions)); });
  connect(DLLList, &QTableWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { SolverInfo->popup(DLLList->viewport()->mapToGlobal(pos)); });
  // Word wrap is off, so the description cell may be cut off; the whole table's tooltip therefore
  // shows the selected row's full description.
  connect(DLLList, &QTableWidget::itemSelectionChanged, this, [this] {
    const int row = DLLList->currentRow();
    if (row >= 0 && DLLList->item(row, 1)) DLLList->setToolTip(DLLList->item(row, 1)->text());
  });
  connect(TaskList, &QListWidget::itemClicked, this, [this] { taskClicked(); });
  // A cancelled or emptied name dialog returns an empty string, and nothing is added.
  connect(AddTaskBtn, &QPushButton::clicked, this, [this] {
    const QString name = askNewName();
    if (!name.isEmpty()) addTaskType(name);
  });
  connect(DelTaskBtn, &QPushButton::clicked, this, [this] { deleteTaskType(); });
  // The column number chooses both the flag that setRole checks and the registry key it writes: 5
  // means triangulator, 4 means solver.
  connect(SetMeshBuilder, &QPushButton::clicked, this, [this] { setRole(5); });
  connect(SetSolver, &QPushButton::clicked, this, [this] { setRole(4); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { accept(); });
  // The width grows with the same font scale as the columns.
  resize(static_cast<int>(300 + 700 * scale), 400);
}

TTaskManager::~TTaskManager() = default;

void TTaskManager::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  reload();
}

void TTaskManager::reload() {
  // A new registry is read from disk each time, replacing any earlier instance.
  registry_ = std::make_unique<plugin_host::TaskRegistry>(plugin_host::registryPath(exeFolder_));
  TaskList->clear();
  for (const auto& name : registry_->taskTypes()) TaskList->addItem(QString::fromStdString(name));
  // The first task is made current and selected, so the taskClicked call below shows it as the
  // current task.
  if (TaskList->count() > 0) TaskList->setCurrentRow(0);
  scanSolvers();
  taskClicked();
}

void TTaskManager::scanSolvers() {
  DLLList->setRowCount(0);
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // The error_code overloads are used, so a missing or unreadable folder yields an empty table
  // instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(solvers_, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const auto ext = entry.path().extension().string();
    // Only these three spellings of the extension are accepted.
    if (ext == ".slv" || ext == ".SLV" || ext == ".Slv") files.push_back(entry.path());
  }
  // Sorting puts the rows in path order, independent of the directory's listing order.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    Torvis_Solver_DLL dll(path.string());
    // Modules that fail to load as valid solver modules get no row.
    if (!dll.Valid()) continue;
    const int row = DLLList->rowCount();
    DLLList->insertRow(row);
    // Columns 4 and 5 start with the capability flag, which refreshMarks keeps as their first
    // character. Column 6 starts empty.
    const QStringList cells = {
        QString::fromStdString(path.filename().string()),
        QString::fromStdString(dll.Description()),
        QString::fromStdString(fileTimeText(path)),
        QString::number(dll.VerMajor()) + "." + QString::number(dll.VerMinor()),
        dll.IsSolver() ? "+" : "-",
        dll.IsMeshGenerator() ? "+" : "-",
        ""};
    for (int c = 0; c < 7; ++c) DLLList->setItem(row, c, new QTableWidgetItem(cells[c]));
  }
}

// A name is shown only when the current item is also selected. After a selection is cleared, the
// label falls back to " ", meaning no task.
void TTaskManager::taskClicked() {
  CurTaskName->setText(" ");
  if (TaskList->count() > 0 && TaskList->currentItem() && TaskList->currentItem()->isSelected())
    CurTaskName->setText(TaskList->currentItem()->text());
  refreshMarks();
}

void TTaskManager::refreshMarks() {
  const std::string task = CurTaskName->text().toStdString();
  // With no task or no registry, every role value is empty, so refreshMarks only removes existing
  // marks.
  const bool none = task == " " || !registry_;
  const std::string tri = none ? "" : registry_->value(task, plugin_host::kTriangulatorKey);
  const std::string sol = none ? "" : registry_->value(task, plugin_host::kSolverKey);
  const std::string post = none ? "" : registry_->value(task, plugin_host::kPostprocessorKey);
  for (int row = 0; row < DLLList->rowCount(); ++row) {
    const std::string file = DLLList->item(row, 0)->text().toStdString();
    auto mark = [&](int col, const std::string& value) {
      // left(1) keeps the "+"/"-" flag and drops any " V" from an earlier pass.
      const QString first = DLLList->item(row, col)->text().left(1);
      const bool on = !none && !value.empty() && file == value;
      // Example: if the current task's solver is "a.slv", column 4 of that row changes from "+" to
      // "+ V". Column 6 has no flag, so it becomes either " V" or empty.
      DLLList->item(row, col)->setText(col == 6 ? (on ? " V" : "") : first + (on ? " V" : ""));
    };
    mark(5, tri);
    mark(4, sol);
    mark(6, post);
  }
}

QString TTaskManager::askNewName() {
  QDialog dialog(this);
  dialog.setWindowTitle(u("Новый тип задачи"));
  auto* box = new QVBoxLayout(&dialog);
  box->addWidget(new QLabel(u("Введите название задачи:"), &dialog));
  auto* name = new QLineEdit(u("Без имени"), &dialog);
  name->setObjectName("TaskName");
  name->selectAll();
  box->addWidget(name);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  box->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // A cancelled dialog returns an empty string, which addTaskType ignores.
  if (dialog.exec() != QDialog::Accepted) return {};
  return name->text();
}

void TTaskManager::addTaskType(const QString& qname) {
  if (!registry_ || qname.isEmpty()) return;
  const std::string name = qname.toStdString();
  // A name already in the registry has its list entry made current and the marks refreshed.
  if (registry_->exists(name)) {
    const auto found = TaskList->findItems(qname, Qt::MatchExactly);
    if (!found.isEmpty()) TaskList->setCurrentItem(found.first());
    taskClicked();
  }
  // The list grows only when the registry reports that it added the type. The messages object is
  // passed in so the registry can report to the user.
  if (!registry_->addTaskType(name, messages_)) return;
  TaskList->addItem(qname);
  TaskList->setCurrentRow(TaskList->count() - 1);
  taskClicked();
}

void TTaskManager::deleteTaskType() {
  if (!registry_ || TaskList->count() == 0 || !TaskList->currentItem()) return;
  const int row = TaskList->currentRow();
  const std::string name = TaskList->currentItem()->text().toStdString();
  using B = platform::UserMessages::Buttons;
  // Deleting needs one confirmation, plus a second one when the last remaining type would go.
  if (!messages_.ask("Подтверждение",
                     "Вы действительно хотите удалить описание задачи \"" + name + "\" ?",
                     B::YesNo))
    return;
  if (TaskList->count() == 1 &&
      !messages_.ask("Подтверждение",
                     "Внимание! В системе не останется ни одного типа задачи! Вы действительно "
                     "хотите удалить задачу \"" +
                         name + "\" ?",
                     B::YesNo))
    return;
  registry_->eraseTaskType(name);
  // The entry above becomes current before the row is removed. When row 0 is removed, current row
  // and selection are cleared explicitly, so taskClicked finds nothing selected.
  TaskList->setCurrentRow(row - 1);
  delete TaskList->takeItem(row);
  if (row - 1 < 0) {
    TaskList->setCurrentRow(-1);
    TaskList->clearSelection();
  }
  // The name is blanked and the marks cleared, then taskClicked takes the name from whatever is
  // still selected.
  CurTaskName->setText(" ");
  refreshMarks();
  taskClicked();
}

void TTaskManager::setRole(int column) {
  const int row = DLLList->currentRow();
  const std::string task = CurTaskName->text().toStdString();
  if (!registry_ || row < 0 || task == " ") return;
  // Only modules whose cell starts with "+" can take the role. Any " V" mark comes after the flag,
  // so this test still works on marked cells.
  if (!DLLList->item(row, column)->text().startsWith('+')) return;
  // The file name from column 0 is stored, which is exactly what refreshMarks compares against.
  registry_->setValue(task, column == 5 ? plugin_host::kTriangulatorKey : plugin_host::kSolverKey,
                      DLLList->item(row, 0)->text().toStdString());
  refreshMarks();
}

void TTaskManager::callEntry(int entry) {
  const int row = DLLList->currentRow();
  if (row < 0) return;
  // solvers_ and the file name are joined by plain concatenation, so solvers_ has to end with a
  // path separator already.
  const std::string file = solvers_ + DLLList->item(row, 0)->text().toStdString();
  plugin_host::callPluginEntry(file, solvers_, static_cast<plugin_host::PluginEntry>(entry),
                               nullptr);
}

}  // namespace frontend
