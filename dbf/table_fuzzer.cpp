// Opens arbitrary bytes as a table and uses it as the framework would: the
// engine must refuse or read them without crashing, reading out of range or
// hanging.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "dbf/engine.h"
#include "runtime/error.h"

namespace {

// Most records visited per input: enough to reach every code path.
constexpr uint32_t kMaxRecords = 64;

// The file each input is written to, removed when the fuzzer exits.
struct ScratchFile {
  std::string path = "/tmp/orb-dbf-fuzz-" + std::to_string(getpid()) + ".dbf";
  ~ScratchFile() { std::remove(path.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFile scratch;
  const std::string& path = scratch.path;
  static const bool hooked = [] {
    rt::SetErrorHook([](const rt::Error&) { return rt::Value(false); });
    return true;
  }();
  (void)hooked;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  dbf::Engine engine(platform::DefaultFileSystem());
  if (!engine.OpenShared(path)) return 0;
  dbf::Table* table = engine.table();
  uint32_t count = engine.RecordCount();
  for (uint32_t n = 0; n <= count + 1 && n <= kMaxRecords; ++n) {
    engine.GoTo(n);
    for (size_t i = 0; i < table->layout().fields.size(); ++i) {
      table->GetField(static_cast<int>(i));
    }
    engine.Deleted();
  }
  engine.GoTo(1);
  if (engine.LockRecord() && !table->layout().fields.empty()) {
    const dbf::Field& field = table->layout().fields.front();
    engine.PutField(field.name, rt::Value("fuzz"));
    engine.PutField(field.name, rt::Value(1.5));
    engine.Delete();
  }
  if (engine.LockTable() && engine.Append() && !table->layout().fields.empty()) {
    engine.PutField(table->layout().fields.back().name, rt::Value("appended"));
  }
  engine.CommitAll();
  engine.Close();
  return 0;
}
