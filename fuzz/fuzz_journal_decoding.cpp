// The journal reader on any bytes: as they come, and framed as a journal
// whose magic, length and checksum hold, so that its records are read. It
// never reads outside the bytes, and what it takes for a valid journal is
// written again to exactly those bytes.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/image_journal.h"

namespace {

void Check(std::span<const std::uint8_t> bytes) {
  using namespace ombrivale;
  const DecodedJournal decoded = DecodeJournal(bytes);
  if (decoded.state != JournalState::Valid) return;
  const std::vector<std::uint8_t> again = EncodeJournal(decoded.journal);
  if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) std::abort();
  // Old bytes lie inside the file as it was, new ones inside the file as
  // the save makes it.
  for (const JournalRecord& r : decoded.journal.records)
    if ((!r.original.empty() && r.position + static_cast<std::int64_t>(r.original.size()) >
                                    decoded.journal.lengthBefore) ||
        (!r.replacement.empty() &&
         r.position + static_cast<std::int64_t>(r.replacement.size()) > decoded.journal.lengthAfter))
      std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Check(std::span(data, size));

  // The same bytes behind a magic and a length field, with a checksum after.
  std::vector<std::uint8_t> framed = {'O', 'M', 'B', 'J', 'R', 'N', 'L', '2'};
  const std::uint64_t total = 8 + 8 + size + 4;
  for (int i = 0; i < 8; ++i) framed.push_back(static_cast<std::uint8_t>(total >> (8 * i)));
  framed.insert(framed.end(), data, data + size);
  const std::uint32_t crc = ombrivale::Crc32(framed);
  for (int i = 0; i < 4; ++i) framed.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  Check(framed);
  return 0;
}
