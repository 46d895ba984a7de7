#include "run_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "batch_language.h"
#include "exchange/number_forms.h"
#include "solver_plugins/param_files.h"
#include "triangulator/mesh_options_file.h"

namespace batch {
namespace {

namespace fs = std::filesystem;
namespace sp = solver_plugins;

std::optional<double> number(const std::string& text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool fail(std::string& error, const std::string& text) {
  error = text;
  return false;
}

/// The plug-in's name without ".slv", in lower case.
std::string pluginStem(std::string file) {
  std::transform(file.begin(), file.end(), file.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (file.size() > 4 && file.compare(file.size() - 4, 4, ".slv") == 0) file.resize(file.size() - 4);
  return file;
}

double angular(double hz) {
  return 2 * M_PI * hz;
}

[[noreturn]] void mismatch(const std::string& option, const std::string& solver,
                           const std::string& what) {
  throw SettingMismatch{say("ключ %1 %2 (решатель задачи: %3)", {option, say(what), solver})};
}

void applyMeshSettings(const RunSettings& s, const fs::path& folder, const std::string& mesher) {
  if (!s.elementArea && !s.minAngle) return;
  if (pluginStem(mesher) != "meshgen")
    mismatch(s.elementArea ? "--element-area" : "--min-angle", mesher,
             "относится только к триангулятору meshgen.slv");
  const std::string path = (folder / mesher::kOptionsFileName).string();
  mesher::MeshOptions options = mesher::readMeshOptions(path).options;
  if (s.elementArea) options.defaultMaxArea = *s.elementArea;
  if (s.minAngle) options.minAngleDeg = *s.minAngle;
  mesher::writeMeshOptions(path, options);
}

void applyFrequency(double omega, const fs::path& folder, const std::string& kind) {
  if (kind == "planeharm") {
    auto p = sp::readPlaneHarmParams(folder).value_or(sp::PlaneHarmParams{});
    p.frequency = exchange::formatR(omega);
    sp::writePlaneHarmParams(folder, p);
  } else if (kind == "axisharm") {
    auto p = sp::readAxisHarmParams(folder).value_or(sp::AxisHarmParams{});
    p.frequency = exchange::formatR(omega);
    sp::writeAxisHarmParams(folder, p);
  } else {  // axisstatic: line 3 of solver.ini
    const sp::SolverIni ini = sp::readSolverIni(folder);
    sp::writeLines(folder / sp::kSolverIniFile,
                   {exchange::formatN(ini.scheme), "0", exchange::formatR(omega)});
  }
}

/// The frequency-response settings into the sweep parameter file of
/// planefreq or axisfreq.
void applySweepSettings(const RunSettings& s, const fs::path& folder, const std::string& solver) {
  const std::string kind = pluginStem(solver);
  const bool plane = kind == "planefreq";
  if (!plane && kind != "axisfreq")
    mismatch(s.sweep ? "--sweep" : s.qm ? "--qm" : s.tanDelta ? "--tan-delta" : "--depth", solver,
             "относится к задачам о частотной характеристике");
  if (s.depth && !plane) mismatch("--depth", solver, "относится к плоской задаче");
  sp::SweepParams p;
  sp::readSweepParams(folder, plane, p);
  if (s.sweep) {
    p.fStart = s.sweep->startHz;
    p.fEnd = s.sweep->endHz;
    p.points = s.sweep->points;
    p.spacing = s.sweep->logarithmic ? 1 : 0;
  }
  if (s.qm) p.Qm = *s.qm;
  if (s.tanDelta) p.tanDelta = *s.tanDelta;
  if (s.depth) p.depth = *s.depth;
  if (s.planeStress) p.variant = *s.planeStress ? 1 : 0;
  sp::writeSweepParams(folder, plane, p);
}

/// The factorisation path into the parameter file of the task's solver
/// plug-in, where its options window keeps it.
void applyFactorisation(int method, const fs::path& folder, const std::string& solver) {
  const std::string kind = pluginStem(solver);
  if (kind == "planeharm") {
    auto p = sp::readPlaneHarmParams(folder).value_or(sp::PlaneHarmParams{});
    p.method = method;
    sp::writePlaneHarmParams(folder, p);
  } else if (kind == "axisharm") {
    auto p = sp::readAxisHarmParams(folder).value_or(sp::AxisHarmParams{});
    p.method = method;
    sp::writeAxisHarmParams(folder, p);
  } else if (kind == "axisstatic") {
    auto p = sp::readAxisStaticParams(folder).value_or(sp::AxisStaticParams{1, 3});
    p.method = method;
    sp::writeAxisStaticParams(folder, p);
  } else if (kind == "planemodes" || kind == "axismodes") {
    sp::EigenSearchParams p;
    sp::readEigenSearchParams(folder, p);
    p.method = method;
    sp::writeEigenSearchParams(folder, p);
  } else if (kind == "planefreq" || kind == "axisfreq") {
    const bool plane = kind == "planefreq";
    sp::SweepParams p;
    sp::readSweepParams(folder, plane, p);
    p.method = method;
    sp::writeSweepParams(folder, plane, p);
  } else {
    mismatch("--solver", solver,
             "относится к статическим и гармоническим задачам, задачам на собственные частоты и "
             "частотным характеристикам");
  }
}

void applySolverSettings(const RunSettings& s, const fs::path& folder, const std::string& solver) {
  const std::string kind = pluginStem(solver);
  // First: the settings below rewrite the same files and keep what they read.
  if (s.factorisation) applyFactorisation(*s.factorisation, folder, solver);
  if (s.sweepSettings() || (s.planeStress && kind == "planefreq")) {
    applySweepSettings(s, folder, solver);
    if (kind == "planefreq" || kind == "axisfreq") return;
  }
  const bool harmonic = kind == "planeharm" || kind == "axisharm" || kind == "axisstatic";
  const bool eigen = kind == "planemodes" || kind == "axismodes";
  if (s.frequencyHz) {
    if (!harmonic) mismatch("--frequency", solver, "относится к статическим и гармоническим задачам");
    applyFrequency(angular(*s.frequencyHz), folder, kind);
  }
  if (s.planeStress) {
    if (kind != "planeharm")
      mismatch(*s.planeStress ? "--plane-stress" : "--plane-strain", solver,
               "относится к плоским гармонической задаче и задаче о частотной характеристике");
    auto p = sp::readPlaneHarmParams(folder).value_or(sp::PlaneHarmParams{});
    p.variant = *s.planeStress ? 1 : 0;
    sp::writePlaneHarmParams(folder, p);
  }
  if (s.modes || s.shiftHz || s.rangeHz) {
    if (!eigen)
      mismatch(s.modes ? "--modes" : s.shiftHz ? "--shift" : "--range", solver,
               "относится к задачам на собственные частоты");
    sp::EigenSearchParams p;
    sp::readEigenSearchParams(folder, p);
    if (s.modes) {
      p.eigenCount = *s.modes;
      p.maxEigenvalues = std::max(p.maxEigenvalues, *s.modes);
    }
    if (s.shiftHz) p.shift = angular(*s.shiftHz);
    if (s.rangeHz) {
      p.searchMode = 1;
      p.w1 = angular(s.rangeHz->first);
      p.w2 = angular(s.rangeHz->second);
    }
    sp::writeEigenSearchParams(folder, p);
  }
}

}  // namespace

bool isSettingWithValue(const std::string& option) {
  return option == "--element-area" || option == "--min-angle" || option == "--frequency" ||
         option == "--solver" ||
         option == "--modes" || option == "--shift" || option == "--range" ||
         option == "--sweep" || option == "--qm" || option == "--tan-delta" || option == "--depth";
}

namespace {

/// --sweep START:END:POINTS or START:END:POINTS:log.
bool takeSweep(const std::string& value, RunSettings& s, std::string& error) {
  std::vector<std::string> parts;
  for (std::size_t from = 0;;) {
    const std::size_t colon = value.find(':', from);
    parts.push_back(value.substr(from, colon == std::string::npos ? colon : colon - from));
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  const bool log = parts.size() == 4 && parts[3] == "log";
  const auto f0 = parts.size() >= 3 ? number(parts[0]) : std::nullopt;
  const auto f1 = parts.size() >= 3 ? number(parts[1]) : std::nullopt;
  const auto n = parts.size() >= 3 ? number(parts[2]) : std::nullopt;
  if ((parts.size() != 3 && !log) || !f0 || !f1 || !n || *f0 <= 0 || *f1 <= *f0 || *n < 2 ||
      *n > 100000 || *n != std::floor(*n))
    return fail(error, say("--sweep ждёт НАЧАЛО:КОНЕЦ:ТОЧЕК или НАЧАЛО:КОНЕЦ:ТОЧЕК:log (частоты в "
                           "герцах, 0 < НАЧАЛО < КОНЕЦ, от 2 до 100000 точек), а не \"%1\"",
                           {value}));
  s.sweep = RunSettings::Sweep{*f0, *f1, static_cast<int>(*n), log};
  return true;
}

}  // namespace

bool takeSettingValue(const std::string& option, const std::string& value, RunSettings& s,
                      std::string& error) {
  if (option == "--sweep") return takeSweep(value, s, error);
  if (option == "--solver") {
    const char* const paths[] = {"auto", "envelope", "sparse"};
    for (int k = 0; k < 3; ++k)
      if (value == paths[k]) {
        s.factorisation = k;
        return true;
      }
    return fail(error, say("--solver ждёт auto, envelope или sparse, а не \"%1\"", {value}));
  }
  if (option == "--range") {
    const auto colon = value.find(':');
    const auto f1 = colon == std::string::npos ? std::nullopt : number(value.substr(0, colon));
    const auto f2 = colon == std::string::npos ? std::nullopt : number(value.substr(colon + 1));
    if (!f1 || !f2 || *f1 < 0 || *f2 <= *f1)
      return fail(error, say("--range ждёт F1:F2 в герцах, 0 <= F1 < F2, а не \"%1\"", {value}));
    s.rangeHz = std::make_pair(*f1, *f2);
    return true;
  }
  if (option == "--modes") {
    const auto v = number(value);
    if (!v || *v < 1 || *v > 99999 || *v != std::floor(*v))
      return fail(error, say("--modes ждёт целое число от 1 до 99999, а не \"%1\"", {value}));
    s.modes = static_cast<int>(*v);
    return true;
  }
  const auto v = number(value);
  if (option == "--element-area") {
    if (!v || *v <= 0)
      return fail(error, say("--element-area ждёт положительное число, а не \"%1\"", {value}));
    s.elementArea = *v;
  } else if (option == "--min-angle") {
    if (!v || *v < mesher::kMinAngleLowest || *v > mesher::kMinAngleHighest)
      return fail(error, say("--min-angle ждёт угол в градусах от 1 до 33, а не \"%1\"", {value}));
    s.minAngle = *v;
  } else if (option == "--frequency") {
    if (!v || *v < 0)
      return fail(error,
                  say("--frequency ждёт частоту в герцах, не меньше 0, а не \"%1\"", {value}));
    s.frequencyHz = *v;
  } else if (option == "--qm") {
    if (!v || *v < 0)
      return fail(error, say("--qm ждёт добротность не меньше 0 (0 — без потерь), а не \"%1\"",
                             {value}));
    s.qm = *v;
  } else if (option == "--tan-delta") {
    if (!v || *v < 0 || *v >= 1)
      return fail(error, say("--tan-delta ждёт тангенс угла потерь от 0 до 1, а не \"%1\"", {value}));
    s.tanDelta = *v;
  } else if (option == "--depth") {
    if (!v || *v <= 0)
      return fail(error, say("--depth ждёт толщину тела в метрах, больше 0, а не \"%1\"", {value}));
    s.depth = *v;
  } else if (option == "--shift") {
    if (!v || *v < 0)
      return fail(error, say("--shift ждёт частоту в герцах, не меньше 0, а не \"%1\"", {value}));
    s.shiftHz = *v;
  } else {
    return fail(error, say("неизвестный ключ %1 (см. --help)", {option}));
  }
  return true;
}

void applySettings(const RunSettings& settings, const std::string& workFolder,
                   const std::string& triangulator, const std::string& solver) {
  applyMeshSettings(settings, workFolder, triangulator);
  applySolverSettings(settings, workFolder, solver);
}

}  // namespace batch
