#include "platform/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/errno_map.h"
#include "platform/posix/file_in_use.h"
#include "platform/posix/native_path.h"

namespace platform {
namespace {

// Linux lets a read-only file or a file in use be unlinked; Windows refuses
// both, and callers rely on that refusal to tell that a program is in use.
// A program is in use also when an interpreter runs it: that one has the
// file open rather than running it as its own program.
bool WindowsWouldRefuse(const std::string& path, const struct stat& file) {
  if (!S_ISREG(file.st_mode)) return false;
  if ((file.st_mode & S_IWUSR) == 0) return true;
  return IsFileInUse(path, file);
}

Status WriteAll(int fd, const char* data, ssize_t size, const std::string& what) {
  while (size > 0) {
    const ssize_t written = write(fd, data, static_cast<size_t>(size));
    if (written < 0) {
      if (errno == EINTR) continue;
      return ErrnoStatus(what, errno);
    }
    data += written;
    size -= written;
  }
  return Status::Ok();
}

Status CopyContents(int from, int to, const std::string& what) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got == 0) return Status::Ok();
    if (got < 0) {
      if (errno == EINTR) continue;
      return ErrnoStatus(what, errno);
    }
    Status written = WriteAll(to, buffer, got, what);
    if (!written.ok()) return written;
  }
}

}  // namespace

bool IsFullPath(const std::string& path) { return NativePath(path).starts_with('/'); }

Status RemoveFile(const std::string& path) {
  const std::string native = NativePath(path);
  const std::string what = "Cannot delete " + path;
  struct stat file {};
  if (lstat(native.c_str(), &file) != 0) return ErrnoStatus(what, errno);
  if (S_ISDIR(file.st_mode)) return ErrnoStatus(what, EISDIR);
  if (WindowsWouldRefuse(native, file)) {
    return Status::Error(kOsAccessDenied, what + ": the file is read-only or in use");
  }
  if (unlink(native.c_str()) != 0) return ErrnoStatus(what, errno);
  return Status::Ok();
}

Status RemoveEmptyFolder(const std::string& path) {
  if (rmdir(NativePath(path).c_str()) != 0) {
    return ErrnoStatus("Cannot remove the folder " + path, errno);
  }
  return Status::Ok();
}

Status CopyFileExclusive(const std::string& from, const std::string& to) {
  const std::string what = "Cannot copy " + from + " to " + to;
  const int source = open(NativePath(from).c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return ErrnoStatus(what, errno);
  struct stat source_stat {};
  if (fstat(source, &source_stat) != 0) {
    const int error = errno;
    close(source);
    return ErrnoStatus(what, error);
  }
  // O_EXCL refuses any existing name, links included, so a name planted in a
  // shared folder is never written through.
  const std::string target_path = NativePath(to);
  const mode_t mode = (source_stat.st_mode & 0755) | S_IRUSR | S_IWUSR;
  const int target =
      open(target_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (target < 0) {
    const int error = errno;
    close(source);
    return ErrnoStatus(what, error);
  }
  Status copied = CopyContents(source, target, what);
  close(source);
  if (close(target) != 0 && copied.ok()) copied = ErrnoStatus(what, errno);
  if (!copied.ok()) unlink(target_path.c_str());
  return copied;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace platform
