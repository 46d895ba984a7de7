#pragma once
// Ending a program on SIGTERM, SIGINT and SIGHUP without leaving the
// program it waits for behind. A job runner, a time limit or Ctrl+C stops
// the console driver with one of these; the solver program it started must
// end with it, before the driver releases the solvers folder to the next
// run.
//
// Once the handlers are installed, a signal that arrives while runAndWait
// waits for a program is only recorded: the wait ends that program (and
// whatever it started), waits for it and returns. A signal at any other
// moment ends this process at once with the signal's usual effect (nothing
// of ours is running then, and the kernel releases the folder lock).
namespace platform {

/// Installs the handlers; harmless to call again.
void installTerminationHandlers();

/// The signal recorded by the handlers, 0 when none came.
int terminationSignal();

/// Marks the stretch during which a program is being waited for, so that a
/// signal then is recorded rather than acted on.
class ChildWaitScope {
 public:
  ChildWaitScope();
  ~ChildWaitScope();
  ChildWaitScope(const ChildWaitScope&) = delete;
  ChildWaitScope& operator=(const ChildWaitScope&) = delete;
};

/// Ends this process as `signal` would have: the default action restored and
/// the signal raised again (the caller has released what it holds).
[[noreturn]] void endBySignal(int signal);

}  // namespace platform
