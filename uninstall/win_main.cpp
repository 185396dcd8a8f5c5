#include "uninstall/win_main.h"

#include <chrono>
#include <thread>

#include "platform/temp_folder.h"
#include "uninstall/delete_self.h"
#include "uninstall/exit_codes.h"
#include "uninstall/install_folder.h"
#include "uninstall/messages.h"
#include "uninstall/reader_files.h"
#include "uninstall/registry_cleanup.h"
#include "uninstall/relaunch.h"
#include "uninstall/shortcuts.h"

namespace uninstall {

int WinMain() {
  // A copy outside the temporary folder only hands over, so that the copy
  // doing the work can delete the install folder's "Uninstall.exe".
  if (!IsTemporaryCopy()) return Relaunch(platform::TemporaryNameSeed());

  if (!ConfirmUninstall()) {
    DeleteSelf();
    return EXIT_CANCELLED;
  }
  // Gives the starting copy time to end, so that its file can go.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));

  const ReaderInstall reader = ReadReaderInstall();
  if (!reader.install_folder.empty()) {
    const std::string& folder = reader.install_folder;
    if (ReaderProgramInUse(folder)) return EXIT_IN_USE;
    DeleteReaderFiles(folder);
    if (reader.plugin_flag == "1") RunPluginUninstaller(folder);
    RemoveInstallFolder(folder);
  }
  RemoveShortcuts(reader.AllUsersInstall);
  // The restore reads the values that the removal deletes.
  RestorePdfAssociation();
  RemoveRegistryKeys();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ShowUninstalled();
  DeleteSelf();
  return EXIT_UNINSTALLED;
}

}  // namespace uninstall
