// On-disk constants of the dBase III table file and of its lock protocol.
// docs/dbf_format.md describes the layout. Do not change any value: other
// processes and other programs read and lock the same files.
#ifndef ORBENTA_DBF_FORMAT_H_
#define ORBENTA_DBF_FORMAT_H_

#include <cstddef>
#include <cstdint>

namespace dbf {

// Header: 32 bytes at offset 0, numbers little-endian.
inline constexpr size_t kHeaderSize = 32;
inline constexpr size_t kHeaderVersion = 0;        // 1 byte
inline constexpr size_t kHeaderYear = 1;           // 1 byte, year - 1900
inline constexpr size_t kHeaderMonth = 2;          // 1 byte, 1..12
inline constexpr size_t kHeaderDay = 3;            // 1 byte
inline constexpr size_t kHeaderRecordCount = 4;    // 4 bytes, unsigned
inline constexpr size_t kHeaderLength = 8;         // 2 bytes: offset of record 1
inline constexpr size_t kHeaderRecordLength = 10;  // 2 bytes
inline constexpr size_t kHeaderTableFlags = 28;    // 1 byte
inline constexpr uint8_t kTableFlagProductionIndex = 0x01;

// Version bytes the engine opens; any other fails the open as corrupt.
inline constexpr uint8_t kVersionsAccepted[] = {0x03, 0x83, 0x06, 0x30, 0x31,
                                                0x86, 0xE5, 0xE6, 0xF5, 0xF6};

// Field descriptors: 32 bytes each from offset 32, ended by kTerminator.
inline constexpr size_t kDescriptorSize = 32;
inline constexpr size_t kDescriptorName = 0;  // 11 bytes, zero padded
inline constexpr size_t kDescriptorNameSize = 11;
inline constexpr size_t kDescriptorType = 11;      // 1 byte, type letter
inline constexpr size_t kDescriptorLength = 16;    // 1 byte (2 for "C" fields)
inline constexpr size_t kDescriptorDecimals = 17;  // 1 byte (high length byte for "C")
inline constexpr uint8_t kTerminator = 0x0D;

// Records: a deletion flag, then the fields in descriptor order.
inline constexpr uint8_t kLiveFlag = 0x20;     // " "
inline constexpr uint8_t kDeletedFlag = 0x2A;  // "*"
inline constexpr uint8_t kBlank = 0x20;

// Lock protocol: exclusive byte-range locks far beyond any table's data.
inline constexpr uint64_t kLockBase = 1'000'000'000;
inline constexpr uint64_t kHeaderLockOffset = kLockBase;  // 1 byte, waited for
inline constexpr uint64_t kHeaderLockLength = 1;
inline constexpr uint64_t kTableLockOffset = kLockBase + 1;  // covers every record byte
inline constexpr uint64_t kTableLockLength = kLockBase;
inline constexpr uint64_t kRecordLockLength = 1;
// The lock byte of record `number` (from 1).
inline constexpr uint64_t RecordLockOffset(uint32_t number) { return kLockBase + number; }

}  // namespace dbf

#endif  // ORBENTA_DBF_FORMAT_H_
