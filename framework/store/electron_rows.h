// Tests on one ELECTRON_ROW of KV_VARS that several operations share.
#ifndef ORBENTA_FRAMEWORK_STORE_ELECTRON_ROWS_H_
#define ORBENTA_FRAMEWORK_STORE_ELECTRON_ROWS_H_

#include "framework/core/layout.h"
#include "runtime/compare.h"
#include "runtime/value.h"

namespace kv {

// True when the electron is a variable (type 1). A type cell that holds
// neither a number nor the empty value raises the argument error of
// comparing it, and the electron is not a variable.
inline bool IsVariableElectron(const rt::Value& row) {
  return rt::ValuesEqual(row.At(electron_row::kType), electron_row::kTypeVariable,
                         rt::Equality::kExact);
}

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_STORE_ELECTRON_ROWS_H_
