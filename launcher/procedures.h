// The launcher's generated procedures.
//
// MAIN is the start procedure; STARTSERVER, which nothing in the launcher
// calls, would hand its server to the framework's run loop; R5139381072_1 is the code of the
// resistance "Circuits\Main\Main\Main", reached through KV_CALLR; WIN32EVENTS is the code of the
// idle entry "WIN32EVENTS"; CLOSE, BOOK1, BOOK2 and PDF are the actions of the window's four
// buttons. INIT_ORBENTA is the start-up procedure "INIT_ORBENTA$", run once before MAIN and not
// known by name. Each opens its call level under its own name; R5139381072_1 marks the source line
// of each statement, which the error log maps to the visual program's steps from the base line
// kBaseLine.
#ifndef ORBENTA_LAUNCHER_PROCEDURES_H_
#define ORBENTA_LAUNCHER_PROCEDURES_H_

#include "runtime/value.h"

namespace launcher {

// The address of the launcher's only resistance.
inline constexpr char kMainAddress[] = "Circuits\\Main\\Main\\Main";
// The source line the step rows of kMainAddress count from.
inline constexpr int kBaseLine = 53;

// Creates the framework state and fills the error-step tables: one base
// line, one goal and 49 step rows for kMainAddress. Ignores its arguments.
rt::Value INIT_ORBENTA(rt::Args args);

// Creates TRUE and FALSE, the server "Server1", the private SP1 to SP8 from
// the first eight arguments (empty for those not given), the mode flags,
// circuit, branch and resistance "Main", the two registrations and the idle
// entry, then runs kMainAddress through KV_CALLR. Returns only when the
// window's message loop does (the headless kit); in the program every way
// out ends the process inside the window's life.
rt::Value MAIN(rt::Args args);

// MAIN's definitions for the active server: the mode flags, circuit, branch
// and resistance "Main", the registrations of WIN32EVENTS and kMainAddress
// and the idle entry of WIN32EVENTS. Runs nothing.
void DefineMainCircuit();

// Runs the framework's run loop (KV_FIREON) for the active server and
// returns empty when the loop returns, once that server is shut down.
rt::Value STARTSERVER(rt::Args args);

// Defines, centres and activates the window win1 with its picture, two
// labels and four owner-drawn buttons.
rt::Value R5139381072_1(rt::Args args);

// Drains the window messages that are waiting and returns.
rt::Value WIN32EVENTS(rt::Args args);

// Releases win1, which ends the process with exit code 0.
rt::Value CLOSE(rt::Args args);
// Hand "lrnbooks/lrn1.pdf", "lrnbooks/lrn2.pdf" and "pellow/pellow.exe"
// to the shell, owned by the active window, shown maximised; the shell's
// result is not looked at. Each returns empty.
rt::Value BOOK1(rt::Args args);
rt::Value BOOK2(rt::Args args);
rt::Value PDF(rt::Args args);

// Makes the public procedures known by name, MAIN first, so that it is the
// program's start procedure.
void RegisterLauncherProcedures();

}  // namespace launcher

#endif  // ORBENTA_LAUNCHER_PROCEDURES_H_
