#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/message_boxes.h"

namespace ombrivale::testing {

// Records every message box and answers OK/Cancel boxes from a script
// (OK when the script is empty).
class RecordingMessageBoxes : public MessageBoxes {
 public:
  struct Shown {
    std::string prompt;
    std::optional<std::string> title;
    MessageButtons buttons;
  };

  MessageAnswer Show(const std::string& prompt, const std::optional<std::string>& title,
                     MessageButtons buttons) override {
    shown.push_back({prompt, title, buttons});
    // An OK-only box leaves the queue alone, so a script lists answers just for the boxes that
    // ask.
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    if (answers.empty()) return MessageAnswer::Ok;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  void AnswerNext(MessageAnswer answer) { answers.push_back(answer); }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> out;
    for (const auto& s : shown) out.push_back(s.prompt);
    return out;
  }
  // The prompts of the OK/Cancel questions shown, in order.
  std::vector<std::string> Questions() const {
    std::vector<std::string> out;
    for (const auto& s : shown)
      if (s.buttons == MessageButtons::OkCancel) out.push_back(s.prompt);
    return out;
  }
  void Clear() { shown.clear(); }

  std::vector<Shown> shown;
  std::deque<MessageAnswer> answers;
};

}  // namespace ombrivale::testing
