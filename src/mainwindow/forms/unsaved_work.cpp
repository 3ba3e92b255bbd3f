/*
 * Questions come in a first pass and giving up in a second, so a late Cancel finds earlier windows
 * unchanged.
 */
#include "mainwindow/forms/unsaved_work.h"

namespace ombrivale {

bool MayDropUnsavedWork(MessageBoxes& boxes, std::span<const WorkAtStake> stakes) {
  for (const WorkAtStake& stake : stakes) {
    if (stake.work == nullptr || !stake.work->HoldsUnsavedWork()) continue;
    if (!boxes.Confirm(stake.prompt)) {
      stake.work->ShowKeptWork();
      return false;
    }
  }
  // Also reaches windows that held no unsaved work and were never asked about.
  for (const WorkAtStake& stake : stakes)
    if (stake.work != nullptr) stake.work->GiveUpUnsavedWork();
  return true;
}

}  // namespace ombrivale
