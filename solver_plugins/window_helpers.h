#pragma once
// Small helpers shared by the plug-ins' windows.
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>
#include <functional>

namespace solver_plugins {

/// Tool window titled "Параметры решателя".
void setUpSolverWindow(QDialog* window);
/// An integer spin box named `name` with the value range the exchange files can hold.
QSpinBox* integerSpin(const char* name, int value, QWidget* parent);
/// The factorisation path, named "Method": "Автоматически (по размеру
/// задачи)", "Профильный метод (классический)", "Разреженный метод"; the item
/// index is the value of the parameter files (0, 1, 2).
QComboBox* methodChoice(QWidget* parent);
/// The label shown beside it.
QString methodLabel();
/// The label and the choice below it at the end of `layout`.
QComboBox* addMethodChoice(QBoxLayout* layout, QWidget* parent);
/// A text field named `name`.
QLineEdit* textField(const char* name, const QString& text, QWidget* parent);
/// Reads a field as a real; reports a text that is no number (naming the
/// field by its label) through the message sink and returns false.
bool fieldValue(const QLineEdit* field, const QString& label, double& value);
/// Runs `write` (which saves a parameter file) and reports its failure
/// through the message sink: a number without a 21-character form as such,
/// anything else as a failed write. Returns true when the file was saved.
bool saveParameterFile(const std::function<void()>& write);

}  // namespace solver_plugins
