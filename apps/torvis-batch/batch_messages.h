#pragma once
// The message sink of a batch run: every message is one line on standard
// error ("caption: text"); a question is printed with the answer "нет" and
// answered No, so a run never waits for anyone. Messages are also kept, so
// that the driver can tell whether a plug-in reported a failure.
#include <string>
#include <vector>

#include "platform/user_messages.h"

namespace batch {

class BatchMessages : public platform::UserMessages {
 public:
  struct Entry {
    std::string caption;
    std::string text;
  };
  void show(const std::string& caption, const std::string& text, Icon icon) override;
  bool ask(const std::string& caption, const std::string& text, Buttons buttons) override;

  /// Messages shown since the last call to clear().
  const std::vector<Entry>& shown() const { return shown_; }
  void clear() { shown_.clear(); }

 private:
  std::vector<Entry> shown_;
};

}  // namespace batch
