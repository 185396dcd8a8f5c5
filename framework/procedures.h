// Makes the framework's functions known by name, so that call texts and
// generated code evaluated at run time can call them.
#ifndef ORBENTA_FRAMEWORK_PROCEDURES_H_
#define ORBENTA_FRAMEWORK_PROCEDURES_H_

namespace kv {

// Registers every KV_ function of the framework in the run time's procedure
// table, with its arguments by position (an argument not passed is empty,
// except for KV_NEWVAR, which tells the two apart), and installs the
// message queue of server level 2 (framework/messaging/queue/message_queue.h)
// and the level-3 client's offers and start
// (framework/messaging/gateway/level3_routing.h). At start-up, in module
// order.
void RegisterFrameworkProcedures();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_PROCEDURES_H_
