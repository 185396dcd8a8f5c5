// The idle list KV_IDLE: addresses run again and again while a server waits.
#ifndef ORBENTA_FRAMEWORK_CIRCUITS_IDLE_H_
#define ORBENTA_FRAMEWORK_CIRCUITS_IDLE_H_

#include <string_view>

#include "runtime/value.h"

namespace kv {

// Appends the idle entry {KV_AS, address}; no check for duplicates.
// Returns empty.
rt::Value KV_ADDRES(const rt::Value& address);

// Runs every idle entry once, in table order, each with its own server made
// active, through KV_CALLR; entries appended meanwhile run in the same call.
// Before each entry it reads the shutdown cell of the server active at that
// moment (the caller's for the first entry, then whichever the previous run
// left active): while it is true entries are skipped. Afterwards the
// caller's active server is active again. An empty list returns at once
// without reading any server row. Returns empty.
rt::Value KV_DOEVENTS();

// Waits the number of seconds given as a text (read as a decimal number; a
// text that does not begin with one reads as 0), running KV_DOEVENTS over
// and over without a pause until that much time has gone by. The time is
// measured on a monotonic clock, so a wait across midnight or a change of
// the wall clock still lasts as long as asked. 0 or less returns at once.
// A value that is not a text raises the argument error. Returns empty.
rt::Value KV_SLEEPT(const rt::Value& seconds);

// The decimal number a text begins with, after leading blanks: an optional
// sign, digits and an optional fraction; 0 when it begins with none.
double LeadingNumber(std::string_view text);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CIRCUITS_IDLE_H_
