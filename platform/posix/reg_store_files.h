// The files around the registry store (reg_file_store.h): the links that
// lead to it, its lock, the new files written beside it, and its folder.
//
// Root calls these under an OwnerIdentity (owner_identity.h), so that in a
// folder another user controls they do only what that user could do.
#ifndef ORBENTA_PLATFORM_POSIX_REG_STORE_FILES_H_
#define ORBENTA_PLATFORM_POSIX_REG_STORE_FILES_H_

#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "platform/status.h"

namespace platform {

// The new store is written to "<store>.tmp-XXXXXX" beside it.
inline constexpr char kNewFileInfix[] = ".tmp-";
inline constexpr std::size_t kNewFileSuffixLength = 6;

// "a folder", "a FIFO", "a symbolic link"...: what a node of `mode` is.
const char* KindOf(mode_t mode);

// The folder holding path ("." for a bare name) and the name in it.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// The file that `path` names once links are followed, each relative target
// taken from its link's folder. A missing file ends the chain: a dangling
// link names the file that a change creates.
Status FollowLinks(const std::string& path, std::string* real);

// Whether the lock "<store>.lock" of the store `real` can serve: it is
// missing or a regular file. Anything else (a link above all, which could
// lead anywhere) makes the store unusable until it is removed.
Status CheckStoreLock(const std::string& real);

// Opens the lock "<store>.lock", making it (mode 0600) when it is missing,
// and stores its descriptor in *fd. It never follows a link and never opens
// anything but a regular file. When root acts as root (`may_give_away`), a
// lock it made beside another user's store goes to the store's owner, who
// could not open it otherwise.
Status OpenStoreLock(const std::string& real, bool may_give_away, int* fd);

// Removes the new files of writers that died before they renamed theirs.
// REQUIRES: the store's lock is held, so no living writer has one.
void RemoveAbandonedFiles(const std::string& store);

// Flushes the folder's entries, so that a rename in it survives a power loss.
Status FlushFolder(const std::string& folder);

// Makes the store's folder (mode 0700) when it is missing, and flushes its
// parent, so that the folder, and with it the store, survives a power loss.
Status MakeFolder(const std::string& folder);

// The new file `fd` (named temp) takes the owner and group of the store
// `old` that it replaces, so that root changing a user's store leaves it the
// user's. Only a writer that `may_give_away` (root acting as root) sets the
// owner; any other keeps the group when it belongs to it.
Status KeepOwner(int fd, const struct stat& old, const std::string& temp, bool may_give_away);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_REG_STORE_FILES_H_
