#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "core/message_boxes.h"

namespace ombrivale {

// A window that can hold work not yet saved: edits that its Save could
// write and that closing the window, or showing something else in it, would
// drop. The main window asks every window of the program through this, so it
// knows none of their classes.
class UnsavedWork {
 public:
  virtual ~UnsavedWork() = default;

  // The window holds work that its Save could write and that differs from
  // what was loaded, shown or last saved.
  virtual bool HoldsUnsavedWork() const = 0;
  // The user agreed that the work may go: what the window holds now counts
  // as saved, so nothing more is asked until the next edit.
  virtual void GiveUpUnsavedWork() = 0;
  // The user kept the work: the window comes to the front and is active.
  virtual void ShowKeptWork() = 0;
  // The question asked before the work goes with the window's closing.
  virtual std::string ClosingPrompt() const = 0;
};

// Work that is about to go, and the question asked about it.
struct WorkAtStake {
  UnsavedWork* work;
  std::string prompt;
};

// The one place that asks before work is dropped. Each window of `stakes`
// that holds work is asked about in turn (OK/Cancel, no title of its own).
// Cancel at any question ends the asking: that window is brought to the
// front and nothing is given up, so that every window keeps its work. When
// every question was answered OK, or none was needed, each window's work is
// given up and true comes back.
bool MayDropUnsavedWork(MessageBoxes& boxes, std::span<const WorkAtStake> stakes);
inline bool MayDropUnsavedWork(MessageBoxes& boxes, std::initializer_list<WorkAtStake> stakes) {
  return MayDropUnsavedWork(boxes, std::span<const WorkAtStake>(stakes.begin(), stakes.size()));
}

}  // namespace ombrivale
