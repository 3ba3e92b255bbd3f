// Something that is no journal at the journal's name: a folder, a link, a
// pipe. Open and a save say what it is, where, and what to do with it; the
// save writes nothing, and no link there is followed. A name that cannot be
// looked at at all is said so, and nothing is opened beside it.

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/command_outcome.h"
#include "core/image_file.h"
#include "core/image_journal.h"
#include "core/image_opening.h"
#include "support/faulty_file_operations.h"
#include "support/image/synthetic_image.h"
#include "support/recording_message_boxes.h"

namespace ombrivale::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Call = FaultyFileOperations::Call;
namespace fs = std::filesystem;

class SomethingAtTheJournalsName : public ::testing::Test {
 protected:
  SomethingAtTheJournalsName() : synthetic(0x4000) {
    synthetic.FillCounting(5);
    path = synthetic.WriteToTempFile();
    journal = JournalPathOf(path);
  }
  ~SomethingAtTheJournalsName() override {
    fs::remove_all(journal);
    fs::remove_all(elsewhere);
  }

  struct Thing {
    const char* kind;
    std::function<void()> make;
    std::string said;  // what the messages call it
  };
  std::vector<Thing> Things() {
    const std::string missing = (elsewhere / "missing").string();
    const std::string file = (elsewhere / "a-file").string();
    return {
        {"folder", [this] { fs::create_directory(journal); }, "a folder"},
        {"dangling link", [this, missing] { fs::create_symlink(missing, journal); },
         "a symbolic link to " + missing + ", which does not exist"},
        // Whatever it points to, even a journal, is not read through it.
        {"link to a file",
         [this, file] {
           std::ofstream(file, std::ios::binary) << "OMBJRNL4 and more";
           fs::create_symlink(file, journal);
         },
         "a symbolic link to " + file},
        {"named pipe", [this] { ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0); }, "a named pipe"},
    };
  }
  // What stands at the journal's name, and where a link there points.
  std::string Standing() const {
    const fs::file_status s = fs::symlink_status(journal);
    std::string what = std::to_string(static_cast<int>(s.type()));
    if (fs::is_symlink(s)) what += " to " + fs::read_symlink(journal).string();
    return what;
  }
  // The files of the folder a link may point into.
  std::vector<std::string> Elsewhere() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(elsewhere)) names.push_back(e.path().filename().string());
    return names;
  }

  SyntheticImage synthetic;
  std::string path, journal;
  fs::path elsewhere = MakeTempDirectory();
};

TEST_F(SomethingAtTheJournalsName, OpenSaysWhatIsThereWhereAndWhatToDoAndOpensNothing) {
  for (const Thing& thing : Things()) {
    thing.make();
    const std::string standing = Standing();
    const std::vector<std::string> besides = Elsewhere();
    RecordingMessageBoxes boxes;
    EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::DontOpen) << thing.kind;
    ASSERT_EQ(boxes.shown.size(), 1u) << thing.kind;
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(boxes.shown[0].prompt,
              "There is " + thing.said + " at " + journal +
                  ", the name at which the editor keeps the journal of a save of " + path +
                  ". It is not a journal, and no save of the file can be made while it is there. The file was not "
                  "opened. Move or remove what is at that name, then open the file again.")
        << thing.kind;
    EXPECT_EQ(ReadWholeFile(path), synthetic.bytes()) << thing.kind;
    EXPECT_EQ(Standing(), standing) << thing.kind;
    EXPECT_EQ(Elsewhere(), besides) << thing.kind;
    fs::remove_all(journal);
    boxes.Clear();
    EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::Open) << thing.kind;
    EXPECT_TRUE(boxes.shown.empty()) << thing.kind;
  }
}

// Put there while the image is open: the save says so and writes nothing;
// once it is moved away, the save goes through.
TEST_F(SomethingAtTheJournalsName, ASaveSaysWhatIsThereWhereAndWhatToDoAndWritesNothing) {
  for (const Thing& thing : Things()) {
    FaultyFileOperations ops;
    ImageFile image(ops);
    ASSERT_TRUE(image.Open(path)) << thing.kind;
    thing.make();
    const std::string standing = Standing();
    const std::vector<std::string> besides = Elsewhere();
    image.WriteByte(0x123, 0xAB);
    RecordingMessageBoxes boxes;
    EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::WriteFailed) << thing.kind;
    ASSERT_EQ(boxes.shown.size(), 1u) << thing.kind;
    const std::string& prompt = boxes.shown[0].prompt;
    EXPECT_NE(prompt.find("There is " + thing.said + " at " + journal +
                          ", the name at which the editor keeps the journal of a save of " + path + "."),
              std::string::npos)
        << thing.kind << ": " << prompt;
    EXPECT_NE(prompt.find("Nothing was written. Move or remove what is at that name, then save again."),
              std::string::npos)
        << prompt;
    EXPECT_EQ(prompt.find("Opening the file again"), std::string::npos) << prompt;
    EXPECT_EQ(ops.Count(Call::PWrite, path), 0u) << thing.kind;
    EXPECT_EQ(ReadWholeFile(path), synthetic.bytes()) << thing.kind;
    EXPECT_EQ(Standing(), standing) << thing.kind;
    EXPECT_EQ(Elsewhere(), besides) << thing.kind;

    fs::remove_all(journal);
    image.WriteByte(0x123, 0xAB);
    boxes.Clear();
    EXPECT_EQ(FlushCommandWrites(image, boxes), CommandOutcome::Done) << thing.kind;
    Bytes saved = synthetic.bytes();
    saved[0x123] = 0xAB;
    EXPECT_EQ(ReadWholeFile(path), saved) << thing.kind;
    EXPECT_FALSE(fs::exists(fs::symlink_status(journal))) << thing.kind;
    synthetic.WriteToTempFile();
  }
}

// A failed save left its journal, and something else took its place: the
// next save says what, writes nothing, and goes through once it is gone.
TEST_F(SomethingAtTheJournalsName, ASaveAfterAFailedOneSaysWhatTookThePlaceOfItsJournal) {
  for (const Thing& thing : Things()) {
    FaultyFileOperations ops;
    ImageFile image(ops);
    ASSERT_TRUE(image.Open(path)) << thing.kind;
    image.WriteByte(0x123, 0xAB);
    ops.FailNth(Call::FSync, 3, EIO);  // the journal, its folder, then the image
    ASSERT_FALSE(image.Flush()) << thing.kind;
    ASSERT_TRUE(image.LeftJournal()) << thing.kind;
    const Bytes failed = ReadWholeFile(path);
    fs::remove(journal);
    thing.make();
    const std::string standing = Standing();

    image.WriteByte(0x456, 0xCD);
    ops.ClearLog();
    std::string error;
    EXPECT_FALSE(image.Flush(&error)) << thing.kind;
    EXPECT_EQ(error, "There is " + thing.said + " at " + journal +
                         ", the name at which the editor keeps the journal of a save of " + path +
                         ". It is not a journal, and no save of the file can be made while it is there. The journal of "
                         "the save that failed is no longer there, so nothing was written. Move or remove what is at "
                         "that name, then save again.")
        << thing.kind;
    EXPECT_EQ(ops.Count(Call::PWrite, path), 0u) << thing.kind;
    EXPECT_EQ(ReadWholeFile(path), failed) << thing.kind;
    EXPECT_EQ(Standing(), standing) << thing.kind;

    fs::remove_all(journal);
    image.WriteByte(0x456, 0xCD);
    EXPECT_TRUE(image.Flush(&error)) << thing.kind << ": " << error;
    Bytes saved = synthetic.bytes();
    saved[0x456] = 0xCD;
    EXPECT_EQ(ReadWholeFile(path), saved) << thing.kind;
    synthetic.WriteToTempFile();
  }
}

// A file put there while the image is open: the save writes nothing and
// says what the file is, leaving to the next Open only a journal that Open
// deals with.
TEST_F(SomethingAtTheJournalsName, ASaveSaysWhatFileIsThereAndWhetherOpeningAgainHelps) {
  const Bytes& file = synthetic.bytes();
  // A journal of a save of one byte of this file, as it would be left.
  Journal fits;
  fits.lengthBefore = fits.lengthAfter = static_cast<std::int64_t>(file.size());
  fits.records.push_back({0x200, {file[0x200]}, {0x5A}});
  fits.fingerprint = FingerprintOutside(file, fits.records);
  // One whose save had written its byte: the file holds it.
  Journal written = fits;
  written.records = {{0x200, {static_cast<std::uint8_t>(file[0x200] ^ 0xFF)}, {file[0x200]}}};
  written.fingerprint = FingerprintOutside(file, written.records);
  Journal shorter = fits;
  shorter.lengthBefore = shorter.lengthAfter = 0x1000;
  const Bytes whole = EncodeJournal(fits);
  struct Case {
    const char* what;
    Bytes bytes;
    std::string said;
    // What opening the file again then does, Cancel answered to a question.
    MessageButtons openShows;
    JournalCheck open;
  };
  const std::string at = " at " + journal + ", the name at which the editor keeps the journal of a save of " + path;
  const std::string moveIt = " Nothing was written. Move or remove what is at that name, then save again.";
  const Case cases[] = {
      {"a journal that fits the file", whole,
       "The journal " + journal + " of an earlier save of " + path +
           " that did not finish is beside it, so nothing was written. Opening the file again offers to put back the "
           "bytes that save replaced.",
       MessageButtons::OkCancel, JournalCheck::DontOpen},
      {"a journal of a save that wrote all its bytes", EncodeJournal(written),
       "The journal " + journal + " of an earlier save of " + path +
           " is still beside it, though that save had written all its bytes, so nothing was written. Opening the "
           "file again keeps it as that save left it and removes the journal.",
       MessageButtons::Ok, JournalCheck::Open},
      {"the start of that journal", Bytes(whole.begin(), whole.begin() + 20),
       "The start of a journal is" + at +
           ", left by an earlier save that stopped before it changed the file, so nothing was written. Opening the "
           "file again removes it.",
       MessageButtons::Ok, JournalCheck::Open},
      {"a journal of another file", EncodeJournal(shorter),
       "There is a journal" + at +
           ", but it does not belong to the file as it is now: the file is 16384 bytes long, and the unfinished save "
           "would have left it 4096 bytes long." + moveIt,
       MessageButtons::Ok, JournalCheck::DontOpen},
      {"no journal", Bytes{'n', 'o', 't', 'e', 's'},
       "There is a file" + at + ", and it cannot be used as a journal: it is not a journal of this editor." + moveIt,
       MessageButtons::Ok, JournalCheck::DontOpen},
  };
  for (const Case& c : cases) {
    FaultyFileOperations ops;
    ImageFile image(ops);
    ASSERT_TRUE(image.Open(path)) << c.what;
    std::ofstream(journal, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    image.WriteByte(0x123, 0xAB);
    std::string error;
    EXPECT_FALSE(image.Flush(&error)) << c.what;
    EXPECT_EQ(error, c.said) << c.what;
    EXPECT_EQ(ops.Count(Call::PWrite, path), 0u) << c.what;
    EXPECT_EQ(ReadWholeFile(path), file) << c.what;
    EXPECT_EQ(ReadWholeFile(journal), c.bytes) << c.what;

    image.Close();
    RecordingMessageBoxes boxes;
    boxes.AnswerNext(MessageAnswer::Cancel);
    EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), c.open) << c.what;
    ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
    EXPECT_EQ(boxes.shown[0].buttons, c.openShows) << c.what << ": " << boxes.shown[0].prompt;
    EXPECT_EQ(ReadWholeFile(path), file) << c.what;
    fs::remove(journal);
  }
}

TEST_F(SomethingAtTheJournalsName, ASaveSaysSoWhenTheFileAtTheJournalsNameCannotBeRead) {
  FaultyFileOperations ops;
  ImageFile image(ops);
  ASSERT_TRUE(image.Open(path));
  std::ofstream(journal, std::ios::binary) << "theirs";
  image.WriteByte(0x123, 0xAB);
  ops.FailNth(Call::Open, 2, EACCES);  // the journal made, then opened to be looked at
  std::string error;
  EXPECT_FALSE(image.Flush(&error));
  EXPECT_EQ(error, "There is a file at " + journal + ", the name at which the editor keeps the journal of a save of " +
                       path +
                       ", and the journal could not be opened: Permission denied. Nothing was written. Move or remove "
                       "what is at that name, then save again.");
  EXPECT_EQ(ops.Count(Call::PWrite, path), 0u);
  EXPECT_EQ(ReadWholeFile(path), synthetic.bytes());
}

// A save of `name` cut short: its journal beside it, the first of its two
// writes in the file.
void CutShort(const std::string& name) {
  FaultyFileOperations ops;
  ImageFile image(ops);
  ASSERT_TRUE(image.Open(name));
  image.WriteByte(0x40, 0xEE);
  image.WriteByte(0x2000, 0x99);
  ops.FailNth(Call::PWrite, 3, ENOSPC);  // the journal, the first range, then the second
  ASSERT_EQ(image.Flush(FlushJournal::Write, nullptr), FlushResult::Failed);
  ASSERT_TRUE(fs::exists(JournalPathOf(name)));
}

// A journal's name that cannot be looked at may hide the journal of a save
// cut short: Open says so, with the system's reason, and opens nothing,
// under the file's own name and beside another name of it alike. A look
// that a signal interrupts is made again.
TEST_F(SomethingAtTheJournalsName, OpenOpensNothingBesideAJournalsNameThatCannotBeLookedAt) {
  // A folder of its own, so that the other name's journal is the only one.
  const std::string a = (elsewhere / "a.smc").string(), b = (elsewhere / "b.smc").string();
  struct Case {
    const char* what;
    bool journal;         // a save of the file cut short left its journal
    std::string savedAs;  // the name that save went by
    int error;
    int firstFailing;  // the first look at a name that fails, and all after it
  };
  const Case cases[] = {
      {"nothing there", false, a, EIO, 1},
      {"a journal there", true, a, EIO, 1},
      {"a journal there, the look refused", true, a, EACCES, 1},
      // The journal's name, the other name, then its journal's name twice.
      {"a journal beside another name of the file", true, b, EIO, 3},
  };
  for (const Case& c : cases) {
    WriteWholeFile(a, synthetic.bytes());
    fs::remove(b);
    fs::create_hard_link(a, b);
    if (c.journal) CutShort(c.savedAs);
    const Bytes file = ReadWholeFile(a);
    const std::string left = JournalPathOf(c.savedAs);
    const Bytes journalBytes = c.journal ? ReadWholeFile(left) : Bytes{};
    FaultyFileOperations ops;
    ops.AlsoFailNth(Call::LStat, c.firstFailing, c.error, true);
    RecordingMessageBoxes boxes;
    EXPECT_EQ(CheckLeftJournal(ops, a, boxes), JournalCheck::DontOpen) << c.what;
    ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok) << c.what;
    const std::string beside = c.savedAs == a ? a : b + ", another name of the file " + a + ",";
    EXPECT_EQ(boxes.shown[0].prompt, "The journal's name " + left + " beside " + beside +
                                         " could not be examined: " + SystemReason(c.error) +
                                         ". A save of the file that did not finish may have left its journal "
                                         "there, so nothing was opened.")
        << c.what;
    EXPECT_EQ(ReadWholeFile(a), file) << c.what;
    if (c.journal) {
      EXPECT_EQ(ReadWholeFile(left), journalBytes) << c.what;
    }
    EXPECT_EQ(fs::exists(left), c.journal) << c.what;
    fs::remove(left);
  }

  // Interrupted once, the look goes on and finds the journal.
  WriteWholeFile(a, synthetic.bytes());
  CutShort(a);
  FaultyFileOperations ops;
  ops.FailNth(Call::LStat, 1, EINTR);
  RecordingMessageBoxes boxes;
  EXPECT_EQ(CheckLeftJournal(ops, a, boxes), JournalCheck::Open);
  EXPECT_EQ(boxes.Questions().size(), 1u);
  EXPECT_EQ(ReadWholeFile(a), synthetic.bytes());
  EXPECT_FALSE(fs::exists(JournalPathOf(a)));
}

}  // namespace
}  // namespace ombrivale::testing
