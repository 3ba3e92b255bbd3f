/*
 * Checks the recorded messages against one expected question and gathers every mismatch into a
 * single failure text.
 */
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "support/recording_message_boxes.h"

namespace ombrivale::testing {

// One message and no other was shown: the OK/Cancel question `prompt`,
// without a title.
inline ::testing::AssertionResult AskedOnce(const RecordingMessageBoxes& boxes, const std::string& prompt) {
  // Must come first: with no message recorded there would be no shown[0] to read.
  if (boxes.shown.size() != 1u)
    return ::testing::AssertionFailure() << boxes.shown.size() << " messages shown; one question, and no other message";
  const RecordingMessageBoxes::Shown& shown = boxes.shown[0];
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  if (shown.prompt != prompt) result = ::testing::AssertionFailure() << "asked \"" << shown.prompt << "\"";
  if (shown.buttons != MessageButtons::OkCancel) {
    // Only a result that is still a success is replaced, so a wrong prompt reported above keeps
    // its text and this one is added to it.
    if (result) result = ::testing::AssertionFailure();
    result << "; not an OK/Cancel question";
  }
  if (shown.title.has_value()) {
    if (result) result = ::testing::AssertionFailure();
    result << "; titled \"" << *shown.title << "\"";
  }
  if (!result) result << " (the question expected: \"" << prompt << "\")";
  return result;
}

}  // namespace ombrivale::testing
