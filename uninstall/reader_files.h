// The reader's files in its install folder: the in-use test, the deletions,
// the plug-in uninstaller and the folder itself.
//
// `install_folder` is used as a bare prefix (it ends with a separator): a
// file's path is the folder followed directly by its name. The uninstaller
// checks first that every such path fits in 259 characters
// (FileWithTooLongPath); a step whose path does not fit all the same is
// skipped, never cut.
#ifndef ORBENTA_UNINSTALL_READER_FILES_H_
#define ORBENTA_UNINSTALL_READER_FILES_H_

#include <optional>
#include <string>

namespace uninstall {

// The name of the first of the reader's files (the two programs, the other
// five files and the plug-in uninstaller) whose path in `install_folder`
// would be longer than 259 characters, or nullopt when every path fits.
std::optional<std::string> FileWithTooLongPath(const std::string& install_folder);

// Deletes "Pellow Reader.exe", then "Pellow Library.exe". When one is
// refused with access denied (the program runs, or the file is read-only),
// shows that program's in-use box and returns true at once; a missing file
// or another failure does not count.
bool ReaderProgramInUse(const std::string& install_folder);

// Deletes the other five files of the reader, ignoring every failure.
void DeleteReaderFiles(const std::string& install_folder);

// Runs "Vellumex.exe" from the install folder with "-p" and the install
// folder, waits for it without a time limit, then deletes it. When it cannot
// be started (missing, or its command line would be longer than 259
// characters) nothing is waited for and the deletion is tried all the same.
void RunPluginUninstaller(const std::string& install_folder);

// Removes the install folder when it is now empty.
void RemoveInstallFolder(const std::string& install_folder);

}  // namespace uninstall

#endif  // ORBENTA_UNINSTALL_READER_FILES_H_
