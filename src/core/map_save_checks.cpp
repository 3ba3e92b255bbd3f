// The checks that Save and Save As make before they write anything.

#include "core/hex_text.h"
#include "core/lzss.h"
#include "core/map_saving.h"

namespace ombrivale {

namespace {

const std::optional<std::string> kErrorTitle = std::string("Error");

// Borrows the field's text and the place in the plan that takes its number, so both must outlive
// the check. The width flag tells whether 128 is accepted.
struct SizeField {
  const std::string* text;
  std::int32_t* value;
  bool width;
};

// Reads a size field; a text that is no number counts as an invalid size.
std::int32_t SizeValue(const std::string& text) {
  std::int32_t value = 0;
  // -1 matches none of the accepted sizes, so such a text fails the same test as 17 or 48 and the
  // callers need no branch for it.
  return ParseDecimal(text, value) ? value : -1;
}

// Save: every size with its own message, widths first as the record is built.
bool CheckSaveSizes(const std::vector<SizeField>& fields, MessageBoxes& boxes) {
  bool ok = true;
  for (const SizeField& f : fields) {
    *f.value = SizeValue(*f.text);
    // Encoding overwrites its argument with the size code, so it gets a copy. The plan must keep
    // tiles: a width of 64 turned into 2 would later make LayerSource cut rows of two cells.
    std::int32_t code = *f.value;
    // A failure only clears ok and the loop goes on, so two wrong sizes give two messages.
    if (!(f.width ? EncodeMapWidth(code, boxes) : EncodeMapHeight(code, boxes))) ok = false;
  }
  return ok;
}

// Save As: the same rule, with its one message at the first invalid size.
bool CheckSaveAsSizes(const std::vector<SizeField>& fields, MessageBoxes& boxes) {
  for (const SizeField& f : fields) {
    *f.value = SizeValue(*f.text);
    // Sizes listed after the first bad one keep their defaults, so the caller must use none of
    // them once this returns false.
    if (MapSizeCode(*f.value, f.width) < 0) {
      boxes.Inform("Not a valid mapsize", std::string("error"));
      return false;
    }
  }
  return true;
}

struct DecimalField {
  const std::string* text;
  const char* label;
  std::int32_t* value;
};

// Every decimal field that is written into a byte holds a number 0-255.
bool CheckDecimalFields(const std::vector<DecimalField>& fields, MessageBoxes& boxes) {
  bool ok = true;
  for (const DecimalField& f : fields) {
    std::int32_t value = 0;
    // The number reaches the plan only after it parsed and lies in range. The writers cut values
    // to a byte, so a Song of 256 would otherwise be stored as 0.
    if (ParseDecimal(*f.text, value) && value >= 0 && value <= 255) {
      *f.value = value;
      continue;
    }
    boxes.Inform(std::string("\"") + f.label + "\" must be a whole number from 0 to 255, not \"" + *f.text + "\".",
                 kErrorTitle);
    ok = false;
  }
  return ok;
}

struct HexField {
  const std::string* text;
  std::int32_t* value;
};

// Hex fields through the hex parser, on copies of their texts.
bool CheckHexFields(const std::vector<HexField>& fields, MessageBoxes& boxes) {
  bool ok = true;
  for (const HexField& f : fields) {
    // The value is stored even when the parser showed a message, so the caller has to test the
    // result before it relies on any of these numbers.
    const HexParse parse = ParseHexCopy(*f.text, boxes);
    *f.value = parse.value;
    if (parse.messageShown) ok = false;
  }
  return ok;
}

// The writers store a location as a 24-bit offset from kLayerDataBlock. The first allowed location
// gives offset 0 and the last gives 0xFFFFFF; one below would turn negative and one above would
// lose its top bits.
bool CheckLayerLocation(int layer, const std::string& text, std::int32_t position, MessageBoxes& boxes) {
  if (position >= kLayerDataBlock && position <= kLastLayerLocation) return true;
  boxes.Inform("The Map Data Location \"" + text + "\" of Layer " + std::to_string(layer) + " must lie between " +
                   MarkedHexText(kLayerDataBlock) + " and " + MarkedHexText(kLastLayerLocation) + ".",
               kErrorTitle);
  return false;
}

}  // namespace

std::optional<MapSavePlan> PrepareMapSave(const ImageFile& image, MessageBoxes& boxes, const SaveMapInputs& in,
                                          MapSaveKind kind) {
  const MapPropertyTexts& t = in.texts;
  // The code below computes the record position from the map number and dereferences all three
  // layers, so these conditions end the check at once instead of being collected with the others.
  if (in.mapNumber < 0 || in.mapNumber >= kMapCount || !in.layer1 || !in.layer2 || !in.layer3) {
    boxes.Inform("No map is loaded. Select a map before saving.", kErrorTitle);
    return std::nullopt;
  }
  // The sum is taken in 64 bits and compared with the file size; a record that ends exactly at the
  // end of the image is accepted.
  if (std::int64_t{MapPropertiesPosition(in.mapNumber)} + kMapPropertiesRecordSize > image.Size()) {
    boxes.Inform(ImageEndsShortOfTableMessage(image, kMapPropertiesTable, "map properties table"), kErrorTitle);
    return std::nullopt;
  }

  // The checks write through pointers into plan.values, so the plan fills up while the fields are
  // tested. It leaves this function only if ok is still true at the end.
  MapSavePlan plan;
  plan.kind = kind;
  plan.map = in.mapNumber;
  plan.selection = in.selection;
  MapPropertyValues& v = plan.values;
  bool ok = true;

  // Kept apart from ok because only the sizes decide whether the layers can be encoded; a bad
  // Song, for example, must not suppress the layer messages.
  bool sizesOk = false;
  if (kind == MapSaveKind::Save) {
    sizesOk = CheckSaveSizes({{&t.Text2, &v.width1, true},
                              {&t.Text1, &v.width2, true},
                              {&t.Text21, &v.width3, true},
                              {&t.Text5, &v.height1, false},
                              {&t.Text3, &v.height2, false},
                              {&t.Text22, &v.height3, false}},
                             boxes);
  } else {
    sizesOk = CheckSaveAsSizes({{&t.Text3, &v.height2, false},
                                {&t.Text1, &v.width2, true},
                                {&t.Text5, &v.height1, false},
                                {&t.Text2, &v.width1, true},
                                {&t.Text22, &v.height3, false},
                                {&t.Text21, &v.width3, true}},
                               boxes);
    // The fields are compared as texts, not as numbers, so "032" in place of a loaded "32" also
    // counts as a change.
    if (t.Text21 != in.loadedText21 || t.Text22 != in.loadedText22 || t.Text25 != in.loadedText25) {
      boxes.Inform("Save As keeps the layer-3 size and Map Data Location that the image holds. Set Layer 3 back to " +
                       in.loadedText21 + " x " + in.loadedText22 + " with the Map Data Location \"" +
                       in.loadedText25 + "\", or use Save to store the changed layer-3 fields.",
                   kErrorTitle);
      ok = false;
    }
  }
  ok = sizesOk && ok;

  if (kind == MapSaveKind::Save) {
    // The check stands to the left of && so that it runs even when ok is already false. With the
    // operands swapped, an earlier failure would hide the messages for these fields.
    ok = CheckDecimalFields({{&t.Text7, "Tile Formations (Layer2)", &v.formation2},
                             {&t.Text6, "Tile Formations (Layer1)", &v.formation1},
                             {&t.Text23, "Tile Formations (Layer 3)", &v.layer3Gfx},
                             {&t.Text8, "Tilesets (first)", &v.tilesets[0]},
                             {&t.Text9, "Tilesets (second)", &v.tilesets[1]},
                             {&t.Text10, "Tilesets (third)", &v.tilesets[2]},
                             {&t.Text11, "Tilesets (fourth)", &v.tilesets[3]},
                             {&t.Text18, "Animated Tileset", &v.animatedTileset},
                             {&t.Text16, "Viewable Map Size (first)", &v.view1},
                             {&t.Text17, "Viewable Map Size (second)", &v.view2},
                             {&t.Text44, "Song", &v.song},
                             {&t.Text13, "Palette", &v.palette},
                             {&t.Text37, "Layer Priorities", &v.layerPriorities},
                             {&t.Text45, "Scoll Index", &v.scrollIndex}},
                            boxes) &&
         ok;
  } else {
    // Song, Layer Priorities and Scoll Index are absent because none of the Save As writers stores
    // them.
    std::vector<DecimalField> fields = {{&t.Text6, "Tile Formations (Layer1)", &v.formation1},
                                        {&t.Text7, "Tile Formations (Layer2)", &v.formation2}};
    // "N/A" is accepted as 0 without a message, so WriteTileFormationFields clears the two layer-3
    // graphics bits in byte 0x0B.
    if (t.Text23 == "N/A")
      v.layer3Gfx = 0;
    else
      fields.push_back({&t.Text23, "Tile Formations (Layer 3)", &v.layer3Gfx});
    fields.insert(fields.end(), {{&t.Text13, "Palette", &v.palette},
                                 {&t.Text8, "Tilesets (first)", &v.tilesets[0]},
                                 {&t.Text9, "Tilesets (second)", &v.tilesets[1]},
                                 {&t.Text10, "Tilesets (third)", &v.tilesets[2]},
                                 {&t.Text11, "Tilesets (fourth)", &v.tilesets[3]},
                                 {&t.Text18, "Animated Tileset", &v.animatedTileset},
                                 {&t.Text16, "Viewable Map Size (first)", &v.view1},
                                 {&t.Text17, "Viewable Map Size (second)", &v.view2}});
    ok = CheckDecimalFields(fields, boxes) && ok;
  }

  // Data locations in the order the layers are written, then Save's other hex fields.
  const bool locationsParsed =
      CheckHexFields({{&t.Text14, &v.location1}, {&t.Text25, &v.location3}, {&t.Text12, &v.location2}}, boxes);
  // One location that failed to parse skips the layer checks for all three, since its stored value
  // may not be what the user typed.
  ok = locationsParsed && ok;
  if (kind == MapSaveKind::Save) {
    ok = CheckHexFields({{&t.Text39, &v.leftShift1},
                         {&t.Text40, &v.leftShift2},
                         {&t.Text42, &v.upShift1},
                         {&t.Text43, &v.upShift2},
                         {&t.Text46, &v.battleBackground},
                         {&t.Text41, &v.monsterSet}},
                        boxes) &&
         ok;
    v.battlesEnabled = t.Check8 != 0;
  }

  if (locationsParsed) {
    // Gathers what differs between the layers so that one loop can serve them. The references
    // point into the inputs, and the array order becomes the writing order of the plan.
    struct Layer {
      int number;
      const std::string& location;
      std::int32_t position, width, height, loadedLength;
      const MapLayer& cells;
    };
    // Only the block shrinks to 16 x 16 here. The typed layer-3 sizes must still pass the size
    // check, and Save still packs them into byte 0x18.
    const bool noLayer3 = t.Text25 == kNoLayer3Location;
    const Layer layers[3] = {
        {1, t.Text14, v.location1, v.width1, v.height1, in.layerDataWord1, *in.layer1},
        {3, t.Text25, v.location3, noLayer3 ? 16 : v.width3, noLayer3 ? 16 : v.height3, in.layerDataWord3, *in.layer3},
        {2, t.Text12, v.location2, v.width2, v.height2, in.layerDataWord2, *in.layer2},
    };
    for (const Layer& layer : layers) {
      // A bad location skips the rest of this layer only, so the other layers still get their own
      // messages.
      if (!CheckLayerLocation(layer.number, layer.location, layer.position, boxes)) {
        ok = false;
        continue;
      }
      // LayerSource allocates width times height bytes, and a size of -1 would become a huge
      // unsigned number. The location has been checked by now, so its message appears even with
      // bad sizes.
      if (!sizesOk) continue;
      LayerBlock block;
      block.layer = layer.number;
      block.position = layer.position;
      block.loadedLength = layer.loadedLength;
      // The layer is compressed before anything is written, because both the placement check and
      // the later question about its length need the finished size.
      block.block = EncodeLayer(LayerSource(layer.cells, layer.width, layer.height));
      if (!CheckBlockPlacement(image, block.position, block.block.size(), "Layer " + std::to_string(layer.number),
                               boxes))
        ok = false;
      // A block that failed the placement check is added too; ok is false by then, so the plan
      // that holds it is dropped.
      plan.layers.push_back(std::move(block));
    }
  }

  // Any single failure discards the whole plan, which is what keeps a partly valid map from being
  // written.
  if (!ok) return std::nullopt;
  return plan;
}

}  // namespace ombrivale
