#pragma once
// TImpedanceWindow: the result of a frequency response. The chart of |Z|
// (logarithmic axis) and the phase of Z against frequency with the fr and fa
// markers, the table of resonance pairs and the two capacitances beside it,
// a switch between a logarithmic and a linear frequency axis, and saving
// the picture (PNG) and the tables (CSV). A click on the curve asks, through
// onFrequencyPicked, for the field at the nearest frequency of the curve.
#include <QDialog>
#include <functional>

#include "frontend/impedance_chart.h"

class QChartView;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace frontend {

class TImpedanceWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TImpedanceWindow(QWidget* parent = nullptr);

  /// Shows `data` (the chart is rebuilt).
  void setData(ImpedanceData data, const QString& title);
  const ImpedanceData& data() const { return data_; }

  /// Saves the chart as it is shown; false when the file cannot be written.
  bool savePng(const QString& path) const;
  /// Saves the curve (f_Hz,ReY_S,ImY_S,absZ_Ohm,phaseZ_deg) to `path` and
  /// the resonance pairs and capacitances beside it ("..._resonances.csv",
  /// "..._capacitances.csv"); false when a file cannot be written.
  bool saveCsv(const QString& path) const;

  /// The frequency of the curve point nearest to the chart position `pos`
  /// (view coordinates) along the frequency axis; 0 without a curve.
  double frequencyAt(const QPoint& pos) const;

  /// Called with the picked frequency in Hz.
  std::function<void(double)> onFrequencyPicked;

  QChartView* ChartView = nullptr;
  QTableWidget* ResonanceTable = nullptr;
  QLabel* Capacitances = nullptr;
  QCheckBox* LogFrequency = nullptr;
  QPushButton* SavePicture = nullptr;
  QPushButton* SaveTables = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuildChart();
  void fillTable();

  ImpedanceData data_;
  QString title_;
};

}  // namespace frontend
