#pragma once
// Message boxes for the program's non-window code (shape-file reader,
// plug-ins, host logic): installed as the process-wide message sink at
// start-up. The parent window is not owned.
#include <functional>

#include "platform/user_messages.h"

class QWidget;

namespace frontend {

class QtUserMessages : public platform::UserMessages {
 public:
  explicit QtUserMessages(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }
  /// Run before every box (start-up hides its always-on-top splash here, so
  /// that a question is never covered by it).
  std::function<void()> BeforeShowing;
  void show(const std::string& caption, const std::string& text, Icon icon) override;
  bool ask(const std::string& caption, const std::string& text, Buttons buttons) override;

 private:
  QWidget* parent_;
};

}  // namespace frontend
