#pragma once
// The impedance curve of a frequency response as a chart: |Z| on a
// logarithmic axis (left) and the phase of Z in degrees (right) against the
// frequency (logarithmic or linear axis), with the resonance (fr) and
// antiresonance (fa) of each pair marked on the |Z| curve. Used by the
// plot window and, rendered into a picture, by the batch driver.
#include <QSize>
#include <QString>
#include <vector>

#include "fem/sweep/sweep_tables.h"

class QChart;

namespace frontend {

struct ImpedanceData {
  std::vector<fem::ImpedancePoint> curve;
  fem::ResonanceTable table;
};

/// Object names of the chart's series, for the window and its tests.
inline constexpr const char* kMagnitudeSeries = "absZ";
inline constexpr const char* kPhaseSeries = "phaseZ";
inline constexpr const char* kResonanceMarkers = "fr";
inline constexpr const char* kAntiresonanceMarkers = "fa";

/// A new chart (owned by the caller) of `data`.
QChart* buildImpedanceChart(const ImpedanceData& data, bool logFrequency, const QString& title);

/// |Z| of the curve at frequency f: log|Z| interpolated linearly between
/// the neighbouring points (the ends outside the curve).
double magnitudeAt(const std::vector<fem::ImpedancePoint>& curve, double f);

/// Whether the curve's frequencies are spaced logarithmically (a constant
/// ratio): such a curve is drawn on a logarithmic frequency axis.
bool logarithmicSpacing(const std::vector<fem::ImpedancePoint>& curve);

/// Renders the chart into a PNG file; false when it cannot be written.
/// Needs a QApplication.
bool saveImpedancePng(const ImpedanceData& data, bool logFrequency, const QString& title,
                      const QString& path, QSize size = QSize(1000, 650));

}  // namespace frontend
