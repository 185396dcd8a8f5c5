// The user's table work area around the framework's message poll.
#ifndef ORBENTA_FRAMEWORK_WORK_AREA_H_
#define ORBENTA_FRAMEWORK_WORK_AREA_H_

namespace kv {

// While a message poll runs (KV_SYSMEM cell 42 true) and cell 38 holds an
// alias, selects that alias's work area and goes to the record saved in
// cell 39, so that code called from inside the poll finds the work area that
// was current before the poll opened the shared table. Does nothing outside
// the poll, and nothing when no open work area has that alias.
void RestoreUserWorkArea();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_WORK_AREA_H_
