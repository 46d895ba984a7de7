/*
 * Provides the console implementation of UserMessages and the process-wide sink lookup.
 * messageSink returns whatever setMessageSink last installed, and falls back to a lazily built
 * console sink when nothing is installed.
 */
#include "platform/user_messages.h"

#include <cstdio>

namespace platform {

// The icon is ignored; the message is just a line on standard error.
void ConsoleMessages::show(const std::string& caption, const std::string& text, Icon) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

bool ConsoleMessages::ask(const std::string& caption, const std::string& text, Buttons) {
  std::fprintf(stderr, "%s: %s [%s]\n", caption.c_str(), text.c_str(), answer_ ? "yes" : "no");
  return answer_;
}

namespace {
ConsoleMessages& consoleSink() {
  // A function-local static, built on its first use only.
  static ConsoleMessages sink;
  return sink;
}
UserMessages* installedSink = nullptr;
}  // namespace

UserMessages& messageSink() {
  return installedSink ? *installedSink : consoleSink();
}

void setMessageSink(UserMessages* sink) {
  installedSink = sink;
}

}  // namespace platform
