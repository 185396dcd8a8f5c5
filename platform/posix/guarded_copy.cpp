#include "platform/posix/guarded_copy.h"

#include <setjmp.h>
#include <signal.h>

#include <atomic>
#include <cstring>

namespace platform {
namespace {

// Where a fault inside GuardedCopy on this thread returns to; null outside.
thread_local sigjmp_buf* active_copy = nullptr;
// The handler that was in place before ours.
struct sigaction previous_action {};

void OnBusError(int number, siginfo_t* info, void* context) {
  if (active_copy != nullptr) siglongjmp(*active_copy, 1);
  if ((previous_action.sa_flags & SA_SIGINFO) != 0) {
    previous_action.sa_sigaction(number, info, context);
    return;
  }
  if (previous_action.sa_handler != SIG_DFL && previous_action.sa_handler != SIG_IGN) {
    previous_action.sa_handler(number);
    return;
  }
  // A fault of someone else's: with the default action back, returning
  // makes the faulting instruction run again and end the process as it
  // would have without us.
  signal(number, SIG_DFL);
}

}  // namespace

bool ArmGuardedCopy() {
  struct sigaction current {};
  if (sigaction(SIGBUS, nullptr, &current) != 0) return false;
  if ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == OnBusError) return true;
  struct sigaction ours {};
  ours.sa_sigaction = OnBusError;
  // SA_NODEFER: the jump out of the handler skips the return that would
  // unblock SIGBUS again, and sigsetjmp does not save the mask (that would
  // cost a system call per copy).
  ours.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
  sigemptyset(&ours.sa_mask);
  if (sigaction(SIGBUS, &ours, &current) != 0) return false;
  previous_action = current;
  return true;
}

bool GuardedCopy(void* to, const void* from, size_t length) {
  sigjmp_buf landing;
  if (sigsetjmp(landing, 0) != 0) {
    active_copy = nullptr;
    return false;
  }
  active_copy = &landing;
  // The fences keep the compiler from moving the copy's loads outside the
  // stretch in which a fault jumps back here.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to, from, length);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  active_copy = nullptr;
  return true;
}

}  // namespace platform
