#include "framework/store/domain_cursor.h"

#include <cstddef>

#include "framework/core/layout.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/store/electron_domain.h"
#include "runtime/error.h"

namespace kv {
namespace {

// Where the current entry points.
struct Current {
  enum Where {
    kNothing,    // the cursor is 0, or the entry is 0
    kFailed,     // an error was raised; `answer` holds the hook's answer
    kRow,        // `row` is a row of KV_VARS
    kPastTable,  // the entry names no row of KV_VARS
  };
  Where where = kNothing;
  rt::Value answer;
  size_t row = 0;
};

Current Locate() {
  Current current;
  const size_t position = Cursor();
  if (position == 0) return current;
  const rt::Value domain = Domain();
  if (position > domain.Len()) {
    current.where = Current::kFailed;
    current.answer = rt::RaiseMissingElement(domain, position);
    return current;
  }
  const rt::Value& entry = domain.At(position);
  if (!entry.is_number()) {
    current.where = Current::kFailed;
    // What reading the entry as a number gives: the hook's answer when it
    // is a number, else 0.
    const rt::Value answer = rt::RaiseArgumentError("number expected", {entry});
    current.answer = answer.is_number() ? answer : rt::Value(0);
    return current;
  }
  if (entry.number() == 0) return current;
  current.row = ToIndex(entry);
  const bool in_table = current.row >= 1 && current.row <= StateVar(var::kVars).Len();
  current.where = in_table ? Current::kRow : Current::kPastTable;
  return current;
}

// The bound error of reading a row index that KV_VARS does not have, and
// the hook's answer.
rt::Value RaiseNoRow(size_t row) {
  return rt::RaiseBoundError(StateVar(var::kVars), row, rt::Access::kReading);
}

}  // namespace

rt::Value KV_ENUM() { return Sysmem(sysmem::kDomainCursor); }

rt::Value KV_AEC() { return Domain().Len(); }

rt::Value KV_EID() {
  const size_t position = Cursor();
  if (position == 0) return 0;
  return rt::ElementOrAnswer(Domain(), position);
}

rt::Value KV_ENAME() {
  const Current current = Locate();
  switch (current.where) {
    case Current::kNothing:
      return "";
    case Current::kFailed:
      return current.answer;
    case Current::kRow:
      return StateVar(var::kVars).At(current.row).At(electron_row::kName);
    case Current::kPastTable:
      return RaiseNoRow(current.row);
  }
  return "";
}

rt::Value KV_EVALUE() {
  const Current current = Locate();
  switch (current.where) {
    case Current::kNothing:
    case Current::kPastTable:
      return "";
    case Current::kFailed:
      return current.answer;
    case Current::kRow:
      return StateVar(var::kVars).At(current.row).At(electron_row::kValue);
  }
  return "";
}

rt::Value KV_SEVALUE(const rt::Value& value) {
  const Current current = Locate();
  if (current.where == Current::kRow) {
    SetCell(var::kVars, StateVar(var::kVars).At(current.row), electron_row::kValue, value);
  } else if (current.where == Current::kPastTable) {
    RaiseNoRow(current.row);
  }
  return rt::Value();
}

rt::Value KV_GTFE() {
  SetCursor(Domain().Len() > 0 ? 1 : 0);
  return rt::Value();
}

rt::Value KV_GTLE() {
  SetCursor(Domain().Len());
  return rt::Value();
}

rt::Value KV_GTNE() {
  const size_t position = Cursor();
  if (position != Domain().Len()) SetCursor(position + 1);
  return rt::Value();
}

rt::Value KV_GTPE() {
  const size_t position = Cursor();
  if (position > 1) SetCursor(position - 1);
  return rt::Value();
}

}  // namespace kv
