// A text file that several processes append whole entries to.
//
// Each writer opens the file, takes an exclusive lock on the whole of it for
// the length of one entry and appends at its end, so entries of two processes
// never interleave. The lock is waited for only so long. A new file is made with a create that
// fails when the file already exists, so exactly one process creates it. Locks belong to the open
// file (open-file-description locks on POSIX, LockFileEx on Windows) and go
// with Close or the destructor. One thread per LogFile.
#ifndef ORBENTA_PLATFORM_LOG_FILE_H_
#define ORBENTA_PLATFORM_LOG_FILE_H_

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

class LogFile {
 public:
  enum class Mode {
    kCreateNew,  // a new empty file; kOsFileExists when one is already there
    kExisting,   // an existing file; kOsFileNotFound when there is none
  };

  // Opens `path` for writing in `mode`, sharing it with other readers and
  // writers. On success `*file` holds the open file, unlocked. Only a
  // regular file is opened: a folder, a device or a pipe gives
  // kOsAccessDenied at once, without waiting for a reader.
  static Status Open(const std::string& path, Mode mode, std::unique_ptr<LogFile>* file);

  virtual ~LogFile() = default;

  // Takes the exclusive lock on the whole file, including bytes appended
  // later, without waiting: kOsLockViolation when another handle holds a
  // lock on any part of it (a reader's shared lock counts).
  virtual Status TryLock() = 0;
  // Tries the lock again and again until it is held or `limit` has passed:
  // then kOsLockViolation. Any lock holder, even a reader, could otherwise
  // keep a writer waiting for ever.
  Status Lock(std::chrono::milliseconds limit);
  // The file's current size in bytes.
  virtual Status Size(uint64_t* size) = 0;
  // Writes `bytes` at the file's end. On failure part of them may have
  // reached the file (a full disk takes what fits).
  virtual Status Append(std::string_view bytes) = 0;
  // Cuts the file to its first `size` bytes.
  virtual Status Truncate(uint64_t size) = 0;
};

}  // namespace platform

#endif  // ORBENTA_PLATFORM_LOG_FILE_H_
