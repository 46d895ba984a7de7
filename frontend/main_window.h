#pragma once
// TMainWindow: the program's multiple-document frame. Its menus and tool bars
// dispatch every command; the four viewport windows live in its QMdiArea. It
// holds no model data: the model container, the materials base and the
// editing state are the program's shared objects, reached through the
// context given at creation.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/artwork.h"
#include "frontend/comment_window.h"
#include "frontend/editing/edit_history.h"
#include "frontend/editing_state.h"
#include "frontend/viewport_form.h"
#include "materials/material_object.h"
#include "model/object_2d.h"
#include "platform/user_messages.h"
#include "postproc/run_results.h"

class QAction;
class QActionGroup;
class QComboBox;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace frontend {

class TBuzyIndicator;
class TGeometryToolWindows;
class TCaptionBanner;
class TCommentWindow;
class TInfoPanel;
class TPostProcParams;
class TTaskManager;
class TImpedanceWindow;

/// A file dialog request and the user's answer (tests answer without a window).
struct FileDialogRequest {
  enum Kind { Open, Save } kind = Open;
  QString title;
  QStringList filters;  ///< "name (*.ext)"
  int selectedFilter = 0;
  QString defaultSuffix;
};
struct FileDialogAnswer {
  QString path;
  int filter = 0;  ///< index of the filter chosen
};

/// What the main window works on.
struct ProgramContext {
  model::Object_2D* model = nullptr;
  EditingState* state = nullptr;
  materials::MaterialObject* base = nullptr;
  platform::UserMessages* messages = nullptr;
  std::string exeFolder;  ///< ends with '/'
  /// Shows the material editor modally (null: the command does nothing).
  std::function<void()> openMaterialEditor;
  /// Asks for a file; nullopt when cancelled. Defaults to QFileDialog.
  std::function<std::optional<FileDialogAnswer>(const FileDialogRequest&)> chooseFile;
  /// Colour choice of the area panel (see ViewPortContext).
  std::function<std::optional<QColor>(QColor)> chooseColor;
  /// When false, no question is asked about a missing task type list and
  /// the window starts with an empty selector (tests).
  bool askForTaskTypes = true;
};

class TMainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainWindow(ProgramContext context);
  ~TMainWindow() override;

  /// Connects the materials base and the editor that owns it (created after
  /// the main window at start-up).
  void setMaterials(materials::MaterialObject* base, std::function<void()> openEditor);
  /// Creates the four viewport windows in start-up order (mesh, areas,
  /// result, geometry) and the windows that belong to them.
  void createViewPorts();
  /// False when the user declined to configure task types (the program ends).
  bool taskTypesLoaded() const { return taskTypesLoaded_; }

  // File commands.
  void newTask();
  void importArea();
  void exportArea();
  void saveAs();
  /// Reads a shape file into the model and reconnects its materials.
  bool loadFile(const QString& path);
  // Task commands.
  void buildMesh();
  void compute();
  void solveTask();
  void postprocess();
  void solverOptions();
  void solverConfiguration();
  void meshOptions();
  void meshConfiguration();
  void taskManager();
  void materialEditor();
  // Editing.
  void pressTool(DrawTool tool);
  void pressMode(EditAction action);
  void deleteObjects();
  void setUnits(int index);
  /// One step back or forward in the drawing's history ("Отменить", "Повторить").
  void undo();
  void redo();
  /// Records a finished edit as one step of the history.
  void editFinished();
  // Views.
  void redrawAll(bool recentre);
  /// "Разместить каскадом": the child windows one below the other, each
  /// large enough to work in.
  void cascadeWindows();
  void toggleComment(bool on);
  void toggleInfoPanel(bool on);
  void showMeshTable(int kind);
  void reloadTaskTypes();
  /// Shows the curve and resonances of the frequency response just computed.
  void showFrequencyResponse();

  TViewPortForm* geometryWindow() const { return geometry_; }
  TViewPortForm* meshWindow() const { return mesh_; }
  TViewPortForm* areasWindow() const { return areas_; }
  TViewPortForm* resultWindow() const { return result_; }
  std::vector<TViewPortForm*> viewPorts() const;
  QMdiArea* mdiArea() const { return mdi_; }
  TInfoPanel* infoPanel() const { return info_; }
  TBuzyIndicator* busyIndicator() const { return busy_; }
  TCommentWindow* commentWindow() const { return comment_; }
  QString currentTaskType() const;
  /// The action of a menu item or tool button by its text or hint.
  QAction* action(const QString& name) const;
  QComboBox* unitSelector() const { return units_; }
  QComboBox* taskTypeSelector() const { return taskType_; }
  TGeometryToolWindows* toolWindows() const { return tools_.get(); }
  /// The plot window of the last frequency response (null before one).
  TImpedanceWindow* impedanceWindow() const { return impedance_; }
  /// Computes the field of the frequency-response task at `hz` (the task's
  /// sweep plug-in with its response frequency set) into the result window.
  void computeFieldAt(double hz);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QAction* addCommand(QMenu* menu, const char* text, const QKeySequence& key,
                      void (TMainWindow::*slot)());
  void buildMenus();
  void buildFileMenu();
  void buildTaskMenu();
  void buildEditMenu();
  void buildViewMenu();
  void buildOtherMenus();  ///< tools, settings, windows and help
  void buildToolBars();
  void buildCommandBar();
  void buildEditBar();
  void buildSelectorBar();
  /// A tool bar button showing `hint` as its tip, reachable through action().
  QAction* addButton(QToolBar* bar, ToolIcon icon, const char* hint, std::function<void()> slot);
  void placeFloatingWindows();
  /// Hands the result window's panel the mode loading, file choice and gauge.
  void connectResultPanel();
  /// The result window's default quantity list (after a new solution or
  /// another mode, the post-processor's quantities are gone).
  void resetQuantityList();
  QMdiSubWindow* addViewPort(TViewPortForm* form);
  void refreshOthers(TViewPortForm* source);
  void createToolWindows();
  /// After the lists were replaced (undo, redo, delete, new model): no pick
  /// is kept, the property windows close and every window shows the lists.
  void modelReplaced();
  /// "Отменить" and "Повторить" are enabled while there is a step to take.
  void updateHistoryActions();
  bool runPlugin(const char* key, int entry);
  void setPluginCommandsEnabled(bool on);
  std::optional<FileDialogAnswer> askFile(const FileDialogRequest& request);
  void remember(QAction* a, const QString& name);
  void applyTaskTypeChoice(const std::vector<std::string>& names, int selected);

  ProgramContext context_;
  QMdiArea* mdi_ = nullptr;
  TCaptionBanner* banner_ = nullptr;
  QToolBar* commandBar_ = nullptr;
  QToolBar* editBar_ = nullptr;
  QComboBox* units_ = nullptr;
  QComboBox* taskType_ = nullptr;
  QActionGroup* toolGroup_ = nullptr;
  QActionGroup* modeGroup_ = nullptr;
  std::map<int, QAction*> toolActions_;
  std::map<int, QAction*> modeActions_;
  std::map<QString, QAction*> actions_;
  std::vector<QAction*> pluginActions_;
  QAction* commentAction_ = nullptr;
  QAction* infoAction_ = nullptr;
  TViewPortForm* geometry_ = nullptr;
  TViewPortForm* mesh_ = nullptr;
  TViewPortForm* areas_ = nullptr;
  TViewPortForm* result_ = nullptr;
  std::vector<QPointer<QMdiSubWindow>> subWindows_;
  TInfoPanel* info_ = nullptr;
  TBuzyIndicator* busy_ = nullptr;
  QPointer<TCommentWindow> comment_;
  QMdiSubWindow* commentFrame_ = nullptr;
  TTaskManager* taskManager_ = nullptr;
  TPostProcParams* postProcParams_ = nullptr;
  TImpedanceWindow* impedance_ = nullptr;
  std::unique_ptr<TGeometryToolWindows> tools_;
  EditHistory history_;
  bool showNumbersShared_ = false;
  bool taskTypesLoaded_ = true;
  bool pluginRunning_ = false;
  /// The post-processor parameters were confirmed: their selection stays.
  bool selectionConfirmed_ = false;
  /// What the last computation left in the solvers folder.
  postproc::RunResults results_;
  TViewPortForm* previousActive_ = nullptr;
  const QEvent* lastDeleteKey_ = nullptr;  ///< the Delete press being handed on (acts once)
};

}  // namespace frontend
