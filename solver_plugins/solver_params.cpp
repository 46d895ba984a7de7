#include "solver_plugins/solver_params.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "solver_plugins/param_files.h"
#include "solver_plugins/radio_group.h"
#include "solver_plugins/window_helpers.h"

namespace solver_plugins {

TSolverParams::TSolverParams(std::filesystem::path folder, QWidget* parent)
    : QDialog(parent), folder_(std::move(folder)) {
  setUpSolverWindow(this);
  auto* layout = new QVBoxLayout(this);
  Scheme = new RadioGroup(QStringLiteral(" Выбор схемы "),
                          {QStringLiteral("## #  (2 + 1)"), QStringLiteral("###   (  3  )")}, this);
  Scheme->setObjectName("Scheme");
  layout->addWidget(Scheme);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Ω"), this));
  OscillFreq = new QDoubleSpinBox(this);
  OscillFreq->setObjectName("OscillFreq");
  OscillFreq->setDecimals(10);
  OscillFreq->setRange(-1e15, 1e15);
  row->addWidget(OscillFreq);
  layout->addLayout(row);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OK");
  layout->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  loadFile();
}

double TSolverParams::frequency() const {
  return OscillFreq->value();
}

void TSolverParams::showEvent(QShowEvent* event) {
  loadFile();
  QDialog::showEvent(event);
}

void TSolverParams::loadFile() {
  const SolverIni ini = readSolverIni(folder_);
  Scheme->setItemIndex(ini.scheme);
  OscillFreq->setValue(ini.frequency);
}

}  // namespace solver_plugins
