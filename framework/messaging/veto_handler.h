// Running a veto's handler: the code registered under the address
// "Circuits\" + circuit + "\" + branch + "\" + resistance (cells 5 to 7 of
// its VETO_ROW, as stored), called through KV_CALLR for the active server.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_VETO_HANDLER_H_
#define ORBENTA_FRAMEWORK_MESSAGING_VETO_HANDLER_H_

#include <cstddef>

namespace kv {

// Runs the handler of KV_VETOS row `veto`; nothing for 0. A veto whose three
// names are not all texts raises the argument error of joining them and
// calls nothing unless the hook answers with a text, which then stands for
// the part joined so far.
void RunVetoHandler(size_t veto);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_VETO_HANDLER_H_
