/*
 * Builds the plug-in About dialog from PluginAboutTexts. All widgets are children of the dialog
 * and are owned through the Qt parent tree.
 */
#include "plugin_host/plugin_about_window.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace plugin_host {

TPluginAbout::TPluginAbout(const PluginAboutTexts& texts, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Об авторе модуля..."));
  auto* layout = new QVBoxLayout(this);
  // Title and version stand beside the picture when there is one, else on
  // their own at the top of the window.
  QVBoxLayout* heading = layout;
  // When a picture is present, the heading column is nested in a horizontal row to the picture's
  // right. Otherwise heading stays the main vertical layout.
  if (!texts.picture.isNull()) {
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setObjectName("Picture");
    picture->setPixmap(texts.picture);
    top->addWidget(picture);
    // This layout has no parent yet. It becomes owned once top->addLayout adopts it, and top is in
    // turn adopted by layout.
    heading = new QVBoxLayout;
    top->addLayout(heading);
    layout->addLayout(top);
  }
  auto* title = new QLabel(texts.title, this);
  title->setObjectName("Title");
  // Copies the label's current font so only the weight changes.
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  heading->addWidget(title);
  auto* version = new QLabel(texts.version, this);
  version->setObjectName("Version");
  heading->addWidget(version);
  auto* description = new QLabel(texts.description, this);
  description->setObjectName("Description");
  description->setWordWrap(true);
  layout->addWidget(description);
  auto* author = new QLabel(texts.author, this);
  author->setObjectName("Author");
  layout->addWidget(author);
  auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
  close->setObjectName("CloseButton");
  layout->addWidget(close);
  // Clicking Close accepts the dialog, which ends exec() with QDialog::Accepted.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace plugin_host
