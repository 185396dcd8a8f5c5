#include "uninstall/win_main.h"

#include <chrono>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "platform/file_operations.h"
#include "platform/temp_folder.h"
#include "platform/this_process.h"
#include "uninstall/delete_self.h"
#include "uninstall/exit_codes.h"
#include "uninstall/install_folder.h"
#include "uninstall/messages.h"
#include "uninstall/reader_files.h"
#include "uninstall/registry_cleanup.h"
#include "uninstall/registry_context.h"
#include "uninstall/relaunch.h"
#include "uninstall/shortcuts.h"

namespace uninstall {
namespace {

// Stops the uninstaller where it cannot go on safely: nothing has been
// deleted and nothing started, and the copy's own file stays.
int Failed(const std::string& cause) {
  ShowUninstallFailed(cause);
  return EXIT_FAILED;
}

int Run() {
  // A copy outside the temporary folder only hands over, so that the copy
  // doing the work can delete the install folder's "Uninstall.exe".
  if (!IsTemporaryCopy()) {
    const platform::Status handed_over = Relaunch(platform::TemporaryNameSeed());
    return handed_over.ok() ? EXIT_HANDED_OVER : Failed(handed_over.message());
  }

  if (!ConfirmUninstall()) {
    DeleteSelf();
    return EXIT_CANCELLED;
  }
  // Gives the starting copy time to end, so that its file can go.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));

  // A registry that cannot be read gives no install folder in either root,
  // which would pass for a per-user install with nothing in its folder.
  const platform::Status readable = ActiveRegistry().CheckReadable();
  if (!readable.ok()) return Failed("the registry cannot be read: " + readable.message());
  const ReaderInstall reader = ReadReaderInstall();
  // Read as missing, such a value would let the clean-up delete the only
  // record of where the reader's files are, and leave them all.
  if (!reader.too_long_in.empty()) {
    return Failed("its install folder (InstallPath in the registry key \"" + reader.too_long_in +
                  "\") is longer than 259 characters. Move the folder to a shorter path and set "
                  "InstallPath to it, or remove the files by hand");
  }
  const std::string& folder = reader.install_folder;
  // A folder that is not a full path (a drive-letter path on Linux) would
  // make every file step act in the current folder.
  if (!folder.empty() && !platform::IsFullPath(folder)) {
    return Failed("its install folder \"" + folder +
                  "\" (InstallPath in the registry) is not a full path on this system. Correct "
                  "InstallPath to the full path of the folder Pellow Reader is installed in, "
                  "then retry");
  }
  if (!folder.empty()) {
    if (const std::optional<std::string> file = FileWithTooLongPath(folder)) {
      return Failed("its install folder \"" + folder +
                    "\" (InstallPath in the registry) is too long: the path of its file \"" +
                    *file +
                    "\" would be longer than 259 characters. Move the folder to a shorter "
                    "path and set InstallPath to it, or remove the files by hand");
    }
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

}  // namespace

int WinMain() {
  platform::FailWritesPastTheFileSizeLimit();
  // Memory runs out, if at all, while the registry is read (a store of tens
  // of megabytes), before anything is touched.
  try {
    return Run();
  } catch (const std::bad_alloc&) {
    return Failed("there is not enough memory. Close other programs, then retry");
  }
}

}  // namespace uninstall
