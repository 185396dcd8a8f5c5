// The registry kept in one text file (reg_file_format.h), for POSIX systems.
//
// Every call sees the file as it is now: the store re-reads it whenever it
// was replaced since the last look. A change is made under an exclusive lock
// on "<file>.lock" beside it: the file is read again, changed, written to a
// new file "<file>.tmp-XXXXXX" in the same folder, flushed and renamed over
// the old one, and the folder is flushed. So a crash leaves either the old or
// the new store, a change that returned survives a power loss, and two
// processes changing it at once lose neither change. A writer that dies
// leaves its new file; the next writer removes it. When the store's path is
// a symbolic link, <file> is the file that the link leads to: the link stays
// and the real file is locked and replaced. A missing file is an empty
// registry; it is created at the first change. A store is refused when it
// does not parse, when it is anything but a regular file (a folder, FIFO,
// socket or device: it is never opened for writing, never replaced, and
// never waited on) or when it is larger than kMaxRegStoreSize: every call
// then fails with kOsRegistryCorrupt and a message naming the file (and the
// line, for a file that does not parse), written once to stderr as well, and
// the file is left as it is. A change that would make the store larger than
// kMaxRegStoreSize fails with kOsNotEnoughMemory, and so does any call that
// runs out of memory; neither changes the file. The replacement file keeps
// the mode, owner and group of the file it replaces (the owner only when run
// by root, who alone may give a file away).
//
// The lock file must be a regular file: it is never followed when it is a
// link, never opened when it is anything else, and while it is, no change is
// made and CheckReadable fails with a message naming it. Run by root on a
// store whose path another user controls (owner_identity.h), every file
// operation is made with that user's file-system identity, so that a link
// planted or swapped in at any moment makes root create, replace, chown or
// chmod nothing that user could not; the files it makes are that user's.
//
// Key handles hold their path: a handle whose key was deleted fails with
// kOsKeyDeleted. Handles check the access they were opened with, as Windows
// does. Behaves as the NT family's registry: DeleteKey refuses a key that has
// subkeys.
//
// A batch (Registry::BeginChanges) holds the lock from its start to its end
// and writes the file once, by the same steps as a single change.
//
// Thread safety: one thread at a time.
#ifndef ORBENTA_PLATFORM_POSIX_REG_FILE_STORE_H_
#define ORBENTA_PLATFORM_POSIX_REG_FILE_STORE_H_

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/posix/reg_tree.h"
#include "platform/registry.h"

namespace platform {

// The largest store read or written: far above any registry export, and a
// bound on the memory a store file can take.
inline constexpr uint64_t kMaxRegStoreSize = uint64_t{64} << 20;

class RegFileStore final : public Registry {
 public:
  // create_folder: make the file's folder (mode 0700) when it is missing.
  explicit RegFileStore(std::string path, bool create_folder = false);
  // Drops the changes of a batch that is still open.
  ~RegFileStore() override;
  RegFileStore(const RegFileStore&) = delete;
  RegFileStore& operator=(const RegFileStore&) = delete;

  const std::string& path() const { return path_; }

  Status CreateKey(RegKey parent, const char* subkey, uint32_t access, RegKey* key) override;
  Status OpenKey(RegKey parent, const char* subkey, uint32_t access, RegKey* key) override;
  Status CloseKey(RegKey key) override;
  Status QueryValue(RegKey key, const char* name, uint32_t* type, char* data,
                    uint32_t* size) override;
  Status SetValue(RegKey key, const char* name, uint32_t type, const char* data,
                  uint32_t size) override;
  Status DeleteValue(RegKey key, const char* name) override;
  Status EnumValue(RegKey key, uint32_t index, char* name, uint32_t* length) override;
  Status EnumKey(RegKey key, uint32_t index, char* name, uint32_t* length) override;
  Status QueryInfoKey(RegKey key, uint32_t* subkeys, uint32_t* values) override;
  Status DeleteKey(RegKey parent, const char* subkey) override;
  Status CheckReadable() override;
  void BeginChanges() override;
  Status CommitChanges() override;
  void DiscardChanges() override;

  // Test seam: called with the name of each step of a change as it is
  // reached: "locked" (the lock is held) and "written" (the new file is
  // flushed, not yet renamed over the store).
  void SetStepHookForTesting(std::function<void(const char* step)> hook) {
    step_hook_ = std::move(hook);
  }

 private:
  struct Handle {
    RegKey root;
    std::vector<std::string> path;
    uint32_t access;
  };
  // Which file the tree was read from: a replaced file has a new identity.
  struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified_ns = 0;
    bool operator==(const FileIdentity&) const = default;
  };
  static FileIdentity IdentityOf(const struct stat& info);

  // A change to the tree: false (with *status set) when nothing changed.
  using Change = std::function<bool(RegTree& tree, Status* status)>;

  // Re-reads the file when it was replaced.
  Status Refresh();
  // Reads and parses the file; Refresh's slow path.
  Status Reload();
  // The store's bytes and identity. kOsRegistryCorrupt for a file that can
  // never be a store (with *identity set); other codes for failures that
  // may pass.
  Status ReadStore(FileIdentity* identity, std::string* text);
  // Applies change to the current file under the lock and writes the
  // result; inside a batch, to the tree alone.
  Status Modify(const Change& change);
  // Takes the store's lock (*lock), with the file read again under it;
  // *real is the store's path with links followed.
  Status LockStore(bool may_give_away, std::string* real, int* lock);
  // Writes the tree to `real`; on failure the tree is read again.
  Status StoreTree(const std::string& real, bool may_give_away);
  bool InBatch() const { return batch_lock_ >= 0; }
  void EndBatch();
  // Replaces the file `real` (the store's path with links followed) by text;
  // may_give_away: the new file may take another owner.
  Status WriteFile(const std::string& real, const std::string& text, bool may_give_away);
  void ReachStep(const char* step);

  // The handle's root and path from it, or an error for an unknown handle.
  Status Resolve(RegKey key, uint32_t needed_access, RegKey* root, std::vector<std::string>* path);
  // The key at root\path in the tree, or nullptr.
  RegTreeKey* Find(RegKey root, const std::vector<std::string>& path);
  // The key behind a handle in the freshly read tree, with the access check.
  Status Lookup(RegKey key, uint32_t needed_access, RegTreeKey** found);
  RegKey NewHandle(RegKey root, std::vector<std::string> path, uint32_t access);

  std::string path_;
  bool create_folder_;
  RegTree tree_;
  FileIdentity identity_;
  bool loaded_ = false;
  Status load_error_;
  std::string reported_error_;
  std::map<std::uintptr_t, Handle> handles_;
  std::uintptr_t next_handle_ = 0x1000;
  std::function<void(const char*)> step_hook_;
  // The open batch: how many pairs are open, the lock it holds (-1 when
  // none, changes being made one by one), the file it writes, whether the
  // tree changed, and the failure that keeps it from being written.
  int batch_depth_ = 0;
  int batch_lock_ = -1;
  std::string batch_real_;
  bool batch_changed_ = false;
  Status batch_error_;
};

// Where the system's store lives: $REGISTRY_FILE, else
// $XDG_CONFIG_HOME/registry.reg, else $HOME/.config/registry.reg. Empty
// variables count as unset. *is_default is true for the XDG locations.
std::string RegistryFilePath(bool* is_default);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_REG_FILE_STORE_H_
