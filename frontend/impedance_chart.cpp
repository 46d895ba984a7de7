/*
 * Draws an impedance curve as a Qt chart. Magnitude goes on a logarithmic left axis and phase on a
 * right axis fixed to -90..90 degrees. Resonance and antiresonance markers sit on the magnitude
 * curve, found by interpolating log |Z| between samples. buildImpedanceChart returns a new chart;
 * saveImpedancePng renders one off screen into a PNG file. logarithmicSpacing checks whether the
 * sample frequencies grow by a constant ratio.
 */
#include "frontend/impedance_chart.h"

#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

// Non-finite values are dropped. For the magnitude, values of zero or below are dropped too,
// because the log axis cannot place them.
QLineSeries* curveSeries(const std::vector<fem::ImpedancePoint>& curve, bool magnitude) {
  auto* s = new QLineSeries;
  s->setObjectName(magnitude ? kMagnitudeSeries : kPhaseSeries);
  s->setName(magnitude ? QStringLiteral("|Z|, Ом") : QStringLiteral("фаза Z, град"));
  for (const fem::ImpedancePoint& p : curve) {
    const double v = magnitude ? p.absZ() : p.phaseZDegrees();
    if (std::isfinite(v) && (!magnitude || v > 0)) s->append(p.f, v);
  }
  return s;
}

// Each marker's height comes from magnitudeAt, so both fr and fa markers lie on the magnitude line
// even between samples.
QScatterSeries* markers(const ImpedanceData& data, bool resonance) {
  auto* s = new QScatterSeries;
  s->setObjectName(resonance ? kResonanceMarkers : kAntiresonanceMarkers);
  s->setName(resonance ? QStringLiteral("fr") : QStringLiteral("fa"));
  s->setMarkerSize(11);
  s->setColor(resonance ? QColor(200, 30, 30) : QColor(30, 80, 200));
  for (const fem::ResonancePair& p : data.table.pairs) {
    const double f = resonance ? p.fr : p.fa;
    s->append(f, magnitudeAt(data.curve, f));
  }
  return s;
}

}  // namespace

// The curve must be sorted by rising f. Frequencies outside the curve take the end values. Inside
// it, lower_bound finds the first sample at or above f, so lo->f < f <= hi->f and the division
// cannot be by zero. Example: lo at 100 Hz with |Z| 10 and hi at 200 Hz with |Z| 1000, f = 150
// gives t = 0.5 and exp(0.5 ln 10 + 0.5 ln 1000) = 100.
double magnitudeAt(const std::vector<fem::ImpedancePoint>& curve, double f) {
  if (curve.empty()) return 0.0;
  if (f <= curve.front().f) return curve.front().absZ();
  if (f >= curve.back().f) return curve.back().absZ();
  const auto hi = std::lower_bound(curve.begin(), curve.end(), f,
                                   [](const fem::ImpedancePoint& p, double x) { return p.f < x; });
  const auto lo = hi - 1;
  const double t = (f - lo->f) / (hi->f - lo->f);
  return std::exp((1 - t) * std::log(lo->absZ()) + t * std::log(hi->absZ()));
}

// Only the first and last ratios are compared, with a relative tolerance of 1e-6. For 10, 100,
// 1000 both ratios are 10, giving true. For 1, 2, 3 they are 2 and 1.5, giving false. A ratio of 1
// or below, fewer than 3 points, or a first frequency that is not positive also give false.
bool logarithmicSpacing(const std::vector<fem::ImpedancePoint>& curve) {
  if (curve.size() < 3 || !(curve.front().f > 0)) return false;
  const double first = curve[1].f / curve[0].f;
  const double last = curve.back().f / curve[curve.size() - 2].f;
  return first > 1.0 && std::fabs(first - last) < 1e-6 * first;
}

QChart* buildImpedanceChart(const ImpedanceData& data, bool logFrequency, const QString& title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->setAlignment(Qt::AlignBottom);
  QAbstractAxis* frequency = nullptr;
  if (logFrequency) {
    auto* axis = new QLogValueAxis;
    axis->setLabelFormat("%g");
    axis->setMinorTickCount(8);
    frequency = axis;
  } else {
    auto* axis = new QValueAxis;
    axis->setLabelFormat("%g");
    frequency = axis;
  }
  frequency->setTitleText(QStringLiteral("Частота, Гц"));
  auto* magnitudeAxis = new QLogValueAxis;
  magnitudeAxis->setTitleText(QStringLiteral("|Z|, Ом"));
  magnitudeAxis->setLabelFormat("%g");
  auto* phaseAxis = new QValueAxis;
  phaseAxis->setTitleText(QStringLiteral("Фаза Z, град"));
  phaseAxis->setRange(-90, 90);
  phaseAxis->setTickCount(7);
  chart->addAxis(frequency, Qt::AlignBottom);
  chart->addAxis(magnitudeAxis, Qt::AlignLeft);
  chart->addAxis(phaseAxis, Qt::AlignRight);

  QLineSeries* magnitude = curveSeries(data.curve, true);
  QLineSeries* phase = curveSeries(data.curve, false);
  phase->setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
  // All four series share the frequency axis. Only the phase line uses the right axis; both marker
  // sets use the magnitude axis.
  QAbstractSeries* series[] = {magnitude, phase, markers(data, true), markers(data, false)};
  for (QAbstractSeries* s : series) {
    chart->addSeries(s);
    s->attachAxis(frequency);
    s->attachAxis(s == phase ? static_cast<QAbstractAxis*>(phaseAxis) : magnitudeAxis);
  }
  // `low` uses 0 to mean "not yet set" and then keeps the smallest magnitude; all plotted
  // magnitudes are above 0. The range is widened by a factor of 1.5 on each side, so 2..500
  // becomes about 1.33..750. With no magnitude points, the axis keeps its default range.
  if (!data.curve.empty()) {
    frequency->setRange(data.curve.front().f, data.curve.back().f);
    double low = 0, high = 0;
    for (const QPointF& p : magnitude->points()) {
      low = low > 0 ? std::min(low, p.y()) : p.y();
      high = std::max(high, p.y());
    }
    if (low > 0) magnitudeAxis->setRange(low / 1.5, high * 1.5);
  }
  return chart;
}

// The chart lives inside the local scene, which deletes it on return. The painter's inner block
// closes so painting has finished before the image is written. The result is that of QImage::save.
bool saveImpedancePng(const ImpedanceData& data, bool logFrequency, const QString& title,
                      const QString& path, QSize size) {
  QGraphicsScene scene;
  QChart* chart = buildImpedanceChart(data, logFrequency, title);
  scene.addItem(chart);  // the scene owns the chart
  chart->setGeometry(QRectF(QPointF(0, 0), size));
  scene.setSceneRect(QRectF(QPointF(0, 0), size));
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
  }
  return image.save(path, "PNG");
}

}  // namespace frontend
