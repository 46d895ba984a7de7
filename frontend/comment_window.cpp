/*
 * Keeps a plain-text editor and the model's Comments list in step: reload copies the lines into
 * the editor, and each user edit, the window's closing and its destruction write the editor's
 * lines back. The reloading_ flag stops the editor's change signal from writing back while reload
 * fills it.
 */
#include "frontend/comment_window.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace frontend {

TCommentWindow::TCommentWindow(model::Object_2D& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  setWindowTitle(QString::fromUtf8("Комментраий к задаче"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Text = new QPlainTextEdit(this);
  reload();
  connect(Text, &QPlainTextEdit::textChanged, this, [this] {
    if (!reloading_) storeLines();
  });
  layout->addWidget(Text);
  resize(300, 200);
}

void TCommentWindow::reload() {
  QStringList lines;
  for (const auto& line : model_.Comments) lines << QString::fromStdString(line);
  reloading_ = true;
  Text->setPlainText(lines.join('\n'));
  reloading_ = false;
}

TCommentWindow::~TCommentWindow() {
  storeLines();
}

void TCommentWindow::storeLines() {
  model_.Comments.clear();
  const QString text = Text->toPlainText();
  // Empty text leaves no lines rather than one empty line; otherwise each newline-separated piece
  // becomes one entry.
  if (text.isEmpty()) return;
  for (const QString& line : text.split('\n')) model_.Comments.push_back(line.toStdString());
}

void TCommentWindow::closeEvent(QCloseEvent* e) {
  storeLines();
  if (Closed) Closed();
  QWidget::closeEvent(e);
}

}  // namespace frontend
