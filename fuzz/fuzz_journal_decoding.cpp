// The journal reader on any bytes: as they come, and framed as a journal
// whose magic, length and both checksums hold, so that its records are read.
// It never reads outside the bytes; what it takes for a valid journal is
// written again to exactly those bytes, with its records in order and
// inside the two lengths; and every prefix of a valid journal reads as one
// cut short, never as a valid or damaged one.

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
  if (decoded.state == JournalState::Incomplete && decoded.journal.records.size() > decoded.recordCount) std::abort();
  if (decoded.state != JournalState::Valid) return;
  const std::vector<std::uint8_t> again = EncodeJournal(decoded.journal);
  if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) std::abort();
  // Old bytes lie inside the file as it was, new ones inside the file as
  // the save makes it; each record begins after the one before ends.
  std::int64_t end = 0;
  for (const JournalRecord& r : decoded.journal.records) {
    if ((!r.original.empty() && r.position + static_cast<std::int64_t>(r.original.size()) >
                                    decoded.journal.lengthBefore) ||
        (!r.replacement.empty() &&
         r.position + static_cast<std::int64_t>(r.replacement.size()) > decoded.journal.lengthAfter) ||
        r.position < end)
      std::abort();
    end = r.End();
  }
  for (std::size_t n = 0; n < bytes.size(); n += 1 + n / 8)
    if (DecodeJournal(bytes.first(n)).state != JournalState::Incomplete) std::abort();
}

void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Check(std::span(data, size));

  // The same bytes behind a magic and a length field: the first 44 of them
  // as the rest of the header (the two file lengths, the fingerprint, the two
  // save marks and the number of records), with its checksum after them, the others as the
  // records, with a checksum after all.
  constexpr std::size_t kHeaderFields = 8 + 8 + 8 + 8 + 8 + 4;
  if (size < kHeaderFields) return 0;
  std::vector<std::uint8_t> framed = {'O', 'M', 'B', 'J', 'R', 'N', 'L', '4'};
  Put(framed, 8 + 8 + kHeaderFields + 4 + (size - kHeaderFields) + 4, 8);
  framed.insert(framed.end(), data, data + kHeaderFields);
  Put(framed, ombrivale::Crc32(framed), 4);
  framed.insert(framed.end(), data + kHeaderFields, data + size);
  Put(framed, ombrivale::Crc32(framed), 4);
  Check(framed);
  return 0;
}
