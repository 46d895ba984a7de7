#include "fem/sweep/frequency_processes.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <complex>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "fem/memory_budget.h"
#include "fem/sparse_factorisation.h"
#include "fem/sweep/frequency_system.h"

namespace fem {
namespace {

/// One solved point as a worker sends it.
struct PointRecord {
  std::uint64_t index;
  double re, im;
};

struct Worker {
  pid_t pid = -1;
  int fd = -1;  ///< read end of its pipe; -1 once it is closed
  std::string pending;
};

double angular(double fHz) {
  return 2.0 * std::numbers::pi * fHz;
}

bool writeAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

/// The body of worker `w` of `count`: the frequencies 1 + w, 1 + w + count,
/// ... into `fd`. Never returns.
template <class T>
[[noreturn]] void runWorker(const FrequencySystem& system, const std::vector<double>& f, int w,
                            int count, FrequencyWorkspace<T>& work, int fd) {
  int code = 0;
  try {
    applyOneSolverThread();
    std::vector<T> x;
    for (std::size_t i = 1 + static_cast<std::size_t>(w); i < f.size(); i += count) {
      const std::complex<double> y = system.admittance(angular(f[i]), work, x);
      const PointRecord record{i, y.real(), y.imag()};
      if (!writeAll(fd, &record, sizeof record)) {
        code = 1;
        break;
      }
    }
  } catch (...) {
    code = 1;
  }
  ::_exit(code);
}

/// How many processes to use: at most `wanted`, one per remaining point, and
/// as many as the available memory holds factorisations of `bytesEach`.
int processCount(int wanted, std::size_t remaining, double bytesEach) {
  int count = std::min<long long>(wanted, static_cast<long long>(remaining));
  if (const double available = availableMemoryBytes(); available > 0 && bytesEach > 0)
    count = std::min<long long>(count, static_cast<long long>(available / (1.25 * bytesEach)));
  return std::max(count, 1);
}

/// Reads the workers' pipes until every one is closed, storing the points.
void collect(std::vector<Worker>& workers, std::vector<ImpedancePoint>& out,
             std::vector<char>& done, const std::vector<double>& f) {
  for (;;) {
    std::vector<pollfd> open;
    std::vector<Worker*> owner;
    for (Worker& w : workers)
      if (w.fd >= 0) {
        open.push_back({w.fd, POLLIN, 0});
        owner.push_back(&w);
      }
    if (open.empty()) return;
    if (::poll(open.data(), open.size(), -1) < 0) {
      if (errno == EINTR) continue;
      for (Worker* w : owner) {
        ::close(w->fd);
        w->fd = -1;
      }
      return;
    }
    for (std::size_t k = 0; k < open.size(); ++k) {
      if (open[k].revents == 0) continue;
      Worker& w = *owner[k];
      char buffer[4096];
      const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ::close(w.fd);
        w.fd = -1;
        continue;
      }
      w.pending.append(buffer, static_cast<std::size_t>(n));
      std::size_t at = 0;
      for (; at + sizeof(PointRecord) <= w.pending.size(); at += sizeof(PointRecord)) {
        PointRecord r;
        std::memcpy(&r, w.pending.data() + at, sizeof r);
        if (r.index >= f.size()) continue;
        out[r.index] = {f[r.index], {r.re, r.im}};
        done[r.index] = 1;
      }
      w.pending.erase(0, at);
    }
  }
}

void waitFor(const std::vector<Worker>& workers) {
  for (const Worker& w : workers) {
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

template <class T>
std::vector<ImpedancePoint> sweepWith(const FrequencySystem& system, const std::vector<double>& f,
                                      int processes, int& started) {
  std::vector<ImpedancePoint> out(f.size());
  std::vector<char> done(f.size(), 0);
  if (f.empty()) return out;
  FrequencyWorkspace<T> work;
  std::vector<T> x;
  out[0] = {f[0], system.admittance(angular(f[0]), work, x)};
  done[0] = 1;

  const double factorBytes =
      work.sparse.factor ? 1e6 * work.sparse.factor->statistics().estimatedMegabytes : 0.0;
  const int count = processCount(processes, f.size() - 1, factorBytes + system.workspaceBytes());
  std::vector<Worker> workers;
  if (count > 1) {
    for (int w = 0; w < count; ++w) {
      int fds[2];
      if (::pipe(fds) != 0) break;
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(fds[0]);
        for (const Worker& earlier : workers) ::close(earlier.fd);
        runWorker(system, f, w, count, work, fds[1]);
      }
      ::close(fds[1]);
      if (pid < 0) {
        ::close(fds[0]);
        break;
      }
      workers.push_back({pid, fds[0], {}});
    }
    started = static_cast<int>(workers.size());
    collect(workers, out, done, f);
    waitFor(workers);
  }
  // Whatever no worker delivered (none started, or one failed) is solved
  // here.
  for (std::size_t i = 1; i < f.size(); ++i)
    if (!done[i]) out[i] = {f[i], system.admittance(angular(f[i]), work, x)};
  return out;
}

}  // namespace

std::vector<ImpedancePoint> sweepInProcesses(const FrequencySystem& system,
                                             const std::vector<double>& f, int processes,
                                             int* workersStarted) {
  int started = 0;
  std::vector<ImpedancePoint> out =
      system.lossy() ? sweepWith<std::complex<double>>(system, f, processes, started)
                     : sweepWith<double>(system, f, processes, started);
  if (workersStarted) *workersStarted = started;
  return out;
}

}  // namespace fem
