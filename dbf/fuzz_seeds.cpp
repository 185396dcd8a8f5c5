// Writes the fuzzer's starting corpus into the folder given as the argument:
// small valid tables of each field type and broken variants of them.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dbf/testing/table_bytes.h"

namespace {

// The ofstream is a temporary, so the file is closed and flushed when this statement ends, before
// the next Put.
void Put(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
  std::ofstream(folder / name, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 when the folder argument is missing or there are extra arguments.
  if (argc != 2) return 2;
  std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  using dbf::testing::TableBytes;
  std::string queue = TableBytes({{"OP_CODE", 'C', 1}, {"KV_R1", 'C', 10}, {"KV_R4", 'C', 10}},
                                 {"1SERVER1   TARGET    ", "2B                 7"});
  std::string typed =
      TableBytes({{"NAME", 'C', 5}, {"QTY", 'N', 6, 2}, {"BORN", 'D', 8}, {"OK", 'L', 1}},
                 {"abc    3.5020260101T", "*    ****** x      ?"});
  // A "C" field wider than 255 takes its length from both descriptor bytes 16 and 17, so this seed
  // covers the 16-bit length.
  std::string wide = TableBytes({{"LONG", 'C', 260}}, {std::string(260, 'x')});
  Put(folder, "queue.dbf", queue);
  // One trailing end-mark byte is shorter than a record, so the size-derived record count leaves
  // it out.
  Put(folder, "typed.dbf", typed + "\x1A");
  Put(folder, "wide.dbf", wide);
  Put(folder, "empty-table.dbf", TableBytes({{"A", 'C', 1}}, {}));
  std::string lagging = queue;
  // Byte 4 is the low byte of the stored record count, so the header's count no longer matches the
  // records. The two extra bytes make a partial record that the size-derived count drops.
  lagging[4] = 0;
  Put(folder, "lagging-count.dbf", lagging + " 3");
  std::string version = queue;
  // 0x02 is not in kVersionsAccepted, so ParseHeader rejects the file.
  version[0] = 0x02;
  Put(folder, "version-02.dbf", version);
  std::string no_terminator = queue;
  // Offset 128 follows the three 32-byte descriptors, where the terminator sits.
  no_terminator[32 + 3 * 32] = 'X';
  Put(folder, "no-terminator.dbf", no_terminator);
  std::string short_record = queue;
  // Byte 10 is the low byte of the record length: 4 instead of 1 + 1 + 10 + 10 = 22. ParseFields
  // then fails at KV_R1, where the offset reaches 12 > 4.
  short_record[10] = 4;
  Put(folder, "short-record.dbf", short_record);
  // 40 bytes hold the fixed header but end before the stored header length, so the open fails.
  Put(folder, "truncated.dbf", queue.substr(0, 40));
  return 0;
}
