#include "frontend/real_spin_box.h"

#include <QLineEdit>
#include <cfloat>

namespace frontend {

TRealSpinBox::TRealSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
  // The spin box rounds every value to its decimals; with the most it
  // allows no double is rounded (fifteen would turn 1e-18 into 0).
  setDecimals(DBL_MAX_10_EXP + DBL_DIG);
  setKeyboardTracking(false);
}

QString TRealSpinBox::textFromValue(double value) const {
  return locale().toString(value, 'g', 10);
}

double TRealSpinBox::valueFromText(const QString& text) const {
  bool ok = false;
  const double v = locale().toDouble(text.trimmed(), &ok);
  return ok ? v : value();
}

QValidator::State TRealSpinBox::validate(QString& text, int&) const {
  if (text.trimmed().isEmpty()) return QValidator::Intermediate;
  bool ok = false;
  locale().toDouble(text.trimmed(), &ok);
  return ok ? QValidator::Acceptable : QValidator::Intermediate;
}

TValueField::TValueField(QWidget* parent) : TRealSpinBox(parent) {
  setRange(-1e300, 1e300);
  setSingleStep(0.01);
}

void TValueField::load(long double value) {
  exact_ = value;
  setValue(static_cast<double>(value));
  shown_ = this->value();
}

long double TValueField::take() {
  interpretText();
  return value() == shown_ ? exact_ : static_cast<long double>(value());
}

}  // namespace frontend
