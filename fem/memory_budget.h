#pragma once
// What a run may allocate: the memory this machine still has available
// (MemAvailable of /proc/meminfo, the physical memory when that cannot be
// read), never more than the process's address-space limit (ulimit -v).
// The programs estimate their large arrays before allocating them and
// refuse a model that cannot fit, naming the estimate, instead of failing
// half-way through a run.
#include <stdexcept>
#include <string>

namespace fem {

/// A request the program refuses before computing; what() is the reason in
/// the user's words (UTF-8), printed on standard error.
class RunRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Bytes the process may still allocate; 0 when nothing can be found out.
double availableMemoryBytes();

/// Throws RunRefused when `bytes` (the estimate of `what`) exceed the
/// available memory.
void checkMemoryFits(double bytes, const std::string& what);

}  // namespace fem
