#pragma once
// The task comment window ("Комментраий к задаче"): one multi-line text
// field showing the model's comment lines. Every edit goes straight back
// into the model (and once more when the window is destroyed), so that a
// file saved while the window is open carries what the user typed.
#include <QWidget>
#include <functional>

#include "model/object_2d.h"

class QPlainTextEdit;

namespace frontend {

class TCommentWindow : public QWidget {
  Q_OBJECT
 public:
  TCommentWindow(model::Object_2D& model, QWidget* parent = nullptr);
  ~TCommentWindow() override;
  /// Writes the text's lines into the model's comment.
  void storeLines();
  /// Shows the model's comment lines again (after the model was cleared or read).
  void reload();
  QPlainTextEdit* Text = nullptr;
  /// Called when the user closes the window itself (the menu check goes off).
  std::function<void()> Closed;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  model::Object_2D& model_;
  bool reloading_ = false;
};

}  // namespace frontend
