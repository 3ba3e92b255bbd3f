#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/image_file.h"
#include "core/lzss.h"
#include "core/map_layer.h"
#include "core/map_properties.h"
#include "core/patch_flags.h"
#include "core/tile_formats.h"
#include "core/tile_tables.h"
#include "core/tileset_build.h"
#include "mainwindow/forms/saved_map.h"
#include "mainwindow/view/map_view_drawing.h"
#include "mainwindow/view/world_map.h"
#include "objects/data/object_tables.h"

namespace ombrivale {

// Which image something shown was read from: the number Open gave it and its
// path. Number 0 is no image.
struct LoadedFrom {
  int imageNumber = 0;
  std::string imagePath;
};

// What a map selection loaded the map with, for the checks of Save and Save
// As: the image, the layout numbers of its record and its layers' data
// locations (layers 1, 2, 3), and the layer-3 size and location texts shown.
struct LoadedMapRecord {
  bool loaded = false;  // a map has been loaded in the run
  LoadedFrom from;
  std::array<int, 3> layoutIndices{};
  std::array<ImagePosition, 3> dataLocations{};
  std::string Text21, Text22, Text25;
};

// Everything the main window keeps for the whole run besides its controls:
// the open image, the state flags, the loaded map and its decoded data, the
// world map and the objects. The main window owns the one instance; the
// procedures of the other modules take it, or the members they work on, as
// arguments. Members keep the names the rest of the editor knows them by.
struct EditorState {
  EditorState() = default;
  EditorState(const EditorState&) = delete;
  EditorState& operator=(const EditorState&) = delete;

  // The image. FileOpen goes true at the first successful Open and stays so;
  // Image is the one open image file, FilePath its path as shown in Label20.
  ImageFile Image;
  bool FileOpen = false;
  std::string FilePath;

  // A map other than map 0 has been selected in the list (never cleared).
  bool MapLoaded = false;
  // Number of the map the last selection loaded.
  std::int32_t MapNumber = 0;
  // No tile was painted since the map was loaded or saved.
  bool Saved = true;
  // What the image holds of the map and of the world map shown, as they
  // were last loaded or saved: what the window shows beyond these is work
  // not yet saved.
  MapContents MapAsSaved;
  WorldMapContents WorldMapAsSaved;
  bool WorldMapMode = false;
  bool WorldMapSave = false;
  // A "View Layer" box changed since the view was last drawn whole.
  bool LayerViewChanged = false;

  // Mouse painting and picking.
  bool Painting = false;
  bool JustPicked = false;
  std::uint8_t CurrentTile = 0;
  std::int32_t CursorCol = 0;
  std::int32_t CursorRow = 0;
  std::uint8_t CellTile1 = 0, CellTile2 = 0, CellTile3 = 0;
  std::uint8_t PickCol = 0, PickRow = 0;

  // Save handshake: 1 while the writers run, 2 after a Cancel at a size warning.
  std::uint8_t SaveStatus = 0;

  // View scale: a cell is 32 / Zoom pixels; 0.25, 0.5, 1 or 2.
  float Zoom = 1.0f;
  // The scroll values the map view was last drawn whole or scrolled at
  // (MapView.DrawnScrollCol, MapView.DrawnScrollRow).
  MapViewState MapView;
  // Picture1 does not show the map as drawn at those scroll values with the
  // layers now chosen (a redraw was skipped because no "View Layer" box was
  // ticked): the next map scroll draws the whole view instead of moving a
  // picture that no longer fits.
  bool MapViewOutOfStep = false;

  // The loaded map.
  MapLayer Layer1Map, Layer2Map, Layer3Map;
  // The signed 16-bit length word at the start of each layer's data.
  std::int32_t LayerDataWord1 = 0, LayerDataWord2 = 0, LayerDataWord3 = 0;
  MapPropertiesRecord MapProps{};
  std::array<std::uint8_t, 34> PropsClipboard{};
  // Layout positions, data indexes, kept bits, animated tile positions and
  // layer-3 settings decoded from the record when the map was selected.
  MapSelectionFields Selection;

  // Work area of map selection's layer decoding.
  ombrivale::DecompBuffer DecompBuffer{};
  // Everything Build Tileset decodes, kept from one build to the next: the
  // graphics-set bytes and offsets, the formation positions, buffers and
  // tables, the palette, the layer-3 graphics and position and the ten tile
  // pixel tables. Tiles points at those tables. The animated tile positions
  // (Selection.AnimTilePos) and the layer-3 flag and draw position stay with
  // the selection fields.
  std::unique_ptr<TilesetBuild> Build = MakeTilesetBuild();
  TilePixelTables* const Tiles = &Build->tables;

  // The shown world map (or the last one shown): its chunk numbers,
  // graphics, palettes, pointers, block length, which world it is, and the
  // chunk sheet that the view, the mouse and the chunk chooser copy from.
  WorldMapState WorldMap;
  // The image the world map was read from.
  LoadedFrom WorldMapFrom;

  // Each successful Open gives the image it opens the next number, so that a
  // save can tell whether what it writes was loaded from the open image.
  int ImageNumber = 0;
  // What the last map selection loaded the map with.
  LoadedMapRecord LoadedMap;

  // The map's objects: the records of each kind with their counts
  // (Objects.NpcRecords.count is the NPC count, and so on), set at a map
  // selection (counts) and by the loaders (records).
  MapObjects Objects;
  // Map cell at which each NPC marker was last drawn: [i][0] column, [i][1] row.
  std::array<std::array<std::uint8_t, 2>, 256> NpcPositions{};

  // The thirteen patch flags.
  ombrivale::PatchFlags PatchFlags;
};

}  // namespace ombrivale
