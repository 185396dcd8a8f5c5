/*
 * Each is a stub that ignores its arguments and returns the empty value, so generated calls run
 * with no effect.
 */
#include "framework/messaging/messaging_noops.h"

namespace kv {

rt::Value KV_CBT() { return rt::Value(); }
rt::Value KV_CET() { return rt::Value(); }
rt::Value KV_CSIC() { return rt::Value(); }
rt::Value KV_CSOC() { return rt::Value(); }
rt::Value KV_GVDEC() { return rt::Value(); }
rt::Value KV_CCPF(const rt::Value&, const rt::Value&, const rt::Value&) { return rt::Value(); }
rt::Value KV_CCGF(const rt::Value&, const rt::Value&, const rt::Value&) { return rt::Value(); }

}  // namespace kv
