#include "fem/memory_budget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace fem {
namespace {

/// MemAvailable of /proc/meminfo in bytes; 0 when it cannot be read.
double memAvailable() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("MemAvailable:", 0) != 0) continue;
    std::istringstream fields(line.substr(13));
    double kib = 0;
    if (fields >> kib) return kib * 1024.0;
  }
  return 0.0;
}

double physicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0.0;
  return static_cast<double>(pages) * static_cast<double>(pageSize);
}

/// Room left below the address-space limit; 0 when there is no limit.
double addressSpaceRoom() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0.0;
  double used = 0.0;
  std::ifstream in("/proc/self/statm");
  double pages = 0;
  if (in >> pages) used = pages * static_cast<double>(sysconf(_SC_PAGE_SIZE));
  return std::max(1.0, static_cast<double>(limit.rlim_cur) - used);
}

std::string megabytes(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", bytes / (1024.0 * 1024.0));
  return text;
}

}  // namespace

double availableMemoryBytes() {
  double available = memAvailable();
  if (available <= 0.0) available = physicalMemory();
  const double room = addressSpaceRoom();
  if (room > 0.0) available = available > 0.0 ? std::min(available, room) : room;
  return available;
}

void checkMemoryFits(double bytes, const std::string& what) {
  const double available = availableMemoryBytes();
  if (available <= 0.0 || bytes <= available) return;
  throw RunRefused("модель слишком велика для памяти машины: " + what + " нужно около " +
                   megabytes(bytes) + " МБ, доступно " + megabytes(available) + " МБ");
}

}  // namespace fem
