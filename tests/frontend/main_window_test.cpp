// Command logic of the main window and the area panel, driven offscreen with
// recorded messages and scripted dialog answers.
#include "frontend/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolBar>
#include <QTranslator>
#include <QWidgetAction>
#include <filesystem>
#include <fstream>

#include "frontend/busy_indicator.h"
#include "frontend/compute_checks.h"
#include "frontend/info_panel.h"
#include "frontend/mesh_tables.h"
#include "frontend/picture_widget.h"
#include "frontend/qt_translations.h"
#include "frontend/postproc_panel.h"
#include "frontend/viewport_form.h"
#include "model/shape_file.h"
#include "platform/text_encoding.h"
#include "plugin_host/plugin_contract.h"
#include "qt_test_app.h"
#include "tests/support/test_folder.h"
#include "test_program.h"

namespace {

namespace fs = std::filesystem;
using frontend::TMainWindow;
using frontend_test::Program;
using frontend_test::freshFolder;

TEST(MainWindow, NewTaskAsksEvenOnAnEmptyModel) {
  // Program holds the model, the editing state, the recorded messages and a folder named after the
  // argument, and the window works on them.
  Program p("new");
  // False answers the coming question with No.
  p.messages.answers = {false};
  p.act("Новая задача")->trigger();
  // The question is asked even though nothing has been drawn yet.
  ASSERT_EQ(p.messages.entries.size(), 1u);
  EXPECT_TRUE(p.messages.entries[0].question);
  EXPECT_EQ(p.messages.entries[0].caption, "Новая задача");
  EXPECT_EQ(p.messages.entries[0].text, "Текущая задача будет удалена из памяти. Продолжить?");

  // square() draws a square. Counts include one entry beyond the drawn objects, so its four
  // corners and four sides read as 5, and an emptied model reads as 1.
  p.square();
  p.messages.answers = {false};
  p.window->newTask();
  EXPECT_EQ(p.model.Vertices.Count(), 5) << "Cancel keeps the model";
  p.messages.answers = {true};
  p.window->newTask();
  // Accepting clears the model back to a single entry in each list.
  EXPECT_EQ(p.model.Vertices.Count(), 1);
  EXPECT_EQ(p.model.Edges.Count(), 1);
}

TEST(MainWindow, SaveAsWritesOnlyWithTheSdo40Filter) {
  // Each filter index is tried in a fresh Program with its own folder.
  for (int filter : {0, 1, 2}) {
    Program p("saveas" + std::to_string(filter));
    p.square();
    const fs::path file = p.folder / "out.sdo";
    p.fileAnswer = frontend::FileDialogAnswer{QString::fromStdString(file.string()), filter};
    p.act("Сохранить как...")->trigger();
    ASSERT_EQ(p.fileRequests.size(), 1u);
    EXPECT_EQ(p.fileRequests[0].title, QString::fromUtf8("Сохранить файл как..."));
    // The dialog opens with the SDO 4.0 filter, index 1, preselected.
    EXPECT_EQ(p.fileRequests[0].selectedFilter, 1);
    EXPECT_EQ(p.fileRequests[0].filters,
              QStringList({QString::fromUtf8("Файлы TORVIS 7 (*.Tvs)"),
                           QString::fromUtf8("Расширенный TORVIS 6 (SDO 4.0) (*.sdo)"),
                           QString::fromUtf8("Все файлы (*)")}));
    // Only the answer with filter 1 writes the file; answers with 0 and 2 leave the folder without
    // it.
    EXPECT_EQ(fs::exists(file), filter == 1) << filter;
    if (filter == 1) {
      std::ifstream in(file);
      std::string first;
      std::getline(in, first);
      // An SDO 4.0 file begins with a line naming the shape description format.
      EXPECT_NE(first.find("Shape Description"), std::string::npos);
    }
  }
}

TEST(MainWindow, ExportThenImportRestoresTheGeometry) {
  Program p("roundtrip");
  p.square();
  const fs::path file = p.folder / "square.sdo";
  // The same answer serves the export dialog and, later, the import dialog.
  p.fileAnswer = frontend::FileDialogAnswer{QString::fromStdString(file.string()), 0};
  p.act("Экспортировать область")->trigger();
  ASSERT_TRUE(fs::exists(file));
  p.messages.answers = {true};
  // The model is cleared before the import so that the counts below come from the file alone.
  p.window->newTask();
  p.act("Импортировать область")->trigger();
  EXPECT_EQ(p.fileRequests.back().title, QString::fromUtf8("Импортировать файл TORVIS 6"));
  // Export and import both offer the SDO filter and all files, and add the suffix Sdo.
  for (const auto& r : p.fileRequests) {
    ASSERT_EQ(r.filters.size(), 2);
    EXPECT_TRUE(r.filters[0].startsWith(QString::fromUtf8("Файлы TORVIS 6 (*.SDO")));
    EXPECT_EQ(r.filters[1], QString::fromUtf8("Все файлы (*)"));
    EXPECT_EQ(r.defaultSuffix, "Sdo");
  }
  EXPECT_EQ(p.fileRequests.front().title, QString::fromUtf8("Экспортировать файл в TORVIS 6"));
  EXPECT_EQ(p.fileRequests.front().kind, frontend::FileDialogRequest::Save);
  EXPECT_EQ(p.fileRequests.back().kind, frontend::FileDialogRequest::Open);
  ASSERT_EQ(p.model.Vertices.Count(), 5);
  EXPECT_EQ(p.model.Edges.Count(), 5);
  // Corner 3 of the square lies at x = 10.
  EXPECT_DOUBLE_EQ(static_cast<double>(p.model.Vertices.get(3)->X), 10.0);
  // After a complete read, the title names the file.
  EXPECT_EQ(p.window->windowTitle(), QString::fromUtf8("TORVIS Release 7 (BETA) - square.sdo"));
  p.messages.answers = {true};
  p.window->newTask();
  EXPECT_EQ(p.window->windowTitle(), QString::fromUtf8("TORVIS Release 7 (BETA)"))
      << "a new task has no file";
}

TEST(MainWindow, ImportOfADamagedFileIsReportedUnderItsName) {
  Program p("damaged");
  p.square();
  const fs::path file = p.folder / "broken.sdo";
  // The header promises 3 vertices but only one line follows, so the read stops partway.
  std::ofstream(file) << "Shape Description\n4.0\n$Vertex\n3\n1 0 0 0 0 0\n";
  p.fileAnswer = frontend::FileDialogAnswer{QString::fromStdString(file.string()), 0};
  p.act("Считать задачу")->trigger();
  ASSERT_FALSE(p.messages.entries.empty());
  // The file name appears in the caption of the first message.
  EXPECT_NE(p.messages.entries[0].caption.find("broken.sdo"), std::string::npos)
      << p.messages.entries[0].caption;
  // The windows show whatever the reader left, without stale area rows.
  EXPECT_EQ(p.window->areasWindow()->ToolPanel->AreaList->count(), p.model.Areas.Count() - 1);
  EXPECT_EQ(p.window->windowTitle(), QString::fromUtf8("TORVIS Release 7 (BETA)"))
      << "a file that was not read whole is not named in the title";
}

TEST(MainWindow, MoveWithRectangleActivePressesAdd) {
  Program p("modes");
  // The rectangle tool switches the action to adding.
  p.act("Прямоугольник")->trigger();
  EXPECT_EQ(p.state.Tool, frontend::dtRect);
  EXPECT_EQ(p.state.Action, frontend::eaAdd);
  // Move is refused while the rectangle tool is active: adding stays on, and the checked buttons
  // show it.
  p.act("Перемещение объекта")->trigger();
  EXPECT_EQ(p.state.Action, frontend::eaAdd);
  EXPECT_TRUE(p.act("Добавление объекта")->isChecked());
  EXPECT_FALSE(p.act("Перемещение объекта")->isChecked());
  // With the point tool the same button takes effect.
  p.act("Точка")->trigger();
  // With the point tool, move takes effect and picking targets vertices.
  p.act("Перемещение объекта")->trigger();
  EXPECT_EQ(p.state.Action, frontend::eaMove);
  EXPECT_EQ(p.state.Pick, frontend::pkVertex);
}

TEST(MainWindow, ToolButtonsSetTheEditingState) {
  Program p("tools");
  const struct {
    const char* button;
    frontend::DrawTool tool;
    bool forcesAdd;
  } cases[] = {{"Отрезок", frontend::dtSegment, false},
               {"Ломаная", frontend::dtPolyline, true},
               {"Окружность", frontend::dtCircle, true},
               {"Точка", frontend::dtVertex, false}};
  // Each case starts from the point tool in select mode, so Action equals eaAdd only if the tool
  // itself forces adding.
  for (const auto& c : cases) {
    p.act("Точка")->trigger();
    p.act("Выбор объекта")->trigger();
    p.act(c.button)->trigger();
    EXPECT_EQ(p.state.Tool, c.tool) << c.button;
    EXPECT_EQ(p.state.Action == frontend::eaAdd, c.forcesAdd) << c.button;
  }
  // The Bezier tool is enabled, and choosing it makes picking target edges rather than vertices.
  EXPECT_TRUE(p.act("Кривая Безье")->isEnabled());
  p.act("Кривая Безье")->trigger();
  EXPECT_EQ(p.state.Tool, frontend::dtBezier);
  EXPECT_EQ(p.state.Pick, frontend::pkEdge);
}

TEST(MainWindow, DeleteActsOnTheActiveToolOnly) {
  Program p("delete");
  p.square();
  // Vertex 2 and edge 3 are selected before any delete.
  p.model.Vertices.get(2)->Selected = true;
  p.model.Edges.get(3)->Selected = true;
  p.act("Ломаная")->trigger();
  p.act("Удаление объекта")->trigger();
  EXPECT_EQ(p.model.Vertices.Count(), 5) << "the polyline tool deletes nothing";
  EXPECT_EQ(p.model.Edges.Count(), 5);

  // The segment tool removes selected edges: edge 3, the side 3-4, goes and leaves 1-2, 2-3 and
  // 4-1.
  p.act("Отрезок")->trigger();
  p.act("Удаление объекта")->trigger();
  EXPECT_EQ(p.model.Vertices.Count(), 5);
  ASSERT_EQ(p.model.Edges.Count(), 4) << "the selected edge goes";

  p.act("Точка")->trigger();
  // The point tool removes selected vertices with every edge ending in them: vertex 2 takes 1-2
  // and 2-3 with it, and vertex 4 is renumbered to 3.
  p.act("Удаление объекта")->trigger();
  EXPECT_EQ(p.model.Vertices.Count(), 4) << "vertex 2 and the edge ending in it go";
  EXPECT_EQ(p.model.Edges.Count(), 2) << "only 4-1 is left, renumbered to 3-1";
}

TEST(MainWindow, DeleteKeyWorksInEveryChildWindow) {
  Program p("deletekey");
  p.square();
  p.model.Vertices.get(4)->Selected = true;
  // The Delete press goes to the mesh window's picture, not to the geometry window, and still
  // reaches the delete command.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(p.window->meshWindow()->picture(), &press);
  EXPECT_EQ(p.model.Vertices.Count(), 4) << "the point tool is active at start";
  // Vertex 4 goes with its two sides, 3-4 and 4-1, leaving 1-2 and 2-3.
  EXPECT_EQ(p.model.Edges.Count(), 3);
}

TEST(MainWindow, EveryDeletePressActsOnce) {
  Program p("deletetwice");
  p.square();
  p.window->show();
  // As the keyboard's presses do, each press is an event object made afresh
  // at the same place, handed from a widget up through its parents, and the
  // event loop runs between two presses.
  const auto pressDelete = [&p] {
    // Each press is a fresh event sent to the area name field, so that it travels up through the
    // field's parents.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(p.window->areasWindow()->ToolPanel->AreaName, &press);
  };
  for (int press = 1; press <= 2; ++press) {
    // The last vertex's index is Count() - 1 because the counts include one extra entry.
    const int last = p.model.Vertices.Count() - 1;
    p.model.Vertices.get(last)->Selected = true;
    pressDelete();
    QApplication::processEvents();
    // There is one vertex fewer per press, 4 after the first and 3 after the second; a press acted
    // on twice or not at all would break the count.
    EXPECT_EQ(p.model.Vertices.Count(), 5 - press) << "press " << press;
  }
}

// Records each tool the viewport asks to show tool windows for, and the last unit label it set.
struct FakeToolWindows : frontend::ToolWindows {
  void showFor(frontend::DrawTool tool) override { shown.push_back(tool); }
  void setUnitLabel(const std::string& l) override { label = l; }
  std::vector<frontend::DrawTool> shown;
  std::string label;
};

TEST(MainWindow, UnitSwitchRelabelsOnly) {
  Program p("units");
  p.square();
  FakeToolWindows tools;
  // The geometry viewport reports to the fake instead of to real tool windows.
  p.window->geometryWindow()->viewPort().Tools = &tools;
  p.act("Отрезок")->trigger();
  // Choosing the segment tool shows its tool windows exactly once.
  EXPECT_EQ(tools.shown, std::vector<frontend::DrawTool>{frontend::dtSegment});
  // Index 0 is millimetres, and every viewport takes the new index.
  p.window->unitSelector()->setCurrentIndex(0);
  for (auto* f : p.window->viewPorts()) EXPECT_EQ(f->viewPort().UnitsIndex, 0);
  EXPECT_TRUE(p.window->areasWindow()->ToolPanel->Measure->text().contains(QString::fromUtf8("(мм")));
  // Coordinates are not scaled: the corner at 10 stays at 10 after the unit change.
  EXPECT_DOUBLE_EQ(static_cast<double>(p.model.Vertices.get(2)->X), 10.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(p.model.Vertices.get(3)->Y), 10.0);
  EXPECT_EQ(p.window->unitSelector()->itemText(2), QString::fromUtf8("м"));
  // The tool windows receive the unit label in parentheses.
  EXPECT_EQ(tools.label, "(мм)");
  // tools is destroyed before p, so the viewport's pointer to it is cleared first.
  p.window->geometryWindow()->viewPort().Tools = nullptr;
}

TEST(MainWindow, InformationPanelShowsThePointerPosition) {
  Program p("info");
  p.window->show();
  p.act("Информационная панель")->setChecked(true);
  ASSERT_TRUE(p.window->infoPanel()->isVisible());
  auto& view = p.window->geometryWindow()->viewPort();
  // Default view parameters, then a scale of 0.5 on both axes.
  view.View = frontend::ViewParams{};
  view.View.ScaleX = view.View.ScaleY = 0.5L;
  frontend::MouseEvent move;
  move.x = 10;
  move.y = 20;
  // The move goes straight to the picture's handler. Pixel (10, 20) maps to x = 10·0.5 = 5 and y =
  // -20·0.5 = -10, because the model's y axis points up.
  p.window->geometryWindow()->picture()->picture().handler->mouseMove(move);
  EXPECT_EQ(p.window->infoPanel()->CurrentX->text(), "5");
  EXPECT_EQ(p.window->infoPanel()->CurrentY->text(), "-10");
  p.act("Информационная панель")->setChecked(false);
  EXPECT_FALSE(p.window->infoPanel()->isVisible());
}

TEST(MainWindow, FloatingPanelsFollowTheToolBars) {
  Program p("panels");
  p.window->show();
  p.act("Информационная панель")->setChecked(true);
  QApplication::processEvents();
  auto* panel = p.window->infoPanel();
  auto* busy = p.window->busyIndicator();
  const int lineHeight = p.window->fontMetrics().height();
  // The top of the central widget in screen coordinates plus four text lines. The busy indicator
  // always sits here, and the coordinate panel does once the selectors are gone.
  const auto expectedTop = [&] {
    return p.window->mapToGlobal(QPoint(0, p.window->centralWidget()->y())).y() + 4 * lineHeight;
  };
  // The coordinate panel sits in the selectors' row, right of the task type,
  // clear of the child windows.
  QComboBox* taskType = p.window->taskTypeSelector();
  const QRect selector(taskType->mapToGlobal(QPoint(0, 0)), taskType->size());
  // The panel lies to the right of the task type selector and straddles its vertical centre.
  EXPECT_GT(panel->x(), selector.right());
  EXPECT_LT(panel->y(), selector.center().y());
  EXPECT_GT(panel->y() + panel->height(), selector.center().y());
  EXPECT_LT(panel->y() + panel->height(), p.window->centralWidget()->mapToGlobal(QPoint(0, 0)).y() +
                                               lineHeight)
      << "at most a little over the top of the frame";
  EXPECT_EQ(busy->y(), expectedTop());
  // The busy indicator's right edge is 6 pixels in from the window's right edge.
  EXPECT_EQ(busy->x() + busy->width() + 6, p.window->mapToGlobal(QPoint(p.window->width(), 0)).x());
  // One tool bar row less: the central part moves up and the panels with it;
  // without the selectors the coordinate panel goes to the left edge.
  const int before = busy->y();
  // Hiding the task parameters bar, which holds the selectors, removes one tool bar row.
  for (QToolBar* bar : p.window->findChildren<QToolBar*>())
    if (bar->windowTitle() == QString::fromUtf8("Параметры задачи")) bar->hide();
  QApplication::processEvents();
  EXPECT_LT(busy->y(), before);
  EXPECT_EQ(panel->y(), expectedTop());
  // Without the selectors, the panel moves to 6 pixels from the window's left edge.
  EXPECT_EQ(panel->x(), p.window->mapToGlobal(QPoint(6, 0)).x());
  EXPECT_EQ(busy->y(), expectedTop());
}

TEST(MainWindow, ClosingAnnouncesItToWaitingPlugins) {
  Program p("close");
  p.window->show();
  // The property is an application-wide flag; it is set to false first so the test sees the
  // change.
  qApp->setProperty(kHostClosingProperty, false);
  p.act("Выход")->trigger();
  EXPECT_FALSE(p.window->isVisible());
  // Exit hides the window and sets the flag for plugins to read.
  EXPECT_TRUE(qApp->property(kHostClosingProperty).toBool());
  // Reset so that later tests start with the flag false.
  qApp->setProperty(kHostClosingProperty, false);
}

TEST(MainWindow, ThreeDimensionalViewIsNotThere) {
  Program p("3d");
  p.act("Трехмерная область")->trigger();
  ASSERT_EQ(p.messages.entries.size(), 1u);
  // The 3D view only shows a fixed message.
  EXPECT_EQ(p.messages.entries[0].text, "Звиняйте, хлопцы, бананов нема...");
}

TEST(MainWindow, ShortcutsAreAsInTheMenus) {
  Program p("keys");
  const struct {
    const char* item;
    const char* key;
  } cases[] = {{"Новая задача", "Ctrl+N"},          {"Считать задачу", "Ctrl+L"},
               {"Сохранить задачу", "Ctrl+S"},      {"Выход", "Ctrl+X"},
               {"Генерация разбиения", "Shift+F9"}, {"Вычислить", "Ctrl+F9"},
               {"Постпроцессор", "Alt+F9"},         {"Решить задачу", "F9"},
               {"Информационная панель", "Ctrl+I"}, {"Отменить", "Ctrl+Z"},
               {"Повторить", "Ctrl+Y"}};
  // Every listed item exists and carries its key sequence.
  for (const auto& c : cases) {
    ASSERT_NE(p.act(c.item), nullptr) << c.item;
    EXPECT_EQ(p.act(c.item)->shortcut(), QKeySequence(c.key)) << c.item;
  }
}

TEST(MainWindow, MenusAndToolBarsAsTheUserSeesThem) {
  Program p("menus");
  // Menu titles and their items in order (separators left out).
  const std::vector<std::pair<const char*, std::vector<const char*>>> menus = {
      {"Файл",
       {"Новая задача", "Считать задачу", "Сохранить задачу", "Сохранить как...",
        "Импортировать область", "Экспортировать область", "Выход"}},
      {"Правка", {"Отменить", "Повторить"}},
      {"Задача",
       {"Комментарий", "Тип задачи", "Параметры", "Генерация разбиения", "Вычислить",
        "Постпроцессор", "Решить задачу"}},
      {"Просмотр",
       {"Плоская область", "Трехмерная область", "Подобласти", "Конечноэлеметная сетка",
        "Результат", "Информационная панель"}},
      {"Инструменты", {"Редактор материалов"}},
      {"Настройки", {"Типы задач", "Параметры решателя", "Параметры триангулятора"}},
      {"Окна", {"Уложить черепицей", "Разместить каскадом", "Список окон"}},
      {"Помощь", {"Справка", "О программе"}}};
  // The menu bar holds exactly the listed menus, in this order.
  const QList<QAction*> bar = p.window->menuBar()->actions();
  ASSERT_EQ(bar.size(), static_cast<int>(menus.size()));
  for (std::size_t m = 0; m < menus.size(); ++m) {
    EXPECT_EQ(bar[m]->text(), QString::fromUtf8(menus[m].first));
    QStringList items;
    for (QAction* a : bar[m]->menu()->actions())
      if (!a->isSeparator()) items << a->text();
    QStringList expected;
    for (const char* item : menus[m].second) expected << QString::fromUtf8(item);
    EXPECT_EQ(items, expected) << menus[m].first;
  }
  // Tool bar hints, left to right.
  QStringList hints;
  // Only tool bars parented to the main window count. Widget actions, such as the selectors, and
  // actions without a hint are skipped.
  for (QToolBar* toolBar : p.window->findChildren<QToolBar*>())
    if (toolBar->parentWidget() == p.window.get())
      for (QAction* a : toolBar->actions())
        if (!a->isSeparator() && !a->toolTip().isEmpty() && !qobject_cast<QWidgetAction*>(a))
          hints << a->toolTip();
  QStringList expected;
  for (const char* hint : {"Построить разбиение",
                           "Параметры триангулятора",
                           "Настройка триангулятора",
                           "Решение задачи",
                           "Параметры решателя",
                           "конфигурация решателя",
                           "Запуск постпроцессора",
                           "Параметры постпроцессора",
                           "Удаление объекта",
                           "Точка",
                           "Отрезок",
                           "Кривая Безье",
                           "Ломаная",
                           "Прямоугольник",
                           "Окружность",
                           "Выбор объекта",
                           "Перемещение объекта",
                           "Добавление объекта",
                           "Список узлов",
                           "Список ребер",
                           "Список элементов"})
    expected << QString::fromUtf8(hint);
  EXPECT_EQ(hints, expected);
  EXPECT_TRUE(p.act("Кривая Безье")->isEnabled());
  // The unit selector: its label and entries, the last one chosen.
  bool unitLabel = false;
  for (QLabel* l : p.window->findChildren<QLabel*>())
    unitLabel |= l->text() == QString::fromUtf8(" Единицы измерения ");
  EXPECT_TRUE(unitLabel);
  EXPECT_EQ(p.window->unitSelector()->count(), 3);
  // There are three units, with metres chosen at start.
  EXPECT_EQ(p.window->unitSelector()->currentText(), QString::fromUtf8("м"));
}

TEST(MainWindow, FourViewportsInTheirModes) {
  Program p("windows");
  EXPECT_EQ(p.window->geometryWindow()->windowTitle(), QString::fromUtf8("Плоская область"));
  EXPECT_EQ(p.window->meshWindow()->windowTitle(), QString::fromUtf8("Разбиение области"));
  EXPECT_EQ(p.window->areasWindow()->windowTitle(), QString::fromUtf8("Подобласти"));
  EXPECT_EQ(p.window->resultWindow()->windowTitle(),
            QString::fromUtf8("Постпроцессорная обработка результата"));
  // There are four viewports, one per mode, each with its own title.
  EXPECT_EQ(p.window->viewPorts().size(), 4u);
  EXPECT_EQ(p.window->taskTypeSelector()->currentText(), QString::fromUtf8("Плоская задача"));
}

TEST(MainWindow, TaskTypeChoiceRereadsTheRegistryAndKeepsTheName) {
  Program p("tasktypes");
  auto* selector = p.window->taskTypeSelector();
  const auto names = [selector] {
    QStringList list;
    for (int i = 0; i < selector->count(); ++i) list << selector->itemText(i);
    return list;
  };
  // Edited outside the program: a new type in front, the chosen one second.
  std::ofstream(p.folder / "torvis_tasks.ini")
      << "[Новая]\nTriangulator=\n[Плоская задача]\nTriangulator=\n";
  emit selector->activated(0);
  EXPECT_EQ(names(),
            QStringList({QString::fromUtf8("Новая"), QString::fromUtf8("Плоская задача")}));
  // The selection follows the name, which now sits at index 1.
  EXPECT_EQ(selector->currentText(), QString::fromUtf8("Плоская задача"));
  // The chosen type disappeared: the list has no selection.
  std::ofstream(p.folder / "torvis_tasks.ini") << "[Новая]\nTriangulator=\n";
  emit selector->activated(selector->currentIndex());
  EXPECT_EQ(names(), QStringList({QString::fromUtf8("Новая")}));
  // With the chosen type gone, nothing is selected and no message is shown.
  EXPECT_EQ(selector->currentIndex(), -1);
  EXPECT_TRUE(p.messages.entries.empty());
}

TEST(MainWindow, WithoutTaskTypesTheStartAsksAndNoEndsIt) {
  const test_support::TestFolder scratch = freshFolder("notasks");
  const fs::path& folder = scratch.path();
  // The folder has no task types file.
  fs::remove(folder / "torvis_tasks.ini");
  model::Object_2D model;
  frontend::EditingState state;
  platform::RecordingMessages messages;
  // The question asked at start is answered No.
  messages.answers = {false};
  frontend::ProgramContext c;
  c.model = &model;
  c.state = &state;
  c.messages = &messages;
  // exeFolder is where the window looks for the task types file, given here with a trailing slash.
  c.exeFolder = folder.string() + "/";
  {
    // The window is built and destroyed inside this block; the question is asked while it is being
    // built.
    TMainWindow window(c);
    EXPECT_FALSE(window.taskTypesLoaded());
    EXPECT_EQ(window.taskTypeSelector()->count(), 0);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("TORVIS Release 7 (BETA)"));
  }
  // Exactly one question is recorded, under the program's caption.
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_TRUE(messages.entries[0].question);
  EXPECT_EQ(messages.entries[0].caption, "TORVIS 7");
  EXPECT_EQ(messages.entries[0].text,
            "В системе отсутсвуют описания задач. Перейти к конфигурированию решателей?");
}

TEST(MainWindow, ViewMenuBringsAClosedViewportBack) {
  Program p("reopen");
  p.window->show();
  QMdiSubWindow* frame = nullptr;
  // Finds the MDI frame that holds the areas viewport.
  for (QMdiSubWindow* w : p.window->mdiArea()->subWindowList())
    if (w->widget() == p.window->areasWindow()) frame = w;
  ASSERT_NE(frame, nullptr);
  // Closing the frame hides it without destroying the viewport inside.
  frame->close();
  EXPECT_FALSE(frame->isVisible());
  // The view menu item shows the same frame again and makes it the active one.
  p.act("Подобласти")->trigger();
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(p.window->mdiArea()->activeSubWindow(), frame);
  EXPECT_EQ(p.window->viewPorts().size(), 4u) << "viewport windows are never re-created";
}

TEST(MainWindow, CommentLinesGoBackIntoTheModel) {
  Program p("comment");
  // A line already in the model, replaced below.
  p.model.Comments = {"first"};
  // Checking the item opens the comment window; unchecking closes it, and the window pointer
  // becomes null.
  p.act("Комментарий")->setChecked(true);
  ASSERT_NE(p.window->commentWindow(), nullptr);
  EXPECT_EQ(p.window->commentWindow()->windowTitle(), QString::fromUtf8("Комментраий к задаче"));
  p.window->commentWindow()->Text->setPlainText("one\ntwo");
  p.act("Комментарий")->setChecked(false);
  EXPECT_EQ(p.window->commentWindow(), nullptr);
  // The text is split into model lines at each newline.
  EXPECT_EQ(p.model.Comments, (std::vector<std::string>{"one", "two"}));
  // An open comment window follows "Новая задача" instead of keeping old lines.
  p.act("Комментарий")->setChecked(true);
  p.messages.answers = {true};
  // An accepted new task clears the comments, and the open window shows the now empty text.
  p.window->newTask();
  EXPECT_TRUE(p.window->commentWindow()->Text->toPlainText().isEmpty());
  p.act("Комментарий")->setChecked(false);
  EXPECT_TRUE(p.model.Comments.empty());
}

TEST(MainWindow, CommentEditsReachTheModelWhileTheWindowIsOpen) {
  Program p("comment_live");
  p.act("Комментарий")->setChecked(true);
  ASSERT_NE(p.window->commentWindow(), nullptr);
  // setPlainText alone updates the model, before the window is closed.
  p.window->commentWindow()->Text->setPlainText("typed\nlines");
  EXPECT_EQ(p.model.Comments, (std::vector<std::string>{"typed", "lines"}))
      << "the model holds what the window shows, also before the window closes";
  p.act("Комментарий")->setChecked(false);
}

TEST(ComputeChecks, MeshAndMaterialsFirst) {
  model::Object_2D m;
  // A model without nodes is blocked first, before materials are looked at.
  EXPECT_EQ(frontend::computeBlocker(m), std::optional<std::string>("Область не триангулирована"));
  // One node record is enough to pass the mesh check.
  m.Nodes.append(std::make_unique<model::VertexRecord>());
  EXPECT_FALSE(frontend::computeBlocker(m).has_value()) << "only the placeholder hole";
  // Hole areas are not checked for a material.
  m.Areas.addPoint(true, "Дыра", 1, 1);
  EXPECT_FALSE(frontend::computeBlocker(m).has_value()) << "holes need no material";
  // A non-hole area without a material blocks the run, and the message names it.
  m.Areas.addPoint(false, "Пластина", 2, 2);
  EXPECT_EQ(frontend::computeBlocker(m),
            std::optional<std::string>("Для области \"Пластина\" не задан материал."));
  // Setting a density is enough for the area to count as having a material.
  m.Areas.get(2)->Material.Density = 7800;
  EXPECT_FALSE(frontend::computeBlocker(m).has_value());
}

TEST(MainWindow, ComputeWithoutMeshSaysSoAndLoadsNothing) {
  Program p("compute");
  // The mesh check comes first and is reported on its own.
  p.act("Вычислить")->trigger();
  ASSERT_EQ(p.messages.entries.size(), 1u);
  EXPECT_EQ(p.messages.entries[0].text, "Область не триангулирована");
}

TEST(MainWindow, PostprocessorResultsBecomeQuantities) {
  Program p("post");
  // A post-processor program that writes one quantity for the two mesh nodes.
  const fs::path script = p.folder / "solvers" / "post";
  // The script writes one value per line into UZ_Sxx.txt; the new quantity takes its name from the
  // part after UZ_.
  std::ofstream(script) << "#!/bin/sh\nprintf ' 1.5\\n 2.5\\n' > UZ_Sxx.txt\n";
  // owner_all includes execute permission, so the shell can run the script.
  fs::permissions(script, fs::perms::owner_all);
  std::ofstream(p.folder / "torvis_tasks.ini")
      << "[Плоская задача]\nTriangulator=\nSolver=\nPostprocessor=post\n";
  // Entry 0 plus the two mesh nodes that receive the two values.
  for (int i = 0; i < 3; ++i) p.model.Nodes.append(std::make_unique<model::VertexRecord>());
  const fs::path before = fs::current_path();
  p.act("Запуск постпроцессора")->trigger();
  // The working directory is the same after the run as before it.
  EXPECT_EQ(fs::current_path(), before);
  QListWidget* list = p.window->resultWindow()->PostProcPanel->TargetValue;
  // The new quantity is appended after the existing ones as the fourth entry.
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->item(2)->text(), "Phi");
  EXPECT_EQ(list->item(3)->text(), "Sxx");
  // The values go, in file order, into result slot 4 of nodes 1 and 2.
  EXPECT_DOUBLE_EQ(p.model.Nodes.get(1)->Results[4], 1.5);
  EXPECT_DOUBLE_EQ(p.model.Nodes.get(2)->Results[4], 2.5);
  // The busy indicator is hidden again once the run is over.
  EXPECT_FALSE(p.window->busyIndicator()->isVisible());
  EXPECT_TRUE(fs::exists(p.folder / "solvers" / "MASKAU.TXT"));
}

// ---------------------------------------------------------------- area panel

TEST(AreaPanel, GoPrevAndGoNextWrap) {
  // areas() adds the named areas, numbered from 1.
  Program p("wrap");
  p.areas({"A", "B", "C"});
  auto* f = p.window->areasWindow();
  f->ToolPanel->SelectArea(1);
  // Previous from the first area wraps around to the last.
  f->ToolPanel->GoPrev->click();
  EXPECT_EQ(f->ToolPanel->currentArea(), 3);
  EXPECT_EQ(f->ToolPanel->AreaName->text(), "C");
  // Next from the last area wraps around to the first.
  f->ToolPanel->GoNext->click();
  EXPECT_EQ(f->ToolPanel->currentArea(), 1);
  f->ToolPanel->GoNext->click();
  EXPECT_EQ(f->ToolPanel->currentArea(), 2);
  // List rows number from 0, one below the area number.
  EXPECT_EQ(f->ToolPanel->AreaList->currentRow(), 1);
}

TEST(AreaPanel, DeletingTheSecondOfFourSelectsTheFormerThird) {
  Program p("del2");
  p.areas({"A", "B", "C", "D"});
  auto* f = p.window->areasWindow();
  f->ToolPanel->SelectArea(2);
  p.messages.answers = {true};
  // Delete asks for confirmation, naming the area.
  f->ToolPanel->DelArea->click();
  ASSERT_EQ(p.messages.entries.size(), 1u);
  EXPECT_EQ(p.messages.entries[0].text,
            "Вы действительно хотите удалить описание подобласти \"B\" ?");
  // The count includes the extra entry, so three remaining areas count as 4.
  EXPECT_EQ(p.model.Areas.Count(), 4);
  EXPECT_EQ(f->ToolPanel->AreaList->count(), 3);
  // The current number stays 2, which is now the former third area, C.
  EXPECT_EQ(f->ToolPanel->currentArea(), 2);
  EXPECT_EQ(p.model.Areas.get(2)->Name, "C");
  EXPECT_EQ(f->ToolPanel->AreaName->text(), "C");
  EXPECT_EQ(f->ToolPanel->AreaList->currentRow(), 1);
}

TEST(AreaPanel, DeletingTheLastSelectsTheNewLastAndNoKeepsIt) {
  Program p("dellast");
  p.areas({"A", "B"});
  auto* f = p.window->areasWindow();
  f->ToolPanel->SelectArea(2);
  p.messages.answers = {false};
  // Calling deleteArea directly asks the same question as the button.
  f->ToolPanel->deleteArea();
  EXPECT_EQ(p.model.Areas.Count(), 3) << "No keeps the area";
  p.messages.answers = {true};
  f->ToolPanel->deleteArea();
  // Deleting area 2 selects the new last area, 1.
  EXPECT_EQ(f->ToolPanel->currentArea(), 1);
  p.messages.answers = {true};
  f->ToolPanel->deleteArea();
  EXPECT_EQ(f->ToolPanel->AreaList->count(), 0);
  // With no areas left, nothing is selected, the name is empty and the fields are disabled.
  EXPECT_EQ(f->ToolPanel->currentArea(), -1);
  EXPECT_TRUE(f->ToolPanel->AreaName->text().isEmpty()) << "the panel shows no deleted area";
  EXPECT_FALSE(f->ToolPanel->MaxArea->isEnabled());
  EXPECT_FALSE(f->ToolPanel->Ux->isEnabled());
}

TEST(AreaPanel, AFileWithoutAreasLeavesThePanelEmpty) {
  Program p("noareas");
  p.square();
  p.areas({"A"});
  auto* f = p.window->areasWindow();
  f->ToolPanel->SelectArea(1);
  ASSERT_EQ(f->ToolPanel->AreaName->text(), "A");
  model::Object_2D bare;
  // A model with two vertices and no areas, written to a file and read back.
  bare.Vertices.add(0, 0, 0);
  bare.Vertices.add(1, 0, 0);
  const fs::path file = p.folder / "bare.sdo";
  ASSERT_TRUE(model::saveV40(bare, file.string()));
  // Loading replaces the model, so the panel drops area A.
  p.window->loadFile(QString::fromStdString(file.string()));
  EXPECT_EQ(f->ToolPanel->AreaList->count(), 0);
  EXPECT_EQ(f->ToolPanel->currentArea(), -1);
  EXPECT_TRUE(f->ToolPanel->AreaName->text().isEmpty()) << "nothing of the former model stays shown";
  EXPECT_FALSE(f->ToolPanel->AngleValue->isEnabled());
}

TEST(AreaPanel, BlackBecomes606060) {
  Program p("black");
  p.areas({"A"});
  auto* f = p.window->areasWindow();
  f->ToolPanel->SelectArea(1);
  // The answer the colour dialog returns.
  p.colorAnswer = QColor(0, 0, 0);
  f->ToolPanel->chooseAreaColor();
  // Pure black is stored as 0x606060 instead.
  EXPECT_EQ(p.model.Areas.get(1)->Color, 0x606060);
  p.colorAnswer = QColor(255, 0, 0);
  f->ToolPanel->chooseAreaColor();
  // Red 255,0,0 in 0x00BBGGRR order is 0x0000FF.
  EXPECT_EQ(p.model.Areas.get(1)->Color, 0x0000FF) << "colours are stored as 0x00BBGGRR";
  EXPECT_EQ(f->ToolPanel->currentArea(), 1);
}

TEST(AreaPanel, EditsGoStraightIntoTheModel) {
  Program p("edits");
  p.areas({"A"});
  auto* f = p.window->areasWindow();
  f->ToolPanel->SelectArea(1);
  // Each field writes to the current area as soon as its value changes.
  f->ToolPanel->Psi->setChecked(true);
  f->ToolPanel->Ux->setChecked(false);
  f->ToolPanel->MaxArea->setValue(0.25);
  f->ToolPanel->AngleValue->setValue(1.5);
  const auto* a = p.model.Areas.get(1);
  EXPECT_EQ(a->Psi, 1);
  EXPECT_EQ(a->Ux, 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(a->MaxArea), 0.25);
  EXPECT_DOUBLE_EQ(static_cast<double>(a->Angle), 1.5);
  // Marking a hole disables the fields a hole does not use, here Ux and MaxArea.
  f->ToolPanel->MarkHole->click();
  EXPECT_TRUE(a->IsHole);
  EXPECT_FALSE(f->ToolPanel->Ux->isEnabled());
  EXPECT_FALSE(f->ToolPanel->MaxArea->isEnabled());
  f->ToolPanel->AreaName->setText("Пьезопластина");
  // setText does not emit textEdited, so the signal a user edit would send is emitted by hand.
  emit f->ToolPanel->AreaName->textEdited(f->ToolPanel->AreaName->text());
  EXPECT_EQ(a->Name, "Пьезопластина");
}

TEST(AreaPanel, SmallElementSizesKeepTheirDigits) {
  // Element areas of a model drawn in metres are tiny; the fields round nothing.
  Program p("tiny");
  p.areas({"A"});
  auto* a = p.model.Areas.get(1);
  // Values far below what a spin box with a few decimals could show.
  a->MaxArea = 1.2345678901e-18L;
  a->Angle = 1.0e-17L;
  auto* f = p.window->areasWindow();
  f->ToolPanel->SelectArea(1);
  // The panel shows the values unrounded.
  EXPECT_DOUBLE_EQ(f->ToolPanel->MaxArea->value(), 1.2345678901e-18);
  EXPECT_DOUBLE_EQ(f->ToolPanel->AngleValue->value(), 1.0e-17);
  f->ToolPanel->MaxArea->setValue(2.5e-20);
  // An edited tiny value also reaches the model unchanged.
  EXPECT_DOUBLE_EQ(static_cast<double>(a->MaxArea), 2.5e-20);
}

TEST(AreaPanel, AddButtonPlacesAnAreaWithTheNextClick) {
  Program p("add");
  auto* f = p.window->areasWindow();
  // The button arms adding; nothing is created until the picture is clicked.
  f->ToolPanel->AddArea->click();
  EXPECT_TRUE(f->viewPort().AddAreaArmed);
  frontend::MouseEvent click;
  click.x = 10;
  click.y = 10;
  // The click creates the area, unchecks the button and selects the area under a default name.
  f->picture()->picture().handler->mouseDown(click);
  ASSERT_EQ(p.model.Areas.Count(), 2);
  EXPECT_FALSE(f->ToolPanel->AddArea->isChecked());
  EXPECT_EQ(f->ToolPanel->currentArea(), 1);
  EXPECT_EQ(f->ToolPanel->AreaList->count(), 1);
  EXPECT_EQ(f->ToolPanel->AreaName->text(), QString::fromUtf8("Без имени"));
}

TEST(ViewPortWindow, EachScrollBarMovesItsOwnOffset) {
  Program p("scroll");
  p.square();
  auto* f = p.window->geometryWindow();
  // Fit to screen sets both offsets to -5 for the square.
  f->FitToScreen->trigger();
  EXPECT_EQ(f->viewPort().View.OffsetX, -5);
  EXPECT_EQ(f->viewPort().View.OffsetY, -5);
  // Each bar changes only its own offset.
  f->HorizScroll->setValue(120);
  EXPECT_EQ(f->viewPort().View.OffsetX, 120);
  EXPECT_EQ(f->viewPort().View.OffsetY, -5);
  f->VerScroll->setValue(-1000);
  EXPECT_EQ(f->viewPort().View.OffsetY, -1000);
  // -5000 lies outside the bar's range, so the value stays at -1000.
  f->VerScroll->setValue(-5000);
  EXPECT_EQ(f->viewPort().View.OffsetY, -1000) << "the bars run from -1000 to 1000";
}

TEST(ViewPortWindow, ToolBarAndAreaPanelTexts) {
  Program p("formtexts");
  auto* f = p.window->areasWindow();
  const struct {
    QAction* action;
    const char* text;
    const char* hint;
  } buttons[] = {{f->ToolButton3, "o", "В центр координат"},
                 {f->FitToScreen, " [ ] ", "Растянуть изображение на все окно"},
                 {f->ZoomIn, "+", "Увеличить изображение"},
                 {f->ZoomOut, "-", "Уменьшить изображение"},
                 {f->ToolButton4, "%", "Масштаб 1:1"},
                 {f->RefreshBtn, "*", "Перерисовать окно"},
                 {f->ShowNums, "#", "Показывать номера узлов"}};
  // Text and hint of each viewport tool button.
  for (const auto& b : buttons) {
    EXPECT_EQ(b.action->text(), QString::fromUtf8(b.text));
    EXPECT_EQ(b.action->toolTip(), QString::fromUtf8(b.hint));
  }
  EXPECT_TRUE(f->ShowNums->isCheckable());
  EXPECT_EQ(f->HorizScroll->minimum(), -1000);
  EXPECT_EQ(f->HorizScroll->maximum(), 1000);
  EXPECT_EQ(f->VerScroll->minimum(), -1000);
  EXPECT_EQ(f->VerScroll->maximum(), 1000);
  EXPECT_EQ(f->ToolPanel->MarkHole->text(), QString::fromUtf8("Отверстие (без материала)"));
  EXPECT_TRUE(f->ToolPanel->MarkHole->isCheckable());
  EXPECT_TRUE(f->ToolPanel->AddArea->isCheckable());
  EXPECT_EQ(f->ToolPanel->AddArea->text(), QString::fromUtf8("Добавить"));
  EXPECT_EQ(f->ToolPanel->DelArea->text(), QString::fromUtf8("Удалить"));
  EXPECT_EQ(f->ToolPanel->DelArea->toolTip(), QString::fromUtf8("Удалить текущую подобласть"));
  EXPECT_EQ(f->ToolPanel->GoPrev->text(), "<<");
  EXPECT_EQ(f->ToolPanel->GoPrev->toolTip(), QString::fromUtf8("Предыдущая область"));
  EXPECT_EQ(f->ToolPanel->GoNext->text(), ">>");
  EXPECT_EQ(f->ToolPanel->GoNext->toolTip(), QString::fromUtf8("Следующая область"));
  EXPECT_EQ(f->ToolPanel->Thau->text(), QString::fromUtf8("Температура"));
  EXPECT_EQ(f->ToolPanel->Measure->text(), QString::fromUtf8("(м²)"));
  // Only the areas window shows the panel, the name field and the swatch.
  for (auto* w : p.window->viewPorts()) {
    const bool areas = w == f;
    EXPECT_EQ(w->areaNameAction->isVisible(), areas);
    EXPECT_EQ(w->areaColorAction->isVisible(), areas);
    EXPECT_EQ(!w->ToolPanel->isHidden(), areas);
  }
}

TEST(AreaPanel, SameModeChangesNothing) {
  Program p("samemode");
  auto* f = p.window->areasWindow();
  // A zoomed view, to show that it survives.
  f->viewPort().View.ScaleX = f->viewPort().View.ScaleY = 4;
  const auto saved = f->viewPort().SavedView;
  // Setting the mode the window already has neither saves nor restores the view.
  f->SetDisplayMode(frontend::dmAreas);
  EXPECT_EQ(f->viewPort().SavedView, saved);
  EXPECT_DOUBLE_EQ(static_cast<double>(f->viewPort().View.ScaleX), 4.0);
}

TEST(AreaPanel, MaterialChoiceCopiesTheRecordFromTheBase) {
  Program p("material");
  const fs::path base = p.folder / "Materials.mb";
  // The material base is copied so the test works on a copy in its own folder.
  fs::copy_file(fs::path(TORVIS_SOURCE_DIR) / "data" / "Materials.mb", base);
  materials::MaterialObject object;
  object.openBase(base.string());
  ASSERT_TRUE(object.isOpen());
  bool editorShown = false;
  // The window calls the given callback when the material editor item is triggered.
  p.window->setMaterials(&object, [&] { editorShown = true; });
  p.act("Редактор материалов")->trigger();
  EXPECT_TRUE(editorShown);
  auto* f = p.window->areasWindow();
  std::vector<std::pair<std::string, int>> names;
  object.listNames(names);
  ASSERT_GE(names.size(), 2u);
  // After the editor, every material selector lists each name in the base.
  ASSERT_EQ(f->ToolPanel->AreaMaterialName->count(), static_cast<int>(names.size()))
      << "every selector is rebuilt after the editor";
  p.areas({"A"});
  // One node passes the mesh check, so the missing material is the only blocker left.
  p.model.Nodes.append(std::make_unique<model::VertexRecord>());
  f->ToolPanel->SelectArea(1);
  EXPECT_TRUE(frontend::computeBlocker(p.model).has_value());
  // Choosing entry 1 copies its name, record index and material record into the current area.
  f->ToolPanel->AreaMaterialName->setCurrentIndex(1);
  const auto* area = p.model.Areas.get(1);
  EXPECT_EQ(area->MaterialName, names[1].first);
  EXPECT_EQ(area->MaterialIndex, names[1].second);
  EXPECT_EQ(area->Material.Name, names[1].first);
  EXPECT_FALSE(frontend::computeBlocker(p.model).has_value());
  // The list row shows the area name followed by three spaces and its material in parentheses.
  EXPECT_EQ(f->ToolPanel->AreaList->item(0)->text().toStdString(), "A   (" + names[1].first + ")");
}

TEST(MainWindow, ImportReconnectsMaterialsAndShowsTheFirstArea) {
  Program p("import_material");
  const fs::path base = p.folder / "Materials.mb";
  fs::copy_file(fs::path(TORVIS_SOURCE_DIR) / "data" / "Materials.mb", base);
  materials::MaterialObject object;
  object.openBase(base.string());
  ASSERT_TRUE(object.isOpen());
  p.window->setMaterials(&object, [] {});
  std::vector<std::pair<std::string, int>> names;
  object.listNames(names);
  ASSERT_GE(names.size(), 2u);
  // Name and record index of the second material in the base.
  const auto& [baseName, record] = names[1];

  // A file whose areas name a base material in other letter case and one
  // the base does not hold. Shape files carry material names only.
  model::Object_2D other;
  other.Vertices.add(0, 0, 0);
  other.Vertices.add(10, 0, 0);
  other.Vertices.add(0, 10, 0);
  // Edges 1-2, 2-3 and 3-1 close the triangle.
  for (int i = 1; i <= 3; ++i) other.Edges.add(i, i % 3 + 1);
  other.Areas.addPoint(false, "Core", 2, 2);
  // The name is written in capitals; matching it to the base ignores letter case.
  other.Areas.get(1)->MaterialName = platform::utf8Upper(baseName);
  other.Areas.addPoint(false, "Shell", 1, 1);
  other.Areas.get(2)->MaterialName = "Unknown";
  const fs::path file = p.folder / "two.sdo";
  ASSERT_TRUE(model::saveV40(other, file.string()));

  ASSERT_TRUE(p.window->loadFile(QString::fromStdString(file.string())));
  const auto* core = p.model.Areas.get(1);
  // Loading reconnects the name to the base, taking the base's spelling, its record index and a
  // copy of its record.
  EXPECT_EQ(core->MaterialName, baseName) << "the base's spelling";
  EXPECT_EQ(core->MaterialIndex, record);
  EXPECT_EQ(core->Material.Name, baseName);
  EXPECT_FALSE(materials::isBlank(core->Material)) << "a fresh copy of the base record";
  // A name the base lacks is marked with (=0).
  EXPECT_EQ(p.model.Areas.get(2)->MaterialName, "Unknown (=0)");
  auto* f = p.window->areasWindow();
  EXPECT_EQ(f->ToolPanel->currentArea(), 1) << "the first area is current";
  EXPECT_EQ(f->ToolPanel->AreaName->text(), QString::fromUtf8("Core"));
  EXPECT_EQ(f->ToolPanel->AreaMaterialName->currentText().toStdString(), baseName);
  EXPECT_EQ(f->ToolPanel->AreaList->currentRow(), 0);
  // After loading, every viewport is fitted; a drawing spanning 0 to 10 gives an offset of -5.
  for (auto* w : p.window->viewPorts())
    EXPECT_EQ(w->viewPort().View.OffsetX, -5) << "every viewport is fitted to the drawing";
}

// ---------------------------------------------------------------- tables

TEST(MeshTables, RowsFollowTheListsWithOneBlankRow) {
  model::Object_2D m;
  frontend::TMeshTableWindow empty(frontend::MeshTable::Elements, m);
  // Even an empty list gives one blank row.
  empty.refill();
  EXPECT_EQ(empty.Grid->rowCount(), 1);
  EXPECT_EQ(empty.windowTitle(), QString::fromUtf8("Список элементов"));
  // Entry 0 first, then three nodes at x = 0, 0.5 and 1.
  m.Nodes.append(std::make_unique<model::VertexRecord>());
  for (int i = 0; i < 3; ++i) {
    auto v = std::make_unique<model::VertexRecord>();
    v->X = 0.5L * i;
    v->Y = 1;
    m.Nodes.append(std::move(v));
  }
  frontend::TMeshTableWindow nodes(frontend::MeshTable::Nodes, m);
  nodes.refill();
  EXPECT_EQ(nodes.windowTitle(), QString::fromUtf8("Список вершин"));
  ASSERT_EQ(nodes.Grid->rowCount(), 4);
  EXPECT_EQ(nodes.Grid->item(0, 0)->text(), "1");
  // Row 2 is node 3, with x = 0.5·2 = 1, printed with ten decimals.
  EXPECT_EQ(nodes.Grid->item(2, 1)->text(), "1.0000000000");
  // Four records give three node rows plus the blank one.
  EXPECT_EQ(nodes.Grid->item(3, 0), nullptr) << "the last row stays blank";
  EXPECT_EQ(nodes.Grid->horizontalHeaderItem(0)->text(), QString::fromUtf8("№"));
}

TEST(MeshTables, CaptionsColumnsAndWidths) {
  const struct {
    frontend::MeshTable kind;
    const char* caption;
    std::vector<const char*> titles;
    std::vector<int> widths;
  } tables[] = {{frontend::MeshTable::Nodes, "Список вершин", {"№", "X", "Y"}, {60, 150, 150}},
                {frontend::MeshTable::Edges,
                 "Список ребер",
                 {"№", "Нач. вершина", "Кон. вершина"},
                 {60, 150, 150}},
                {frontend::MeshTable::Elements,
                 "Список элементов",
                 {"№", "1 вершина", "2 вершина", "3 вершина"},
                 {60, 100, 100, 100}}};
  model::Object_2D m;
  for (const auto& t : tables) {
    // Each kind sets its caption, columns and widths; every table window is 420 wide.
    frontend::TMeshTableWindow table(t.kind, m);
    EXPECT_EQ(table.windowTitle(), QString::fromUtf8(t.caption));
    EXPECT_EQ(table.width(), 420);
    ASSERT_EQ(table.Grid->columnCount(), static_cast<int>(t.titles.size())) << t.caption;
    for (int c = 0; c < table.Grid->columnCount(); ++c) {
      EXPECT_EQ(table.Grid->horizontalHeaderItem(c)->text(), QString::fromUtf8(t.titles[c]));
      EXPECT_EQ(table.Grid->columnWidth(c), t.widths[c]) << t.caption << " column " << c;
    }
  }
}

}  // namespace

namespace {

TEST(Program, QtsOwnTextsAreInRussian) {
  // Installs Qt's Russian translation into the application.
  ASSERT_TRUE(frontend::installQtTranslations(*QCoreApplication::instance()))
      << "Qt's Russian translation (qtbase_ru.qm) is not installed";
  // A Qt string now comes back in Russian.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена"));
  // The other tests keep Qt's own texts.
  for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  // Back to the untranslated text.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

}  // namespace
