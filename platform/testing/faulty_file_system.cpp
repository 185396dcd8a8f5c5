/*
 * Implements the fault-injecting file system. OpenShared checks the open rule, then wraps each
 * file the base opens in a FaultyFile that calls Check before every operation and reaches the base
 * file only when Check returns Ok. Check keeps one Rule per operation kind: it counts the call and
 * uses the rule's skip and count to decide whether to fail. FailOn sets a rule, and Heal turns
 * every rule off but keeps the call counts.
 */
#include "platform/testing/faulty_file_system.h"

namespace platform {
namespace {

class FaultyFile final : public File {
 public:
  FaultyFile(FaultyFileSystem* faults, std::unique_ptr<File> base, std::string path)
      : faults_(faults), base_(std::move(base)), path_(std::move(path)) {}

  Status ReadAt(uint64_t offset, void* buffer, size_t length, size_t* read) override {
    Status status = faults_->Check(FileOp::kRead, "read " + path_);
    // On an injected failure `*read` is set to 0, so a caller that looks at the count after an
    // error sees no bytes.
    if (!status.ok()) {
      *read = 0;
      return status;
    }
    return base_->ReadAt(offset, buffer, length, read);
  }

  Status WriteAt(uint64_t offset, const void* data, size_t length) override {
    Status status = faults_->Check(FileOp::kWrite, "write " + path_);
    return status.ok() ? base_->WriteAt(offset, data, length) : status;
  }

  Status Size(uint64_t* size) override {
    Status status = faults_->Check(FileOp::kSize, "size of " + path_);
    return status.ok() ? base_->Size(size) : status;
  }

  Status Lock(uint64_t offset, uint64_t length, LockWait wait) override {
    Status status = faults_->Check(FileOp::kLock, "lock " + path_);
    return status.ok() ? base_->Lock(offset, length, wait) : status;
  }

  Status Unlock(uint64_t offset, uint64_t length) override {
    Status status = faults_->Check(FileOp::kUnlock, "unlock " + path_);
    return status.ok() ? base_->Unlock(offset, length) : status;
  }

 private:
  FaultyFileSystem* faults_;
  std::unique_ptr<File> base_;
  std::string path_;
};

}  // namespace

void FaultyFileSystem::FailOn(FileOp op, uint32_t os_code, int skip, int count) {
  Rule& rule = rules_[Index(op)];
  rule.os_code = os_code;
  rule.skip = skip;
  rule.count = count;
}

void FaultyFileSystem::Heal() {
  for (Rule& rule : rules_) rule.os_code = kOsOk;
}

Status FaultyFileSystem::Check(FileOp op, const std::string& what) {
  Rule& rule = rules_[Index(op)];
  // The call is counted before any decision, so Calls includes calls that passed and calls that
  // failed.
  ++rule.calls;
  if (rule.os_code == kOsOk) return Status::Ok();
  if (rule.skip > 0) {
    --rule.skip;
    return Status::Ok();
  }
  // A count that has reached 0 means the failures are used up. For example, FailOn(kWrite, code,
  // 2, 1) lets calls 1 and 2 pass by skip, fails call 3 and lets call 4 and later calls pass.
  if (rule.count == 0) return Status::Ok();
  // A negative count is never decremented, so every call fails until the rule is replaced or
  // healed.
  if (rule.count > 0) --rule.count;
  return Status::Error(rule.os_code, what + ": injected failure");
}

Status FaultyFileSystem::OpenShared(const std::string& path, std::unique_ptr<File>* file) {
  Status status = Check(FileOp::kOpen, "open " + path);
  if (!status.ok()) return status;
  std::unique_ptr<File> base;
  status = base_->OpenShared(path, &base);
  if (!status.ok()) return status;
  file->reset(new FaultyFile(this, std::move(base), path));
  return Status::Ok();
}

}  // namespace platform
