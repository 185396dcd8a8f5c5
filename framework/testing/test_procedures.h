// For framework tests: procedures that call texts can name, each of which
// records its call (its name, the active server and its arguments) and
// returns its own name.
#ifndef ORBENTA_FRAMEWORK_TESTING_TEST_PROCEDURES_H_
#define ORBENTA_FRAMEWORK_TESTING_TEST_PROCEDURES_H_

#include <string>
#include <vector>

namespace kv::testing {

// The recorded calls, each as "NAME(arg,arg)@server", arguments as texts or
// numbers print.
std::vector<std::string>& Calls();

// Registers R5139381072_1, WIN32EVENTS, QELMIX5 and OTHER (once per process)
// and forgets the recorded calls.
void RegisterRecorders();

}  // namespace kv::testing

#endif  // ORBENTA_FRAMEWORK_TESTING_TEST_PROCEDURES_H_
