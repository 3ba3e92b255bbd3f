#include "mainwindow/view/map_view_drawing.h"

#include <cstdlib>
#include <span>
#include <vector>

#include "core/hex_text.h"

namespace ombrivale {

namespace {

constexpr int kPreviewSide = 64;
constexpr int kChooserTilePixels = 32;
constexpr int kChooserTilesPerRow = 16;

// MeanPixel, inlined into the compositions.
[[gnu::always_inline]] inline Pixel MeanOfPixels(Pixel a, Pixel b) {
  // All three channels at once: a & b plus half of a ^ b is the mean rounded
  // down in each channel (the mask keeps a channel's low bit from falling
  // into the channel below). A channel whose sum is odd (its bit of a ^ b)
  // and whose rounded-down mean is odd goes up by one to the even neighbour;
  // that mean is at most 254, so nothing carries into the next channel.
  constexpr Pixel kChannels = 0xFFFFFF, kLowBits = 0x010101, kHalfMask = 0x7F7F7F;
  a &= kChannels;
  b &= kChannels;
  const Pixel odd = a ^ b;
  const Pixel down = (a & b) + ((odd >> 1) & kHalfMask);
  return down + (odd & down & kLowBits);
}

// How a layer-3 pixel meets the pixel below it.
enum class Layer3Rule { None, Replace, Mean };

Layer3Rule RuleForGraphics(const std::string& Text23) {
  std::int32_t graphics = 0;
  return ParseDecimal(Text23, graphics) && graphics == kOpaqueLayer3Graphics ? Layer3Rule::Replace : Layer3Rule::Mean;
}

Layer3Rule RuleFor(const std::string& Text23, const std::string& Text25) {
  return Text25 == kNoLayer3Location ? Layer3Rule::None : RuleForGraphics(Text23);
}

Pixel ApplyLayer3(Pixel below, Pixel layer3, Layer3Rule rule) {
  switch (rule) {
    case Layer3Rule::None:
      return below;
    case Layer3Rule::Replace:
      return layer3;
    case Layer3Rule::Mean:
      return MeanOfPixels(below, layer3);
  }
  return below;
}

// Where layer 3 goes among the others in a cell's composition, if at all.
enum class Layer3Step { AtPosition0, AtPosition1, AtPosition2, Never };

// The cell's pixels, built one pixel index at a time, each step overwriting
// the result: layer 3 at position 0, layer 2 normal, layer 3 at position 1,
// layer 1 normal, layer 2 priority, layer 1 priority, layer 3 at position 2.
// A pixel 0 is transparent in every table. One instance per place and rule
// of layer 3, whose steps are selects rather than branches (tile pixels are
// too irregular to predict), so that the compiler does several pixels at a
// time.
template <Layer3Step step, Layer3Rule rule>
[[gnu::always_inline]] inline void ComposeRows(const Pixel* __restrict l1Hi, const Pixel* __restrict l1Lo,
                                               const Pixel* __restrict l2Hi, const Pixel* __restrict l2Lo,
                                               const Pixel* __restrict l3, Pixel* __restrict out,
                                               std::size_t outStride) {
  // A pixel above that is not 0 takes the place of the one below; with a 0
  // above, keeping the one below is an "or".
  auto over = [](Pixel below, Pixel above) { return above | (above == 0 ? below : 0); };
  for (std::size_t y = 0; y < kTileSide; ++y, out += outStride) {
    for (std::size_t x = 0; x < kTileSide; ++x) {
      const std::size_t p = kTileSide * y + x;
      auto layer3 = [&](Pixel below) {
        const Pixel above = l3[p];
        const Pixel applied = rule == Layer3Rule::Replace ? above : MeanOfPixels(below, above);
        return above != 0 ? applied : below;
      };
      Pixel result = 0;
      if constexpr (step == Layer3Step::AtPosition0) result = layer3(result);
      result = over(result, l2Lo[p]);
      if constexpr (step == Layer3Step::AtPosition1) result = layer3(result);
      result = over(result, l1Lo[p]);
      result = over(result, l2Hi[p]);
      result = over(result, l1Hi[p]);
      if constexpr (step == Layer3Step::AtPosition2) result = layer3(result);
      out[x] = result;
    }
  }
}

using ComposeFunction = void (*)(const Pixel*, const Pixel*, const Pixel*, const Pixel*, const Pixel*, Pixel*,
                                 std::size_t);

template <Layer3Step step, Layer3Rule rule>
void ComposePixels(const Pixel* __restrict l1Hi, const Pixel* __restrict l1Lo, const Pixel* __restrict l2Hi,
                   const Pixel* __restrict l2Lo, const Pixel* __restrict l3, Pixel* __restrict out,
                   std::size_t outStride) {
  ComposeRows<step, rule>(l1Hi, l1Lo, l2Hi, l2Lo, l3, out, outStride);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same for processors with AVX2, twice as many pixels at a time; chosen
// at run time, so the program still runs on any x86-64 processor.
template <Layer3Step step, Layer3Rule rule>
__attribute__((target("avx2"))) void ComposePixelsAvx2(const Pixel* __restrict l1Hi, const Pixel* __restrict l1Lo,
                                                      const Pixel* __restrict l2Hi, const Pixel* __restrict l2Lo,
                                                      const Pixel* __restrict l3, Pixel* __restrict out,
                                                      std::size_t outStride) {
  ComposeRows<step, rule>(l1Hi, l1Lo, l2Hi, l2Lo, l3, out, outStride);
}

template <Layer3Step step, Layer3Rule rule>
ComposeFunction Compose() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? ComposePixelsAvx2<step, rule> : ComposePixels<step, rule>;
}
#else
template <Layer3Step step, Layer3Rule rule>
ComposeFunction Compose() {
  return ComposePixels<step, rule>;
}
#endif

// What the composition of a cell draws.
struct CellRules {
  bool show1 = false, show2 = false;
  // The composition for the place and rule of layer 3 (Never while it is
  // not drawn).
  ComposeFunction compose = nullptr;
};

ComposeFunction ComposeFor(bool show3, std::uint8_t priority, Layer3Rule rule) {
  const bool replace = rule == Layer3Rule::Replace;
  if (!show3) return Compose<Layer3Step::Never, Layer3Rule::None>();
  switch (priority) {
    case 0:
      return replace ? Compose<Layer3Step::AtPosition0, Layer3Rule::Replace>()
                     : Compose<Layer3Step::AtPosition0, Layer3Rule::Mean>();
    case 1:
      return replace ? Compose<Layer3Step::AtPosition1, Layer3Rule::Replace>()
                     : Compose<Layer3Step::AtPosition1, Layer3Rule::Mean>();
    case 2:
      return replace ? Compose<Layer3Step::AtPosition2, Layer3Rule::Replace>()
                     : Compose<Layer3Step::AtPosition2, Layer3Rule::Mean>();
    default:
      // No place among the layers: layer 3 is not drawn.
      return Compose<Layer3Step::Never, Layer3Rule::None>();
  }
}

// A tile with no pixel: what a hidden layer contributes.
const std::array<Pixel, kTilePixelCount> kNoPixels{};

// The cell's pixels into `out`, whose rows lie `outStride` pixels apart.
void ComposeCell(const TilePixelTables& tables, std::uint8_t t1, std::uint8_t t2, std::uint8_t t3,
                 const CellRules& rules, Pixel* out, std::size_t outStride) {
  const auto& l1Hi = rules.show1 ? tables.layer1Tiles16Hi[t1] : kNoPixels;
  const auto& l1Lo = rules.show1 ? tables.layer1Tiles16Lo[t1] : kNoPixels;
  const auto& l2Hi = rules.show2 ? tables.layer2Tiles16Hi[t2] : kNoPixels;
  const auto& l2Lo = rules.show2 ? tables.layer2Tiles16Lo[t2] : kNoPixels;
  rules.compose(l1Hi.data(), l1Lo.data(), l2Hi.data(), l2Lo.data(), tables.layer3Tiles16[t3].data(), out,
                outStride);
}

// The rules of the view's cells. DrawMapView and ScrollMapView draw layer 3
// only for a map whose layer 3 was decoded; the cell redraw of painting does
// not ask.
CellRules RulesFor(const MapViewInputs& in, bool heedLayer3Enabled) {
  CellRules rules;
  rules.show1 = in.Check5 == 1;
  rules.show2 = in.Check6 == 1;
  const Layer3Rule rule = RuleFor(in.Text23, in.Text25);
  const bool show3 = in.Check7 == 1 && (in.Layer3Enabled || !heedLayer3Enabled) && rule != Layer3Rule::None;
  rules.compose = ComposeFor(show3, in.Layer3Priority, rule);
  return rules;
}

void PutCell(PixelCanvas& canvas, const CellPixels& cell, int x, int y, int side) {
  canvas.StretchBitmap(std::span<const Pixel>(cell), kTileSide, kTileSide, x, y, side, side);
}

// The visible cells of the three layers as DrawMapView and ScrollMapView
// draw them: the sizes and rules are read once per call.
class ViewCells {
 public:
  explicit ViewCells(const MapViewInputs& in)
      : in_(in), view_(ViewGeometryForZoom(in.Zoom)),
        width1_(LayerSizeValue(in.Text2)), height1_(LayerSizeValue(in.Text5)),
        width2_(LayerSizeValue(in.Text1)), height2_(LayerSizeValue(in.Text3)),
        width3_(LayerSizeValue(in.Text21)), height3_(LayerSizeValue(in.Text22)),
        rules_(RulesFor(in, true)) {}

  const ViewGeometry& view() const { return view_; }

  // View cell (col, row) shows map cell (HScroll1 + col, VScroll1 + row).
  void Draw(PixelCanvas& canvas, int col, int row) {
    Compose(col, row, cell_.data(), kTileSide);
    PutCell(canvas, cell_, col * view_.cellPixels, row * view_.cellPixels, view_.cellPixels);
  }

  // A whole view row at once: its cells side by side in one strip of 16
  // rows, drawn in one piece, so that the view's pixels are written row
  // after row.
  void DrawRow(PixelCanvas& canvas, int row) {
    const int n = view_.cellsPerSide;
    const auto stripWidth = static_cast<std::size_t>(n) * kTileSide;
    strip_.resize(stripWidth * kTileSide);
    for (int col = 0; col < n; ++col) {
      Compose(col, row, strip_.data() + static_cast<std::size_t>(col) * kTileSide, stripWidth);
    }
    canvas.StretchBitmap(strip_, static_cast<int>(stripWidth), kTileSide, 0, row * view_.cellPixels,
                         n * view_.cellPixels, view_.cellPixels);
  }

 private:
  void Compose(int col, int row, Pixel* out, std::size_t outStride) const {
    const int x = in_.HScroll1 + col, y = in_.VScroll1 + row;
    ComposeCell(*in_.tables, TileAt(*in_.Layer1Map, x, y, width1_, height1_),
                TileAt(*in_.Layer2Map, x, y, width2_, height2_), TileAt(*in_.Layer3Map, x, y, width3_, height3_),
                rules_, out, outStride);
  }

  // A cell is looked up only inside its layer's width and height and inside
  // the layer array; every other cell is tile 0.
  static std::uint8_t TileAt(const MapLayer& layer, int x, int y, int width, int height) {
    return x < width && y < height && MapLayer::Contains(x, y) ? layer.at(x, y) : 0;
  }

  const MapViewInputs& in_;
  ViewGeometry view_;
  int width1_, height1_, width2_, height2_, width3_, height3_;
  CellRules rules_;
  CellPixels cell_{};
  std::vector<Pixel> strip_;
};

void NoteDrawnScroll(const MapViewInputs& in, MapViewState& state) {
  state.DrawnScrollCol = in.HScroll1;
  state.DrawnScrollRow = in.VScroll1;
}

}  // namespace

Pixel MeanPixel(Pixel a, Pixel b) { return MeanOfPixels(a, b); }

void BlendLayer3Pixel(CellPixels& cell, int p, std::uint8_t t, const Tile16Table& layer3Tiles16,
                      const std::string& Text23, const std::string& Text25) {
  if (p < 0 || p >= kTilePixelCount) return;
  const auto i = static_cast<std::size_t>(p);
  cell[i] = ApplyLayer3(cell[i], layer3Tiles16[t][i], RuleFor(Text23, Text25));
}

void BlendLayer3PixelSingle(CellPixels& cell, int p, const CellPixels& layer3Tile, const std::string& Text23) {
  if (p < 0 || p >= kTilePixelCount) return;
  const auto i = static_cast<std::size_t>(p);
  cell[i] = ApplyLayer3(cell[i], layer3Tile[i], RuleForGraphics(Text23));
}

void DrawMapView(PixelCanvas& picture1, const MapViewInputs& in, MapViewState& state) {
  ViewCells cells(in);
  const int n = cells.view().cellsPerSide;
  for (int row = 0; row < n; ++row) cells.DrawRow(picture1, row);
  NoteDrawnScroll(in, state);
}

void ScrollMapView(PixelCanvas& picture1, const MapViewInputs& in, MapViewState& state) {
  ViewCells cells(in);
  const int n = cells.view().cellsPerSide, c = cells.view().cellPixels;
  const std::int64_t dx = std::int64_t{in.HScroll1} - state.DrawnScrollCol;
  const std::int64_t dy = std::int64_t{in.VScroll1} - state.DrawnScrollRow;
  // The picture is moved only when part of it stays in view; otherwise (and
  // when nothing changed) every cell is drawn anew.
  const bool shifted = (dx != 0 || dy != 0) && std::llabs(dx) < n && std::llabs(dy) < n;
  if (shifted) {
    // A copy within one canvas reads the picture as it was before the copy.
    picture1.BlockCopy(picture1, static_cast<int>(c * dx), static_cast<int>(c * dy), picture1.Width(),
                       picture1.Height(), 0, 0);
  }
  // A cell keeps its moved picture when the cell it came from was in view;
  // every other cell (the uncovered columns and rows, on both axes) is drawn.
  for (int row = 0; row < n; ++row) {
    const bool rowKept = shifted && row + dy >= 0 && row + dy < n;
    for (int col = 0; col < n; ++col) {
      const bool kept = rowKept && col + dx >= 0 && col + dx < n;
      if (!kept) cells.Draw(picture1, col, row);
    }
  }
  NoteDrawnScroll(in, state);
}

void DrawMapCell(PixelCanvas& picture1, const MapViewInputs& in, int cursorCol, int cursorRow,
                 std::uint8_t cellTile1, std::uint8_t cellTile2, std::uint8_t cellTile3) {
  const std::uint8_t selected = SelectedTileValue(in.Text15);
  const std::uint8_t t1 = in.editLayer == EditLayer::Layer1 ? selected : cellTile1;
  const std::uint8_t t2 = in.editLayer == EditLayer::Layer2 ? selected : cellTile2;
  const std::uint8_t t3 = in.editLayer == EditLayer::Layer3 ? selected : cellTile3;
  CellPixels cell{};
  ComposeCell(*in.tables, t1, t2, t3, RulesFor(in, false), cell.data(), kTileSide);
  const ViewGeometry view = ViewGeometryForZoom(in.Zoom);
  PutCell(picture1, cell, cursorCol * view.cellPixels, cursorRow * view.cellPixels, view.cellPixels);
}

CellPixels EditLayerTile(const TilePixelTables& tables, EditLayer layer, std::uint8_t tile) {
  CellPixels pixels{};
  switch (layer) {
    case EditLayer::Layer1:
    case EditLayer::Layer2: {
      const bool first = layer == EditLayer::Layer1;
      const auto& hi = first ? tables.layer1Tiles16Hi[tile] : tables.layer2Tiles16Hi[tile];
      const auto& lo = first ? tables.layer1Tiles16Lo[tile] : tables.layer2Tiles16Lo[tile];
      for (std::size_t p = 0; p < pixels.size(); ++p) pixels[p] = hi[p] + lo[p];
      break;
    }
    case EditLayer::Layer3:
      pixels = tables.layer3Tiles16[tile];
      break;
  }
  return pixels;
}

void DrawSelectedTilePreview(PixelCanvas& picture3, const TilePixelTables& tables, EditLayer layer,
                             std::uint8_t currentTile) {
  PutCell(picture3, EditLayerTile(tables, layer, currentTile), 0, 0, kPreviewSide);
}

void DrawTilesetWindow(PixelCanvas& chooserPicture, const TilePixelTables& tables, EditLayer layer) {
  for (int t = 0; t < 256; ++t) {
    PutCell(chooserPicture, EditLayerTile(tables, layer, static_cast<std::uint8_t>(t)),
            kChooserTilePixels * (t % kChooserTilesPerRow), kChooserTilePixels * (t / kChooserTilesPerRow),
            kChooserTilePixels);
  }
}

}  // namespace ombrivale
