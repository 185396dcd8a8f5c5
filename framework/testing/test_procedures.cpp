/*
 * Records calls through four procedures with fixed names. Each one appends "NAME(args)@active
 * server" to the shared Calls list, evaluates the body texts that SetBody gave it, and returns its
 * own name. RegisterRecorders registers all four and empties the calls and bodies. Literal prints
 * values the way tests compare them.
 */
#include "framework/testing/test_procedures.h"

#include <iterator>
#include <utility>

#include "framework/core/layout.h"
#include "runtime/evaluator.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace kv::testing {
namespace {

constexpr const char* kNames[] = {"R5139381072_1", "WIN32EVENTS", "ANOTHER", "OTHER"};
constexpr size_t kCount = std::size(kNames);

// There is one body list per name, at the same index as in kNames.
std::vector<std::string>& Bodies(size_t index) {
  static std::vector<std::string> bodies[kCount];
  return bodies[index];
}

std::string Shown(const rt::Value& value) {
  if (value.is_text()) return value.text();
  if (value.is_number()) return rt::NumberText(value.number());
  return "?";
}

// The index is a template argument, so each registered function knows its name without any state.
template <int kIndex>
rt::Value Recorder(rt::Args args) {
  std::string call = std::string(kNames[kIndex]) + "(";
  for (size_t i = 0; i < args.count(); ++i) {
    if (i > 0) call += ",";
    call += Shown(args[i]);
  }
  const rt::Value* server = rt::FindVariable(var::kActiveServer.text());
  // "-" stands in for the server when the active-server variable does not exist.
  Calls().push_back(call + ")@" + (server ? Shown(*server) : "-"));
  // Copied: a text may change the body.
  const std::vector<std::string> body = Bodies(kIndex);
  for (const std::string& text : body) rt::Evaluate(text);
  return kNames[kIndex];
}

}  // namespace

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void RegisterRecorders() {
  rt::RegisterProcedure(kNames[0], Recorder<0>);
  rt::RegisterProcedure(kNames[1], Recorder<1>);
  rt::RegisterProcedure(kNames[2], Recorder<2>);
  rt::RegisterProcedure(kNames[3], Recorder<3>);
  Calls().clear();
  for (size_t index = 0; index < kCount; ++index) Bodies(index).clear();
}

// Arrays print recursively from element 1, and nested texts are quoted the same way. For example,
// kQuoted gives {1,'a',.T.}.
std::string Literal(const rt::Value& value, Texts texts) {
  switch (value.type()) {
    case rt::Type::kText:
      return texts == Texts::kQuoted ? "'" + value.text() + "'" : value.text();
    case rt::Type::kNumber:
      return rt::NumberText(value.number());
    case rt::Type::kLogical:
      return value.logical() ? ".T." : ".F.";
    case rt::Type::kEmpty:
      return "NIL";
    case rt::Type::kArray: {
      std::string literal = "{";
      for (size_t i = 1; i <= value.Len(); ++i) {
        if (i > 1) literal += ",";
        literal += Literal(value.At(i), texts);
      }
      return literal + "}";
    }
    default:
      return "?";
  }
}

// Replaces the body of the recorder with this name. A name not in kNames changes nothing.
void SetBody(std::string_view name, std::vector<std::string> texts) {
  for (size_t index = 0; index < kCount; ++index) {
    if (name == kNames[index]) Bodies(index) = std::move(texts);
  }
}

}  // namespace kv::testing
