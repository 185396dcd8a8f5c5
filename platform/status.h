// The result of an operating-system call.
//
// Every platform call returns a Status (or a value with one) and never calls
// the run time's error hook: the layers above decide what a failure means.
// Operating-system codes use the Windows numbering on every platform, so the
// layers above and the error log see the same numbers everywhere; the POSIX
// backend maps errno onto them once, where the call fails.
#ifndef ORBENTA_PLATFORM_STATUS_H_
#define ORBENTA_PLATFORM_STATUS_H_

#include <cstdint>
#include <string>
#include <utility>

namespace platform {

// Windows error codes that the system tells apart. Do not change: they are
// shown to users and written into the error log.
inline constexpr uint32_t kOsOk = 0;
inline constexpr uint32_t kOsFileNotFound = 2;
inline constexpr uint32_t kOsPathNotFound = 3;
inline constexpr uint32_t kOsTooManyOpenFiles = 4;
inline constexpr uint32_t kOsAccessDenied = 5;
inline constexpr uint32_t kOsInvalidHandle = 6;
inline constexpr uint32_t kOsNotEnoughMemory = 8;
inline constexpr uint32_t kOsWriteFault = 29;
inline constexpr uint32_t kOsReadFault = 30;
inline constexpr uint32_t kOsGeneralFailure = 31;
inline constexpr uint32_t kOsSharingViolation = 32;
inline constexpr uint32_t kOsLockViolation = 33;
inline constexpr uint32_t kOsHandleEof = 38;
inline constexpr uint32_t kOsFileExists = 80;
inline constexpr uint32_t kOsInvalidParameter = 87;
inline constexpr uint32_t kOsDiskFull = 112;
inline constexpr uint32_t kOsInvalidName = 123;
inline constexpr uint32_t kOsDirNotEmpty = 145;
inline constexpr uint32_t kOsAlreadyExists = 183;
inline constexpr uint32_t kOsFilenameTooLong = 206;
inline constexpr uint32_t kOsMoreData = 234;
inline constexpr uint32_t kOsNoMoreItems = 259;
inline constexpr uint32_t kOsRegistryCorrupt = 1009;
inline constexpr uint32_t kOsKeyDeleted = 1018;

class [[nodiscard]] Status {
 public:
  Status() = default;  // success

  static Status Ok() { return Status(); }
  static Status Error(uint32_t os_code, std::string message) {
    return Status(os_code == kOsOk ? kOsGeneralFailure : os_code, std::move(message));
  }

  bool ok() const { return os_code_ == kOsOk; }
  // The Windows-numbered code; 0 on success.
  uint32_t os_code() const { return os_code_; }
  // What failed, for people: the operation and the file or key concerned.
  const std::string& message() const { return message_; }

 private:
  Status(uint32_t os_code, std::string message) : os_code_(os_code), message_(std::move(message)) {}

  uint32_t os_code_ = kOsOk;
  std::string message_;
};

// Drops a status on purpose, for a call whose failure the system meets
// silently. Each caller says beside the call why the failure does not matter.
inline void IgnoreFailure(const Status& /*status*/) {}

}  // namespace platform

#endif  // ORBENTA_PLATFORM_STATUS_H_
