// Reading every field of every record of a 100,000-record table of five
// 20-byte character fields: the engine against shapelib's
// DBFReadStringAttribute over the same file, once as shapelib reads files
// (a seek and a read a record), once through its I/O hooks from a
// read-only mapping of the file, as the engine reads a table at length.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <shapefil.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ratio_main.h"
#include "dbf/engine.h"
#include "dbf/testing/table_bytes.h"
#include "platform/testing/scratch_folder.h"
#include "runtime/error.h"

namespace {

constexpr int kRecords = 100'000;
constexpr int kFields = 5;

// The table, in a folder removed when the program ends.
const std::string& TablePath() {
  static const platform::testing::ScratchFolder folder;
  // The file is built once, on the first call. Each benchmark makes that call before its timed
  // loop, so writing the table is never timed.
  static const std::string path = [] {
    std::vector<dbf::testing::FieldSpec> fields;
    for (int i = 0; i < kFields; ++i)
      fields.push_back({std::string(1, static_cast<char>('A' + i)), 'C', 20});
    std::vector<std::string> records;
    records.reserve(kRecords);
    for (int n = 0; n < kRecords; ++n) {
      std::string record;
      for (int i = 0; i < kFields; ++i) {
        // Each field holds "r", the record number, "f" and the field number, padded with spaces to
        // 20: record 42, field 3 is "r42f3" plus 15 spaces.
        std::string text = "r";
        text += std::to_string(n);
        text += 'f';
        text += std::to_string(i);
        text.resize(20, ' ');
        record += text;
      }
      records.push_back(record);
    }
    return folder.Write("read.dbf", dbf::testing::TableBytes(fields, records));
  }();
  return path;
}

void BM_EngineRead(benchmark::State& state) {
  rt::SetErrorHook([](const rt::Error&) { return rt::Value(false); });
  const std::string& path = TablePath();
  for (auto _ : state) {
    // Each repetition opens and closes its own engine, as the shapelib loops do with DBFOpen and
    // DBFClose.
    dbf::Engine engine(platform::DefaultFileSystem());
    engine.OpenShared(path);
    dbf::Table* table = engine.table();
    uint32_t count = engine.RecordCount();
    // The engine numbers records from 1, shapelib from 0.
    for (uint32_t n = 1; n <= count; ++n) {
      engine.GoTo(n);
      for (int i = 0; i < kFields; ++i) benchmark::DoNotOptimize(table->GetField(i));
    }
    engine.Close();
  }
}

void BM_ShapelibRead(benchmark::State& state) {
  const std::string& path = TablePath();
  for (auto _ : state) {
    DBFHandle handle = DBFOpen(path.c_str(), "rb");
    int count = DBFGetRecordCount(handle);
    for (int n = 0; n < count; ++n) {
      for (int i = 0; i < kFields; ++i)
        benchmark::DoNotOptimize(DBFReadStringAttribute(handle, n, i));
    }
    DBFClose(handle);
  }
}

// A file as shapelib's hooks see it: a read-only mapping and a position.
struct MappedFile {
  const char* bytes = nullptr;
  SAOffset size = 0;
  // A byte offset into bytes; MapSeek never moves it past size.
  SAOffset position = 0;
};

MappedFile* Mapped(SAFile file) { return reinterpret_cast<MappedFile*>(file); }

SAFile MapOpen(const char* path, const char* /*access*/) {
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return nullptr;
  struct stat status {};
  void* bytes = MAP_FAILED;
  // An empty file is left unmapped, so opening it returns null just as a missing file does.
  if (fstat(fd, &status) == 0 && status.st_size > 0) {
    bytes = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_SHARED, fd, 0);
  }
  // The mapping stays valid after the descriptor is closed, so only the mapping is kept.
  close(fd);
  if (bytes == MAP_FAILED) return nullptr;
  auto* file =
      new MappedFile{static_cast<const char*>(bytes), static_cast<SAOffset>(status.st_size), 0};
  return reinterpret_cast<SAFile>(file);
}

SAOffset MapRead(void* buffer, SAOffset size, SAOffset count, SAFile handle) {
  MappedFile* file = Mapped(handle);
  // A size of zero returns here, before the division below.
  if (size == 0) return 0;
  const SAOffset left = file->size - file->position;
  // As with fread, only whole items are copied and counted: 100 bytes left with size 32 gives 3
  // items, 96 bytes.
  const SAOffset whole = std::min(count, left / size);
  std::memcpy(buffer, file->bytes + file->position, whole * size);
  file->position += whole * size;
  return whole;
}

// The file is opened "rb", so writes report zero items.
SAOffset MapWrite(void*, SAOffset, SAOffset, SAFile) { return 0; }

SAOffset MapSeek(SAFile handle, SAOffset offset, int whence) {
  MappedFile* file = Mapped(handle);
  const SAOffset base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->size : 0;
  // Seeking exactly to the end is allowed. Seeking past it returns -1 and keeps the position.
  // Success returns 0, as fseek does.
  if (base + offset > file->size) return static_cast<SAOffset>(-1);
  file->position = base + offset;
  return 0;
}

SAOffset MapTell(SAFile handle) { return Mapped(handle)->position; }
int MapFlush(SAFile) { return 0; }

int MapClose(SAFile handle) {
  MappedFile* file = Mapped(handle);
  // Unmaps with the size recorded at open, then frees the MappedFile that MapOpen allocated.
  munmap(const_cast<char*>(file->bytes), file->size);
  delete file;
  return 0;
}

// Remove always refuses, errors are dropped, and converting text to a number goes through atof.
int MapRemove(const char*) { return -1; }
void MapError(const char*) {}
double MapAtof(const char* text) { return std::atof(text); }

void BM_ShapelibMappedRead(benchmark::State& state) {
  const std::string& path = TablePath();
  // Aggregate initialisation is positional, so this order must follow SAHooks' members: open,
  // read, write, seek, tell, flush, close, remove, error, atof.
  SAHooks hooks{MapOpen,  MapRead,  MapWrite,  MapSeek,  MapTell,
                MapFlush, MapClose, MapRemove, MapError, MapAtof};
  for (auto _ : state) {
    DBFHandle handle = DBFOpenLL(path.c_str(), "rb", &hooks);
    int count = DBFGetRecordCount(handle);
    for (int n = 0; n < count; ++n) {
      for (int i = 0; i < kFields; ++i)
        benchmark::DoNotOptimize(DBFReadStringAttribute(handle, n, i));
    }
    DBFClose(handle);
  }
}

BENCHMARK(BM_EngineRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapelibRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapelibMappedRead)->Unit(benchmark::kMillisecond);
ORB_BENCH_RATIO("dbf-read-vs-shapelib", "BM_EngineRead", "BM_ShapelibRead");
ORB_BENCH_RATIO("dbf-read-vs-shapelib-mapped", "BM_EngineRead", "BM_ShapelibMappedRead");

}  // namespace
