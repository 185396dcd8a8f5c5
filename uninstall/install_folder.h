// Where the reader is installed, as its installer recorded it.
#ifndef ORBENTA_UNINSTALL_INSTALL_FOLDER_H_
#define ORBENTA_UNINSTALL_INSTALL_FOLDER_H_

#include <string>

namespace uninstall {

struct ReaderInstall {
  // The value InstallPath (ending with a separator), or the empty text when
  // neither root holds one of at least 3 characters: then no file of the
  // install folder may be touched.
  std::string install_folder;
  // 1 when InstallPath came from HKEY_LOCAL_MACHINE, else 0.
  int AllUsersInstall = 0;
  // The value isplugin, from the same root.
  std::string plugin_flag;
  // The key ("HKEY_LOCAL_MACHINE\..." or "HKEY_CURRENT_USER\...") whose
  // InstallPath, the one that would be read, is a text too long for a path
  // buffer (kMaxPath characters with its terminator), else the empty text.
  // Such a value names the install folder all the same: the uninstaller
  // must stop rather than take it for a missing one. The other fields are
  // not read then, and no key has been created.
  std::string too_long_in;
};

// Reads InstallPath from the reader's key under HKEY_LOCAL_MACHINE, or under
// HKEY_CURRENT_USER when that one is shorter than 3 characters, then
// isplugin from the same root. The reader's key under HKEY_LOCAL_MACHINE,
// and under HKEY_CURRENT_USER when that root is read, is created, empty,
// where it is missing (the registry clean-up deletes it again), except when
// an InstallPath that would be read is too long (too_long_in).
ReaderInstall ReadReaderInstall();

}  // namespace uninstall

#endif  // ORBENTA_UNINSTALL_INSTALL_FOLDER_H_
