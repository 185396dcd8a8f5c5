/*
 * Builds an object's class chain and answers questions about the names its classes declare.
 * FindChain starts at the active server's first class row with the given id and follows parent
 * names through the class table, adding one link per class and ending on an empty parent name, a
 * missing parent or a loop. DeclareAttributes and DeclareMethods then fill each link's NameList
 * from its spec through the hooks. ChainMembers asks those lists in chain order, so the Declare
 * call must come before the matching question.
 */
#include "framework/class_chain.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/class_specs.h"
#include "framework/layout.h"
#include "framework/name_match.h"
#include "framework/state.h"
#include "runtime/compare.h"

namespace kv {

// One name that is not a text turns off the index for the whole list, so every later question
// falls back to walking the stored names with NameMatches.
NameList::NameList(rt::Value names) : names_(std::move(names)) {
  for (const rt::Value& name : names_.Elements()) {
    if (!name.is_text()) {
      indexed_ = false;
      counts_.clear();
      return;
    }
    int& count = counts_[std::string(rt::TrimmedView(name.text()))];
    // Counts are capped at 2 because no caller asks for more than a second match; three copies of
    // "FOO" store 2.
    count = std::min(count + 1, 2);
  }
}

int NameList::CountEqual(std::string_view wanted, int limit) const {
  if (indexed_) {
    const auto found = counts_.find(rt::TrimmedView(wanted));
    return found == counts_.end() ? 0 : std::min(found->second, limit);
  }
  const rt::Value wanted_name(wanted);
  int count = 0;
  // The walk stops once `limit` matches are counted, so a limit of 1 ends at the first equal name.
  for (size_t number = 1; number <= names_.Len() && count < limit; ++number) {
    if (NameMatches(names_.At(number), wanted_name, kExactTrimmedUpper)) ++count;
  }
  return count;
}

bool NameList::BeginsWithAName(std::string_view text) const {
  if (indexed_) {
    // The names are kept trimmed, so a name that the text begins with is one
    // of the text's own beginnings, trimmed.
    const std::string_view trimmed = rt::TrimmedView(text);
    // Length 0 tests for an empty name, which every text begins with; for " AB " the keys tried
    // are "", "A" and "AB".
    for (size_t length = 0; length <= trimmed.size(); ++length) {
      if (counts_.contains(trimmed.substr(0, length))) return true;
    }
    return false;
  }
  const rt::Value stored(text);
  for (size_t number = 1; number <= names_.Len(); ++number) {
    if (NameMatches(stored, names_.At(number), kPrefixTrimmedUpper)) return true;
  }
  return false;
}

bool ChainMembers::IsAttribute(std::string_view part) const {
  return std::any_of(links.begin(), links.end(), [&](const ChainLink& link) {
    return link.attributes->CountEqual(part, 1) > 0;
  });
}

bool ChainMembers::BeginsWithAttribute(std::string_view part) const {
  return std::any_of(links.begin(), links.end(), [&](const ChainLink& link) {
    return link.attributes->BeginsWithAName(part);
  });
}

const rt::Value* ChainMembers::MethodSpecOf(std::string_view method, int ordinal) const {
  // `wanted` drops by each link's matches. For ordinal 2, a first link holding one FOO leaves 1,
  // and the next link holding FOO gives that link's spec.
  int wanted = ordinal;
  for (const ChainLink& link : links) {
    const int found = link.methods->CountEqual(method, wanted);
    if (found == wanted) return &link.method_spec;
    wanted -= found;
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
  // The result keeps its default outcome, kNoClass, with no members.
  if (first == 0) return result;

  auto members = std::make_shared<ChainMembers>();
  std::vector<size_t> taken;
  // Takes the row into the chain and gives its parent name.
  auto take = [&](size_t number) {
    const rt::Value& row = classes.At(number);
    members->links.push_back(
        {row.At(class_row::kAttributeSpec), row.At(class_row::kMethodSpec), nullptr, nullptr});
    taken.push_back(number);
    return row.At(class_row::kParentName);
  };
  rt::Value sought = take(first);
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
      // Taking a row a second time means the parent names cycle; returning here stops the walk
      // from running for ever.
      if (std::find(taken.begin(), taken.end(), number) != taken.end()) {
        result.outcome = ChainOutcome::kParentLoop;
        result.sought = sought;
        return result;
      }
      sought = take(number);
      took = true;
    }
    // The whole table was passed without a row named `sought`, so the chain cannot go on.
    if (!took) {
      result.outcome = ChainOutcome::kParentNotFound;
      result.sought = sought;
      return result;
    }
  }
  result.outcome = ChainOutcome::kFound;
  result.members = std::move(members);
  return result;
}

void DeclareAttributes(ChainMembers* members) {
  for (ChainLink& link : members->links) {
    // An empty spec gets an empty list without calling the hook, so its link declares no names.
    link.attributes = std::make_shared<const NameList>(
        rt::IsEmpty(link.attribute_spec) ? rt::Value::NewArray() : KV_HOOP2(link.attribute_spec));
  }
}

void DeclareMethods(ChainMembers* members) {
  for (ChainLink& link : members->links) {
    link.methods = std::make_shared<const NameList>(
        rt::IsEmpty(link.method_spec) ? rt::Value::NewArray() : KV_HOOP3(link.method_spec));
  }
}

}  // namespace kv
