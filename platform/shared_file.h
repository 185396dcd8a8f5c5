// Files opened for shared reading and writing, with byte-range locks.
//
// A File is one open handle. Its byte-range locks belong to that handle, as
// Windows locks do: two handles on one file exclude each other even inside one
// process, and closing one handle never drops the locks of another. The POSIX
// backend gets this from open-file-description locks (F_OFD_SETLK), the Win32
// backend from LockFileEx.
//
// Every call returns a Status with a Windows-numbered code and never calls the
// run time's error hook. A File is not safe for use by two threads at once.
#ifndef ORBENTA_PLATFORM_SHARED_FILE_H_
#define ORBENTA_PLATFORM_SHARED_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/status.h"

namespace platform {

// A read-only window on a file's first length() bytes. A copy out of it
// gives what the file holds at that moment, every handle's and process's
// writes included, as ReadAt does, without a system call. Another program
// may cut the file short meanwhile: a copy reaching into a page the file no
// longer holds fails instead of faulting, while the bytes from the new end
// to the end of its page copy as zero bytes. Not safe for use by two
// threads at once.
class FileView {
 public:
  virtual ~FileView() = default;  // unmaps; the file stays open

  uint64_t length() const { return length_; }

  // Copies `length` bytes at `offset` into `buffer`. False when a page of
  // the range is no longer the file's; `buffer` then holds nothing certain.
  // REQUIRES: offset + length <= length().
  [[nodiscard]] virtual bool CopyOut(uint64_t offset, void* buffer, size_t length) = 0;

 protected:
  explicit FileView(uint64_t length) : length_(length) {}

 private:
  uint64_t length_;
};

// How a lock call behaves when another handle holds a conflicting lock.
enum class LockWait {
  kOnce,         // fail at once with kOsLockViolation
  kUntilGranted  // block until the lock is obtained
};

class File {
 public:
  virtual ~File() = default;  // closes the handle; its locks go with it

  // Reads up to `length` bytes at `offset` into `buffer` and sets `*read` to
  // the number read, which is less than `length` only at the end of the file.
  virtual Status ReadAt(uint64_t offset, void* buffer, size_t length, size_t* read) = 0;

  // Writes all `length` bytes of `data` at `offset`, growing the file if needed.
  virtual Status WriteAt(uint64_t offset, const void* data, size_t length) = 0;

  // The file's current length in bytes (seen fresh on every call: other
  // processes may have grown it).
  virtual Status Size(uint64_t* size) = 0;

  // Takes an exclusive lock on `length` bytes from `offset`. The range may lie
  // beyond the end of the file. A refused kOnce lock gives kOsLockViolation.
  // REQUIRES: this handle holds no lock overlapping the range.
  virtual Status Lock(uint64_t offset, uint64_t length, LockWait wait) = 0;

  // Releases a lock taken by Lock with the same offset and length.
  virtual Status Unlock(uint64_t offset, uint64_t length) = 0;

  // A view of the file's first `length` bytes (> 0), or null where no view
  // would see other handles' writes at once as ReadAt does (file systems
  // whose clients may keep pages of their own, such as network shares; the
  // Win32 backend) or mapping fails. The view keeps its length as the file
  // grows; it may outlive the handle.
  virtual std::unique_ptr<FileView> View(uint64_t /*length*/) { return nullptr; }
};

// Opens files. Implementations are stateless and safe to share.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens an existing file for reading and writing, denying other handles and
  // processes no access; never creates one. Either separator, "\" or "/", may
  // be used in `path`. A missing file gives kOsFileNotFound, a missing folder
  // kOsPathNotFound, a file that another program holds exclusively
  // kOsSharingViolation.
  virtual Status OpenShared(const std::string& path, std::unique_ptr<File>* file) = 0;
};

// The operating system's files. The object lives for the whole process.
FileSystem* DefaultFileSystem();

}  // namespace platform

#endif  // ORBENTA_PLATFORM_SHARED_FILE_H_
