// The method calls of KV_OOP2 remembered by their dotted text, so that a
// program that calls the same method of the same object again and again
// does not walk to it each time.
//
// Only one-step calls are kept: "NAME.METHOD(...)" with a first part that
// names an object (not THIS, THISOBJ or MYSUPER, and not a text that begins
// with "."), a last part that the chain declares as a method and not as an
// attribute (so the object's slots play no part), resolved without any
// error. What such a call resolves to (the method object's name and the
// address that KV_CALLR then runs) rests on the object, class, matter and
// code tables and on the active server alone, and what KV_CALLR of that
// address finds on the code registry too; a remembered call is used
// only while the active server is the same and every one of those tables is
// as it was (framework/core/watch_group.h). The matter tables, which declare the
// attributes, count for an object without slots too: the walk calls the
// method there whether the part is a declared attribute or not, but
// declaring the attributes anew may raise errors, at every call.
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_OBJECTS_METHOD_MEMO_H_
#define ORBENTA_FRAMEWORK_OBJECTS_METHOD_MEMO_H_

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/core/registry.h"
#include "framework/core/text_map.h"
#include "framework/core/watch_group.h"
#include "runtime/same_text.h"
#include "runtime/value.h"

namespace kv {

class MethodMemo {
 public:
  // What a one-step call resolved to.
  struct Call {
    rt::Value object_name;  // cell 38 while the method runs
    ResolvedCall method;    // what KV_CALLR of the method's address found
  };

  MethodMemo();

  // The state of the tables when a Find missed, for Keep: a call resolved
  // after the miss is kept only if nothing changed since.
  struct Miss {
    uint64_t generation = 0;
    bool again = false;  // the text missed before
  };

  // While a Pin lives, no call that the memo forgets goes before the last
  // Pin ends: a method that runs may make calls that change the memo.
  class Pin {
   public:
    explicit Pin(MethodMemo& memo) : memo_(memo) { ++memo_.pins_; }
    ~Pin() {
      if (--memo_.pins_ == 0) memo_.retired_.clear();
    }
    Pin(const Pin&) = delete;
    Pin& operator=(const Pin&) = delete;

   private:
    MethodMemo& memo_;
  };

  // The call remembered for `text` with the active server `server` while
  // the tables are as they were when it was kept; null otherwise, with
  // `miss` filled. The call stays alive while a Pin made before any other
  // call of the memo lives, whatever the memo forgets meanwhile.
  [[gnu::always_inline]] const Call* Find(std::string_view text, double server, Miss* miss) {
    // The common case, inline: the call found last, again.
    const uint64_t generation = tables_.Generation();
    if (generation == generation_ && last_ != nullptr && rt::SameText(last_->text, text) &&
        last_->value.server == server) {
      return last_->value.call.get();
    }
    return FindAny(text, server, generation, miss);
  }

  // Remembers `call` for `text` and `server`, resolved after the Find that
  // gave `miss`, when that Find missed a text that had missed before and no
  // table changed since; `object_row` is the number of the object's row.
  void Keep(std::string_view text, double server, Call call, size_t object_row, const Miss& miss);

 private:
  struct Entry {
    double server;
    std::shared_ptr<const Call> call;
  };
  // Calls kept, and texts that missed once, before either starts afresh.
  static constexpr size_t kMostKept = 4096;

  // Find for any call kept, with the tables in `generation`; out of line.
  [[gnu::noinline]] const Call* FindAny(std::string_view text, double server, uint64_t generation,
                                        Miss* miss);

  // Forgets every call, keeping them in retired_ while a Pin lives.
  void Forget();

  // The tables every call rests on.
  WatchGroup tables_;
  uint64_t generation_ = 0;  // of tables_, for the entries kept
  // A call is kept when its text misses a second time, as the calls of a
  // loop do, over one object or many: object creation runs INIT once per
  // new object name, and keeping each would only cost.
  TextMap<bool> missed_once_;
  TextMap<Entry> calls_;
  // The entry found or kept last, tried first: a loop calls one method
  // again and again. Good until the next Insert or Clear of calls_.
  TextMap<Entry>::Entry* last_ = nullptr;
  int pins_ = 0;
  std::vector<std::shared_ptr<const Call>> retired_;  // forgotten while pinned
};

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_OBJECTS_METHOD_MEMO_H_
