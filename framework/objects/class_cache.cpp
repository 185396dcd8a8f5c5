/*
 * Keeps, for each server and class id, the declared members of the chain that FindChain gives; a
 * single static cache sits behind CachedChain. Three watch groups give generations. A change to
 * the class table drops every entry. Each entry records the attribute and code generations its
 * lists were declared at, and only a stale list is declared again, on a copy. A result built while
 * a run-time error was raised is returned but not stored. A server or id that cannot be a key
 * skips the cache.
 */
#include "framework/objects/class_cache.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "framework/core/watch_group.h"
#include "runtime/error.h"
#include "runtime/variables.h"

namespace kv {
namespace {

// The chain found, with its members declared from the tables.
ChainResult Declared(ChainResult chain, bool with_methods) {
  if (chain.outcome != ChainOutcome::kFound) return chain;
  // Declaring works on a copy, because the members are held as const and may be shared.
  auto members = std::make_shared<ChainMembers>(*chain.members);
  members->DeclareAttributes();
  if (with_methods) members->DeclareMethods();
  chain.members = std::move(members);
  return chain;
}

class ChainCache {
 public:
  ChainResult Get(const rt::Value& class_id, bool with_methods) {
    const rt::Value& server = StateVar(var::kActiveServer);
    // NaN never equals itself and so cannot find a stored key, so NaN and infinity walk every
    // time.
    if (!Keyable(server) || !Keyable(class_id)) return Declared(FindChain(class_id), with_methods);
    const uint64_t classes = classes_.Generation();
    const uint64_t matter = matter_.Generation();
    const uint64_t code = code_.Generation();
    if (classes != classes_seen_) {
      entries_.clear();
      last_ = nullptr;
      classes_seen_ = classes;
    }
    const Key key{server.number() + 0.0, class_id.number() + 0.0};  // -0 is 0
    // Calls on one object come one after another.
    if (last_ == nullptr || !(last_->first == key)) {
      auto found = entries_.find(key);
      if (found == entries_.end()) {
        // The error count is compared so that a chain found while an error was raised is not
        // stored; the next call then raises that error again.
        const uint64_t errors = rt::RaisedErrorCount();
        ChainResult chain = FindChain(class_id);
        if (chain.outcome != ChainOutcome::kFound || rt::RaisedErrorCount() != errors) {
          return Declared(std::move(chain), with_methods);
        }
        // A new entry starts with both generations at 0, so the staleness check below declares its
        // lists.
        found = entries_.emplace(key, Entry{std::move(chain.members)}).first;
      }
      last_ = &*found;
    }
    Entry& entry = last_->second;
    const bool attributes_stale = entry.attributes != matter;
    // Methods are only checked when asked for; without with_methods they may stay stale.
    const bool methods_stale = with_methods && entry.methods != code;
    if (attributes_stale || methods_stale) {
      const uint64_t errors = rt::RaisedErrorCount();
      // Declaring happens on a copy, so members already handed out keep their old lists.
      auto members = std::make_shared<ChainMembers>(*entry.members);
      if (attributes_stale) members->DeclareAttributes();
      if (methods_stale) members->DeclareMethods();
      // On an error the fresh members are returned, but the entry keeps its old generations, so
      // the next call declares again and raises the same error.
      if (rt::RaisedErrorCount() != errors) return {ChainOutcome::kFound, {}, std::move(members)};
      if (attributes_stale) entry.attributes = matter;
      if (methods_stale) entry.methods = code;
      entry.members = std::move(members);
    }
    return {ChainOutcome::kFound, {}, entry.members};
  }

 private:
  struct Key {
    double server;
    double class_id;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const {
      const std::hash<double> hash;
      // Combines both hashes so that keys with swapped server and id usually differ.
      return hash(key.server) * 31 + hash(key.class_id);
    }
  };
  struct Entry {
    std::shared_ptr<const ChainMembers> members;
    // The generations the lists were declared at; 0 for never.
    uint64_t attributes = 0;
    uint64_t methods = 0;
  };

  static bool Keyable(const rt::Value& value) {
    return value.is_number() && std::isfinite(value.number());
  }

  WatchGroup classes_{{var::kClasses}};
  // The names and ids the declarations read; not the electrons' values,
  // the companions, switches or resistance ids.
  WatchGroup matter_{{var::kAtoms},
                     {var::kShells},
                     {var::kSubshells},
                     {var::kVars, Cells(electron_row::kServer, electron_row::kName)}};
  WatchGroup code_{{var::kCircuits, Cells(circuit_row::kServer, circuit_row::kName)},
                   {var::kBranches, Cells(branch_row::kServer, branch_row::kName)},
                   {var::kRes, Cells(resistance_row::kServer, resistance_row::kBranchId) |
                                   rt::CellBit(resistance_row::kName)}};
  uint64_t classes_seen_ = 0;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::pair<const Key, Entry>* last_ = nullptr;  // the entry used last; nodes stay put
};

}  // namespace

ChainResult CachedChain(const rt::Value& class_id, bool with_methods) {
  // One cache serves the whole process and is built on the first call.
  static ChainCache cache;
  return cache.Get(class_id, with_methods);
}

}  // namespace kv
