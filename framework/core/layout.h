// Cell numbers of the framework's records and table rows, and the names of the
// public variables that hold them.
//
// Every framework table is an array of fixed-position rows; cells are 1-based
// and the numbers below are what generated programs, the error handler and
// the framework itself use. Do not change them: programs that assign cells by
// number depend on them.
#ifndef ORBENTA_FRAMEWORK_CORE_LAYOUT_H_
#define ORBENTA_FRAMEWORK_CORE_LAYOUT_H_

#include <cstddef>

namespace kv {

// The name of one public variable of the framework. Only kv::var makes
// them, each once: the framework knows a variable by the address of its one
// VarName (StateVar keeps what it found under that address, table watches
// count changes under it), so a VarName can neither be made elsewhere nor
// copied, and a name in a reused buffer cannot stand for a variable.
class VarName {
 public:
  VarName(const VarName&) = delete;
  VarName& operator=(const VarName&) = delete;

  // The variable's name as generated programs write it.
  constexpr const char* text() const { return text_; }

 private:
  friend struct var;
  static constexpr size_t kCapacity = 16;

  template <size_t kLength>
  consteval explicit VarName(const char (&text)[kLength]) {
    static_assert(kLength <= kCapacity, "a framework variable name fits in a VarName");
    for (size_t at = 0; at < kLength; ++at) text_[at] = text[at];
  }

  char text_[kCapacity] = {};
};

// The public named variables created by KV_ON, in creation order. A struct,
// read as a namespace, so that it alone can make a VarName.
struct var {
  static constexpr VarName kVisible{"KV_VISIBLE"};
  static constexpr VarName kServers{"KV_SERVERS"};
  static constexpr VarName kActiveServer{"KV_AS"};
  static constexpr VarName kFlag{"KV_FLAG"};
  static constexpr VarName kFlag2{"KV_FLAG2"};
  static constexpr VarName kFlag3{"KV_FLAG3"};
  static constexpr VarName kResistances{"KV_RESISTANCES"};
  static constexpr VarName kAtoms{"KV_ATOMS"};
  static constexpr VarName kShells{"KV_SHELLS"};
  static constexpr VarName kSubshells{"KV_SUBSHELLS"};
  static constexpr VarName kVars{"KV_VARS"};
  static constexpr VarName kVessels{"KV_VESSELS"};
  static constexpr VarName kVesselAtoms{"KV_VSATOMS"};
  static constexpr VarName kReactions{"KV_REACTIONS"};
  static constexpr VarName kReactionItems{"KV_RITEMS"};
  static constexpr VarName kCircuits{"KV_CIRCUITS"};
  static constexpr VarName kBranches{"KV_BRANCHES"};
  static constexpr VarName kRes{"KV_RES"};
  static constexpr VarName kVetos{"KV_VETOS"};
  static constexpr VarName kChannels{"KV_CHANNELS"};
  static constexpr VarName kConnections{"KV_CONNECTIONS"};
  static constexpr VarName kSysmem{"KV_SYSMEM"};
  static constexpr VarName kSystemHooks{"KV_KVSYS"};
  static constexpr VarName kNets{"KV_NETS"};
  static constexpr VarName kVirtualFiles{"KV_VDFSA"};
  static constexpr VarName kAreas{"KV_AREAS"};
  static constexpr VarName kIdle{"KV_IDLE"};
  static constexpr VarName kClasses{"KV_CLASSES"};
  static constexpr VarName kObjects{"KV_OBJECTS"};
  static constexpr VarName kServiceAccessPoints{"KV_SAP"};
  static constexpr VarName kEsRes{"KV_ESRES"};
  static constexpr VarName kEsGoal{"KV_ESGOAL"};
  static constexpr VarName kEsStep{"KV_ESSTEP"};
};

// The values of the mode flags that the definition verbs test. Generated code
// assigns the flags; the framework only reads them.
namespace flag_mode {
// KV_FLAG
inline constexpr int kMatter = 1;         // atoms, shells, subshells, electrons
inline constexpr int kVesselFilling = 2;  // KV_NEWATOM adds to the last vessel
inline constexpr int kMatterClosed = 4;   // this and above: matter verbs define nothing
// KV_FLAG2
inline constexpr int kDefine = 1;         // vessels and atoms are defined
inline constexpr int kReactionItems = 2;  // items are added to the last reaction
// KV_FLAG3
inline constexpr int kCodeSection = 2;        // circuits, branches, resistances
inline constexpr int kVetoSection = 3;        // vetos and channels
inline constexpr int kConnectionSection = 4;  // connections
}  // namespace flag_mode

// KV_SYSMEM, the framework's working record. Cells that start as the number 0
// and later hold a name or a logical (1-3, 6, 18-22) read 0 as "not set".
namespace sysmem {
inline constexpr int kActiveAtom = 1;
inline constexpr int kActiveShell = 2;
inline constexpr int kActiveSubshell = 3;
inline constexpr int kElectronDomain = 4;  // list of KV_VARS row indexes
inline constexpr int kDomainCursor = 5;    // position in the domain, 0 = none
inline constexpr int kIdListName = 6;
inline constexpr int kVdfName = 7;
inline constexpr int kAreaNumber = 8;
inline constexpr int kVdfFields = 9;
inline constexpr int kVdfDetailsAtom = 10;
inline constexpr int kVdfDetailsShell = 11;
inline constexpr int kVdfDetailsSubshell = 12;
inline constexpr int kVdfRecordCursor = 13;
inline constexpr int kVdfRecordCount = 14;
inline constexpr int kVdfDataAtom = 15;
inline constexpr int kVdfDataShell = 16;
inline constexpr int kVdfDataSubshell = 17;
inline constexpr int kSearchResult = 18;
inline constexpr int kSearchCondition = 19;
inline constexpr int kFiringCircuit = 20;
inline constexpr int kFiringBranch = 21;
inline constexpr int kFiringResistance = 22;
inline constexpr int kSelectedConnection = 23;
inline constexpr int kPeerNames = 24;
inline constexpr int kSourceServerName = 25;
inline constexpr int kSourceServerType = 26;
inline constexpr int kSourceServerEigenvalue = 27;
inline constexpr int kServerLevel = 28;  // 1 in process, 2 shared tables
inline constexpr int kSharedFolder = 29;
inline constexpr int kSystemEventsOn = 30;
inline constexpr int kNewNetType = 31;
inline constexpr int kCurrentNet = 32;
inline constexpr int kHookResult = 33;
inline constexpr int kStartFunction1 = 34;
inline constexpr int kStartFunction2 = 35;
inline constexpr int kStartFunction3 = 36;
inline constexpr int kStartFunction4 = 37;
inline constexpr int kSavedAlias = 38;  // user's work area around the poll
inline constexpr int kSavedRecord = 39;
inline constexpr int kSharedTableOpen = 40;
inline constexpr int kSharedTableAlias = 41;
inline constexpr int kInsidePoll = 42;
inline constexpr int kLevel3On = 43;
inline constexpr int kLevel3Linked = 44;
inline constexpr int kVesselAtomNames = 45;
inline constexpr int kVesselAtomCursor = 46;
inline constexpr int kReactionVessels = 47;
inline constexpr int kReactionAtoms = 48;
inline constexpr int kReactionShells = 49;
inline constexpr int kReactionSubshells = 50;
inline constexpr int kReactionVesselCursor = 51;
inline constexpr int kReactionAtomCursor = 52;
inline constexpr int kReactionShellCursor = 53;
inline constexpr int kReactionSubshellCursor = 54;
inline constexpr int kCellCount = 54;
}  // namespace sysmem

// SERVER_ROW, one row of KV_SERVERS. Cells 4-15 are identifier counters: the
// last id handed out, which only grows.
namespace server_row {
inline constexpr int kName = 1;
inline constexpr int kType = 2;
inline constexpr int kEigenvalue = 3;
inline constexpr int kAtomCounter = 4;
inline constexpr int kShellCounter = 5;
inline constexpr int kSubshellCounter = 6;
inline constexpr int kElectronCounter = 7;
inline constexpr int kVesselCounter = 8;
inline constexpr int kReactionCounter = 9;
inline constexpr int kCircuitCounter = 10;
inline constexpr int kBranchCounter = 11;
inline constexpr int kResistanceCounter = 12;
inline constexpr int kVetoCounter = 13;
inline constexpr int kChannelCounter = 14;
inline constexpr int kConnectionCounter = 15;
inline constexpr int kShutdown = 16;
inline constexpr int kRestart = 17;
inline constexpr int kFireDirection = 18;
inline constexpr int kWorkingCircuit = 19;
inline constexpr int kWorkingBranch = 20;
inline constexpr int kInputChannel = 21;
inline constexpr int kConnectionAccepted = 22;
inline constexpr int kReceiveVeto = 23;
inline constexpr int kSendVeto = 24;
inline constexpr int kRequestType = 25;
inline constexpr int kReceivedVeto = 26;
inline constexpr int kPollMark = 27;
inline constexpr int kPendingConnect = 28;
inline constexpr int kAcceptedConnections = 29;
inline constexpr int kCurrentConnection = 30;
inline constexpr int kFirstPoll = 31;
inline constexpr int kStartResistance = 32;
inline constexpr int kClassCounter = 33;
inline constexpr int kObjectCounter = 34;
inline constexpr int kWithObjectName = 35;
inline constexpr int kWithObjectNumber = 36;
inline constexpr int kRunningAsMethod = 37;
inline constexpr int kMethodObjectName = 38;
inline constexpr int kCellCount = 38;
inline constexpr int kRequestConnect = 1;  // values of kRequestType
inline constexpr int kRequestData = 2;
inline constexpr int kRequestVeto = 3;
}  // namespace server_row

// The values of server cell 18, the fire direction. The alias runs the
// descending pass alone, as kDescending does; any other value fires nothing.
namespace fire_direction {
inline constexpr int kAscending = 1;
inline constexpr int kDescending = 2;
inline constexpr int kAscendingThenDescending = 3;
inline constexpr int kDescendingAlias = 4;
}  // namespace fire_direction

// "server" cells hold the value of KV_AS when the row was created.

namespace code_row {  // KV_RESISTANCES
inline constexpr int kServer = 1;
inline constexpr int kCallText = 2;
inline constexpr int kAddress = 3;
inline constexpr int kCellCount = 3;
}  // namespace code_row

namespace atom_row {  // KV_ATOMS
inline constexpr int kServer = 1;
inline constexpr int kAtomId = 2;
inline constexpr int kName = 3;
inline constexpr int kCellCount = 3;
}  // namespace atom_row

namespace shell_row {  // KV_SHELLS
inline constexpr int kServer = 1;
inline constexpr int kAtomId = 2;
inline constexpr int kShellId = 3;
inline constexpr int kName = 4;
inline constexpr int kCellCount = 4;
}  // namespace shell_row

namespace subshell_row {  // KV_SUBSHELLS
inline constexpr int kServer = 1;
inline constexpr int kAtomId = 2;
inline constexpr int kShellId = 3;
inline constexpr int kSubshellId = 4;
inline constexpr int kName = 5;
inline constexpr int kCellCount = 5;
}  // namespace subshell_row

namespace electron_row {  // KV_VARS
inline constexpr int kServer = 1;
inline constexpr int kAtomId = 2;
inline constexpr int kShellId = 3;
inline constexpr int kSubshellId = 4;
inline constexpr int kElectronId = 5;
inline constexpr int kType = 6;
inline constexpr int kName = 7;
inline constexpr int kValue = 8;
inline constexpr int kCellCount = 8;
inline constexpr int kTypeVariable = 1;
inline constexpr int kTypeDataBlock = 2;
inline constexpr int kTypeReference = 3;
}  // namespace electron_row

namespace vessel_row {  // KV_VESSELS
inline constexpr int kServer = 1;
inline constexpr int kVesselId = 2;
inline constexpr int kName = 3;
inline constexpr int kCellCount = 3;
}  // namespace vessel_row

namespace vessel_atom_row {  // KV_VSATOMS
inline constexpr int kServer = 1;
inline constexpr int kVesselId = 2;
inline constexpr int kAtomName = 3;
inline constexpr int kCellCount = 3;
}  // namespace vessel_atom_row

namespace reaction_row {  // KV_REACTIONS
inline constexpr int kServer = 1;
inline constexpr int kReactionId = 2;
inline constexpr int kName = 3;
inline constexpr int kCellCount = 3;
}  // namespace reaction_row

namespace reaction_item_row {  // KV_RITEMS
inline constexpr int kServer = 1;
inline constexpr int kReactionId = 2;
inline constexpr int kItemType = 3;
inline constexpr int kItemName = 4;
inline constexpr int kCellCount = 4;
inline constexpr int kTypeVessel = 1;
inline constexpr int kTypeAtom = 2;
inline constexpr int kTypeShell = 3;
inline constexpr int kTypeSubshell = 4;
}  // namespace reaction_item_row

namespace circuit_row {  // KV_CIRCUITS
inline constexpr int kServer = 1;
inline constexpr int kCircuitId = 2;
inline constexpr int kName = 3;
inline constexpr int kCompanionAddress = 4;
inline constexpr int kSwitch = 5;
inline constexpr int kCellCount = 5;
}  // namespace circuit_row

namespace branch_row {  // KV_BRANCHES
inline constexpr int kServer = 1;
inline constexpr int kCircuitId = 2;
inline constexpr int kBranchId = 3;
inline constexpr int kName = 4;
inline constexpr int kParallel = 5;
inline constexpr int kSwitch = 6;
inline constexpr int kCellCount = 6;
}  // namespace branch_row

namespace resistance_row {  // KV_RES
inline constexpr int kServer = 1;
inline constexpr int kCircuitId = 2;
inline constexpr int kBranchId = 3;
inline constexpr int kResistanceId = 4;
inline constexpr int kName = 5;
inline constexpr int kCellCount = 5;
}  // namespace resistance_row

namespace veto_row {  // KV_VETOS
inline constexpr int kServer = 1;
inline constexpr int kVetoId = 2;
inline constexpr int kName = 3;
inline constexpr int kType = 4;
inline constexpr int kCircuitName = 5;
inline constexpr int kBranchName = 6;
inline constexpr int kResistanceName = 7;
inline constexpr int kCellCount = 7;
}  // namespace veto_row

namespace channel_row {  // KV_CHANNELS
inline constexpr int kServer = 1;
inline constexpr int kChannelId = 2;
inline constexpr int kName = 3;
inline constexpr int kType = 4;
inline constexpr int kAtomName = 5;
inline constexpr int kShellName = 6;
inline constexpr int kSubshellName = 7;
inline constexpr int kCellCount = 7;
}  // namespace channel_row

namespace connection_row {  // KV_CONNECTIONS
inline constexpr int kServer = 1;
inline constexpr int kConnectionId = 2;
inline constexpr int kName = 3;
inline constexpr int kType = 4;
inline constexpr int kInputChannel = 5;
inline constexpr int kOutputChannel = 6;
inline constexpr int kUnused7 = 7;
inline constexpr int kUnused8 = 8;
inline constexpr int kAtomName = 9;
inline constexpr int kShellName = 10;
inline constexpr int kSubshellName = 11;
inline constexpr int kVariableName = 12;
inline constexpr int kTargetServers = 13;
inline constexpr int kCellCount = 13;
}  // namespace connection_row

inline constexpr int kSystemEventCount = 23;  // hook lists in KV_KVSYS

namespace hook_row {  // each list of KV_KVSYS
inline constexpr int kAddress = 1;
inline constexpr int kServerType = 2;
inline constexpr int kNetName = 3;
inline constexpr int kServer = 4;
inline constexpr int kCellCount = 4;
}  // namespace hook_row

namespace net_row {  // KV_NETS
inline constexpr int kName = 1;
inline constexpr int kType = 2;
inline constexpr int kMembers = 3;  // list of net_member rows
inline constexpr int kCellCount = 3;
}  // namespace net_row

namespace net_member {
inline constexpr int kServerName = 1;
inline constexpr int kServerType = 2;
inline constexpr int kEigenvalue = 3;
inline constexpr int kCellCount = 3;
}  // namespace net_member

namespace vdf_row {  // KV_VDFSA
inline constexpr int kFileName = 1;
inline constexpr int kDetailsAtom = 2;
inline constexpr int kDetailsShell = 3;
inline constexpr int kDetailsSubshell = 4;
inline constexpr int kDataAtom = 5;
inline constexpr int kDataShell = 6;
inline constexpr int kDataSubshell = 7;
inline constexpr int kCellCount = 7;
}  // namespace vdf_row

namespace field_descriptor {  // each entry of KV_SYSMEM cell 9
inline constexpr int kName = 1;
inline constexpr int kType = 2;    // text: C character, N number
inline constexpr int kLength = 3;  // text, not used
inline constexpr int kCellCount = 3;
}  // namespace field_descriptor

namespace area_row {  // KV_AREAS
inline constexpr int kAreaNumber = 1;
inline constexpr int kFileName = 2;
inline constexpr int kCellCount = 2;
}  // namespace area_row

namespace idle_row {  // KV_IDLE
inline constexpr int kServer = 1;
inline constexpr int kAddress = 2;
inline constexpr int kCellCount = 2;
}  // namespace idle_row

namespace class_row {  // KV_CLASSES
inline constexpr int kServer = 1;
inline constexpr int kClassId = 2;
inline constexpr int kName = 3;
inline constexpr int kParentName = 4;
inline constexpr int kAttributeSpec = 5;
inline constexpr int kMethodSpec = 6;
inline constexpr int kCellCount = 6;
}  // namespace class_row

namespace object_row {  // KV_OBJECTS
inline constexpr int kServer = 1;
inline constexpr int kObjectNumber = 2;
inline constexpr int kName = 3;
inline constexpr int kClassName = 4;
inline constexpr int kClassId = 5;
inline constexpr int kAttributes = 6;  // list of attribute_slot rows
inline constexpr int kCellCount = 6;
}  // namespace object_row

namespace attribute_slot {
inline constexpr int kName = 1;
inline constexpr int kType = 2;   // type letter or "OBJECT"
inline constexpr int kWidth = 3;  // always 50
inline constexpr int kValue = 4;
inline constexpr int kCellCount = 4;
}  // namespace attribute_slot

namespace sap_row {  // KV_SAP
inline constexpr int kServerName = 1;
inline constexpr int kSocketAddress = 2;
inline constexpr int kSocketPort = 3;
inline constexpr int kCellCount = 3;
}  // namespace sap_row

namespace esres_row {  // KV_ESRES
inline constexpr int kAddress = 1;
inline constexpr int kBaseLine = 2;
inline constexpr int kCellCount = 2;
}  // namespace esres_row

namespace esgoal_row {  // KV_ESGOAL
inline constexpr int kAddress = 1;
inline constexpr int kGoal = 2;
inline constexpr int kCellCount = 2;
}  // namespace esgoal_row

namespace esstep_row {  // KV_ESSTEP
inline constexpr int kAddress = 1;
inline constexpr int kStep = 2;
inline constexpr int kFirstLine = 3;
inline constexpr int kLastLine = 4;
inline constexpr int kCellCount = 4;
}  // namespace esstep_row

// The level-2 tables in the shared folder (KV_SYSMEM cell 29), their fields
// and the texts written into them. Do not change: other processes, and the
// tables created for them, read and write the same files and fields.
namespace shared_table {
inline constexpr char kServerFile[] = "KV1.DBF";
inline constexpr char kMessageFile[] = "KV2.DBF";
}  // namespace shared_table

namespace server_record {  // SERVER_RECORD, one record of KV1.DBF
inline constexpr char kName[] = "KV_F1";
inline constexpr char kType[] = "KV_F2";
inline constexpr char kEigenvalue[] = "KV_F3";
}  // namespace server_record

namespace message_record {  // MESSAGE_RECORD, one record of KV2.DBF
inline constexpr char kOpCode[] = "OP_CODE";
inline constexpr char kR1[] = "KV_R1";  // sender name
inline constexpr char kR2[] = "KV_R2";  // sender type (connect), else target name
inline constexpr char kR3[] = "KV_R3";  // sender eigenvalue (connect), veto name or data
inline constexpr char kR4[] = "KV_R4";  // target name (connect), else connection id
inline constexpr char kR5[] = "KV_R5";  // answer to a connect, else "FALSE" or blank
inline constexpr char kOpConnect[] = "1";
inline constexpr char kOpVeto[] = "2";
inline constexpr char kOpData[] = "3";
inline constexpr char kOpDisconnect[] = "4";
inline constexpr char kTrue[] = "TRUE";
inline constexpr char kFalse[] = "FALSE";
// A connection id is written as decimal digits right-aligned in this width.
inline constexpr size_t kConnectionIdWidth = 10;
}  // namespace message_record

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_LAYOUT_H_
