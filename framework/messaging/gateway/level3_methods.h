// The level-3 client's code: the bodies registered as "QELMIX1()" to
// "QELMIX10()" (there is no 6) at the resistances of circuit SYS_C1, which
// are also the methods of the class VSL3. Every attribute they read is a
// KV_OOP2 read of the object VSL3 of the active server.
//
// "Method only" bodies run only while KV_CASMETHOD() is true and do nothing
// when their resistance is run by address. While any body runs, by address
// or as a method, LevelThreeCodeRuns() is true, and the sends the body makes
// take the queue (framework/messaging/gateway/level3_routing.h): the client is never asked
// again from inside itself. Each returns empty.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_GATEWAY_LEVEL3_METHODS_H_
#define ORBENTA_FRAMEWORK_MESSAGING_GATEWAY_LEVEL3_METHODS_H_

#include "runtime/value.h"

namespace kv {

// CONNECT, method only: selects MYCON (KV_SCC("DATA", "K", "P", "MYCON")),
// connects, sends the socket address and the socket port as data, then the
// veto "CONNECT".
rt::Value QELMIX1();
// SENDDATA, method only: sends VSL3.DATASTR as data, then the veto
// "SENDDATA".
rt::Value QELMIX2();
// DATAARRIVAL, the handler of the veto DATA_ARRIVAL: does nothing.
rt::Value QELMIX3();
// CLOSE: sends the veto "CLOSE", then disconnects.
rt::Value QELMIX4();
// STARTUP, also the server's start resistance: reads the file
// "VETOPATH.TXT" of the current folder whole (the empty text when it cannot
// be read), drops a final end-of-file byte (code 26), trims it (leading
// blanks, tabs, carriage returns and line feeds; trailing blanks, carriage
// returns and line feeds, so that the line break an editor ends the file
// with is not part of the folder), then KV_SVSL("2") and KV_SVSP(that text).
rt::Value QELMIX5();
// SENDVETO, method only: sends VSL3.DATASTR (the veto's name) as data, then
// the veto "SENDVETO".
rt::Value QELMIX7();
// NEW_CONNECTION: when the pending request is a connect (KV_RTCON()), the
// console line "THERE ARE CONNECTION", then KV_ACCCON().
rt::Value QELMIX8();
// MAIN, run once by KV_IPCLI: defines the class VSL3 (no parent, attributes
// "DATA:L:S", methods "SYS_C1\B1") with its class object, runs the method
// STARTUP, and sets VSL3.FEEDBACK and VSL3.MULTISEND to false.
rt::Value QELMIX9();
// LISTEN: selects MYCON, connects, sends the socket address and port as
// data, then the vetos "BIND", "MULTISENDON" or "MULTISENDOFF" and
// "FEEDBACKON" or "FEEDBACKOFF", by VSL3.MULTISEND and VSL3.FEEDBACK. Each
// of those is compared with true: an empty value is not true, and a value
// that is neither empty nor a logical raises the argument error.
rt::Value QELMIX10();

// True while a body above runs, nested bodies included.
bool LevelThreeCodeRuns();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_GATEWAY_LEVEL3_METHODS_H_
