// Seeded random sequences of saves, failures injected into them, and other
// programs' changes: after every command the editor's copy is the file as
// it should be, and after every save reported done the file is that too.
// OMBRIVALE_SEQUENCES sets how many sequences run (more for a longer run).

#include <cerrno>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/command_outcome.h"
#include "core/image_file.h"
#include "core/image_journal.h"
#include "logged_image_on_disk.h"
#include "support/faulty_file_operations.h"
#include "support/recording_message_boxes.h"
#include "support/written_elsewhere.h"

namespace ombrivale::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Call = FaultyFileOperations::Call;
namespace fs = std::filesystem;

// Another program writes only here, the editor never.
constexpr std::size_t kTheirsBegin = 0x8000, kTheirsEnd = 0x9000;

int SequencesToRun() {
  const char* asked = std::getenv("OMBRIVALE_SEQUENCES");
  return asked ? std::max(1, std::atoi(asked)) : 500;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Hex(std::size_t at) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%zX", at);
  return text;
}

// Where two byte strings first differ, or nothing.
std::string Difference(const Bytes& a, const Bytes& b) {
  if (a.size() != b.size()) return "lengths " + Hex(a.size()) + " and " + Hex(b.size());
  const std::vector<std::size_t> differ = DifferingPositions(a, b);
  return differ.empty() ? std::string() : "first at " + Hex(differ.front());
}

class RandomSaves : public LoggedImageOnDisk {
 protected:
  // One command: a few writes, inside the file or just past its end (their
  // places marked in `written`), and, when it `mayFail`, perhaps a failure
  // of one of its calls and the questions answered now and then Cancel
  // (else OK).
  void Command(std::mt19937& random, bool mayFail, const Bytes& truth, Bytes* next, std::vector<bool>* written,
               std::string* log) {
    *next = truth;
    const int writes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < writes; ++i) {
      std::size_t at = random() % 6 == 0 ? truth.size() - 0x10 + random() % 0x30 : random() % truth.size();
      if (at >= kTheirsBegin && at < kTheirsEnd) at -= 0x1000;
      const auto value = static_cast<std::uint8_t>(random());
      image.WriteByte(static_cast<ImagePosition>(at), value);
      if (at >= next->size()) next->resize(at + 1, 0);
      (*next)[at] = value;
      // A write past the end leaves zeros before it.
      if (at >= written->size()) written->resize(at + 1, false);
      for (std::size_t p = std::min(at, truth.size()); p <= at; ++p) (*written)[p] = true;
      *log += " write " + Hex(at);
    }
    static constexpr Call kCalls[] = {Call::PWrite, Call::FSync, Call::Unlink, Call::FTruncate,
                                      Call::PRead,  Call::FStat, Call::Open,   Call::Stat};
    if (!mayFail) return;
    if (random() % 3 != 0) {
      const Call call = kCalls[random() % std::size(kCalls)];
      const int nth = 1 + static_cast<int>(random() % 5);
      const int error = random() % 2 ? EIO : ENOSPC;
      ops.FailNth(call, nth, error);
      *log += " failing call " + std::to_string(static_cast<int>(call)) + " #" + std::to_string(nth);
    }
    for (int i = 0; i < 3; ++i)
      boxes.AnswerNext(random() % 6 == 0 ? MessageAnswer::Cancel : MessageAnswer::Ok);
  }
  // Another program's change: a byte of its own changed in the file as it
  // is (with its times kept or not), or the file as it should be made
  // longer, shorter (not below the length it was opened with), or put in
  // its place by a rename.
  void OtherProgram(std::mt19937& random, Bytes* truth, std::string* log) {
    const std::size_t at = kTheirsBegin + random() % (kTheirsEnd - kTheirsBegin);
    const auto value = static_cast<std::uint8_t>(random());
    switch (random() % 6) {
      case 0:
      case 1:
      case 2: {
        Bytes now = OnDisk();
        now[at] = (*truth)[at] = value;
        if (random() % 2) {
          RewriteKeepingTimes(path, now);
          *log += " theirs " + Hex(at) + " (times kept)";
        } else {
          RewriteAsAnotherProgram(path, now);
          *log += " theirs " + Hex(at);
        }
        return;
      }
      case 3:
        truth->resize(truth->size() + 1 + random() % 16, value);
        RewriteAsAnotherProgram(path, *truth);
        *log += " theirs longer, " + Hex(truth->size());
        return;
      case 4:
        if (truth->size() > synthetic.bytes().size())
          truth->resize(synthetic.bytes().size() + random() % (truth->size() - synthetic.bytes().size()));
        RewriteAsAnotherProgram(path, *truth);
        *log += " theirs shorter, " + Hex(truth->size());
        return;
      default: {
        (*truth)[at] = value;
        const std::string other = path + ".theirs";
        std::ofstream(other, std::ios::binary)
            .write(reinterpret_cast<const char*>(truth->data()), static_cast<std::streamsize>(truth->size()));
        fs::rename(other, path);
        *log += " theirs replaced it, " + Hex(at);
        return;
      }
    }
  }

  RecordingMessageBoxes boxes;
};

TEST_F(RandomSaves, TheEditorsCopyIsTheFileAsItShouldBeAfterEveryCommand) {
  const int sequences = SequencesToRun();
  int steps = 0, done = 0, notSaved = 0, shorter = 0, movedAway = 0;
  for (int sequence = 0; sequence < sequences; ++sequence) {
    std::mt19937 random(static_cast<std::uint32_t>(sequence));
    RewriteAsAnotherProgram(path, synthetic.bytes());
    fs::remove(JournalPathOf(path));
    image.Close();
    ASSERT_TRUE(image.Open(path));
    Bytes truth = synthetic.bytes();
    Bytes view = truth;  // the file as the editor last knew it
    std::vector<bool> written;  // every place the editor has written to
    std::string log = "sequence " + std::to_string(sequence) + ":";
    const int length = 4 + static_cast<int>(random() % 8);
    for (int step = 0; step <= length; ++step, ++steps) {
      const bool last = step == length;
      if (!last && random() % 3 == 0) {
        OtherProgram(random, &truth, &log);
        continue;
      }
      Bytes next;
      Command(random, !last, truth, &next, &written, &log);
      boxes.Clear();
      CommandOutcome outcome = FlushCommandWrites(image, boxes);
      // Without failures, a save is refused only for what the user is told
      // to mend, or for a file made shorter under its writes (the editor
      // then shows the file as it is), and done once that is mended.
      for (int again = 0; last && outcome != CommandOutcome::Done && again < 2; ++again) {
        const std::string& said = boxes.shown.back().prompt;
        if (Contains(said, "past its end. Nothing was written to it")) {
          log += " (again)";
        } else {
          // A journal left beside a file it no longer belongs to (another
          // program replaced the file) is moved away, as the editor says.
          ASSERT_TRUE(Contains(said, "Move the journal away")) << log << said;
          fs::remove(JournalPathOf(path));
          log += " (journal moved away)";
          ++movedAway;
        }
        Command(random, false, truth, &next, &written, &log);
        outcome = FlushCommandWrites(image, boxes);
      }
      ops.FailNth(Call::Open, 0, 0);  // no call fails from here on
      boxes.answers.clear();
      for (const auto& shown : boxes.shown) {
        log += " [" + shown.prompt.substr(0, 300) + "]";
        shorter += Contains(shown.prompt, "past its end. Nothing was written to it");
      }
      ++(outcome == CommandOutcome::Done ? done : notSaved);
      log += outcome == CommandOutcome::Done ? " -> done;\n" : " -> not saved;\n";
      if (outcome == CommandOutcome::Done) {
        truth = next;
        view = truth;
        ASSERT_EQ(Difference(OnDisk(), truth), "") << log << " the file is not what was saved";
        ASSERT_FALSE(fs::exists(JournalPathOf(path))) << log;
      } else {
        // A save not made may have left its own bytes, no others.
        const Bytes file = OnDisk();
        for (std::size_t at = 0; at < std::max(file.size(), truth.size()); ++at) {
          const bool editors = at < written.size() && written[at];
          if (editors) continue;
          ASSERT_TRUE(at < file.size() && at < truth.size() && file[at] == truth[at])
              << log << " the file changed at " << Hex(at) << ", where this editor wrote nothing";
        }
      }
      // The file as it should be, or, until the editor reads it again
      // (after OK to the question), as the editor last knew it.
      const Bytes copy(image.Bytes().begin(), image.Bytes().end());
      if (copy != view) {
        ASSERT_EQ(Difference(copy, truth), "") << log << " the editor's copy is not the file as it should be";
      }
      view = copy;
      if (last) {
        ASSERT_EQ(outcome, CommandOutcome::Done) << log << "\n" << (boxes.shown.empty() ? "" : boxes.shown.back().prompt);
      }
    }
  }
  std::cout << "[ sequences ] " << sequences << " sequences, " << steps << " steps: " << done << " saves done, "
            << notSaved << " not made (" << shorter << " refused for a file made shorter), " << movedAway
            << " journals moved away from a replaced file\n";
}

}  // namespace
}  // namespace ombrivale::testing
