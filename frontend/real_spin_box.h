#pragma once
// Number fields of the windows that show model values.
//
// TRealSpinBox shows reals in general form (element areas of a model in
// metres are far below the six decimals of a fixed form).
// TValueField is a TRealSpinBox that hands back the exact value it was
// loaded with unless the user changed the field: the model's extended reals
// survive a window's "Ok" bit for bit (a vertex at 0.1 stays at the long
// double 0.1, not the double nearest to it).
#include <QDoubleSpinBox>
#include <QLineEdit>

namespace frontend {

class TRealSpinBox : public QDoubleSpinBox {
  Q_OBJECT
 public:
  explicit TRealSpinBox(QWidget* parent = nullptr);
  QString textFromValue(double value) const override;
  double valueFromText(const QString& text) const override;
  QValidator::State validate(QString& text, int& pos) const override;
};

class TValueField : public TRealSpinBox {
  Q_OBJECT
 public:
  explicit TValueField(QWidget* parent = nullptr);
  /// Shows `value` and remembers it exactly.
  void load(long double value);
  /// The value loaded when the field still shows it, else the typed value.
  long double take();
  /// The text field inside (for mirroring and click handling).
  QLineEdit* editor() const { return lineEdit(); }

 private:
  long double exact_ = 0;
  double shown_ = 0;
};

}  // namespace frontend
