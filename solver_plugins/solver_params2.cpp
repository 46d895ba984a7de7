#include "solver_plugins/solver_params2.h"

#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "solver_plugins/radio_group.h"
#include "solver_plugins/window_helpers.h"

namespace solver_plugins {

TSolverParams2::TSolverParams2(bool withControls, QWidget* parent) : QDialog(parent) {
  setUpSolverWindow(this);
  auto* layout = new QVBoxLayout(this);
  if (withControls) {
    Scheme =
        new RadioGroup(QStringLiteral("Схема"),
                       {QStringLiteral("Плоская"), QStringLiteral("Плоско-напряженная")}, this);
    Scheme->setObjectName("Scheme");
    Scheme->setItemIndex(0);
    layout->addWidget(Scheme);
    auto* form = new QFormLayout;
    MemScheme = integerSpin("MemScheme", 3, this);
    form->addRow(QStringLiteral("Схема распределения памяти"), MemScheme);
    layout->addLayout(form);
  }
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OK");
  layout->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

int TSolverParams2::schemeIndex() const {
  return Scheme ? Scheme->itemIndex() : 0;
}

int TSolverParams2::memoryScheme() const {
  return MemScheme ? MemScheme->value() : 3;
}

}  // namespace solver_plugins
