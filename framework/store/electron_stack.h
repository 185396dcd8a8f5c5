// The stack and the queue, which are the electron domain itself: a push
// creates a data-block electron in the active subshell at the end of the
// domain, a pop takes the last domain entry and a front the first, each
// deleting the electron it takes (framework/store/electron_domain.h). Pushing and
// popping work last in, first out; pushing and taking the front, first in,
// first out. Other electrons of the domain (a loaded subshell's) are taken
// the same way.
#ifndef ORBENTA_FRAMEWORK_STORE_ELECTRON_STACK_H_
#define ORBENTA_FRAMEWORK_STORE_ELECTRON_STACK_H_

#include "runtime/value.h"

namespace kv {

// KV_CNELE("ANY_NAME", 2), then the new current electron's value := value.
// Returns empty.
rt::Value KV_PUSH(const rt::Value& value);

// The value of the last domain entry, whose electron is then deleted
// (KV_DAE); the cursor is left on the new last entry, or 0. On an empty
// domain "" and nothing changes.
rt::Value KV_POP();

// The value of the first domain entry, whose electron is then deleted; the
// cursor is left at 0, also when entries remain. On an empty domain "" and
// nothing changes.
rt::Value KV_FRONT();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_STORE_ELECTRON_STACK_H_
