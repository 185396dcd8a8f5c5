/*
 * Binds each framework function to its call name in the run time's procedure table, then installs
 * the level-2 message queue and the level-3 routing. The run time calls every procedure with one
 * argument list. The adapter templates below spread that list into the positional parameters of a
 * function taking a fixed number of const rt::Value references. Each instantiation is an ordinary
 * function with its target fixed as a template argument, so the table holds plain procedure
 * pointers and no state. Cursor functions over vessel and reaction lists come from OverList with a
 * cursor operation and a list selector instead.
 */
#include "framework/procedures.h"

#include "framework/circuits/cursors.h"
#include "framework/circuits/fire_controls.h"
#include "framework/circuits/idle.h"
#include "framework/circuits/nets.h"
#include "framework/circuits/run_loop.h"
#include "framework/circuits/system_hooks.h"
#include "framework/circuits/vessels.h"
#include "framework/core/counters.h"
#include "framework/core/registry.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "framework/messaging/channels.h"
#include "framework/messaging/gateway/level3_access.h"
#include "framework/messaging/gateway/level3_client.h"
#include "framework/messaging/gateway/level3_methods.h"
#include "framework/messaging/gateway/level3_routing.h"
#include "framework/messaging/message_poll.h"
#include "framework/messaging/messaging_noops.h"
#include "framework/messaging/messaging_receiving.h"
#include "framework/messaging/messaging_sends.h"
#include "framework/messaging/queue/message_queue.h"
#include "framework/messaging/queue/queue_connections.h"
#include "framework/messaging/queue/shared_tables.h"
#include "framework/messaging/server_level.h"
#include "framework/objects/class_specs.h"
#include "framework/objects/classes.h"
#include "framework/objects/dotted_walk.h"
#include "framework/store/domain_cursor.h"
#include "framework/store/electron_domain.h"
#include "framework/store/electron_stack.h"
#include "framework/store/id_lists.h"
#include "framework/store/marks_and_copies.h"
#include "framework/store/selection.h"
#include "framework/store/subshell_loading.h"
#include "framework/verbs/circuit_verbs.h"
#include "framework/verbs/link_verbs.h"
#include "framework/verbs/matter_verbs.h"
#include "framework/verbs/vessel_verbs.h"
#include "framework/virtual_files/virtual_files.h"
#include "runtime/procedures.h"

namespace kv {
namespace {

// Ignores the argument list entirely: any arguments a call text passes to, say, KV_ON are dropped
// here and the function runs with none.
template <rt::Value (*kFunction)()>
rt::Value NoArguments(rt::Args) {
  return kFunction();
}

// Reads position 0 only; a call passing (a, b) to KV_GRFUNC gives it a, and b is dropped.
template <rt::Value (*kFunction)(const rt::Value&)>
rt::Value OneArgument(rt::Args args) {
  return kFunction(args[0]);
}

// Positions 0 and 1 become the first and second parameter in that order; KV_SELECT(a, b) in a call
// text arrives as KV_SELECT(args[0], args[1]).
template <rt::Value (*kFunction)(const rt::Value&, const rt::Value&)>
rt::Value TwoArguments(rt::Args args) {
  return kFunction(args[0], args[1]);
}

// Used by the three-parameter functions, among them KV_NEWSERVER, KV_SASER, KV_COPYTA, KV_MOVETA
// and KV_DSAP; positions 0, 1 and 2 map onto the parameters in order.
template <rt::Value (*kFunction)(const rt::Value&, const rt::Value&, const rt::Value&)>
rt::Value ThreeArguments(rt::Args args) {
  return kFunction(args[0], args[1], args[2]);
}

// Used by KV_SYSADD, KV_SYSDEL, KV_ADDMARK, KV_SCC and KV_NCLASS; the four positions keep their
// order.
template <rt::Value (*kFunction)(const rt::Value&, const rt::Value&, const rt::Value&,
                                 const rt::Value&)>
rt::Value FourArguments(rt::Args args) {
  return kFunction(args[0], args[1], args[2], args[3]);
}

// Used in the table below only by KV_ACOPYTA and KV_AMOVETA, the six-parameter forms of the copy
// and move beside the three-parameter KV_COPYTA and KV_MOVETA.
template <rt::Value (*kFunction)(const rt::Value&, const rt::Value&, const rt::Value&,
                                 const rt::Value&, const rt::Value&, const rt::Value&)>
rt::Value SixArguments(rt::Args args) {
  return kFunction(args[0], args[1], args[2], args[3], args[4], args[5]);
}

// Used in the table below only by KV_NVDF, which takes all seven positions in order.
template <rt::Value (*kFunction)(const rt::Value&, const rt::Value&, const rt::Value&,
                                 const rt::Value&, const rt::Value&, const rt::Value&,
                                 const rt::Value&)>
rt::Value SevenArguments(rt::Args args) {
  return kFunction(args[0], args[1], args[2], args[3], args[4], args[5], args[6]);
}

}  // namespace

void RegisterFrameworkProcedures() {
  // Each entry pairs the name a call text uses, spelled exactly as the run time will look it up,
  // with the procedure it invokes; most procedures are an adapter instantiation, KV_NEWVAR is
  // registered as it stands because it reads the argument list itself, and the list-cursor
  // functions are OverList instantiations.
  const struct {
    const char* name;
    rt::Procedure procedure;
  } kProcedures[] = {
      {"KV_ON", NoArguments<KV_ON>},
      {"KV_NEWSERVER", ThreeArguments<KV_NEWSERVER>},
      {"KV_AC", NoArguments<KV_AC>},
      {"KV_SC", NoArguments<KV_SC>},
      {"KV_SSC", NoArguments<KV_SSC>},
      {"KV_EC", NoArguments<KV_EC>},
      {"KV_VC", NoArguments<KV_VC>},
      {"KV_RC", NoArguments<KV_RC>},
      {"KV_CC", NoArguments<KV_CC>},
      {"KV_BC", NoArguments<KV_BC>},
      {"KV_RESC", NoArguments<KV_RESC>},
      {"KV_VETOSC", NoArguments<KV_VETOSC>},
      {"KV_CHC", NoArguments<KV_CHC>},
      {"KV_CONC", NoArguments<KV_CONC>},
      {"KV_NEWR", TwoArguments<KV_NEWR>},
      {"KV_GRFUNC", OneArgument<KV_GRFUNC>},
      {"KV_CALLR", OneArgument<KV_CALLR>},
      {"KV_ADDRES", OneArgument<KV_ADDRES>},
      {"KV_DOEVENTS", NoArguments<KV_DOEVENTS>},
      {"KV_SLEEPT", OneArgument<KV_SLEEPT>},
      {"KV_NEWATOM", OneArgument<KV_NEWATOM>},
      {"KV_NEWSHELL", OneArgument<KV_NEWSHELL>},
      {"KV_NEWSUBSHELL", OneArgument<KV_NEWSUBSHELL>},
      {"KV_NEWVAR", KV_NEWVAR},
      {"KV_NEWVESSEL", OneArgument<KV_NEWVESSEL>},
      {"KV_NEWREACTION", OneArgument<KV_NEWREACTION>},
      {"KV_NEWRITEM", TwoArguments<KV_NEWRITEM>},
      {"KV_NEWCIRCUIT", OneArgument<KV_NEWCIRCUIT>},
      {"KV_MRESIS", OneArgument<KV_MRESIS>},
      {"KV_MSWITCH", OneArgument<KV_MSWITCH>},
      {"KV_NEWBRANCH", OneArgument<KV_NEWBRANCH>},
      {"KV_BPATO", OneArgument<KV_BPATO>},
      {"KV_BSWITCH", OneArgument<KV_BSWITCH>},
      {"KV_NRESIS", OneArgument<KV_NRESIS>},
      {"KV_NEWVETO", OneArgument<KV_NEWVETO>},
      {"KV_VTYPE", OneArgument<KV_VTYPE>},
      {"KV_NEWCHANNEL", OneArgument<KV_NEWCHANNEL>},
      {"KV_CHTYPE", OneArgument<KV_CHTYPE>},
      {"KV_NEWCONNECTION", OneArgument<KV_NEWCONNECTION>},
      {"KV_CONTYPE", OneArgument<KV_CONTYPE>},
      {"KV_CONSET", TwoArguments<KV_CONSET>},
      {"KV_CONSERVER", OneArgument<KV_CONSERVER>},
      {"KV_SELECT", TwoArguments<KV_SELECT>},
      {"KV_GAAN", NoArguments<KV_GAAN>},
      {"KV_GASN", NoArguments<KV_GASN>},
      {"KV_GASSN", NoArguments<KV_GASSN>},
      // Vessels and reactions: opening, activation, and the cursor rule over their five lists.
      {"KV_OVESSEL", OneArgument<KV_OVESSEL>},
      {"KV_CVESSEL", NoArguments<KV_CVESSEL>},
      {"KV_SAA", NoArguments<KV_SAA>},
      {"KV_AR", OneArgument<KV_AR>},
      {"KV_UNAR", NoArguments<KV_UNAR>},
      {"KV_GTFAA", OverList<CursorFirst, cursor_list::kVesselAtoms>},
      {"KV_GTLAA", OverList<CursorLast, cursor_list::kVesselAtoms>},
      {"KV_GTNAA", OverList<CursorNext, cursor_list::kVesselAtoms>},
      {"KV_GTPAA", OverList<CursorPrevious, cursor_list::kVesselAtoms>},
      {"KV_ANAME", OverList<CursorName, cursor_list::kVesselAtoms>},
      {"KV_AACOUNT", OverList<ListCount, cursor_list::kVesselAtoms>},
      {"KV_GRVC", OverList<ListCount, cursor_list::kReactionVessels>},
      {"KV_GRAC", OverList<ListCount, cursor_list::kReactionAtoms>},
      {"KV_GRSC", OverList<ListCount, cursor_list::kReactionShells>},
      {"KV_GRSSC", OverList<ListCount, cursor_list::kReactionSubshells>},
      {"KV_GRVN", OverList<CursorName, cursor_list::kReactionVessels>},
      {"KV_GRAN", OverList<CursorName, cursor_list::kReactionAtoms>},
      {"KV_GRSN", OverList<CursorName, cursor_list::kReactionShells>},
      {"KV_GRSSN", OverList<CursorName, cursor_list::kReactionSubshells>},
      {"KV_RGTFV", OverList<CursorFirst, cursor_list::kReactionVessels>},
      {"KV_RGTLV", OverList<CursorLast, cursor_list::kReactionVessels>},
      {"KV_RGTNV", OverList<CursorNext, cursor_list::kReactionVessels>},
      {"KV_RGTPV", OverList<CursorPrevious, cursor_list::kReactionVessels>},
      {"KV_RGTFA", OverList<CursorFirst, cursor_list::kReactionAtoms>},
      {"KV_RGTLA", OverList<CursorLast, cursor_list::kReactionAtoms>},
      {"KV_RGTNA", OverList<CursorNext, cursor_list::kReactionAtoms>},
      {"KV_RGTPA", OverList<CursorPrevious, cursor_list::kReactionAtoms>},
      {"KV_RGTFS", OverList<CursorFirst, cursor_list::kReactionShells>},
      {"KV_RGTLS", OverList<CursorLast, cursor_list::kReactionShells>},
      {"KV_RGTNS", OverList<CursorNext, cursor_list::kReactionShells>},
      {"KV_RGTPS", OverList<CursorPrevious, cursor_list::kReactionShells>},
      {"KV_RGTFSS", OverList<CursorFirst, cursor_list::kReactionSubshells>},
      {"KV_RGTLSS", OverList<CursorLast, cursor_list::kReactionSubshells>},
      {"KV_RGTNSS", OverList<CursorNext, cursor_list::kReactionSubshells>},
      {"KV_RGTPSS", OverList<CursorPrevious, cursor_list::kReactionSubshells>},
      // Server types, nets and system-event hooks.
      {"KV_SERTYPE", NoArguments<KV_SERTYPE>},
      {"KV_SERNAME", NoArguments<KV_SERNAME>},
      {"KV_SEREIGEN", NoArguments<KV_SEREIGEN>},
      {"KV_SYSWORK", NoArguments<KV_SYSWORK>},
      {"KV_SNEWNET", NoArguments<KV_SNEWNET>},
      {"KV_SASER", ThreeArguments<KV_SASER>},
      {"KV_GETNETNAME", NoArguments<KV_GETNETNAME>},
      {"KV_GETNETTYPE", NoArguments<KV_GETNETTYPE>},
      {"KV_SRDATA", NoArguments<KV_SRDATA>},
      {"KV_SRCODE", NoArguments<KV_SRCODE>},
      {"KV_SRVETO", NoArguments<KV_SRVETO>},
      {"KV_SYSADD", FourArguments<KV_SYSADD>},
      {"KV_SYSDEL", FourArguments<KV_SYSDEL>},
      {"KV_SYSRUN", OneArgument<KV_SYSRUN>},
      {"KV_SYSON", NoArguments<KV_SYSON>},
      {"KV_SYSOFF", NoArguments<KV_SYSOFF>},
      {"KV_SYSSTATUS", NoArguments<KV_SYSSTATUS>},
      {"KV_SFON", NoArguments<KV_SFON>},
      {"KV_SFOFF", NoArguments<KV_SFOFF>},
      {"KV_SETDS", OneArgument<KV_SETDS>},
      {"KV_SETCS", OneArgument<KV_SETCS>},
      {"KV_SETVS", OneArgument<KV_SETVS>},
      {"KV_SETSS", OneArgument<KV_SETSS>},
      // The variable store's working set: loading, the electron domain, id lists, marks, copies.
      {"KV_LOADSUBSHELL", NoArguments<KV_LOADSUBSHELL>},
      {"KV_UPLOADSUBSHELL", NoArguments<KV_UPLOADSUBSHELL>},
      {"KV_CNELE", TwoArguments<KV_CNELE>},
      {"KV_SETDOMAIN", OneArgument<KV_SETDOMAIN>},
      {"KV_CLOSEDOMAIN", NoArguments<KV_CLOSEDOMAIN>},
      {"KV_ENUM", NoArguments<KV_ENUM>},
      {"KV_AEC", NoArguments<KV_AEC>},
      {"KV_EID", NoArguments<KV_EID>},
      {"KV_ENAME", NoArguments<KV_ENAME>},
      {"KV_EVALUE", NoArguments<KV_EVALUE>},
      {"KV_SEVALUE", OneArgument<KV_SEVALUE>},
      {"KV_GTFE", NoArguments<KV_GTFE>},
      {"KV_GTLE", NoArguments<KV_GTLE>},
      {"KV_GTNE", NoArguments<KV_GTNE>},
      {"KV_GTPE", NoArguments<KV_GTPE>},
      {"KV_DAE", NoArguments<KV_DAE>},
      {"KV_DAAE", NoArguments<KV_DAAE>},
      {"KV_OEL", OneArgument<KV_OEL>},
      {"KV_CEL", NoArguments<KV_CEL>},
      {"KV_AETL", NoArguments<KV_AETL>},
      {"KV_DEFL", NoArguments<KV_DEFL>},
      {"KV_PUSH", OneArgument<KV_PUSH>},
      {"KV_POP", NoArguments<KV_POP>},
      {"KV_FRONT", NoArguments<KV_FRONT>},
      {"KV_ADDMARK", FourArguments<KV_ADDMARK>},
      {"KV_COPYTA", ThreeArguments<KV_COPYTA>},
      {"KV_ACOPYTA", SixArguments<KV_ACOPYTA>},
      {"KV_MOVETA", ThreeArguments<KV_MOVETA>},
      {"KV_AMOVETA", SixArguments<KV_AMOVETA>},
      // Messaging between servers: sends, the receiving side, channels and the server level.
      {"KV_SCC", FourArguments<KV_SCC>},
      {"KV_CCONNECT", NoArguments<KV_CCONNECT>},
      {"KV_CSV", OneArgument<KV_CSV>},
      {"KV_CSD", OneArgument<KV_CSD>},
      {"KV_CDISCONNECT", NoArguments<KV_CDISCONNECT>},
      {"KV_CONACC", NoArguments<KV_CONACC>},
      {"KV_RTCON", NoArguments<KV_RTCON>},
      {"KV_RTSD", NoArguments<KV_RTSD>},
      {"KV_RTSV", NoArguments<KV_RTSV>},
      {"KV_RVNAME", NoArguments<KV_RVNAME>},
      {"KV_GSSNAME", NoArguments<KV_GSSNAME>},
      {"KV_GSSTYPE", NoArguments<KV_GSSTYPE>},
      {"KV_GSSEV", NoArguments<KV_GSSEV>},
      {"KV_ACCCON", NoArguments<KV_ACCCON>},
      {"KV_REFCON", NoArguments<KV_REFCON>},
      {"KV_RECVETO", OneArgument<KV_RECVETO>},
      {"KV_SENVETO", OneArgument<KV_SENVETO>},
      {"KV_SICH", OneArgument<KV_SICH>},
      {"KV_OPCH", OneArgument<KV_OPCH>},
      {"KV_CLOSECH", NoArguments<KV_CLOSECH>},
      {"KV_CLEARCH", NoArguments<KV_CLEARCH>},
      {"KV_SVSL", OneArgument<KV_SVSL>},
      {"KV_GVSL", NoArguments<KV_GVSL>},
      {"KV_SVSP", OneArgument<KV_SVSP>},
      {"KV_GVSP", NoArguments<KV_GVSP>},
      {"KV_CBT", NoArguments<KV_CBT>},
      {"KV_CET", NoArguments<KV_CET>},
      {"KV_CSIC", NoArguments<KV_CSIC>},
      {"KV_CSOC", NoArguments<KV_CSOC>},
      {"KV_GVDEC", NoArguments<KV_GVDEC>},
      {"KV_CCPF", ThreeArguments<KV_CCPF>},
      {"KV_CCGF", ThreeArguments<KV_CCGF>},
      // Classes and objects.
      {"KV_NCLASS", FourArguments<KV_NCLASS>},
      {"KV_NOBJECT", TwoArguments<KV_NOBJECT>},
      {"KV_WITHOBJ", OneArgument<KV_WITHOBJ>},
      {"KV_EWITHOBJECT", NoArguments<KV_EWITHOBJECT>},
      {"KV_DELCLASS", OneArgument<KV_DELCLASS>},
      {"KV_DELOBJECT", OneArgument<KV_DELOBJECT>},
      {"KV_OOP2", OneArgument<KV_OOP2>},
      {"KV_OOP1", TwoArguments<KV_OOP1>},
      {"KV_HOOP1", TwoArguments<KV_HOOP1>},
      {"KV_HOOP2", OneArgument<KV_HOOP2>},
      {"KV_HOOP3", OneArgument<KV_HOOP3>},
      {"KV_CASMETHOD", NoArguments<KV_CASMETHOD>},
      // The run loop, its firing controls and the message poll it makes.
      {"KV_FIREON", NoArguments<KV_FIREON>},
      {"KV_CVSER", NoArguments<KV_CVSER>},
      {"KV_SHUTDOWN", NoArguments<KV_SHUTDOWN>},
      {"KV_RESTART", NoArguments<KV_RESTART>},
      {"KV_SDDOWN", NoArguments<KV_SDDOWN>},
      {"KV_SDUP", NoArguments<KV_SDUP>},
      {"KV_SDDU", NoArguments<KV_SDDU>},
      {"KV_SDUD", NoArguments<KV_SDUD>},
      {"KV_SMSR", OneArgument<KV_SMSR>},
      {"KV_WCIRCUIT", OneArgument<KV_WCIRCUIT>},
      {"KV_EWCIRCUIT", NoArguments<KV_EWCIRCUIT>},
      {"KV_SMRES", OneArgument<KV_SMRES>},
      {"KV_SMSON", NoArguments<KV_SMSON>},
      {"KV_SMSOFF", NoArguments<KV_SMSOFF>},
      {"KV_WBRANCH", OneArgument<KV_WBRANCH>},
      {"KV_EWBRANCH", NoArguments<KV_EWBRANCH>},
      {"KV_SSON", NoArguments<KV_SSON>},
      {"KV_SSOFF", NoArguments<KV_SSOFF>},
      {"KV_SPARALLEL", OneArgument<KV_SPARALLEL>},
      {"KV_GBSS", NoArguments<KV_GBSS>},
      {"KV_GPARALLEL", NoArguments<KV_GPARALLEL>},
      {"KV_GACIRCUIT", NoArguments<KV_GACIRCUIT>},
      {"KV_GABRANCH", NoArguments<KV_GABRANCH>},
      {"KV_GARES", NoArguments<KV_GARES>},
      {"KV_MEFIREON", NoArguments<KV_MEFIREON>},
      {"KV_REPSTART", NoArguments<KV_REPSTART>},
      {"KV_REPEND", NoArguments<KV_REPEND>},
      {"KV_SIC", OneArgument<KV_SIC>},
      // The level-3 client: its set-up, its code, the access points and its own operations.
      {"KV_L3STARTUP", NoArguments<KV_L3STARTUP>},
      {"KV_IPCLI", NoArguments<KV_IPCLI>},
      {"QELMIX1", NoArguments<QELMIX1>},
      {"QELMIX2", NoArguments<QELMIX2>},
      {"QELMIX3", NoArguments<QELMIX3>},
      {"QELMIX4", NoArguments<QELMIX4>},
      {"QELMIX5", NoArguments<QELMIX5>},
      {"QELMIX7", NoArguments<QELMIX7>},
      {"QELMIX8", NoArguments<QELMIX8>},
      {"QELMIX9", NoArguments<QELMIX9>},
      {"QELMIX10", NoArguments<QELMIX10>},
      {"KV_DSAP", ThreeArguments<KV_DSAP>},
      {"KV_SSAP", OneArgument<KV_SSAP>},
      {"KV_STARTBIND", NoArguments<KV_STARTBIND>},
      {"KV_ENDBIND", NoArguments<KV_ENDBIND>},
      {"KV_L3CON", NoArguments<KV_L3CON>},
      {"KV_L3DIS", NoArguments<KV_L3DIS>},
      {"KV_L3SD", OneArgument<KV_L3SD>},
      {"KV_L3SV", OneArgument<KV_L3SV>},
      // Virtual data files: the registry, opening, the record cursor, records and the search.
      {"KV_NVDF", SevenArguments<KV_NVDF>},
      {"KV_OVDF", OneArgument<KV_OVDF>},
      {"KV_CVDF", NoArguments<KV_CVDF>},
      {"KV_GAVDFNAME", NoArguments<KV_GAVDFNAME>},
      {"KV_GAANUM", NoArguments<KV_GAANUM>},
      {"KV_SAREA", OneArgument<KV_SAREA>},
      {"KV_ADDNR", NoArguments<KV_ADDNR>},
      {"KV_DELTR", NoArguments<KV_DELTR>},
      {"KV_GOTOFR", NoArguments<KV_GOTOFR>},
      {"KV_GOTOLR", NoArguments<KV_GOTOLR>},
      {"KV_GOTONR", NoArguments<KV_GOTONR>},
      {"KV_GOTOPR", NoArguments<KV_GOTOPR>},
      {"KV_GRN", NoArguments<KV_GRN>},
      {"KV_GRC", NoArguments<KV_GRC>},
      {"KV_LR", NoArguments<KV_LR>},
      {"KV_UR", NoArguments<KV_UR>},
      {"KV_SEARABOUT", OneArgument<KV_SEARABOUT>},
      {"KV_SEAROTHER", NoArguments<KV_SEAROTHER>},
      {"KV_TAR", NoArguments<KV_TAR>},
      // The shared tables and the message queue of server level 2.
      {"KV_OVFILE", OneArgument<KV_OVFILE>},
      {"KV_CVFILE", NoArguments<KV_CVFILE>},
      {"KV_VSL2ICA", OneArgument<KV_VSL2ICA>},
      {"KV_VSL2DFCA", OneArgument<KV_VSL2DFCA>},
  };
  // Registers in table order; the groups in the table follow the framework's headers included
  // above.
  for (const auto& entry : kProcedures) rt::RegisterProcedure(entry.name, entry.procedure);
  // Each sets seams of its own: the sends offer a request to the level-3
  // client first, then give it to the queue.
  InstallMessageQueue();
  // Both installs run after every procedure is registered, the queue before the routing, so the
  // routing's offer is set up on top of a queue that is already in place.
  InstallLevelThreeRouting();
}

}  // namespace kv
