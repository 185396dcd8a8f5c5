// The lookups of classes and objects by name that object creation and the
// dotted-text walk make again and again, through indexes
// (framework/objects/name_index.h) that answer what the walk from the top answers.
#ifndef ORBENTA_FRAMEWORK_OBJECTS_CLASS_LOOKUPS_H_
#define ORBENTA_FRAMEWORK_OBJECTS_CLASS_LOOKUPS_H_

#include <cstddef>

#include "runtime/value.h"

namespace kv {

// The 1-based row of the first object of the active server in KV_OBJECTS
// whose name, trimmed and upper-cased, equals `name` trimmed and
// upper-cased; 0 when none.
size_t FindObject(const rt::Value& name);

// The 1-based row of the first class of the active server in KV_CLASSES
// whose name, trimmed, begins with `name` trimmed (letter case counts; an
// empty name finds the server's first class); 0 when none.
size_t FindClass(const rt::Value& name);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_OBJECTS_CLASS_LOOKUPS_H_
