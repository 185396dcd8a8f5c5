/*
 * Builds the level-3 client out of ordinary definition verbs, as a program would. The matter,
 * code, veto-and-channel and connection sections run in that order, and each one opens by setting
 * the mode flags KV_FLAG, KV_FLAG2 and KV_FLAG3. Verbs act on the atom, shell, subshell, circuit
 * or branch created most recently, so the call order fixes where each definition lands. Last, the
 * client's call texts are registered against their resistance addresses and MAIN is run.
 */
#include "framework/messaging/gateway/level3_client.h"

#include <vector>

#include "framework/core/layout.h"
#include "framework/core/registry.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/verbs/circuit_verbs.h"
#include "framework/verbs/link_verbs.h"
#include "framework/verbs/matter_verbs.h"

namespace kv {
namespace {

// Upper-cased, unlike the matching address registered in kCode; the server's start-resistance cell
// takes this form.
constexpr char kStartup[] = "CIRCUITS\\SYS_C1\\B1\\STARTUP";

// The client's call texts at their resistances, in the order registered.
constexpr struct {
  // Registered in this order, so the resistance table lists MAIN before LISTEN, unlike kMethods.
  const char* call_text;
  const char* address;
} kCode[] = {
    {"QELMIX1()", "Circuits\\SYS_C1\\B1\\CONNECT"},
    {"QELMIX2()", "Circuits\\SYS_C1\\B1\\SENDDATA"},
    {"QELMIX3()", "Circuits\\SYS_C1\\B1\\DATAARRIVAL"},
    {"QELMIX4()", "Circuits\\SYS_C1\\B1\\CLOSE"},
    {"QELMIX5()", "Circuits\\SYS_C1\\B1\\STARTUP"},
    {"QELMIX7()", "Circuits\\SYS_C1\\B1\\SENDVETO"},
    {"QELMIX8()", "Circuits\\SYS_C1\\B1\\NEW_CONNECTION"},
    {"QELMIX9()", "Circuits\\SYS_C1\\B2\\MAIN"},
    {"QELMIX10()", "Circuits\\SYS_C1\\B1\\LISTEN"},
};

// Created on branch B1 in this order, so they get resistance ids 1 to 8 and MAIN on B2 gets 9.
// This order is also the method list of class VSL3.
constexpr const char* kMethods[] = {"CONNECT", "SENDDATA", "DATAARRIVAL",    "CLOSE",
                                    "STARTUP", "SENDVETO", "NEW_CONNECTION", "LISTEN"};

// Declared with type 1 and empty values in the last subshell made (id 5); MultiSend becomes
// variable 6, after MYCON.
constexpr const char* kAttributes[] = {"Socket_Address", "Socket_Port", "DATASTR", "Feedback",
                                       "MultiSend"};

void SetFlags(double flag, double flag2, double flag3) {
  StateVar(var::kFlag) = flag;
  StateVar(var::kFlag2) = flag2;
  StateVar(var::kFlag3) = flag3;
}

// KV_NEWVAR with three arguments, the value empty: a declaration whose value
// stays empty rather than "NULL".
void NewEmptyVariable(const char* name, double type) {
  KV_NEWVAR(std::vector<rt::Value>{name, type, rt::Value()});
}

// The atom DATA: shell K with the subshells of the channels and of MYCON,
// and shell L, whose subshell S declares the attributes of VSL3.
void DefineMatter() {
  SetFlags(flag_mode::kMatter, flag_mode::kDefine, 1);
  KV_NEWATOM("DATA");
  KV_NEWSHELL("K");
  KV_NEWSUBSHELL("S");
  KV_NEWSUBSHELL("P");
  // Declared right after P is created, so MYCON lands in P (subshell 2) rather than in S.
  NewEmptyVariable("MYCON", 1);
  KV_NEWSUBSHELL("D");
  KV_NEWSUBSHELL("F");
  KV_NEWSHELL("L");
  // A second S, under L: subshell ids run on across shells, so this one is 5.
  KV_NEWSUBSHELL("S");
  for (const char* attribute : kAttributes) NewEmptyVariable(attribute, 1);
}

// The start resistance, circuit SYS_C1 and its branches.
void DefineCode() {
  SetFlags(flag_mode::kMatterClosed, 3, flag_mode::kCodeSection);
  SetServerCell(server_row::kStartResistance, kStartup);
  KV_NEWCIRCUIT("SYS_C1");
  KV_NEWBRANCH("B1");
  KV_BPATO(0);
  for (const char* method : kMethods) KV_NRESIS(method);
  KV_NEWBRANCH("B2");
  KV_BPATO(0);
  KV_NRESIS("MAIN");
}

void DefineVetoAndChannels() {
  // Only KV_FLAG3 changes here; KV_FLAG 4 and KV_FLAG2 3 from the code section stay.
  StateVar(var::kFlag3) = flag_mode::kVetoSection;
  KV_NEWVETO("DATA_ARRIVAL");
  KV_VTYPE("GENERAL");
  // In this section the circuit, branch and resistance verbs name the veto's handler, and the
  // circuit table keeps its single row.
  KV_NEWCIRCUIT("SYS_C1");
  KV_NEWBRANCH("B1");
  KV_NRESIS("DATAARRIVAL");
  KV_NEWCHANNEL("MY_INPUT_CHANNEL");
  KV_CHTYPE("Input");
  // Here the atom, shell and subshell verbs set the channel's names; no second atom DATA is
  // created.
  KV_NEWATOM("DATA");
  KV_NEWSHELL("K");
  KV_NEWSUBSHELL("S");
  KV_NEWCHANNEL("MY_OUTPUT_CHANNEL");
  KV_CHTYPE("Output");
  KV_NEWATOM("DATA");
  KV_NEWSHELL("K");
  KV_NEWSUBSHELL("D");
}

void DefineConnection() {
  StateVar(var::kFlag3) = flag_mode::kConnectionSection;
  KV_NEWCONNECTION("MYCON");
  KV_CONTYPE(1);
  // The number picks the field: 1 is the input channel, 2 the output channel, and 8 (below) the
  // variable name that follows the atom, shell and subshell names.
  KV_CONSET("MY_INPUT_CHANNEL", 1);
  KV_CONSET("MY_OUTPUT_CHANNEL", 2);
  KV_NEWATOM("DATA");
  KV_NEWSHELL("K");
  KV_NEWSUBSHELL("P");
  KV_CONSET("MYCON", 8);
  // Makes {'TCPIP'} the connection's target list.
  KV_CONSERVER("TCPIP");
}

}  // namespace

rt::Value KV_L3STARTUP() { return KV_IPCLI(); }

rt::Value KV_IPCLI() {
  DefineMatter();
  DefineCode();
  DefineVetoAndChannels();
  DefineConnection();
  // Registers the call texts in kCode order, after all the definitions have been made.
  for (const auto& code : kCode) KV_NEWR(code.call_text, code.address);
  // Runs last, once MAIN's address has a registered call text. A second build appends a second set
  // of rows, giving 18 resistances after two starts.
  KV_CALLR("Circuits\\SYS_C1\\B2\\MAIN");
  return rt::Value();
}

}  // namespace kv
