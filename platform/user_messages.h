#pragma once
// How code without windows talks to the user: a message with an OK button,
// or a question. The interactive program implements it with message boxes,
// the batch driver prints to standard error and answers questions with their
// default, tests record what was said.
#include <string>
#include <vector>

namespace platform {

class UserMessages {
 public:
  enum class Icon { None, Information, Warning, Error };
  enum class Buttons { OkCancel, YesNo };
  virtual ~UserMessages() = default;

  /// Shows `text` under `caption` with an OK button and waits for it.
  virtual void show(const std::string& caption, const std::string& text,
                    Icon icon = Icon::None) = 0;
  /// Asks a question; true for OK or Yes.
  virtual bool ask(const std::string& caption, const std::string& text,
                   Buttons buttons = Buttons::OkCancel) = 0;
};

/// Writes every message to standard error and answers every question with
/// the given default: for programs and runs without a window.
class ConsoleMessages : public UserMessages {
 public:
  explicit ConsoleMessages(bool answer = false) : answer_(answer) {}
  void show(const std::string& caption, const std::string& text, Icon icon) override;
  bool ask(const std::string& caption, const std::string& text, Buttons buttons) override;

 private:
  bool answer_;
};

/// Records every message and answers questions from a queue (then with the
/// default): for tests.
class RecordingMessages : public UserMessages {
 public:
  struct Entry {
    std::string caption;
    std::string text;
    bool question = false;
  };
  explicit RecordingMessages(bool defaultAnswer = false) : defaultAnswer_(defaultAnswer) {}
  void show(const std::string& caption, const std::string& text, Icon icon) override {
    entries.push_back({caption, text, false});
  }
  bool ask(const std::string& caption, const std::string& text, Buttons buttons) override {
    entries.push_back({caption, text, true});
    if (!answers.empty()) {
      bool a = answers.front();
      answers.erase(answers.begin());
      return a;
    }
    return defaultAnswer_;
  }
  std::vector<Entry> entries;
  std::vector<bool> answers;  ///< answers given to the next questions, in order

 private:
  bool defaultAnswer_;
};

/// The process-wide message sink through which plug-ins and host logic
/// report to the user. The interactive program installs its message boxes at
/// start-up; until something is installed messages go to standard error.
UserMessages& messageSink();
/// Installs a sink (not owned; must outlive its use); nullptr restores the
/// console sink.
void setMessageSink(UserMessages* sink);

}  // namespace platform
