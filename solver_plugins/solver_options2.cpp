#include "solver_plugins/solver_options2.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include "solver_plugins/param_files.h"
#include "solver_plugins/short_decimal.h"
#include "solver_plugins/window_helpers.h"

namespace solver_plugins {
namespace {

/// A limit of the search: 0, the initial value, is shown as "без
/// ограничения" (the program then takes what memory allows).
QSpinBox* limitSpin(const char* name, QWidget* parent) {
  QSpinBox* spin = integerSpin(name, 0, parent);
  spin->setRange(0, 99999999);
  spin->setSpecialValueText(QStringLiteral("без ограничения"));
  return spin;
}

}  // namespace

TSolverOptions2::TSolverOptions2(std::filesystem::path folder, QWidget* parent)
    : QDialog(parent), folder_(std::move(folder)) {
  setUpSolverWindow(this);
  auto* layout = new QVBoxLayout(this);

  TaskType = new QComboBox(this);
  TaskType->setObjectName("TaskType");
  TaskType->addItems({QStringLiteral("Выборочные частоты"), QStringLiteral("Интервал частот")});
  layout->addWidget(TaskType);

  auto* form = new QFormLayout;
  EquNum = limitSpin("EquNum", this);
  form->addRow(QStringLiteral("Максимальное число уравнений"), EquNum);
  MaxEigenNum = limitSpin("MaxEigenNum", this);
  form->addRow(QStringLiteral("Максимальное число собственных чисел"), MaxEigenNum);
  MaxIterNum = integerSpin("MaxIterNum", 3000, this);
  form->addRow(QStringLiteral("Максимальное количество итераций"), MaxIterNum);
  Nev = textField("Nev", "0.1E-07", this);
  form->addRow(QStringLiteral("Точность"), Nev);
  Shear = textField("Shear", "0.0E+00", this);
  form->addRow(QStringLiteral("Сдвиг"), Shear);
  EigenNum = integerSpin("EigenNum", 3, this);
  form->addRow(QStringLiteral("Число вычисляемых собственных чисел"), EigenNum);
  layout->addLayout(form);

  NeedVector = new QComboBox(this);
  NeedVector->setObjectName("NeedVector");
  NeedVector->addItems({QStringLiteral("Вычисление собственных векторов"),
                        QStringLiteral("Не вычислять собственные вектора")});
  layout->addWidget(NeedVector);

  auto* schemeForm = new QFormLayout;
  Scheme = new QComboBox(this);
  Scheme->setObjectName("Scheme");
  Scheme->addItems({"LA", "SA", "LM", "SM", "BE"});
  schemeForm->addRow(QStringLiteral("Схема решения"), Scheme);
  Method = methodChoice(this);
  schemeForm->addRow(methodLabel(), Method);
  layout->addLayout(schemeForm);

  FrequencyPanel = new QWidget(this);
  FrequencyPanel->setObjectName("FrequencyPanel");
  auto* panelForm = new QFormLayout(FrequencyPanel);
  w1 = textField("w1", "0", FrequencyPanel);
  panelForm->addRow(QStringLiteral("ω<sub>1</sub>"), w1);
  w2 = textField("w2", "0.0E+0000", FrequencyPanel);
  panelForm->addRow(QStringLiteral("ω<sub>2</sub>"), w2);
  layout->addWidget(FrequencyPanel);
  FrequencyPanel->setVisible(false);
  connect(TaskType, &QComboBox::currentIndexChanged, this,
          [this](int index) { FrequencyPanel->setVisible(index == 1); });

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OK");
  ok->setDefault(true);
  layout->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, [this] { okClicked(); });
}

void TSolverOptions2::showEvent(QShowEvent* event) {
  loadFile();
  QDialog::showEvent(event);
}

void TSolverOptions2::loadFile() {
  EigenSearchParams p;
  if (!readEigenSearchParams(folder_, p)) return;
  TaskType->setCurrentIndex(p.searchMode == 1 ? 1 : 0);
  EquNum->setValue(p.maxEquations);
  MaxEigenNum->setValue(p.maxEigenvalues);
  MaxIterNum->setValue(p.maxIterations);
  Nev->setText(QString::fromStdString(shortestDecimal(p.tolerance)));
  Shear->setText(QString::fromStdString(shortestDecimal(p.shift)));
  EigenNum->setValue(p.eigenCount);
  NeedVector->setCurrentIndex(p.needVectors == 1 ? 0 : 1);
  Scheme->setCurrentIndex(p.spectrumPart >= 1 && p.spectrumPart <= 5 ? p.spectrumPart - 1 : 0);
  w1->setText(QString::fromStdString(shortestDecimal(p.w1)));
  w2->setText(QString::fromStdString(shortestDecimal(p.w2)));
  Method->setCurrentIndex(p.method >= 0 && p.method <= 2 ? p.method : 0);
}

void TSolverOptions2::okClicked() {
  EigenSearchParams p;
  p.searchMode = TaskType->currentIndex();
  p.maxEquations = EquNum->value();
  p.maxEigenvalues = MaxEigenNum->value();
  p.maxIterations = MaxIterNum->value();
  p.eigenCount = EigenNum->value();
  p.needVectors = NeedVector->currentIndex() == 0 ? 1 : 0;
  p.spectrumPart = Scheme->currentIndex() + 1;
  p.method = Method->currentIndex();
  if (!fieldValue(Nev, QStringLiteral("Точность"), p.tolerance) ||
      !fieldValue(Shear, QStringLiteral("Сдвиг"), p.shift) || !fieldValue(w1, "w1", p.w1) ||
      !fieldValue(w2, "w2", p.w2))
    return;
  if (saveParameterFile([&] { writeEigenSearchParams(folder_, p); })) accept();
}

}  // namespace solver_plugins
