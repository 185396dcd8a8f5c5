// The value stack of one evaluation (runtime/expression.h): its room is
// fixed when it is made, so a value on it stays where it is while it lives,
// and the arguments handed to a procedure do not move while it runs,
// whatever it evaluates meanwhile. A few values live inside the stack
// object itself; more take one allocation.
//
// Numbers, logicals and the empty value own nothing: the stack copies them
// by their payload and ends them without a destructor, sparing the
// variant's dispatch on every push and pop.
#ifndef ORBENTA_RUNTIME_VALUE_STACK_H_
#define ORBENTA_RUNTIME_VALUE_STACK_H_

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "runtime/value.h"

namespace rt {

class ValueStack {
 public:
  // Room for `size` values.
  explicit ValueStack(uint32_t size) : room_(size + 1) {
    if (room_ > kInline) values_ = std::allocator<Value>().allocate(room_);
  }
  ~ValueStack() {
    Drop(size_);
    if (room_ > kInline) std::allocator<Value>().deallocate(values_, room_);
  }
  ValueStack(const ValueStack&) = delete;
  ValueStack& operator=(const ValueStack&) = delete;

  // REQUIRES: room for one more.
  void Push(const Value& value) { Copy(value, &values_[size_++]); }

  // Pushes what `make` returns, made in its place. REQUIRES: room for one
  // more.
  template <class Make>
  void PushMade(Make&& make) {
    new (&values_[size_]) Value(make());
    ++size_;
  }

  // The value `depth` below the top (0: the top itself).
  // REQUIRES: more than `depth` values.
  Value& Top(uint32_t depth = 0) { return values_[size_ - 1 - depth]; }

  // The top `count` values, the first of them lowest.
  Args Arguments(uint32_t count) const { return Args(values_ + size_ - count, count); }

  // Replaces the top `count` values (at least one) by what `make` returns,
  // made above them while they still stand.
  template <class Make>
  void Replace(uint32_t count, Make&& make) {
    Value* made = &values_[size_];
    new (made) Value(make());
    Value* lowest = made - count;
    for (Value* value = lowest; value != made; ++value) End(value);
    Move(made, lowest);
    size_ -= count - 1;
  }

  void Drop(uint32_t count) {
    for (; count > 0; --count) End(&values_[--size_]);
  }

  // REQUIRES: a value.
  Value Pop() {
    Value* top = &values_[--size_];
    switch (top->type()) {
      case Type::kEmpty:
        return Value();
      case Type::kNumber:
        return top->number();
      case Type::kLogical:
        return top->logical();
      default: {
        Value value(std::move(*top));
        std::destroy_at(top);
        return value;
      }
    }
  }

 private:
  static constexpr uint32_t kInline = 8;

  static bool OwnsNothing(const Value& value) {
    return value.is_empty() || value.is_number() || value.is_logical();
  }

  static void End(Value* value) {
    if (!OwnsNothing(*value)) std::destroy_at(value);
  }

  // Into raw room `to`.
  static void Copy(const Value& from, Value* to) {
    switch (from.type()) {
      case Type::kEmpty:
        new (to) Value();
        return;
      case Type::kNumber:
        new (to) Value(from.number());
        return;
      case Type::kLogical:
        new (to) Value(from.logical());
        return;
      default:
        new (to) Value(from);
    }
  }

  // From `from`, which ends, into raw room `to`.
  static void Move(Value* from, Value* to) {
    if (OwnsNothing(*from)) return Copy(*from, to);
    new (to) Value(std::move(*from));
    std::destroy_at(from);
  }

  alignas(Value) unsigned char inline_[kInline * sizeof(Value)];
  uint32_t room_;
  uint32_t size_ = 0;
  Value* values_ = reinterpret_cast<Value*>(inline_);
};

}  // namespace rt

#endif  // ORBENTA_RUNTIME_VALUE_STACK_H_
