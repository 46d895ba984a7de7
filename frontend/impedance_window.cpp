/*
 * Shows one frequency response in a dialog: the chart view on the left, and on the right the
 * resonance table, the capacitance label, the axis switch and two save buttons. setData stores the
 * data and title, sets the axis switch from the curve's spacing, then rebuilds the chart and
 * refills the table. Toggling the switch rebuilds the chart from the same stored data. A left
 * click inside the plot area is caught by an event filter on the chart view's viewport, turned
 * into the nearest curve frequency and handed to onFrequencyPicked.
 */
#include "frontend/impedance_window.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "platform/user_messages.h"

namespace frontend {
namespace {

// True only when the file opens (emptied first) and every byte of the text is written; a short
// write counts as a failure. An empty text gives an empty file and true.
bool writeText(const QString& path, const std::string& text) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

// One trailing ".csv" of any letter case is dropped before the suffix goes on. For example,
// "out/run.CSV" with "_resonances" gives "out/run_resonances.csv", and "out/run" gives the same
// name.
QString siblingName(const QString& path, const char* suffix) {
  QString base = path;
  if (base.endsWith(".csv", Qt::CaseInsensitive)) base.chop(4);
  return base + suffix + ".csv";
}

}  // namespace

TImpedanceWindow::TImpedanceWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Частотная характеристика"));
  setObjectName("TImpedanceWindow");
  setModal(false);
  resize(1100, 620);
  auto* layout = new QHBoxLayout(this);
  ChartView = new QChartView(this);
  ChartView->setObjectName("ChartView");
  ChartView->setRenderHint(QPainter::Antialiasing);
  ChartView->setMinimumSize(600, 400);
  // The filter sits on the viewport because that is the widget the mouse presses are delivered to;
  // eventFilter compares against this same viewport.
  ChartView->viewport()->installEventFilter(this);
  ChartView->setToolTip(QStringLiteral("Щелчок по кривой — поле на этой частоте"));
  layout->addWidget(ChartView, 1);

  auto* side = new QVBoxLayout;
  side->addWidget(new QLabel(QStringLiteral("Резонансы и антирезонансы:"), this));
  // The table starts with no rows; fillTable sets the row count from the pairs each time data
  // arrives.
  ResonanceTable = new QTableWidget(0, 3, this);
  ResonanceTable->setObjectName("ResonanceTable");
  ResonanceTable->setHorizontalHeaderLabels(
      {QStringLiteral("fr, Гц"), QStringLiteral("fa, Гц"), QStringLiteral("keff")});
  ResonanceTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  ResonanceTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ResonanceTable->setMinimumWidth(300);
  side->addWidget(ResonanceTable, 1);
  Capacitances = new QLabel(this);
  Capacitances->setObjectName("Capacitances");
  Capacitances->setWordWrap(true);
  side->addWidget(Capacitances);
  LogFrequency = new QCheckBox(QStringLiteral("Логарифмическая шкала частот"), this);
  LogFrequency->setObjectName("LogFrequency");
  side->addWidget(LogFrequency);
  SavePicture = new QPushButton(QStringLiteral("Сохранить рисунок (PNG)..."), this);
  SavePicture->setObjectName("SavePicture");
  side->addWidget(SavePicture);
  SaveTables = new QPushButton(QStringLiteral("Сохранить таблицы (CSV)..."), this);
  SaveTables->setObjectName("SaveTables");
  side->addWidget(SaveTables);
  layout->addLayout(side);

  // rebuildChart reads the check state itself, so the toggled value is not needed here.
  connect(LogFrequency, &QCheckBox::toggled, this, [this] { rebuildChart(); });
  // Shared by both save buttons: only a failed write is reported, through the process-wide message
  // sink; a successful save stays silent.
  auto report = [](bool ok, const QString& path) {
    if (!ok)
      platform::messageSink().show("Частотная характеристика",
                                   ("Не удаётся записать файл " + path).toStdString(),
                                   platform::UserMessages::Icon::Warning);
  };
  connect(SavePicture, &QPushButton::clicked, this, [this, report] {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить рисунок"),
                                                      QString(), "PNG (*.png)");
    // An empty path means the file dialog was cancelled, so nothing is written or reported.
    if (!path.isEmpty()) report(savePng(path), path);
  });
  connect(SaveTables, &QPushButton::clicked, this, [this, report] {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить таблицы"),
                                                      QString(), "CSV (*.csv)");
    if (!path.isEmpty()) report(saveCsv(path), path);
  });
}

void TImpedanceWindow::setData(ImpedanceData data, const QString& title) {
  data_ = std::move(data);
  title_ = title;
  {
    // Signals are blocked so that the automatic choice does not rebuild the chart through the
    // toggled handler; the explicit rebuild below then runs exactly once.
    const QSignalBlocker block(LogFrequency);
    LogFrequency->setChecked(logarithmicSpacing(data_.curve));
  }
  rebuildChart();
  fillTable();
}

void TImpedanceWindow::rebuildChart() {
  // setChart releases the view's ownership of the chart it replaces, so the previous chart is
  // deleted here, only after the new one is installed.
  QChart* old = ChartView->chart();
  ChartView->setChart(buildImpedanceChart(data_, LogFrequency->isChecked(), title_));
  delete old;
}

void TImpedanceWindow::fillTable() {
  // Each value is shown with up to 8 significant digits in general form.
  ResonanceTable->setRowCount(static_cast<int>(data_.table.pairs.size()));
  for (int i = 0; i < ResonanceTable->rowCount(); ++i) {
    const fem::ResonancePair& p = data_.table.pairs[i];
    const double values[3] = {p.fr, p.fa, p.keff};
    for (int c = 0; c < 3; ++c)
      ResonanceTable->setItem(i, c, new QTableWidgetItem(QString::number(values[c], 'g', 8)));
  }
  Capacitances->setText(
      QStringLiteral("Ёмкость на начальной частоте: %1 Ф\nЁмкость заторможенного тела: %2 Ф")
          .arg(data_.table.freeCapacitance, 0, 'g', 6)
          .arg(data_.table.clampedCapacitance, 0, 'g', 6));
}

bool TImpedanceWindow::savePng(const QString& path) const {
  // grab captures the view at its current on-screen size, so the picture has the axis scale and
  // title as shown.
  return ChartView->grab().save(path, "PNG");
}

bool TImpedanceWindow::saveCsv(const QString& path) const {
  // The three files are written in this order and the chain stops at the first failure: with the
  // curve file unwritable, the other two are not attempted; a later failure leaves earlier files
  // in place.
  return writeText(path, fem::impedanceCsv(data_.curve)) &&
         writeText(siblingName(path, "_resonances"), fem::resonanceCsv(data_.table)) &&
         writeText(siblingName(path, "_capacitances"), fem::capacitanceCsv(data_.table));
}

// Maps the view position through scene and chart coordinates to a value on the |Z| series' axes,
// then scans the curve for the smallest absolute frequency difference, keeping the earlier point
// on a tie. Example: points at 100, 200 and 400 Hz and a click at 260 Hz give 200, since 60 is
// smaller than 140.
double TImpedanceWindow::frequencyAt(const QPoint& pos) const {
  if (data_.curve.empty() || !ChartView->chart()) return 0.0;
  QChart* chart = ChartView->chart();
  const QPointF scene = ChartView->mapToScene(pos);
  const QPointF inChart = chart->mapFromScene(scene);
  QAbstractSeries* magnitude = nullptr;
  for (QAbstractSeries* s : chart->series())
    if (s->objectName() == kMagnitudeSeries) magnitude = s;
  const double f = chart->mapToValue(inChart, magnitude).x();
  double best = data_.curve.front().f;
  for (const fem::ImpedancePoint& p : data_.curve)
    if (std::fabs(p.f - f) < std::fabs(best - f)) best = p.f;
  return best;
}

bool TImpedanceWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ChartView->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The press must be a left button and lie inside the plot area, measured in chart coordinates;
    // clicks on the axes, legend or title pass through.
    if (mouse->button() == Qt::LeftButton && ChartView->chart() &&
        ChartView->chart()->plotArea().contains(
            ChartView->chart()->mapFromScene(ChartView->mapToScene(mouse->pos())))) {
      const double f = frequencyAt(mouse->pos());
      // A zero result means there is no curve, so the callback is not called.
      if (f > 0 && onFrequencyPicked) onFrequencyPicked(f);
      // The press is consumed even when no frequency is picked or no callback is set, so the chart
      // view never handles it.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace frontend
