#include "framework/circuits/cursors.h"

#include <cstddef>
#include <utility>

#include "framework/core/state.h"
#include "runtime/error.h"

namespace kv {
namespace {

// Each access looks the cells up again: a value that is not what the rule
// expects raises an error, and the hook answering it may change KV_SYSMEM.
double Length(CursorList list) { return static_cast<double>(Sysmem(list.names).Len()); }
double Position(CursorList list) { return Sysmem(list.cursor).number(); }
void MoveTo(CursorList list, double position) { Sysmem(list.cursor) = position; }

}  // namespace

rt::Value CursorFirst(CursorList list) {
  MoveTo(list, Length(list) > 0 ? 1 : 0);
  return rt::Value();
}

rt::Value CursorLast(CursorList list) {
  MoveTo(list, Length(list));
  return rt::Value();
}

// Next and Previous compare with the ends rather than test for them, so that
// a cursor a program has put outside its list is never moved further out.
rt::Value CursorNext(CursorList list) {
  const double position = Position(list);
  if (position < Length(list)) MoveTo(list, position + 1);
  return rt::Value();
}

rt::Value CursorPrevious(CursorList list) {
  const double position = Position(list);
  if (position > 1) MoveTo(list, position - 1);
  return rt::Value();
}

rt::Value CursorName(CursorList list) {
  const rt::Value names = Sysmem(list.names);
  return rt::ElementOrAnswer(names, ToIndex(Sysmem(list.cursor)));
}

bool HasCurrent(CursorList list) {
  const size_t position = ToIndex(Sysmem(list.cursor));
  return position >= 1 && position <= Sysmem(list.names).Len();
}

rt::Value ListCount(CursorList list) { return Length(list); }

void Reload(CursorList list, rt::Value names) {
  const size_t length = names.Len();
  Sysmem(list.names) = std::move(names);
  MoveTo(list, length > 0 ? 1 : 0);
}

}  // namespace kv
