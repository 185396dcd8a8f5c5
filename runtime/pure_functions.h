// The run time's functions without side effects, for call texts and
// conditions: each answers from its arguments alone, runs no code and
// changes nothing. Texts are bytes; positions and lengths count bytes.
//
//   LEFT(text, n)             the first n bytes (all of them when n is past
//                             the end, "" for n below 1)
//   RIGHT(text, n)            the last n bytes, the same way
//   SUBSTR(text, start[, n])  n bytes (all the rest when n is not passed)
//                             from byte `start`, 1 being the first; a start
//                             below 0 counts from the end, 0 is the first
//   UPPER(text), LOWER(text)  the letters a to z changed, other bytes kept
//   TRIM(text)                without its trailing blanks
//   ALLTRIM(text)             without its leading and trailing blanks
//   LEN(text or array)        the bytes or the elements
//   ABS(number)               the number without its sign
//   INT(number)               the number with its fraction cut off
//
// Numbers that count bytes lose their fraction. Arguments of other types,
// or too few or too many of them, raise the argument error with the
// function's name as the operation and give the hook's answer.
#ifndef ORBENTA_RUNTIME_PURE_FUNCTIONS_H_
#define ORBENTA_RUNTIME_PURE_FUNCTIONS_H_

#include <cstdint>

#include "runtime/procedures.h"
#include "runtime/value.h"

namespace rt {

// Registers the functions above under their names. Programs register them
// after their own procedures, which keep a name they share.
void RegisterRuntimeFunctions();

// A function above as a condition runs it without raising: *result := its
// answer over *args[0] to *args[count - 1], or false (*result untouched)
// where the function would raise the argument error.
using QuietFunction = bool (*)(const Value* const* args, uint32_t count, Value* result);

// The quiet form of `procedure` when it is one of the functions above;
// nullptr for any other procedure.
QuietFunction QuietFormOf(Procedure procedure);

}  // namespace rt

#endif  // ORBENTA_RUNTIME_PURE_FUNCTIONS_H_
