#pragma once

#include <optional>
#include <string>

namespace ombrivale {

enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok, Cancel };

// The message boxes of the system: a prompt, a title (or none: the box then
// carries the program's own title) and the buttons; the answer comes back.
// The GUI shows real boxes; tests record the prompts and script the answers.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual MessageAnswer Show(const std::string& prompt, const std::optional<std::string>& title,
                             MessageButtons buttons) = 0;

  void Inform(const std::string& prompt, const std::optional<std::string>& title) {
    Show(prompt, title, MessageButtons::Ok);
  }
  bool Confirm(const std::string& prompt, const std::optional<std::string>& title = std::nullopt) {
    return Show(prompt, title, MessageButtons::OkCancel) == MessageAnswer::Ok;
  }
};

}  // namespace ombrivale
