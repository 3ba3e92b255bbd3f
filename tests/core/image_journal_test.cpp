#include "core/image_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/image_lock.h"
#include "core/image_opening.h"
#include "support/faulty_file_operations.h"
#include "support/image/synthetic_image.h"
#include "support/recording_message_boxes.h"
#include "support/save_marks.h"

namespace ombrivale::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

Bytes Counting(std::uint8_t first, std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(first + i);
  return b;
}

// A save of a 64-byte file that changes 3 bytes at 4 and 5 at 40 and makes
// the file 80 bytes long.
Journal TwoRangesAndAnExtension() {
  Journal j;
  j.lengthBefore = 64;
  j.lengthAfter = 80;
  j.records = {{4, Counting(0xA4, 3), Counting(0x10, 3)}, {40, Counting(0xC8, 5), Counting(0x20, 5)}, {64, {}, Counting(0x30, 16)}};
  return j;
}

// `j` with the fingerprint of the file `before` it was made for.
Journal For(Journal j, const Bytes& before) {
  j.fingerprint = FingerprintOutside(before, j.records);
  return j;
}

TEST(Crc32, IsTheStandardChecksum) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc32(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())), 0xCBF43926u);
  EXPECT_EQ(Crc32({}), 0u);
}

TEST(JournalFormat, ARecordedJournalReadsBackAsWritten) {
  Journal cut;  // a save that makes the file shorter keeps the cut bytes
  cut.lengthBefore = 90;
  cut.lengthAfter = 80;
  cut.records = {{80, Counting(1, 10), {}}};
  Journal gap;  // a save that writes past the old end, leaving a gap
  gap.lengthBefore = 64;
  gap.lengthAfter = 80;
  gap.records = {{70, {}, Counting(1, 10)}};
  Journal marked = TwoRangesAndAnExtension();
  marked.fingerprint = 0x0123456789ABCDEF;
  marked.markBefore = 0x1122334455667788;
  marked.mark = 0x8877665544332211;
  for (const Journal& j : {TwoRangesAndAnExtension(), cut, gap, Journal{}, marked}) {
    const DecodedJournal d = DecodeJournal(EncodeJournal(j));
    ASSERT_EQ(d.state, JournalState::Valid) << d.problem;
    EXPECT_EQ(d.journal.lengthBefore, j.lengthBefore);
    EXPECT_EQ(d.journal.lengthAfter, j.lengthAfter);
    EXPECT_EQ(d.journal.fingerprint, j.fingerprint);
    EXPECT_EQ(d.journal.markBefore, j.markBefore);
    EXPECT_EQ(d.journal.mark, j.mark);
    ASSERT_EQ(d.journal.records.size(), j.records.size());
    for (std::size_t i = 0; i < j.records.size(); ++i) {
      EXPECT_EQ(d.journal.records[i].position, j.records[i].position);
      EXPECT_EQ(d.journal.records[i].original, j.records[i].original);
      EXPECT_EQ(d.journal.records[i].replacement, j.records[i].replacement);
    }
  }
}

// A save stopped while writing its journal leaves a prefix of it; the image
// was not touched then, and such a journal is no damage. Its records are
// those whole in it.
TEST(JournalFormat, EveryPrefixIsIncomplete) {
  const Journal j = TwoRangesAndAnExtension();
  const Bytes encoded = EncodeJournal(j);
  for (std::size_t n = 0; n < encoded.size(); ++n) {
    const DecodedJournal d = DecodeJournal(std::span(encoded).first(n));
    EXPECT_EQ(d.state, JournalState::Incomplete) << n << " bytes";
    for (std::size_t r = 0; r < d.journal.records.size(); ++r)
      EXPECT_EQ(d.journal.records[r].original, j.records[r].original) << n << " bytes, record " << r;
  }
}

// Only a true prefix is a journal cut short: one whose header is spoiled, or
// that does not begin as a journal, is damage however short it is.
TEST(JournalFormat, APrefixWithASpoiledHeaderIsDamage) {
  const Bytes encoded = EncodeJournal(TwoRangesAndAnExtension());
  constexpr std::size_t kHeader = 64;
  for (const std::size_t n : {kHeader, kHeader + 10, encoded.size() - 1})
    for (std::size_t i = 0; i < kHeader; ++i) {
      Bytes prefix(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(n));
      prefix[i] ^= 0x04;
      EXPECT_EQ(DecodeJournal(prefix).state, JournalState::Damaged) << n << " bytes, byte " << i;
    }
  for (const Bytes& start : {Bytes{'O', 'M', 'X'}, Bytes{'X'}, Bytes(30, 0)})
    EXPECT_EQ(DecodeJournal(start).state, JournalState::Damaged);
}

// Whatever bit is flipped, the journal is damaged: neither taken for a valid
// one nor, when the flip is in its length field, for one cut short.
TEST(JournalFormat, AnyFlippedBitIsDamage) {
  const Bytes encoded = EncodeJournal(TwoRangesAndAnExtension());
  for (std::size_t i = 0; i < encoded.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      Bytes spoiled = encoded;
      spoiled[i] ^= static_cast<std::uint8_t>(1 << bit);
      EXPECT_EQ(DecodeJournal(spoiled).state, JournalState::Damaged) << "byte " << i << ", bit " << bit;
    }
  Bytes longer = encoded;
  longer.push_back(0);
  EXPECT_EQ(DecodeJournal(longer).state, JournalState::Damaged);
}

TEST(JournalFormat, RecordsThatDoNotFitTheTwoLengthsAreDamage) {
  struct Case {
    const char* what;
    Journal journal;
  };
  const Case cases[] = {
      {"old bytes past the old end", {64, 80, {{62, Counting(0, 3), Counting(0, 3)}}}},
      {"new bytes past the new end", {64, 60, {{58, Counting(0, 3), Counting(0, 3)}}}},
      {"old bytes stopping short of the range inside the file", {64, 80, {{10, Counting(0, 2), Counting(0, 3)}}}},
      {"new bytes stopping short of the range inside the file", {64, 64, {{10, Counting(0, 3), Counting(0, 2)}}}},
      {"old bytes past the old end, after a gap", {64, 80, {{70, Counting(0, 1), Counting(0, 3)}}}},
      {"new bytes past the new end", {64, 80, {{85, {}, Counting(0, 3)}}}},
  };
  for (const Case& c : cases) {
    const DecodedJournal d = DecodeJournal(EncodeJournal(c.journal));
    EXPECT_EQ(d.state, JournalState::Damaged) << c.what;
    EXPECT_FALSE(d.problem.empty()) << c.what;
  }
}

// Earlier versions kept only the old bytes, then no fingerprint of the
// file, then no save marks: such a journal cannot be checked against the file, and is not taken
// for one that can, nor for one cut short, however long it is.
TEST(JournalFormat, AJournalOfAnEarlierVersionIsNotUsed) {
  for (const char version : {'1', '2', '3'}) {
    Bytes earlier = EncodeJournal(TwoRangesAndAnExtension());
    earlier[7] = static_cast<std::uint8_t>(version);
    for (const std::size_t n : {std::size_t{8}, std::size_t{20}, earlier.size()}) {
      const DecodedJournal d = DecodeJournal(std::span(earlier).first(n));
      EXPECT_EQ(d.state, JournalState::Damaged) << version << ", " << n << " bytes";
      EXPECT_NE(d.problem.find("earlier version"), std::string::npos) << d.problem;
    }
  }
}

TEST(JournalFormat, OverlappingRecordsAreDamage) {
  Journal j;
  j.lengthBefore = j.lengthAfter = 64;
  j.records = {{10, Counting(0, 4), Counting(1, 4)}, {12, Counting(0, 4), Counting(1, 4)}};
  EXPECT_EQ(DecodeJournal(EncodeJournal(j)).state, JournalState::Damaged);
  std::swap(j.records[0], j.records[1]);
  EXPECT_EQ(DecodeJournal(EncodeJournal(j)).state, JournalState::Damaged);
}

// An image file with a journal beside it, as a save that stopped leaves it.
class LeftJournal : public ::testing::Test {
 protected:
  LeftJournal() : synthetic(64) {
    synthetic.bytes() = Counting(0xA0, 64);
    path = synthetic.WriteToTempFile();
    journal = JournalPathOf(path);
    old = synthetic.bytes();
  }
  ~LeftJournal() override { fs::remove(journal); }

  // The file as the save leaves it when it has written `written` of its
  // bytes, in order, and the journal beside it.
  Bytes LeaveTornSave(std::size_t written = 5) {
    const Journal j = For(TwoRangesAndAnExtension(), old);
    Bytes torn = old;
    for (const JournalRecord& r : j.records)
      for (std::size_t i = 0; i < r.replacement.size() && written > 0; ++i, --written) {
        const auto at = static_cast<std::size_t>(r.position) + i;
        if (at >= torn.size()) torn.resize(at + 1);
        torn[at] = r.replacement[i];
      }
    WriteWholeFile(path, torn);
    WriteWholeFile(journal, EncodeJournal(j));
    return torn;
  }
  // The file as the whole save leaves it.
  Bytes Saved() const {
    Bytes saved = old;
    saved.resize(80);
    for (const JournalRecord& r : TwoRangesAndAnExtension().records)
      std::copy(r.replacement.begin(), r.replacement.end(), saved.begin() + r.position);
    return saved;
  }
  JournalRestoreResult Restore(FileOperations& ops = SystemFileOperations()) { return Restore(ops, path); }
  static JournalRestoreResult Restore(FileOperations& ops, const std::string& image) {
    const int fd = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    const JournalRestoreResult r = RestoreFromJournal(ops, fd, image);
    ::close(fd);
    return r;
  }

  // The file was synced, then the journal removed, then its folder synced.
  void ExpectFileSyncedThenJournalRemoved(const FaultyFileOperations& ops) const {
    std::size_t syncedAt = 0, removedAt = 0;
    for (std::size_t i = 0; i < ops.log.size(); ++i) {
      if (ops.log[i].call == FaultyFileOperations::Call::FSync && ops.log[i].path == path) syncedAt = i;
      if (ops.log[i].call == FaultyFileOperations::Call::Unlink && ops.log[i].path == journal) removedAt = i;
    }
    EXPECT_GT(syncedAt, 0u);
    EXPECT_GT(removedAt, syncedAt);
    EXPECT_EQ(ops.log.back().call, FaultyFileOperations::Call::Close);  // of the folder, after its sync
  }

  SyntheticImage synthetic;
  std::string path, journal;
  Bytes old;
};

TEST_F(LeftJournal, RestoringPutsTheOldBytesBackCutsTheFileAndRemovesTheJournal) {
  LeaveTornSave();
  const JournalRestoreResult r = Restore();
  EXPECT_EQ(r.outcome, JournalRestore::Restored) << r.reason;
  EXPECT_EQ(ReadWholeFile(path), old);
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(Restore().outcome, JournalRestore::NoJournal);
}

// However far the save got, byte by byte, the file passes the journal's test
// and comes back whole.
TEST_F(LeftJournal, ASaveStoppedAfterAnyOfItsBytesIsPutBack) {
  const std::size_t all = 3 + 5 + 16;
  for (std::size_t written = 0; written <= all; ++written) {
    const Bytes torn = LeaveTornSave(written);
    if (written == all) {
      ASSERT_EQ(torn, Saved());
    }
    const JournalRestoreResult r = Restore();
    EXPECT_EQ(r.outcome, JournalRestore::Restored) << written << " bytes written: " << r.reason;
    EXPECT_EQ(ReadWholeFile(path), old) << written << " bytes written";
  }
}

// Only a file that holds every byte the save wrote, at the length it gave
// the file, is kept as saved: the file is synced before the journal goes,
// and no byte of it changes. Any other file is left as it is with its
// journal, to be put back.
TEST_F(LeftJournal, OnlyAFileThatHoldsAllTheSaveWroteIsKeptAsSaved) {
  const std::size_t all = 3 + 5 + 16;
  for (std::size_t written = 0; written <= all; ++written) {
    const Bytes torn = LeaveTornSave(written);
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const JournalRestoreResult seen = InspectLeftJournal(SystemFileOperations(), fd, path);
    FaultyFileOperations ops;
    const JournalRestoreResult kept = KeepWrittenSave(ops, fd, path);
    ::close(fd);
    EXPECT_EQ(seen.outcome, JournalRestore::Restored) << written << ": " << seen.reason;
    EXPECT_EQ(seen.allWritten, written == all) << written << " bytes written";
    EXPECT_EQ(kept.outcome, JournalRestore::Restored) << written << ": " << kept.reason;
    EXPECT_EQ(kept.allWritten, written == all) << written << " bytes written";
    EXPECT_EQ(ReadWholeFile(path), torn) << written << " bytes written";
    EXPECT_EQ(fs::exists(journal), written < all) << written << " bytes written";
    EXPECT_EQ(ops.Count(FaultyFileOperations::Call::PWrite, path), 0u);
    EXPECT_EQ(ops.Count(FaultyFileOperations::Call::FTruncate, path), 0u);
    if (written == all) ExpectFileSyncedThenJournalRemoved(ops);
  }
  // A failed sync of the file keeps the journal.
  LeaveTornSave(all);
  FaultyFileOperations ops;
  ops.FailNth(FaultyFileOperations::Call::FSync, 1, EIO);
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  const JournalRestoreResult failed = KeepWrittenSave(ops, fd, path);
  ::close(fd);
  EXPECT_EQ(failed.outcome, JournalRestore::Failed);
  EXPECT_NE(failed.reason.find("Input/output error"), std::string::npos) << failed.reason;
  EXPECT_TRUE(fs::exists(journal));
}

// A journal is put back only into a file whose save mark is the one from
// before its save or the one its save gave: any other mark is that of a
// save made since, under some name of the file. A file that holds all the
// save wrote is kept as saved whatever its mark; a journal of a save that
// gave no mark is not tested on it.
TEST_F(LeftJournal, AFileSavedSinceIsToldByItsSaveMark) {
  if (!KeepsSaveMarks(path)) GTEST_SKIP() << "the temporary folder keeps no extended attributes";
  constexpr std::uint64_t kBefore = 0x1111, kOwn = 0x2222, kOther = 0x3333;
  struct Case {
    const char* what;
    std::size_t written;           // of the save's 24 bytes
    std::optional<std::uint64_t> fileMark;  // nothing: the file has none
    std::uint64_t journalMark;     // 0: the save gave none
    JournalRestore outcome;
    bool allWritten;
  };
  const Case cases[] = {
      {"the mark from before", 5, kBefore, kOwn, JournalRestore::Restored, false},
      {"the save's own mark", 5, kOwn, kOwn, JournalRestore::Restored, false},
      {"another mark", 5, kOther, kOwn, JournalRestore::DoesNotBelong, false},
      {"no mark", 5, std::nullopt, kOwn, JournalRestore::DoesNotBelong, false},
      {"another mark, all written", 24, kOther, kOwn, JournalRestore::Restored, true},
      {"another mark, the save gave none", 5, kOther, 0, JournalRestore::Restored, false},
  };
  for (const Case& c : cases) {
    LeaveTornSave(c.written);
    Journal j = For(TwoRangesAndAnExtension(), old);
    j.markBefore = kBefore;
    j.mark = c.journalMark;
    WriteWholeFile(journal, EncodeJournal(j));
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    if (c.fileMark) {
      ASSERT_TRUE(GiveSaveMark(SystemFileOperations(), fd, *c.fileMark)) << c.what;
      ASSERT_EQ(ReadSaveMark(SystemFileOperations(), fd), c.fileMark) << c.what;
    }
    const JournalRestoreResult r = InspectLeftJournal(SystemFileOperations(), fd, path);
    ::close(fd);
    EXPECT_EQ(r.outcome, c.outcome) << c.what << ": " << r.reason;
    EXPECT_EQ(r.allWritten, c.allWritten) << c.what;
    if (c.outcome == JournalRestore::DoesNotBelong) {
      EXPECT_NE(r.reason.find("saved again since"), std::string::npos) << c.what << ": " << r.reason;
    }
    fs::remove(path);  // a new file, with no mark
    synthetic.WriteToTempFile();
  }
}

TEST_F(LeftJournal, TheJournalIsRemovedOnlyAfterTheFileIsSynced) {
  LeaveTornSave();
  FaultyFileOperations ops;
  ASSERT_EQ(Restore(ops).outcome, JournalRestore::Restored);
  ExpectFileSyncedThenJournalRemoved(ops);
}

TEST_F(LeftJournal, AFailedRestoreKeepsTheJournalAndCanBeRepeated) {
  LeaveTornSave(3 + 5 + 4);  // into the part that made the file longer
  for (const auto call : {FaultyFileOperations::Call::PRead, FaultyFileOperations::Call::PWrite,
                          FaultyFileOperations::Call::FTruncate, FaultyFileOperations::Call::FSync,
                          FaultyFileOperations::Call::Unlink}) {
    FaultyFileOperations ops;
    ops.FailNth(call, 1, EIO);
    const JournalRestoreResult r = Restore(ops);
    EXPECT_EQ(r.outcome, JournalRestore::Failed);
    EXPECT_NE(r.reason.find("Input/output error"), std::string::npos) << r.reason;
    EXPECT_TRUE(fs::exists(journal));
  }
  EXPECT_EQ(Restore().outcome, JournalRestore::Restored);
  EXPECT_EQ(ReadWholeFile(path), old);
}

TEST_F(LeftJournal, ADamagedJournalIsLeftAloneAndTheFileUntouched) {
  const Bytes torn = LeaveTornSave();
  Bytes bad = ReadWholeFile(journal);
  bad[bad.size() - 1] ^= 1;
  WriteWholeFile(journal, bad);
  const JournalRestoreResult r = Restore();
  EXPECT_EQ(r.outcome, JournalRestore::Damaged);
  EXPECT_EQ(r.reason, "its checksum does not match");
  EXPECT_EQ(ReadWholeFile(path), torn);
  EXPECT_EQ(ReadWholeFile(journal), bad);
}

// The journal records what the file held and what the save wrote in every
// byte of its ranges; a file holding anything else there is not the one the
// save was cut short in, and neither it nor the journal is touched.
TEST_F(LeftJournal, AJournalIsNotPutBackIntoAFileItDoesNotBelongTo) {
  struct Case {
    const char* what;
    std::function<Bytes(Bytes torn)> change;
    const char* said;
  };
  const Case cases[] = {
      {"another length", [](Bytes torn) { torn.resize(100, 0x55); return torn; }, "100 bytes long"},
      {"another file of the same length (a backup put back)",
       [](Bytes torn) {
         for (auto& b : torn) b ^= 0x5A;
         return torn;
       },
       "the byte at 0x4 holds"},
      {"edited by another program at the journal's place",
       [](Bytes torn) {
         torn[42] = 0x99;
         return torn;
       },
       "the byte at 0x2A holds 0x99, neither the 0xCA it held before that save nor the 0x22 the save wrote"},
      // The bytes in the journal's ranges all fit; the rest of the file does not.
      {"another file holding the save's new bytes where it wrote",
       [&](Bytes) {
         Bytes other = Saved();
         other[20] ^= 0xFF;
         return other;
       },
       "outside the places that save wrote, the file does not hold what it held when the save began"},
      {"another image holding the old bytes there, the journal copied beside it",
       [&](Bytes) {
         Bytes other = old;
         other[0] = 0x01;
         return other;
       },
       "outside the places that save wrote"},
  };
  for (const Case& c : cases) {
    const Bytes now = c.change(LeaveTornSave());
    WriteWholeFile(path, now);
    const Bytes kept = ReadWholeFile(journal);
    const JournalRestoreResult r = Restore();
    EXPECT_EQ(r.outcome, JournalRestore::DoesNotBelong) << c.what;
    EXPECT_NE(r.reason.find(c.said), std::string::npos) << c.what << ": " << r.reason;
    EXPECT_EQ(ReadWholeFile(path), now) << c.what;
    EXPECT_EQ(ReadWholeFile(journal), kept) << c.what;
  }
}

// A save past the old end writes only its ranges there: the bytes between
// hold the zeros the system fills in, or the file is another one.
TEST_F(LeftJournal, PastTheOldEndOnlyZerosMayLieBetweenTheRanges) {
  Journal gap;
  gap.lengthBefore = 64;
  gap.lengthAfter = 80;
  gap.records = {{70, {}, Counting(1, 10)}};
  gap = For(gap, old);
  Bytes torn = old;
  torn.resize(80, 0);
  std::copy(gap.records[0].replacement.begin(), gap.records[0].replacement.end(), torn.begin() + 70);
  for (const std::uint8_t between : {0x00, 0x5A}) {
    torn[66] = between;
    WriteWholeFile(path, torn);
    WriteWholeFile(journal, EncodeJournal(gap));
    const JournalRestoreResult r = Restore();
    if (between == 0) {
      EXPECT_EQ(r.outcome, JournalRestore::Restored) << r.reason;
      EXPECT_EQ(ReadWholeFile(path), old);
    } else {
      EXPECT_EQ(r.outcome, JournalRestore::DoesNotBelong);
      EXPECT_NE(r.reason.find("the byte at 0x42 holds 0x5A"), std::string::npos) << r.reason;
      EXPECT_EQ(ReadWholeFile(path), torn);
      EXPECT_TRUE(fs::exists(journal));
    }
  }
}

// A save that only cuts the file back (one that mends a failed save which
// made it longer) keeps the bytes it cuts off; they go back only onto the
// file it cut.
TEST_F(LeftJournal, AJournalThatOnlyCutsTheFileBackIsPutBackOnlyOntoThatFile) {
  const Bytes longer = Counting(0x40, 90);
  Journal cut;
  cut.lengthBefore = 90;
  cut.lengthAfter = 80;
  cut.records = {{80, Bytes(longer.begin() + 80, longer.end()), {}}};
  cut = For(cut, longer);
  struct Case {
    const char* what;
    Bytes file;
    JournalRestore outcome;
    Bytes after;
  };
  const Bytes cutBack(longer.begin(), longer.begin() + 80);
  Bytes other = cutBack;
  other[3] ^= 0x11;
  const Case cases[] = {
      {"the file it cut", cutBack, JournalRestore::Restored, longer},
      {"the file before the cut", longer, JournalRestore::Restored, longer},
      {"another file of that length", other, JournalRestore::DoesNotBelong, other},
  };
  for (const Case& c : cases) {
    WriteWholeFile(path, c.file);
    WriteWholeFile(journal, EncodeJournal(cut));
    EXPECT_EQ(Restore().outcome, c.outcome) << c.what;
    EXPECT_EQ(ReadWholeFile(path), c.after) << c.what;
    EXPECT_EQ(fs::exists(journal), c.outcome != JournalRestore::Restored) << c.what;
  }
}

// A save stopped while it wrote its journal had not touched the file yet; a
// journal cut short beside a file that shows a change is not taken for one.
TEST_F(LeftJournal, AJournalCutShortIsRemovedOnlyBesideTheUntouchedFile) {
  const Bytes encoded = EncodeJournal(For(TwoRangesAndAnExtension(), old));
  const auto prefix = [&](std::size_t n) { return Bytes(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(n)); };
  Bytes touched = old;
  touched[4] = 0x10;  // the first byte the save writes
  Bytes longer = old;
  longer.push_back(0);
  Bytes elsewhere = old;
  elsewhere[20] = 0;
  struct Case {
    const char* what;
    Bytes journalBytes, file;
    JournalRestore outcome;
    const char* said;
  };
  const Case cases[] = {
      {"its header cut short", prefix(30), old, JournalRestore::Discarded, ""},
      {"in its records", prefix(64 + 16 + 2), old, JournalRestore::Discarded, ""},
      {"only its checksum missing", prefix(encoded.size() - 4), old, JournalRestore::Discarded, ""},
      {"its header cut short, the file touched", prefix(30), touched, JournalRestore::Discarded, ""},
      {"a whole record's old bytes gone", prefix(encoded.size() - 4), touched, JournalRestore::Damaged,
       "the byte at 0x4 holds 0x10, not the 0xA4 it held when that save began"},
      {"another length", prefix(76), longer, JournalRestore::Damaged, "the file is 65 bytes long, not the 64"},
      {"a byte outside its records changed", prefix(encoded.size() - 1), elsewhere, JournalRestore::Damaged,
       "the file does not hold what it held when that save began"},
  };
  for (const Case& c : cases) {
    WriteWholeFile(path, c.file);
    WriteWholeFile(journal, c.journalBytes);
    const JournalRestoreResult r = Restore();
    EXPECT_EQ(r.outcome, c.outcome) << c.what << ": " << r.reason;
    EXPECT_NE(r.reason.find(c.said), std::string::npos) << c.what << ": " << r.reason;
    EXPECT_EQ(ReadWholeFile(path), c.file) << c.what;
    if (c.outcome == JournalRestore::Damaged) {
      EXPECT_EQ(ReadWholeFile(journal), c.journalBytes) << c.what;
    } else {
      EXPECT_FALSE(fs::exists(journal)) << c.what;
    }
  }
}

// An image and its journal copied elsewhere together are still one torn
// save, put back there.
TEST_F(LeftJournal, AnImageMovedWithItsJournalIsStillPutBack) {
  LeaveTornSave();
  const fs::path dir = MakeTempDirectory();
  const std::string moved = (dir / "moved.smc").string();
  fs::copy_file(path, moved);
  fs::copy_file(journal, JournalPathOf(moved));
  EXPECT_EQ(Restore(SystemFileOperations(), moved).outcome, JournalRestore::Restored);
  EXPECT_EQ(ReadWholeFile(moved), old);
  fs::remove_all(dir);
}

TEST_F(LeftJournal, AnUnfinishedJournalIsRemovedAndTheFileUntouched) {
  const Bytes encoded = EncodeJournal(For(TwoRangesAndAnExtension(), old));
  WriteWholeFile(journal, Bytes(encoded.begin(), encoded.begin() + 20));
  EXPECT_EQ(Restore().outcome, JournalRestore::Discarded);
  EXPECT_EQ(ReadWholeFile(path), synthetic.bytes());
  EXPECT_FALSE(fs::exists(journal));
}

// Open's side of it: the user is asked before anything is put back.
TEST_F(LeftJournal, OpenAsksFirstAndCancelLeavesEverything) {
  const Bytes torn = LeaveTornSave();
  RecordingMessageBoxes boxes;
  boxes.AnswerNext(MessageAnswer::Cancel);
  EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::DontOpen);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::OkCancel);
  EXPECT_NE(boxes.shown[0].prompt.find(path), std::string::npos);
  EXPECT_NE(boxes.shown[0].prompt.find("did not finish"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(path), torn);
  EXPECT_TRUE(fs::exists(journal));

  EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::Open);
  EXPECT_EQ(ReadWholeFile(path), old);
}

// A journal that cannot be put back is said to be so at once: there is
// nothing to decide, so nothing is asked, and nothing is changed.
TEST_F(LeftJournal, OpenReportsAJournalThatCannotBePutBackWithoutAskingFirst) {
  // A torn save whose journal has bits `flip` of its byte `at` flipped.
  const auto SpoiledAt = [&](std::size_t at, int flip) {
    return [this, at, flip] {
      LeaveTornSave();
      Bytes bad = ReadWholeFile(journal);
      bad[at] ^= static_cast<std::uint8_t>(flip);
      WriteWholeFile(journal, bad);
    };
  };
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* said;
  };
  const Case cases[] = {
      {"not a journal", [&] { WriteWholeFile(journal, Bytes(40, 0x33)); },
       "cannot be used: it is not a journal of this editor"},
      {"spoiled", SpoiledAt(70, 0x01), "cannot be used: its checksum does not match"},
      // Made to look longer than it is, it would pass for a journal cut
      // short, and the torn file for one never touched.
      {"a flipped bit in its length field", SpoiledAt(9, 0x10),
       "cannot be used: the checksum of its header does not match"},
      // A journal cut short is the start of a save that never touched the
      // file; beside a file that shows the save, it is not removed.
      {"cut short beside a torn file",
       [&] {
         LeaveTornSave();
         Bytes cut = ReadWholeFile(journal);
         cut.resize(cut.size() - 4);
         WriteWholeFile(journal, cut);
       },
       "cannot be used: it is shorter than its header says, as a save stopped while writing it leaves it, but the "
       "byte at 0x4 holds 0x10"},
      {"of an earlier version", SpoiledAt(7, '4' ^ '3'),
       "it was written by an earlier version of the editor"},
      {"of another file",
       [&] {
         Bytes other = LeaveTornSave();
         other[5] = 0x77;
         WriteWholeFile(path, other);
       },
       "It does not belong to the file as it is now: the byte at 0x5 holds 0x77"},
  };
  for (const Case& c : cases) {
    c.arrange();
    const Bytes file = ReadWholeFile(path), left = ReadWholeFile(journal);
    RecordingMessageBoxes boxes;
    EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::DontOpen) << c.what;
    ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok) << c.what;
    EXPECT_NE(boxes.shown[0].prompt.find(c.said), std::string::npos) << c.what << ": " << boxes.shown[0].prompt;
    EXPECT_NE(boxes.shown[0].prompt.find("not opened"), std::string::npos) << c.what;
    EXPECT_EQ(ReadWholeFile(path), file) << c.what;
    EXPECT_EQ(ReadWholeFile(journal), left) << c.what;
  }
}

TEST_F(LeftJournal, OpenRemovesAnUnfinishedJournalAndSaysSo) {
  const Bytes encoded = EncodeJournal(For(TwoRangesAndAnExtension(), old));
  WriteWholeFile(journal, Bytes(encoded.begin(), encoded.begin() + 20));
  RecordingMessageBoxes boxes;
  EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::Open);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
  EXPECT_NE(boxes.shown[0].prompt.find("stopped before it changed the file"), std::string::npos);
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(ReadWholeFile(path), old);
}

TEST_F(LeftJournal, OpenWithoutAJournalAsksNothing) {
  RecordingMessageBoxes boxes;
  EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::Open);
  EXPECT_TRUE(boxes.shown.empty());
}

// While another copy of the editor has the image open, its journal is that
// copy's save in progress: it is not put back.
TEST_F(LeftJournal, AJournalIsNotPutBackWhileAnotherCopyOfTheEditorHasTheImage) {
  const Bytes torn = LeaveTornSave();
  std::string error;
  std::optional<LockedImage> other = OpenLockedImage(SystemFileOperations(), path, -1, &error);
  ASSERT_TRUE(other) << error;
  RecordingMessageBoxes boxes;
  EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::DontOpen);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(boxes.shown[0].prompt, LockedByAnotherEditorMessage(path));
  EXPECT_EQ(ReadWholeFile(path), torn);
  EXPECT_TRUE(fs::exists(journal));
  other.reset();
  boxes.Clear();
  EXPECT_EQ(CheckLeftJournal(SystemFileOperations(), path, boxes), JournalCheck::Open);
  EXPECT_EQ(ReadWholeFile(path), old);
}

}  // namespace
}  // namespace ombrivale::testing
