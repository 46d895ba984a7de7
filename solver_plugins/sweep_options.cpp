#include "solver_plugins/sweep_options.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/user_messages.h"
#include "solver_plugins/param_files.h"
#include "solver_plugins/radio_group.h"
#include "solver_plugins/short_decimal.h"
#include "solver_plugins/window_helpers.h"

namespace solver_plugins {
namespace {

QString shortest(double v) {
  return QString::number(v, 'g', 15);
}

void refuse(const char* text) {
  platform::messageSink().show("Параметры решателя", text, platform::UserMessages::Icon::Warning);
}

}  // namespace

TSweepOptions::TSweepOptions(bool plane, std::filesystem::path folder, QWidget* parent)
    : QDialog(parent), plane_(plane), folder_(std::move(folder)) {
  setUpSolverWindow(this);
  auto* layout = new QVBoxLayout(this);
  if (plane_) {
    TaskType =
        new RadioGroup(QStringLiteral(" Тип задачи "),
                       {QStringLiteral("Плоская"), QStringLiteral("Плоско-напряженная")}, this);
    TaskType->setObjectName("TaskType");
    layout->addWidget(TaskType);
  }
  auto* form = new QFormLayout;
  MemoryScheme = integerSpin("MemoryScheme", 3, this);
  form->addRow(QStringLiteral("Схема распределения памяти"), MemoryScheme);
  StartFrequency = textField("StartFrequency", "1000", this);
  form->addRow(QStringLiteral("Начальная частота, Гц"), StartFrequency);
  EndFrequency = textField("EndFrequency", "1000000", this);
  form->addRow(QStringLiteral("Конечная частота, Гц"), EndFrequency);
  Points = integerSpin("Points", 200, this);
  Points->setRange(2, 100000);
  form->addRow(QStringLiteral("Число точек"), Points);
  layout->addLayout(form);
  Spacing = new RadioGroup(QStringLiteral(" Шаг по частоте "),
                           {QStringLiteral("Линейный"), QStringLiteral("Логарифмический")}, this);
  Spacing->setObjectName("Spacing");
  layout->addWidget(Spacing);
  auto* losses = new QFormLayout;
  QualityFactor = textField("QualityFactor", "0", this);
  losses->addRow(QStringLiteral("Механическая добротность Qm (0 — без потерь)"), QualityFactor);
  LossTangent = textField("LossTangent", "0", this);
  losses->addRow(QStringLiteral("Тангенс угла диэлектрических потерь"), LossTangent);
  if (plane_) {
    Depth = textField("Depth", "1", this);
    losses->addRow(QStringLiteral("Толщина тела, м"), Depth);
  }
  layout->addLayout(losses);
  Method = addMethodChoice(layout, this);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OK");
  layout->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, [this] { okClicked(); });
  loadFile();
}

void TSweepOptions::showEvent(QShowEvent* event) {
  loadFile();
  QDialog::showEvent(event);
}

void TSweepOptions::loadFile() {
  SweepParams p;
  readSweepParams(folder_, plane_, p);
  if (TaskType) TaskType->setItemIndex(p.variant == 1 ? 1 : 0);
  MemoryScheme->setValue(p.memoryScheme);
  StartFrequency->setText(shortest(p.fStart));
  EndFrequency->setText(shortest(p.fEnd));
  Points->setValue(p.points);
  Spacing->setItemIndex(p.spacing == 1 ? 1 : 0);
  QualityFactor->setText(shortest(p.Qm));
  LossTangent->setText(shortest(p.tanDelta));
  if (Depth) Depth->setText(shortest(p.depth));
  Method->setCurrentIndex(p.method);
}

bool TSweepOptions::collect(SweepParams& p) const {
  p.method = Method->currentIndex();
  p.variant = TaskType ? std::max(TaskType->itemIndex(), 0) : 0;
  p.memoryScheme = MemoryScheme->value();
  p.points = Points->value();
  p.spacing = Spacing->itemIndex() == 1 ? 1 : 0;
  if (!fieldValue(StartFrequency, "Начальная частота", p.fStart) ||
      !fieldValue(EndFrequency, "Конечная частота", p.fEnd) ||
      !fieldValue(QualityFactor, "Qm", p.Qm) ||
      !fieldValue(LossTangent, "Тангенс угла потерь", p.tanDelta))
    return false;
  if (Depth && !fieldValue(Depth, "Толщина тела", p.depth)) return false;
  if (!(p.fStart > 0.0) || !(p.fEnd > p.fStart)) {
    refuse("Частоты должны быть положительными, конечная частота больше начальной.");
    return false;
  }
  if (p.Qm < 0.0) {
    refuse("Добротность Qm не может быть отрицательной (0 — без механических потерь).");
    return false;
  }
  if (p.tanDelta < 0.0 || p.tanDelta >= 1.0) {
    refuse("Тангенс угла потерь должен лежать в пределах от 0 до 1.");
    return false;
  }
  if (!(p.depth > 0.0)) {
    refuse("Толщина тела должна быть положительной.");
    return false;
  }
  return true;
}

void TSweepOptions::okClicked() {
  SweepParams p;
  if (!collect(p)) return;
  if (saveParameterFile([&] { writeSweepParams(folder_, plane_, p); })) accept();
}

}  // namespace solver_plugins
