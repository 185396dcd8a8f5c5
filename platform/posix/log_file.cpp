#include "platform/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/errno_map.h"

namespace platform {

namespace {

class PosixLogFile : public LogFile {
 public:
  PosixLogFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixLogFile() override { ::close(fd_); }

  Status TryLock() override {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end, however far the file grows
    while (::fcntl(fd_, F_OFD_SETLK, &lock) != 0) {
      if (errno == EAGAIN || errno == EACCES) {
        return Status::Error(kOsLockViolation, "lock " + path_ + ": held by another process");
      }
      if (errno != EINTR) return ErrnoStatus("lock " + path_, errno);
    }
    return Status::Ok();
  }

  Status Size(uint64_t* size) override {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return ErrnoStatus("size of " + path_, errno);
    *size = static_cast<uint64_t>(info.st_size);
    return Status::Ok();
  }

  Status Append(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return ErrnoStatus("write " + path_, errno);
      }
      // A regular file takes at least one byte or says why not; guard the
      // loop all the same.
      if (written == 0) return Status::Error(kOsWriteFault, "write " + path_ + ": nothing written");
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return Status::Ok();
  }

  Status Truncate(uint64_t size) override {
    while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
      if (errno != EINTR) return ErrnoStatus("truncate " + path_, errno);
    }
    return Status::Ok();
  }

 private:
  int fd_;
  std::string path_;
};

}  // namespace

Status LogFile::Open(const std::string& path, Mode mode, std::unique_ptr<LogFile>* file) {
  const std::string what = (mode == Mode::kCreateNew ? "create " : "open ") + path;
  // Without O_NONBLOCK, opening a FIFO for writing waits for a reader, for
  // ever when none comes; with it the open fails or returns at once.
  const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK |
                    (mode == Mode::kCreateNew ? O_CREAT | O_EXCL : 0);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return ErrnoStatus(what, errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Status::Error(kOsAccessDenied, what + ": not a regular file");
  }
  const int status_flags = ::fcntl(fd, F_GETFL);
  if (status_flags == -1 || ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    return ErrnoStatus(what, error);
  }
  *file = std::make_unique<PosixLogFile>(fd, path);
  return Status::Ok();
}

}  // namespace platform
