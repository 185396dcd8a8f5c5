#include "framework/dotted_walk.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/class_cache.h"
#include "framework/layout.h"
#include "framework/name_match.h"
#include "framework/quit.h"
#include "framework/registry.h"
#include "framework/state.h"
#include "framework/table_watch.h"
#include "runtime/compare.h"
#include "runtime/error.h"
#include "runtime/name_map.h"

namespace kv {
namespace {

// `part`, trimmed and upper-cased, is `word` (an upper-case word).
bool IsWord(std::string_view part, std::string_view word) {
  return rt::NameEqual()(rt::TrimmedView(part), word);
}

// `text`, upper-cased (and trimmed when `trim`), begins with `word`.
bool BeginsWithWord(std::string_view text, std::string_view word, bool trim) {
  if (trim) text = rt::TrimmedView(text);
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
    text.text();  // raises the argument error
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
    rt::Value::ArrayOf({*first}).At(2);  // raises the bound error
    return false;
  }
  *rest = dotted.substr(dot + 1);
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

// The walk's object lookup: the first object of the active server whose
// name, trimmed and upper-cased, equals `name`. Method calls look the same
// few objects up again and again, so the answers for names as given are kept
// while the object table, the server and name cells of the rows walked, and
// the active server stay as they were (assigning a slot changes no name); an
// answer reached while an error was raised is not kept, so that the error is
// raised again.
class ObjectLookup {
 public:
  size_t Find(const rt::Value& name) {
    const rt::Value& objects = StateVar(var::kObjects);
    const rt::Value& server = StateVar(var::kActiveServer);
    if (!name.is_text() || !server.is_number()) return Walk(objects, name, server);
    if (watch_.Check(objects) != TableWatch::Change::kNone || server.number() != server_) {
      rows_.clear();
      watch_.Seen(objects);
      server_ = server.number();
    }
    if (const auto kept = rows_.find(std::string_view(name.text())); kept != rows_.end()) {
      return kept->second;
    }
    const uint64_t errors = rt::RaisedErrorCount();
    const size_t row = Walk(objects, name, server);
    if (rt::RaisedErrorCount() == errors && rows_.size() < kMostKept) {
      // The answer stands while no row up to it changes.
      for (size_t walked = 1; walked <= (row == 0 ? objects.Len() : row); ++walked) {
        watch_.Watch(objects.At(walked));
      }
      rows_.emplace(name.text(), row);
    }
    return row;
  }

 private:
  static constexpr size_t kMostKept = 64;

  static size_t Walk(const rt::Value& objects, const rt::Value& name, const rt::Value& server) {
    return FindNamed(objects, object_row::kName, name, kExactTrimmedUpper, Pick::kFirst, &server);
  }

  TableWatch watch_{var::kObjects,
                    rt::CellBit(object_row::kServer) | rt::CellBit(object_row::kName)};
  double server_ = 0;
  std::map<std::string, size_t, std::less<>> rows_;  // name as given -> row, 0 for none
};

size_t FindObject(const rt::Value& name) {
  static ObjectLookup lookup;
  return lookup.Find(name);
}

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
    reference.At(2);  // raises the argument or the bound error
    return false;
  }
  const rt::Value& number = reference.At(2);
  if (!number.is_number()) {
    number.number();  // raises the argument error
    return false;
  }
  *object_name = "OBJ_" + rt::NumberText(number.number());
  return true;
}

rt::Value CallMethod(std::string_view part, const rt::Value& object_name, const Step& step,
                     bool super) {
  const size_t paren = part.rfind('(');
  const std::string_view method = paren == std::string_view::npos ? part : part.substr(0, paren);
  const rt::Value* spec = step.members->MethodSpecOf(method, super ? 2 : 1);
  if (spec == nullptr) {
    if (BeginsWithWord(method, "INIT", false) || BeginsWithWord(method, "CLASSINIT", false)) {
      return rt::Value();
    }
    Quit({"Error : Method " + std::string(part) + " Not Found"});
  }
  const std::string& method_spec = spec->text();
  std::string address;
  address.reserve(10 + method_spec.size() + part.size());
  address += "CIRCUITS\\";
  address += method_spec;
  address += '\\';
  address += part;
  const rt::Value& before = ActiveServerRow();
  before.MutableAt(server_row::kRunningAsMethod) = true;
  before.MutableAt(server_row::kMethodObjectName) = object_name;
  rt::Value result = KV_CALLR(std::move(address));
  // The method may have made another server active.
  const rt::Value& after = ActiveServerRow();
  rt::Value& method_object = after.MutableAt(server_row::kMethodObjectName);
  if (!(method_object.is_text() && object_name.is_text() &&
        method_object.text() == object_name.text())) {
    method_object = object_name;  // unless it holds that name already
  }
  after.MutableAt(server_row::kRunningAsMethod) = false;
  return result;
}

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

}  // namespace

rt::Value KV_OOP2(const rt::Value& text) {
  std::string dotted;
  std::string_view first;
  std::string_view rest;
  if (!DottedText(text, &dotted)) return rt::Value();
  const bool has_second_part = SplitFirst(dotted, &first, &rest);
  rt::Value object_name(first);
  bool super = false;
  if (IsWord(first, "THISOBJ") || IsWord(first, "THIS")) {
    object_name = MethodObject();
  } else if (IsWord(first, "MYSUPER")) {
    object_name = MethodObject();
    super = true;
  }
  if (!has_second_part) return rt::Value();
  Step step;
  std::string_view part;
  for (bool last = false; !last;) {
    part = TakePart(&rest, &last);
    if (!WalkStep(object_name, /*with_methods=*/true, &step)) return rt::Value();
    if (super && step.members->links().size() < 2) {
      rt::Value::ArrayOf({step.members->links().front().method_spec}).At(2);  // the bound error
      return rt::Value();
    }
    if (!step.members->IsAttribute(part)) continue;  // a middle part is skipped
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
  return CallMethod(part, object_name, step, super);
}

rt::Value KV_OOP1(const rt::Value& text, const rt::Value& value) {
  std::string dotted;
  std::string_view first;
  std::string_view rest;
  if (!DottedText(text, &dotted)) return rt::Value();
  const bool has_second_part = SplitFirst(dotted, &first, &rest);
  rt::Value object_name(first);
  if (BeginsWithWord(first, "THIS", /*trim=*/true)) object_name = MethodObject();
  if (!has_second_part) return rt::Value();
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
