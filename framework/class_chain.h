// The class chain of an object and the members it declares, as one step of
// the dotted-text walk resolves them: the object's class, then its parent,
// the parent's parent and so on, each with the attribute names its
// attribute spec declares (KV_HOOP2) and the method names its method spec
// declares (KV_HOOP3).
//
// FindChain and the Declare functions are the plain walk over the tables;
// framework/class_cache.h keeps their results while the tables stay as they
// were.
#ifndef ORBENTA_FRAMEWORK_CLASS_CHAIN_H_
#define ORBENTA_FRAMEWORK_CLASS_CHAIN_H_

#include <memory>
#include <string_view>
#include <vector>

#include "runtime/name_map.h"
#include "runtime/value.h"

namespace kv {

// The names that one spec declares, and the questions the walk asks of
// them; names are compared trimmed and upper-cased. When every name is a
// text the answers come from an index; otherwise each question walks the
// names in order, and each name that is not a text raises the argument
// error, as the walk over the list does.
class NameList {
 public:
  NameList() = default;  // no names
  explicit NameList(rt::Value names);

  // The names as stored, in order.
  const rt::Value& names() const { return names_; }

  // How many of the names equal `wanted` (exact), counting up to `limit`.
  int CountEqual(std::string_view wanted, int limit) const;

  // True when `text` begins with one of the names.
  bool BeginsWithAName(std::string_view text) const;

 private:
  rt::Value names_ = rt::Value::NewArray();
  bool indexed_ = true;
  rt::NameMap<int> counts_;  // trimmed name -> occurrences, at most 2
};

// One class of a chain: its two specs as stored, and what they declare.
struct ChainLink {
  rt::Value attribute_spec;
  rt::Value method_spec;
  // No names for an empty spec; null until declared.
  std::shared_ptr<const NameList> attributes;
  std::shared_ptr<const NameList> methods;
};

// An object's class chain with its members. Only classes whose spec is not
// empty take part in the answers about that spec's names.
struct ChainMembers {
  std::vector<ChainLink> links;  // the object's class first

  // The part equals an attribute name (exact).
  bool IsAttribute(std::string_view part) const;
  // The part begins with an attribute name.
  bool BeginsWithAttribute(std::string_view part) const;
  // The method spec of the class that declares the `ordinal`-th (1 or 2)
  // method name equal to `method` in chain order, or nullptr when the chain
  // holds fewer. REQUIRES: the methods were declared.
  const rt::Value* MethodSpecOf(std::string_view method, int ordinal) const;
};

// How the walk from an object's class to its last ancestor ended.
enum class ChainOutcome {
  kFound,
  kNoClass,         // no class row has the object's class id
  kParentNotFound,  // no class has the parent name sought
  kParentLoop,      // the parent names lead back to a class of the chain
};

struct ChainResult {
  ChainOutcome outcome = ChainOutcome::kNoClass;
  rt::Value sought;  // the parent name sought when the walk failed
  // kFound: the chain (links without members until declared).
  std::shared_ptr<const ChainMembers> members;
};

// The chain of the active server's class with id `class_id`: the first
// class row of that id, then for as long as the parent name sought is not
// empty, passes over the class table from the first row to the last, each
// taking every row of the active server whose name, trimmed and upper-cased,
// equals the name sought (exact) and seeking that row's parent name from
// there on. A pass that takes nothing ends the walk with kParentNotFound; a
// row taken a second time (the walk would go round for ever) with
// kParentLoop.
ChainResult FindChain(const rt::Value& class_id);

// Declares the attribute (method) names of every link of `members` from the
// tables: KV_HOOP2 (KV_HOOP3) of each spec that is not empty.
void DeclareAttributes(ChainMembers* members);
void DeclareMethods(ChainMembers* members);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CLASS_CHAIN_H_
