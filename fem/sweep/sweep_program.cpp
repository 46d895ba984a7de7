#include "fem/sweep/sweep_program.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <thread>

#include "exchange/deck.h"
#include "exchange/fixed_reader.h"
#include "fem/memory_budget.h"
#include "fem/result_files.h"
#include "fem/sparse_factorisation.h"
#include "fem/sweep/frequency_processes.h"
#include "fem/sweep/frequency_system.h"
#include "fem/sweep/resonances.h"
#include "fem/sweep/sweep_request.h"

namespace fem {

using exchange::InputError;
using exchange::readSolverInput;
using exchange::SolverInput;
using exchange::writeTextFile;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point& start) {
  const auto now = Clock::now();
  const double s = std::chrono::duration<double>(now - start).count();
  start = now;
  return s;
}

void clearResults(const std::filesystem::path& folder) {
  writeTextFile(folder, kImpedanceFile, std::string());
  writeTextFile(folder, kResonanceFile, std::string());
  writeTextFile(folder, "DEFORM.TXT", std::string());
}

/// The response field at one frequency: the in-phase part (the amplitudes'
/// real parts, the field at t = 0 with the e^{jwt} convention) of every
/// node into DEFORM.TXT, as the harmonic programs write it. The tables are
/// not written, so the result reads as a harmonic run.
void writeResponse(const std::filesystem::path& folder, const FrequencySystem& system, double fHz) {
  const auto nodes = system.nodalResponse(2.0 * std::numbers::pi * fHz);
  std::string text;
  for (std::size_t n = 0; n < nodes.size(); ++n)
    text += deformLine(static_cast<int>(n) + 1, nodes[n][0].real(), nodes[n][1].real(),
                       nodes[n][2].real());
  writeTextFile(folder, "DEFORM.TXT", text);
  std::remove((folder / kImpedanceFile).c_str());
  std::remove((folder / kResonanceFile).c_str());
}

/// A frequency far above every eigenfrequency of the mesh (1e4 times the
/// largest sqrt(K_ii / M_ii)): there the displacements no longer follow the
/// field, and Q/V is the capacitance of the mechanically blocked body to
/// about 1e-8.
double blockingFrequency(const FrequencySystem& system) {
  return 1e4 * system.meshFrequencyScale() / (2.0 * std::numbers::pi);
}

/// Im(Y)/w: the capacitance the admittance stands for at frequency f.
double capacitance(const ImpedancePoint& p) {
  return p.Y.imag() / (2.0 * std::numbers::pi * p.f);
}

template <class T>
void sweepRange(const FrequencySystem& system, const std::vector<double>& f,
                std::vector<ImpedancePoint>& out, std::atomic<std::size_t>& next) {
  FrequencyWorkspace<T> work;
  std::vector<T> x;
  for (std::size_t i = next++; i < f.size(); i = next++)
    out[i] = {f[i], system.admittance(2.0 * std::numbers::pi * f[i], work, x)};
}

/// Threads (envelope path) or processes (sparse path) for the
/// frequencies; the sparse path's first frequency, solved before the
/// workers start, has the BLAS library on the cores.
int frequencyThreads(const FrequencySystem& system) {
  if (system.sparsePath()) applySolverThreads();
  return sweepThreads();
}

void run(const std::filesystem::path& folder, Geometry geometry, SweepReport& report) {
  auto clock = Clock::now();
  clearResults(folder);
  SolverInput deck = readSolverInput(folder);
  const SweepRequest request = readSweepRequest(folder);
  if (!request.materialLoss.empty() && request.materialLoss.size() != deck.materials.size())
    throw InputError("QLOSS.TXT", 1,
                     "the file holds " + std::to_string(request.materialLoss.size()) +
                         " loss factors for " + std::to_string(deck.materials.size()) +
                         " materials");
  const FrequencySystem system(deck, geometry, request);
  report.equations = system.equations();
  report.storedEntries = system.storedEntries();
  report.sparse = system.sparsePath();
  report.setupSeconds = secondsSince(clock);
  if (request.responseHz > 0.0) {
    writeResponse(folder, system, request.responseHz);
    return;
  }

  report.threads = frequencyThreads(system);
  // One complex (or real) matrix per thread: no more threads than the
  // memory holds matrices.
  const double perThread = system.workspaceBytes();
  if (const double available = availableMemoryBytes(); available > 0)
    report.threads =
        std::max(1, std::min(report.threads, static_cast<int>(available / perThread / 1.25)));
  checkMemoryFits(perThread, "для матрицы системы из " + std::to_string(system.storedEntries()) +
                                 " элементов");
  const std::vector<ImpedancePoint> curve =
      sweepAdmittance(system, request.frequencies(), report.threads);
  report.sweepSeconds = secondsSince(clock);

  ResonanceTable table;
  const std::vector<Bracket> brackets = bracketExtrema(curve);
  std::ostringstream console;  // the eigen passes' summaries are not shown
  table.pairs = significantPairs(
      refineResonances(deck, geometry, system.drivingPotential(), brackets, console));
  table.freeCapacitance = capacitance(curve.front());
  const double fBlocked = blockingFrequency(system);
  table.clampedCapacitance =
      capacitance({fBlocked, system.admittance(2.0 * std::numbers::pi * fBlocked)});
  report.resonanceSeconds = secondsSince(clock);

  writeTextFile(folder, kImpedanceFile, impedanceText(curve));
  writeTextFile(folder, kResonanceFile, resonanceText(table));
}

}  // namespace

int sweepThreads() {
  return std::min(solverThreads(), 64);
}

std::vector<ImpedancePoint> sweepAdmittance(const FrequencySystem& system,
                                            const std::vector<double>& f, int threads) {
  std::vector<ImpedancePoint> out(f.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    if (system.lossy())
      sweepRange<std::complex<double>>(system, f, out, next);
    else
      sweepRange<double>(system, f, out, next);
  };
  threads = std::max(1, std::min<int>(threads, static_cast<int>(f.size())));
  // The sequential sparse library keeps state shared between its
  // instances (two factorisations at once in one process fail): worker
  // processes instead of threads.
  if (system.sparsePath()) return sweepInProcesses(system, f, threads);
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return out;
}

int runSweepProgram(const std::filesystem::path& folder, Geometry geometry, std::ostream& errors,
                    SweepReport* report) {
  SweepReport local;
  try {
    run(folder, geometry, report ? *report : local);
    return 0;
  } catch (const RunRefused& e) {
    errors << e.what() << "\n";
  } catch (const InputError& e) {
    errors << "Input error: " << e.what() << "\n";
  } catch (const std::bad_alloc&) {
    errors << "Not enough memory for this model\n";
  } catch (const std::exception& e) {
    errors << "Error: " << e.what() << "\n";
  }
  try {
    clearResults(folder);
  } catch (const std::exception&) {
  }
  return 1;
}

}  // namespace fem
