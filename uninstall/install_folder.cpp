#include "uninstall/install_folder.h"

#include <cstring>

#include "platform/registry.h"
#include "uninstall/registry_cleanup.h"

namespace uninstall {
namespace {

constexpr size_t kShortestInstallFolder = 3;

std::string ReadReaderValue(platform::RegKey root, const char* name) {
  char text[kMaxPath];
  RegReadString(root, kReaderKey, name, "", text);
  return text;
}

}  // namespace

ReaderInstall ReadReaderInstall() {
  ReaderInstall reader;
  reader.AllUsersInstall = 1;
  std::string folder = ReadReaderValue(platform::kHkeyLocalMachine, "InstallPath");
  if (folder.size() < kShortestInstallFolder) {
    folder = ReadReaderValue(platform::kHkeyCurrentUser, "InstallPath");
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
