/*
 * Unpacks a map's 33-byte record into selection fields and display texts. Both entry points share
 * the bit helpers and the size texts, but ReadMapProperties always works on a fresh local record,
 * while ShowMapProperties works on the caller's, which it overwrites only on reload. Layout
 * positions are not in the record itself: it holds an index, which leads to a pointer in the
 * image.
 */
#include "core/map_properties.h"

#include "core/animated_tiles.h"
#include "core/bit_string.h"
#include "core/hex_text.h"
#include "core/pointer24.h"
#include "core/wide_position.h"

namespace ombrivale {

namespace {

// Both bit numbers are inclusive and count from the lowest bit: Bits(0xB4, 4, 5) shifts to 0xB and
// masks with 3, giving 3. The range must stay under 32 bits, since a shift by 32 is undefined.
std::uint32_t Bits(std::uint32_t value, int first, int last) {
  return (value >> first) & ((1u << (last - first + 1)) - 1u);
}

std::uint32_t Little(const MapPropertiesRecord& record, int first, int count) {
  std::uint32_t value = 0;
  // Goes from the last byte down, so the first ends up lowest: bytes 0x34, 0x12 give 0x1234.
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | record[static_cast<std::size_t>(first + i)];
  return value;
}

MapPropertiesRecord ReadRecord(const ImageFile& image, int map) {
  MapPropertiesRecord record{};
  ReadBlockWide(image, std::int64_t{kMapPropertiesTable} + std::int64_t{kMapPropertiesRecordSize} * map, record);
  return record;
}

std::string Decimal(std::uint32_t value) { return std::to_string(value); }

// Where the pointer table puts the layout of `layer` (1-3) of the record.
std::int32_t LayoutPosition(const ImageFile& image, const MapPropertiesRecord& record, int layer) {
  return ReadPointer24(image, LayerPointerPosition(LayoutIndex(record, layer)));
}

// The width and height texts of the three layers, from the size bytes.
void ShowLayerSizes(const MapPropertiesRecord& record, MapPropertyTexts& texts) {
  texts.Text2 = SizeText(Bits(record[0x17], 6, 7));
  texts.Text5 = SizeText(Bits(record[0x17], 4, 5));
  texts.Text1 = SizeText(Bits(record[0x17], 2, 3));
  texts.Text3 = SizeText(Bits(record[0x17], 0, 1));
  texts.Text21 = SizeText(Bits(record[0x18], 6, 7));
  texts.Text22 = SizeText(Bits(record[0x18], 4, 5));
}

}  // namespace

// T and G both include byte 0x0A, and G and F both include byte 0x0B; the bit ranges used by
// ShowMapProperties do not overlap there.
std::uint32_t RecordT(const MapPropertiesRecord& record) { return Little(record, 0x07, 4); }
std::uint32_t RecordG(const MapPropertiesRecord& record) { return Little(record, 0x0A, 2); }
std::uint32_t RecordF(const MapPropertiesRecord& record) { return Little(record, 0x0B, 2); }
std::uint32_t RecordD(const MapPropertiesRecord& record) { return Little(record, 0x0D, 4); }

int LayoutIndex(const MapPropertiesRecord& record, int layer) {
  const int first = 10 * (layer - 1);
  return static_cast<int>(Bits(RecordD(record), first, first + 9));
}

std::string DataLocationText(std::int32_t entry) { return HexText(std::int64_t{entry} + kLayerDataBlock); }

std::string SizeText(int code) { return std::to_string(16 << code); }

std::uint8_t Layer3PriorityOfEntry(std::uint8_t entry) {
  // Bit 2 is tested first and overrides the others: 0x07 gives 1, while 0x03 gives 2 and 0x01
  // gives 0.
  if (entry & 0x04) return 1;
  return ((entry >> 1) & 1) == (entry & 1) ? 2 : 0;
}

void ReadMapProperties(const ImageFile& image, int mapNumber, MapSelectionFields& fields, MapPropertyTexts& texts) {
  const MapPropertiesRecord record = ReadRecord(image, mapNumber);

  // Layer layouts, layer 3 first as the table is walked.
  fields.Layer3LayoutPos = LayoutPosition(image, record, 3);
  fields.Layer2LayoutPos = LayoutPosition(image, record, 2);
  fields.Layer1LayoutPos = LayoutPosition(image, record, 1);
  fields.Layer2DataIndex = LayoutIndex(record, 2);
  fields.Layer1DataIndex = LayoutIndex(record, 1);

  // These four bits are also the low four of the number shown in Text23.
  fields.Props0ABits = BitsOfByte(record[0x0A]).substr(0, 4);
  fields.Props1BBits = BitsOfByte(record[0x1B]).substr(0, 3);

  FillAnimatedTilePositions(image, record[0x1B] & 0x1F, fields.AnimTilePos);

  ShowLayerSizes(record, texts);

  fields.Layer3Enabled = true;
  // The offset wraps at 256: a priority byte of 100 gives 300 mod 256 = 44, so the entry is read
  // at 0x1002E.
  fields.Layer3Priority = Layer3PriorityOfEntry(image.ReadByte(LayerPriorityEntryPosition(record[0x20])));
}

void ShowMapProperties(const ImageFile& image, int selectedMap, MapPropertiesRecord& record, bool reload,
                       MapPropertyTexts& texts) {
  if (reload) record = ReadRecord(image, selectedMap);

  ShowLayerSizes(record, texts);

  const std::uint32_t f = RecordF(record);
  texts.Text6 = Decimal(Bits(f, 2, 8));
  texts.Text7 = Decimal(Bits(f, 9, 15));
  texts.Text23 = Decimal(Bits(RecordG(record), 4, 9));

  // The pointers come from the image even when the record was pasted, so these texts follow the
  // image's present table.
  texts.Text14 = DataLocationText(LayoutPosition(image, record, 1));
  texts.Text12 = DataLocationText(LayoutPosition(image, record, 2));
  texts.Text25 = DataLocationText(LayoutPosition(image, record, 3));

  texts.Text39 = HexText(record[0x12]);
  texts.Text40 = HexText(record[0x13]);
  texts.Text42 = HexText(record[0x14]);
  texts.Text43 = HexText(record[0x15]);

  // Four 7-bit numbers fill bits 0-27; the top four bits of T belong to G.
  const std::uint32_t t = RecordT(record);
  texts.Text8 = Decimal(Bits(t, 0, 6));
  texts.Text9 = Decimal(Bits(t, 7, 13));
  texts.Text10 = Decimal(Bits(t, 14, 20));
  texts.Text11 = Decimal(Bits(t, 21, 27));

  texts.Check8 = (record[0x05] & 0x80) ? 1 : 0;
  texts.Text46 = HexText(record[0x02] & 0x7F);
  texts.Text16 = Decimal(record[0x1E]);
  texts.Text17 = Decimal(record[0x1F]);
  texts.Text44 = Decimal(record[0x1C]);
  texts.Text13 = Decimal(record[0x19]);
  texts.Text37 = Decimal(record[0x20]);
  texts.Text45 = Decimal(record[0x16]);
  texts.Text18 = Decimal(record[0x1B] & 0x1Fu);

  // This byte is indexed by map, not held in the record, so pasting another map's record does not
  // change it.
  texts.Text41 = HexText(ReadByteWide(image, std::int64_t{kMonsterSetTable} + selectedMap));
}

}  // namespace ombrivale
