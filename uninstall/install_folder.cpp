#include "uninstall/install_folder.h"

#include <cstring>

#include "platform/registry.h"
#include "uninstall/registry_cleanup.h"
#include "uninstall/registry_context.h"

namespace uninstall {
namespace {

constexpr size_t kShortestInstallFolder = 3;
constexpr char kInstallPath[] = "InstallPath";

std::string ReadReaderValue(platform::RegKey root, const char* name) {
  char text[kMaxPath];
  RegReadString(root, kReaderKey, name, "", text);
  return text;
}

// Whether the reader's InstallPath under root is a text that RegReadString
// cannot hold whole, which it reads as the empty text: more bytes than its
// buffer, or a full buffer with no terminator.
bool InstallPathTooLong(platform::RegKey root) {
  platform::Registry& registry = ActiveRegistry();
  platform::RegKey key{};
  if (!registry.OpenKey(root, kReaderKey, platform::kKeyQueryValue, &key).ok()) return false;
  uint32_t type = platform::kRegNone;
  char text[kMaxPath];
  uint32_t size = kMaxPath;
  const platform::Status read = registry.QueryValue(key, kInstallPath, &type, text, &size);
  platform::IgnoreFailure(registry.CloseKey(key));
  if (type != platform::kRegSz && type != platform::kRegExpandSz) return false;
  if (read.os_code() == platform::kOsMoreData) return true;
  return read.ok() && size == kMaxPath && std::memchr(text, '\0', size) == nullptr;
}

std::string RootName(platform::RegKey root) {
  return root == platform::kHkeyLocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// Reads InstallPath of root into *folder; false, with too_long_in set, when
// the value is too long to be held.
bool ReadInstallPath(platform::RegKey root, std::string* folder, ReaderInstall* reader) {
  *folder = ReadReaderValue(root, kInstallPath);
  if (!folder->empty() || !InstallPathTooLong(root)) return true;
  reader->too_long_in = RootName(root) + "\\" + kReaderKey;
  return false;
}

}  // namespace

ReaderInstall ReadReaderInstall() {
  ReaderInstall reader;
  reader.AllUsersInstall = 1;
  std::string folder;
  if (!ReadInstallPath(platform::kHkeyLocalMachine, &folder, &reader)) return reader;
  if (folder.size() < kShortestInstallFolder) {
    reader.AllUsersInstall = 0;
    if (!ReadInstallPath(platform::kHkeyCurrentUser, &folder, &reader)) return reader;
  }
  // A shorter text would make the file names relative to the current folder.
  if (folder.size() >= kShortestInstallFolder) reader.install_folder = folder;
  reader.plugin_flag = ReadReaderValue(
      reader.AllUsersInstall == 1 ? platform::kHkeyLocalMachine : platform::kHkeyCurrentUser,
      "isplugin");
  return reader;
}

}  // namespace uninstall
