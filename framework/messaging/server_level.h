// The server level, KV_SYSMEM cell 28, which chooses how servers exchange
// requests: 2 through the shared tables of the folder in cell 29; every
// other value (1 at first, 0 included) in process.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_SERVER_LEVEL_H_
#define ORBENTA_FRAMEWORK_MESSAGING_SERVER_LEVEL_H_

#include "runtime/value.h"

namespace kv {

// Cell 28 := the number the text begins with: leading blanks skipped, then
// the decimal digits up to the first other character (no sign, no
// fraction); 0 when there are none. A value of 3 gives level 2 with the
// level-3 client on: cell 28 := 2, cell 43 := true, and the level-3 start
// seam (framework/messaging/messaging_seams.h) runs. A level that is not a text raises
// the argument error and, unless the hook answers with a text, which is
// then read instead, changes nothing. Returns empty.
rt::Value KV_SVSL(const rt::Value& level);

// Cell 28.
rt::Value KV_GVSL();

// Cell 29 := the folder, unchanged and unchecked. Returns empty.
rt::Value KV_SVSP(const rt::Value& folder);

// Cell 29.
rt::Value KV_GVSP();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_SERVER_LEVEL_H_
