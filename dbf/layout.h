// The layout of a table file: its header and field descriptors, parsed and
// checked once at open, and the header bytes the engine writes back.
#ifndef ORBENTA_DBF_LAYOUT_H_
#define ORBENTA_DBF_LAYOUT_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/format.h"
#include "runtime/date.h"

namespace dbf {

struct Field {
  std::string name;      // as stored, up to the first zero byte
  char type = 'C';       // descriptor type letter
  uint32_t offset = 0;   // first byte within a record (the deletion flag is byte 0)
  uint16_t length = 0;   // for "C" fields the 16-bit length of bytes 16-17
  uint8_t decimals = 0;  // 0 for "C" fields
};

struct Layout {
  std::array<uint8_t, kHeaderSize> header{};  // as read; written back but for the stamp
  uint16_t header_length = 0;
  uint16_t record_length = 0;
  std::vector<Field> fields;  // in record order
};

// Reads the fixed header from the first bytes of a file of `file_size` bytes.
// Returns false and says why in `*problem` when they cannot start a table:
// fewer than 32 bytes, a version byte not accepted, a header length that
// leaves no room for the descriptor terminator or lies beyond the file, a
// record length of zero.
bool ParseHeader(std::string_view first_bytes, uint64_t file_size, Layout* layout,
                 std::string* problem);

// Reads the field descriptors from the whole header (header_length bytes,
// REQUIRES: ParseHeader succeeded on its start). Descriptors are read up to
// the terminator, or all (length - 32) / 32 of them when a header of exactly
// 32 + 32 n bytes has none; returns false with `*problem` when a header of
// any other length has no terminator or the record length is not 1 + the sum
// of the field lengths.
bool ParseFields(std::string_view header, Layout* layout, std::string* problem);

// The record count that the file size gives: whole records after the header,
// a partial last record not counted.
uint32_t RecordCountFromSize(uint64_t file_size, const Layout& layout);

// Where record `number` (from 1) starts.
inline uint64_t RecordOffset(const Layout& layout, uint32_t number) {
  return layout.header_length + uint64_t{number - 1} * layout.record_length;
}

// The 32 header bytes to write: `layout.header` with the record count, the
// date of the last update and the production-index flag set; every other
// byte as read.
std::array<uint8_t, kHeaderSize> StampedHeader(const Layout& layout, uint32_t record_count,
                                               rt::Date today);

}  // namespace dbf

#endif  // ORBENTA_DBF_LAYOUT_H_
