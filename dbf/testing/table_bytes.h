// Builds the bytes of small dBase III tables for tests, so a fixture shows
// exactly the header, descriptors and records it holds.
#ifndef ORBENTA_DBF_TESTING_TABLE_BYTES_H_
#define ORBENTA_DBF_TESTING_TABLE_BYTES_H_

#include <cstdint>
#include <string>
#include <vector>

namespace dbf::testing {

struct FieldSpec {
  std::string name;
  char type = 'C';
  int length = 10;  // a "C" field's length may exceed 255: bytes 16-17
  int decimals = 0;
};

// A table with `fields` and `records` (each record's field bytes after the
// deletion flag, padded with blanks to the record length, live), header
// count = records.size(), version 0x03, date 2001-02-03, no end mark.
inline std::string TableBytes(const std::vector<FieldSpec>& fields,
                              const std::vector<std::string>& records) {
  int record_length = 1;
  for (const FieldSpec& field : fields) record_length += field.length;
  int header_length = 32 + 32 * static_cast<int>(fields.size()) + 1;
  auto put16 = [](std::string& bytes, size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
  };
  std::string bytes(32, '\0');
  bytes[0] = 0x03;
  bytes[1] = 101;
  bytes[2] = 2;
  bytes[3] = 3;
  uint32_t count = static_cast<uint32_t>(records.size());
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>(count >> (8 * i) & 0xFF);
  put16(bytes, 8, header_length);
  put16(bytes, 10, record_length);
  for (const FieldSpec& field : fields) {
    std::string descriptor(32, '\0');
    descriptor.replace(0, field.name.size(), field.name);
    descriptor[11] = field.type;
    if (field.type == 'C') {
      put16(descriptor, 16, field.length);
    } else {
      descriptor[16] = static_cast<char>(field.length);
      descriptor[17] = static_cast<char>(field.decimals);
    }
    bytes += descriptor;
  }
  bytes += '\x0D';
  for (const std::string& record : records) {
    std::string row = " " + record;
    row.resize(static_cast<size_t>(record_length), ' ');
    bytes += row;
  }
  return bytes;
}

}  // namespace dbf::testing

#endif  // ORBENTA_DBF_TESTING_TABLE_BYTES_H_
