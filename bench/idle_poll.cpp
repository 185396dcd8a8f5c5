// An idle KV_CVSER (nothing new in "KV2.DBF") against the floor of what a
// poll must do: open the file, read its 32-byte header and its field
// descriptors, take its size and close it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ratio_main.h"
#include "dbf/engine.h"
#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "framework/messaging/message_poll.h"
#include "framework/procedures.h"
#include "framework/testing/queue_tables.h"
#include "runtime/error.h"
#include "runtime/evaluator.h"

namespace {

// Any failure prints its message and ends the whole program with status 1.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(1);
}

// A shared folder whose queue holds 100 records, all of them old.
std::filesystem::path SharedFolder() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orb-bench-poll";
  // Clears whatever a previous run left, so the folder holds exactly these two tables.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // 100 identical records of the six message fields; 100 is the mark checked after the run.
  const std::vector<std::vector<std::string>> records(
      100, {"3", "Sender", "Other", "some data", "         1", "FALSE"});
  for (const auto& [name, bytes] :
       {std::pair{"KV1.DBF", kv::testing::ServerTableBytes()},
        std::pair{"KV2.DBF", kv::testing::MessageTableBytes(records)}}) {
    // Each temporary stream closes at the end of its statement, so the bytes are on disk before
    // the poll opens them.
    std::ofstream(folder / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  return folder;
}

void BM_IdlePoll(benchmark::State& state) {
  // Any error during setup or the polls fails the run. Fail never returns, so the lambda needs no
  // return statement.
  rt::SetErrorHook([](const rt::Error& error) -> rt::Value {
    Fail("error " + std::to_string(error.gen_code) + " in the poll");
  });
  const std::filesystem::path folder = SharedFolder();
  kv::RegisterFrameworkProcedures();
  rt::Evaluate("KV_ON()");
  rt::Evaluate("KV_SVSL('2')");
  kv::Sysmem(kv::sysmem::kSharedFolder) = folder.string();
  rt::Evaluate("KV_NEWSERVER('Idle', 'Slave', '000')");
  kv::KV_CVSER();  // the first poll sets the mark
  for (auto _ : state) kv::KV_CVSER();
  // If any timed poll had moved the mark away from 100, not every poll was idle.
  if (kv::ActiveServerRow().At(kv::server_row::kPollMark).number() != 100) Fail("the poll moved");
  // Tables the engine still holds open are closed before their folder is removed.
  dbf::DefaultEngine().CloseAll();
  std::filesystem::remove_all(folder);
}

void BM_Floor(benchmark::State& state) {
  const std::filesystem::path folder = SharedFolder();
  const std::string path = (folder / "KV2.DBF").string();
  char header[32];
  std::vector<char> descriptors(1024);
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (pread(fd, header, sizeof header, 0) != sizeof header) Fail("cannot read the header");
    // Bytes 8 and 9 of the header hold its length, low byte first: 0xE1 followed by 0x00 gives
    // 225.
    const size_t header_length = static_cast<unsigned char>(header[8]) |
                                 static_cast<size_t>(static_cast<unsigned char>(header[9])) << 8;
    // Reads the descriptors that follow the first 32 bytes; the buffer has room for up to 1,024 of
    // those bytes.
    benchmark::DoNotOptimize(pread(fd, descriptors.data(), header_length - 32, 32));
    struct stat info;
    fstat(fd, &info);
    benchmark::DoNotOptimize(info.st_size);
    // Opening and closing the file in each repetition puts the cost of the open inside the timing.
    close(fd);
  }
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_IdlePoll);
BENCHMARK(BM_Floor);
ORB_BENCH_RATIO("idle-poll-vs-floor", "BM_IdlePoll", "BM_Floor");

}  // namespace
