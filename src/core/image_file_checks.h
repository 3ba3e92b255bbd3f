#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/file_operations.h"
#include "core/patch_flags.h"

namespace ombrivale {

// The least length of a file that Open takes for a cartridge image.
//
// Every map reads tables at fixed places, or at places a record byte picks
// within a fixed range: the monster sets from 0xF5800, the layer pointer
// table from 0x19CF90 (a layout index of 1023 reads up to 0x19DB8F), the
// tile-formation and graphics-set pointer tables from 0x1FBC00 and 0x1FDC00,
// the map properties table (414 records of 33 bytes from 0x2D9100, ending at
// 0x2DC65E), the object pointer tables, of which the long-entrance table
// ends highest (two words for map 413 end at 0x2DF9BE), the object records
// they point at (16-bit offsets from bases no higher than 0x2DF680, so
// before 0x2EF680), and the map palettes (palette 255 and the one after it,
// which a build loads with it, end at 0x2EC780). The world maps add the
// world pointer table (its entry 6 ends at 0x2EB424). Above all of them lie the two patch-flag bytes at 0x3000E0
// and 0x3000E1, which Open itself reads for every image: they sit in the
// last bank of a 24-Mbit cartridge, whose image is 0x300200 bytes with its
// header. A file that ends before the second of them cannot hold the
// tables; one of at least this length opens whatever its bytes are.
inline constexpr std::int64_t kLeastImageLength = std::int64_t{kPatchFlagByteB} + 1;  // 0x3000E2

// The operating system's reason for the last failed file operation (errno),
// as it words it: "Permission denied", "No such file or directory", "Is a
// directory".
std::string SystemReason();

// What Open says of a file of `length` bytes that is shorter than
// kLeastImageLength: what the file is and what an image holds.
std::string ShortImageMessage(const std::string& path, std::int64_t length);
// The same without its last sentence ("It was not opened.").
std::string ShortImageDescription(const std::string& path, std::int64_t length);

// Why the file at `path` is not opened as an image before anything is read
// from it: a file too short to hold the map tables, or something that is no
// regular file (a device, pipe or socket). Nothing when it may be opened; a
// path that does not exist or cannot be looked at, and a folder, are left
// to the opening itself, which says why it fails.
std::optional<std::string> ImageFileRefusal(const std::string& path);

// Why an existing file at `path` must not be replaced by a copy of the image:
// it is read-only (no one has the right to write it), or this process may
// not open it for writing (the system's reason: no right to write it, a
// read-only file system, a folder). Nothing when no file of that name exists
// or it could be written in place. Looking opens the file without changing
// it.
std::optional<std::string> ReplaceRefusal(const std::string& path);

// Why no file can be made under the name `path` (links followed): its
// folder does not exist, or this process may not write into it ("the
// folder /x cannot be written to: Permission denied"). Nothing when a file
// can be made there. Every look (through `ops`) is made again when a signal
// interrupts it.
std::optional<std::string> FolderWriteRefusal(const std::string& path, FileOperations& ops = SystemFileOperations());

}  // namespace ombrivale
