#include "platform/posix/owner_identity.h"

#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <optional>

#include "platform/posix/errno_map.h"

namespace platform {
namespace {

// The identity this thread works with while a guard lives; nullopt outside.
thread_local std::optional<uid_t> acting_uid;

struct User {
  uid_t uid;
  gid_t gid;  // of the node the user was found by
};

std::deque<std::string> NamesOf(const std::string& path) {
  std::deque<std::string> names;
  std::string name;
  for (char c : path) {
    if (c != '/') {
      name += c;
    } else if (!name.empty()) {
      names.push_back(std::move(name));
      name.clear();
    }
  }
  if (!name.empty()) names.push_back(std::move(name));
  return names;
}

std::string ParentOf(const std::string& folder) {
  std::string::size_type slash = folder.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// Walks `file` from "/" as the kernel would, following links, and gives the
// owner of the first folder or link that root does not own. With none, and
// a last folder that others may write, the owner of the file itself when it
// is not root. nullopt: root alone controls the path.
std::optional<User> UserControlling(const std::string& file) {
  constexpr int kMaxLinks = 40;  // as the kernel's own limit
  std::string absolute = file;
  if (absolute.empty() || absolute[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return std::nullopt;
    absolute = std::string(cwd) + "/" + absolute;
  }
  std::deque<std::string> rest = NamesOf(absolute);
  std::string folder = "/";
  int links = 0;
  struct stat info {};
  bool found_file = false;
  while (!rest.empty()) {
    std::string name = std::move(rest.front());
    rest.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      folder = ParentOf(folder);
      continue;
    }
    const std::string next = Join(folder, name);
    if (lstat(next.c_str(), &info) != 0) break;  // the rest is made, if at all, by the caller
    const bool last = rest.empty();
    if (S_ISLNK(info.st_mode)) {
      if (info.st_uid != 0) return User{info.st_uid, info.st_gid};
      char target[PATH_MAX];
      ssize_t length = readlink(next.c_str(), target, sizeof target);
      if (length <= 0 || static_cast<std::size_t>(length) == sizeof target || ++links > kMaxLinks)
        break;
      std::deque<std::string> names = NamesOf(std::string(target, length));
      rest.insert(rest.begin(), names.begin(), names.end());
      if (target[0] == '/') folder = "/";
      continue;
    }
    if (last && !S_ISDIR(info.st_mode)) {
      found_file = true;
      break;
    }
    if (info.st_uid != 0) return User{info.st_uid, info.st_gid};
    folder = next;
  }
  struct stat holder {};
  if (!found_file || info.st_uid == 0 || stat(folder.c_str(), &holder) != 0) return std::nullopt;
  if ((holder.st_mode & (S_IWGRP | S_IWOTH)) == 0) return std::nullopt;
  return User{info.st_uid, info.st_gid};
}

// The user's groups as the user database has them, else the node's group.
std::vector<gid_t> GroupsOf(const User& user, gid_t* primary) {
  *primary = user.gid;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(user.uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return {user.gid};
  }
  *primary = entry.pw_gid;
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  while (getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<std::size_t>(count));
  }
  groups.resize(static_cast<std::size_t>(count));
  return groups;
}

// Raw calls: the C library's setgroups would change every thread.
long SetFsUid(uid_t uid) { return syscall(SYS_setfsuid, uid); }
long SetFsGid(gid_t gid) { return syscall(SYS_setfsgid, gid); }
long SetGroups(const std::vector<gid_t>& groups) {
  return syscall(SYS_setgroups, groups.size(), groups.data());
}

}  // namespace

OwnerIdentity::OwnerIdentity(const std::string& file) {
  if (acting_uid.has_value() || geteuid() != 0) return;
  const std::optional<User> user = UserControlling(file);
  if (!user.has_value()) {
    acting_uid = 0;
    changed_ = true;
    return;
  }
  gid_t primary = 0;
  const std::vector<gid_t> groups = GroupsOf(*user, &primary);
  int count = getgroups(0, nullptr);
  saved_groups_.resize(static_cast<std::size_t>(count > 0 ? count : 0));
  if (count < 0 || getgroups(count, saved_groups_.data()) != count) {
    status_ = ErrnoStatus("reading the groups of this process", errno);
    return;
  }
  saved_fsgid_ = static_cast<gid_t>(SetFsGid(static_cast<gid_t>(-1)));
  saved_fsuid_ = static_cast<uid_t>(SetFsUid(static_cast<uid_t>(-1)));
  if (SetGroups(groups) != 0) {
    status_ = ErrnoStatus("taking the groups of the user who owns " + file, errno);
    return;
  }
  SetFsGid(primary);
  SetFsUid(user->uid);
  changed_ = true;
  acting_uid = user->uid;
  // These calls tell no failure but by the identity they leave.
  if (static_cast<uid_t>(SetFsUid(static_cast<uid_t>(-1))) != user->uid ||
      static_cast<gid_t>(SetFsGid(static_cast<gid_t>(-1))) != primary) {
    status_ = Status::Error(kOsAccessDenied, "cannot take the identity of the user who owns " +
                                                 file + ", so it is left as it is");
  }
}

OwnerIdentity::~OwnerIdentity() {
  if (!changed_) return;
  if (*acting_uid != 0) {
    SetFsUid(saved_fsuid_);
    SetFsGid(saved_fsgid_);
    SetGroups(saved_groups_);
  }
  acting_uid.reset();
}

bool OwnerIdentity::acts_as_root() const {
  return acting_uid.has_value() ? *acting_uid == 0 : geteuid() == 0;
}

}  // namespace platform
