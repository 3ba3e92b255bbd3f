#include "save_sequences/sequence_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include "core/hex_text.h"
#include "core/image_file_checks.h"
#include "core/image_journal.h"

namespace ombrivale::testing {

namespace {

namespace fs = std::filesystem;

// A check that failed: stops the sequence.
struct CheckFailed {
  std::string check;
  std::string detail;
};

[[noreturn]] void Fail(const std::string& check, const std::string& detail = {}) { throw CheckFailed{check, detail}; }

// An editor that went on after it was killed: the calls it made then, all
// refused, say where it went on.
[[noreturn]] void FailWentOnAfterKill(const KillableFileOperations& ops) {
  std::string detail = "the kill was caught inside it";
  if (!ops.AfterDeath().empty()) detail += "; it called then:";
  for (const std::string& call : ops.AfterDeath()) detail += "\n      " + call;
  Fail("the editor went on after it was killed", detail);
}

std::string Hex(std::size_t n) { return MarkedHexText(static_cast<std::int64_t>(n)); }

// The first position in [from, to) at which `a` and `b` differ, or `to`;
// both hold at least `to` bytes. Compared a block at a time.
std::size_t NextDifference(const Bytes& a, const Bytes& b, std::size_t from, std::size_t to) {
  constexpr std::size_t kBlock = 4096;
  while (from < to) {
    const std::size_t n = std::min(kBlock, to - from);
    if (std::memcmp(a.data() + from, b.data() + from, n) != 0) {
      while (a[from] == b[from]) ++from;
      return from;
    }
    from += n;
  }
  return to;
}

// Calls `at` for every position below `n` at which `a` and `b` differ;
// positions past the end of either count as different.
template <typename At>
void ForEachDifference(const Bytes& a, const Bytes& b, std::size_t n, At at) {
  const std::size_t both = std::min({n, a.size(), b.size()});
  for (std::size_t p = NextDifference(a, b, 0, both); p < both; p = NextDifference(a, b, p + 1, both)) at(p);
  for (std::size_t p = both; p < n; ++p) at(p);
}

std::string ByteAt(const Bytes& bytes, std::size_t p) {
  return p < bytes.size() ? Hex(bytes[p]) : std::string("(past the end)");
}

// "a.smc (0x300200 bytes) and the editor's copy (0x300200 bytes) first differ
// at 0x41234: 0x12 against 0x34".
std::string Comparison(const std::string& what, const Bytes& a, const std::string& other, const Bytes& b) {
  std::ostringstream out;
  out << what << " (" << Hex(a.size()) << " bytes) and " << other << " (" << Hex(b.size()) << " bytes)";
  const std::size_t both = std::min(a.size(), b.size());
  const std::size_t p = NextDifference(a, b, 0, both);
  if (p < both || a.size() != b.size())
    out << " first differ at " << Hex(p) << ": " << ByteAt(a, p) << " against " << ByteAt(b, p);
  return out.str();
}

// The file a journal belongs to as its save began, when `file` fits it: the
// file holds what it held outside the records (the fingerprint), every byte
// of a record old or new, and a length between the two.
//
// Without `whole`, only the records and lengths are looked at: the
// editor's own journal put back into the same file that another program
// changed elsewhere since, once the user chose to write over that change,
// keeps that program's bytes and takes back the failed save's.
//
// A file saved again since that save began, under any of its names, has
// another save mark (`mark`, 0 for none) than the two the journal holds.
std::optional<Bytes> PutBack(const Bytes& journalBytes, const Bytes& file, std::uint64_t mark, bool whole = true) {
  const DecodedJournal decoded = DecodeJournal(journalBytes);
  if (decoded.state != JournalState::Valid) return std::nullopt;
  const Journal& j = decoded.journal;
  if (whole && mark != 0 && mark != j.markBefore && mark != j.mark) return std::nullopt;
  const auto length = static_cast<std::int64_t>(file.size());
  if (length < std::min(j.lengthBefore, j.lengthAfter) || length > std::max(j.lengthBefore, j.lengthAfter))
    return std::nullopt;
  Bytes before = file;
  std::int64_t end = length;
  for (const JournalRecord& r : j.records) end = std::max(end, r.End());
  before.resize(static_cast<std::size_t>(end), 0);
  for (const JournalRecord& r : j.records) {
    for (std::int64_t p = r.position; p < r.End() && p < length; ++p) {
      const auto i = static_cast<std::size_t>(p - r.position);
      const std::uint8_t now = file[static_cast<std::size_t>(p)];
      const bool old = i < r.original.size() && r.original[i] == now;
      const bool made = i < r.replacement.size() && r.replacement[i] == now;
      if (!old && !made) return std::nullopt;
    }
    std::copy(r.original.begin(), r.original.end(), before.begin() + static_cast<std::ptrdiff_t>(r.position));
  }
  before.resize(static_cast<std::size_t>(j.lengthBefore));
  if (!whole) return before;
  // Past the old length, outside the records, only the zeros a write
  // further on leaves.
  for (std::int64_t p = j.lengthBefore; p < length; ++p) {
    const bool inRecord = std::any_of(j.records.begin(), j.records.end(),
                                      [&](const JournalRecord& r) { return p >= r.position && p < r.End(); });
    if (!inRecord && file[static_cast<std::size_t>(p)] != 0) return std::nullopt;
  }
  if (FingerprintOutside(before, j.records) != j.fingerprint) return std::nullopt;
  return before;
}

// The file already holds every byte the journal's save wrote, at the length
// it gave the file: that save had written everything, and only its journal
// was left.
bool AllWritten(const Bytes& journalBytes, const Bytes& file) {
  const DecodedJournal decoded = DecodeJournal(journalBytes);
  if (decoded.state != JournalState::Valid || static_cast<std::int64_t>(file.size()) != decoded.journal.lengthAfter)
    return false;
  return std::all_of(decoded.journal.records.begin(), decoded.journal.records.end(), [&](const JournalRecord& r) {
    return std::equal(r.replacement.begin(), r.replacement.end(), file.begin() + static_cast<std::ptrdiff_t>(r.position));
  });
}

// A file with what stands beside it as its journal, and beside its other
// names (hard links in its folder), which an Open of it looks at too.
struct FileState {
  std::string path;
  std::optional<Bytes> file;
  std::optional<Bytes> journal;
  std::vector<Bytes> otherJournals;
  std::optional<FileId> id;
  std::uint64_t mark = 0;  // its save mark
  std::optional<Bytes> PutBackBy(const Bytes& journalBytes) const {
    return file ? PutBack(journalBytes, *file, mark) : std::nullopt;
  }
  // The file as it is once a journal beside it that belongs to it is put
  // back; the file otherwise.
  std::optional<Bytes> Resolved() const {
    if (journal)
      if (std::optional<Bytes> before = PutBackBy(*journal)) return before;
    for (const Bytes& other : otherJournals)
      if (std::optional<Bytes> before = PutBackBy(other)) return before;
    return file;
  }
};

// The journal beside the file's real path: where an Open of any of its
// names looks for it.
std::string JournalOf(const std::string& path) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(path, ec);
  return JournalPathOf(ec ? path : real.string());
}

// The save mark of the file `path` names: 0 when it has none (or its file
// system keeps none).
std::uint64_t MarkOf(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  const std::uint64_t mark = ReadSaveMark(SystemFileOperations(), fd).value_or(0);
  ::close(fd);
  return mark;
}

// `names`: every name in the folder that may be another name of the file.
FileState StateOf(const std::string& path, const std::vector<std::string>& names = {}) {
  FileState state{path, ReadFileAt(path), ReadFileAt(JournalOf(path)), {}, IdOf(path), MarkOf(path)};
  for (const std::string& name : names)
    if (JournalOf(name) != JournalOf(path) && state.id && IdOf(name) == state.id)
      if (std::optional<Bytes> journal = ReadFileAt(JournalOf(name))) state.otherJournals.push_back(*journal);
  return state;
}

// What a name's file was as a step began, to see it untouched after.
struct Untouched {
  std::string name;
  struct stat status {};
  bool exists = false;
};

Untouched Look(const std::string& path) {
  Untouched u;
  u.name = path;
  u.exists = ::stat(path.c_str(), &u.status) == 0;
  return u;
}

bool SameStatus(const Untouched& a, const Untouched& b) {
  if (a.exists != b.exists) return false;
  if (!a.exists) return true;
  const auto& s = a.status;
  const auto& t = b.status;
  return s.st_ino == t.st_ino && s.st_dev == t.st_dev && s.st_size == t.st_size &&
         s.st_ctim.tv_sec == t.st_ctim.tv_sec && s.st_ctim.tv_nsec == t.st_ctim.tv_nsec;
}

bool IsOne(const std::optional<FileId>& id, const struct stat& status) {
  return id && id->first == status.st_dev && id->second == status.st_ino;
}

class Run {
 public:
  Run(const std::vector<Step>& steps, const SequenceFolder& folder) : steps_(steps), folder_(folder) {}

  SequenceOutcome Go() {
    SequenceOutcome outcome;
    folder_.Empty();
    const SequenceImages& images = SequenceImages::Get();
    WriteFileAt(NamePath(FileName::A), images.base);
    WriteFileAt(NamePath(FileName::B), images.other);
    // The two images of other permissions and groups: a journal beside
    // either is to be readable by no one who cannot read the image.
    ::chmod(NamePath(FileName::A).c_str(), 0660);
    if (::chown(NamePath(FileName::B).c_str(), static_cast<uid_t>(-1), 1234) != 0) ::chmod(NamePath(FileName::B).c_str(), 0640);
    ::chmod(NamePath(FileName::B).c_str(), 0640);
    fs::create_symlink(NameText(FileName::A), NamePath(FileName::SymbolicLink));
    fs::create_hard_link(NamePath(FileName::A), NamePath(FileName::HardLink));
    editor_ = std::make_unique<EditorSession>();
    if (!OpenImage(*editor_, NamePath(FileName::A))) {
      outcome.failure = SequenceFailure{"the first Open failed", LastMessage(), -1};
      return outcome;
    }
    openedName_ = NamePath(FileName::A);
    for (step_ = 0; step_ < static_cast<int>(steps_.size()); ++step_) {
      const Step& s = steps_[static_cast<std::size_t>(step_)];
      line_ = Describe(s);
      try {
        switch (s.kind) {
          case Step::Kind::Command:
            RunCommand(s);
            break;
          case Step::Kind::Outside:
            RunOutside(s);
            break;
          case Step::Kind::Open:
            RunOpen(s);
            break;
        }
        trace_.push_back(line_);
        trace_.insert(trace_.end(), killedCalls_.begin(), killedCalls_.end());
        killedCalls_.clear();
      } catch (const CheckFailed& failed) {
        trace_.push_back(line_);
        trace_.insert(trace_.end(), killedCalls_.begin(), killedCalls_.end());
        if (!killedCalls_.empty()) trace_.push_back("      the new editor:");
        killedCalls_.clear();
        AddCalls();
        outcome.failure = SequenceFailure{failed.check, failed.detail, step_};
        break;
      }
      ++outcome.stepsRun;
    }
    editor_.reset();
    outcome.trace = std::move(trace_);
    outcome.counts = std::move(counts_);
    return outcome;
  }

 private:
  std::string NamePath(FileName name) const { return folder_ / NameText(name); }
  std::string EditorPath() const { return editor_ && editor_->image.IsOpen() ? editor_->image.Path() : std::string(); }

  std::string LastMessage() const {
    std::string text;
    if (editor_)
      for (const auto& shown : editor_->boxes.shown) text += "\n      box: " + shown.prompt;
    return text;
  }
  void AddCalls() {
    if (!editor_) return;
    for (const std::string& call : editor_->ops.Log()) trace_.push_back("      " + call);
  }
  // The calls of an editor killed in this step, shown after the step.
  void KeepKilledCalls() {
    for (const std::string& call : editor_->ops.Log()) killedCalls_.push_back("      " + call);
  }

  // The killed editor let go as the end of its process would: its
  // descriptors closed, no other call made.
  void DropKilled() { editor_.reset(); }

  void Prepare(EditorSession& editor, const Step& s) {
    editor.boxes.Clear();
    editor.boxes.answers.assign(s.answers.begin(), s.answers.end());
    editor.ops.Arm(s.fault);
  }

  // The names whose files no step of this kind may touch, as they stand.
  std::vector<Untouched> LookAtNames() const {
    std::vector<Untouched> looks;
    for (FileName name : {FileName::A, FileName::B, FileName::HardLink, FileName::Fresh})
      looks.push_back(Look(NamePath(name)));
    return looks;
  }
  // Every name's file is as it was, but for those `allowed` names.
  void ExpectUntouched(const std::vector<Untouched>& before, const std::vector<std::optional<FileId>>& allowed) const {
    for (const Untouched& was : before) {
      const Untouched now = Look(was.name);
      bool mayChange = false;
      for (const auto& id : allowed)
        mayChange = mayChange || (was.exists && IsOne(id, was.status)) || (now.exists && IsOne(id, now.status));
      if (!mayChange && !SameStatus(was, now))
        Fail("a file the command was not asked to write changed", was.name);
    }
  }

  // The legal contents of a file as a step begins: as it is, or with the
  // journal beside it put back (when it belongs to it).
  static std::vector<Bytes> Legal(const FileState& state) {
    std::vector<Bytes> legal;
    if (state.file) legal.push_back(*state.file);
    if (state.journal)
      if (std::optional<Bytes> before = state.PutBackBy(*state.journal)) legal.push_back(*before);
    for (const Bytes& other : state.otherJournals)
      if (std::optional<Bytes> before = state.PutBackBy(other)) legal.push_back(*before);
    return legal;
  }
  static bool IsAny(const Bytes& bytes, const std::vector<Bytes>& legal) {
    return std::any_of(legal.begin(), legal.end(), [&](const Bytes& l) { return l == bytes; });
  }
  static std::string AgainstLegal(const std::string& what, const Bytes& bytes, const std::vector<Bytes>& legal) {
    std::string text;
    for (std::size_t i = 0; i < legal.size(); ++i)
      text += "\n      " + Comparison(what, bytes, i == 0 ? "the file before" : "the file before, put back", legal[i]);
    return text;
  }

  // After a command or an Open that the editor lived through, with no other
  // program's change it has not read: its copy is the file (the journal
  // beside it put back, when it belongs), but for what a failed save left to
  // mend.
  // `taken` is the file's state when the caller has just taken it.
  void ExpectCopyIsFile(const std::string& when, const FileState* taken = nullptr) {
    if (!editor_ || !editor_->image.IsOpen() || unseen_ != Seen::No) return;
    const ImageFile& image = editor_->image;
    // Only the journal beside its own name: a command looks at no other.
    FileState now = taken && taken->path == image.Path() ? *taken : StateOf(image.Path());
    now.otherJournals.clear();
    if (!now.file) Fail("the editor's file is gone", image.Path());
    const Bytes file = *now.Resolved();
    const std::span<const std::uint8_t> copy = image.Bytes();
    if (!image.HasUnflushedWrites()) {
      if (!std::equal(copy.begin(), copy.end(), file.begin(), file.end()))
        Fail("the editor's copy is not the file " + when,
             Comparison("the editor's copy", Bytes(copy.begin(), copy.end()), "the file", file));
      return;
    }
    const std::vector<FileRange> mend = image.RangesToFlush();
    const auto known = [&](std::size_t p) {
      return std::any_of(mend.begin(), mend.end(), [&](const FileRange& r) { return p >= r.begin && p < r.end; });
    };
    const std::size_t n = std::min(copy.size(), file.size());
    if (copy.size() > file.size())
      Fail("the editor's copy is longer than the file " + when,
           Comparison("the editor's copy", Bytes(copy.begin(), copy.end()), "the file", file));
    for (std::size_t p = 0; p < n; ++p)
      if (copy[p] != file[p] && !known(p))
        Fail("the editor's copy is not the file " + when + ", outside what it has to mend",
             "at " + Hex(p) + ": copy " + Hex(copy[p]) + ", file " + Hex(file[p]));
  }

  // ---- commands -----------------------------------------------------------

  std::string SaveAsTargetPath(const Step& s, const std::string& own) const {
    const std::string a = NamePath(FileName::A), b = NamePath(FileName::B);
    switch (s.target) {
      case SaveAsTarget::OtherImage:
      case SaveAsTarget::OtherImageHeld:
        return own == a ? b : a;
      case SaveAsTarget::FreshName:
        return NamePath(FileName::Fresh);
      case SaveAsTarget::OwnLink:
        return NamePath(FileName::SymbolicLink);
      case SaveAsTarget::OwnJournalName:
        return JournalPathOf(own);
    }
    return b;
  }

  void RunCommand(const Step& s) {
    if (!editor_->image.IsOpen()) {
      line_ += "  -> no image open";
      return;
    }
    EditorSession& editor = *editor_;
    const std::string path = editor.image.Path();
    const FileState before = StateOf(path, AllNames());
    if (!before.file) Fail("the editor's file is gone", path);
    std::vector<Bytes> legal = Legal(before);
    if (ownJournal_ && before.journal == ownJournal_->bytes && JournalOf(path) == ownJournal_->path &&
        before.id == ownJournal_->file)
      if (std::optional<Bytes> taken = PutBack(*before.journal, *before.file, before.mark, false))
        legal.push_back(*taken);
    const Bytes copyBefore(editor.image.Bytes().begin(), editor.image.Bytes().end());
    const bool mending = editor.image.HasUnflushedWrites();
    const std::vector<Untouched> names = LookAtNames();

    const bool saveAs = IsSaveAs(s.save);
    const std::string target = saveAs ? SaveAsTargetPath(s, path) : std::string();
    const FileState targetBefore = saveAs ? StateOf(target) : FileState{};
    const bool inPlace = saveAs && targetBefore.id && before.id && *targetBefore.id == *before.id;
    // Another copy of the editor holding the target.
    ImageFile holder;
    if (saveAs && s.target == SaveAsTarget::OtherImageHeld && !inPlace && targetBefore.file) holder.Open(target);

    // The image's bytes as its flush begins: what the command puts on disk.
    std::optional<Bytes> flushed;
    editor.ops.observe = [&](const std::string& call) {
      if (!flushed && call == "stat " + path) flushed.emplace(editor.image.Bytes().begin(), editor.image.Bytes().end());
    };
    Prepare(editor, s);
    std::function<void(ImageFile&)> copyWrites;
    Report report = Report::NothingWritten;
    bool killed = false;
    try {
      report = RunSave(editor, s.save, s.edit, target, copyWrites);
    } catch (const EditorKilled&) {
      killed = true;
    }
    editor.ops.observe = nullptr;
    holder.Close();

    // A kill unwinds the editor's stack: nothing of the editor may go on.
    if (editor.ops.Dead() && !killed) FailWentOnAfterKill(editor.ops);
    if (editor.ops.Fired()) ++counts_["fault fired"];
    if (killed) {
      line_ += "  -> killed";
      ++counts_["killed in a command"];
      const Bytes intended(editor.image.Bytes().begin(), editor.image.Bytes().end());
      const std::string name = openedName_;
      KeepKilledCalls();
      DropKilled();
      std::vector<Bytes> afterKill = legal;
      if ((!saveAs || inPlace) && flushed) afterKill.push_back(intended);
      ExpectJournalNoMoreReadable(path, before.journal);
      // As the kill left it: the new editor's Open may move what is at a
      // journal's name away, and a Save As may have aimed at one.
      const FileState targetAtKill = saveAs ? StateOf(target) : FileState{};
      Recover(name, path, afterKill);
      ExpectUntouched(names, {before.id, targetBefore.id, IdOf(path), IdOf(target)});
      if (saveAs && !inPlace) ExpectTargetLegal(targetBefore, targetAtKill, path, copyWrites, "after a kill");
      return;
    }
    line_ += std::string("  -> ") + ReportName(report);
    ++counts_[std::string(IsSaveAs(s.save) ? "Save As " : "command ") + ReportName(report)];
    const ScriptedBoxes& boxes = editor.boxes;
    const std::optional<MessageAnswer> asked = boxes.Answered(Question::ChangedOnDisk);
    if (asked) {
      line_ += asked == MessageAnswer::Ok ? " (asked: changed on disk, OK)" : " (asked: changed on disk, Cancel)";
      ++counts_["asked: changed on disk"];
    }
    if (editor.ops.Fired()) line_ += " (fault fired)";

    const FileState after = StateOf(path, AllNames());
    if (!after.file) Fail("the editor's file is gone", path);
    ExpectJournalNoMoreReadable(path, before.journal);
    if (before.journal && !after.journal) ++counts_["a command put its journal back"];
    if (after.journal != before.journal)
      ownJournal_ = after.journal ? std::optional<OwnJournal>(OwnJournal{JournalOf(path), *after.journal, after.id})
                                  : std::nullopt;
    const Bytes copy(editor.image.Bytes().begin(), editor.image.Bytes().end());
    const bool saidPart = boxes.Said("may hold part of the changes");

    if (report == Report::Done && unseen_ == Seen::Yes && asked != MessageAnswer::Ok)
      Fail("Done over another program's change without asking", "the other program's change was not seen");
    if (saveAs && !inPlace) {
      CheckSaveAs(s, report, before, legal, copyBefore, mending, after, targetBefore, target, copyWrites);
    } else if (report == Report::Done) {
      ExpectNoJournalLeft(before, after, "Done");
      if (*after.file != copy) Fail("Done, but the file is not the editor's copy", Comparison("the file", *after.file, "the editor's copy", copy));
      if (flushed && !saveAs) ExpectOnlyTheCommandsBytes(*after.file, legal, *flushed, copyBefore, mending);
    } else {
      const std::optional<Bytes> resolved = after.Resolved();
      if (report == Report::Failed && saidPart) {
        if (flushed) ExpectOnlyTheCommandsBytes(*resolved, legal, *flushed, copyBefore, true, false);
      } else if (!IsAny(*resolved, legal)) {
        Fail(std::string("reported ") + ReportName(report) + ", but the file is neither as it was nor put back",
             AgainstLegal("the file", *resolved, legal) + LastMessage());
      }
      if (report == Report::Failed && boxes.Said("keeps the bytes the file held before it") && !after.journal)
        Fail("the failure says a journal keeps the old bytes, but there is none", LastMessage());
    }
    if (report == Report::Done || (asked == MessageAnswer::Ok && report != Report::Failed)) unseen_ = Seen::No;
    else if (asked == MessageAnswer::Ok && unseen_ == Seen::Yes)
      unseen_ = Seen::Unknown;
    if (report == Report::Done && saveAs && !inPlace) {
      openedName_ = target;
      ownJournal_.reset();
    }
    ExpectUntouched(names, {before.id, targetBefore.id, IdOf(path), IdOf(target)});
    ExpectCopyIsFile(std::string("after ") + ReportName(report), &after);
  }

  // A journal the step left beside the file (one it was not there before)
  // gives no one more than the image does: others at most the image's bits
  // for others, its group the image's or no permission.
  static void ExpectJournalNoMoreReadable(const std::string& path, const std::optional<Bytes>& journalBefore) {
    const std::string journal = JournalOf(path);
    struct stat j {}, image {};
    if (::lstat(journal.c_str(), &j) != 0 || !S_ISREG(j.st_mode) || ::stat(path.c_str(), &image) != 0) return;
    if (ReadFileAt(journal) == journalBefore) return;
    const mode_t others = j.st_mode & 0007 & ~(image.st_mode & 0007);
    const mode_t group = j.st_gid == image.st_gid ? j.st_mode & 0070 & ~(image.st_mode & 0070) : j.st_mode & 0070;
    if (others != 0 || group != 0) {
      std::ostringstream out;
      out << journal << " is " << std::oct << (j.st_mode & 0777) << " of group " << std::dec << j.st_gid
          << ", the image " << std::oct << (image.st_mode & 0777) << " of group " << std::dec << image.st_gid;
      Fail("the journal may be read by those who may not read the image", out.str());
    }
  }

  // A journal beside a file a command reported written: only one that was
  // there before, and that would not undo what the command wrote (another
  // file's, which the editor has to leave alone).
  static void ExpectNoJournalLeft(const FileState& before, const FileState& after, const std::string& reported) {
    if (!after.journal) return;
    if (after.journal != before.journal) Fail(reported + ", but a journal is left beside the file", after.path);
    if (after.file != before.file && after.PutBackBy(*after.journal))
      Fail(reported + ", but the journal beside the file would put the old bytes back", after.path);
  }

  // A file a command reported Done (or said may hold part of it) holds in
  // every byte the file's byte before the command or the command's own, and
  // every byte the command changed; its length is the file's, or the
  // command's when it makes the file longer.
  static void ExpectOnlyTheCommandsBytes(const Bytes& file, const std::vector<Bytes>& legal, const Bytes& command,
                                         const Bytes& copyBefore, bool mending, bool whole = true) {
    if (IsAny(file, legal) && !whole) return;
    std::vector<std::size_t> lengths;
    for (const Bytes& l : legal) lengths.push_back(l.size());
    if (command.size() > copyBefore.size()) lengths.push_back(command.size());
    if (mending) lengths.push_back(copyBefore.size());
    if (!whole) lengths.push_back(std::max(command.size(), legal.front().size()));
    if (std::find(lengths.begin(), lengths.end(), file.size()) == lengths.end())
      Fail("the file has a length neither it nor the command had",
           "the file is " + Hex(file.size()) + " bytes, before " + Hex(legal.front().size()) + ", the command's " +
               Hex(command.size()));
    // Only where the file is not the command's can a byte be wrong.
    ForEachDifference(file, command, std::max(file.size(), command.size()), [&](std::size_t p) {
      const bool changed = p < command.size() && (p >= copyBefore.size() || command[p] != copyBefore[p]);
      if (whole && changed)
        Fail("Done, but a byte the command changed is not in the file",
             "at " + Hex(p) + ": the file holds " + ByteAt(file, p) + ", the command wrote " + Hex(command[p]));
      if (p >= file.size()) return;
      bool fits = false;
      for (const Bytes& l : legal) fits = fits || (p < l.size() && file[p] == l[p]);
      if (!fits)
        Fail("a byte is neither the file's before the command nor the command's",
             "at " + Hex(p) + ": " + Hex(file[p]) + ", before " + ByteAt(legal.front(), p) + ", the command's " +
                 ByteAt(command, p));
    });
  }

  // Save As to another file: the open image is left legal (its own writes
  // flushed first), and the target is as it was or the whole copy.
  void CheckSaveAs(const Step& s, Report report, const FileState& before, const std::vector<Bytes>& legal,
                   const Bytes& copyBefore, bool mending, const FileState& after, const FileState& targetBefore,
                   const std::string& target, const std::function<void(ImageFile&)>& copyWrites) {
    // The open image's own writes go to it first: only what a failed save
    // left to mend, back to the editor's copy.
    const std::optional<Bytes> source = after.Resolved();
    if (mending)
      ExpectOnlyTheCommandsBytes(*source, legal, copyBefore, copyBefore, true, false);
    else if (!IsAny(*source, legal))
      Fail("Save As changed the image it copies", AgainstLegal(before.path, *source, legal) + LastMessage());
    if (report != Report::Done) {
      // A copy the message says was made, but not opened, is whole.
      const std::string said = editor_->boxes.Said("was made, with this command's changes") ? " (said to be made)" : "";
      const std::optional<Bytes> made = ReadFileAt(target);
      if (!said.empty() && made && IsWholeCopy(*made, *source, copyWrites)) return;
      const FileState now = StateOf(target);
      if (now.file != targetBefore.file || now.id != targetBefore.id)
        Fail(std::string("Save As reported ") + ReportName(report) + ", but the file it would replace changed" + said,
             target + LastMessage());
      return;
    }
    if (s.target == SaveAsTarget::OwnJournalName) Fail("Save As wrote a copy at the journal's name", target);
    if (s.target == SaveAsTarget::OtherImageHeld && targetBefore.file)
      Fail("Save As replaced a file another copy of the editor holds", target);
    const FileState made = StateOf(target);
    if (!made.file) Fail("Save As reported Done, but there is no copy", target);
    ExpectNoJournalLeft(targetBefore, made, "Save As reported Done");
    const Bytes copy(editor_->image.Bytes().begin(), editor_->image.Bytes().end());
    if (*made.file != copy) Fail("Save As: the copy is not the editor's copy", Comparison("the copy", *made.file, "the editor's copy", copy));
    if (IdOf(editor_->image.Path()) != made.id) Fail("Save As reported Done, but the copy is not the open image");
    if (copyWrites) {
      ImageFile expected;
      expected.OpenInMemory(*source);
      copyWrites(expected);
      const Bytes want(expected.Bytes().begin(), expected.Bytes().end());
      if (want != *made.file)
        Fail("Save As: the copy is not the image with the command's changes", Comparison("the copy", *made.file, "the image with the changes", want));
    }
  }

  // `copy` is `source` with the Save As's writes.
  static bool IsWholeCopy(const Bytes& copy, const Bytes& source, const std::function<void(ImageFile&)>& copyWrites) {
    if (!copyWrites) return false;
    ImageFile expected;
    expected.OpenInMemory(source);
    copyWrites(expected);
    return Bytes(expected.Bytes().begin(), expected.Bytes().end()) == copy;
  }

  // After a kill: the target of a Save As is as it was or the whole copy.
  void ExpectTargetLegal(const FileState& targetBefore, const FileState& now, const std::string& source,
                         const std::function<void(ImageFile&)>& copyWrites, const std::string& when) {
    if (now.file == targetBefore.file && now.id == targetBefore.id) return;
    if (!now.file) Fail("Save As " + when + ": the file it would replace is gone", targetBefore.path);
    const std::optional<Bytes> from = ReadFileAt(source);
    if (from && IsWholeCopy(*now.file, *from, copyWrites)) return;
    Fail("Save As " + when + ": the target is neither as it was nor the whole copy", targetBefore.path);
  }

  // A fresh editor, as the user starts it after the kill, opens the name
  // the killed one had open (a journal that does not belong moved out of the
  // way first); the file must then hold one of `legal`.
  void Recover(const std::string& name, const std::string& path, const std::vector<Bytes>& legal) {
    editor_ = std::make_unique<EditorSession>();
    line_ += "; a new editor opens " + fs::path(name).filename().string();
    bool opened = OpenImage(*editor_, name);
    if (!opened) {
      if (MoveAwayWhatDoesNotBelong(path)) {
        line_ += " (what does not belong at a journal's name moved away)";
        editor_->boxes.Clear();
        opened = OpenImage(*editor_, name);
      }
    }
    ++counts_["a new editor after a kill"];
    if (editor_->boxes.Answered(Question::PutBack)) ++counts_["asked: put a journal back"];
    const std::optional<Bytes> now = ReadFileAt(opened ? editor_->image.Path() : path);
    if (!opened && !(now && now->size() < static_cast<std::size_t>(kLeastImageLength)))
      Fail("after a kill the file does not open", LastMessage());
    if (opened) openedName_ = name;
    ownJournal_.reset();
    unseen_ = Seen::No;
    if (!now || !IsAny(*now, legal))
      Fail("after a kill and a new Open the file is neither as it was nor the whole save",
           now ? AgainstLegal("the file", *now, legal) : std::string("no file"));
    ExpectCopyIsFile("after a new Open");
  }

  // The names in the folder that may be names of the same file.
  std::vector<std::string> AllNames() const {
    std::vector<std::string> names;
    for (FileName name : {FileName::A, FileName::B, FileName::SymbolicLink, FileName::HardLink, FileName::Fresh})
      names.push_back(NamePath(name));
    return names;
  }

  // Removes, as the user would, whatever stands at the journal's name of
  // the file `path` names, or of another of its names, and does not belong
  // to it; true when there was any.
  bool MoveAwayWhatDoesNotBelong(const std::string& path) const {
    const FileState state = StateOf(path, AllNames());
    bool moved = false;
    std::vector<std::string> journals = {JournalOf(path)};
    for (const std::string& name : AllNames())
      if (state.id && IdOf(name) == state.id) journals.push_back(JournalOf(name));
    for (const std::string& journal : journals) {
      if (!fs::exists(fs::symlink_status(journal))) continue;
      const std::optional<Bytes> bytes = ReadFileAt(journal);
      if (bytes && state.PutBackBy(*bytes)) continue;
      fs::remove_all(journal);
      moved = true;
    }
    return moved;
  }

  // ---- Open ---------------------------------------------------------------

  void RunOpen(const Step& s) {
    const std::string name = NamePath(s.name);
    const FileState before = StateOf(name, AllNames());
    const std::vector<Bytes> legal = Legal(before);
    const std::vector<Untouched> names = LookAtNames();
    const std::optional<FileId> wasOpen = IdOf(EditorPath());
    Prepare(*editor_, s);
    bool opened = false;
    try {
      opened = OpenImage(*editor_, name);
    } catch (const EditorKilled&) {
      line_ += "  -> killed";
      ++counts_["killed in an Open"];
      KeepKilledCalls();
      DropKilled();
      Recover(name, name, legal);
      ExpectUntouched(names, {before.id});
      return;
    }
    if (editor_->ops.Dead()) FailWentOnAfterKill(editor_->ops);
    line_ += opened ? "  -> opened" : "  -> not opened";
    ++counts_[opened ? "Open opened" : "Open refused"];
    if (editor_->boxes.Answered(Question::PutBack)) ++counts_["asked: put a journal back"];
    const FileState after = StateOf(name, AllNames());
    if (!after.file || !IsAny(*after.file, legal))
      Fail("Open changed the file other than by putting its journal back",
           (after.file ? AgainstLegal("the file", *after.file, legal) : std::string()) + LastMessage());
    if (opened) {
      if (after.journal) Fail("the file opened with a journal still beside it", name);
      ExpectJournalTakenAsOpened(before, *after.file);
      openedName_ = name;
      ownJournal_.reset();
      unseen_ = Seen::No;
    } else if (before.journal && !before.PutBackBy(*before.journal) && after.journal != before.journal) {
      Fail("a journal that does not belong was changed or removed", name);
    }
    ExpectUntouched(names, {before.id, wasOpen});
    ExpectCopyIsFile(opened ? "after Open" : "after an Open that was refused");
  }

  // An Open that went ahead beside a journal: one that belongs to the file
  // was offered, taken (OK) and put back; only a true prefix of one (a save
  // stopped while writing it, the file untouched) may go without a word;
  // any other stops the Open.
  void ExpectJournalTakenAsOpened(const FileState& before, const Bytes& opened) const {
    if (!before.journal || !before.file) return;
    if (const std::optional<Bytes> put = before.PutBackBy(*before.journal)) {
      // A save that had written every byte is kept as it left the file.
      if (opened == *before.file && AllWritten(*before.journal, *before.file)) return;
      if (editor_->boxes.Answered(Question::PutBack) != MessageAnswer::Ok)
        Fail("Open put a journal back without asking", before.path + LastMessage());
      if (opened != *put)
        Fail("Open removed a journal that belongs to the file without putting it back",
             Comparison("the file", opened, "the file put back", *put));
      return;
    }
    if (DecodeJournal(*before.journal).state != JournalState::Incomplete)
      Fail("Open went ahead beside a journal that does not belong", before.path + LastMessage());
  }

  // ---- other programs -----------------------------------------------------

  void RunOutside(const Step& s) {
    const std::string path = EditorPath().empty() ? NamePath(FileName::A) : EditorPath();
    const std::optional<Bytes> file = ReadFileAt(path);
    if (!file || file->empty()) return;
    const SequenceImages& images = SequenceImages::Get();
    // Positions that commands write (the map's record, its layers, the world
    // map, the event trigger, the script), or anywhere.
    const ImagePosition near[] = {MapPropertiesPosition(SequenceImages::kMap), kLayerDataBlock + 0x1000,
                                  SequenceImages::kWorldBlock, SequenceImages::kEventTriggerRecord,
                                  SequenceImages::kScript, 0x300200};
    std::size_t at = s.where % 2 == 0 ? static_cast<std::size_t>(near[(s.where >> 1) % 6]) + (s.where >> 8) % 48
                                      : (s.where >> 1) % file->size();
    at = std::min(at, file->size() - 1);
    // A part no command reads, where the replacements differ from the file.
    const std::size_t quiet = 0x250000 + (s.where >> 4) % 0x10000;
    const std::uint8_t value = static_cast<std::uint8_t>(s.value);
    bool changesFile = true;
    switch (s.change) {
      case OutsideChange::ByteKeepingTimes:
      case OutsideChange::ByteMovingTimes:
        ChangeByteInPlace(path, at, value, s.change == OutsideChange::ByteKeepingTimes);
        break;
      case OutsideChange::Append:
        AppendBytes(path, Bytes(1 + s.value % 300, value));
        break;
      case OutsideChange::CutShorter: {
        static constexpr std::size_t kUnexpanded = 0x300200;
        std::size_t length = file->size() > kUnexpanded && s.value % 2 ? kUnexpanded : file->size() - 1 - s.value % 64;
        if (s.value % 7 == 0) length = 0x3000E2 - 1 - s.value % 16;  // too short to be an image
        CutTo(path, length);
        break;
      }
      case OutsideChange::ReplaceByRename: {
        Bytes replacement = s.value % 2 ? images.other : *file;
        if (quiet < replacement.size()) replacement[quiet] = static_cast<std::uint8_t>((*file)[quiet] ^ 0xFF);
        ReplaceByRename(path, replacement);
        break;
      }
      case OutsideChange::ReplaceBySymbolicLink:
      case OutsideChange::ReplaceByHardLink: {
        const std::string a = NamePath(FileName::A), b = NamePath(FileName::B);
        const std::string other = fs::path(path).filename() == NameText(FileName::A) ? b : a;
        // Already one file, or the link would give the name back the very
        // file the editor has open: no change.
        const auto held = editor_->ops.HeldFiles();
        const std::optional<FileId> linked = IdOf(other);
        if (linked == IdOf(path) || (linked && std::find(held.begin(), held.end(), *linked) != held.end())) {
          line_ += " (the same file: left out)";
          return;
        }
        ReplaceByLink(path, other, s.change == OutsideChange::ReplaceBySymbolicLink);
        break;
      }
      case OutsideChange::JournalFromAnotherFile:
        changesFile = false;
        CopyInJournal(path, *file, s);
        break;
      case OutsideChange::SomethingAtJournalName: {
        changesFile = false;
        const std::string journal = JournalOf(path);
        if (fs::exists(fs::symlink_status(journal))) {
          line_ += " (something is there already)";
          return;
        }
        if (s.value % 2)
          fs::create_directory(journal);
        else
          fs::create_symlink(folder_ / "nowhere", journal);
        break;
      }
      case OutsideChange::MoveJournalAway:
        changesFile = false;
        if (!MoveAwayWhatDoesNotBelong(path)) {
          line_ += " (nothing there that does not belong)";
          return;
        }
        break;
    }
    ++counts_[std::string("another program: ") + ChangeText(s.change)];
    if (changesFile && editor_->image.IsOpen()) unseen_ = Seen::Yes;
  }

  // A journal of another file, made by a save that did not finish there,
  // copied beside this one: the bytes that save wrote are the bytes this file
  // holds there, so only its fingerprint tells it from this file's. When the
  // file is longer than an unexpanded image, it is an expansion's journal,
  // whose put-back would cut the file back.
  void CopyInJournal(const std::string& path, const Bytes& file, const Step& s) {
    if (fs::exists(JournalOf(path))) {
      line_ += " (a journal is there already)";
      return;
    }
    Bytes donor = file;
    donor[0x250000 + (s.where >> 4) % 0x10000] ^= 0x5A;  // the other file: another byte elsewhere
    Journal j;
    j.lengthBefore = j.lengthAfter = static_cast<std::int64_t>(file.size());
    JournalRecord r;
    static constexpr std::size_t kUnexpanded = 0x300200;
    if (file.size() > kUnexpanded && s.value % 2) {
      j.lengthBefore = kUnexpanded;
      r.position = kUnexpanded;
      r.replacement.assign(file.begin() + kUnexpanded, file.end());
      donor.resize(kUnexpanded);
    } else {
      const std::size_t at = static_cast<std::size_t>(MapPropertiesPosition(SequenceImages::kMap)) + s.where % 16;
      r.position = static_cast<std::int64_t>(at);
      r.replacement.assign(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + 8));
      r.original = r.replacement;
      for (std::uint8_t& b : r.original) b ^= 0xA5;
      std::copy(r.original.begin(), r.original.end(), donor.begin() + static_cast<std::ptrdiff_t>(at));
    }
    j.records.push_back(r);
    j.fingerprint = FingerprintOutside(donor, j.records);
    WriteFileAt(JournalOf(path), EncodeJournal(j));
  }

  const std::vector<Step>& steps_;
  const SequenceFolder& folder_;
  std::unique_ptr<EditorSession> editor_;
  std::string openedName_;
  // Whether another program changed the editor's file since the editor last
  // read it: Unknown after a command that read it again but then failed
  // (the read may be what failed).
  enum class Seen { Yes, No, Unknown };
  Seen unseen_ = Seen::No;
  // The journal a failed save of the open image left, with the file it was
  // left beside: the image puts it back before its next flush.
  struct OwnJournal {
    std::string path;
    Bytes bytes;
    std::optional<FileId> file;
  };
  std::optional<OwnJournal> ownJournal_;
  int step_ = 0;
  std::string line_;
  std::vector<std::string> trace_;
  std::vector<std::string> killedCalls_;
  std::map<std::string, int> counts_;
};

}  // namespace

SequenceOutcome RunSequence(const std::vector<Step>& steps, const SequenceFolder& folder) {
  return Run(steps, folder).Go();
}

}  // namespace ombrivale::testing
