/*
 * Keeps a registry store as one text file and serves Windows-style key calls from an in-memory
 * RegTree. Reads go through Refresh, which reloads the file only when its identity (device, inode,
 * size, modification time) has changed. Refresh also caches a parse failure, so a broken file is
 * reported once on stderr and left as it is. Each change goes through Modify, which takes an
 * exclusive flock on a ".lock" file beside the real file, rereads it, applies a callback to the
 * tree, and writes the whole tree to a temporary file that is renamed over the store.
 * BeginChanges, CommitChanges and DiscardChanges hold that lock across several changes and write
 * once. A handle maps an id to a root and a path of names, so it notices a deleted key at each
 * lookup.
 */
#include "platform/posix/reg_file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "platform/posix/errno_map.h"
#include "platform/posix/owner_identity.h"
#include "platform/posix/reg_file_format.h"
#include "platform/posix/reg_store_files.h"

namespace platform {
namespace {

// Only the two predefined roots; their handles need no entry in handles_.
bool IsRoot(RegKey key) { return key == kHkeyLocalMachine || key == kHkeyCurrentUser; }

// The names of a backslash-separated key path; empty parts are skipped.
std::vector<std::string> SplitKeyPath(const char* subkey) {
  // For example, "\\A\\\\B\\" gives {"A", "B"}. An empty or all-backslash subkey gives no parts,
  // which the callers take as the parent key itself.
  std::vector<std::string> parts;
  std::string part;
  for (const char* c = subkey; *c != '\0'; ++c) {
    if (*c == '\\') {
      if (!part.empty()) parts.push_back(std::move(part));
      // A moved-from string is in an unspecified state, so it is cleared before reuse.
      part.clear();
    } else {
      part += *c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// A line end or other control character would break the store's lines.
bool IsValidKeyName(const std::string& name) {
  for (char c : name) {
    // The unsigned cast lets bytes from 0x80 up, the ANSI letters, through; only 0x00 to 0x1F are
    // refused.
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

std::string Describe(RegKey root, const std::vector<std::string>& path) {
  // Handles only ever carry one of the two roots, so the other case is HKEY_CURRENT_USER; for
  // example {"Software", "A"} under the local machine gives "HKEY_LOCAL_MACHINE\Software\A".
  std::string text = root == kHkeyLocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
  for (const std::string& part : path) text += '\\' + part;
  return text;
}

Status NameFits(const std::string& name, uint32_t capacity, char* out, uint32_t* length) {
  // The capacity counts the terminating zero, so "abc" needs 4. On success *length becomes 3; on
  // failure neither out nor *length is touched.
  if (name.size() + 1 > capacity) {
    return Status::Error(kOsMoreData, "the name \"" + name + "\" does not fit the buffer");
  }
  std::memcpy(out, name.c_str(), name.size() + 1);
  *length = static_cast<uint32_t>(name.size());
  return Status::Ok();
}

// The shift shows the limit in mebibytes, rounded down.
std::string SizeLimitText() { return std::to_string(kMaxRegStoreSize >> 20) + " MB"; }

Status TooLarge(const std::string& path) {
  return Status::Error(kOsRegistryCorrupt,
                       "the registry store " + path + " is larger than " + SizeLimitText() +
                           ", far beyond any registry, and is left as it is: remove it, or set "
                           "REGISTRY_FILE to another file");
}

// Reads the rest of the file into *text, at most one byte past the size
// limit, so that a file that grows while it is read costs no more memory
// than the limit. `expected` is the size the file had.
Status ReadWhole(int fd, const std::string& path, std::size_t expected, std::string* text) {
  std::size_t done = 0;
  // One byte beyond the expected size shows growth. With expected 100 and a file grown to 300, the
  // buffer goes 101, 202, 404, then read returns 0 and the size shrinks to 300.
  text->resize(expected + 1);
  for (;;) {
    if (done == text->size()) {
      // Only a buffer of limit + 1 bytes, filled completely, can pass the limit, since the growth
      // is capped there.
      if (done > kMaxRegStoreSize) return TooLarge(path);
      text->resize(std::min<std::size_t>(done * 2, kMaxRegStoreSize + 1));
    }
    ssize_t count = read(fd, text->data() + done, text->size() - done);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return ErrnoStatus("reading the registry store " + path, errno);
    }
    done += static_cast<std::size_t>(count);
  }
  text->resize(done);
  return Status::Ok();
}

// Only a regular file can be a store: reading a FIFO or a device could block
// or never end, and replacing one would destroy it.
Status NotAFile(const std::string& path, mode_t mode) {
  return Status::Error(kOsRegistryCorrupt, "the registry store " + path + " is " + KindOf(mode) +
                                               ", not a registry file, and is left as it is: "
                                               "set REGISTRY_FILE to a registry file");
}

Status NoMemoryToChange(const std::string& path) {
  return Status::Error(kOsNotEnoughMemory, "not enough memory to change the registry store " +
                                               path + ": close other programs and retry");
}

Status WriteWhole(int fd, const std::string& text, const std::string& path) {
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop goes on from done; EINTR is retried.
  while (done < text.size()) {
    ssize_t count = write(fd, text.data() + done, text.size() - done);
    if (count < 0) {
      if (errno == EINTR) continue;
      return ErrnoStatus("writing the registry store " + path, errno);
    }
    done += static_cast<std::size_t>(count);
  }
  return Status::Ok();
}

}  // namespace

RegFileStore::FileIdentity RegFileStore::IdentityOf(const struct stat& info) {
  // Replacing the file through a rename changes the device or inode, and size together with
  // nanosecond mtime catch a file rewritten in place.
  return {true, info.st_dev, info.st_ino, info.st_size,
          info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
}

RegFileStore::RegFileStore(std::string path, bool create_folder)
    : path_(std::move(path)), create_folder_(create_folder) {}

Status RegFileStore::Refresh() {
  // The lock keeps every other writer out, and the tree holds the batch.
  if (InBatch()) return Status::Ok();
  if (path_.empty()) {
    return Status::Error(kOsPathNotFound,
                         "no home folder to keep the registry in: set REGISTRY_FILE or HOME");
  }
  // Replacing the file gives it a new inode, so an unchanged identity means
  // an unchanged store.
  struct stat info {};
  // If stat fails, for instance because the file is gone, the reload below settles what that
  // means.
  if (loaded_ && stat(path_.c_str(), &info) == 0 && IdentityOf(info) == identity_) {
    return load_error_;
  }
  try {
    const OwnerIdentity as_owner(path_);
    if (!as_owner.status().ok()) return as_owner.status();
    // Reload runs while as_owner is alive, after its status was checked. A bad_alloc from a large
    // parse leaves tree_ as it was.
    return Reload();
  } catch (const std::bad_alloc&) {
    return Status::Error(kOsNotEnoughMemory, "not enough memory to read the registry store " +
                                                 path_ + ": close other programs and retry");
  }
}

Status RegFileStore::ReadStore(FileIdentity* identity, std::string* text) {
  std::string real;
  Status status = FollowLinks(path_, &real);
  if (!status.ok()) return status;
  // The kind is checked before the open, so that a device is never opened,
  // and again on the open file, which cannot have been swapped since.
  struct stat info {};
  // A failed stat is not decided here; open then reports it.
  if (stat(real.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    *identity = IdentityOf(info);
    return NotAFile(path_, info.st_mode);
  }
  // O_NOFOLLOW refuses a link swapped in after FollowLinks, and O_NONBLOCK keeps the open of a
  // FIFO from waiting for a writer.
  int fd = open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
  if (fd < 0) {
    // A missing store is an empty one: the text stays empty and parses to an empty tree.
    if (errno == ENOENT) return Status::Ok();
    return ErrnoStatus("opening the registry store " + path_, errno);
  }
  if (fstat(fd, &info) != 0) {
    status = ErrnoStatus("reading the registry store " + path_, errno);
  } else if (!S_ISREG(info.st_mode)) {
    status = NotAFile(path_, info.st_mode);
  } else if (static_cast<uint64_t>(info.st_size) > kMaxRegStoreSize) {
    status = TooLarge(path_);
  } else {
    status = ReadWhole(fd, path_, static_cast<std::size_t>(info.st_size), text);
  }
  close(fd);
  // Wrong kind or size is tied to this identity and cached like a parse failure. Other errors
  // leave the identity alone, so they are retried.
  if (status.ok() || status.os_code() == kOsRegistryCorrupt) *identity = IdentityOf(info);
  return status;
}

Status RegFileStore::Reload() {
  FileIdentity now;
  std::string text;
  // A store of the wrong kind or size is refused as one that does not
  // parse; any other failure to read it may pass and is not remembered.
  Status read = ReadStore(&now, &text);
  // For example, EACCES returns without touching loaded_ or the cached result, so the next call
  // tries again.
  if (!read.ok() && read.os_code() != kOsRegistryCorrupt) return read;
  // An unchanged file keeps both the tree and the cached result, so nothing is parsed twice.
  if (loaded_ && now == identity_) return load_error_;

  RegTree tree;
  Status parsed = read.ok() ? ParseRegFile(text, path_, &tree) : read;
  // The identity is stored even on failure, so a broken file is not parsed again until it changes.
  identity_ = now;
  loaded_ = true;
  if (parsed.ok()) {
    tree_ = std::move(tree);
    load_error_ = Status::Ok();
  } else {
    // On failure tree_ keeps its earlier contents.
    load_error_ = !read.ok() ? read
                             : Status::Error(parsed.os_code(),
                                             parsed.message() +
                                                 " (the store is left as it is: repair that "
                                                 "line, or remove the file to start empty)");
    // Printed only when the message differs from the last one printed, so repeated calls stay
    // quiet.
    if (reported_error_ != load_error_.message()) {
      reported_error_ = load_error_.message();
      std::fprintf(stderr, "%s\n", reported_error_.c_str());
    }
  }
  return load_error_;
}

Status RegFileStore::LockStore(bool may_give_away, std::string* real, int* lock) {
  // A store that cannot be read is refused before anything is made beside
  // it: no folder, no lock file next to a device.
  Status status = Refresh();
  // A store that failed to load refuses every change, which leaves the broken file as it is.
  if (!status.ok()) return status;
  if (create_folder_) {
    status = MakeFolder(FolderOf(path_));
    if (!status.ok()) return status;
  }
  // Checked with the identity the store works with, not the real one.
  if (faccessat(AT_FDCWD, path_.c_str(), F_OK, AT_EACCESS) == 0 &&
      faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) {
    return Status::Error(kOsAccessDenied, "the registry store " + path_ + " is read-only");
  }
  // A store reached through a link is locked and replaced where it lives, so
  // that the link stays and writers using either name exclude each other.
  status = FollowLinks(path_, real);
  if (!status.ok()) return status;
  status = OpenStoreLock(*real, may_give_away, lock);
  if (!status.ok()) return status;
  // flock waits until other holders release it; EINTR retries, and any other error ends the loop.
  while (status.ok() && flock(*lock, LOCK_EX) != 0) {
    if (errno != EINTR)
      status = ErrnoStatus("locking the registry store " + *real + ".lock", errno);
  }
  if (status.ok()) {
    ReachStep("locked");
    // Runs only while the lock is held.
    RemoveAbandonedFiles(*real);
    // Another writer may have replaced the file between the first Refresh and the lock; the change
    // must apply to the newest contents.
    status = Refresh();
  }
  if (!status.ok()) {
    // On failure the caller gets no open lock and *lock is -1.
    close(*lock);  // releases the lock
    *lock = -1;
  }
  return status;
}

Status RegFileStore::StoreTree(const std::string& real, bool may_give_away) {
  Status status;
  try {
    std::string text = FormatRegFile(tree_);
    // The reader would refuse a file past the limit (TooLarge), so such a change is never written.
    status = text.size() > kMaxRegStoreSize
                 ? Status::Error(kOsNotEnoughMemory, "the registry store " + path_ +
                                                         " would grow past " + SizeLimitText() +
                                                         ": the change is not made")
                 : WriteFile(real, text, may_give_away);
  } catch (const std::bad_alloc&) {
    status = NoMemoryToChange(path_);
  }
  // The tree now holds a change that the file may lack: read it again.
  if (!status.ok()) loaded_ = false;
  return status;
}

Status RegFileStore::Modify(const Change& change) {
  if (InBatch()) {
    // Once one change in a batch failed, every later change returns that same error.
    if (!batch_error_.ok()) return batch_error_;
    Status status;
    try {
      // The callback reports whether it changed the tree and puts any error in status; a batch
      // only marks the change, and writing waits for CommitChanges.
      if (change(tree_, &status)) batch_changed_ = true;
    } catch (const std::bad_alloc&) {
      // The tree may hold half of the change: the batch is not written.
      batch_error_ = NoMemoryToChange(path_);
      return batch_error_;
    }
    return status;
  }
  const OwnerIdentity as_owner(path_);
  if (!as_owner.status().ok()) return as_owner.status();
  std::string real;
  int lock = -1;
  // Lock, reread, change, write and unlock all happen inside this one call.
  Status status = LockStore(as_owner.acts_as_root(), &real, &lock);
  if (!status.ok()) return status;
  try {
    // A callback that changed nothing writes nothing, and its own status is returned.
    if (change(tree_, &status)) status = StoreTree(real, as_owner.acts_as_root());
  } catch (const std::bad_alloc&) {
    // The tree may hold half of the change, so the next Refresh must reread it.
    loaded_ = false;
    status = NoMemoryToChange(path_);
  }
  close(lock);  // releases the lock
  return status;
}

void RegFileStore::BeginChanges() {
  // Batches nest: only the outermost call takes the lock.
  if (batch_depth_++ > 0) return;
  const OwnerIdentity as_owner(path_);
  // If this or the lock fails the depth still counts, so the matching Commit or Discard balances
  // it.
  if (!as_owner.status().ok()) return;
  // Without the lock each change goes on its own, and fails as it would.
  int lock = -1;
  if (LockStore(as_owner.acts_as_root(), &batch_real_, &lock).ok()) {
    batch_lock_ = lock;
    batch_changed_ = false;
    batch_error_ = Status::Ok();
  }
}

Status RegFileStore::CommitChanges() {
  // For example, Begin, Begin, Commit only lowers the depth to 1; the second Commit writes if
  // something changed. An unmatched Commit returns Ok.
  if (batch_depth_ == 0 || --batch_depth_ > 0 || !InBatch()) return Status::Ok();
  Status status = batch_error_;
  if (status.ok() && batch_changed_) {
    const OwnerIdentity as_owner(path_);
    status = as_owner.status().ok() ? StoreTree(batch_real_, as_owner.acts_as_root())
                                    : as_owner.status();
  }
  // The tree may hold changes the file lacks, so it is reread.
  if (!status.ok()) loaded_ = false;
  EndBatch();
  return status;
}

void RegFileStore::DiscardChanges() {
  if (batch_depth_ == 0) return;
  if (--batch_depth_ > 0) {
    if (InBatch()) {
      // A discarded inner batch makes the outer Commit fail rather than write a partial set.
      batch_error_ = Status::Error(kOsGeneralFailure,
                                   "the changes to the registry store " + path_ + " were dropped");
    }
    return;
  }
  if (InBatch()) {
    // Changes already in tree_ are dropped by forcing a reread.
    if (batch_changed_ || !batch_error_.ok()) loaded_ = false;
    EndBatch();
  }
}

void RegFileStore::EndBatch() {
  close(batch_lock_);  // releases the lock
  batch_lock_ = -1;
  batch_changed_ = false;
  batch_error_ = Status::Ok();
}

RegFileStore::~RegFileStore() {
  // A batch still open is ended without writing, and closing the descriptor releases the lock.
  if (InBatch()) close(batch_lock_);
}

Status RegFileStore::WriteFile(const std::string& real, const std::string& text,
                               bool may_give_away) {
  struct stat old {};
  const bool replacing = stat(real.c_str(), &old) == 0;
  // The old file's mode bits, including set-user-ID, are kept; a new store gets 0600.
  mode_t mode = replacing ? (old.st_mode & 07777) : 0600;
  // mkstemp fills in the trailing X's. The temporary file sits beside the real one, so the rename
  // stays on one file system and replaces the store atomically.
  std::string temp = real + kNewFileInfix + std::string(kNewFileSuffixLength, 'X');
  int fd = mkstemp(temp.data());
  if (fd < 0) return ErrnoStatus("creating a new registry store beside " + real, errno);
  Status status = WriteWhole(fd, text, temp);
  if (status.ok() && replacing) status = KeepOwner(fd, old, temp, may_give_away);
  // After the owner: a change of owner clears the set-user-ID bits.
  if (status.ok() && fchmod(fd, mode) != 0)
    status = ErrnoStatus("setting the mode of " + temp, errno);
  // Flushed before the rename, so that after a power loss the name holds
  // either the old store or all of the new one.
  if (status.ok() && fsync(fd) != 0) status = ErrnoStatus("flushing " + temp, errno);
  // A close error is reported only if nothing failed before it.
  if (close(fd) != 0 && status.ok()) status = ErrnoStatus("closing " + temp, errno);
  if (status.ok()) ReachStep("written");
  if (status.ok() && rename(temp.c_str(), real.c_str()) != 0) {
    status = ErrnoStatus("replacing the registry store " + real, errno);
  }
  if (!status.ok()) {
    // Any failure removes the temporary file and leaves the store as it was.
    unlink(temp.c_str());
    return status;
  }
  struct stat info {};
  // Recording the new identity keeps this process from parsing again what it just wrote; stat on
  // path_ follows a link to the same file.
  if (stat(path_.c_str(), &info) == 0) {
    identity_ = IdentityOf(info);
  } else {
    loaded_ = false;
  }
  // The rename itself lives in the folder: without this a power loss could
  // bring back the old store and lose the change.
  return FlushFolder(FolderOf(real));
}

void RegFileStore::ReachStep(const char* step) {
  if (step_hook_) step_hook_(step);
}

Status RegFileStore::Resolve(RegKey key, uint32_t needed_access, RegKey* root,
                             std::vector<std::string>* path) {
  if (IsRoot(key)) {
    *root = key;
    path->clear();
    return Status::Ok();
  }
  auto it = handles_.find(static_cast<std::uintptr_t>(key));
  if (it == handles_.end()) return Status::Error(kOsInvalidHandle, "not an open registry key");
  const Handle& handle = it->second;
  // Every needed bit must be present: a handle opened for reading fails a call that needs
  // kKeySetValue. Roots pass any access check.
  if ((handle.access & needed_access) != needed_access) {
    return Status::Error(kOsAccessDenied, "the key " + Describe(handle.root, handle.path) +
                                              " was opened without the access this needs");
  }
  *root = handle.root;
  *path = handle.path;
  return Status::Ok();
}

RegTreeKey* RegFileStore::Find(RegKey root, const std::vector<std::string>& path) {
  RegTreeKey* key = tree_.Root(root);
  for (const std::string& name : path) {
    // An empty path returns the root itself.
    if (key == nullptr) return nullptr;
    key = key->FindSubkey(name);
  }
  return key;
}

Status RegFileStore::Lookup(RegKey key, uint32_t needed_access, RegTreeKey** found) {
  RegKey root{};
  std::vector<std::string> path;
  Status status = Resolve(key, needed_access, &root, &path);
  // The handle is checked first, so a bad handle fails without reading the file.
  if (status.ok()) status = Refresh();
  if (!status.ok()) return status;
  *found = Find(root, path);
  if (*found == nullptr) {
    // Another writer's change, or this store's own, can remove a key while a handle still names
    // it.
    return Status::Error(kOsKeyDeleted, "the key " + Describe(root, path) + " was deleted");
  }
  return Status::Ok();
}

RegKey RegFileStore::NewHandle(RegKey root, std::vector<std::string> path, uint32_t access) {
  std::uintptr_t id = next_handle_;
  // Each open gets a fresh id, even for the same path, so closing one handle leaves the others
  // open.
  next_handle_ += 4;
  handles_[id] = Handle{root, std::move(path), access};
  return static_cast<RegKey>(id);
}

Status RegFileStore::CreateKey(RegKey parent, const char* subkey, uint32_t access, RegKey* key) {
  RegKey root{};
  std::vector<std::string> path;
  // Access 0: any open handle may create keys below it.
  Status status = Resolve(parent, 0, &root, &path);
  if (!status.ok()) return status;
  for (std::string& name : SplitKeyPath(subkey)) {
    if (!IsValidKeyName(name)) {
      return Status::Error(kOsInvalidParameter, "a key name may hold no control character");
    }
    if (name.size() > kMaxKeyNameLength) {
      return Status::Error(kOsInvalidParameter, "a key name may hold 255 characters at most");
    }
    path.push_back(std::move(name));
  }
  // The file could not be read back otherwise.
  if (path.size() > kMaxKeyDepth) {
    return Status::Error(kOsInvalidParameter, "keys may lie 512 levels deep at most");
  }
  status = Refresh();
  if (!status.ok()) return status;
  // An existing key needs neither lock nor write.
  if (Find(root, path) == nullptr) {
    status = Modify([&](RegTree& tree, Status*) {
      // Checked again under the lock, since the tree may have been reread; added stays false when
      // every level already exists.
      RegTreeKey* at = tree.Root(root);
      bool added = false;
      for (const std::string& name : path) {
        RegTreeKey* next = at->FindSubkey(name);
        if (next == nullptr) {
          next = &at->AddSubkey(name);
          added = true;
        }
        at = next;
      }
      return added;
    });
    if (!status.ok()) return status;
  }
  *key = NewHandle(root, std::move(path), access);
  return Status::Ok();
}

Status RegFileStore::OpenKey(RegKey parent, const char* subkey, uint32_t access, RegKey* key) {
  RegKey root{};
  std::vector<std::string> path;
  Status status = Resolve(parent, 0, &root, &path);
  if (status.ok()) status = Refresh();
  if (!status.ok()) return status;
  // Names are not checked here: one that CreateKey would refuse is simply not found.
  for (std::string& name : SplitKeyPath(subkey)) path.push_back(std::move(name));
  if (Find(root, path) == nullptr) {
    return Status::Error(kOsFileNotFound, "no key " + Describe(root, path));
  }
  *key = NewHandle(root, std::move(path), access);
  return Status::Ok();
}

Status RegFileStore::CloseKey(RegKey key) {
  // Closing a root does nothing; closing a handle twice fails the second time.
  if (IsRoot(key)) return Status::Ok();
  if (handles_.erase(static_cast<std::uintptr_t>(key)) == 0) {
    return Status::Error(kOsInvalidHandle, "not an open registry key");
  }
  return Status::Ok();
}

Status RegFileStore::QueryValue(RegKey key, const char* name, uint32_t* type, char* data,
                                uint32_t* size) {
  RegTreeKey* found = nullptr;
  Status status = Lookup(key, kKeyQueryValue, &found);
  if (!status.ok()) return status;
  const RegValue* value = found->FindValue(name);
  if (value == nullptr)
    return Status::Error(kOsFileNotFound, std::string("no value \"") + name + "\"");
  if (type != nullptr) *type = value->type;
  uint32_t needed = static_cast<uint32_t>(value->data.size());
  // With data null only the size is reported, and *size is read only when data is given. For a
  // 6-byte value and *size 4, *size becomes 6 and nothing is copied.
  if (data != nullptr) {
    if (*size < needed) {
      *size = needed;
      return Status::Error(kOsMoreData,
                           std::string("the value \"") + name + "\" does not fit the buffer");
    }
    std::memcpy(data, value->data.data(), needed);
  }
  *size = needed;
  return Status::Ok();
}

Status RegFileStore::SetValue(RegKey key, const char* name, uint32_t type, const char* data,
                              uint32_t size) {
  RegKey root{};
  std::vector<std::string> path;
  Status status = Resolve(key, kKeySetValue, &root, &path);
  if (!status.ok()) return status;
  // The bytes are stored as given, with no terminator added.
  RegValue value{name, type, std::string(data, size)};
  return Modify([&](RegTree&, Status* result) {
    // Looked up inside the callback, because the tree may be reread between Resolve and the lock.
    RegTreeKey* found = Find(root, path);
    if (found == nullptr) {
      *result = Status::Error(kOsKeyDeleted, "the key " + Describe(root, path) + " was deleted");
      return false;
    }
    found->SetValue(std::move(value));
    return true;
  });
}

Status RegFileStore::DeleteValue(RegKey key, const char* name) {
  RegKey root{};
  std::vector<std::string> path;
  Status status = Resolve(key, kKeySetValue, &root, &path);
  if (!status.ok()) return status;
  return Modify([&](RegTree&, Status* result) {
    RegTreeKey* found = Find(root, path);
    if (found == nullptr) {
      *result = Status::Error(kOsKeyDeleted, "the key " + Describe(root, path) + " was deleted");
      return false;
    }
    if (!found->RemoveValue(name)) {
      *result = Status::Error(kOsFileNotFound, std::string("no value \"") + name + "\"");
      return false;
    }
    return true;
  });
}

Status RegFileStore::EnumValue(RegKey key, uint32_t index, char* name, uint32_t* length) {
  RegTreeKey* found = nullptr;
  Status status = Lookup(key, kKeyQueryValue, &found);
  if (!status.ok()) return status;
  // Each call refreshes, so another writer's change can shift the values between one index and the
  // next.
  if (index >= found->values().size()) return Status::Error(kOsNoMoreItems, "no more values");
  return NameFits(found->values()[index].name, *length, name, length);
}

Status RegFileStore::EnumKey(RegKey key, uint32_t index, char* name, uint32_t* length) {
  RegTreeKey* found = nullptr;
  Status status = Lookup(key, kKeyEnumerateSubKeys, &found);
  if (!status.ok()) return status;
  if (index >= found->subkeys().size()) return Status::Error(kOsNoMoreItems, "no more subkeys");
  // Subkeys come in name order, values in the order they were set.
  return NameFits(found->subkeys()[index]->name(), *length, name, length);
}

Status RegFileStore::QueryInfoKey(RegKey key, uint32_t* subkeys, uint32_t* values) {
  RegTreeKey* found = nullptr;
  Status status = Lookup(key, kKeyQueryValue, &found);
  if (!status.ok()) return status;
  if (subkeys != nullptr) *subkeys = static_cast<uint32_t>(found->subkeys().size());
  if (values != nullptr) *values = static_cast<uint32_t>(found->values().size());
  return Status::Ok();
}

Status RegFileStore::DeleteKey(RegKey parent, const char* subkey) {
  RegKey root{};
  std::vector<std::string> path;
  Status status = Resolve(parent, 0, &root, &path);
  if (!status.ok()) return status;
  for (std::string& name : SplitKeyPath(subkey)) path.push_back(std::move(name));
  // With an open handle and an empty subkey the path is the handle's own, so that key itself is
  // deleted.
  if (path.empty()) return Status::Error(kOsAccessDenied, "a root key cannot be deleted");
  return Modify([&](RegTree&, Status* result) {
    std::vector<std::string> parent_path(path.begin(), path.end() - 1);
    RegTreeKey* holder = Find(root, parent_path);
    RegTreeKey* target = holder == nullptr ? nullptr : holder->FindSubkey(path.back());
    if (target == nullptr) {
      *result = Status::Error(kOsFileNotFound, "no key " + Describe(root, path));
      return false;
    }
    // Only a key without subkeys is removed; its values go with it.
    if (!target->subkeys().empty()) {
      *result =
          Status::Error(kOsAccessDenied, "the key " + Describe(root, path) + " still has subkeys");
      return false;
    }
    holder->RemoveSubkey(path.back());
    return true;
  });
}

Status RegFileStore::CheckReadable() {
  Status status = Refresh();
  if (!status.ok()) return status;
  const OwnerIdentity as_owner(path_);
  if (!as_owner.status().ok()) return as_owner.status();
  std::string real;
  status = FollowLinks(path_, &real);
  // The lock file is looked for beside the real file, where LockStore would open it.
  return status.ok() ? CheckStoreLock(real) : status;
}

}  // namespace platform
