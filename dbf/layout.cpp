#include "dbf/layout.h"

#include <algorithm>
#include <cstring>

namespace dbf {
namespace {

uint16_t Uint16At(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}

bool VersionAccepted(uint8_t version) {
  return std::find(std::begin(kVersionsAccepted), std::end(kVersionsAccepted), version) !=
         std::end(kVersionsAccepted);
}

std::string Hex(uint8_t byte) {
  static const char kDigits[] = "0123456789ABCDEF";
  return std::string{'0', 'x', kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

// "<before><number><after>", built by appending (GCC 12 misreads the
// temporaries of a chain of + here as overlapping copies).
std::string Phrase(std::string_view before, uint64_t number, std::string_view after) {
  std::string phrase(before);
  phrase += std::to_string(number);
  phrase += after;
  return phrase;
}

}  // namespace

bool ParseHeader(std::string_view first_bytes, uint64_t file_size, Layout* layout,
                 std::string* problem) {
  if (first_bytes.size() < kHeaderSize) {
    *problem = "the file is shorter than a table header";
    return false;
  }
  std::memcpy(layout->header.data(), first_bytes.data(), kHeaderSize);
  uint8_t version = layout->header[kHeaderVersion];
  if (!VersionAccepted(version)) {
    *problem = "version byte ";
    *problem += Hex(version);
    *problem += " is not a dBase table's";
    return false;
  }
  layout->header_length = Uint16At(first_bytes, kHeaderLength);
  layout->record_length = Uint16At(first_bytes, kHeaderRecordLength);
  // The smallest header holds the 32 fixed bytes and the terminator.
  if (layout->header_length <= kHeaderSize) {
    *problem = Phrase("header length ", layout->header_length, " is too small");
    return false;
  }
  if (layout->header_length > file_size) {
    *problem = Phrase("header length ", layout->header_length, " runs past the end of the file");
    return false;
  }
  if (layout->record_length == 0) {
    *problem = "record length is 0";
    return false;
  }
  return true;
}

bool ParseFields(std::string_view header, Layout* layout, std::string* problem) {
  layout->fields.clear();
  layout->fields.reserve((header.size() - kHeaderSize) / kDescriptorSize);
  uint32_t offset = 1;  // after the deletion flag
  // Any record length but 1 + the field lengths misplaces every record after
  // the first: an append would write over records that the count, taken
  // with the wrong length, no longer sees.
  const auto record_length_fits = [&] {
    if (offset == layout->record_length) return true;
    *problem = Phrase("record length ", layout->record_length, " is not ");
    *problem += Phrase("1 + the field lengths, ", offset, "");
    return false;
  };
  for (size_t at = kHeaderSize; at < header.size(); at += kDescriptorSize) {
    if (static_cast<uint8_t>(header[at]) == kTerminator) return record_length_fits();
    if (at + kDescriptorSize > header.size()) break;
    std::string_view descriptor = header.substr(at, kDescriptorSize);
    Field field;
    std::string_view name = descriptor.substr(kDescriptorName, kDescriptorNameSize);
    field.name = std::string(name.substr(0, name.find('\0')));
    field.type = descriptor[kDescriptorType];
    if (field.type == 'C') {
      field.length = Uint16At(descriptor, kDescriptorLength);
    } else {
      field.length = static_cast<uint8_t>(descriptor[kDescriptorLength]);
      field.decimals = static_cast<uint8_t>(descriptor[kDescriptorDecimals]);
    }
    field.offset = offset;
    offset += field.length;
    if (offset > layout->record_length) {
      *problem = Phrase("fields need more than the record length ", layout->record_length, "");
      return false;
    }
    layout->fields.push_back(std::move(field));
  }
  // A header of exactly 32 + 32 n bytes holds n descriptors and no room for
  // the terminator: all n are the fields. Any other length without one is a
  // header cut short or overwritten.
  if ((header.size() - kHeaderSize) % kDescriptorSize == 0) return record_length_fits();
  *problem = "no field descriptor terminator within the header";
  return false;
}

uint32_t RecordCountFromSize(uint64_t file_size, const Layout& layout) {
  if (file_size <= layout.header_length) return 0;
  uint64_t count = (file_size - layout.header_length) / layout.record_length;
  return count > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(count);
}

std::array<uint8_t, kHeaderSize> StampedHeader(const Layout& layout, uint32_t record_count,
                                               rt::Date today) {
  std::array<uint8_t, kHeaderSize> header = layout.header;
  header[kHeaderYear] = static_cast<uint8_t>(today.year() - 1900);
  header[kHeaderMonth] = static_cast<uint8_t>(today.month());
  header[kHeaderDay] = static_cast<uint8_t>(today.day());
  for (size_t i = 0; i < 4; ++i) {
    header[kHeaderRecordCount + i] = static_cast<uint8_t>(record_count >> (8 * i));
  }
  header[kHeaderTableFlags] = (layout.header[kHeaderTableFlags] & kTableFlagProductionIndex)
                                  ? kTableFlagProductionIndex
                                  : 0;
  return header;
}

}  // namespace dbf
