/*
 * Builds an object's class chain from the class table and answers the attribute and method
 * questions asked of it. FindChain follows parent names from the first class row of the id and
 * gathers each row's two specs. The Declare methods then fill each link's name lists and rebuild
 * an index. The questions use that index when every name is a text, and otherwise walk the lists
 * in chain order.
 */
#include "framework/objects/class_chain.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/state.h"
#include "framework/objects/class_specs.h"
#include "platform/text_rules.h"
#include "runtime/compare.h"
#include "runtime/name_map.h"

namespace kv {
namespace {

// Each name of `names` (an array, or the empty value for none) in order;
// false at once when `visit` says so.
template <typename Visit>
bool EachName(const rt::Value& names, Visit&& visit) {
  // A value that is not an array, such as a link's list before it is declared, visits nothing and
  // counts as success.
  if (!names.is_array()) return true;
  for (size_t number = 1; number <= names.Len(); ++number) {
    if (!visit(names.At(number))) return false;
  }
  return true;
}

}  // namespace

void ChainMembers::DeclareAttributes() {
  for (ChainLink& link : links_) {
    link.attributes =
        rt::IsEmpty(link.attribute_spec) ? rt::Value::NewArray() : KV_HOOP2(link.attribute_spec);
  }
  // Index runs after each declaration, so once both lists are declared it covers both. After only
  // one, the other list is still the empty value and adds no names.
  Index();
}

void ChainMembers::DeclareMethods() {
  for (ChainLink& link : links_) {
    link.methods =
        rt::IsEmpty(link.method_spec) ? rt::Value::NewArray() : KV_HOOP3(link.method_spec);
  }
  Index();
}

void ChainMembers::Index() {
  indexed_ = false;
  members_.clear();
  slots_.clear();
  // The sorted map gathers each name once, however many links declare it, so members_ comes out in
  // name order.
  std::map<std::string, Member> members;
  // The member of a name; nullptr for a name that is not a text.
  auto member_of = [&](const rt::Value& name) -> Member* {
    return name.is_text() ? &members[rt::UpperCased(platform::TrimmedView(name.text()))] : nullptr;
  };
  for (size_t link = 0; link < links_.size(); ++link) {
    const bool attributes_are_texts = EachName(links_[link].attributes, [&](const rt::Value& name) {
      Member* member = member_of(name);
      if (member != nullptr) member->attribute = true;
      return member != nullptr;
    });
    // A single name that is not a text abandons the index, with indexed_ already false, leaving
    // every question to the walk, which hands such names to NameMatches.
    if (!attributes_are_texts) return;
    const bool methods_are_texts = EachName(links_[link].methods, [&](const rt::Value& name) {
      Member* member = member_of(name);
      // Only the first two declarations keep their link. A name declared twice in one link fills
      // both entries with that link, which matches the walk's count.
      if (member != nullptr && member->methods < 2) member->method_links[member->methods++] = link;
      return member != nullptr;
    });
    if (!methods_are_texts) return;
  }
  // The table is a power of two at least twice the member count, so at least half the slots stay 0
  // and every probe in Find ends. For example, 3 members give 8 slots and no members give 4.
  size_t size = 4;
  while (size < 2 * members.size()) size *= 2;
  slots_.assign(size, 0);
  for (auto& [name, member] : members) {
    member.name = name;
    members_.push_back(std::move(member));
    size_t slot = rt::NameHash()(name) & (size - 1);
    while (slots_[slot] != 0) slot = (slot + 1) & (size - 1);
    slots_[slot] = static_cast<uint32_t>(members_.size());
  }
  indexed_ = true;
}

const ChainMembers::Member* ChainMembers::Find(std::string_view trimmed) const {
  // Needs slots_ built: Index gives it at least 4 entries, and Find is reached only while indexed_
  // is true.
  const size_t mask = slots_.size() - 1;
  for (size_t slot = rt::NameHash()(trimmed) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
    const Member& member = members_[slots_[slot] - 1];
    if (rt::NameEqual()(member.name, trimmed)) return &member;
  }
  return nullptr;
}

bool ChainMembers::IsAttribute(std::string_view part) const {
  if (indexed_) {
    const Member* member = Find(platform::TrimmedView(part));
    return member != nullptr && member->attribute;
  }
  const rt::Value wanted(part);
  for (const ChainLink& link : links_) {
    if (!EachName(link.attributes, [&](const rt::Value& name) {
          // Returning false at the first equal name stops EachName, which this function turns into
          // true.
          return !NameMatches(name, wanted, kExactTrimmedUpper);
        })) {
      return true;
    }
  }
  return false;
}

bool ChainMembers::BeginsWithAttribute(std::string_view part) const {
  if (indexed_) {
    // The names are kept trimmed, so a name that the part begins with is one
    // of the part's own beginnings, trimmed.
    const std::string_view trimmed = platform::TrimmedView(part);
    // Length 0 is tried too, so a declared name that trims to nothing matches every part. The part
    // ' Abc ' tries '', 'A', 'Ab' and 'Abc', one hash lookup each.
    for (size_t length = 0; length <= trimmed.size(); ++length) {
      const Member* member = Find(trimmed.substr(0, length));
      if (member != nullptr && member->attribute) return true;
    }
    return false;
  }
  const rt::Value stored(part);
  for (const ChainLink& link : links_) {
    if (!EachName(link.attributes, [&](const rt::Value& name) {
          // The part comes first here: it must begin with the declared name, not the other way
          // round.
          return !NameMatches(stored, name, kPrefixTrimmedUpper);
        })) {
      return true;
    }
  }
  return false;
}

const rt::Value* ChainMembers::MethodSpecOf(std::string_view method, int ordinal) const {
  if (indexed_) {
    const Member* member = Find(platform::TrimmedView(method));
    if (member == nullptr || member->methods < ordinal) return nullptr;
    return &links_[member->method_links[ordinal - 1]].method_spec;
  }
  const rt::Value wanted(method);
  int left = ordinal;
  for (const ChainLink& link : links_) {
    if (!EachName(link.methods, [&](const rt::Value& name) {
          // Names that do not match short-circuit and leave left alone. Each match counts it down,
          // and the one that reaches 0 stops the walk. With ordinal 2, the first match leaves 1
          // and goes on, and the second returns its link's spec.
          return !NameMatches(name, wanted, kExactTrimmedUpper) || --left > 0;
        })) {
      return &link.method_spec;
    }
  }
  return nullptr;
}

ChainResult FindChain(const rt::Value& class_id) {
  const rt::Value& server = StateVar(var::kActiveServer);
  const rt::Value& classes = StateVar(var::kClasses);
  ChainResult result;
  const size_t first = FindRow(classes, Pick::kFirst, [&](const rt::Value& row) {
    return OfServer(row, &server) &&
           rt::ValuesEqual(row.At(class_row::kClassId), class_id, rt::Equality::kExact);
  });
  if (first == 0) return result;

  std::vector<ChainLink> links;
  std::vector<size_t> taken;
  // Takes the row into the chain and gives its parent name.
  auto take = [&](size_t number) {
    const rt::Value& row = classes.At(number);
    links.push_back({row.At(class_row::kAttributeSpec), row.At(class_row::kMethodSpec), {}, {}});
    taken.push_back(number);
    return row.At(class_row::kParentName);
  };
  rt::Value sought = take(first);
  // Take rows C (parent B), A (no parent) and B (parent A), starting at C. The first pass takes B
  // and seeks A; the second takes A and seeks nothing, giving C, B, A.
  while (!rt::IsEmpty(sought)) {
    bool took = false;
    // The pass goes on with each new name, so an ancestor stored below its
    // child is found in the same pass.
    for (size_t number = 1; number <= classes.Len(); ++number) {
      const rt::Value& row = classes.At(number);
      if (!OfServer(row, &server) ||
          !NameMatches(row.At(class_row::kName), sought, kExactTrimmedUpper)) {
        continue;
      }
      // A row taken before means the parent names cycle. Every pass that goes on takes a new row,
      // so the walk ends within as many passes as there are rows.
      if (std::find(taken.begin(), taken.end(), number) != taken.end()) {
        result.outcome = ChainOutcome::kParentLoop;
        result.sought = sought;
        return result;
      }
      sought = take(number);
      took = true;
    }
    if (!took) {
      result.outcome = ChainOutcome::kParentNotFound;
      result.sought = sought;
      return result;
    }
  }
  result.outcome = ChainOutcome::kFound;
  result.members = std::make_shared<ChainMembers>(std::move(links));
  return result;
}

}  // namespace kv
