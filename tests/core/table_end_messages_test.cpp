// The refusals of a save into an image file that ends short of the table the
// save writes: each names the file's end as a marked hex position and says
// whether the file ends before the table or inside it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/map_saving.h"
#include "core/world_map_saving.h"
#include "support/recording_message_boxes.h"

namespace ombrivale {
namespace {

using testing::RecordingMessageBoxes;

TEST(TableEndMessages, MapSaveSaysWhereTheFileEndsAgainstThePropertiesTable) {
  struct Case {
    std::size_t length;
    const char* prompt;
  };
  // Map 5's record lies at 0x2D91A5 to 0x2D91C5.
  const Case cases[] = {
      {0x64, "The image file ends at 0x64, before the map properties table. Nothing was saved."},
      {0x2D9100, "The image file ends at 0x2D9100, before the map properties table. Nothing was saved."},
      {0x2D9101, "The image file ends at 0x2D9101, inside the map properties table. Nothing was saved."},
      {0x2D91C5, "The image file ends at 0x2D91C5, inside the map properties table. Nothing was saved."},
  };
  const MapLayer layer{};
  for (const Case& c : cases) {
    ImageFile image;
    image.OpenInMemory(std::vector<std::uint8_t>(c.length, 0));
    SaveMapInputs in;
    in.mapNumber = 5;
    in.layer1 = in.layer2 = in.layer3 = &layer;
    RecordingMessageBoxes boxes;
    EXPECT_FALSE(PrepareMapSave(image, boxes, in, MapSaveKind::Save).has_value()) << c.length;
    ASSERT_EQ(boxes.Prompts(), std::vector<std::string>{c.prompt});
    EXPECT_EQ(boxes.shown[0].title, std::optional<std::string>("Error"));
  }
}

TEST(TableEndMessages, WorldMapSaveSaysWhereTheFileEndsAgainstTheWorldPointerTable) {
  struct Case {
    std::size_t length;
    int world;
    const char* prompt;
  };
  // World 1's entry lies at 0x2EB40F, world 2's at 0x2EB421.
  const Case cases[] = {
      {0x1000, 1, "The image file ends at 0x1000, before the world pointer table. Nothing was saved."},
      {0x2EB411, 1, "The image file ends at 0x2EB411, inside the world pointer table. Nothing was saved."},
      {0x2EB421, 2, "The image file ends at 0x2EB421, inside the world pointer table. Nothing was saved."},
  };
  const WorldTiles tiles{};
  for (const Case& c : cases) {
    ImageFile image;
    image.OpenInMemory(std::vector<std::uint8_t>(c.length, 0));
    RecordingMessageBoxes boxes;
    EXPECT_FALSE(PrepareShownWorldMapSave(image, boxes, tiles, "300200", c.world).has_value()) << c.length;
    EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{c.prompt});
  }
}

TEST(TableEndMessages, ABlockPastTheEndNamesItsPlaceAndTheFilesEndInHex) {
  ImageFile image;
  image.OpenInMemory(std::vector<std::uint8_t>(0x64, 0));
  RecordingMessageBoxes boxes;
  EXPECT_FALSE(CheckBlockPlacement(image, 0x60, 10, "Layer 2", boxes));
  EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{"Layer 2 (10 bytes at 0x60) would run past the end of the "
                                                      "image file, which ends at 0x64. Nothing was saved."});
}

}  // namespace
}  // namespace ombrivale
