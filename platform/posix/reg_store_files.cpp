/*
 * Helpers for the files around a registry store. FollowLinks turns a given path into the real
 * store path, and CheckStoreLock and OpenStoreLock take that path and derive "<real>.lock" from
 * it. RemoveAbandonedFiles, FlushFolder and MakeFolder act on the store's folder, and KeepOwner
 * gives a replacement file the old store's owner. Failures come back as a Status built by
 * ErrnoStatus from errno, or as kOsAccessDenied for a lock that is not a regular file; only
 * RemoveAbandonedFiles reports nothing. The lock checks use lstat and O_NOFOLLOW, so a link at the
 * lock path is reported rather than followed.
 */
#include "platform/posix/reg_store_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/posix/errno_map.h"

namespace platform {
namespace {

std::string LockOf(const std::string& real) { return real + ".lock"; }

// Called before the open and after it, and with S_IFLNK when O_NOFOLLOW refused a link, so the
// message always names what is actually at the lock path.
Status NotALock(const std::string& lock, mode_t mode) {
  return Status::Error(kOsAccessDenied,
                       "the registry lock " + lock + " is " + KindOf(mode) +
                           ", not a lock file, so the registry is left as it is: remove it (a "
                           "new lock file is made in its place), then retry");
}

}  // namespace

// No branch tests S_ISREG, because callers pass only modes that failed that test; anything
// unlisted falls through to "a special file".
const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "a special file";
}

// "a/b" gives "a", "/b" gives "/" (not an empty string), and "b" gives ".".
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// For a bare name rfind returns npos, and npos + 1 wraps to 0, so "b" gives "b"; "a/b" gives "b".
std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

Status FollowLinks(const std::string& path, std::string* real) {
  // The loop makes 41 passes, so a chain of 40 links ending in a file resolves, while a 41st link
  // ends the loop with ELOOP.
  constexpr int kMaxLinks = 40;  // as the kernel's own limit
  std::string current = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0) {
      // Any error but ENOENT is reported against the path first given, not against the link being
      // followed.
      if (errno != ENOENT) return ErrnoStatus("finding the registry store " + path, errno);
      *real = current;
      return Status::Ok();
    }
    if (!S_ISLNK(info.st_mode)) {
      *real = current;
      return Status::Ok();
    }
    char target[PATH_MAX];
    ssize_t length = readlink(current.c_str(), target, sizeof target);
    if (length < 0) return ErrnoStatus("following the link " + current, errno);
    // readlink neither terminates nor flags truncation, so a target that fills the whole buffer
    // may be cut short and is refused.
    if (static_cast<std::size_t>(length) == sizeof target) {
      return ErrnoStatus("following the link " + current, ENAMETOOLONG);
    }
    std::string next(target, static_cast<std::size_t>(length));
    // Relative targets are joined to the link's own folder without normalising: link "/a/b/s"
    // pointing to "../t" gives "/a/b/../t".
    current = next[0] == '/' ? next : FolderOf(current) + '/' + next;
  }
  return ErrnoStatus("following the links to the registry store " + path, ELOOP);
}

void RemoveAbandonedFiles(const std::string& store) {
  // For store "/r/u.reg" this matches only names "u.reg.tmp-" followed by exactly six more
  // characters.
  const std::string prefix = NameOf(store) + kNewFileInfix;
  DIR* folder = opendir(FolderOf(store).c_str());
  if (folder == nullptr) return;
  // Names are gathered first and unlinked after closedir, so the folder is not changed while
  // readdir walks it.
  std::vector<std::string> abandoned;
  while (const dirent* entry = readdir(folder)) {
    std::string_view name = entry->d_name;
    if (name.size() == prefix.size() + kNewFileSuffixLength && name.starts_with(prefix)) {
      abandoned.emplace_back(name);
    }
  }
  closedir(folder);
  // Failures of unlink are ignored, as is a folder that cannot be opened.
  for (const std::string& name : abandoned) unlink((FolderOf(store) + '/' + name).c_str());
}

Status FlushFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrnoStatus("opening the folder " + folder + " to flush it", errno);
  Status status =
      fsync(fd) == 0 ? Status::Ok() : ErrnoStatus("flushing the folder " + folder, errno);
  close(fd);
  return status;
}

Status MakeFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0700) != 0) {
    if (errno == EEXIST) return Status::Ok();
    return ErrnoStatus("creating the folder " + folder + " for the registry store", errno);
  }
  // A newly made folder is flushed through its parent, because the new entry lives in the parent's
  // listing; an existing folder causes no flush.
  return FlushFolder(FolderOf(folder));
}

Status CheckStoreLock(const std::string& real) {
  const std::string lock = LockOf(real);
  struct stat info {};
  // lstat is used so that a link at the lock path is seen as a link, not as whatever it points to.
  if (lstat(lock.c_str(), &info) != 0) {
    if (errno == ENOENT) return Status::Ok();
    return ErrnoStatus("reading the registry lock " + lock, errno);
  }
  return S_ISREG(info.st_mode) ? Status::Ok() : NotALock(lock, info.st_mode);
}

Status OpenStoreLock(const std::string& real, bool may_give_away, int* fd) {
  // Looked at before the open, so that a device is never opened, and again
  // on the open file, which cannot have been swapped since.
  Status status = CheckStoreLock(real);
  if (!status.ok()) return status;
  // The open uses O_NONBLOCK so that a FIFO put there cannot block it, and O_NOCTTY so that a
  // terminal never becomes the controlling one.
  const std::string lock = LockOf(real);
  *fd = open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (*fd < 0) {
    if (errno == ELOOP) return NotALock(lock, S_IFLNK);
    return ErrnoStatus("opening the registry lock " + lock, errno);
  }
  struct stat held {};
  struct stat owner {};
  if (fstat(*fd, &held) != 0) {
    status = ErrnoStatus("reading the registry lock " + lock, errno);
  } else if (!S_ISREG(held.st_mode)) {
    status = NotALock(lock, held.st_mode);
  } else if (may_give_away && stat(real.c_str(), &owner) == 0 &&
             (held.st_uid != owner.st_uid || held.st_gid != owner.st_gid) &&
             fchown(*fd, owner.st_uid, owner.st_gid) != 0) {
    // Reached only when the store could be stat'ed, its owner or group differs from the lock's,
    // and fchown failed; a store that stat cannot read leaves the lock as it was made.
    status = ErrnoStatus("giving the registry lock " + lock + " to the store's owner", errno);
  }
  // Every failure after the open closes the descriptor and sets *fd to -1, so a caller never holds
  // a lock that was not checked.
  if (!status.ok()) {
    close(*fd);
    *fd = -1;
  }
  return status;
}

Status KeepOwner(int fd, const struct stat& old, const std::string& temp, bool may_give_away) {
  struct stat made {};
  if (fstat(fd, &made) != 0) return ErrnoStatus("reading " + temp, errno);
  if (made.st_uid == old.st_uid && made.st_gid == old.st_gid) return Status::Ok();
  if (may_give_away) {
    if (fchown(fd, old.st_uid, old.st_gid) == 0) return Status::Ok();
    return ErrnoStatus("setting the owner of " + temp, errno);
  }
  // Without may_give_away the owner stays as made, and only the group is set; passing uid -1 to
  // fchown leaves the owner alone.
  if (made.st_gid == old.st_gid) return Status::Ok();
  // EPERM, from a group the writer may not give, counts as success and leaves the group as made;
  // any other error is returned.
  if (fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0 || errno == EPERM) return Status::Ok();
  return ErrnoStatus("setting the group of " + temp, errno);
}

}  // namespace platform
