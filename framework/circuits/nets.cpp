#include "framework/circuits/nets.h"

#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "framework/circuits/system_hooks.h"
#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "runtime/compare.h"
#include "runtime/error.h"
#include "runtime/lexer.h"
#include "runtime/procedures.h"

namespace kv {
namespace {

// What a server's loop start does, by its type.
enum class StartUp {
  kNothing,
  kJoinNet,
  kCreateNet,
  kDataHooks,
  kCodeHooks,
  kVetoHooks,
  kAllHooks
};

struct ServerType {
  std::string_view name;
  StartUp start_up;
};

// Type number n at n - 1; a name equal to none is type 0, which does nothing.
constexpr ServerType kServerTypes[] = {
    {"PROCEDURE", StartUp::kJoinNet},     //  1
    {"CLASS", StartUp::kJoinNet},         //  2
    {"SLAVE", StartUp::kJoinNet},         //  3
    {"MASTER", StartUp::kJoinNet},        //  4
    {"NETWORK", StartUp::kCreateNet},     //  5
    {"CONNECTION", StartUp::kNothing},    //  6
    {"DATA", StartUp::kDataHooks},        //  7
    {"CODE", StartUp::kCodeHooks},        //  8
    {"VETO", StartUp::kVetoHooks},        //  9
    {"SUPER DATA", StartUp::kDataHooks},  // 10
    {"SUPER CODE", StartUp::kCodeHooks},  // 11
    {"SUPER VETO", StartUp::kVetoHooks},  // 12
    {"KORVANE", StartUp::kAllHooks},      // 13
};

// The type a net's creator is listed with among its members.
constexpr int kNetworkType = 5;
static_assert(kServerTypes[kNetworkType - 1].start_up == StartUp::kCreateNet);

int ActiveServerType() {
  const std::string name = rt::TrimmedUpper(ActiveServerRow().At(server_row::kType).text());
  for (size_t n = 0; n < std::size(kServerTypes); ++n) {
    if (name == kServerTypes[n].name) return static_cast<int>(n + 1);
  }
  return 0;
}

// The procedure name of a start-function text that is a bare name: a
// letter or underscore, then letters, digits and underscores, then blanks
// only. Anything else (an argument list, a second word) gives nullopt.
std::optional<std::string_view> BareName(std::string_view text) {
  if (text.empty() || !rt::IsNameStart(text[0])) return std::nullopt;
  size_t end = 1;
  while (end < text.size() && rt::IsNamePart(text[end])) ++end;
  if (text.find_first_not_of(' ', end) != std::string_view::npos) return std::nullopt;
  return text.substr(0, end);
}

// Calls the start function that KV_SYSMEM cell `cell` names, if it names
// one, and empties the cell. The function runs with the NETWORK server
// active and may make another one active (by creating a server); the
// NETWORK server is active again afterwards, as its own start-up goes on.
void CallStartFunction(int cell) {
  const rt::Value function = Sysmem(cell);
  if (rt::IsEmpty(function)) return;
  const rt::Value noted = StateVar(var::kActiveServer);
  const std::optional<std::string_view> name =
      function.is_text() ? BareName(function.text()) : std::nullopt;
  if (name) {
    rt::CallProcedure(*name, rt::Args());
  } else {
    rt::RaiseError(
        rt::BaseError(rt::kGenSyntax, rt::kSubSyntax, "Syntax error",
                      function.is_text() ? std::string_view(function.text()) : "start function",
                      {function, rt::Value("a start function is a bare procedure name")}));
  }
  StateVar(var::kActiveServer) = noted;
  Sysmem(cell) = "";
}

rt::Value SetStartFunction(int cell, const rt::Value& name) {
  Sysmem(cell) = name;
  return rt::Value();
}

// The row number of the active server's net in KV_NETS, or 0.
size_t NetOfActiveServer() {
  const rt::Value name = KV_SERNAME();
  const rt::Value& nets = StateVar(var::kNets);
  return FindRow(nets, Pick::kFirst, [&](const rt::Value& net) {
    return FindNamed(net.At(net_row::kMembers), net_member::kServerName, name, kExactTrimmedUpper,
                     Pick::kFirst, kAnyServer) != 0;
  });
}

}  // namespace

rt::Value KV_SERTYPE() { return ActiveServerType(); }

rt::Value KV_SERNAME() { return rt::TrimmedUpper(ActiveServerRow().At(server_row::kName).text()); }

rt::Value KV_SEREIGEN() { return ActiveServerRow().At(server_row::kEigenvalue); }

rt::Value KV_SYSWORK() {
  const int type = ActiveServerType();
  switch (type == 0 ? StartUp::kNothing : kServerTypes[type - 1].start_up) {
    case StartUp::kNothing:
      return true;
    case StartUp::kJoinNet:
      KV_SASER(KV_SERNAME(), type, KV_SEREIGEN());
      return true;
    case StartUp::kCreateNet:
      KV_SNEWNET();
      for (int cell = sysmem::kStartFunction1; cell <= sysmem::kStartFunction4; ++cell) {
        CallStartFunction(cell);
      }
      return true;
    case StartUp::kDataHooks:
      KV_SRDATA();
      return false;
    case StartUp::kCodeHooks:
      KV_SRCODE();
      return false;
    case StartUp::kVetoHooks:
      KV_SRVETO();
      return false;
    case StartUp::kAllHooks:
      KV_SRDATA();
      KV_SRCODE();
      KV_SRVETO();
      return false;
  }
  return true;
}

rt::Value KV_SNEWNET() {
  const rt::Value name = KV_SERNAME();
  const rt::Value creator = rt::Value::ArrayOf({name, kNetworkType, KV_SEREIGEN()});
  AppendRow(var::kNets, {name, Sysmem(sysmem::kNewNetType), rt::Value::ArrayOf({creator})});
  Sysmem(sysmem::kCurrentNet) = name;
  return rt::Value();
}

rt::Value KV_SASER(const rt::Value& name, const rt::Value& type, const rt::Value& eigenvalue) {
  const rt::Value current = Sysmem(sysmem::kCurrentNet);
  if (rt::IsEmpty(current)) return rt::Value();
  EditRows(var::kNets, [&] {
    const rt::Value nets = StateVar(var::kNets);
    bool joined = false;
    for (size_t number = 1; number <= nets.Len(); ++number) {
      const rt::Value net = nets.At(number);
      if (!NameMatches(net.At(net_row::kName), current, kExactTrimmedUpper)) continue;
      // A row of its own in each net, so that changing one changes no other.
      net.At(net_row::kMembers).Append(rt::Value::ArrayOf({name, type, eigenvalue}));
      joined = true;
    }
    return joined;
  });
  return rt::Value();
}

rt::Value KV_GETNETNAME() {
  const size_t net = NetOfActiveServer();
  return net == 0 ? rt::Value("") : StateVar(var::kNets).At(net).At(net_row::kName);
}

rt::Value KV_GETNETTYPE() {
  const size_t net = NetOfActiveServer();
  return net == 0 ? rt::Value() : StateVar(var::kNets).At(net).At(net_row::kType);
}

rt::Value KV_SETDS(const rt::Value& name) {
  return SetStartFunction(sysmem::kStartFunction1, name);
}
rt::Value KV_SETCS(const rt::Value& name) {
  return SetStartFunction(sysmem::kStartFunction2, name);
}
rt::Value KV_SETVS(const rt::Value& name) {
  return SetStartFunction(sysmem::kStartFunction3, name);
}
rt::Value KV_SETSS(const rt::Value& name) {
  return SetStartFunction(sysmem::kStartFunction4, name);
}

}  // namespace kv
