#include "triangulator/options_window.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/io_error.h"
#include "platform/user_messages.h"
#include "triangulator/mesh_options_file.h"
#include "triangulator/model_mesh.h"

namespace mesher {

TMeshOptions::TMeshOptions(std::string folder, QWidget* parent)
    : QDialog(parent), path_(folder.empty() ? kOptionsFileName : folder + "/" + kOptionsFileName) {
  setWindowTitle(QStringLiteral("Параметры триангулятора"));
  setWindowFlag(Qt::Tool);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;

  defaultMaxArea_ = new QDoubleSpinBox(this);
  defaultMaxArea_->setObjectName("DefaultMaxArea");
  defaultMaxArea_->setDecimals(8);
  defaultMaxArea_->setRange(0.0, 1e12);
  defaultMaxArea_->setSpecialValueText(QStringLiteral("автоматически"));
  defaultMaxArea_->setToolTip(
      QStringLiteral("Наибольшая площадь элемента для областей, у которых она не задана "
                     "(0 или меньше).\nАвтоматически: 1/400 площади габаритного прямоугольника."));
  form->addRow(QStringLiteral("Площадь элемента по умолчанию:"), defaultMaxArea_);

  minAngle_ = new QDoubleSpinBox(this);
  minAngle_->setObjectName("MinAngle");
  minAngle_->setDecimals(1);
  minAngle_->setRange(kMinAngleLowest, kMinAngleHighest);
  minAngle_->setSuffix(QStringLiteral("°"));
  minAngle_->setToolTip(
      QStringLiteral("Наименьший угол треугольника. До 20,7° построение всегда завершается;\n"
                     "большие значения дают лучшие элементы ценой их числа."));
  form->addRow(QStringLiteral("Наименьший угол элемента:"), minAngle_);
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("Buttons");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    save();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  load();
}

MeshOptions TMeshOptions::shownOptions() const {
  MeshOptions options;
  options.defaultMaxArea = defaultMaxArea_->value();
  options.minAngleDeg = minAngle_->value();
  return options;
}

void TMeshOptions::load() {
  const OptionsRead read = readMeshOptions(path_);
  if (!read.problem.empty())
    platform::messageSink().show(kMessageCaption, read.problem,
                                 platform::UserMessages::Icon::Warning);
  defaultMaxArea_->setValue(std::max(0.0, read.options.defaultMaxArea));
  minAngle_->setValue(read.options.minAngleDeg);
}

void TMeshOptions::save() {
  try {
    writeMeshOptions(path_, shownOptions());
  } catch (const platform::IoError& e) {
    platform::messageSink().show(kMessageCaption,
                                 std::string("Не могу записать параметры: ") + e.what(),
                                 platform::UserMessages::Icon::Error);
  }
}

}  // namespace mesher
