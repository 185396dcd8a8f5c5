#include "framework/core/registry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/call_state.h"
#include "framework/core/layout.h"
#include "framework/core/registry_index.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/core/table_watch.h"
#include "framework/core/trace.h"
#include "framework/core/work_area.h"
#include "platform/text_rules.h"
#include "runtime/compare.h"
#include "runtime/error.h"
#include "runtime/evaluator.h"
#include "runtime/same_text.h"

namespace kv {
namespace {

RegistryIndex& CallIndex() {
  static RegistryIndex index(var::kResistances, AddressForm::kTrimmedUpper);
  return index;
}

RegistryIndex& TextIndex() {
  static RegistryIndex index(var::kResistances, AddressForm::kUpper);
  return index;
}

// Lets go of `parsed`, a parse of a call text that the registry held; while
// an evaluation runs it is kept until none does: it may be the one running,
// and once the evaluator's cache has started afresh no one else holds it.
void LetGoOfParse(std::shared_ptr<rt::Expression> parsed) {
  static std::vector<std::shared_ptr<rt::Expression>> kept;
  if (!rt::EvaluationRunning()) {
    kept.clear();
  } else if (parsed != nullptr) {
    kept.push_back(std::move(parsed));
  }
}

// The parsed call text of each registry row, so that a call by address
// evaluates without looking its text up again. An entry is parsed again
// when its row's text is no longer the one it was parsed from, and all
// start again when KV_ON has replaced the table.
class ParsedRows {
 public:
  const std::shared_ptr<rt::Expression>& For(const rt::Value& table, size_t row,
                                             std::string_view call_text) {
    if (!table.SameReference(table_)) {
      table_ = table;
      for (std::shared_ptr<rt::Expression>& parsed : rows_) LetGoOfParse(std::move(parsed));
      rows_.clear();
    }
    if (rows_.size() < row) rows_.resize(row);
    std::shared_ptr<rt::Expression>& parsed = rows_[row - 1];
    if (parsed == nullptr || !rt::SameText(parsed->text, call_text)) {
      LetGoOfParse(std::move(parsed));
      parsed = rt::Compile(call_text);
    }
    return parsed;
  }

 private:
  rt::Value table_;
  std::vector<std::shared_ptr<rt::Expression>> rows_;  // row n at n - 1
};

ParsedRows& Parsed() {
  static ParsedRows parsed;
  return parsed;
}

// An empty argument list in place of a closing "()" gives the text as
// registered: a method call with "()" runs the parsed text as well.
bool RunsAsRegistered(std::string_view arguments, std::string_view call_text) {
  return arguments.empty() ||
         (platform::TrimmedView(arguments) == "()" && call_text.ends_with("()"));
}

// The call text with `arguments`, trimmed, in place of its last two
// characters.
void WithArguments(std::string_view arguments, std::string* call_text) {
  call_text->resize(call_text->size() < 2 ? 0 : call_text->size() - 2);
  *call_text += rt::Trimmed(arguments);
}

// The lookup of `address` for the active server, without running anything.
// False when the lookup raised an error: the walk raises it again each time,
// so what it found must not be remembered.
bool Resolve(std::string_view address, ResolvedCall* call) {
  const uint64_t errors = rt::RaisedErrorCount();
  call->server = StateVar(var::kActiveServer);
  call->address.assign(address);
  call->row = 0;
  call->expression = nullptr;
  std::string_view target = address;
  std::string_view arguments;
  if (const size_t paren = target.find('('); paren != std::string_view::npos) {
    arguments = target.substr(paren);
    target = target.substr(0, paren);
  }
  const rt::Value& table = StateVar(var::kResistances);
  if (table.Len() != 0) call->row = CallIndex().Find(table, call->server, target);
  if (call->row != 0) {
    call->call_text = table.At(call->row).At(code_row::kCallText).text();
    if (RunsAsRegistered(arguments, call->call_text)) {
      call->expression = Parsed().For(table, call->row, call->call_text);
    } else {
      WithArguments(arguments, &call->call_text);
    }
  }
  return rt::RaisedErrorCount() == errors;
}

// What the index found for an address, before it runs.
struct IndexedCall {
  size_t row = 0;  // 0 for none
  std::string_view arguments;
};

// The lookup of Resolve, remembering nothing: a program calls many
// addresses in turn. `state` is CurrentCallState(), not null.
IndexedCall FindInIndex(std::string_view address, const CallState& state) {
  const rt::Value server = *state.active_server;
  IndexedCall found;
  std::string_view target = address;
  if (const size_t paren = target.find('('); paren != std::string_view::npos) {
    found.arguments = target.substr(paren);
    target = target.substr(0, paren);
  }
  const rt::Value& table = *state.resistances;
  if (table.Len() != 0) found.row = CallIndex().Find(table, server, target);
  return found;
}

// Runs what FindInIndex found, as Run runs what Resolve found.
rt::Value RunIndexed(const IndexedCall& found, const CallState& state) {
  if (found.row == 0) return rt::Value();
  const rt::Value& table = *state.resistances;
  const std::string& call_text = table.At(found.row).At(code_row::kCallText).text();
  if (RunsAsRegistered(found.arguments, call_text)) {
    return rt::Evaluate(*Parsed().For(table, found.row, call_text));
  }
  std::string text = call_text;
  WithArguments(found.arguments, &text);
  return rt::Evaluate(text);
}

// Runs what `call`, a call that its caller keeps as it is until the code
// run returns, resolved to.
[[gnu::always_inline]] inline rt::Value RunHeld(const ResolvedCall& call) {
  if (call.row == 0) return rt::Value();
  if (call.expression == nullptr) return rt::Evaluate(call.call_text);
  return rt::Evaluate(*call.expression);
}

// Runs what `call` resolved to. Its parse needs no holder of its own while
// it runs, whatever the code run does to the registry or to `call`: parses
// come from the evaluator's cache (rt::Compile), which lets none go while an
// evaluation runs.
rt::Value Run(const ResolvedCall& call) {
  if (call.row == 0) return rt::Value();
  if (call.expression == nullptr) return rt::Evaluate(std::string(call.call_text));
  return rt::Evaluate(*call.expression);
}

// The call by address made last, kept while the registry is as it was: the
// idle list, the run loop and method calls run the same addresses again and
// again.
class LastCall {
 public:
  // The call remembered for `address`, or null.
  [[gnu::always_inline]] const ResolvedCall* Find(std::string_view address,
                                                  const CallState* state) {
    return rt::SameText(call_.address, address) && StillResolves(call_, state) ? &call_ : nullptr;
  }

  // Resolves `address` and remembers it when that raised no error.
  const ResolvedCall& Resolve(std::string_view address) {
    // Into a call of its own, as code run by the lookup's errors may make
    // calls too; its texts reuse the storage of the one before the last,
    // whose parse may be running and held by nothing else.
    ResolvedCall call = std::move(spare_);
    LetGoOfParse(std::move(call.expression));
    if (kv::Resolve(address, &call)) {
      Keep(call);
      spare_ = std::move(call_);
      call_ = std::move(call);
      return call_;
    }
    call_.watched = 0;  // found nothing to remember
    spare_ = std::move(call);
    return spare_;
  }

  // True while `call` is what resolving its address again would give;
  // `state` is CurrentCallState().
  [[gnu::always_inline]] bool StillResolves(const ResolvedCall& call,
                                            const CallState* state) const {
    const rt::Value& server =
        state != nullptr ? *state->active_server : StateVar(var::kActiveServer);
    if (call.watched != watch_generation_ || !server.is_number() || !call.server.is_number() ||
        server.number() != call.server.number()) {
      return false;
    }
    const rt::Value& table = state != nullptr ? *state->resistances : StateVar(var::kResistances);
    if (watch_.Check(table) != TableWatch::Change::kNone) return false;
    // Keep watched the row found for every cell, so its text changed in
    // place, which makes the parse stale, shows above as a change of the
    // table.
    return call.row == 0 || call.expression != nullptr;
  }

  // Makes `call` one that StillResolves answers for.
  void Keep(ResolvedCall& call) {
    const rt::Value& table = StateVar(var::kResistances);
    if (watch_.Check(table) != TableWatch::Change::kNone) {
      watch_.Seen(table);
      ++watch_generation_;
    }
    if (call.row != 0) watch_.Watch(table.At(call.row));
    call.watched = watch_generation_;
  }

 private:
  TableWatch watch_{var::kResistances};
  uint64_t watch_generation_ = 1;
  ResolvedCall call_;
  ResolvedCall spare_;
};

// Its watch needs no other static, so it is made before main.
LastCall last_call;

LastCall& Last() { return last_call; }

// RestoreUserWorkArea, with KV_SYSMEM found already when it can be. Returns
// CurrentCallState(), which the restore leaves as it is.
[[gnu::always_inline]] inline const CallState* RestoreWorkArea() {
  const CallState* state = CurrentCallState();
  if (state != nullptr) {
    RestoreUserWorkArea(*state->sysmem);
  } else {
    RestoreUserWorkArea();
  }
  return state;
}

// KV_CALLR of an address that is not the one remembered, straight from the
// index; an address found twice in a row without an error is remembered, as
// a loop calls the same address again and again. Out of line, so that the
// remembered call's path stays short.
[[gnu::noinline]] rt::Value ResolveAndRun(std::string_view address, const CallState* state) {
  static size_t previous_row = 0;
  if (state == nullptr) return Run(last_call.Resolve(address));
  const uint64_t errors = rt::RaisedErrorCount();
  const IndexedCall found = FindInIndex(address, *state);
  if (found.row != 0 && found.row == previous_row && rt::RaisedErrorCount() == errors) {
    return Run(last_call.Resolve(address));
  }
  previous_row = found.row;
  return RunIndexed(found, *state);
}

// KV_CALLR after the work area's restore, which gave `state`. `address` is
// not looked at once the evaluation begins, which may change what it views.
[[gnu::always_inline]] inline rt::Value CallRegistered(std::string_view address,
                                                       const CallState* state) {
  if (const ResolvedCall* call = last_call.Find(address, state)) {
    if (call->expression == nullptr) return rt::Value();  // nothing registered there
    return rt::Evaluate(*call->expression);               // as Run
  }
  return ResolveAndRun(address, state);
}

// KV_CALLR after the restore of an address that is not a text: the argument
// error's handler may create or release variables.
[[gnu::noinline]] rt::Value CallNotText(const rt::Value& address) {
  const std::string& text = address.text();
  return CallRegistered(text, CurrentCallState());
}

}  // namespace

rt::Value KV_NEWR(const rt::Value& call_text, const rt::Value& address) {
  const rt::Value row =
      AppendRow(var::kResistances, {StateVar(var::kActiveServer), call_text, address});
  if (TraceOn()) {
    ShowTrace(" Creating New RESISTANCE...",
              {{" FUNCTION NAME                : ", row.At(code_row::kCallText), Field::kText},
               {" RESISTANCE ADDRESS           : ", row.At(code_row::kAddress), Field::kText}});
  }
  return rt::Value();
}

rt::Value KV_GRFUNC(const rt::Value& address) {
  RestoreWorkArea();
  const rt::Value& table = StateVar(var::kResistances);
  const size_t row = TextIndex().Find(table, StateVar(var::kActiveServer), address.text());
  return row == 0 ? rt::Value() : table.At(row).At(code_row::kCallText);
}

rt::Value KV_CALLR(const rt::Value& address) {
  const CallState* state = RestoreWorkArea();
  if (address.is_text()) return CallRegistered(address.text(), state);
  return CallNotText(address);
}

rt::Value CallAddress(std::string_view address) {
  return CallRegistered(address, RestoreWorkArea());
}

rt::Value CallAndResolve(std::string_view address, ResolvedCall* call) {
  RestoreWorkArea();
  if (Resolve(address, call)) {
    Last().Keep(*call);
  } else {
    call->watched = 0;
  }
  return RunHeld(*call);
}

rt::Value CallAsFound(const ResolvedCall& call) {
  RestoreWorkArea();
  return RunHeld(call);
}

rt::Value CallInSlot(std::string_view address, std::shared_ptr<const ResolvedCall>* slot) {
  RestoreWorkArea();
  if (*slot != nullptr && rt::SameText((*slot)->address, address) &&
      Last().StillResolves(**slot, CurrentCallState())) {
    const std::shared_ptr<const ResolvedCall> call = *slot;
    return RunHeld(*call);
  }
  const auto call = std::make_shared<ResolvedCall>();
  if (Resolve(address, call.get())) {
    Last().Keep(*call);
    *slot = call;
  } else {
    slot->reset();
  }
  return RunHeld(*call);
}

}  // namespace kv
