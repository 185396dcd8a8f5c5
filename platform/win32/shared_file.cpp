/*
 * Opens existing files for shared reading and writing, and serves positioned reads and writes,
 * size queries and exclusive byte-range locks through the File interface. DefaultFileSystem hands
 * out one process-wide Win32FileSystem. Its OpenShared wraps each handle in a Win32File, which
 * owns the handle and closes it when destroyed. Each positioned call puts its 64-bit offset into
 * an OVERLAPPED for a synchronous handle, and each failure becomes a Status naming the operation
 * and the path.
 */
#include "platform/shared_file.h"

#include <windows.h>

#include "platform/win32/error_map.h"

namespace platform {
namespace {

// An OVERLAPPED that carries a 64-bit file offset for a synchronous handle.
OVERLAPPED At(uint64_t offset) {
  OVERLAPPED at = {};
  // Example: offset 0x100000010 splits into Offset 0x10 and OffsetHigh 1.
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

DWORD Low(uint64_t value) { return static_cast<DWORD>(value & 0xFFFFFFFFu); }
DWORD High(uint64_t value) { return static_cast<DWORD>(value >> 32); }

// Largest piece handed to one ReadFile or WriteFile call.
constexpr size_t kMaxChunk = 1u << 30;

class Win32File final : public File {
 public:
  Win32File(HANDLE handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  ~Win32File() override { CloseHandle(handle_); }

  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  Status ReadAt(uint64_t offset, void* buffer, size_t length, size_t* read) override {
    auto* bytes = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < length) {
      OVERLAPPED at = At(offset + done);
      // ReadFile takes a 32-bit count, so a long read goes in pieces of at most kMaxChunk: a 3 GiB
      // read becomes three 1 GiB calls.
      DWORD want = static_cast<DWORD>(length - done < kMaxChunk ? length - done : kMaxChunk);
      DWORD got = 0;
      if (!ReadFile(handle_, bytes + done, want, &got, &at)) {
        DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF) break;  // an offset at or past the end
        *read = done;
        return WindowsStatus("read " + path_, error);
      }
      // A successful call that reads nothing also marks the end of the file, so a short file gives
      // fewer bytes than asked with an Ok status.
      if (got == 0) break;
      done += got;
    }
    *read = done;
    return Status::Ok();
  }

  Status WriteAt(uint64_t offset, const void* data, size_t length) override {
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < length) {
      OVERLAPPED at = At(offset + done);
      DWORD want = static_cast<DWORD>(length - done < kMaxChunk ? length - done : kMaxChunk);
      DWORD put = 0;
      if (!WriteFile(handle_, bytes + done, want, &put, &at)) {
        return WindowsStatus("write " + path_, GetLastError());
      }
      done += put;
    }
    return Status::Ok();
  }

  Status Size(uint64_t* size) override {
    LARGE_INTEGER length;
    if (!GetFileSizeEx(handle_, &length)) return WindowsStatus("size of " + path_, GetLastError());
    *size = static_cast<uint64_t>(length.QuadPart);
    return Status::Ok();
  }

  Status Lock(uint64_t offset, uint64_t length, LockWait wait) override {
    DWORD flags = LOCKFILE_EXCLUSIVE_LOCK;
    // With kOnce the call fails at once if another lock overlaps the range; any other wait blocks
    // until the range is free.
    if (wait == LockWait::kOnce) flags |= LOCKFILE_FAIL_IMMEDIATELY;
    OVERLAPPED at = At(offset);
    // The 64-bit length goes in as two 32-bit halves, and the offset goes in through the
    // OVERLAPPED.
    if (!LockFileEx(handle_, flags, /*dwReserved=*/0, Low(length), High(length), &at)) {
      return WindowsStatus(Range("lock", offset, length), GetLastError());
    }
    return Status::Ok();
  }

  Status Unlock(uint64_t offset, uint64_t length) override {
    OVERLAPPED at = At(offset);
    if (!UnlockFileEx(handle_, /*dwReserved=*/0, Low(length), High(length), &at)) {
      return WindowsStatus(Range("unlock", offset, length), GetLastError());
    }
    return Status::Ok();
  }

 private:
  std::string Range(const char* verb, uint64_t offset, uint64_t length) const {
    return std::string(verb) + " " + std::to_string(length) + " bytes at " +
           std::to_string(offset) + " of " + path_;
  }

  HANDLE handle_;
  std::string path_;
};

class Win32FileSystem final : public FileSystem {
 public:
  Status OpenShared(const std::string& path, std::unique_ptr<File>* file) override {
    HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    /*lpSecurityAttributes=*/nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                    /*hTemplateFile=*/nullptr);
    if (handle == INVALID_HANDLE_VALUE) return WindowsStatus("open " + path, GetLastError());
    file->reset(new Win32File(handle, path));
    return Status::Ok();
  }
};

}  // namespace

FileSystem* DefaultFileSystem() {
  // Built on the first call and kept until the program ends; callers share it and do not own it.
  static Win32FileSystem files;
  return &files;
}

}  // namespace platform
