#include "framework/store/electron_stack.h"

#include "framework/core/layout.h"
#include "framework/core/rows.h"
#include "framework/store/domain_cursor.h"
#include "framework/store/electron_domain.h"

namespace kv {
namespace {

// Takes the current electron: its value, and its row out of the store.
rt::Value TakeCurrent() {
  rt::Value value = KV_EVALUE();
  KV_DAE();
  return value;
}

}  // namespace

rt::Value KV_PUSH(const rt::Value& value) {
  KV_CNELE("ANY_NAME", electron_row::kTypeDataBlock);
  // The new row is current; its value is written as part of the append, so
  // the store's watchers see one appended row.
  if (const rt::Value* row = LastRow(var::kVars)) row->Set(electron_row::kValue, value);
  return rt::Value();
}

rt::Value KV_POP() {
  if (Domain().Len() == 0) return "";
  KV_GTLE();
  return TakeCurrent();
}

rt::Value KV_FRONT() {
  if (Domain().Len() == 0) return "";
  KV_GTFE();
  return TakeCurrent();
}

}  // namespace kv
