// KV_SEARABOUT over a virtual data file of two fields (NAME_C_20, AGE_N_3)
// in a store that also holds 100,000 other electrons, with a condition on
// both fields that only the last record meets:
//   - 100,000 records against SQLite: an in-memory table of the same rows
//     without an index and a prepared SELECT of the first matching row with
//     the same condition, timed per query; once with a condition of
//     comparisons alone, once with one that computes and calls a text
//     function, whose first half most records meet;
//   - 100,000 records against ten searches over 10,000 (linear growth).
// Building the store, opening the file, filling and preparing the table are
// not timed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench/ratio_main.h"
#include "framework/core/layout.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "framework/virtual_files/virtual_files.h"
#include "runtime/error.h"
#include "runtime/pure_functions.h"
#include "runtime/variables.h"

namespace {

constexpr int kOtherElectrons = 100000;

// Only the last of `records` records has a name that begins with "A".
std::string Name(int record, int records) {
  return (record == records ? "A" : "N") + std::to_string(record);
}
int Age(int record) { return 10 + record % 90; }

// Conditions that only the last of `records` records meets.
std::string PlainCondition(int records) {
  return "NAME == '" + Name(records, records) + "' .AND. AGE == " + std::to_string(Age(records));
}
// Its first half holds for the ages from Age(records) on.
std::string ComputingCondition(int records) {
  return "AGE * 2 + 1 > " + std::to_string(2 * Age(records)) + " .AND. LEFT(NAME, 1) == 'A'";
}

bool failed = false;

// A fresh framework whose file CUST holds `records` records, spread evenly
// among the other electrons, open and searched once.
void OpenFile(int records) {
  rt::SetErrorHook([](const rt::Error&) {
    failed = true;
    return rt::Value();
  });
  rt::ClearVariables();
  rt::RegisterRuntimeFunctions();
  kv::KV_ON();
  kv::KV_NEWSERVER("S", "Slave", "000");
  // Atom 1, shell 1; subshells 1 (details), 2 (records), 3 (the others).
  kv::StateVar(kv::var::kAtoms).Append(rt::Value::ArrayOf({1, 1, "SHOP"}));
  kv::StateVar(kv::var::kShells).Append(rt::Value::ArrayOf({1, 1, 1, "CUST"}));
  for (int subshell = 1; subshell <= 3; ++subshell) {
    const char* const kNames[] = {"FIELDS", "ROWS", "OTHERS"};
    kv::StateVar(kv::var::kSubshells)
        .Append(rt::Value::ArrayOf({1, 1, 1, subshell, kNames[subshell - 1]}));
  }
  const rt::Value rows = kv::StateVar(kv::var::kVars);
  rows.Append(rt::Value::ArrayOf({1, 1, 1, 1, 1, 1, "NAME_C_20", 0}));
  rows.Append(rt::Value::ArrayOf({1, 1, 1, 1, 2, 1, "AGE_N_3", 0}));
  const int others_per_record = kOtherElectrons / records;
  int id = 2;
  for (int record = 1; record <= records; ++record) {
    for (int other = 0; other < others_per_record; ++other) {
      rows.Append(rt::Value::ArrayOf({1, 1, 1, 3, ++id, 1, "OTHER", id}));
    }
    rows.Append(rt::Value::ArrayOf({1, 1, 1, 2, ++id, 2, "DATA_BLOCK",
                                    rt::Value::ArrayOf({Name(record, records), Age(record)})}));
  }
  kv::KV_NVDF("CUST", "SHOP", "CUST", "FIELDS", "SHOP", "CUST", "ROWS");
  kv::KV_OVDF("CUST");
}

void Search(benchmark::State& state, int records, int searches,
            std::string (*condition_of)(int records) = PlainCondition) {
  OpenFile(records);
  const rt::Value condition = condition_of(records);
  for (auto _ : state) {
    for (int search = 0; search < searches; ++search) kv::KV_SEARABOUT(condition);
  }
  if (failed || !kv::KV_TAR().logical() || kv::KV_GRN().number() != records) {
    state.SkipWithError("the search did not find the last record alone");
  }
}

void BM_VdfSearch100k(benchmark::State& state) { Search(state, 100000, 1); }
BENCHMARK(BM_VdfSearch100k)->Unit(benchmark::kMillisecond);

void BM_VdfSearch10kTimesTen(benchmark::State& state) { Search(state, 10000, 10); }
BENCHMARK(BM_VdfSearch10kTimesTen)->Unit(benchmark::kMillisecond);

void BM_VdfSearchComputing100k(benchmark::State& state) {
  Search(state, 100000, 1, ComputingCondition);
}
BENCHMARK(BM_VdfSearchComputing100k)->Unit(benchmark::kMillisecond);

constexpr int kSqliteRecords = 100000;

// SQLite's time for `query` of the first matching row.
void SqliteSearch(benchmark::State& state, const std::string& query) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db, "CREATE TABLE t(name TEXT, age INTEGER)", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?1, ?2)", -1, &insert, nullptr);
  for (int record = 1; record <= kSqliteRecords; ++record) {
    const std::string name = Name(record, kSqliteRecords);
    sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, Age(record));
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, query.c_str(), -1, &select, nullptr);
  sqlite3_int64 found = 0;
  for (auto _ : state) {
    if (sqlite3_step(select) == SQLITE_ROW) found = sqlite3_column_int64(select, 0);
    sqlite3_reset(select);
  }
  if (found != kSqliteRecords) state.SkipWithError("SQLite did not find the last row");
  sqlite3_finalize(select);
  sqlite3_close(db);
}

void BM_SqliteSearch100k(benchmark::State& state) {
  SqliteSearch(state, "SELECT rowid FROM t WHERE name = '" + Name(kSqliteRecords, kSqliteRecords) +
                          "' AND age = " + std::to_string(Age(kSqliteRecords)) + " LIMIT 1");
}
BENCHMARK(BM_SqliteSearch100k)->Unit(benchmark::kMillisecond);

void BM_SqliteSearchComputing100k(benchmark::State& state) {
  SqliteSearch(state, "SELECT rowid FROM t WHERE age * 2 + 1 > " +
                          std::to_string(2 * Age(kSqliteRecords)) +
                          " AND substr(name, 1, 1) = 'A' LIMIT 1");
}
BENCHMARK(BM_SqliteSearchComputing100k)->Unit(benchmark::kMillisecond);

}  // namespace

ORB_BENCH_RATIO("vdf-search-vs-sqlite", "BM_VdfSearch100k", "BM_SqliteSearch100k");
ORB_BENCH_RATIO("vdf-search-general-vs-sqlite", "BM_VdfSearchComputing100k",
                "BM_SqliteSearchComputing100k");
ORB_BENCH_RATIO("vdf-search-100k-vs-10k", "BM_VdfSearch100k", "BM_VdfSearch10kTimesTen");
