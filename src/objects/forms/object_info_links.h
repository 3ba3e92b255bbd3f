#pragma once

#include <array>
#include <functional>

#include "core/image_file.h"
#include "core/message_boxes.h"
#include "objects/data/object_tables.h"

class QLineEdit;
class QPlainTextEdit;

namespace ombrivale {

// What the "Object Info" window uses of the main window: its hidden
// hand-over fields, the notes field, the open image, the object lists and
// the map list. The main window fills one of these from its own controls and
// state; the window never reads the object lists for display itself, only
// through the hand-over fields.
struct ObjectInfoLinks {
  // The request field: the selected object's index in decimal; a blank text
  // requests nothing.
  QLineEdit* Text38;
  // The selected record's bytes 0 to 8 as decimal texts.
  QLineEdit *Text34, *Text33, *Text32, *Text31, *Text30, *Text29, *Text28, *Text27, *Text19;
  // Image position + 1 of the NPC's sprite graphics and of the event script,
  // decimal texts.
  QLineEdit* Text35;
  QLineEdit* Text36;
  // The notes field.
  QPlainTextEdit* Text20;

  ImageFile& Image;
  MapObjects& Objects;
  MessageBoxes& Boxes;
  // The map selected in the map list (-1: none); the object lists belong to it.
  std::function<int()> SelectedMap;

  // The byte fields in record order, byte 0 first.
  std::array<QLineEdit*, 9> RecordByteFields() const {
    return {Text34, Text33, Text32, Text31, Text30, Text29, Text28, Text27, Text19};
  }
};

}  // namespace ombrivale
