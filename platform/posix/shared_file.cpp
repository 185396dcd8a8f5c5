/*
 * Opens files read-write for sharing on POSIX. The returned PosixFile reads and writes at given
 * offsets and takes byte-range locks tied to its own open descriptor. It maps the file read-only
 * only when the file system keeps mappings in step with writes. A PosixFileView owns its mapping
 * and unmaps it when destroyed, apart from the descriptor. Errors become Status values with
 * Windows-style codes through ErrnoStatus, and ENOENT is split into file or path not found.
 */
#include "platform/shared_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/posix/errno_map.h"
#include "platform/posix/guarded_copy.h"
#include "platform/posix/native_path.h"

namespace platform {
namespace {

// Windows tells a missing file from a missing folder; ENOENT covers both.
uint32_t MissingCode(const std::string& native) {
  // Example: for "/a/b/c.txt", a directory /a/b gives file not found and a missing /a/b gives path
  // not found. A name with no slash counts as file not found, and "/c" checks the root "/".
  size_t slash = native.find_last_of('/');
  if (slash == std::string::npos) return kOsFileNotFound;
  std::string folder = slash == 0 ? "/" : native.substr(0, slash);
  struct stat info;
  if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return kOsFileNotFound;
  return kOsPathNotFound;
}

// File systems whose mappings show the very pages that read and write go
// through, for every process on the machine. A network file system's
// client may serve a mapping from pages that its reads would fetch afresh.
bool MappingsSeeEveryWrite(int fd) {
  struct statfs info;
  if (fstatfs(fd, &info) != 0) return false;
  switch (info.f_type) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:  // maps the upper file, where writes go
      return true;
    default:
      return false;
  }
}

class PosixFileView final : public FileView {
 public:
  PosixFileView(const void* bytes, uint64_t length) : FileView(length), bytes_(bytes) {}
  ~PosixFileView() override { munmap(const_cast<void*>(bytes_), static_cast<size_t>(length())); }

  PosixFileView(const PosixFileView&) = delete;
  PosixFileView& operator=(const PosixFileView&) = delete;

  bool CopyOut(uint64_t offset, void* buffer, size_t length) override {
    // Copies from the start of the mapping plus offset; the mapping always begins at file offset
    // 0.
    return GuardedCopy(buffer, static_cast<const char*>(bytes_) + offset, length);
  }

 private:
  const void* bytes_;
};

class PosixFile final : public File {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFile() override { close(fd_); }

  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  Status ReadAt(uint64_t offset, void* buffer, size_t length, size_t* read) override {
    auto* bytes = static_cast<char*>(buffer);
    size_t done = 0;
    // pread may return fewer bytes than asked, so the loop continues. A return of 0 means end of
    // file, which ends the read short with an Ok status and *read below length.
    while (done < length) {
      ssize_t n = pread(fd_, bytes + done, length - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        *read = done;
        return ErrnoStatus("read " + path_, errno);
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    *read = done;
    return Status::Ok();
  }

  Status WriteAt(uint64_t offset, const void* data, size_t length) override {
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    // A partial write continues from where it stopped, and an interrupted call is retried.
    while (done < length) {
      ssize_t n = pwrite(fd_, bytes + done, length - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return ErrnoStatus("write " + path_, errno);
      }
      done += static_cast<size_t>(n);
    }
    return Status::Ok();
  }

  Status Size(uint64_t* size) override {
    struct stat info;
    if (fstat(fd_, &info) != 0) return ErrnoStatus("size of " + path_, errno);
    *size = static_cast<uint64_t>(info.st_size);
    return Status::Ok();
  }

  Status Lock(uint64_t offset, uint64_t length, LockWait wait) override {
    // F_OFD_SETLKW blocks until the lock is granted. F_OFD_SETLK fails at once, with a lock
    // violation, when another handle holds the range.
    return SetLock(F_WRLCK, offset, length,
                   wait == LockWait::kUntilGranted ? F_OFD_SETLKW : F_OFD_SETLK);
  }

  Status Unlock(uint64_t offset, uint64_t length) override {
    return SetLock(F_UNLCK, offset, length, F_OFD_SETLK);
  }

  std::unique_ptr<FileView> View(uint64_t length) override {
    // Returns nullptr rather than an error: zero, a length size_t cannot hold, an unsuited file
    // system, a failed ArmGuardedCopy or a failed mmap all mean no view.
    if (length == 0 || length > std::numeric_limits<size_t>::max()) return nullptr;
    if (!MappingsSeeEveryWrite(fd_) || !ArmGuardedCopy()) return nullptr;
    void* bytes = mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_SHARED, fd_, 0);
    if (bytes == MAP_FAILED) return nullptr;
    return std::make_unique<PosixFileView>(bytes, length);
  }

 private:
  // Open-file-description locks belong to this descriptor's open file, not to
  // the process, so they behave like Windows handle locks.
  Status SetLock(short type, uint64_t offset, uint64_t length, int command) {
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(offset);
    // In an fcntl lock, a length of 0 covers through the end of the file and beyond.
    range.l_len = static_cast<off_t>(length);
    range.l_pid = 0;  // required for F_OFD_* commands
    while (fcntl(fd_, command, &range) != 0) {
      if (errno == EINTR) continue;
      std::string what = (type == F_UNLCK ? "unlock " : "lock ") + std::to_string(length) +
                         " bytes at " + std::to_string(offset) + " of " + path_;
      // Both errno values mean a conflicting lock is held, so they share one code.
      if (errno == EAGAIN || errno == EACCES) {
        return Status::Error(kOsLockViolation, what + ": held by another handle");
      }
      return ErrnoStatus(what, errno);
    }
    return Status::Ok();
  }

  int fd_;
  std::string path_;
};

class PosixFileSystem final : public FileSystem {
 public:
  Status OpenShared(const std::string& path, std::unique_ptr<File>* file) override {
    std::string native = NativePath(path);
    int fd;
    do {
      fd = open(native.c_str(), O_RDWR | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      // errno is saved at once, since building the status may make calls that change it.
      int error = errno;
      Status status = ErrnoStatus("open " + path, error);
      // Keeps the message from ErrnoStatus and only narrows the code for ENOENT.
      if (error == ENOENT) return Status::Error(MissingCode(native), status.message());
      return status;
    }
    file->reset(new PosixFile(fd, path));
    return Status::Ok();
  }
};

}  // namespace

FileSystem* DefaultFileSystem() {
  // A single instance serves the whole program and is built on the first call.
  static PosixFileSystem files;
  return &files;
}

}  // namespace platform
