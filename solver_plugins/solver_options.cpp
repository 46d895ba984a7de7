#include "solver_plugins/solver_options.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "solver_plugins/param_files.h"
#include "solver_plugins/radio_group.h"
#include "solver_plugins/window_helpers.h"

namespace solver_plugins {
namespace {
const QStringList kVariants{QStringLiteral("Плоская"), QStringLiteral("Плоско-напряженная")};
}

TSolverOptions::TSolverOptions(SolverKind kind, std::filesystem::path folder, QWidget* parent)
    : QDialog(parent), kind_(kind), folder_(std::move(folder)) {
  setUpSolverWindow(this);
  auto* layout = new QVBoxLayout(this);
  if (kind_ == SolverKind::AxisStatic) {
    layout->addWidget(new QLabel(QStringLiteral("Задача:"), this));
    TaskType = new RadioGroup("", kVariants, this);
  } else if (kind_ == SolverKind::PlaneHarm) {
    TaskType = new RadioGroup(QStringLiteral(" Тип задачи "), kVariants, this);
  }
  if (TaskType) {
    TaskType->setObjectName("TaskType");
    TaskType->setItemIndex(kind_ == SolverKind::PlaneHarm ? 0 : -1);
    layout->addWidget(TaskType);
  }
  const bool plane = kind_ == SolverKind::PlaneHarm;
  layout->addWidget(new QLabel(plane ? QStringLiteral("Схема распределения памяти")
                                     : QStringLiteral("Схема распределения памяти:"),
                               this));
  MemoryScheme = integerSpin(plane ? "MemScheme" : "MemoryScheme", 3, this);
  layout->addWidget(MemoryScheme);
  if (kind_ != SolverKind::AxisStatic) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("ω"), this));
    w = textField("w", "0", this);
    row->addWidget(w);
    layout->addLayout(row);
  }
  Method = addMethodChoice(layout, this);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OK");
  layout->addWidget(ok);

  loadFile();
  if (kind_ == SolverKind::AxisStatic) {
    TaskType->onChanged = [this](int) { saveAxisStatic(); };
    connect(MemoryScheme, &QSpinBox::valueChanged, this, [this](int) { saveAxisStatic(); });
    connect(Method, &QComboBox::currentIndexChanged, this, [this](int) { saveAxisStatic(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  } else {
    connect(ok, &QPushButton::clicked, this, [this] { okClicked(); });
  }
}

void TSolverOptions::showEvent(QShowEvent* event) {
  loadFile();
  QDialog::showEvent(event);
}

void TSolverOptions::loadFile() {
  const QSignalBlocker blockSpin(MemoryScheme);
  const QSignalBlocker blockMethod(Method);
  Method->setCurrentIndex(0);
  switch (kind_) {
    case SolverKind::AxisStatic: {
      // An unreadable file leaves no selection and a zero memory scheme.
      const auto p = readAxisStaticParams(folder_).value_or(AxisStaticParams{});
      TaskType->setItemIndex(p.variant - 1);
      MemoryScheme->setValue(p.memoryScheme);
      Method->setCurrentIndex(p.method);
      break;
    }
    case SolverKind::PlaneHarm:
      if (const auto p = readPlaneHarmParams(folder_)) {
        TaskType->setItemIndex(p->variant);
        MemoryScheme->setValue(QString::fromStdString(p->memoryScheme).trimmed().toInt());
        w->setText(QString::fromStdString(p->frequency));
        Method->setCurrentIndex(p->method);
      }
      break;
    default:
      if (const auto p = readAxisHarmParams(folder_)) {
        MemoryScheme->setValue(p->memoryScheme);
        w->setText(QString::fromStdString(p->frequency));
        Method->setCurrentIndex(p->method);
      }
      break;
  }
}

void TSolverOptions::saveAxisStatic() {
  saveParameterFile([this] {
    writeAxisStaticParams(folder_,
                          {TaskType->itemIndex() + 1, MemoryScheme->value(), Method->currentIndex()});
  });
}

void TSolverOptions::okClicked() {
  double frequency = 0;
  if (!fieldValue(w, "w", frequency)) return;
  const bool saved = saveParameterFile([&] {
    if (kind_ == SolverKind::PlaneHarm)
      writePlaneHarmParams(folder_, std::max(TaskType->itemIndex(), 0),
                           MemoryScheme->text().toStdString(), frequency, Method->currentIndex());
    else
      writeAxisHarmParams(folder_, MemoryScheme->value(), frequency, Method->currentIndex());
  });
  if (saved) accept();
}

}  // namespace solver_plugins
