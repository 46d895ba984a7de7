#pragma once
// What the "Ребро", "Прямоугольник" and "Эллипс" dialogs share: an
// always-on-top tool window with " Координаты:" and its unit label, point
// groups of two coordinate fields, and the "Добавить" button.
#include <QDialog>

class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace frontend {

class TShapeDialog : public QDialog {
  Q_OBJECT
 public:
  TShapeDialog(const char* caption, QWidget* parent);
  void setUnitLabel(const QString& label);
  QLabel* Units = nullptr;
  QPushButton* AddButton = nullptr;

 protected:
  /// A coordinate field: 6 decimals, -1000000 to 1000000, step 0.01, value 1.
  QDoubleSpinBox* coordinateField(QWidget* parent);
  /// A titled group of an X and a Y field.
  QGroupBox* pointGroup(const char* title, QDoubleSpinBox*& x, QDoubleSpinBox*& y);
  /// Adds the "Добавить" button at the bottom; it calls `added`.
  void finish();
  virtual void added() = 0;
  QVBoxLayout* body() const { return body_; }

 private:
  QVBoxLayout* body_ = nullptr;
};

/// Sets a field without announcing it (the dialogs' fields are only read
/// when "Добавить" is pressed).
void setQuietly(QDoubleSpinBox* field, double value);
/// Sets the X and Y fields of a point group without announcing it.
void setPointQuietly(QDoubleSpinBox* x, QDoubleSpinBox* y, double xValue, double yValue);

}  // namespace frontend
