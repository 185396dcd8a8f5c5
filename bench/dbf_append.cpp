// Append and commit of one message record under the table lock, as the
// message queue does it, against the floor: the same system calls made
// directly.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "bench/ratio_main.h"
#include "dbf/engine.h"
#include "dbf/testing/table_bytes.h"
#include "platform/testing/scratch_folder.h"
#include "runtime/error.h"

namespace {

// Appends per repetition: the same for both, so both write tables of the
// same sizes; each repetition starts from an empty table.
constexpr int kIterations = 10'000;
// Same order as the fields FreshTable builds and the values BM_EngineAppend puts, matched by
// index.
const char* const kFields[] = {"OP_CODE", "KV_R1", "KV_R2", "KV_R3", "KV_R4", "KV_R5"};

// A folder for the run's tables, removed when the program ends.
const platform::testing::ScratchFolder& Folder() {
  static const platform::testing::ScratchFolder folder;
  return folder;
}

std::string FreshTable(const char* name) {
  std::string bytes = dbf::testing::TableBytes({{"OP_CODE", 'C', 1},
                                                {"KV_R1", 'C', 20},
                                                {"KV_R2", 'C', 20},
                                                {"KV_R3", 'C', 40},
                                                {"KV_R4", 'C', 20},
                                                {"KV_R5", 'C', 5}},
                                               {});
  // Builds a table of these six character fields with no records and returns the path Write gives
  // it.
  return Folder().Write(name, bytes);
}

void BM_EngineAppend(benchmark::State& state) {
  rt::SetErrorHook([](const rt::Error&) { return rt::Value(false); });
  std::string path = FreshTable("orb-bench-append.dbf");
  dbf::Engine engine(platform::DefaultFileSystem());
  engine.OpenShared(path);
  const rt::Value values[] = {"3", "Server1", "Server2", "a data text", "         7", "FALSE"};
  for (auto _ : state) {
    if (!engine.LockTable()) state.SkipWithError("table lock refused");
    engine.Append();
    for (int i = 0; i < 6; ++i) engine.PutField(kFields[i], values[i]);
    engine.CommitAll();
    engine.Unlock();
  }
  engine.Close();
  std::filesystem::remove(path);
}

int SetLock(int fd, short type, off_t start, off_t length, int command) {
  struct flock range = {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = start;
  range.l_len = length;
  return fcntl(fd, command, &range);
}

void BM_FloorAppend(benchmark::State& state) {
  std::string path = FreshTable("orb-bench-floor.dbf");
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  char header[32];
  if (pread(fd, header, 32, 0) != 32) state.SkipWithError("read header");
  // The DBF header is 32 bytes, plus one 32-byte descriptor for each of the six fields, plus a
  // terminator byte: 225 in all.
  const off_t header_length = 32 + 6 * 32 + 1;
  // A deletion flag byte plus the field widths 1, 20, 20, 40, 20 and 5 comes to 107.
  const off_t record_length = 1 + 1 + 20 + 20 + 40 + 20 + 5;
  char blank[record_length];
  char record[record_length];
  std::memset(blank, ' ', sizeof blank);
  std::memset(record, ' ', sizeof record);
  // OP_CODE "3" goes at offset 1, after the flag byte, and KV_R1 "Server1" starts at offset 2;
  // every other byte stays blank.
  std::memcpy(record + 1, "3Server1", 8);
  for (auto _ : state) {
    // The table lock is tried without waiting, then the header lock waits. The two ranges are
    // adjacent and do not overlap. OFD locks belong to this open file rather than to the process.
    SetLock(fd, F_WRLCK, 1'000'000'001, 1'000'000'000, F_OFD_SETLK);  // table
    SetLock(fd, F_WRLCK, 1'000'000'000, 1, F_OFD_SETLKW);             // header
    struct stat info;
    fstat(fd, &info);
    // The next slot follows the last whole record: with two records and one extra byte, size 440
    // gives (440-225)/107 = 2, so at = 225 + 214 = 439.
    off_t at = header_length + (info.st_size - header_length) / record_length * record_length;
    // The blank is written while the header lock is held, so the file already includes this slot
    // when another appender reads the size. The real record is written after that lock is
    // released.
    benchmark::DoNotOptimize(pwrite(fd, blank, sizeof blank, at));
    SetLock(fd, F_UNLCK, 1'000'000'000, 1, F_OFD_SETLK);
    benchmark::DoNotOptimize(pwrite(fd, record, sizeof record, at));
    SetLock(fd, F_WRLCK, 1'000'000'000, 1, F_OFD_SETLKW);
    fstat(fd, &info);
    // The count is taken from the size again and stored as 4 bytes in host byte order at header
    // offset 4, where DBF keeps the record count.
    uint32_t count = static_cast<uint32_t>((info.st_size - header_length) / record_length);
    std::memcpy(header + 4, &count, 4);
    benchmark::DoNotOptimize(pwrite(fd, header, 32, 0));
    SetLock(fd, F_UNLCK, 1'000'000'000, 1, F_OFD_SETLK);
    SetLock(fd, F_UNLCK, 1'000'000'001, 1'000'000'000, F_OFD_SETLK);
  }
  close(fd);
  std::filesystem::remove(path);
}

BENCHMARK(BM_EngineAppend)->Iterations(kIterations);
BENCHMARK(BM_FloorAppend)->Iterations(kIterations);
ORB_BENCH_RATIO("dbf-append-vs-floor", "BM_EngineAppend", "BM_FloorAppend");

}  // namespace
