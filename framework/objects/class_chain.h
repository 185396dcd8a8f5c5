// The class chain of an object and the members it declares, as one step of
// the dotted-text walk resolves them: the object's class, then its parent,
// the parent's parent and so on, each with the attribute names its
// attribute spec declares (KV_HOOP2) and the method names its method spec
// declares (KV_HOOP3).
//
// FindChain and the Declare functions are the plain walk over the tables;
// framework/objects/class_cache.h keeps their results while the tables stay as they
// were.
#ifndef ORBENTA_FRAMEWORK_OBJECTS_CLASS_CHAIN_H_
#define ORBENTA_FRAMEWORK_OBJECTS_CLASS_CHAIN_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value.h"

namespace kv {

// One class of a chain: its two specs as stored, and the names they
// declare (no names for an empty spec; the empty value until declared).
struct ChainLink {
  rt::Value attribute_spec;
  rt::Value method_spec;
  rt::Value attributes;
  rt::Value methods;
};

// An object's class chain with its members, and the questions the walk asks
// of them. Names are compared trimmed and upper-cased. When every declared
// name is a text the answers come from an index; otherwise each question
// walks the names in chain order, and each name that is not a text raises
// the argument error, as the walk over the lists does.
class ChainMembers {
 public:
  explicit ChainMembers(std::vector<ChainLink> links) : links_(std::move(links)) {}

  const std::vector<ChainLink>& links() const { return links_; }

  // Declare the attribute (method) names of every link from the tables:
  // KV_HOOP2 (KV_HOOP3) of each spec that is not empty.
  void DeclareAttributes();
  void DeclareMethods();

  // The part equals an attribute name (exact).
  bool IsAttribute(std::string_view part) const;
  // The part begins with an attribute name.
  bool BeginsWithAttribute(std::string_view part) const;
  // The method spec of the class that declares the `ordinal`-th (1 or 2)
  // method name equal to `method` in chain order, or nullptr when the chain
  // holds fewer. REQUIRES: the methods were declared.
  const rt::Value* MethodSpecOf(std::string_view method, int ordinal) const;

 private:
  // What the names of the chain say of one name, trimmed.
  struct Member {
    std::string name;  // trimmed and upper-cased
    bool attribute = false;
    int methods = 0;              // declarations as a method, counted up to 2
    size_t method_links[2] = {};  // the links that declare the first two
  };

  // Builds the index, or leaves it empty when a name is not a text.
  void Index();
  const Member* Find(std::string_view trimmed) const;

  std::vector<ChainLink> links_;  // the object's class first
  bool indexed_ = false;
  std::vector<Member> members_;
  // Open addressing by rt::NameHash: 1 + the member's place, 0 for none; a
  // power of two long.
  std::vector<uint32_t> slots_;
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
  // kFound: the chain, its members not declared.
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

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_OBJECTS_CLASS_CHAIN_H_
