#include "errors/html_log.h"

#include <chrono>
#include <map>
#include <memory>
#include <string_view>

#include "kit/file_path.h"
#include "kit/kit.h"
#include "kit/state.h"
#include "platform/file_operations.h"
#include "platform/log_file.h"
#include "platform/text_rules.h"
#include "runtime/compare.h"

namespace errors {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// One line, 402 characters, as every log has always carried it.
constexpr std::string_view kStyleSheet =
    "<style> body{ font-family: sans-serif;background-color: #ffffff;font-size: 75%;"
    "color: #000000;}h1{font-family: sans-serif;font-size: 150%;color: #0000cc;"
    "font-weight: bold;background-color: #f0f0f0;}.updated{font-family: sans-serif;"
    "color: #cc0000;font-size: 110%;}.normaltext{font-family: sans-serif;font-size: 100%;"
    "color: #000000;font-weight: normal;text-transform: none;text-decoration: none;}</style>";

// How long an entry waits for the log's lock. Anyone who can read the file
// can hold a lock on it for as long as they like; past this the entry is
// written without the lock, and the stop box follows as always.
constexpr std::chrono::seconds kLockWait(2);

// The log file of the entry being written, shared with entries nested in it.
// A write that fails (a full disk) may leave part of its bytes behind: the
// file is cut back to where the outermost entry began and the rest of the
// entry is dropped, so the log always ends in a whole entry for the next
// writer to append to.
//
// Without the lock the entry's bytes are kept until it ends and then
// appended in one write, so that another writer's bytes can only come
// before or after it, never inside it.
struct EntryFile {
  std::unique_ptr<platform::LogFile> file;
  uint64_t entry_start = 0;  // the file's size when the entry began
  bool locked = true;
  bool dropped = false;  // a write failed: nothing more of this entry is written
  std::string pending;   // without the lock: the entry so far

  void Write(std::string_view bytes) {
    if (!locked) {
      pending += bytes;
      return;
    }
    Append(bytes);
  }

  // Without the lock: appends the whole entry. The file's size just before
  // is where a failed append is cut back to.
  void Finish() {
    if (locked || pending.empty()) return;
    if (file->Size(&entry_start).ok()) Append(pending);
    pending.clear();
  }

 private:
  void Append(std::string_view bytes) {
    if (dropped) return;
    if (file->Append(bytes).ok()) return;
    dropped = true;
    // Nothing more can be done when even the cut fails.
    (void)file->Truncate(entry_start);
  }
};

struct OpenLog {
  std::string path;
  std::shared_ptr<EntryFile> file;
  bool fresh = false;  // this entry wrote the file's head
};

// The logs open now, by handle; at most one while an entry is written.
std::map<int, OpenLog>& OpenLogs() {
  static std::map<int, OpenLog> logs;
  return logs;
}

OpenLog* Find(int handle) {
  if (handle <= 0 || !kit::GetState().ErrorLogEnabled) return nullptr;
  auto found = OpenLogs().find(handle);
  return found == OpenLogs().end() ? nullptr : &found->second;
}

int Register(OpenLog log) {
  static int next_handle = 1;
  const int handle = next_handle++;
  OpenLogs()[handle] = std::move(log);
  return handle;
}

// An error raised while an entry is being written starts a nested entry in
// the same file. It shares the open file: a second handle would wait for
// the lock this process holds, for ever.
int ShareOpenFile(const std::string& path) {
  for (const auto& [handle, log] : OpenLogs()) {
    if (log.path == path) return Register(OpenLog{path, log.file, false});
  }
  return kNoLog;
}

// Takes the lock for the entry and, when the file is still empty, writes its
// head. The empty test runs under the lock: of two processes that meet a new
// file, only the first to lock it writes the head. Without the file's size
// there is no point to cut a failed entry back to, so the entry is not begun.
int Adopt(const std::string& path, std::unique_ptr<platform::LogFile> file,
          const std::string& title) {
  // Unlocked writing beats losing the entry where the file system has no
  // locks or another process keeps the lock.
  const bool locked = file->Lock(kLockWait).ok();
  uint64_t size = 0;
  if (!file->Size(&size).ok()) return kNoLog;
  auto entry = std::make_shared<EntryFile>();
  entry->file = std::move(file);
  entry->entry_start = size;
  entry->locked = locked;
  const bool empty = size == 0;
  if (empty) {
    std::string head = "<HTML><HEAD><TITLE>" + title + "</TITLE></HEAD>";
    head += kStyleSheet;
    head += "<BODY>";
    head += kCrLf;
    head += "<H1 Align=Center>" + title + "</H1><BR>" + std::string(kCrLf);
    entry->Write(head);
  }
  return Register(OpenLog{path, std::move(entry), empty});
}

int OpenExisting(const std::string& path, const std::string& title) {
  std::unique_ptr<platform::LogFile> file;
  if (!platform::LogFile::Open(path, platform::LogFile::Mode::kExisting, &file).ok()) return kNoLog;
  return Adopt(path, std::move(file), title);
}

void Write(int handle, std::string_view bytes) {
  if (OpenLog* log = Find(handle)) log->file->Write(bytes);
}

}  // namespace

void SETERRORLOGFILE(const std::string& name) {
  kit::State& state = kit::GetState();
  if (!rt::IsBlank(name)) {
    state.ErrorLogFile = name;
    return;
  }
  state.ErrorLogFile = kit::CFILEPATH(kit::GETEXEFILENAME()) +
                       kit::PathSeparator(kit::NativePathStyle()) + "ErrorLog.htm";
}

int HTML_ERRORLOG() {
  const kit::State& state = kit::GetState();
  if (!state.ErrorLogEnabled) return kNoLog;
  const std::string path = state.ErrorLogFile;
  int handle = ShareOpenFile(path);
  if (handle == kNoLog) {
    handle = platform::FileExists(path) ? OpenExisting(path, kLogTitle) : HTML_INI(path, kLogTitle);
  }
  if (OpenLog* log = Find(handle); log != nullptr && log->fresh) HTML_LINE(handle);
  return handle;
}

int HTML_INI(const std::string& file_name, const std::string& title) {
  if (!kit::GetState().ErrorLogEnabled) return kNoLog;
  std::unique_ptr<platform::LogFile> file;
  const platform::Status created =
      platform::LogFile::Open(file_name, platform::LogFile::Mode::kCreateNew, &file);
  if (created.os_code() == platform::kOsFileExists) return OpenExisting(file_name, title);
  if (!created.ok()) {
    kit::MSGSTOP("Can`t open errorlog file " + file_name, "Error");
    return kNoLog;
  }
  return Adopt(file_name, std::move(file), title);
}

void HTML_LINETEXT(int handle, const std::string& text) {
  std::string bytes(platform::WithoutTrailingBlanks(text));
  bytes += "<BR>";
  bytes += kCrLf;
  Write(handle, bytes);
}

void HTML_LINE(int handle) { Write(handle, "<HR>\r\n"); }

void HTML_END(int handle) {
  OpenLog* log = Find(handle);
  if (log == nullptr) return;
  Write(handle, "</BODY></HTML>");
  std::shared_ptr<EntryFile> file = std::move(log->file);
  OpenLogs().erase(handle);
  // The outermost entry ends when no nested one holds the file any more.
  if (file.use_count() == 1) file->Finish();
}

}  // namespace errors
