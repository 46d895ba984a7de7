#include "batch_messages.h"

#include <cstdio>

#include "batch_language.h"

namespace batch {

namespace {
/// Message texts may hold line breaks ("\r\n"); a batch line shows them as blanks.
std::string oneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    line += c == '\n' ? ' ' : c;
  }
  return line;
}
}  // namespace

void BatchMessages::show(const std::string& caption, const std::string& text, Icon) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), oneLine(text).c_str());
  std::fflush(stderr);
  shown_.push_back({caption, text});
}

bool BatchMessages::ask(const std::string& caption, const std::string& text, Buttons) {
  std::fprintf(stderr, "%s: %s — %s\n", caption.c_str(), oneLine(text).c_str(),
               say("нет (пакетный режим)").c_str());
  std::fflush(stderr);
  return false;
}

}  // namespace batch
