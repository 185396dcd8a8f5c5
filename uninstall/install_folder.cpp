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
// characters) without creating its key.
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

// An InstallPath of fewer characters would make the file names relative to
// the current folder.
bool NamesAFolder(RegText found, const char* text) {
  return found == RegText::kText && std::strlen(text) >= kShortestInstallFolder;
}

void CreateReaderKey(platform::RegKey root) {
  platform::Registry& registry = ActiveRegistry();
  platform::RegKey key{};
  if (registry.CreateKey(root, kReaderKey, platform::kKeyQueryValue, &key).ok()) {
    platform::IgnoreFailure(registry.CloseKey(key));
  }
}

}  // namespace

ReaderInstall ReadReaderInstall() {
  ReaderInstall reader;
  char folder[kMaxPath];
  platform::RegKey root = platform::kHkeyLocalMachine;
  RegText found = LookAtInstallPath(root, folder);
  if (found != RegText::kTooLong && !NamesAFolder(found, folder)) {
    root = platform::kHkeyCurrentUser;
    found = LookAtInstallPath(root, folder);
  }
  // No key has been created yet: the refusal leaves the registry as it was.
  if (found == RegText::kTooLong) {
    reader.too_long_in = ReaderKeyIn(root);
    return reader;
  }
  // The machine's key is created where it is missing even for a per-user
  // install, as the uninstaller's reads have always left it.
  if (root == platform::kHkeyCurrentUser) CreateReaderKey(platform::kHkeyLocalMachine);
  reader.AllUsersInstall = root == platform::kHkeyLocalMachine ? 1 : 0;
  if (NamesAFolder(found, folder)) reader.install_folder = folder;
  reader.plugin_flag = ReadReaderValue(root, "isplugin");
  return reader;
}

}  // namespace uninstall
