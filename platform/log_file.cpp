#include "platform/log_file.h"

#include <thread>

namespace platform {

namespace {

// Short enough that a lock given up is taken within a tenth of a second,
// long enough that the retries cost nothing.
constexpr std::chrono::milliseconds kRetryInterval(20);

}  // namespace

Status LogFile::Lock(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    Status locked = TryLock();
    if (locked.os_code() != kOsLockViolation) return locked;
    if (std::chrono::steady_clock::now() >= deadline) return locked;
    std::this_thread::sleep_for(kRetryInterval);
  }
}

}  // namespace platform
