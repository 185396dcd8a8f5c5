// The evaluator's cached call text F(1,"a") against Lua 5.4 running the same
// call: once as a preloaded Lua function, once compiled from the text on
// every run; and against its floor, the same procedure called through a
// function pointer with its arguments ready. F is one C++ procedure that
// returns its first argument; Lua reaches it through a C function that
// converts the arguments to Values. Then 1,000 different texts F(n,"a")
// evaluated in turn against the same preloaded Lua call.
#include <benchmark/benchmark.h>

#include <array>
#include <lua.hpp>
#include <string>
#include <vector>

#include "bench/ratio_main.h"
#include "runtime/error.h"
#include "runtime/evaluator.h"
#include "runtime/procedures.h"

namespace {

constexpr const char* kCallText = "F(1,\"a\")";

rt::Value First(rt::Args args) { return args[0]; }

// F as Lua sees it: Lua values in, the procedure's Value out.
int LuaF(lua_State* lua) {
  const int count = lua_gettop(lua);
  std::vector<rt::Value> args;
  args.reserve(static_cast<size_t>(count));
  for (int i = 1; i <= count; ++i) {
    if (lua_type(lua, i) == LUA_TNUMBER) {
      args.emplace_back(lua_tonumber(lua, i));
    } else {
      size_t length = 0;
      const char* text = lua_tolstring(lua, i, &length);
      args.emplace_back(std::string_view(text, length));
    }
  }
  const rt::Value result = First(rt::Args(args));
  if (result.is_number()) {
    lua_pushnumber(lua, result.number());
  } else {
    lua_pushnil(lua);
  }
  return 1;
}

lua_State* NewLua() {
  lua_State* lua = luaL_newstate();
  luaL_openlibs(lua);
  lua_register(lua, "F", LuaF);
  return lua;
}

void BM_Eval(benchmark::State& state) {
  rt::SetErrorHook([](const rt::Error&) { return rt::Value(); });
  rt::RegisterProcedure("F", First);
  for (auto _ : state) {
    rt::Value result = rt::Evaluate(kCallText);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_Eval);

void BM_EvalVaried(benchmark::State& state) {
  rt::SetErrorHook([](const rt::Error&) { return rt::Value(); });
  rt::RegisterProcedure("F", First);
  std::vector<std::string> texts;
  for (int n = 1; n <= 1000; ++n) texts.push_back("F(" + std::to_string(n) + ",\"a\")");
  size_t next = 0;
  for (auto _ : state) {
    rt::Value result = rt::Evaluate(texts[next]);
    benchmark::DoNotOptimize(result);
    if (++next == texts.size()) next = 0;
  }
}
BENCHMARK(BM_EvalVaried);

void BM_FunctionPointer(benchmark::State& state) {
  const std::array<rt::Value, 2> args = {rt::Value(1), rt::Value("a")};
  rt::Procedure procedure = First;
  for (auto _ : state) {
    benchmark::DoNotOptimize(procedure);
    rt::Value result = procedure(rt::Args(args.data(), args.size()));
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_FunctionPointer);

void BM_LuaPreloaded(benchmark::State& state) {
  lua_State* lua = NewLua();
  luaL_dostring(lua, "function call() return F(1,\"a\") end");
  for (auto _ : state) {
    lua_getglobal(lua, "call");
    lua_pcall(lua, 0, 1, 0);
    benchmark::DoNotOptimize(lua_tonumber(lua, -1));
    lua_pop(lua, 1);
  }
  lua_close(lua);
}
BENCHMARK(BM_LuaPreloaded);

void BM_LuaCompile(benchmark::State& state) {
  lua_State* lua = NewLua();
  for (auto _ : state) {
    luaL_loadstring(lua, "return F(1,\"a\")");
    lua_pcall(lua, 0, 1, 0);
    benchmark::DoNotOptimize(lua_tonumber(lua, -1));
    lua_pop(lua, 1);
  }
  lua_close(lua);
}
BENCHMARK(BM_LuaCompile);

ORB_BENCH_RATIO("eval-vs-lua-preloaded", "BM_Eval", "BM_LuaPreloaded");
ORB_BENCH_RATIO("eval-1000-vs-lua-preloaded", "BM_EvalVaried", "BM_LuaPreloaded");
ORB_BENCH_RATIO("eval-vs-lua-compile", "BM_Eval", "BM_LuaCompile");
ORB_BENCH_RATIO("eval-vs-function-pointer", "BM_Eval", "BM_FunctionPointer");

}  // namespace
