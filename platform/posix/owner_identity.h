// Working on a file with the rights of the user who controls its folder.
//
// Root changing a file in a folder that another user may write must neither
// follow a link that user planted nor make, replace, chown or chmod anything
// that user could not. While an OwnerIdentity lives, the calling thread's
// file-system identity (fsuid, fsgid and supplementary groups) is that
// user's: every path it resolves and every file it opens, makes, renames or
// removes is checked against that user's rights alone, whatever link is
// swapped in at any moment, and the files it makes are the user's.
//
// The user is found by walking the file's path from "/", links followed: the
// owner of the first folder or link on the way that is not root's; failing
// that, when the last folder may be written by others than root (as /tmp),
// the owner of the file itself when that is not root. The groups are those
// the user database gives that user, or only the group of the node the user
// was found by when it knows no such user. For any caller but root, and for a
// path that root alone controls, nothing changes.
//
// Thread safety: only the calling thread's identity changes (the calls are
// made as raw system calls, which act on one thread). Guards nest: an inner
// one changes nothing and tells what the outer one took.
#ifndef ORBENTA_PLATFORM_POSIX_OWNER_IDENTITY_H_
#define ORBENTA_PLATFORM_POSIX_OWNER_IDENTITY_H_

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/status.h"

namespace platform {

class OwnerIdentity {
 public:
  // file: an absolute or relative path; it need not exist.
  explicit OwnerIdentity(const std::string& file);
  ~OwnerIdentity();
  OwnerIdentity(const OwnerIdentity&) = delete;
  OwnerIdentity& operator=(const OwnerIdentity&) = delete;

  // Not ok when the identity could not be taken: the caller must then touch
  // nothing.
  const Status& status() const { return status_; }
  // Whether the thread works with root's own rights, and so may give files
  // away: root controls the whole path.
  bool acts_as_root() const;

 private:
  bool changed_ = false;
  uid_t saved_fsuid_ = 0;
  gid_t saved_fsgid_ = 0;
  std::vector<gid_t> saved_groups_;
  Status status_;
};

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_OWNER_IDENTITY_H_
