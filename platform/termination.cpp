#include "platform/termination.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace platform {
namespace {

// Process-wide by nature: a signal handler can reach nothing else. Both are
// lock-free atomics, safe to touch from the handler.
std::atomic<int> recordedSignal{0};
std::atomic<int> childWaits{0};

static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onTerminationSignal(int signal) {
  recordedSignal.store(signal);
  if (childWaits.load() > 0) return;  // the wait ends the program and returns
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

void installTerminationHandlers() {
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGINT, SIGHUP}) {
    // A signal our parent chose to ignore (Ctrl+C for a job started in the
    // background) stays ignored.
    struct sigaction current {};
    if (::sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &action, nullptr);
  }
}

int terminationSignal() {
  return recordedSignal.load();
}

ChildWaitScope::ChildWaitScope() {
  childWaits.fetch_add(1);
}

ChildWaitScope::~ChildWaitScope() {
  childWaits.fetch_sub(1);
}

void endBySignal(int signal) {
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  std::_Exit(128 + signal);  // the signal was blocked or ignored by our parent
}

}  // namespace platform
