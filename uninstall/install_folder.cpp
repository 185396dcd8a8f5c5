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

// What the reader's InstallPath under root holds, found without creating
// its key.
struct StoredInstallPath {
  // The characters that RegReadString would give (0 for a value that is
  // missing or no text).
  size_t length = 0;
  // A text that RegReadString cannot hold whole and reads as the empty
  // text: more bytes than its buffer, or a full buffer with no terminator.
  bool too_long = false;
};

StoredInstallPath LookAtInstallPath(platform::RegKey root) {
  platform::Registry& registry = ActiveRegistry();
  platform::RegKey key{};
  if (!registry.OpenKey(root, kReaderKey, platform::kKeyQueryValue, &key).ok()) return {};
  uint32_t type = platform::kRegNone;
  char text[kMaxPath];
  uint32_t size = kMaxPath;
  const platform::Status read = registry.QueryValue(key, kInstallPath, &type, text, &size);
  platform::IgnoreFailure(registry.CloseKey(key));
  if (type != platform::kRegSz && type != platform::kRegExpandSz) return {};
  if (read.os_code() == platform::kOsMoreData) return {0, true};
  if (!read.ok()) return {};
  const size_t length = strnlen(text, size);
  return length == kMaxPath ? StoredInstallPath{0, true} : StoredInstallPath{length, false};
}

std::string ReaderKeyIn(platform::RegKey root) {
  return std::string(root == platform::kHkeyLocalMachine ? "HKEY_LOCAL_MACHINE\\"
                                                         : "HKEY_CURRENT_USER\\") +
         kReaderKey;
}

// The key whose InstallPath is too long and would be read, or the empty
// text. Looked for before any read that creates a key, so that a refusal
// leaves the registry as it was.
std::string TooLongInstallPath() {
  const StoredInstallPath machine = LookAtInstallPath(platform::kHkeyLocalMachine);
  if (machine.too_long) return ReaderKeyIn(platform::kHkeyLocalMachine);
  if (machine.length >= kShortestInstallFolder) return "";
  if (LookAtInstallPath(platform::kHkeyCurrentUser).too_long) {
    return ReaderKeyIn(platform::kHkeyCurrentUser);
  }
  return "";
}

}  // namespace

ReaderInstall ReadReaderInstall() {
  ReaderInstall reader;
  reader.too_long_in = TooLongInstallPath();
  if (!reader.too_long_in.empty()) return reader;
  reader.AllUsersInstall = 1;
  std::string folder = ReadReaderValue(platform::kHkeyLocalMachine, kInstallPath);
  if (folder.size() < kShortestInstallFolder) {
    folder = ReadReaderValue(platform::kHkeyCurrentUser, kInstallPath);
    reader.AllUsersInstall = 0;
  }
  // A shorter text would make the file names relative to the current folder.
  if (folder.size() >= kShortestInstallFolder) reader.install_folder = folder;
  reader.plugin_flag = ReadReaderValue(
      reader.AllUsersInstall == 1 ? platform::kHkeyLocalMachine : platform::kHkeyCurrentUser,
      "isplugin");
  return reader;
}

}  // namespace uninstall
