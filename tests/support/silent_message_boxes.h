#pragma once

#include <optional>
#include <string>

#include "core/message_boxes.h"

namespace ombrivale::testing {

// Answers every question with OK and shows nothing; for benchmarks, where
// recording each box would be part of what is measured.
class SilentMessageBoxes : public MessageBoxes {
 public:
  MessageAnswer Show(const std::string&, const std::optional<std::string>&, MessageButtons) override {
    return MessageAnswer::Ok;
  }
};

}  // namespace ombrivale::testing
