/*
 * Checks the journal that lets an interrupted image save be undone: its byte format, the restore
 * that applies it, and the question asked on opening. The first tests encode and decode journals
 * in memory. The LeftJournal tests put an image and usually a journal on disk, run
 * RestoreFromJournal or CheckLeftJournal, and compare both files afterwards. TwoRecords supplies
 * the lengths and positions for both groups, so changing it also moves what the fixture restores.
 */
#include "core/image_journal.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/image_opening.h"
#include "support/faulty_file_operations.h"
#include "support/image/synthetic_image.h"
#include "support/recording_message_boxes.h"

namespace ombrivale::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Both records, bytes 4 to 6 and 40 to 44, lie inside the old 64 bytes, as the decoder demands.
// LeaveJournal relies on these lengths.
Journal TwoRecords() {
  Journal j;
  j.lengthBefore = 64;
  j.lengthAfter = 80;
  j.records = {{4, {1, 2, 3}}, {40, {9, 8, 7, 6, 5}}};
  return j;
}

// The stream closes on return, so callers can read the file back at once. Truncation keeps no tail
// of a longer earlier file.
void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(Crc32, IsTheStandardChecksum) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc32(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())), 0xCBF43926u);
  EXPECT_EQ(Crc32({}), 0u);
}

TEST(JournalFormat, ARecordedJournalReadsBackAsWritten) {
  const Bytes encoded = EncodeJournal(TwoRecords());
  const DecodedJournal d = DecodeJournal(encoded);
  ASSERT_EQ(d.state, JournalState::Valid) << d.problem;
  EXPECT_EQ(d.journal.lengthBefore, 64);
  EXPECT_EQ(d.journal.lengthAfter, 80);
  // Stops the test here on a wrong count, because the next lines index the second record.
  ASSERT_EQ(d.journal.records.size(), 2u);
  EXPECT_EQ(d.journal.records[1].position, 40);
  EXPECT_EQ(d.journal.records[1].original, (Bytes{9, 8, 7, 6, 5}));
  EXPECT_EQ(DecodeJournal(EncodeJournal(Journal{})).state, JournalState::Valid);
}

// A save stopped while writing its journal leaves a prefix of it; the image
// was not touched then, and such a journal is no damage.
TEST(JournalFormat, EveryPrefixIsIncomplete) {
  const Bytes encoded = EncodeJournal(TwoRecords());
  // The loop starts at an empty journal, which also counts as incomplete, and ends one byte short
  // of the whole, which would be valid.
  for (std::size_t n = 0; n < encoded.size(); ++n)
    EXPECT_EQ(DecodeJournal(std::span(encoded).first(n)).state, JournalState::Incomplete) << n << " bytes";
}

// Whatever byte is spoiled, the journal is not taken for a valid one.
TEST(JournalFormat, AnySpoiledByteIsCaught) {
  const Bytes encoded = EncodeJournal(TwoRecords());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    Bytes spoiled = encoded;
    // Flipping one bit changes the byte whatever its value was, so no round tests an unspoiled
    // journal.
    spoiled[i] ^= 0x20;
    EXPECT_NE(DecodeJournal(spoiled).state, JournalState::Valid) << "byte " << i;
  }
  // A complete journal with one extra byte is damage too: the data must end exactly where the
  // journal does.
  Bytes longer = encoded;
  longer.push_back(0);
  EXPECT_EQ(DecodeJournal(longer).state, JournalState::Damaged);
}

TEST(JournalFormat, RecordsOutsideTheOldFileAreDamage) {
  struct Case {
    const char* what;
    Journal journal;
  };
  // The first record covers bytes 62 to 64, one past the old end at 64, although it would fit in
  // the new length of 80. The second case has no records, so only its lengths, 60 after 64, can be
  // rejected.
  const Case cases[] = {
      {"past the old end", {64, 80, {{62, {1, 2, 3}}}}},
      {"after shorter than before", {64, 60, {}}},
  };
  for (const Case& c : cases) {
    const DecodedJournal d = DecodeJournal(EncodeJournal(c.journal));
    EXPECT_EQ(d.state, JournalState::Damaged) << c.what;
    EXPECT_FALSE(d.problem.empty()) << c.what;
  }
}

// An image file with a journal beside it, as a save that stopped leaves it.
class LeftJournal : public ::testing::Test {
 protected:
  LeftJournal() : synthetic(80) {
    // The values run from 0xA0 to 0xEF without wrapping, so each byte is distinct and none equals
    // the zeros that LeaveJournal writes.
    for (std::size_t i = 0; i < 80; ++i) synthetic.bytes()[i] = static_cast<std::uint8_t>(0xA0 + i);
    path = synthetic.WriteToTempFile();
    journal = JournalPathOf(path);
    old = Bytes(synthetic.bytes().begin(), synthetic.bytes().begin() + 64);
  }
  // Removing a journal that a test has already used up is no error.
  ~LeftJournal() override { fs::remove(journal); }

  // The file part written by a save that extended it from 64 to 80 bytes.
  void LeaveJournal() {
    Journal j = TwoRecords();
    // The placeholder records give way to the image's real bytes at the same positions, so that
    // applying them yields `old`.
    j.records = {{4, Slice(4, 3)}, {40, Slice(40, 5)}};
    Bytes torn = synthetic.bytes();
    // One byte inside each record is spoiled and the file keeps all 80 bytes, so a full restore
    // needs both writes and the cut to 64.
    torn[4] = 0;
    torn[41] = 0;
    WriteFile(path, torn);
    WriteFile(journal, EncodeJournal(j));
  }
  Bytes Slice(std::size_t at, std::size_t n) const {
    return Bytes(synthetic.bytes().begin() + static_cast<std::ptrdiff_t>(at),
                 synthetic.bytes().begin() + static_cast<std::ptrdiff_t>(at + n));
  }

  SyntheticImage synthetic;
  std::string path, journal;
  Bytes old;
};

TEST_F(LeftJournal, RestoringPutsTheOldBytesBackCutsTheFileAndRemovesTheJournal) {
  LeaveJournal();
  const JournalRestoreResult r = RestoreFromJournal(SystemFileOperations(), path);
  EXPECT_EQ(r.outcome, JournalRestore::Restored) << r.reason;
  EXPECT_EQ(ReadWholeFile(path), old);
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(RestoreFromJournal(SystemFileOperations(), path).outcome, JournalRestore::NoJournal);
}

TEST_F(LeftJournal, TheJournalIsRemovedOnlyAfterTheFileIsSynced) {
  LeaveJournal();
  FaultyFileOperations ops;
  ASSERT_EQ(RestoreFromJournal(ops, path).outcome, JournalRestore::Restored);
  // Zero stands for "not seen". Later matches overwrite earlier ones, so the last sync of the
  // image is compared with the removal.
  std::size_t syncedAt = 0, removedAt = 0;
  for (std::size_t i = 0; i < ops.log.size(); ++i) {
    if (ops.log[i].call == FaultyFileOperations::Call::FSync && ops.log[i].path == path) syncedAt = i;
    if (ops.log[i].call == FaultyFileOperations::Call::Unlink && ops.log[i].path == journal) removedAt = i;
  }
  EXPECT_GT(syncedAt, 0u);
  EXPECT_GT(removedAt, syncedAt);
  EXPECT_EQ(ops.log.back().call, FaultyFileOperations::Call::Close);  // of the folder, after its sync
}

TEST_F(LeftJournal, AFailedRestoreKeepsTheJournalAndCanBeRepeated) {
  LeaveJournal();
  // Each pass fails the first call of one kind and leaves the journal for the next pass. Later
  // passes may therefore meet a file that is already partly or wholly restored, and must still
  // accept it.
  for (const auto call : {FaultyFileOperations::Call::PWrite, FaultyFileOperations::Call::FTruncate,
                          FaultyFileOperations::Call::FSync, FaultyFileOperations::Call::Unlink}) {
    FaultyFileOperations ops;
    ops.FailNth(call, 1, EIO);
    const JournalRestoreResult r = RestoreFromJournal(ops, path);
    EXPECT_EQ(r.outcome, JournalRestore::Failed);
    EXPECT_NE(r.reason.find("Input/output error"), std::string::npos) << r.reason;
    EXPECT_TRUE(fs::exists(journal));
  }
  EXPECT_EQ(RestoreFromJournal(SystemFileOperations(), path).outcome, JournalRestore::Restored);
  EXPECT_EQ(ReadWholeFile(path), old);
}

TEST_F(LeftJournal, ADamagedJournalIsLeftAloneAndTheFileUntouched) {
  LeaveJournal();
  Bytes bad = ReadWholeFile(journal);
  // Only the last byte changes, and the reason expected below shows that the checksum comparison
  // is what catches it.
  bad[bad.size() - 1] ^= 1;
  WriteFile(journal, bad);
  const Bytes torn = ReadWholeFile(path);
  const JournalRestoreResult r = RestoreFromJournal(SystemFileOperations(), path);
  EXPECT_EQ(r.outcome, JournalRestore::Damaged);
  EXPECT_EQ(r.reason, "its checksum does not match");
  EXPECT_EQ(ReadWholeFile(path), torn);
  EXPECT_EQ(ReadWholeFile(journal), bad);
}

// A journal whose save would have left the file between 64 and 80 bytes
// does not belong to a file of another length.
TEST_F(LeftJournal, AJournalOfAnotherFileLengthIsNotApplied) {
  LeaveJournal();
  Bytes longer = ReadWholeFile(path);
  // The journal itself still decodes; the length of 100, outside 64 to 80, is the only ground for
  // refusing it.
  longer.resize(100, 0x55);
  WriteFile(path, longer);
  EXPECT_EQ(RestoreFromJournal(SystemFileOperations(), path).outcome, JournalRestore::Damaged);
  EXPECT_EQ(ReadWholeFile(path), longer);
  EXPECT_TRUE(fs::exists(journal));
}

TEST_F(LeftJournal, AnUnfinishedJournalIsRemovedAndTheFileUntouched) {
  const Bytes encoded = EncodeJournal(TwoRecords());
  // LeaveJournal is not called, so the image is whole and must keep all 80 bytes.
  WriteFile(journal, Bytes(encoded.begin(), encoded.begin() + 20));
  EXPECT_EQ(RestoreFromJournal(SystemFileOperations(), path).outcome, JournalRestore::Discarded);
  EXPECT_EQ(ReadWholeFile(path), synthetic.bytes());
  EXPECT_FALSE(fs::exists(journal));
}

// Open's side of it: the user is asked before anything is put back.
TEST_F(LeftJournal, OpenAsksFirstAndCancelLeavesEverything) {
  LeaveJournal();
  const Bytes torn = ReadWholeFile(path);
  RecordingMessageBoxes boxes;
  boxes.AnswerNext(MessageAnswer::Cancel);
  EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::DontOpen);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::OkCancel);
  EXPECT_NE(boxes.shown[0].prompt.find(path), std::string::npos);
  EXPECT_NE(boxes.shown[0].prompt.find("did not finish"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(path), torn);
  EXPECT_TRUE(fs::exists(journal));

  // Cancelling kept the journal, so the same question can come again. No answer is queued this
  // time, and the old bytes show that the restore ran.
  EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::Open);
  EXPECT_EQ(ReadWholeFile(path), old);
}

TEST_F(LeftJournal, OpenRefusesAFileWhoseJournalIsDamagedAndSaysSo) {
  WriteFile(journal, Bytes(40, 0x33));
  const Bytes before = ReadWholeFile(path);
  RecordingMessageBoxes boxes;
  EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::DontOpen);
  // The question comes first and the refusal second, so the texts below are looked for in the
  // second box.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_NE(boxes.shown[1].prompt.find("cannot be used: it is not a journal of this editor"), std::string::npos);
  EXPECT_NE(boxes.shown[1].prompt.find("not opened"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(path), before);
  EXPECT_TRUE(fs::exists(journal));
}

TEST_F(LeftJournal, OpenWithoutAJournalAsksNothing) {
  RecordingMessageBoxes boxes;
  EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::Open);
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace ombrivale::testing
