#include "framework/objects/dotted_walk.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/active_row_cache.h"
#include "framework/core/call_state.h"
#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/quit.h"
#include "framework/core/registry.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/core/table_watch.h"
#include "framework/objects/class_cache.h"
#include "framework/objects/class_lookups.h"
#include "framework/objects/method_memo.h"
#include "platform/text_rules.h"
#include "runtime/compare.h"
#include "runtime/error.h"
#include "runtime/name_map.h"
#include "runtime/same_text.h"

namespace kv {
namespace {

// `part`, trimmed and upper-cased, is `word` (an upper-case word).
bool IsWord(std::string_view part, std::string_view word) {
  return rt::NameEqual()(platform::TrimmedView(part), word);
}

// `text`, upper-cased (and trimmed when `trim`), begins with `word`.
bool BeginsWithWord(std::string_view text, std::string_view word, bool trim) {
  if (trim) text = platform::TrimmedView(text);
  return text.size() >= word.size() && rt::NameEqual()(text.substr(0, word.size()), word);
}

// A name as a console line shows it.
std::string Shown(const rt::Value& name) {
  if (name.is_text()) return name.text();
  if (name.is_number()) return rt::NumberText(name.number());
  return "";
}

// The dotted text to walk, into `dotted`: `text`, or the WITH object's name
// trimmed followed by it. False, after the argument error, for a value that
// is not a text.
bool DottedText(const rt::Value& text, std::string* dotted) {
  if (!text.is_text()) {
    rt::RaiseArgumentError("text expected", {text});
    return false;
  }
  dotted->clear();
  if (text.text().starts_with('.')) {
    const rt::Value& with = ActiveServerRow().At(server_row::kWithObjectName);
    if (!rt::IsEmpty(with)) *dotted = rt::Trimmed(with.text());
  }
  *dotted += text.text();
  return true;
}

// The first part of `dotted` and, in `rest`, what follows its first ".".
// False, after the bound error, for a text without ".", which has no second
// part.
bool SplitFirst(std::string_view dotted, std::string_view* first, std::string_view* rest) {
  const size_t dot = dotted.find('.');
  *first = dotted.substr(0, dot);
  if (dot == std::string_view::npos) {
    rt::RaiseBoundError(rt::Value::ArrayOf({*first}), 2, rt::Access::kReading);
    return false;
  }
  *rest = dotted.substr(dot + 1);
  return true;
}

// A dotted text as the walk reads it (DottedText), split at its first ".".
// The parts view the text, which the split holds: it is never copied.
struct DottedSplit {
  DottedSplit() = default;
  DottedSplit(const DottedSplit&) = delete;
  DottedSplit& operator=(const DottedSplit&) = delete;

  std::string dotted;
  std::string_view first;
  std::string_view rest;  // what follows the first "."
  bool has_second_part = false;
};

// Splits `text` into `*split` (SplitFirst); false after DottedText's error.
bool SplitDotted(const rt::Value& text, DottedSplit* split) {
  if (!DottedText(text, &split->dotted)) return false;
  split->has_second_part = SplitFirst(split->dotted, &split->first, &split->rest);
  return true;
}

// The next part of `rest`, taken off it; `last` when no "." follows it.
std::string_view TakePart(std::string_view* rest, bool* last) {
  const size_t dot = rest->find('.');
  const std::string_view part = rest->substr(0, dot);
  *last = dot == std::string_view::npos;
  *rest = *last ? std::string_view() : rest->substr(dot + 1);
  return part;
}

rt::Value MethodObject() { return ActiveServerRow().At(server_row::kMethodObjectName); }

// What one step of the walk resolved for the current object.
struct Step {
  size_t object_row = 0;  // in KV_OBJECTS
  std::shared_ptr<const ChainMembers> members;

  const rt::Value& Slots() const {
    return StateVar(var::kObjects).At(object_row).At(object_row::kAttributes);
  }
};

// One step of the walk for the object named `object_name`: its row, its
// class chain and the chain's members (the methods too when
// `with_methods`). Quits when the object or a parent class is not found;
// false, after the no-method error, when the object's class row is gone.
bool WalkStep(const rt::Value& object_name, bool with_methods, Step* step) {
  step->object_row = FindObject(object_name);
  if (step->object_row == 0) Quit({" ERROR : OBJECT NOT FOUND "});
  const rt::Value class_id = StateVar(var::kObjects).At(step->object_row).At(object_row::kClassId);
  ChainResult chain = CachedChain(class_id, with_methods);
  switch (chain.outcome) {
    case ChainOutcome::kFound:
      break;
    case ChainOutcome::kNoClass: {
      const rt::Value& object = StateVar(var::kObjects).At(step->object_row);
      rt::RaiseError(rt::BaseError(rt::kGenNoMethod, rt::kSubNoMethod, "No exported method",
                                   Shown(object.At(object_row::kClassName)),
                                   {object_name, class_id}));
      return false;
    }
    case ChainOutcome::kParentNotFound:
      Quit({" Error Mother Class not found ! ", " Mother Class Name :- " + Shown(chain.sought)});
    case ChainOutcome::kParentLoop:
      Quit({" Error Mother Class loop ! ", " Mother Class Name :- " + Shown(chain.sought)});
  }
  step->members = std::move(chain.members);
  return true;
}

// The first or last slot whose name matches `part` under `rule`; 0 when none.
size_t FindSlot(const rt::Value& slots, std::string_view part, NameRule rule, Pick pick) {
  const rt::Value wanted(part);
  return FindRow(slots, pick, [&](const rt::Value& slot) {
    return NameMatches(slot.At(attribute_slot::kName), wanted, rule);
  });
}

// A middle part that is an attribute: the current object becomes the one
// that the last slot of that name refers to ("OBJ_" + its number); without
// such a slot it stays. False, after the error, when the slot's value is no
// reference.
bool FollowReference(const Step& step, std::string_view part, rt::Value* object_name) {
  const rt::Value& slots = step.Slots();
  const size_t slot = FindSlot(slots, part, kExactTrimmedUpper, Pick::kLast);
  if (slot == 0) return true;
  const rt::Value& reference = slots.At(slot).At(attribute_slot::kValue);
  if (!reference.is_array() || reference.Len() < 2) {
    rt::RaiseMissingElement(reference, 2);
    return false;
  }
  const rt::Value& number = reference.At(2);
  if (!number.is_number()) {
    rt::RaiseArgumentError("number expected", {number});
    return false;
  }
  *object_name = "OBJ_" + rt::NumberText(number.number());
  return true;
}

// The address that KV_CALLR runs for the method `part` of the chain of
// `step` (with `super`, its second method of the name): "CIRCUITS\" + the
// declaring class's method spec + "\" + the part. False when the chain has
// no such method.
bool MethodAddress(std::string_view part, const Step& step, bool super, std::string* address) {
  const size_t paren = part.rfind('(');
  const std::string_view method = paren == std::string_view::npos ? part : part.substr(0, paren);
  const rt::Value* spec = step.members->MethodSpecOf(method, super ? 2 : 1);
  if (spec == nullptr) return false;
  const std::string& method_spec = spec->text();
  address->reserve(10 + method_spec.size() + part.size());
  *address += "CIRCUITS\\";
  *address += method_spec;
  *address += '\\';
  *address += part;
  return true;
}

// A method that the chain does not have: nothing for a name that begins
// with INIT or CLASSINIT, else the end of the program.
rt::Value MissingMethod(std::string_view part) {
  const size_t paren = part.rfind('(');
  const std::string_view method = paren == std::string_view::npos ? part : part.substr(0, paren);
  if (BeginsWithWord(method, "INIT", false) || BeginsWithWord(method, "CLASSINIT", false)) {
    return rt::Value();
  }
  Quit({"Error : Method " + std::string(part) + " Not Found"});
}

// Sets cell 38 of `server_row`, which holds `method_object`, to
// `object_name`, unless it holds that name already.
[[gnu::always_inline]] inline void SetMethodObject(const rt::Value& server_row,
                                                   const rt::Value& method_object,
                                                   const rt::Value& object_name) {
  if (!object_name.is_text()) {
    SetSwitch(server_row, ServerSwitch::kMethodObjectName, object_name);
  } else if (!(method_object.is_text() && rt::SameText(method_object.text(), object_name.text()))) {
    SetTextSwitch(server_row, ServerSwitch::kMethodObjectName, object_name.text());
  }
}

// MarkMethod on a row without both cells: each write raises the bound error,
// whose handler may replace the server table, so the row is a copy that
// holds its array.
[[gnu::noinline]] void MarkMethodOnShortRow(const rt::Value row, const rt::Value& object_name,
                                            bool running) {
  if (running) SetLogicalSwitch(row, ServerSwitch::kRunningAsMethod, true);
  SetMethodObject(row, row.At(server_row::kMethodObjectName), object_name);
  if (!running) SetLogicalSwitch(row, ServerSwitch::kRunningAsMethod, false);
}

// Cells 37 and 38 of `server_row` around a method of `object_name`: before
// it runs (`running`), 37 true and then 38 the object's name; after, 38 the
// name again and then 37 false.
[[gnu::always_inline]] inline void MarkMethod(const rt::Value& server_row,
                                              const rt::Value& object_name, bool running) {
  static_assert(server_row::kRunningAsMethod < server_row::kMethodObjectName);
  const rt::Value::ArrayData* cells = server_row.ElementsIfArray();
  if (cells == nullptr || cells->size() < server_row::kMethodObjectName) [[unlikely]] {
    MarkMethodOnShortRow(server_row, object_name, running);
    return;
  }
  if (running) SetLogicalSwitch(server_row, ServerSwitch::kRunningAsMethod, true);
  SetMethodObject(server_row, (*cells)[server_row::kMethodObjectName - 1], object_name);
  if (!running) SetLogicalSwitch(server_row, ServerSwitch::kRunningAsMethod, false);
}

// Its watch needs no other static, so it is made before main.
ActiveRowCache active_row;

// The active server's row, through `state`, CurrentCallState(), when not
// null.
[[gnu::always_inline]] inline const rt::Value& ActiveRow(const CallState* state) {
  return state != nullptr ? active_row.Row(*state) : ActiveServerRow();
}

// Runs `call`, KV_CALLR of a method's address, as a method of
// `object_name`; `state` is CurrentCallState().
template <typename CallByAddress>
[[gnu::always_inline]] inline rt::Value RunMethod(const rt::Value& object_name,
                                                  const CallState* state, CallByAddress&& call) {
  MarkMethod(ActiveRow(state), object_name, /*running=*/true);
  rt::Value result = call();
  // The method may have made another server active, or changed the
  // variables.
  MarkMethod(ActiveRow(CurrentCallState()), object_name, /*running=*/false);
  return result;
}

// Its watches need no other static, so it is made before main.
MethodMemo memo;

MethodMemo& Memo() { return memo; }

// The type text of an attribute slot for `value`.
std::string TypeText(const rt::Value& value) {
  if (value.is_array() && value.Len() == 2) {
    const rt::Value& first = value.At(1);
    bool reference = false;
    if (first.is_text()) {
      reference = rt::TextEquals(first.text(), "OBJECT", rt::Equality::kPrefix);
    } else {
      const rt::Value answer = rt::RaiseError(rt::BaseError(
          rt::kGenArgument, rt::kSubCompareTypes, "Argument error", "=", {first, "OBJECT"}));
      reference = answer.is_logical() && answer.logical();
    }
    if (reference) return "OBJECT";
  }
  return std::string(1, rt::TypeLetter(value.type()));
}

// KV_OOP2 of a text that the memo does not hold: walks to the member, and
// keeps a method call that can be remembered. Out of line, so that the
// remembered call's path does not pay for the walk's frame.
[[gnu::noinline]] rt::Value WalkAndCall(const rt::Value& text, const rt::Value& server,
                                        bool rememberable, const MethodMemo::Miss& miss) {
  const uint64_t errors = rt::RaisedErrorCount();
  DottedSplit split;
  if (!SplitDotted(text, &split)) return rt::Value();
  rt::Value object_name(split.first);
  bool super = false;
  bool named = true;  // the first part names the object
  if (IsWord(split.first, "THISOBJ") || IsWord(split.first, "THIS")) {
    object_name = MethodObject();
    named = false;
  } else if (IsWord(split.first, "MYSUPER")) {
    object_name = MethodObject();
    super = true;
    named = false;
  }
  if (!split.has_second_part) return rt::Value();
  std::string_view rest = split.rest;
  Step step;
  std::string_view part;
  const bool one_step = rest.find('.') == std::string_view::npos;
  bool attribute = false;
  for (bool last = false; !last;) {
    part = TakePart(&rest, &last);
    if (!WalkStep(object_name, /*with_methods=*/true, &step)) return rt::Value();
    if (super && step.members->links().size() < 2) {
      rt::RaiseBoundError(rt::Value::ArrayOf({step.members->links().front().method_spec}), 2,
                          rt::Access::kReading);
      return rt::Value();
    }
    attribute = step.members->IsAttribute(part);
    if (!attribute) continue;  // a middle part is skipped
    if (!last) {
      if (!FollowReference(step, part, &object_name)) return rt::Value();
      continue;
    }
    // The last part: an attribute never assigned on the object is taken for
    // a method.
    const rt::Value& slots = step.Slots();
    if (const size_t slot = FindSlot(slots, part, kExactTrimmedUpper, Pick::kFirst)) {
      return slots.At(slot).At(attribute_slot::kValue);
    }
  }
  std::string address;
  if (!MethodAddress(part, step, super, &address)) return MissingMethod(part);
  if (!(rememberable && named && one_step && !attribute && rt::RaisedErrorCount() == errors)) {
    return RunMethod(object_name, CurrentCallState(), [&] { return CallAddress(address); });
  }
  // Kept after the call, if the tables are still as they were; the method
  // may change the text and the active server.
  const std::string kept_text = text.text();
  const double kept_server = server.number();
  MethodMemo::Call call{object_name, {}};
  rt::Value result = RunMethod(object_name, CurrentCallState(),
                               [&] { return CallAndResolve(address, &call.method); });
  Memo().Keep(kept_text, kept_server, std::move(call), step.object_row, miss);
  return result;
}

}  // namespace

rt::Value KV_OOP2(const rt::Value& text) {
  const CallState* state = CurrentCallState();
  const rt::Value& server = state != nullptr ? *state->active_server : StateVar(var::kActiveServer);
  const bool rememberable = text.is_text() && server.is_number() && !text.text().starts_with('.');
  MethodMemo::Miss miss;
  if (rememberable) {
    if (const MethodMemo::Call* call = Memo().Find(text.text(), server.number(), &miss)) {
      // Kept while the method runs, which may make the memo forget it.
      const MethodMemo::Pin pin(Memo());
      // The memo rests on the registry as well: what the address found is
      // what KV_CALLR would find now.
      return RunMethod(call->object_name, state, [&] { return CallAsFound(call->method); });
    }
  }
  return WalkAndCall(text, server, rememberable, miss);
}

rt::Value KV_OOP1(const rt::Value& text, const rt::Value& value) {
  DottedSplit split;
  if (!SplitDotted(text, &split)) return rt::Value();
  rt::Value object_name(split.first);
  if (BeginsWithWord(split.first, "THIS", /*trim=*/true)) object_name = MethodObject();
  if (!split.has_second_part) return rt::Value();
  std::string_view rest = split.rest;
  Step step;
  std::string_view part;
  for (bool last = false; !last;) {
    part = TakePart(&rest, &last);
    if (!WalkStep(object_name, /*with_methods=*/false, &step)) return rt::Value();
    if (!last && step.members->IsAttribute(part) && !FollowReference(step, part, &object_name)) {
      return rt::Value();
    }
  }
  if (!step.members->BeginsWithAttribute(part)) {
    Quit({"Error : Attribute " + std::string(part) + " Not Found"});
  }
  const std::string type = TypeText(value);
  const rt::Value& slots = step.Slots();
  // The slot's name begins with the part.
  if (const size_t slot = FindSlot(slots, part, kPrefixTrimmedUpper, Pick::kFirst)) {
    const rt::Value& row = slots.At(slot);
    row.Set(attribute_slot::kType, type);
    row.Set(attribute_slot::kWidth, 50);
    row.Set(attribute_slot::kValue, value);
  } else {
    slots.Append(rt::Value::ArrayOf({part, type, 50, value}));
  }
  return rt::Value();
}

}  // namespace kv
