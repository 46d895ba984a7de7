#include "fem/sweep/sweep_request.h"

#include <cmath>

#include "exchange/deck.h"
#include "exchange/fixed_reader.h"
#include "platform/caseless_file.h"

namespace fem {

using exchange::FixedReader;
using exchange::formatI;
using exchange::formatR;
using exchange::kLineEnd;

namespace {

double readReal(FixedReader& in, const std::string& what) {
  const double v = in.readReals(1, what, 21, 0)[0];
  if (!std::isfinite(v)) in.fail(what + " is not a finite number");
  return v;
}

}  // namespace

std::vector<double> SweepRequest::frequencies() const {
  std::vector<double> f(points);
  for (int i = 0; i < points; ++i) {
    const double t = points == 1 ? 0.0 : static_cast<double>(i) / (points - 1);
    f[i] = logarithmic ? fStart * std::pow(fEnd / fStart, t) : fStart + (fEnd - fStart) * t;
  }
  if (points > 1) f.back() = fEnd;
  return f;
}

double SweepRequest::lossFactor(int m) const {
  if (m < static_cast<int>(materialLoss.size()) && materialLoss[m] > 0.0) return materialLoss[m];
  return Qm > 0.0 ? 1.0 / Qm : 0.0;
}

bool SweepRequest::lossy() const {
  bool any = Qm > 0.0 || tanDelta > 0.0;
  for (double l : materialLoss) any = any || l > 0.0;
  return any;
}

SweepRequest readSweepRequest(const std::filesystem::path& folder) {
  FixedReader in(folder, "SWEEP.TXT");
  SweepRequest r;
  r.fStart = readReal(in, "the start frequency in Hz");
  if (!(r.fStart > 0.0)) in.fail("the start frequency must be above 0 Hz");
  r.fEnd = readReal(in, "the end frequency in Hz");
  if (!(r.fEnd > r.fStart)) in.fail("the end frequency must lie above the start frequency");
  r.points = in.readIntegers(1, "the number of points (I5)")[0];
  if (r.points < 2 || r.points > 100000) in.fail("the number of points must lie in 2..100000");
  const int spacing = in.readIntegers(1, "the spacing (I5: 0 linear, 1 logarithmic)")[0];
  if (spacing != 0 && spacing != 1) in.fail("the spacing must be 0 (linear) or 1 (logarithmic)");
  r.logarithmic = spacing == 1;
  r.Qm = readReal(in, "the mechanical quality factor Qm");
  if (r.Qm < 0.0) in.fail("the quality factor Qm must not be negative (0: no loss)");
  r.tanDelta = readReal(in, "the dielectric loss tangent");
  if (r.tanDelta < 0.0 || r.tanDelta >= 1.0)
    in.fail("the dielectric loss tangent must lie in [0, 1)");
  r.depth = readReal(in, "the depth of the body in m");
  if (!(r.depth > 0.0)) in.fail("the depth of the body must be above 0");
  if (!in.atEnd()) {
    r.responseHz = readReal(in, "the frequency of the response field in Hz");
    if (r.responseHz < 0.0) in.fail("the frequency of the response field must not be negative");
  }
  if (platform::findCaseless(folder, "QLOSS.TXT")) {
    FixedReader q(folder, "QLOSS.TXT");
    while (!q.atEnd()) {
      const double l = readReal(q, "a material's loss factor 1/Qm");
      if (l < 0.0 || l >= 1.0) q.fail("a material's loss factor 1/Qm must lie in [0, 1)");
      r.materialLoss.push_back(l);
    }
  }
  return r;
}

std::string sweepRequestText(const SweepRequest& r) {
  std::string t;
  t += formatR(r.fStart) + kLineEnd;
  t += formatR(r.fEnd) + kLineEnd;
  t += formatI(r.points, 5) + kLineEnd;
  t += formatI(r.logarithmic ? 1 : 0, 5) + kLineEnd;
  t += formatR(r.Qm) + kLineEnd;
  t += formatR(r.tanDelta) + kLineEnd;
  t += formatR(r.depth) + kLineEnd;
  if (r.responseHz > 0.0) t += formatR(r.responseHz) + kLineEnd;
  return t;
}

}  // namespace fem
