// KV_CALLR of the address registered last, whose call text runs an empty
// procedure, with 10 and with 10,000 registrations spread over 4 servers,
// against evaluating the cached call text directly; and KV_CALLR of 2,500
// addresses of one server in turn, each with a call text of its own, against
// Lua calling 2,500 preloaded functions in turn, each looked up by its
// address in a table.
#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <string>
#include <vector>

#include "bench/framework_start.h"
#include "bench/ratio_main.h"
#include "framework/core/registry.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "runtime/error.h"
#include "runtime/evaluator.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace {

constexpr const char* kCallText = "EMPTY()";
constexpr const char* kLastAddress = "Circuits\\Last\\Main\\Main";
constexpr int kServers = 4;

// A fresh framework with `registrations` rows, the last one for the active
// server under kLastAddress.
void Registry(int registrations) {
  rt::SetErrorHook([](const rt::Error&) { return rt::Value(); });
  rt::RegisterProcedure("EMPTY", orb::bench::Empty);
  rt::ClearVariables();
  kv::KV_ON();
  for (int server = 1; server <= kServers; ++server) kv::KV_NEWSERVER("S", "Slave", "000");
  for (int row = 1; row < registrations; ++row) {
    rt::Assign("KV_AS", 1 + row % kServers);
    kv::KV_NEWR(kCallText, "Circuits\\C" + std::to_string(row) + "\\Main\\Main");
  }
  rt::Assign("KV_AS", kServers);
  kv::KV_NEWR(kCallText, kLastAddress);
}

void BM_Callr(benchmark::State& state) {
  Registry(static_cast<int>(state.range(0)));
  const rt::Value address(kLastAddress);
  for (auto _ : state) {
    rt::Value result = kv::KV_CALLR(address);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_Callr)->Arg(10)->Arg(10000);

void BM_EvalCached(benchmark::State& state) {
  Registry(10);
  for (auto _ : state) {
    rt::Value result = rt::Evaluate(kCallText);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_EvalCached);

constexpr int kVariedAddresses = 2500;

std::string VariedAddress(int n) { return "Circuits\\C" + std::to_string(n) + "\\Main\\Main"; }

// Address n runs EMPTY(n).
void BM_CallrVaried(benchmark::State& state) {
  orb::bench::StartFrameworkWithOneServer();
  std::vector<rt::Value> addresses;
  for (int n = 1; n <= kVariedAddresses; ++n) {
    addresses.emplace_back(VariedAddress(n));
    kv::KV_NEWR("EMPTY(" + std::to_string(n) + ")", addresses.back());
  }
  size_t next = 0;
  for (auto _ : state) {
    rt::Value result = kv::KV_CALLR(addresses[next]);
    benchmark::DoNotOptimize(result);
    if (++next == addresses.size()) next = 0;
  }
}
BENCHMARK(BM_CallrVaried);

// EMPTY as Lua sees it: its number argument made a Value, the procedure's
// empty result as nil.
int LuaEmpty(lua_State* lua) {
  const rt::Value args[] = {rt::Value(lua_tonumber(lua, 1))};
  const rt::Value result = orb::bench::Empty(rt::Args(args, 1));
  benchmark::DoNotOptimize(result);
  lua_pushnil(lua);
  return 1;
}

// A table maps address n to a function that returns EMPTY(n).
void BM_LuaVaried(benchmark::State& state) {
  lua_State* lua = luaL_newstate();
  luaL_openlibs(lua);
  lua_register(lua, "EMPTY", LuaEmpty);
  lua_newtable(lua);
  std::vector<std::string> addresses;
  for (int n = 1; n <= kVariedAddresses; ++n) {
    addresses.push_back(VariedAddress(n));
    const std::string chunk = "return function() return EMPTY(" + std::to_string(n) + ") end";
    luaL_dostring(lua, chunk.c_str());
    lua_setfield(lua, -2, addresses.back().c_str());
  }
  const int table = lua_gettop(lua);
  size_t next = 0;
  for (auto _ : state) {
    lua_getfield(lua, table, addresses[next].c_str());
    lua_pcall(lua, 0, 1, 0);
    benchmark::DoNotOptimize(lua_type(lua, -1));
    lua_pop(lua, 1);
    if (++next == addresses.size()) next = 0;
  }
  lua_close(lua);
}
BENCHMARK(BM_LuaVaried);

}  // namespace

ORB_BENCH_RATIO("callr-varied-vs-lua", "BM_CallrVaried", "BM_LuaVaried");
ORB_BENCH_RATIO("callr-10000-vs-10", "BM_Callr/10000", "BM_Callr/10");
ORB_BENCH_RATIO("callr-vs-eval", "BM_Callr/10000", "BM_EvalCached");
