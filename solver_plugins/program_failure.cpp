#include "solver_plugins/program_failure.h"

#include <signal.h>
#include <sys/statvfs.h>

#include <limits>

namespace solver_plugins {

std::string signalMeaning(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "нарушение доступа к памяти";
    case SIGBUS:
      return "ошибка обращения к памяти";
    case SIGABRT:
      return "аварийный останов";
    case SIGFPE:
      return "арифметическая ошибка";
    case SIGILL:
      return "недопустимая команда процессора";
    case SIGKILL:
      return "принудительное завершение; так система поступает и при нехватке памяти";
    case SIGTERM:
      return "завершение по запросу";
    case SIGINT:
      return "прерывание";
    case SIGHUP:
      return "обрыв связи с терминалом";
    case SIGXFSZ:
      return "превышен допустимый размер файла";
    case SIGPIPE:
      return "запись в закрытый канал";
    default:
      return "";
  }
}

std::string describeFailure(const FailedRun& run) {
  using Kind = platform::ProgramEnd::Kind;
  const std::string head = "Ошибка выполнения: ";
  const std::string program = "программа расчёта " + run.program;
  const std::string because = run.reason.empty() ? "" : "\n" + run.reason;
  if (run.end.kind == Kind::CannotStart)
    return head + "не удаётся запустить программу расчёта " + run.program +
           " (её нет в папке решателей или её нельзя запускать).";
  if (run.diskFull)
    return head + "в папке решателей не осталось места на диске; " + program +
           " не смогла записать свои файлы." + because;
  if (run.end.kind == Kind::Signalled) {
    const std::string meaning = signalMeaning(run.end.signal);
    return head + program + " аварийно остановлена сигналом " + std::to_string(run.end.signal) +
           (meaning.empty() ? "" : " (" + meaning + ")") + "." + because;
  }
  if (run.reason.empty())
    return head + program + " завершилась с кодом " + std::to_string(run.end.code) +
           ", не сообщив причины.";
  return head + program + " отказалась считать задачу:" + because;
}

std::uint64_t freeDiskBytes(const std::string& folder) {
  struct statvfs fs {};
  if (::statvfs(folder.c_str(), &fs) != 0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

}  // namespace solver_plugins
