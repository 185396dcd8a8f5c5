// For framework tests: procedures that call texts can name, each of which
// records its call (its name, the active server and its arguments) and
// returns its own name, after running the texts the test gave it.
#ifndef ORBENTA_FRAMEWORK_TESTING_TEST_PROCEDURES_H_
#define ORBENTA_FRAMEWORK_TESTING_TEST_PROCEDURES_H_

#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace kv::testing {

// The recorded calls, each as "NAME(arg,arg)@server", arguments as texts or
// numbers print.
std::vector<std::string>& Calls();

// Registers R5139381072_1, WIN32EVENTS, ANOTHER and OTHER (once per process)
// and forgets the recorded calls and the bodies.
void RegisterRecorders();

// Makes the recorder `name` evaluate `texts`, in order, each time it is
// called, after recording the call: a procedure that does something.
void SetBody(std::string_view name, std::vector<std::string> texts);

// How Literal writes texts: in single quotes, or as they are.
enum class Texts { kQuoted, kBare };

// A value written as a literal, so that tables of rows compare as one text:
// texts in single quotes (or bare), numbers as printed, .T. and .F., NIL,
// arrays in braces with their elements between commas, "?" for the rest.
std::string Literal(const rt::Value& value, Texts texts = Texts::kQuoted);

}  // namespace kv::testing

#endif  // ORBENTA_FRAMEWORK_TESTING_TEST_PROCEDURES_H_
