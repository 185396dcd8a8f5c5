// The message queue end to end against the same shape through SQLite: four
// producer processes of 10,000 messages each and one consumer process, all
// started at once, timed from the producers' start until the consumer has
// taken the last message.
//
// Ours: four framework programs (tests/queue/queue_peer) on server level 2
// send data records to a fifth, which polls "KV2.DBF" in a loop. SQLite:
// one table in WAL mode with synchronous=NORMAL (a commit does not flush,
// as ours does not), one insert per transaction in each producer; the
// consumer takes one row per pass, selecting the lowest id and deleting it
// in one transaction. Waiting writers of both back off alike: 32 yields of
// the processor, then sleeps from 50 us, doubling, up to 2 ms.
//
// The messages that never reached the consumer are counted beside the
// time ("lost" in the table), and the count of ours is printed after the
// ratio as "lost queue-vs-sqlite N"; it must be 0.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/ratio_main.h"
#include "framework/testing/queue_tables.h"
#include "tests/queue/peer_processes.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kProducers = 4;
constexpr int kEach = 10'000;
constexpr int kTotal = kProducers * kEach;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(1);
}

std::filesystem::path FreshFolder(const char* name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

using peer::ExitCode;

pid_t StartPeer(const std::vector<std::string>& args, const std::filesystem::path& output) {
  return peer::StartPeer(QUEUE_PEER, args, output.string());
}

int CountLines(const std::filesystem::path& path, const std::string& prefix) {
  std::ifstream in(path);
  int count = 0;
  for (std::string line; std::getline(in, line);) count += line.rfind(prefix, 0) == 0;
  return count;
}

int lost_in_queue = -1;

void BM_Queue(benchmark::State& state) {
  for (auto _ : state) {
    const std::filesystem::path folder = FreshFolder("orb-bench-queue");
    WriteFile(folder / "KV1.DBF", kv::testing::ServerTableBytes());
    WriteFile(folder / "KV2.DBF", kv::testing::MessageTableBytes());
    const pid_t receiver = StartPeer({"receive", folder.string(), "Sink"}, folder / "sink.txt");
    while (!std::filesystem::exists(folder / "Sink-ready")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const Clock::time_point start = Clock::now();
    std::vector<pid_t> senders;
    for (int i = 1; i <= kProducers; ++i) {
      const std::string name = "P" + std::to_string(i);
      senders.push_back(StartPeer({"send", folder.string(), name, std::to_string(kEach), "Sink"},
                                  folder / (name + ".txt")));
    }
    for (pid_t sender : senders) {
      if (ExitCode(sender) != 0) Fail("a sender failed");
    }
    WriteFile(folder / "senders-done", "");
    if (ExitCode(receiver) != 0) Fail("the receiver failed: see " + (folder / "sink.txt").string());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    lost_in_queue = kTotal - CountLines(folder / "sink.txt", "data ");
    state.counters["lost"] = lost_in_queue;
    std::filesystem::remove_all(folder);
  }
}

// Waiting for SQLite's write lock: the same back-off as the queue's locks
// (framework/messaging/queue/queue_locks.cpp), yielding first, then sleeping.
int BackOff(void*, int attempt) {
  constexpr int kYieldingTries = 32;
  if (attempt < kYieldingTries) {
    std::this_thread::yield();
    return 1;
  }
  const int sleeps = attempt - kYieldingTries;
  const int pause = std::min(50 << std::min(sleeps, 6), 2000);
  std::this_thread::sleep_for(std::chrono::microseconds(pause));
  return attempt < 100'000;
}

sqlite3* OpenDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Fail("cannot open " + path);
  sqlite3_busy_handler(db, BackOff, nullptr);
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  return db;
}

void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    Fail(std::string(sql) + ": " + (error ? error : "?"));
  }
}

// The fields of a data record, as the queue's senders write them.
void Produce(const std::string& path, int producer) {
  sqlite3* db = OpenDatabase(path);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO queue (op, r1, r2, r3, r4, r5) VALUES ('3', ?1, 'Sink', ?2, "
                     "'         1', 'FALSE')",
                     -1, &insert, nullptr);
  const std::string name = "P" + std::to_string(producer);
  for (int i = 1; i <= kEach; ++i) {
    const std::string text = name + " " + std::to_string(i);
    sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, text.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(insert) != SQLITE_DONE) Fail(sqlite3_errmsg(db));
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

// Takes rows until it has taken kTotal or a minute has passed; the number
// taken is its exit code's source, written to `taken_path`.
void Consume(const std::string& path, const std::string& taken_path) {
  sqlite3* db = OpenDatabase(path);
  sqlite3_stmt* lowest = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_prepare_v2(db, "SELECT id, r3 FROM queue ORDER BY id LIMIT 1", -1, &lowest, nullptr);
  sqlite3_prepare_v2(db, "DELETE FROM queue WHERE id = ?1", -1, &remove, nullptr);
  int taken = 0;
  const Clock::time_point give_up = Clock::now() + std::chrono::minutes(1);
  while (taken < kTotal && Clock::now() < give_up) {
    Exec(db, "BEGIN IMMEDIATE");
    if (sqlite3_step(lowest) == SQLITE_ROW) {
      sqlite3_bind_int64(remove, 1, sqlite3_column_int64(lowest, 0));
      if (sqlite3_step(remove) != SQLITE_DONE) Fail(sqlite3_errmsg(db));
      sqlite3_reset(remove);
      ++taken;
    }
    sqlite3_reset(lowest);
    Exec(db, "COMMIT");
  }
  sqlite3_finalize(lowest);
  sqlite3_finalize(remove);
  sqlite3_close(db);
  std::ofstream(taken_path) << taken;
}

void BM_Sqlite(benchmark::State& state) {
  for (auto _ : state) {
    const std::filesystem::path folder = FreshFolder("orb-bench-sqlite");
    const std::string path = (folder / "queue.db").string();
    sqlite3* db = OpenDatabase(path);
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db,
         "CREATE TABLE queue (id INTEGER PRIMARY KEY AUTOINCREMENT, op TEXT, r1 TEXT, r2 TEXT, "
         "r3 TEXT, r4 TEXT, r5 TEXT)");
    sqlite3_close(db);
    const std::string taken_path = (folder / "taken.txt").string();
    const Clock::time_point start = Clock::now();
    const pid_t consumer = fork();
    if (consumer == 0) {
      Consume(path, taken_path);
      _exit(0);
    }
    std::vector<pid_t> producers;
    for (int i = 1; i <= kProducers; ++i) {
      const pid_t producer = fork();
      if (producer == 0) {
        Produce(path, i);
        _exit(0);
      }
      producers.push_back(producer);
    }
    for (pid_t producer : producers) {
      if (ExitCode(producer) != 0) Fail("a producer failed");
    }
    if (ExitCode(consumer) != 0) Fail("the consumer failed");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    int taken = 0;
    std::ifstream(taken_path) >> taken;
    state.counters["lost"] = kTotal - taken;
    std::filesystem::remove_all(folder);
  }
}

BENCHMARK(BM_Queue)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
ORB_BENCH_RATIO("queue-vs-sqlite", "BM_Queue", "BM_Sqlite");

// After the ratio line, which ratio_main prints at the end of main.
const bool lost_line = (std::atexit([] {
                          if (lost_in_queue >= 0) {
                            std::printf("lost queue-vs-sqlite %d\n", lost_in_queue);
                          }
                        }),
                        true);

}  // namespace
