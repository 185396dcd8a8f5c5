// Messaging operations that generated programs call and that do nothing:
// each returns empty and ignores what it is given.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_MESSAGING_NOOPS_H_
#define ORBENTA_FRAMEWORK_MESSAGING_MESSAGING_NOOPS_H_

#include "runtime/value.h"

namespace kv {

rt::Value KV_CBT();
rt::Value KV_CET();
rt::Value KV_CSIC();
rt::Value KV_CSOC();
rt::Value KV_GVDEC();
rt::Value KV_CCPF(const rt::Value&, const rt::Value&, const rt::Value&);
rt::Value KV_CCGF(const rt::Value&, const rt::Value&, const rt::Value&);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_MESSAGING_NOOPS_H_
