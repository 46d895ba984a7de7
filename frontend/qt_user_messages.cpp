/*
 * Shows the platform's messages and questions as modal Qt message boxes over parent_, running
 * BeforeShowing before each one.
 */
#include "frontend/qt_user_messages.h"

#include <QMessageBox>

namespace frontend {

void QtUserMessages::show(const std::string& caption, const std::string& text, Icon icon) {
  if (BeforeShowing) BeforeShowing();
  QMessageBox::Icon qicon = QMessageBox::NoIcon;
  switch (icon) {
    case Icon::Information:
      qicon = QMessageBox::Information;
      break;
    case Icon::Warning:
      qicon = QMessageBox::Warning;
      break;
    case Icon::Error:
      qicon = QMessageBox::Critical;
      break;
    // None keeps QMessageBox::NoIcon, the initial value.
    case Icon::None:
      break;
  }
  // A message has only an Ok button, and exec blocks until the box is closed.
  QMessageBox box(qicon, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok, parent_);
  box.exec();
}

bool QtUserMessages::ask(const std::string& caption, const std::string& text, Buttons buttons) {
  if (BeforeShowing) BeforeShowing();
  const bool yesNo = buttons == Buttons::YesNo;
  QMessageBox box(
      QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
      yesNo ? (QMessageBox::Yes | QMessageBox::No) : (QMessageBox::Ok | QMessageBox::Cancel),
      parent_);
  const int answer = box.exec();
  // Yes and Ok give true; any other result, No and Cancel included, gives false.
  return answer == QMessageBox::Yes || answer == QMessageBox::Ok;
}

}  // namespace frontend
