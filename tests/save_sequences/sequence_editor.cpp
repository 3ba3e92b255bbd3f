/*
 * Drives the editor's open and save commands without any window: questions are answered from a
 * queue, and a WindowState holds the fields the commands read. OpenImage has to succeed first,
 * because it loads that state from the image; on a closed image RunSave does nothing. RunSave then
 * puts an edit into the state, runs the command and reduces its result to a Report. Nothing here
 * takes a map or world map edit back when a command fails, so later saves in the session still
 * carry it.
 */
#include "save_sequences/sequence_editor.h"

#include <algorithm>
#include <random>

#include "core/dialogue_patch.h"
#include "core/hex_text.h"
#include "core/image_file_checks.h"
#include "core/image_opening.h"
#include "core/lzss.h"
#include "core/map_save_fixture.h"
#include "core/rom_expansion.h"
#include "core/save_as_copy.h"
#include "core/world_map_saving.h"
#include "events/editor/script_assembly.h"
#include "objects/data/object_records.h"
#include "objects/data/object_writing.h"

namespace ombrivale::testing {

// The fragments are tried in table order and the first one found decides. A question whose wording
// loses its fragment becomes Other, and Answered then no longer finds it under its kind.
Question KindOf(const std::string& prompt) {
  // What each question says; the rest of its words may change.
  struct Said {
    const char* text;
    Question kind;
  };
  static constexpr Said kSaid[] = {{"has changed on disk", Question::ChangedOnDisk},
                                   {"without a journal", Question::NoJournal},
                                   {"puts back the bytes", Question::PutBack}};
  for (const Said& s : kSaid)
    if (prompt.find(s.text) != std::string::npos) return s.kind;
  return Question::Other;
}

MessageAnswer ScriptedBoxes::Show(const std::string& prompt, const std::optional<std::string>&,
                                  MessageButtons buttons) {
  MessageAnswer answer = MessageAnswer::Ok;
  // Only an OK/Cancel box uses up an answer. With answers {false}, a plain message gets OK, the
  // next question Cancel, and a question after that OK because the queue is empty.
  if (buttons == MessageButtons::OkCancel && !answers.empty()) {
    answer = answers.front() ? MessageAnswer::Ok : MessageAnswer::Cancel;
    answers.pop_front();
  }
  shown.push_back({prompt, buttons, answer});
  return answer;
}

std::optional<MessageAnswer> ScriptedBoxes::Answered(Question kind) const {
  std::optional<MessageAnswer> last;
  // Runs through to the end so that the latest answer wins: the same question answered OK and then
  // Cancel gives Cancel.
  for (const Shown& s : shown)
    if (s.buttons == MessageButtons::OkCancel && KindOf(s.prompt) == kind) last = s.answer;
  return last;
}

bool ScriptedBoxes::Said(const std::string& text) const {
  return std::any_of(shown.begin(), shown.end(),
                     [&](const Shown& s) { return s.prompt.find(text) != std::string::npos; });
}

// Call it after the edit and anew for each save: this assignment is what carries changed texts
// into the inputs. The layer pointers borrow from this object and hold only as long as it lives.
const SaveMapInputs& WindowState::Inputs() {
  inputs.layer1 = &layer1;
  inputs.layer2 = &layer2;
  inputs.layer3 = &layer3;
  inputs.texts = texts;
  return inputs;
}

void WindowState::LoadFrom(const ImageFile& image) {
  SelectMap(image, SequenceImages::kMap, selection, texts, record, {&layer1, &layer2, &layer3}, inputs);
  text24 = HexText(SequenceImages::kWorldBlock);
  worldMapOrigSize = image.ReadWord(SequenceImages::kWorldBlock);
  // Objects, grid and script start empty, so a second Open shows nothing of the image before it.
  objects = MapObjects{};
  LoadObjectRecords(image, ObjectKind::EventTrigger, SequenceImages::kMap, objects);
  grid = EventGrid{};
  script = EventScriptFields{};
  // The position goes in as decimal text, one higher than the offset: 0xA0200 is 655872, so the
  // text is "655873".
  scriptPosition = LoadEventScript(std::to_string(SequenceImages::kScript + 1), image, grid, script).scriptPosition;
}

namespace {

// Overwrites without growing: the image must already reach past the last byte put.
void PutBytes(Bytes& image, ImagePosition at, std::initializer_list<std::uint8_t> values) {
  std::copy(values.begin(), values.end(), image.begin() + at);
}

WorldTiles WorldPattern() {
  WorldTiles tiles;
  // Blocks 16 cells wide and 32 high, with values 0 to 4: (40, 70) gives 2 + 2 = 4, and (56, 70)
  // gives 3 + 2 = 5, which wraps to 0.
  for (int y = 0; y < WorldTiles::kSide; ++y)
    for (int x = 0; x < WorldTiles::kSide; ++x) tiles.at(x, y) = static_cast<std::uint8_t>((x / 16 + y / 32) % 5);
  return tiles;
}

SequenceImages Build() {
  SequenceImages images;
  // Map 5 with its three layers, record, pointers and monster set.
  MapSaveFixture f;
  Bytes& base = images.base;
  base = f.before;

  // World map 1 at 0x200200, its pointer entry a HiRomPointer to it.
  images.world = WorldPattern();
  const Bytes block = EncodeWorldMap(images.world.cells);
  std::copy(block.begin(), block.end(), base.begin() + SequenceImages::kWorldBlock);
  // Low byte first this is address 0xE00000. HiROM banks start at 0xC00000, which leaves 0x200000,
  // and 0x200 more for the file offset gives kWorldBlock.
  PutBytes(base, kWorldPointerTable, {0x00, 0x00, 0xE0});

  // One event trigger on map 5 (and an empty list on map 6) and a script.
  PutBytes(base, kEventTriggerTable + 2 * SequenceImages::kMap, {0x00, 0x10, 0x05, 0x10, 0x05, 0x10});
  // The table words above are 0x1000, 0x1005 and 0x1005: map 5's list is five bytes long, one
  // record, and map 6's has no length.
  PutBytes(base, SequenceImages::kEventTriggerRecord, {0x10, 0x20, 0x00, 0x00, 0x00});
  PutBytes(base, SequenceImages::kScript, {0x35, 0x07, 0x51, 0x10, 0x20, 0xFE});
  PutBytes(base, kPatchFlagByteA, {0xFF, 0xFF});

  // The other image: the same maps, other bytes in a part no command reads.
  images.other = base;
  // The fixed seed gives the same image on every run. Positions may repeat, so at most 200 bytes
  // differ, all from 0x250000 to 0x25FFFF.
  std::mt19937 random(24);
  for (int i = 0; i < 200; ++i) images.other[0x250000 + random() % 0x10000] = static_cast<std::uint8_t>(random());
  return images;
}

std::uint8_t Byte(std::uint32_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

void EditMap(WindowState& w, const Edit& e) {
  switch (e.kind % 4) {
    case 0: {
      MapLayer* layers[3] = {&w.layer1, &w.layer2, &w.layer3};
      // One number gives cell and value: a = 0x23A7 sets column 7, row 10 to 0x23. Only the first
      // 16 by 16 cells are reached, and b = 4 picks layer 2.
      layers[e.b % 3]->at(static_cast<int>(e.a % 16), static_cast<int>((e.a >> 4) % 16)) = Byte(e.a >> 8);
      break;
    }
    case 1:
      w.texts.Text44 = std::to_string(e.a % 256);
      break;
    case 2:
      w.texts.Text41 = HexText(e.a % 256);
      break;
    default:
      MapSaveFixture::FillWithNoise(w.layer1, e.a);  // the block grows: the save asks first
  }
}

void EditWorldMap(WindowState& w, const Edit& e) {
  if (e.kind % 3 == 2) {
    // Seeded from the edit, so a repeated step scatters the same values over the same cells.
    std::mt19937 random(e.a);
    for (int i = 0; i < 2000; ++i) w.world.cells[random() % w.world.cells.size()] = Byte(random());
  } else {
    // With a = 0x1234 and b = 0x105, column 0x34 of row 5 becomes 0x12. The cell may hold that
    // value already, and then the edit changes nothing.
    w.world.at(static_cast<int>(e.a % 256), static_cast<int>(e.b % 256)) = Byte(e.a >> 8);
  }
}

Report FromOutcome(CommandOutcome outcome) {
  switch (outcome) {
    case CommandOutcome::Done:
      return Report::Done;
    case CommandOutcome::WriteFailed:
      return Report::Failed;
    default:
      return Report::NothingWritten;
  }
}

// A map save cancelled at a layer's size question still puts the layers
// written before it on disk: that flush's outcome is the report. (A world
// map's Cancel comes before anything is written.)
Report FromMapSaveResult(const SaveMapResult& r, const ScriptedBoxes& boxes) {
  // A Cancel at either of these questions stopped the flush itself, so nothing reached the disk. A
  // question that was not asked compares unequal to Cancel and counts as passed. The boxes must
  // hold this command's answers only, or an earlier Cancel would decide.
  if (r.outcome == CommandOutcome::Cancelled && r.saveStatus == 2 &&
      boxes.Answered(Question::ChangedOnDisk) != MessageAnswer::Cancel &&
      boxes.Answered(Question::NoJournal) != MessageAnswer::Cancel)
    return Report::Done;
  return FromOutcome(r.outcome);
}

// "Object Info" > Save on the event trigger: the window's steps without it.
Report SaveEventTrigger(EditorSession& editor, const Edit& e) {
  WindowState& w = editor.window;
  ImageFile& image = editor.image;
  const ObjectKind kind = ObjectKind::EventTrigger;
  const ObjectWriteTarget target = FindObjectWriteTarget(image, w.objects, kind, SequenceImages::kMap, 0);
  if (!target.position) {
    editor.boxes.Inform("The object cannot be saved. Nothing was saved.", std::string("Error"));
    return Report::NothingWritten;
  }
  // A reference, so that the assignment after the flush updates the window's own record.
  ObjectRecord& loaded = w.objects.Records(kind).records[0];
  ObjectInfoEntries entries;
  entries.Text1 = HexText(e.a % 256);
  entries.Text2 = HexText(e.b % 256);
  // Taken from the loaded record and not from the edit, which only supplies the first two fields.
  entries.Text4 = HexText(EventTriggerScriptAddress(loaded) + kScriptBankPosition);
  const std::optional<ObjectRecord> record = EncodeObjectFields(kind, entries, loaded, editor.boxes);
  if (!record) return Report::NothingWritten;
  // Five bytes, the length of one record in the list; more would run into whatever follows it.
  image.WriteBlock(*target.position, std::span<const std::uint8_t>(record->data(), 5));
  const Report report = FromOutcome(FlushCommandWrites(image, editor.boxes));
  // The window's record moves on only with a finished save, so after a failure the next edit is
  // encoded against the old one.
  if (report == Report::Done) loaded = *record;
  return report;
}

Report SaveScript(EditorSession& editor, const Edit& e) {
  WindowState& w = editor.window;
  w.grid.SetTextMatrix(2, 1, " " + HexText(e.a % 256));
  w.grid.SetTextMatrix(5, 1, " " + HexText(e.b % 256));
  ScriptArray assembled{};
  std::int32_t length = 0;
  switch (SaveEventScript(w.grid, w.script, w.scriptPosition, editor.image, editor.boxes, assembled, length)) {
    case ScriptSaveResult::Written:
      return Report::Done;
    case ScriptSaveResult::WriteFailed:
      return Report::Failed;
    default:
      return Report::NothingWritten;
  }
}

}  // namespace

const SequenceImages& SequenceImages::Get() {
  // Built on the first call and kept until the program ends, so references to it stay valid.
  static const SequenceImages images = Build();
  return images;
}

// LoadFrom leaves the painting alone, so it has to come from here.
EditorSession::EditorSession() { window.world = SequenceImages::Get().world; }

EditorSession::~EditorSession() {
  // Disarmed before Close, whose file calls could otherwise meet the fault: an exception leaving a
  // destructor ends the program. The observer goes too, as it may refer to its caller's locals.
  ops.Arm(CallFault{});
  ops.observe = nullptr;
  image.Close();
  ops.ReleaseEverything();
}

const char* ReportName(Report report) {
  switch (report) {
    case Report::Done:
      return "Done";
    case Report::NothingWritten:
      return "nothing written";
    case Report::Failed:
      return "failed";
  }
  return "?";
}

const char* SaveKindName(SaveKind kind) {
  // Indexed by the enum's value: a new SaveKind needs its name at the same place in this list.
  static const char* names[] = {"Save (map)", "Save (world map)", "Object Info Save", "event script Save",
                                "Expand",     "Dialogue Patch",   "Save As (map)",    "Save As (world map)"};
  return names[static_cast<int>(kind)];
}

bool OpenImage(EditorSession& editor, const std::string& path) {
  ImageFile& image = editor.image;
  std::string error;
  const std::optional<std::string> refusal = ImageFileRefusal(path);
  std::optional<LockedImage> file;
  if (!refusal) file = image.OpenLocked(path, &error);
  if (!file) {
    editor.boxes.Inform(refusal ? *refusal : error, std::nullopt);
    return false;
  }
  // Looked at while the lock is held and before the image is read, so that bytes put back from a
  // journal are the ones the editor loads.
  if (CheckLeftJournal(image.FileOps(), *file, editor.boxes) == JournalCheck::DontOpen) return false;
  if (!image.Open(std::move(*file), &error)) {
    editor.boxes.Inform(error, std::nullopt);
    return false;
  }
  editor.window.LoadFrom(image);
  return true;
}

Report RunSave(EditorSession& editor, SaveKind kind, const Edit& edit, const std::string& target,
               std::function<void(ImageFile&)>& copyWrites) {
  WindowState& w = editor.window;
  ImageFile& image = editor.image;
  ScriptedBoxes& boxes = editor.boxes;
  if (!image.IsOpen()) return Report::NothingWritten;
  switch (kind) {
    case SaveKind::Map:
      EditMap(w, edit);
      return FromMapSaveResult(SaveMap(image, boxes, w.Inputs(), w.record), boxes);
    case SaveKind::WorldMap:
      EditWorldMap(w, edit);
      return FromOutcome(SaveShownWorldMap(image, boxes, w.world, w.text24, 1, w.worldMapOrigSize).outcome);
    case SaveKind::ObjectInfo:
      return SaveEventTrigger(editor, edit);
    case SaveKind::EventScript:
      return SaveScript(editor, edit);
    case SaveKind::Expand:
      return FromOutcome(ExpandRom(image, boxes));
    case SaveKind::DialoguePatch:
      return FromOutcome(ApplyDialoguePatch(image, boxes));
    case SaveKind::MapSaveAs: {
      EditMap(w, edit);
      const std::optional<MapSavePlan> plan = PrepareMapSave(image, boxes, w.Inputs(), MapSaveKind::SaveAs);
      if (!plan) return Report::NothingWritten;
      // Set before the save runs, so the caller has it even when a kill throws out of
      // SaveMapPlanAs. The plan is captured by value because the local one is gone by the time the
      // caller replays it.
      copyWrites = [plan = *plan](ImageFile& into) { WriteMapPlan(into, plan, nullptr); };
      return FromOutcome(SaveMapPlanAs(image, boxes, target, *plan).outcome);
    }
    case SaveKind::WorldMapSaveAs: {
      EditWorldMap(w, edit);
      const std::optional<WorldMapBlock> block = PrepareShownWorldMapSave(image, boxes, w.world, w.text24, 1);
      if (!block) return Report::NothingWritten;
      // Holds its own copy of the block and is set ahead of the save, for the same reasons as the
      // map's.
      copyWrites = [block = *block](ImageFile& into) { WriteWorldMapBlock(into, block, 1); };
      return FromOutcome(SaveWorldMapAs(image, boxes, target, *block, 1, w.worldMapOrigSize).outcome);
    }
  }
  return Report::NothingWritten;
}

}  // namespace ombrivale::testing
