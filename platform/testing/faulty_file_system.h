// A FileSystem that forwards to another and fails chosen calls on request.
//
// Tests use it to reach the failures that a healthy local disk never gives:
// a read or write that fails, a sharing violation on open, a lock call that
// errs. Files opened through it consult its fault table on every call, so
// REQUIRES: the FaultyFileSystem outlives every File opened through it.
// Not thread-safe.
#ifndef ORBENTA_PLATFORM_TESTING_FAULTY_FILE_SYSTEM_H_
#define ORBENTA_PLATFORM_TESTING_FAULTY_FILE_SYSTEM_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/shared_file.h"

namespace platform {

enum class FileOp { kOpen, kRead, kWrite, kSize, kLock, kUnlock };

class FaultyFileSystem final : public FileSystem {
 public:
  // `base` must outlive this object.
  explicit FaultyFileSystem(FileSystem* base) : base_(base) {}

  // From now on, calls of `op` fail with `os_code` without reaching the base:
  // the first `skip` calls still pass, then `count` calls fail (every later
  // call when `count` is negative). Replaces an earlier request for `op`.
  void FailOn(FileOp op, uint32_t os_code, int skip = 0, int count = -1);

  // Lets every call through again.
  void Heal();

  // How many calls of `op` were made since construction (failed ones too).
  int Calls(FileOp op) const { return rules_[Index(op)].calls; }

  Status OpenShared(const std::string& path, std::unique_ptr<File>* file) override;

  // For the wrapped files: counts a call of `op` and gives the injected
  // failure for it, or Ok when it should reach the base.
  Status Check(FileOp op, const std::string& what);

 private:
  struct Rule {
    uint32_t os_code = kOsOk;
    int skip = 0;
    int count = 0;
    int calls = 0;
  };

  static size_t Index(FileOp op) { return static_cast<size_t>(op); }

  FileSystem* base_;
  std::array<Rule, 6> rules_{};
};

}  // namespace platform

#endif  // ORBENTA_PLATFORM_TESTING_FAULTY_FILE_SYSTEM_H_
