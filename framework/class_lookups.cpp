/*
 * Looks up object rows by exact trimmed, upper-cased name and class rows by trimmed prefix, in the
 * active server, through a static NameIndex per table.
 */
#include "framework/class_lookups.h"

#include "framework/layout.h"
#include "framework/name_index.h"
#include "framework/state.h"

namespace kv {

size_t FindObject(const rt::Value& name) {
  static NameIndex index(var::kObjects, object_row::kName, NameIndex::Rule::kTrimmedUpperExact);
  return index.Find(StateVar(var::kObjects), StateVar(var::kActiveServer), name);
}

size_t FindClass(const rt::Value& name) {
  static NameIndex index(var::kClasses, class_row::kName, NameIndex::Rule::kTrimmedPrefix);
  return index.Find(StateVar(var::kClasses), StateVar(var::kActiveServer), name);
}

}  // namespace kv
