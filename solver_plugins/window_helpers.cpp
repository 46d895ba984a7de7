#include "solver_plugins/window_helpers.h"

#include <QLabel>

#include <stdexcept>

#include "exchange/number_forms.h"
#include "platform/user_messages.h"

namespace solver_plugins {

using exchange::parseReal;

void setUpSolverWindow(QDialog* window) {
  window->setWindowTitle(QStringLiteral("Параметры решателя"));
  window->setWindowFlag(Qt::Tool, true);
}

QSpinBox* integerSpin(const char* name, int value, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(0, 99999);
  spin->setValue(value);
  return spin;
}

QComboBox* methodChoice(QWidget* parent) {
  auto* choice = new QComboBox(parent);
  choice->setObjectName("Method");
  choice->addItems({QStringLiteral("Автоматически (по размеру задачи)"),
                    QStringLiteral("Профильный метод (классический)"),
                    QStringLiteral("Разреженный метод")});
  return choice;
}

QString methodLabel() {
  return QStringLiteral("Метод решения системы");
}

QComboBox* addMethodChoice(QBoxLayout* layout, QWidget* parent) {
  layout->addWidget(new QLabel(methodLabel(), parent));
  QComboBox* choice = methodChoice(parent);
  layout->addWidget(choice);
  return choice;
}

QLineEdit* textField(const char* name, const QString& text, QWidget* parent) {
  auto* field = new QLineEdit(text, parent);
  field->setObjectName(name);
  return field;
}

bool fieldValue(const QLineEdit* field, const QString& label, double& value) {
  if (parseReal(field->text().toStdString(), value)) return true;
  platform::messageSink().show(
      "Параметры решателя",
      ("\"" + field->text() + "\" не является числом (поле \"" + label + "\").").toStdString(),
      platform::UserMessages::Icon::Warning);
  return false;
}

bool saveParameterFile(const std::function<void()>& write) {
  const char* caption = "Параметры решателя";
  try {
    write();
    return true;
  } catch (const std::range_error& e) {
    platform::messageSink().show(
        caption, std::string("Число не помещается в поле из 21 символа: ") + e.what(),
        platform::UserMessages::Icon::Warning);
  } catch (const std::exception&) {
    platform::messageSink().show(caption, "Не могу провести запись на диск.");
  }
  return false;
}

}  // namespace solver_plugins
