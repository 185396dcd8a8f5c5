/*
 * Looks up rows by name in the object and class tables of the active server, each lookup through
 * its own NameIndex.
 */
#include "framework/objects/class_lookups.h"

#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "framework/objects/name_index.h"

namespace kv {

size_t FindObject(const rt::Value& name) {
  // Built once, on the first call; each call hands it the current table and server.
  static NameIndex index(var::kObjects, object_row::kName, NameIndex::Rule::kTrimmedUpperExact);
  return index.Find(StateVar(var::kObjects), StateVar(var::kActiveServer), name);
}

size_t FindClass(const rt::Value& name) {
  static NameIndex index(var::kClasses, class_row::kName, NameIndex::Rule::kTrimmedPrefix);
  return index.Find(StateVar(var::kClasses), StateVar(var::kActiveServer), name);
}

}  // namespace kv
