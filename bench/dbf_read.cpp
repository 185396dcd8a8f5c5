// Reading every field of every record of a 100,000-record table of five
// 20-byte character fields: the engine against shapelib's
// DBFReadStringAttribute over the same file.
#include <benchmark/benchmark.h>
#include <shapefil.h>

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
  static const std::string path = [] {
    std::vector<dbf::testing::FieldSpec> fields;
    for (int i = 0; i < kFields; ++i)
      fields.push_back({std::string(1, static_cast<char>('A' + i)), 'C', 20});
    std::vector<std::string> records;
    records.reserve(kRecords);
    for (int n = 0; n < kRecords; ++n) {
      std::string record;
      for (int i = 0; i < kFields; ++i) {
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
    dbf::Engine engine(platform::DefaultFileSystem());
    engine.OpenShared(path);
    dbf::Table* table = engine.table();
    uint32_t count = engine.RecordCount();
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

BENCHMARK(BM_EngineRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapelibRead)->Unit(benchmark::kMillisecond);
ORB_BENCH_RATIO("dbf-read-vs-shapelib", "BM_EngineRead", "BM_ShapelibRead");

}  // namespace
