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

// Reads the reader's InstallPath under root into text (kMaxPath
// characters), as RegReadString would but without creating its key.
RegText LookAtInstallPath(platform::RegKey root, char* text) {
  platform::Registry& registry = ActiveRegistry();
  platform::RegKey key{};
  if (!registry.OpenKey(root, kReaderKey, platform::kKeyQueryValue, &key).ok()) {
    return RegText::kNone;
  }
  const RegText found = ReadRegistryText(registry, key, kInstallPath, text);
  platform::IgnoreFailure(registry.CloseKey(key));
  return found;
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
  char text[kMaxPath];
  const RegText machine = LookAtInstallPath(platform::kHkeyLocalMachine, text);
  if (machine == RegText::kTooLong) return ReaderKeyIn(platform::kHkeyLocalMachine);
  if (machine == RegText::kText && std::strlen(text) >= kShortestInstallFolder) return "";
  if (LookAtInstallPath(platform::kHkeyCurrentUser, text) == RegText::kTooLong) {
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
