#include "platform/shared_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/errno_map.h"
#include "platform/posix/native_path.h"

namespace platform {
namespace {

// Windows tells a missing file from a missing folder; ENOENT covers both.
uint32_t MissingCode(const std::string& native) {
  size_t slash = native.find_last_of('/');
  if (slash == std::string::npos) return kOsFileNotFound;
  std::string folder = slash == 0 ? "/" : native.substr(0, slash);
  struct stat info;
  if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return kOsFileNotFound;
  return kOsPathNotFound;
}

class PosixFile final : public File {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFile() override { close(fd_); }

  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  Status ReadAt(uint64_t offset, void* buffer, size_t length, size_t* read) override {
    auto* bytes = static_cast<char*>(buffer);
    size_t done = 0;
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
    return SetLock(F_WRLCK, offset, length,
                   wait == LockWait::kUntilGranted ? F_OFD_SETLKW : F_OFD_SETLK);
  }

  Status Unlock(uint64_t offset, uint64_t length) override {
    return SetLock(F_UNLCK, offset, length, F_OFD_SETLK);
  }

 private:
  // Open-file-description locks belong to this descriptor's open file, not to
  // the process, so they behave like Windows handle locks.
  Status SetLock(short type, uint64_t offset, uint64_t length, int command) {
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(offset);
    range.l_len = static_cast<off_t>(length);
    range.l_pid = 0;  // required for F_OFD_* commands
    while (fcntl(fd_, command, &range) != 0) {
      if (errno == EINTR) continue;
      std::string what = (type == F_UNLCK ? "unlock " : "lock ") + std::to_string(length) +
                         " bytes at " + std::to_string(offset) + " of " + path_;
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
      int error = errno;
      Status status = ErrnoStatus("open " + path, error);
      if (error == ENOENT) return Status::Error(MissingCode(native), status.message());
      return status;
    }
    file->reset(new PosixFile(fd, path));
    return Status::Ok();
  }
};

}  // namespace

FileSystem* DefaultFileSystem() {
  static PosixFileSystem files;
  return &files;
}

}  // namespace platform
