#include "framework/messaging/queue/queue_locks.h"

#include <algorithm>
#include <thread>

#include "dbf/engine.h"
#include "runtime/console.h"

namespace kv {
namespace {

using Clock = std::chrono::steady_clock;

// A lock is mostly held for one append or one deletion mark, a few
// microseconds: the first tries only yield the processor, as the shortest
// sleep already lasts longer than that. Then the pauses double, so that a
// long holder is not hammered, up to a bound that keeps the waiter quick
// to notice the release.
constexpr int kYieldingTries = 32;
constexpr std::chrono::microseconds kFirstPause{50};
constexpr std::chrono::microseconds kLongestPause{2000};

template <typename Lock>
bool TakeRetried(Lock&& lock) {
  if (lock()) return true;
  for (int tries = 0; tries < kYieldingTries; ++tries) {
    std::this_thread::yield();
    if (lock()) return true;
  }
  const Clock::time_point give_up = Clock::now() + kLockPatience;
  std::chrono::microseconds pause = kFirstPause;
  while (Clock::now() < give_up) {
    std::this_thread::sleep_for(pause);
    if (lock()) return true;
    pause = std::min(pause * 2, kLongestPause);
  }
  return false;
}

}  // namespace

bool TakeTableLock() {
  return TakeRetried([] { return dbf::DefaultEngine().LockTable(); });
}

bool TakeRecordLock() {
  return TakeRetried([] { return dbf::DefaultEngine().LockRecord(); });
}

void ReportLockFailure() { rt::ConsoleWriteLine("Lock Process Failed"); }

}  // namespace kv
