// The plot window of a frequency response, off screen: the curve and the
// fr/fa markers drawn from the tables, the resonance table beside it, the
// picture and the tables saved, and a click on the chart naming the nearest
// frequency of the curve.
#include "frontend/impedance_window.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QTableWidget>
#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>

#include "qt_test_app.h"
#include "tests/support/test_folder.h"

namespace {

/// Y = jwC (1 - w^2/wa^2) / (1 - w^2/wr^2) on a logarithmic grid: a single
/// mode with resonance 103 kHz and antiresonance 120 kHz, C = 1 nF.
frontend::ImpedanceData oneMode() {
  frontend::ImpedanceData d;
  // Resonance at 103 kHz, antiresonance at 120 kHz and a free capacitance of 1 nF; the table built
  // below uses the same three numbers.
  const double C = 1e-9, fr = 1.03e5, fa = 1.2e5;
  for (int i = 0; i < 61; ++i) {
    // The grid is logarithmic: i = 0 gives 10 kHz and i = 60 gives 1e4·100 = 1 MHz, so there are
    // 61 points over two decades. No point lands exactly on fr, which would need i ≈ 30.4, so the
    // denominator of c never reaches zero.
    const double f = 1e4 * std::pow(100.0, i / 60.0), w = 2 * M_PI * f;
    const double c = C * (1 - (f / fa) * (f / fa)) / (1 - (f / fr) * (f / fr));
    // The small real part 1e-9·ωC keeps |Y| above zero near fa, where c changes sign, so |Z| =
    // 1/|Y| stays finite at every point.
    d.curve.push_back({f, std::complex<double>(1e-9 * w * C, w * c)});
  }
  // keff = sqrt(1 - fr²/fa²): with 103 and 120 kHz that is sqrt(1 - 0.7367), about 0.513.
  d.table.pairs = {{fr, fa, std::sqrt((fa * fa - fr * fr) / (fa * fa))}};
  d.table.freeCapacitance = C;
  d.table.clampedCapacitance = 0.7 * C;
  return d;
}

// Returns the first series whose objectName matches, cast to Series; null when no name matches or
// the cast fails.
template <class Series>
Series* seriesNamed(QChart* chart, const char* name) {
  for (QAbstractSeries* s : chart->series())
    if (s->objectName() == name) return qobject_cast<Series*>(s);
  return nullptr;
}

TEST(ImpedanceWindow, DrawsTheCurveMarkersAndTable) {
  frontend::TImpedanceWindow w;
  const auto data = oneMode();
  w.setData(data, "disc");
  w.show();
  QChart* chart = w.ChartView->chart();
  ASSERT_NE(chart, nullptr);
  auto* magnitude = seriesNamed<QLineSeries>(chart, frontend::kMagnitudeSeries);
  auto* phase = seriesNamed<QLineSeries>(chart, frontend::kPhaseSeries);
  ASSERT_NE(magnitude, nullptr);
  ASSERT_NE(phase, nullptr);
  ASSERT_EQ(magnitude->count(), 61);
  for (int i = 0; i < 61; ++i) {
    EXPECT_DOUBLE_EQ(magnitude->at(i).x(), data.curve[i].f);
    // The magnitude series plots |Z| = 1/|Y|, so its product with |Y| is 1 at every point.
    EXPECT_NEAR(magnitude->at(i).y() * std::abs(data.curve[i].Y), 1.0, 1e-12);
    // The phase of Z is minus the phase of Y, shown in degrees.
    EXPECT_NEAR(phase->at(i).y(), -std::arg(data.curve[i].Y) * 180 / M_PI, 1e-9);
  }
  auto* fr = seriesNamed<QScatterSeries>(chart, frontend::kResonanceMarkers);
  auto* fa = seriesNamed<QScatterSeries>(chart, frontend::kAntiresonanceMarkers);
  ASSERT_NE(fr, nullptr);
  ASSERT_NE(fa, nullptr);
  ASSERT_EQ(fr->count(), 1);
  ASSERT_EQ(fa->count(), 1);
  EXPECT_DOUBLE_EQ(fr->at(0).x(), 1.03e5);
  EXPECT_DOUBLE_EQ(fa->at(0).x(), 1.2e5);
  // The markers sit on the curve: the |Z| interpolated between grid points.
  EXPECT_NEAR(fa->at(0).y(), frontend::magnitudeAt(data.curve, 1.2e5), 1e-9 * fa->at(0).y());
  // A logarithmic grid is shown on a logarithmic frequency axis; |Z| always is.
  EXPECT_TRUE(w.LogFrequency->isChecked());
  // Both axes start logarithmic; unchecking LogFrequency below switches only the frequency axis to
  // a linear one.
  EXPECT_EQ(chart->axes(Qt::Horizontal).front()->type(), QAbstractAxis::AxisTypeLogValue);
  EXPECT_EQ(chart->axes(Qt::Vertical).front()->type(), QAbstractAxis::AxisTypeLogValue);
  w.LogFrequency->setChecked(false);
  EXPECT_EQ(w.ChartView->chart()->axes(Qt::Horizontal).front()->type(),
            QAbstractAxis::AxisTypeValue);

  ASSERT_EQ(w.ResonanceTable->rowCount(), 1);
  // Row 0 holds fr in column 0 and fa in column 1, as text that reads back to the exact values.
  EXPECT_DOUBLE_EQ(w.ResonanceTable->item(0, 0)->text().toDouble(), 1.03e5);
  EXPECT_DOUBLE_EQ(w.ResonanceTable->item(0, 1)->text().toDouble(), 1.2e5);
  // The free capacitance of 1 nF appears in the capacitance label as 1e-09.
  EXPECT_TRUE(w.Capacitances->text().contains("1e-09"));
}

TEST(ImpedanceWindow, SavesThePictureAndTheTables) {
  test_support::TestFolder folder("impedance_window");
  frontend::TImpedanceWindow w;
  const auto data = oneMode();
  w.setData(data, "disc");
  w.show();
  const QString png = QString::fromStdString((folder.path() / "curve.png").string());
  ASSERT_TRUE(w.savePng(png));
  const QImage image(png);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), w.ChartView->size());
  // Drawn: the image is far from one flat colour.
  int differing = 0;
  // Every fourth pixel in each direction is compared with the top-left corner; more than 200
  // differences show that a chart was drawn.
  const QRgb corner = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4) differing += image.pixel(x, y) != corner;
  EXPECT_GT(differing, 200);

  const QString csv = QString::fromStdString((folder.path() / "curve.csv").string());
  ASSERT_TRUE(w.saveCsv(csv));
  std::ifstream in(folder.path() / "curve.csv");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "f_Hz,ReY_S,ImY_S,absZ_Ohm,phaseZ_deg");
  int rows = 0;
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    double f = 0, re = 0, im = 0;
    char comma = 0;
    // Only f, Re Y and Im Y are read; the comma variable swallows each separator.
    cells >> f >> comma >> re >> comma >> im;
    EXPECT_NEAR(f, data.curve[rows].f, 1e-9 * f);
    EXPECT_NEAR(im, data.curve[rows].Y.imag(), 1e-9 * std::fabs(im));
    ++rows;
  }
  EXPECT_EQ(rows, 61);
  // saveCsv also writes two files beside the curve, named from its base name with _resonances and
  // _capacitances added.
  std::ifstream pairs(folder.path() / "curve_resonances.csv");
  std::getline(pairs, line);
  EXPECT_EQ(line, "fr_Hz,fa_Hz,keff");
  std::getline(pairs, line);
  // The first 13 characters hold fr and fa as plain digits without an exponent; keff follows after
  // them.
  EXPECT_EQ(line.substr(0, 13), "103000,120000");
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "curve_capacitances.csv"));
}

TEST(ImpedanceWindow, AClickOnTheChartPicksTheNearestFrequency) {
  frontend::TImpedanceWindow w;
  const auto data = oneMode();
  w.setData(data, "disc");
  w.show();
  // Lets the shown window finish its layout before chart positions are mapped to view coordinates.
  for (int k = 0; k < 5; ++k) QApplication::processEvents();
  QChart* chart = w.ChartView->chart();
  auto* magnitude = seriesNamed<QLineSeries>(chart, frontend::kMagnitudeSeries);
  double picked = 0;
  w.onFrequencyPicked = [&](double f) { picked = f; };
  // Points low, in the middle and high on the grid.
  for (int i : {5, 30, 47}) {
    const QPointF inChart = chart->mapToPosition(magnitude->at(i), magnitude);
    // Chart item coordinates go to the scene and then to the view, which is where a click would
    // land.
    const QPoint view = w.ChartView->mapFromScene(chart->mapToScene(inChart));
    EXPECT_DOUBLE_EQ(w.frequencyAt(view), data.curve[i].f) << i;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(view), w.ChartView->mapToGlobal(view),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The press goes to the view's viewport, which receives mouse input in a graphics view; the
    // callback then gets the same nearest frequency as frequencyAt.
    QApplication::sendEvent(w.ChartView->viewport(), &press);
    EXPECT_DOUBLE_EQ(picked, data.curve[i].f) << i;
  }
}

}  // namespace
