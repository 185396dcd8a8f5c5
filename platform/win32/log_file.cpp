/*
 * Implements LogFile on Windows. Open creates or opens a disk file for writing, shared with
 * readers and writers, and wraps the handle in a WindowsLogFile. That object owns the handle: it
 * can take a whole-file exclusive lock without waiting, append at the current end, report the size
 * and truncate. Its destructor releases a lock it took and closes the handle.
 */
#include "platform/log_file.h"

#include <windows.h>

#include "platform/win32/error_map.h"

namespace platform {

namespace {

class WindowsLogFile : public LogFile {
 public:
  WindowsLogFile(HANDLE file, std::string path) : file_(file), path_(std::move(path)) {}
  ~WindowsLogFile() override {
    // The unlock names the same range that TryLock locked, from offset 0 over the largest length.
    if (locked_) {
      OVERLAPPED at{};
      UnlockFileEx(file_, 0, MAXDWORD, MAXDWORD, &at);
    }
    CloseHandle(file_);
  }

  Status TryLock() override {
    OVERLAPPED at{};  // from offset 0, over every byte the file can have
    if (!LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                    MAXDWORD, &at)) {
      const DWORD error = GetLastError();
      // Both codes mean that another holder has the lock, and both map to kOsLockViolation, so
      // callers test a single code.
      if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
        return Status::Error(kOsLockViolation, "lock " + path_ + ": held by another process");
      }
      return WindowsStatus("lock " + path_, error);
    }
    locked_ = true;
    return Status::Ok();
  }

  Status Size(uint64_t* size) override {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file_, &length)) return WindowsStatus("size of " + path_, GetLastError());
    *size = static_cast<uint64_t>(length.QuadPart);
    return Status::Ok();
  }

  Status Append(std::string_view bytes) override {
    LARGE_INTEGER end{};
    // Each append starts at the end the file has at this moment, not at the place where the last
    // write stopped.
    if (!SetFilePointerEx(file_, end, nullptr, FILE_END)) {
      return WindowsStatus("seek " + path_, GetLastError());
    }
    while (!bytes.empty()) {
      DWORD written = 0;
      if (!WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        return WindowsStatus("write " + path_, GetLastError());
      }
      // Without this check, a write that succeeds with zero bytes would loop for ever.
      if (written == 0) return Status::Error(kOsWriteFault, "write " + path_ + ": nothing written");
      bytes.remove_prefix(written);
    }
    return Status::Ok();
  }

  Status Truncate(uint64_t size) override {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(size);
    // Moving the pointer to `size` and setting the end of the file there makes `size` the new
    // length; a larger size extends the file.
    if (!SetFilePointerEx(file_, at, nullptr, FILE_BEGIN) || !SetEndOfFile(file_)) {
      return WindowsStatus("truncate " + path_, GetLastError());
    }
    return Status::Ok();
  }

 private:
  HANDLE file_;
  std::string path_;
  bool locked_ = false;
};

}  // namespace

Status LogFile::Open(const std::string& path, Mode mode, std::unique_ptr<LogFile>* file) {
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, mode == Mode::kCreateNew ? CREATE_NEW : OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  const std::string what = (mode == Mode::kCreateNew ? "create " : "open ") + path;
  if (handle == INVALID_HANDLE_VALUE) return WindowsStatus(what, GetLastError());
  // A device ("NUL", "COM1") or a named pipe opens too, and a write to it
  // may wait for ever.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return Status::Error(kOsAccessDenied, what + ": not a regular file");
  }
  *file = std::make_unique<WindowsLogFile>(handle, path);
  return Status::Ok();
}

}  // namespace platform
