#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/image_file.h"
#include "core/image_journal.h"
#include "core/image_opening.h"
#include "support/faulty_file_operations.h"
#include "support/image/synthetic_image.h"
#include "support/recording_message_boxes.h"

namespace ombrivale::testing {

// A save run on a freshly opened image; true when it reported success. It
// edits what it needs in memory first (its file calls are counted from its
// start) and answers OK to every question.
using SaveRun = std::function<bool(ImageFile& image, MessageBoxes& boxes)>;

// Kills a child process at call n of `save` for each n from 1 to `calls`:
// `reset` puts the files back before each run, the child opens the image at
// `path` and runs the save until the kill, and `judge` then tells what the
// files hold for call n: 0 the old content, 1 the new one, -1 (a failure
// already reported) anything else. A kill before the save is synced leaves
// the old content, one after it is finished the new one.
inline void KillAtEachCall(int calls, const std::function<void()>& reset, const std::string& path,
                           const SaveRun& save, const std::function<int(int n)>& judge) {
  int sawOld = 0, sawNew = 0;
  for (int n = 1; n <= calls; ++n) {
    reset();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FaultyFileOperations ops;
      ImageFile image(ops);
      if (!image.Open(path)) _exit(1);
      ops.EndAtCall(n);
      RecordingMessageBoxes boxes;
      save(image, boxes);
      _exit(2);  // the save ended before call n
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == FaultyFileOperations::kEndedStatus)
        << "the child did not stop at call " << n;
    const int outcome = judge(n);
    sawOld += outcome == 0;
    sawNew += outcome == 1;
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

// Drives one save through every point of its file calls: the image at `path`
// holds `before`; the save turns it into exactly one other content. After a
// kill or a failure at any call, opening the file (with a left journal put
// back) must give exactly the old bytes or exactly the new ones.
class SaveCrashPoints {
 public:
  SaveCrashPoints(std::string path, std::vector<std::uint8_t> before, SaveRun save)
      : path_(std::move(path)), before_(std::move(before)), save_(std::move(save)) {}

  // Runs the save once without faults; the calls it made and what it wrote.
  void Measure() {
    Reset();
    FaultyFileOperations ops;
    ImageFile image(ops);
    ASSERT_TRUE(image.Open(path_));
    ops.ClearLog();
    RecordingMessageBoxes boxes;
    ASSERT_TRUE(save_(image, boxes)) << (boxes.shown.empty() ? "" : boxes.shown.back().prompt);
    calls_ = ops.log;
    after_ = ReadWholeFile(path_);
    ASSERT_NE(after_, before_) << "the save changed nothing";
    EXPECT_FALSE(std::filesystem::exists(JournalPathOf(path_))) << "an ordinary save left its journal";
  }

  // Kills a child process at each call of the save in turn.
  void KillAtEveryCall() {
    ASSERT_FALSE(calls_.empty());
    KillAtEachCall(
        static_cast<int>(calls_.size()), [this] { Reset(); }, path_, save_,
        [this](int n) { return OldOrNewAfterOpen("killed at call " + Describe(n)); });
  }

  // Fails each call of kind `call` in turn with `error`, in this process; the
  // save must report failure unless the file holds the new bytes.
  void FailEachCall(FaultyFileOperations::Call call, int error, const std::string& reason) {
    int made = 0;
    for (const auto& c : calls_) made += c.call == call;
    ASSERT_GT(made, 0);
    for (int k = 1; k <= made; ++k) {
      Reset();
      bool reported = false;
      std::vector<std::string> prompts;
      {
        FaultyFileOperations ops;
        ImageFile image(ops);
        ASSERT_TRUE(image.Open(path_));
        ops.FailNth(call, k, error);
        RecordingMessageBoxes boxes;
        reported = save_(image, boxes);
        prompts = boxes.Prompts();
      }
      const std::string where = "failure " + std::to_string(k) + " of " + std::to_string(made);
      const int outcome = OldOrNewAfterOpen(where);
      if (reported) {
        EXPECT_EQ(outcome, 1) << where << ": reported as saved, but the file does not hold the save";
      } else {
        bool said = false;
        for (const auto& p : prompts) said = said || p.find(reason) != std::string::npos;
        EXPECT_TRUE(said) << where << ": the failure was not said with the reason \"" << reason << "\"";
      }
    }
  }

  // The kills, a full disk at every write and a failing device at every sync.
  void KillAndFailAtEveryCall() {
    KillAtEveryCall();
    FailEachCall(FaultyFileOperations::Call::PWrite, ENOSPC, "No space left on device");
    FailEachCall(FaultyFileOperations::Call::FSync, EIO, "Input/output error");
  }

  const std::vector<std::uint8_t>& After() const { return after_; }
  const std::vector<FaultyFileOperations::Logged>& Calls() const { return calls_; }

 private:
  void Reset() {
    std::filesystem::remove(JournalPathOf(path_));
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(before_.data()), static_cast<std::streamsize>(before_.size()));
  }

  std::string Describe(int n) const {
    static const char* names[] = {"open",   "close",  "pread",  "pwrite",    "fsync", "ftruncate",
                                  "fstat",  "stat",   "rename", "unlink",    "fchmod", "duplicate",
                                  "lock",   "lstat",  "readlink", "fchown", "access", "fgetxattr",
                                  "fsetxattr"};
    const auto& c = calls_[static_cast<std::size_t>(n - 1)];
    return std::to_string(n) + " (" + names[static_cast<int>(c.call)] + " " + c.path + ")";
  }

  // Opens the file as the editor does, OK to putting a journal back: 0 for
  // the old bytes, 1 for the new, -1 (a failure) for anything else.
  int OldOrNewAfterOpen(const std::string& where) {
    RecordingMessageBoxes boxes;
    EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path_, boxes), JournalCheck::Open) << where;
    EXPECT_FALSE(std::filesystem::exists(JournalPathOf(path_))) << where << ": the journal is still there";
    ImageFile image;
    EXPECT_TRUE(image.Open(path_)) << where;
    const std::vector<std::uint8_t> now(image.Bytes().begin(), image.Bytes().end());
    if (now == before_) return 0;
    if (now == after_) return 1;
    ADD_FAILURE() << where << ": the file is neither the old nor the new one ("
                  << DifferingPositions(now, before_).size() << " bytes differ from the old, "
                  << DifferingPositions(now, after_).size() << " from the new)";
    return -1;
  }

  std::string path_;
  std::vector<std::uint8_t> before_;
  SaveRun save_;
  std::vector<FaultyFileOperations::Logged> calls_;
  std::vector<std::uint8_t> after_;
};

}  // namespace ombrivale::testing
