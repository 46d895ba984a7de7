// torvis: the interactive program. Builds its windows in a fixed order, shows
// the main window and runs the event loop until the main window is closed.
#include <QApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QScreen>
#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>

#include "frontend/about_window.h"
#include "frontend/artwork.h"
#include "frontend/comment_window.h"
#include "frontend/editing_state.h"
#include "frontend/main_window.h"
#include "frontend/picture_widget.h"
#include "frontend/qt_translations.h"
#include "frontend/qt_user_messages.h"
#include "materials/material_editor.h"
#include "model/object_2d.h"
#include "platform/exe_folder.h"
#include "platform/user_messages.h"

namespace {

const char* const kAppTitle = "TORVIS Release 7 (BETA)";

// The last-resort handler: an exception that escapes an event handler is
// shown to the user and ends the program.
class TorvisApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      fatal(e.what());
    } catch (...) {
      fatal("");
    }
    return false;
  }

 private:
  [[noreturn]] static void fatal(const char* what) {
    QString text = QString::fromUtf8(
        "Произошла непредвиденная ошибка. Запишите ее данные и сообщите авторам.");
    if (what && *what) text += "\n\n" + QString::fromUtf8(what);
    QMessageBox::critical(nullptr, QString::fromUtf8("TORVIS: внутрення ошибка"), text);
    std::fprintf(stderr, "torvis: %s\n", what ? what : "");
    std::_Exit(3);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // 1. The model, the editing state and the program folder exist before any window.
  model::Object_2D model;
  frontend::EditingState state;
  const std::string exeFolder = platform::exeFolder();

  TorvisApplication app(argc, argv);
  // The application object takes the user's locale for the C library; on a
  // Russian desktop printf and strtod would then write and expect decimal
  // commas, and every shape, solver and result file written or read in this
  // process (plug-ins included) would be damaged. Numbers in files always use
  // the point; the windows format their numbers through QLocale.
  std::setlocale(LC_NUMERIC, "C");
  frontend::installQtTranslations(app);
  // 2. The application title. It is the main window's caption; it is not
  // made the display name, which the window system would append to the
  // caption of every dialog.
  QApplication::setApplicationName(QString::fromUtf8(kAppTitle));
  QApplication::setApplicationVersion(frontend::programVersion());
  QApplication::setWindowIcon(frontend::toolIcon(frontend::ToolIcon::BuildMesh));

  // 3. The splash window.
  auto splash = std::make_unique<frontend::TSplashWindow>();
  splash->show();
  splash->repaintNow();

  frontend::QtUserMessages messages;
  platform::setMessageSink(&messages);
  messages.BeforeShowing = [&splash] {
    if (splash) splash->hide();
  };

  // 4. The windows, in order: main window (reads the task types), material
  // editor (opens the materials base), the four viewport windows.
  frontend::ProgramContext context;
  context.model = &model;
  context.state = &state;
  context.messages = &messages;
  context.exeFolder = exeFolder;
  std::unique_ptr<frontend::TMainWindow> main;
  std::unique_ptr<TMaterialEditor> editor;
  auto finishStartUp = [&] {
    // 5. Maximise, tile, release the splash: also when a step above failed.
    if (main) {
      // Without a window manager "maximised" means nothing: take the screen.
      if (QScreen* screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
      main->showMaximized();
      main->mdiArea()->tileSubWindows();
    }
    splash.reset();
    messages.BeforeShowing = nullptr;
  };
  try {
    main = std::make_unique<frontend::TMainWindow>(context);
    messages.setParent(main.get());
    if (!main->taskTypesLoaded()) {
      splash.reset();
      messages.BeforeShowing = nullptr;
      platform::setMessageSink(nullptr);
      return 0;
    }
    editor = std::make_unique<TMaterialEditor>(exeFolder + "Materials.mb", main.get(), &messages);
    TMaterialEditor* editorWindow = editor.get();
    main->setMaterials(&editor->materialObject(), [editorWindow] { editorWindow->exec(); });
    main->createViewPorts();
    splash->repaintNow();
    for (auto* form : main->viewPorts()) form->picture()->setCursor(frontend::programCursor(1));
  } catch (...) {
    finishStartUp();
    platform::setMessageSink(nullptr);
    throw;
  }
  finishStartUp();

  // 6. The event loop.
  const int code = app.exec();
  platform::setMessageSink(nullptr);
  editor.reset();
  main.reset();
  return code;
}
