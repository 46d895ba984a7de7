/*
 * Main frame: menus, tool bars, an MDI area holding the viewport windows made by createViewPorts
 * and the optional comment and impedance windows, plus two floating panels. Commands reach the
 * model through context_ and start plug-ins through runPlugin, which sets pluginRunning_ and greys
 * out every plug-in action while one runs. compute runs the solver, judges its result and either
 * refreshes the result window or opens the frequency response; computeFieldAt reruns compute with
 * a response frequency written into the solver parameters. Edits are recorded in history_ through
 * editFinished, and modelReplaced clears picks and redraws after whole-model changes.
 */
#include "frontend/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <chrono>
#include <cctype>
#include <filesystem>

#include "frontend/about_window.h"
#include "frontend/area_panel.h"
#include "frontend/artwork.h"
#include "frontend/busy_indicator.h"
#include "frontend/caption_banner.h"
#include "frontend/comment_window.h"
#include "frontend/editing/geometry_editor.h"
#include "frontend/geometry_tool_windows.h"
#include "frontend/compute_checks.h"
#include "frontend/impedance_window.h"
#include "solver_plugins/param_files.h"
#include "frontend/info_panel.h"
#include "frontend/mesh_tables.h"
#include "frontend/picture_widget.h"
#include "frontend/postproc_panel.h"
#include "frontend/postproc_params.h"
#include "frontend/task_manager.h"
#include "model/shape_file.h"
#include "plugin_host/plugin_command.h"
#include "plugin_host/plugin_contract.h"
#include "plugin_host/postprocessor_launch.h"
#include "plugin_host/task_registry.h"

namespace frontend {
namespace {

/// Passes messages on to another sink and counts them: tells whether a
/// plug-in already told the user about its failure.
class CountingMessages : public platform::UserMessages {
 public:
  explicit CountingMessages(platform::UserMessages& inner) : inner_(inner) {}
  void show(const std::string& caption, const std::string& text, Icon icon) override {
    // Every show and every ask counts, whatever answer ask returns.
    ++shown;
    inner_.show(caption, text, icon);
  }
  bool ask(const std::string& caption, const std::string& text, Buttons buttons) override {
    ++shown;
    return inner_.ask(caption, text, buttons);
  }
  int shown = 0;

 private:
  platform::UserMessages& inner_;
};

/// Installs a counting sink in front of the process-wide one while it lives.
class CountingSinkScope {
 public:
  // previous_ is declared before counting, so it is set first and counting wraps the sink that was
  // current; swapping the two declarations would wrap an unset pointer.
  CountingSinkScope() : previous_(&platform::messageSink()), counting(*previous_) {
    platform::setMessageSink(&counting);
  }
  // Runs on exception unwinding too, so the earlier sink comes back after a throwing plug-in;
  // scopes have to nest for the restore to be correct.
  ~CountingSinkScope() { platform::setMessageSink(previous_); }
  CountingSinkScope(const CountingSinkScope&) = delete;
  CountingSinkScope& operator=(const CountingSinkScope&) = delete;

 private:
  platform::UserMessages* previous_;

 public:
  CountingMessages counting;
};

// Menu and button texts are UTF-8 literals; actions are also remembered under this converted text,
// so action() lookups must pass the same text.
QString u(const char* text) {
  return QString::fromUtf8(text);
}

const char* const kAppTitle = "TORVIS Release 7 (BETA)";
const char* const kTorvis6Filter = "Файлы TORVIS 6 (*.SDO *.sdo *.Sdo)";
const char* const kAllFilter = "Все файлы (*)";

}  // namespace

TMainWindow::TMainWindow(ProgramContext context)
    : context_(std::move(context)), results_(plugin_host::solversFolder(context_.exeFolder)) {
  setWindowTitle(u(kAppTitle));
  setWindowIcon(toolIcon(ToolIcon::BuildMesh));
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  banner_ = new TCaptionBanner(central);
  layout->addWidget(banner_);
  mdi_ = new QMdiArea(central);
  mdi_->setBackground(QColor(0x80, 0x80, 0x80));
  layout->addWidget(mdi_, 1);
  setCentralWidget(central);
  // mdi_ has to exist before the menus, because the Windows menu connects straight to it.
  buildMenus();
  buildToolBars();
  statusBar()->setSizeGripEnabled(true);
  info_ = new TInfoPanel(this);
  busy_ = new TBuzyIndicator(this);
  // The task manager is created before the task types are loaded, since the reload callbacks open
  // it.
  taskManager_ = new TTaskManager(context_.exeFolder, *context_.messages, this);
  // Application-wide filter: eventFilter sees every Delete key press and each move of the central
  // widget.
  qApp->installEventFilter(this);
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
    // The deactivated window takes the shared flag, the activated one sets it.
    for (auto* f : viewPorts())
      if (f == previousActive_) f->viewPort().ShowNumbers = showNumbersShared_;
    // previousActive_ is null when no window or a non-viewport window (for example the comment
    // window) becomes active; then the shared flag is left as it was.
    previousActive_ = w ? qobject_cast<TViewPortForm*>(w->widget()) : nullptr;
    if (previousActive_) showNumbersShared_ = previousActive_->viewPort().ShowNumbers;
  });
  if (context_.askForTaskTypes) {
    reloadTaskTypes();
  } else {
    const auto names =
        plugin_host::TaskRegistry(plugin_host::registryPath(context_.exeFolder)).taskTypes();
    // Without asking, the first registered task type is chosen, or none when the registry lists no
    // types.
    applyTaskTypeChoice(names, names.empty() ? -1 : 0);
  }
  resize(1100, 760);
}

TMainWindow::~TMainWindow() {
  // The application filter and the activation connection go first, so no event or signal reaches
  // this object while its children are torn down.
  qApp->removeEventFilter(this);
  disconnect(mdi_, nullptr, this, nullptr);
  subWindows_.clear();
  // The comment frame's destroyed handler touches commentAction_, so it is cut off before
  // destruction.
  if (commentFrame_) disconnect(commentFrame_, nullptr, this, nullptr);
  if (comment_) delete comment_;
}

void TMainWindow::remember(QAction* a, const QString& name) {
  // A later action with the same text replaces the earlier entry: "Параметры триангулятора" is
  // both a menu command and a tool button, and the button, made later, is the one remembered.
  actions_[name] = a;
}

QAction* TMainWindow::action(const QString& name) const {
  const auto it = actions_.find(name);
  // Returns null for an unknown name.
  return it == actions_.end() ? nullptr : it->second;
}

QAction* TMainWindow::addCommand(QMenu* menu, const char* text, const QKeySequence& key,
                                 void (TMainWindow::*slot)()) {
  QAction* a = menu->addAction(u(text));
  // An empty key sets no shortcut, and a null slot leaves the action unconnected so the caller can
  // connect a lambda or another object.
  if (!key.isEmpty()) a->setShortcut(key);
  if (slot) connect(a, &QAction::triggered, this, slot);
  remember(a, u(text));
  return a;
}

void TMainWindow::buildMenus() {
  buildFileMenu();
  buildEditMenu();
  buildTaskMenu();
  buildViewMenu();
  buildOtherMenus();
}

void TMainWindow::buildFileMenu() {
  QMenu* file = menuBar()->addMenu(u("Файл"));
  addCommand(file, "Новая задача", QKeySequence("Ctrl+N"), &TMainWindow::newTask);
  addCommand(file, "Считать задачу", QKeySequence("Ctrl+L"), &TMainWindow::importArea);
  addCommand(file, "Сохранить задачу", QKeySequence("Ctrl+S"), &TMainWindow::exportArea);
  addCommand(file, "Сохранить как...", {}, &TMainWindow::saveAs);
  file->addSeparator();
  addCommand(file, "Импортировать область", {}, &TMainWindow::importArea);
  addCommand(file, "Экспортировать область", {}, &TMainWindow::exportArea);
  file->addSeparator();
  QAction* exit = addCommand(file, "Выход", QKeySequence("Ctrl+X"), nullptr);
  // close() goes through closeEvent, which marks the host as closing.
  connect(exit, &QAction::triggered, this, &QWidget::close);
}

void TMainWindow::buildEditMenu() {
  QMenu* edit = menuBar()->addMenu(u("Правка"));
  addCommand(edit, "Отменить", QKeySequence("Ctrl+Z"), &TMainWindow::undo);
  addCommand(edit, "Повторить", QKeySequence("Ctrl+Y"), &TMainWindow::redo);
}

void TMainWindow::buildTaskMenu() {
  QMenu* task = menuBar()->addMenu(u("Задача"));
  commentAction_ = addCommand(task, "Комментарий", {}, nullptr);
  // The check state drives toggleComment; when the comment window closes by itself, the action is
  // unchecked with its signals blocked so toggleComment is not re-entered.
  commentAction_->setCheckable(true);
  connect(commentAction_, &QAction::toggled, this, [this](bool on) { toggleComment(on); });
  task->addSeparator();
  // These two entries exist but stay disabled; they have no slot.
  addCommand(task, "Тип задачи", {}, nullptr)->setEnabled(false);
  addCommand(task, "Параметры", {}, nullptr)->setEnabled(false);
  task->addSeparator();
  // pluginActions_ holds every action that starts a plug-in; setPluginCommandsEnabled greys them
  // all out while one runs.
  pluginActions_.push_back(
      addCommand(task, "Генерация разбиения", QKeySequence("Shift+F9"), &TMainWindow::buildMesh));
  pluginActions_.push_back(
      addCommand(task, "Вычислить", QKeySequence("Ctrl+F9"), &TMainWindow::compute));
  pluginActions_.push_back(
      addCommand(task, "Постпроцессор", QKeySequence("Alt+F9"), &TMainWindow::postprocess));
  pluginActions_.push_back(
      addCommand(task, "Решить задачу", QKeySequence("F9"), &TMainWindow::solveTask));
}

void TMainWindow::buildViewMenu() {
  QMenu* view = menuBar()->addMenu(u("Просмотр"));
  // front takes a pointer to a form member, so the member is read when the action fires, not now:
  // the forms are made later in createViewPorts. With the member still null, the action does
  // nothing; otherwise the matching subwindow is restored, activated and raised.
  auto front = [this](TViewPortForm* TMainWindow::*form) {
    return [this, form] {
      if (TViewPortForm* f = this->*form) {
        for (const QPointer<QMdiSubWindow>& w : subWindows_)
          if (w && w->widget() == f) {
            w->showNormal();
            mdi_->setActiveSubWindow(w);
            w->raise();
          }
      }
    };
  };
  connect(addCommand(view, "Плоская область", {}, nullptr), &QAction::triggered, this,
          front(&TMainWindow::geometry_));
  connect(addCommand(view, "Трехмерная область", {}, nullptr), &QAction::triggered, this,
          [this] { context_.messages->show(kAppTitle, "Звиняйте, хлопцы, бананов нема..."); });
  connect(addCommand(view, "Подобласти", {}, nullptr), &QAction::triggered, this,
          front(&TMainWindow::areas_));
  connect(addCommand(view, "Конечноэлеметная сетка", {}, nullptr), &QAction::triggered, this,
          front(&TMainWindow::mesh_));
  connect(addCommand(view, "Результат", {}, nullptr), &QAction::triggered, this,
          front(&TMainWindow::result_));
  view->addSeparator();
  infoAction_ = addCommand(view, "Информационная панель", QKeySequence("Ctrl+I"), nullptr);
  infoAction_->setCheckable(true);
  connect(infoAction_, &QAction::toggled, this, [this](bool on) { toggleInfoPanel(on); });
}

void TMainWindow::buildOtherMenus() {
  QMenu* tools = menuBar()->addMenu(u("Инструменты"));
  addCommand(tools, "Редактор материалов", {}, &TMainWindow::materialEditor);

  QMenu* settings = menuBar()->addMenu(u("Настройки"));
  addCommand(settings, "Типы задач", {}, &TMainWindow::taskManager);
  pluginActions_.push_back(
      addCommand(settings, "Параметры решателя", {}, &TMainWindow::solverOptions));
  pluginActions_.push_back(
      addCommand(settings, "Параметры триангулятора", {}, &TMainWindow::meshOptions));

  QMenu* windows = menuBar()->addMenu(u("Окна"));
  connect(addCommand(windows, "Уложить черепицей", {}, nullptr), &QAction::triggered, mdi_,
          &QMdiArea::tileSubWindows);
  connect(addCommand(windows, "Разместить каскадом", {}, nullptr), &QAction::triggered, this,
          &TMainWindow::cascadeWindows);
  QMenu* list = windows->addMenu(u("Список окон"));
  // The submenu is rebuilt each time it opens, so it lists the current subwindows and checks the
  // active one; clear() deletes the actions made the time before.
  connect(list, &QMenu::aboutToShow, this, [this, list] {
    list->clear();
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
      QAction* a = list->addAction(w->windowTitle());
      a->setCheckable(true);
      a->setChecked(w == mdi_->activeSubWindow());
      connect(a, &QAction::triggered, this, [this, w] {
        w->showNormal();
        mdi_->setActiveSubWindow(w);
      });
    }
  });

  QMenu* help = menuBar()->addMenu(u("Помощь"));
  addCommand(help, "Справка", {}, nullptr);
  connect(addCommand(help, "О программе", {}, nullptr), &QAction::triggered, this, [this] {
    // A modal dialog on the stack, destroyed when exec returns.
    TAboutWindow about(this);
    about.exec();
  });
}

QAction* TMainWindow::addButton(QToolBar* bar, ToolIcon icon, const char* hint,
                                std::function<void()> slot) {
  QAction* a = bar->addAction(toolIcon(icon), u(hint));
  a->setToolTip(u(hint));
  a->setStatusTip(u(hint));
  connect(a, &QAction::triggered, this, std::move(slot));
  remember(a, u(hint));
  return a;
}

void TMainWindow::buildToolBars() {
  buildCommandBar();
  buildEditBar();
  // The selectors take a row of their own so that the task type stays
  // visible on narrow screens.
  addToolBarBreak();
  buildSelectorBar();
}

void TMainWindow::buildCommandBar() {
  commandBar_ = addToolBar(u("Команды"));
  commandBar_->setIconSize(QSize(24, 24));
  pluginActions_.push_back(
      addButton(commandBar_, ToolIcon::BuildMesh, "Построить разбиение", [this] { buildMesh(); }));
  pluginActions_.push_back(addButton(commandBar_, ToolIcon::MeshParams, "Параметры триангулятора",
                                     [this] { meshOptions(); }));
  pluginActions_.push_back(addButton(commandBar_, ToolIcon::MeshSetup, "Настройка триангулятора",
                                     [this] { meshConfiguration(); }));
  commandBar_->addSeparator();
  pluginActions_.push_back(
      addButton(commandBar_, ToolIcon::Solve, "Решение задачи", [this] { compute(); }));
  pluginActions_.push_back(addButton(commandBar_, ToolIcon::SolverParams, "Параметры решателя",
                                     [this] { solverOptions(); }));
  pluginActions_.push_back(addButton(commandBar_, ToolIcon::SolverSetup, "конфигурация решателя",
                                     [this] { solverConfiguration(); }));
  commandBar_->addSeparator();
  pluginActions_.push_back(addButton(commandBar_, ToolIcon::PostProc, "Запуск постпроцессора",
                                     [this] { postprocess(); }));
  addButton(commandBar_, ToolIcon::PostProcParams, "Параметры постпроцессора", [this] {
    // Created once: the choice stays as the user left it between showings.
    if (!postProcParams_) postProcParams_ = new TPostProcParams(context_.exeFolder, this);
    // Accepting sets selectionConfirmed_, and postprocess passes its negation to runPostprocessor.
    if (postProcParams_->exec() == QDialog::Accepted) selectionConfirmed_ = true;
  });
  commandBar_->addSeparator();
  addButton(commandBar_, ToolIcon::Delete, "Удаление объекта", [this] { deleteObjects(); });
}

void TMainWindow::buildEditBar() {
  editBar_ = addToolBar(u("Рисование"));
  editBar_->setIconSize(QSize(24, 24));
  toolGroup_ = new QActionGroup(this);
  // One checkable button per drawing tool, all in one exclusive action group so exactly one stays
  // checked; toolActions_ lets pressTool and deleteObjects find a tool's button.
  const struct {
    ToolIcon icon;
    const char* hint;
    DrawTool tool;
  } tools[] = {
      {ToolIcon::Point, "Точка", dtVertex},           {ToolIcon::Segment, "Отрезок", dtSegment},
      {ToolIcon::Bezier, "Кривая Безье", dtBezier},   {ToolIcon::Polyline, "Ломаная", dtPolyline},
      {ToolIcon::Rectangle, "Прямоугольник", dtRect}, {ToolIcon::Circle, "Окружность", dtCircle}};
  for (const auto& t : tools) {
    QAction* a = addButton(editBar_, t.icon, t.hint, [this, tool = t.tool] { pressTool(tool); });
    a->setCheckable(true);
    toolGroup_->addAction(a);
    toolActions_[t.tool] = a;
  }
  // The point tool and the select mode start checked.
  toolActions_[dtVertex]->setChecked(true);
  editBar_->addSeparator();
  modeGroup_ = new QActionGroup(this);
  const struct {
    ToolIcon icon;
    const char* hint;
    EditAction mode;
  } modes[] = {{ToolIcon::Select, "Выбор объекта", eaSelect},
               {ToolIcon::Move, "Перемещение объекта", eaMove},
               {ToolIcon::Add, "Добавление объекта", eaAdd}};
  for (const auto& m : modes) {
    QAction* a = addButton(editBar_, m.icon, m.hint, [this, mode = m.mode] { pressMode(mode); });
    a->setCheckable(true);
    modeGroup_->addAction(a);
    modeActions_[m.mode] = a;
  }
  modeActions_[eaSelect]->setChecked(true);
  editBar_->addSeparator();
  // The kinds 0, 1 and 2 are cast to MeshTable in showMeshTable.
  addButton(editBar_, ToolIcon::NodeList, "Список узлов", [this] { showMeshTable(0); });
  addButton(editBar_, ToolIcon::EdgeList, "Список ребер", [this] { showMeshTable(1); });
  addButton(editBar_, ToolIcon::ElementList, "Список элементов", [this] { showMeshTable(2); });
}

void TMainWindow::buildSelectorBar() {
  QToolBar* selectors = addToolBar(u("Параметры задачи"));
  auto* unitsBox = new QWidget(selectors);
  auto* unitsLayout = new QHBoxLayout(unitsBox);
  unitsLayout->setContentsMargins(4, 0, 4, 0);
  unitsLayout->addWidget(new QLabel(u(" Единицы измерения "), unitsBox));
  units_ = new QComboBox(unitsBox);
  units_->addItems({u("мм"), u("см"), u("м")});
  // Index 2 ("м") is the starting unit; the index is passed as is to each viewport's SetUnits.
  units_->setCurrentIndex(2);
  unitsLayout->addWidget(units_);
  selectors->addWidget(unitsBox);
  connect(units_, &QComboBox::currentIndexChanged, this, [this](int i) { setUnits(i); });
  selectors->addSeparator();
  auto* taskBox = new QWidget(selectors);
  auto* taskLayout = new QHBoxLayout(taskBox);
  taskLayout->setContentsMargins(4, 0, 4, 0);
  taskLayout->addWidget(new QLabel(u(" Тип задачи "), taskBox));
  taskType_ = new QComboBox(taskBox);
  taskType_->setObjectName("TaskType");
  taskType_->setMinimumWidth(260);
  taskType_->setToolTip(u("Тип задачи"));
  taskLayout->addWidget(taskType_);
  selectors->addWidget(taskBox);
  // activated fires only on a user choice, not on the programmatic changes in applyTaskTypeChoice.
  // ReloadKeepingSelection rereads the registry and tries to keep the remembered name; with no
  // result, the types count as not loaded and the program closes.
  connect(taskType_, &QComboBox::activated, this, [this] {
    const std::string remembered = taskType_->currentText().toStdString();
    const auto choice = plugin_host::ReloadKeepingSelection(
        plugin_host::registryPath(context_.exeFolder), remembered, *context_.messages,
        [this] { taskManager_->exec(); });
    if (!choice) {
      taskTypesLoaded_ = false;
      close();
      return;
    }
    applyTaskTypeChoice(choice->names, choice->selected);
  });
}

// ---------------------------------------------------------------- viewports

QMdiSubWindow* TMainWindow::addViewPort(TViewPortForm* form) {
  // Adds one viewport as an MDI subwindow whose title follows the form's. Its frame is only hidden
  // on close, so entries in subWindows_ stay alive and the View menu can bring it back.
  // RefreshOtherWindows, called by the form after an edit, repaints the other viewports and offers
  // the model to the history.
  QMdiSubWindow* w = mdi_->addSubWindow(form);
  w->setWindowTitle(form->windowTitle());
  connect(form, &QWidget::windowTitleChanged, w, &QWidget::setWindowTitle);
  w->setWindowIcon(toolIcon(ToolIcon::BuildMesh));
  w->resize(350, 200);
  // A viewport window is hidden, never destroyed, when its frame is closed.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  form->RefreshOtherWindows = [this, form] {
    refreshOthers(form);
    editFinished();
  };
  subWindows_.push_back(w);
  w->show();
  return w;
}

void TMainWindow::createViewPorts() {
  // Every form gets the same shared model, state, base and message pointers, so all viewports show
  // one model.
  ViewPortContext vc;
  vc.model = context_.model;
  vc.state = context_.state;
  vc.base = context_.base;
  vc.messages = context_.messages;
  vc.chooseColor = context_.chooseColor;
  auto make = [&](int mode) {
    auto* form = new TViewPortForm(vc);
    form->SetDisplayMode(mode);
    addViewPort(form);
    // Pointer coordinates go to the panel only while it is shown.
    form->viewPort().PointerMoved = [this](double x, double y) {
      if (info_->isVisible()) info_->showPosition(x, y);
    };
    return form;
  };
  // The forms must all exist before the steps below: the result panel is wired to result_, the
  // tool windows to geometry_, and setUnits reaches every viewport. History is reset last so the
  // current model is the first step.
  mesh_ = make(dmMesh);
  areas_ = make(dmAreas);
  result_ = make(dmResults);
  geometry_ = make(dmGeometry);
  connectResultPanel();
  createToolWindows();
  setUnits(units_->currentIndex());
  mdi_->tileSubWindows();
  history_.reset(*context_.model);
  updateHistoryActions();
}

void TMainWindow::createToolWindows() {
  // tools_ owns the tool windows; the viewport keeps only a raw pointer to them. anchor gives the
  // geometry subwindow's rectangle in global coordinates, or an empty rectangle when it is gone.
  tools_ = std::make_unique<TGeometryToolWindows>(this);
  ViewPort& view = geometry_->viewPort();
  view.Tools = tools_.get();
  tools_->connectTo(view.Editor());
  tools_->anchor = [this] {
    for (const QPointer<QMdiSubWindow>& w : subWindows_)
      if (w && w->widget() == geometry_) return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return QRect();
  };
  TPictureWidget* picture = geometry_->picture();
  view.CursorChanged = [picture](int n) { picture->setCursor(programCursor(n)); };
}

void TMainWindow::connectResultPanel() {
  TPostProcPanel* panel = result_->PostProcPanel;
  panel->version = programVersion();
  // Picking an eigenfrequency loads its mode shape into the mesh nodes.
  panel->loadMode = [this](int k) {
    const int shown = results_.currentMode();
    results_.loadMode(k, *context_.model);
    // The quantity list is reset only when the mode really changes, since quantities derived for
    // the old mode no longer apply.
    if (k != shown) resetQuantityList();
  };
  panel->chooseSavePath = [this]() -> std::optional<QString> {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.title = u("Сохранить изображение");
    request.filters = {u("Bitmap files (*.bmp)"), u("PNG files (*.png)"), u("All files (*.*)")};
    request.defaultSuffix = "bmp";
    const auto answer = askFile(request);
    // A cancelled dialog gives no path, so nothing is saved.
    if (!answer) return std::nullopt;
    return answer->path;
  };
  panel->reportError = [this](const QString& text) {
    context_.messages->show(kAppTitle, text.toStdString(), platform::UserMessages::Icon::Error);
  };
  panel->Renderer.Progress.start = [this](int maximum) {
    busy_->start(0);
    // The range is at least 0 to 1, so a maximum of 0 still gives a valid bar; finish restores 0
    // to 100.
    busy_->Progress->setRange(0, std::max(maximum, 1));
  };
  panel->Renderer.Progress.step = [this](int position) { busy_->Progress->setValue(position); };
  panel->Renderer.Progress.finish = [this] {
    busy_->finish();
    busy_->Progress->setRange(0, 100);
  };
}

void TMainWindow::resetQuantityList() {
  QListWidget* list = result_->PostProcPanel->TargetValue;
  const int row = list->currentRow();
  list->clear();
  list->addItems(defaultResultItems());
  // U, V and Phi stay chosen; a derived quantity has no values any more.
  list->setCurrentRow(row >= 0 && row < 3 ? row : 0);
}

std::vector<TViewPortForm*> TMainWindow::viewPorts() const {
  // Only frames still alive whose widget is a viewport form are listed, so the comment window is
  // skipped.
  std::vector<TViewPortForm*> forms;
  for (const QPointer<QMdiSubWindow>& w : subWindows_)
    if (w)
      if (auto* f = qobject_cast<TViewPortForm*>(w->widget())) forms.push_back(f);
  return forms;
}

void TMainWindow::redrawAll(bool recentre) {
  for (TViewPortForm* f : viewPorts()) {
    // Recentring zeroes both scroll bars and fits the view before the repaint.
    if (recentre) {
      f->HorizScroll->setValue(0);
      f->VerScroll->setValue(0);
      f->viewPort().FitView();
    }
    f->RefreshWindow();
  }
}

void TMainWindow::cascadeWindows() {
  mdi_->cascadeSubWindows();
  // The frame's own cascade leaves each window at its smallest size; they
  // get two thirds of the frame, each still offset from the one before.
  const QSize area = mdi_->viewport()->size();
  // Example: a 900×600 area gives 600×400 windows; a 450×270 area gives 350×200 (the minimums
  // win); a 300×150 area gives 350×200, cut to 300×150 by boundedTo.
  const QSize size(std::max(350, area.width() * 2 / 3), std::max(200, area.height() * 2 / 3));
  for (QMdiSubWindow* w : mdi_->subWindowList())
    if (w->isVisible() && !w->isMinimized()) w->resize(size.boundedTo(area));
}

void TMainWindow::refreshOthers(TViewPortForm* source) {
  for (TViewPortForm* f : viewPorts())
    if (f != source) f->RefreshWindow();
}

// ---------------------------------------------------------------- files

std::optional<FileDialogAnswer> TMainWindow::askFile(const FileDialogRequest& request) {
  // When the context supplies chooseFile, it answers and no dialog is shown.
  if (context_.chooseFile) return context_.chooseFile(request);
  QFileDialog dialog(this, request.title, QDir::currentPath());
  dialog.setNameFilters(request.filters);
  // An out-of-range selectedFilter leaves the dialog's own default filter.
  if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size())
    dialog.selectNameFilter(request.filters[request.selectedFilter]);
  dialog.setDefaultSuffix(request.defaultSuffix);
  if (request.kind == FileDialogRequest::Open) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileDialogAnswer answer;
  answer.path = dialog.selectedFiles().first();
  // The answer's filter is the index of the chosen filter in request.filters, or -1 when it is not
  // found there.
  answer.filter = static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter()));
  return answer;
}

void TMainWindow::newTask() {
  if (!context_.messages->ask("Новая задача", "Текущая задача будет удалена из памяти. Продолжить?",
                              platform::UserMessages::Buttons::OkCancel))
    return;
  // The model is cleared only after confirmation; history is reset afterwards so undo cannot bring
  // back the dropped task.
  context_.model->clear();
  modelReplaced();
  history_.reset(*context_.model);
  updateHistoryActions();
  setWindowTitle(u(kAppTitle));
  if (comment_) comment_->reload();
  if (result_) result_->PostProcPanel->EigenList->clear();
  if (areas_) {
    areas_->ToolPanel->reload(-1);
  }
  redrawAll(false);
}

bool TMainWindow::loadFile(const QString& path) {
  // The model is treated as replaced even when the read fails, so whatever was read is shown.
  const bool ok = model::loadShapeFile(*context_.model, path.toStdString(), *context_.messages);
  modelReplaced();
  if (context_.base) {
    model::reconnectMaterials(*context_.model, *context_.base, *context_.messages);
    // The reconnection may have added the file's materials to the base.
    for (TViewPortForm* f : viewPorts()) f->ToolPanel->loadMaterialNames();
  }
  if (comment_) comment_->reload();
  redrawAll(true);
  if (areas_) {
    areas_->ToolPanel->reload(1);
  }
  // The title names the file only when it was read whole.
  setWindowTitle(ok ? u(kAppTitle) + " - " + QFileInfo(path).fileName() : u(kAppTitle));
  // History restarts from the loaded model, so undo cannot return to the one before.
  history_.reset(*context_.model);
  updateHistoryActions();
  return ok;
}

void TMainWindow::importArea() {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Open;
  request.title = u("Импортировать файл TORVIS 6");
  request.filters = {u(kTorvis6Filter), u(kAllFilter)};
  request.defaultSuffix = "Sdo";
  const auto answer = askFile(request);
  if (!answer) return;
  loadFile(answer->path);
}

void TMainWindow::exportArea() {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Save;
  request.title = u("Экспортировать файл в TORVIS 6");
  request.filters = {u(kTorvis6Filter), u(kAllFilter)};
  request.defaultSuffix = "Sdo";
  const auto answer = askFile(request);
  if (!answer) return;
  if (!model::exportV33(*context_.model, answer->path.toStdString()))
    context_.messages->show(answer->path.toStdString(), "Не удалось записать файл.",
                            platform::UserMessages::Icon::Error);
}

void TMainWindow::saveAs() {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Save;
  request.title = u("Сохранить файл как...");
  request.filters = {u("Файлы TORVIS 7 (*.Tvs)"), u("Расширенный TORVIS 6 (SDO 4.0) (*.sdo)"),
                     u(kAllFilter)};
  request.selectedFilter = 1;
  request.defaultSuffix = "sdo";
  const auto answer = askFile(request);
  // Only the second filter ("SDO 4.0") saves; choosing the first or the all-files filter returns
  // with nothing written.
  if (!answer || answer->filter != 1) return;
  if (!model::saveV40(*context_.model, answer->path.toStdString()))
    context_.messages->show(answer->path.toStdString(), "Не удалось записать файл.",
                            platform::UserMessages::Icon::Error);
}

// ---------------------------------------------------------------- plug-ins

QString TMainWindow::currentTaskType() const {
  // Empty while the selector does not exist yet.
  return taskType_ ? taskType_->currentText() : QString();
}

void TMainWindow::setPluginCommandsEnabled(bool on) {
  for (QAction* a : pluginActions_) a->setEnabled(on);
}

bool TMainWindow::runPlugin(const char* key, int entry) {
  // A second plug-in never starts while one runs; the caller gets false.
  if (pluginRunning_) return false;
  pluginRunning_ = true;
  setPluginCommandsEnabled(false);
  model::Object_2D* modelVariable = context_.model;
  bool called = false;
  try {
    called = plugin_host::runTaskCommand(context_.exeFolder, currentTaskType().toStdString(), key,
                                         static_cast<plugin_host::PluginEntry>(entry),
                                         &modelVariable, *context_.messages);
  } catch (...) {
    pluginRunning_ = false;
    setPluginCommandsEnabled(true);
    throw;
  }
  pluginRunning_ = false;
  setPluginCommandsEnabled(true);
  return called;
}

void TMainWindow::buildMesh() {
  if (pluginRunning_) return;
  {
    BusyScope busy(busy_, 50);
    busy.advance(50);
    runPlugin(plugin_host::kTriangulatorKey,
              static_cast<int>(plugin_host::PluginEntry::BuildMesh2D));
  }
  // A new mesh changes the extent, so the views are recentred.
  redrawAll(true);
}

void TMainWindow::compute() {
  if (pluginRunning_) return;
  // computeBlocker returns a message when the model cannot be computed yet; it is shown and the
  // solver is not started.
  if (const auto blocker = computeBlocker(*context_.model)) {
    context_.messages->show(kAppTitle, *blocker);
    return;
  }
  // Old results are removed before the solver runs.
  results_.removeOldResults();
  bool called = false;
  const auto start = std::chrono::steady_clock::now();
  int pluginMessages = 0;
  {
    BusyScope busy(busy_, 50);
    // The counting sink lives only for the plug-in call, and its count is read before the scope
    // ends because counting dies with it.
    CountingSinkScope sink;
    called =
        runPlugin(plugin_host::kSolverKey, static_cast<int>(plugin_host::PluginEntry::Solve2D));
    pluginMessages = sink.counting.shown;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // If the solver was not called or there is no result window, the views are only redrawn.
  if (!called || !result_) {
    redrawAll(false);
    return;
  }
  // The registry tells, per task type, whether the task has several values; only then is the
  // eigenfrequency list refilled.
  const bool multiValue = plugin_host::IsMultiValue(plugin_host::registryPath(context_.exeFolder),
                                                    currentTaskType().toStdString());
  const postproc::RunStatus status = results_.judgeComputation(*context_.model, multiValue);
  resetQuantityList();
  QListWidget* eigen = result_->PostProcPanel->EigenList;
  eigen->clear();
  if (multiValue)
    for (const auto& item : results_.eigenfrequencyItems())
      eigen->addItem(QString::fromStdString(item));
  redrawAll(false);
  if (!status.ok) {
    statusBar()->showMessage(u("Расчёт не удался: ") + QString::fromStdString(status.message));
    // A plug-in that failed has said so already; the status bar gives the rest.
    if (pluginMessages == 0)
      context_.messages->show(kAppTitle, "Расчёт не удался: " + status.message,
                              platform::UserMessages::Icon::Error);
    return;
  }
  if (results_.frequencyResponse()) {
    // A frequency response goes to the impedance window instead of the result window's refresh.
    showFrequencyResponse();
    statusBar()->showMessage(u("Частотная характеристика рассчитана за ") +
                             QLocale().toString(seconds, 'f', 2) + u(" с"));
    return;
  }
  // The result window shows the chosen quantity at once, as its refresh
  // button would.
  result_->RefreshBtn->trigger();
  statusBar()->showMessage(u("Расчёт завершён за ") + QLocale().toString(seconds, 'f', 2) +
                           u(" с"));
}

void TMainWindow::showFrequencyResponse() {
  ImpedanceData data;
  // Reading the curve or the table may throw; the error is shown and the impedance window is left
  // as it was.
  try {
    data = {results_.impedanceCurve(), results_.resonanceTable()};
  } catch (const std::exception& e) {
    context_.messages->show(kAppTitle, e.what(), platform::UserMessages::Icon::Error);
    return;
  }
  if (!impedance_) {
    // The window is created once and kept; a click on its curve asks for the field at that
    // frequency.
    impedance_ = new TImpedanceWindow(this);
    impedance_->onFrequencyPicked = [this](double hz) { computeFieldAt(hz); };
  }
  impedance_->setData(std::move(data), currentTaskType());
  impedance_->show();
  impedance_->raise();
}

void TMainWindow::computeFieldAt(double hz) {
  if (pluginRunning_) return;
  const plugin_host::TaskRegistry registry(plugin_host::registryPath(context_.exeFolder));
  std::string solver = registry.value(currentTaskType().toStdString(), plugin_host::kSolverKey);
  // The solver name is compared in lower case. Example: "PlaneFreqSolver" gives the plane case,
  // "AxisFreq2" the axial case, and any other name only sets a status message.
  for (char& c : solver) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool plane = solver.rfind("planefreq", 0) == 0;
  if (!plane && solver.rfind("axisfreq", 0) != 0) {
    statusBar()->showMessage(
        u("Поле на выбранной частоте считает задача о частотной характеристике: выберите её тип"));
    return;
  }
  const std::filesystem::path folder = plugin_host::solversFolder(context_.exeFolder);
  solver_plugins::SweepParams params;
  solver_plugins::readSweepParams(folder, plane, params);
  // Writes the sweep parameters with responseHz set to f; an exception is shown and reported as
  // false.
  auto writeResponse = [&](double f) {
    params.responseHz = f;
    try {
      solver_plugins::writeSweepParams(folder, plane, params);
      return true;
    } catch (const std::exception& e) {
      context_.messages->show(kAppTitle, e.what(), platform::UserMessages::Icon::Error);
      return false;
    }
  };
  if (!writeResponse(hz)) return;
  // compute is run with the chosen frequency in the parameters, then responseHz is written back as
  // 0 whatever the outcome.
  compute();
  writeResponse(0.0);
  statusBar()->showMessage(u("Поле на частоте ") + QLocale().toString(hz, 'g', 8) +
                           u(" Гц (синфазная составляющая)"));
}

void TMainWindow::solveTask() {
  // Each step checks pluginRunning_ itself, so a running plug-in makes both return at once.
  buildMesh();
  compute();
}

void TMainWindow::postprocess() {
  if (pluginRunning_) return;
  // The flag and the commands are handled here directly instead of through runPlugin.
  pluginRunning_ = true;
  setPluginCommandsEnabled(false);
  std::vector<std::string> names;
  {
    BusyScope busy(busy_, 0);
    const plugin_host::TaskRegistry registry(plugin_host::registryPath(context_.exeFolder));
    const std::string value =
        registry.value(currentTaskType().toStdString(), plugin_host::kPostprocessorKey);
    platform::WaitHooks hooks;
    // pumpEvents keeps the interface alive while the postprocessor runs; isClosing reads the
    // property that closeEvent sets.
    hooks.pumpEvents = [] { QCoreApplication::processEvents(); };
    hooks.isClosing = [] { return qApp->property(kHostClosingProperty).toBool(); };
    try {
      const auto run = results_.runPostprocessor(
          value, currentTaskType().toStdString(), *context_.model, hooks, *context_.messages,
          !selectionConfirmed_, [&busy] { busy.advance(50); });
      names = run.quantities;
      // The count shown is the number of names minus three, never below 0: 5 names give 2, 2 names
      // give 0.
      statusBar()->showMessage(
          run.status.ok ? u("Постпроцессор: величин ") +
                              QString::number(std::max<int>(static_cast<int>(names.size()) - 3, 0))
                        : QString::fromStdString(run.status.message));
    } catch (const std::exception& e) {
      // An exception is shown and the flag is still reset after the block.
      context_.messages->show(kAppTitle, e.what(), platform::UserMessages::Icon::Error);
    }
  }
  pluginRunning_ = false;
  setPluginCommandsEnabled(true);
  // The list is replaced only when names arrived, so after a failure the old list stays.
  if (result_ && !names.empty()) {
    QListWidget* list = result_->PostProcPanel->TargetValue;
    list->clear();
    for (const auto& n : names) list->addItem(QString::fromStdString(n));
    list->setCurrentRow(0);
  }
  redrawAll(false);
}

void TMainWindow::solverOptions() {
  runPlugin(plugin_host::kSolverKey, static_cast<int>(plugin_host::PluginEntry::SetOptions));
}
void TMainWindow::solverConfiguration() {
  runPlugin(plugin_host::kSolverKey, static_cast<int>(plugin_host::PluginEntry::SetConfiguration));
}
void TMainWindow::meshOptions() {
  runPlugin(plugin_host::kTriangulatorKey, static_cast<int>(plugin_host::PluginEntry::SetOptions));
}
void TMainWindow::meshConfiguration() {
  runPlugin(plugin_host::kTriangulatorKey,
            static_cast<int>(plugin_host::PluginEntry::SetConfiguration));
}

void TMainWindow::applyTaskTypeChoice(const std::vector<std::string>& names, int selected) {
  // Signals are blocked while refilling so activated handlers do not fire, and the earlier
  // blocking state is restored; a selected index of -1 leaves no current item.
  const bool was = taskType_->blockSignals(true);
  taskType_->clear();
  for (const auto& n : names) taskType_->addItem(QString::fromStdString(n));
  taskType_->setCurrentIndex(selected);
  taskType_->blockSignals(was);
}

void TMainWindow::reloadTaskTypes() {
  const auto choice =
      plugin_host::ReloadTaskTypes(plugin_host::registryPath(context_.exeFolder),
                                   *context_.messages, [this] { taskManager_->exec(); });
  // On failure the selector is emptied and taskTypesLoaded_ is cleared; taskManager then closes
  // the program.
  if (!choice) {
    taskTypesLoaded_ = false;
    applyTaskTypeChoice({}, -1);
    return;
  }
  taskTypesLoaded_ = true;
  applyTaskTypeChoice(choice->names, choice->selected);
}

void TMainWindow::taskManager() {
  taskManager_->exec();
  reloadTaskTypes();
  if (!taskTypesLoaded_) close();
}

void TMainWindow::setMaterials(materials::MaterialObject* base, std::function<void()> openEditor) {
  context_.base = base;
  context_.openMaterialEditor = std::move(openEditor);
  // Each open viewport is switched to the new material base.
  for (TViewPortForm* f : viewPorts()) f->setMaterialBase(base);
}

void TMainWindow::materialEditor() {
  if (context_.openMaterialEditor) context_.openMaterialEditor();
  // Material names are reloaded in every viewport after the editor returns, even when no editor is
  // set.
  for (TViewPortForm* f : viewPorts()) f->ToolPanel->loadMaterialNames();
}

// ---------------------------------------------------------------- editing

void TMainWindow::pressTool(DrawTool tool) {
  // pressDrawTool may change the edit action too, so the mode button is synced from the state
  // afterwards.
  pressDrawTool(*context_.state, tool);
  if (geometry_ && geometry_->viewPort().Tools) geometry_->viewPort().Tools->showFor(tool);
  toolActions_[tool]->setChecked(true);
  modeActions_[context_.state->Action]->setChecked(true);
}

void TMainWindow::pressMode(EditAction mode) {
  const EditAction now = pressEditAction(*context_.state, mode);
  // The mode actually set may differ from the one pressed; that mode's button is checked.
  modeActions_[now]->setChecked(true);
}

void TMainWindow::deleteObjects() {
  auto& m = *context_.model;
  // What is deleted follows the checked tool: vertices for the point tool, edges for the segment
  // or Bezier tool; other tools delete nothing but still redraw and offer a history commit.
  if (toolActions_[dtVertex]->isChecked())
    m.deleteSelectedVertices();
  else if (toolActions_[dtSegment]->isChecked() || toolActions_[dtBezier]->isChecked())
    m.deleteSelectedEdges();
  modelReplaced();
  editFinished();
}

void TMainWindow::undo() {
  // The model is refreshed only when a step was undone; the actions are updated in any case.
  if (history_.undo(*context_.model)) modelReplaced();
  updateHistoryActions();
}

void TMainWindow::redo() {
  if (history_.redo(*context_.model)) modelReplaced();
  updateHistoryActions();
}

void TMainWindow::updateHistoryActions() {
  // Both actions are created in buildEditMenu under exactly these texts.
  action(u("Отменить"))->setEnabled(history_.canUndo());
  action(u("Повторить"))->setEnabled(history_.canRedo());
}

void TMainWindow::editFinished() {
  // The actions are updated only when commit reports a recorded step.
  if (history_.commit(*context_.model)) updateHistoryActions();
}

void TMainWindow::modelReplaced() {
  if (geometry_) {
    // Slot numbers of earlier picks may now name other objects.
    geometry_->viewPort().SelectedVertex = 0;
    geometry_->viewPort().SelectedEdge = 0;
  }
  // Records held by the tool windows are dropped along with the picks.
  if (tools_) tools_->forgetRecords();
  if (areas_) {
    // The areas panel reloads with the area it was showing.
    areas_->ToolPanel->reload(areas_->ToolPanel->currentArea());
  }
  redrawAll(false);
}

void TMainWindow::setUnits(int index) {
  for (TViewPortForm* f : viewPorts()) f->viewPort().SetUnits(index);
}

// ---------------------------------------------------------------- windows

void TMainWindow::toggleComment(bool on) {
  if (on) {
    // A second switch-on while the window exists does nothing.
    if (comment_) return;
    comment_ = new TCommentWindow(*context_.model);
    commentFrame_ = mdi_->addSubWindow(comment_);
    // A frame closed by the user is deleted; its destroyed handler clears commentFrame_ and
    // unchecks the action with signals blocked, without calling back into this method.
    commentFrame_->setAttribute(Qt::WA_DeleteOnClose, true);
    commentFrame_->resize(300, 200);
    comment_->Closed = [this] {
      const bool was = commentAction_->blockSignals(true);
      commentAction_->setChecked(false);
      commentAction_->blockSignals(was);
    };
    connect(commentFrame_, &QObject::destroyed, this, [this] {
      commentFrame_ = nullptr;
      const bool was = commentAction_->blockSignals(true);
      commentAction_->setChecked(false);
      commentAction_->blockSignals(was);
    });
    commentFrame_->show();
  } else if (comment_) {
    // Switching off detaches both close handlers first, so unchecking here does not come back
    // through them; the frame is deleted later, after the comment widget.
    QMdiSubWindow* frame = commentFrame_;
    commentFrame_ = nullptr;
    comment_->Closed = nullptr;
    if (frame) {
      disconnect(frame, nullptr, this, nullptr);
      mdi_->removeSubWindow(comment_);
      delete comment_;
      frame->deleteLater();
    } else {
      delete comment_;
    }
  }
}

void TMainWindow::toggleInfoPanel(bool on) {
  if (on) {
    placeFloatingWindows();
    info_->show();
    // The main window is activated after the panel shows, so the keyboard focus stays there.
    activateWindow();
  } else {
    info_->hide();
  }
}

void TMainWindow::showMeshTable(int kind) {
  TMeshTableWindow table(static_cast<MeshTable>(kind), *context_.model, this);
  table.showTable();
}

void TMainWindow::placeFloatingWindows() {
  // Below the menu and every tool bar row, four text lines further down.
  const int top = (centralWidget() ? centralWidget()->y() : menuBar()->height()) +
                  4 * std::abs(fontMetrics().height());
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  // The busy indicator sits at the frame's right edge, 6 pixels in.
  busy_->move(origin.x() + width() - busy_->width() - 6, origin.y() + top);
  // The coordinate panel goes into the free end of the selectors' tool bar
  // row when there is room, where it covers no child window's tool bar;
  // otherwise at the left edge.
  if (taskType_ && taskType_->isVisible()) {
    const QPoint after = taskType_->mapTo(this, QPoint(taskType_->width() + 16,
                                                       taskType_->height() / 2));
    // The panel goes 16 pixels after the task type box, vertically centred on it, only if it then
    // ends at least 6 pixels inside the frame.
    if (after.x() + info_->width() + 6 <= width()) {
      info_->move(origin.x() + after.x(), origin.y() + after.y() - info_->height() / 2);
      return;
    }
  }
  info_->move(origin.x() + 6, origin.y() + top);
}

void TMainWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // The panels are separate top-level windows, so they are moved by hand whenever the frame is
  // resized or moved.
  placeFloatingWindows();
}

void TMainWindow::closeEvent(QCloseEvent* e) {
  // A plug-in waiting for its solver program stops waiting (the program
  // keeps running) once the host announces that it is closing.
  qApp->setProperty(kHostClosingProperty, true);
  info_->hide();
  busy_->hide();
  QMainWindow::closeEvent(e);
}

void TMainWindow::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  placeFloatingWindows();
}

void TMainWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::ActivationChange) {
    // On activation the units are reapplied to every viewport, and the banner is repainted on any
    // activation change.
    if (isActiveWindow() && units_) setUnits(units_->currentIndex());
    if (banner_) banner_->update();
  }
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* e) {
  // The floating panels sit below the tool bars: when a tool bar changes
  // its height the frame's central part moves, and they follow it.
  if (e->type() == QEvent::Move && watched && watched == centralWidget()) placeFloatingWindows();
  // The Delete key acts anywhere in the main window and its child windows;
  // the key still reaches the widget that has the focus.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Only widgets whose top-level window is this frame count, so a Delete press in a separate
    // dialog does nothing here.
    if (w && w->window() == this && lastDeleteKey_ != e) {
      // The same event object is handed on to the parents of a widget that
      // ignores it: it acts once. The next press may be an object at the
      // same address, so the mark is dropped once the event loop runs again.
      lastDeleteKey_ = e;
      QTimer::singleShot(0, this, [this] { lastDeleteKey_ = nullptr; });
      deleteObjects();
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

}  // namespace frontend
