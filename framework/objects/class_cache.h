// The class chains of the dotted-text walk and their members, kept per
// class of each server, so that a method call or attribute access costs the
// same whatever the size of the variable store and of the code tables.
//
// A chain is kept while the class table is as it was; its attribute names
// while the atom, shell, subshell and electron tables are; its method names
// while the circuit, branch and resistance tables are: the same array, the
// same length, no change told and no cell that the walks read changed in
// any row, through any holder (framework/core/table_watch.h). Anything that
// was built while a run-time error was raised is not kept, so that the
// error is raised again next time, as the plain walk raises it.
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_OBJECTS_CLASS_CACHE_H_
#define ORBENTA_FRAMEWORK_OBJECTS_CLASS_CACHE_H_

#include "framework/objects/class_chain.h"
#include "runtime/value.h"

namespace kv {

// What FindChain(class_id) followed by DeclareAttributes, and by
// DeclareMethods when `with_methods`, gives for the active server. Without
// `with_methods` the methods are not to be used: they may be undeclared or
// out of date.
ChainResult CachedChain(const rt::Value& class_id, bool with_methods);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_OBJECTS_CLASS_CACHE_H_
