/*
 * Tests the file-backed registry store through its public calls, checking the bytes left on disk
 * as well as what the calls return. Most changes go through a fresh RegFileStore made by Write, so
 * each one reads the file, takes the lock and replaces the file as a separate writer would. Forked
 * children play rival processes, a user of lower privilege and a run under an address-space limit,
 * and RunBounded turns a hang into a failed check. The cases cover missing, unparsable,
 * non-regular and oversized stores, running out of memory, ownership under root, key limits,
 * concurrent writers, links, killed writers, Unicode exports and the path taken from the
 * environment.
 */
#include "platform/posix/reg_file_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/posix/reg_file_format.h"
#include "platform/testing/scratch_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Binary mode keeps line endings as they are, so the bytes can be compared with exact store text.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes straight over the path, with no lock or rename, to plant broken or foreign content that
// the store must then meet.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Sorted, so comparisons do not depend on directory order; tests use it to see whether a lock or
// new file appeared or stayed behind.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets its own scratch folder, with path_ as the store file inside it.
class RegFileStoreTest : public ::testing::Test {
 protected:
  // Sets value `name` of HKCU\key to text through a store of its own.
  static Status Write(const std::string& path, const char* key, const std::string& name,
                      const std::string& text) {
    // A store per call, so that each Write reads the file afresh and goes through the whole locked
    // change, as another process would.
    RegFileStore store(path);
    RegKey handle{};
    Status status = store.CreateKey(kHkeyCurrentUser, key, kKeyAllAccess, &handle);
    if (!status.ok()) return status;
    // The size counts the terminating NUL, so "first" is sent as 6 bytes; this is why Read results
    // end in "\0"s.
    status = store.SetValue(handle, name.c_str(), kRegSz, text.c_str(),
                            static_cast<uint32_t>(text.size() + 1));
    EXPECT_TRUE(store.CloseKey(handle).ok());
    return status;
  }

  // Returns "<no key>" or "<no value>" in place of data, so a test can tell which lookup failed;
  // values over 300 bytes are not read here.
  static std::string Read(RegFileStore& store, const char* key, const char* name) {
    RegKey handle{};
    if (!store.OpenKey(kHkeyCurrentUser, key, kKeyRead, &handle).ok()) return "<no key>";
    char data[300];
    uint32_t size = sizeof data;
    // A null type pointer means the type is not wanted; on success size holds the number of bytes
    // copied.
    Status status = store.QueryValue(handle, name, nullptr, data, &size);
    EXPECT_TRUE(store.CloseKey(handle).ok());
    return status.ok() ? std::string(data, size) : "<no value>";
  }

  testing::ScratchFolder scratch_;
  const fs::path folder_ = scratch_.path();
  const std::string path_ = scratch_.File("registry.reg");
};

TEST_F(RegFileStoreTest, AMissingFileIsEmptyUntilTheFirstChange) {
  RegFileStore store((folder_ / "config" / "registry.reg").string(), /*create_folder=*/true);
  RegKey key{};
  EXPECT_EQ(store.OpenKey(kHkeyCurrentUser, "Software", kKeyRead, &key).os_code(), kOsFileNotFound);
  // Reading a missing store makes nothing on disk, not even the folder, although create_folder is
  // set.
  EXPECT_FALSE(fs::exists(folder_ / "config"));

  ASSERT_TRUE(store.CreateKey(kHkeyCurrentUser, "Software\\A", kKeyAllAccess, &key).ok());
  EXPECT_TRUE(store.CloseKey(key).ok());
  // The folder appears only with the first change, with mode 0700.
  EXPECT_EQ(fs::status(folder_ / "config").permissions() & fs::perms::all, fs::perms::owner_all);
  // Creating Software\A also wrote its parent Software as a section of its own.
  EXPECT_EQ(ReadFile(folder_ / "config" / "registry.reg"),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\n[HKEY_CURRENT_USER\\Software\\A]\n\n");
}

TEST_F(RegFileStoreTest, SeesWhatOtherWritersChanged) {
  // Made before the file exists; it sees each later change because the replaced file has a new
  // identity.
  RegFileStore reader(path_);
  ASSERT_TRUE(Write(path_, "Software\\A", "v", "first").ok());
  EXPECT_EQ(Read(reader, "Software\\A", "v"), "first\0"s);
  ASSERT_TRUE(Write(path_, "Software\\A", "v", "second").ok());
  EXPECT_EQ(Read(reader, "Software\\A", "v"), "second\0"s);
}

TEST_F(RegFileStoreTest, AnUnparsableStoreIsRefusedAndKept) {
  const std::string broken = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\"v\"=dword:xyz\n";
  WriteFile(path_, broken);
  RegFileStore store(path_);

  RegKey key{};
  Status open = store.OpenKey(kHkeyCurrentUser, "Software", kKeyRead, &key);
  EXPECT_EQ(open.os_code(), kOsRegistryCorrupt);
  EXPECT_NE(open.message().find(path_ + " line 4:"), std::string::npos) << open.message();
  EXPECT_NE(open.message().find("remove the file"), std::string::npos) << open.message();
  EXPECT_EQ(store.CreateKey(kHkeyCurrentUser, "Software\\New", kKeyAllAccess, &key).os_code(),
            kOsRegistryCorrupt);
  EXPECT_EQ(store.DeleteKey(kHkeyCurrentUser, "Software").os_code(), kOsRegistryCorrupt);
  // A second store is refused the same way, and the file stays byte for byte as it was.
  EXPECT_EQ(Write(path_, "Software", "v", "x").os_code(), kOsRegistryCorrupt);
  EXPECT_EQ(ReadFile(path_), broken);

  // Repaired behind the store's back: the same object reads it again on its next call, so the
  // refusal does not stick.
  WriteFile(path_, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\"v\"=dword:1\n");
  EXPECT_TRUE(store.OpenKey(kHkeyCurrentUser, "Software", kKeyRead, &key).ok()) << "repaired";
  EXPECT_TRUE(store.CloseKey(key).ok());
}

// Runs `body` in a child and returns its exit code, or -1 when it had not
// ended after `seconds` (it is killed then).
int RunBounded(const std::function<int()>& body, int seconds) {
  // The child leaves through _exit with the body's result, so it runs no exit handlers of the
  // parent's copy of the test.
  pid_t child = fork();
  if (child == 0) _exit(body());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  // Polled every 10 ms without blocking, so a body that never ends can be killed at the deadline
  // and reaped.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A child ended by a signal also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A snapshot that shows a node was left alone: its type and mode, its inode, and the names in its
// folder.
struct NodeState {
  mode_t mode;
  ino_t inode;
  std::vector<std::string> neighbours;
};

NodeState StateOf(const fs::path& node) {
  struct stat info {};
  // lstat, so the node's own type is seen and not what a link leads to.
  lstat(node.c_str(), &info);
  return {info.st_mode, info.st_ino, FilesIn(node.parent_path())};
}

// Every call refuses a store that is no regular file, naming it, and never
// waits on it (a FIFO without a writer would block a plain open for ever);
// the node, and the folder around it, stay as they were.
TEST_F(RegFileStoreTest, AStoreThatIsNoFileIsRefusedAndLeftAsItIs) {
  struct Case {
    const char* kind;
    std::function<bool(const std::string&)> make;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }},
      {"a folder", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; }},
      {"a socket",
       [](const std::string& p) {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // sun_path has a fixed size; a longer path cannot be bound, and the case is skipped.
         if (p.size() >= sizeof address.sun_path) return false;
         std::memcpy(address.sun_path, p.c_str(), p.size() + 1);
         int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         // Binding makes the socket node in the file system, and it stays after the descriptor is
         // closed.
         bool made = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         close(fd);
         return made;
       }},
      // Only root may make a device node.
      {"a character device",
       [](const std::string& p) {
         return geteuid() == 0 && mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
       }},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const fs::path folder = folder_ / std::to_string(index++);
    fs::create_directory(folder);
    const std::string node = (folder / "registry.reg").string();
    // A kind that cannot be made here is skipped rather than failed.
    if (!c.make(node)) {
      std::printf("skipped: %s cannot be made here\n", c.kind);
      continue;
    }
    const NodeState before = StateOf(node);
    // Run in a child with a 10 s bound, so a call that blocks on the FIFO is seen as a hang and
    // killed; each return code names the check that failed.
    const int code = RunBounded(
        [&] {
          RegFileStore store(node, /*create_folder=*/true);
          Status read = store.CheckReadable();
          if (read.os_code() != kOsRegistryCorrupt) return 1;
          // The message is expected to hold the node's path followed by "is" and the case's kind,
          // e.g. "... is a FIFO".
          if (read.message().find(node + " is " + c.kind) == std::string::npos) return 2;
          RegKey key{};
          if (store.CreateKey(kHkeyCurrentUser, "Software\\A", kKeyAllAccess, &key).ok()) return 3;
          // A second store, through Write, is refused as well.
          if (Write(node, "Software", "v", "x").ok()) return 4;
          if (store.DeleteKey(kHkeyCurrentUser, "Software").ok()) return 5;
          return 0;
        },
        10);
    EXPECT_EQ(code, 0) << (code < 0 ? "hung" : "a call did not fail as it should");
    const NodeState after = StateOf(node);
    EXPECT_EQ(after.mode, before.mode);
    // The same inode shows that the node was not renamed over.
    EXPECT_EQ(after.inode, before.inode);
    // No lock file or new file appears in the folder.
    EXPECT_EQ(after.neighbours, before.neighbours) << "nothing is made beside it";
  }
}

TEST_F(RegFileStoreTest, AStoreBeyondTheSizeLimitIsRefusedAndKept) {
  // Sparse: refused by its size, never read.
  WriteFile(path_, "REGEDIT4\n");
  // A sparse file of 64 MiB + 1 = 67108865 bytes, which must be refused by its size alone.
  fs::resize_file(path_, kMaxRegStoreSize + 1);
  RegFileStore store(path_);
  Status read = store.CheckReadable();
  EXPECT_EQ(read.os_code(), kOsRegistryCorrupt);
  EXPECT_NE(read.message().find(path_ + " is larger than 64 MB"), std::string::npos)
      << read.message();
  EXPECT_EQ(Write(path_, "Software", "v", "x").os_code(), kOsRegistryCorrupt);
  EXPECT_EQ(fs::file_size(path_), kMaxRegStoreSize + 1);

  // A change that would take it past the limit is not made, and the store
  // goes on as it was.
  fs::remove(path_);
  ASSERT_TRUE(Write(path_, "Software", "small", "x").ok());
  const std::string before = ReadFile(path_);
  // The value alone is kMaxRegStoreSize bytes, so with the header and key lines the text would
  // pass the limit.
  EXPECT_EQ(Write(path_, "Software", "huge", std::string(kMaxRegStoreSize, 'x')).os_code(),
            kOsNotEnoughMemory);
  EXPECT_EQ(ReadFile(path_), before);
  EXPECT_EQ(Read(store, "Software", "small"), "x\0"s);
  EXPECT_EQ(Read(store, "Software", "huge"), "<no value>");
}

// Memory running out while the store is read is a failed call, not an
// exception through the caller. The child's address space is limited to
// less than the store needs.
TEST_F(RegFileStoreTest, RunningOutOfMemoryIsAFailedCall) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than any limit";
#endif
  // 48 MiB = 50331648 bytes, three times the 16 MiB of room the child is given.
  const std::size_t kValueSize = 48 << 20;
  ASSERT_TRUE(Write(path_, "Software", "big", std::string(kValueSize, 'x')).ok());
  const std::string before = ReadFile(path_);
  const int code = RunBounded(
      [&] {
        // The first field of /proc/self/statm is the process's total size in pages.
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        statm >> pages;
        // The current address space plus 16 MiB: e.g. 10000 pages of 4096 bytes gives 40960000 +
        // 16777216 = 57737216 bytes.
        const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (16 << 20);
        const rlimit bound{limit, limit};
        // Code 10 tells a failed setup apart from a failed check.
        if (setrlimit(RLIMIT_AS, &bound) != 0) return 10;
        RegFileStore store(path_);
        Status read = store.CheckReadable();
        if (read.os_code() != kOsNotEnoughMemory) return 1;
        if (read.message().find(path_) == std::string::npos) return 2;
        // A change reads the file under the lock first, so it must fail the same way and change
        // nothing.
        return Write(path_, "Software", "v", "x").os_code() == kOsNotEnoughMemory ? 0 : 3;
      },
      20);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile(path_), before);
}

// Root changing a user's store leaves it the user's: the file keeps its
// owner, group and mode, and the lock file beside it is the user's too, so
// that the user can go on changing it.
TEST_F(RegFileStoreTest, RootKeepsTheOwnerOfAUsersStore) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can act on another user's store";
  // Numeric ids: chown takes them with no account behind them.
  constexpr uid_t kUser = 54321;
  constexpr gid_t kGroup = 54322;
  const fs::path home = folder_ / "home";
  fs::create_directory(home);
  // A home folder that only this user owns and may enter makes the store's path one that the user
  // controls.
  ASSERT_EQ(chown(home.c_str(), kUser, kGroup), 0);
  ASSERT_EQ(chmod(home.c_str(), 0700), 0);
  const std::string store = (home / "registry.reg").string();
  WriteFile(store, "REGEDIT4\n");
  ASSERT_EQ(chown(store.c_str(), kUser, kGroup), 0);
  ASSERT_EQ(chmod(store.c_str(), 0600), 0);

  ASSERT_TRUE(Write(store, "Software\\A", "by root", "x").ok());
  // Both the store and its lock file must stay the user's with mode 0600, or the user could not
  // lock or replace it later.
  for (const std::string& file : {store, store + ".lock"}) {
    SCOPED_TRACE(file);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kUser);
    EXPECT_EQ(info.st_gid, kGroup);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
  }
  const int code = RunBounded(
      [&] {
        // The group goes first: once the user id is dropped, the process may no longer change its
        // group.
        if (setgid(kGroup) != 0 || setuid(kUser) != 0) return 10;
        return Write(store, "Software\\A", "by the user", "y").ok() ? 0 : 1;
      },
      10);
  EXPECT_EQ(code, 0) << "the user can no longer change the store";
  // A reader made by root after both changes must see both values.
  RegFileStore reader(store);
  EXPECT_EQ(Read(reader, "Software\\A", "by root"), "x\0"s);
  EXPECT_EQ(Read(reader, "Software\\A", "by the user"), "y\0"s);
}

// "k\k\...\k", `levels` names.
std::string KeyPath(std::size_t levels) {
  // KeyPath(3) is "k\k\k": one name, then a separator and a name for each further level.
  std::string path = "k";
  for (std::size_t i = 1; i < levels; ++i) path += "\\k";
  return path;
}

TEST_F(RegFileStoreTest, CreateKeyHoldsWindowsLimits) {
  RegFileStore store(path_);
  RegKey deep{};
  // A key 500 levels deep, which the refused cases below build on.
  ASSERT_TRUE(store.CreateKey(kHkeyCurrentUser, KeyPath(500).c_str(), kKeyAllAccess, &deep).ok());
  const std::string before = ReadFile(path_);
  struct Case {
    RegKey parent;
    std::string subkey;
  };
  // Refused: a 256-character name, a 300-character name inside a path, 513 levels from a root, and
  // 500 + 13 = 513 levels through the deep handle.
  const Case refused[] = {
      {kHkeyCurrentUser, std::string(256, 'n')},
      {kHkeyLocalMachine, "Software\\" + std::string(300, 'n') + "\\x"},
      {kHkeyLocalMachine, KeyPath(513)},
      {deep, KeyPath(13)},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.subkey.substr(0, 40));
    RegKey key{};
    EXPECT_EQ(store.CreateKey(c.parent, c.subkey.c_str(), kKeyAllAccess, &key).os_code(),
              kOsInvalidParameter);
  }
  // Refused calls write nothing.
  EXPECT_EQ(ReadFile(path_), before);

  RegKey key{};
  // 500 + 12 = 512 levels is still allowed, and so is a name of 255 characters.
  EXPECT_TRUE(store.CreateKey(deep, KeyPath(12).c_str(), kKeyAllAccess, &key).ok());
  EXPECT_TRUE(store.CloseKey(key).ok());
  const std::string longest(255, 'n');
  EXPECT_TRUE(store.CreateKey(kHkeyCurrentUser, longest.c_str(), kKeyAllAccess, &key).ok());
  EXPECT_TRUE(store.CloseKey(key).ok());
  EXPECT_TRUE(store.CloseKey(deep).ok());
}

TEST_F(RegFileStoreTest, ProcessesChangingItAtOnceLoseNothing) {
  constexpr int kProcesses = 4;
  constexpr int kChanges = 40;
  // Four children, each making 40 changes of each kind, while the others do the same.
  for (int p = 0; p < kProcesses; ++p) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      bool ok = true;
      for (int i = 0; i < kChanges; ++i) {
        std::string name = "p" + std::to_string(p) + "-" + std::to_string(i);
        // "&& ok" comes after the call, so every Write runs even after one has failed.
        ok = Write(path_, "Software\\Shared", name, name).ok() && ok;
        // Each change makes a subkey of its own and sets its default value (the empty name).
        ok = Write(path_, ("Software\\Own\\" + name).c_str(), "", name).ok() && ok;
      }
      _exit(ok ? 0 : 1);
    }
  }
  for (int p = 0; p < kProcesses; ++p) {
    int status = 0;
    wait(&status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  RegFileStore store(path_);
  RegKey key{};
  ASSERT_TRUE(store.OpenKey(kHkeyCurrentUser, "Software\\Shared", kKeyRead, &key).ok());
  uint32_t values = 0;
  ASSERT_TRUE(store.QueryInfoKey(key, nullptr, &values).ok());
  // 4 × 40 = 160 values: a change lost by an overlapping writer would leave fewer.
  EXPECT_EQ(values, static_cast<uint32_t>(kProcesses * kChanges));
  EXPECT_TRUE(store.CloseKey(key).ok());
  ASSERT_TRUE(store.OpenKey(kHkeyCurrentUser, "Software\\Own", kKeyRead, &key).ok());
  uint32_t subkeys = 0;
  ASSERT_TRUE(store.QueryInfoKey(key, &subkeys, nullptr).ok());
  EXPECT_EQ(subkeys, static_cast<uint32_t>(kProcesses * kChanges));
  EXPECT_TRUE(store.CloseKey(key).ok());

  // Only the store and its lock file: no new file from a writer is left in the folder.
  EXPECT_EQ(FilesIn(folder_), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}))
      << "no new file is left behind";
}

// Writers through a link and through the real path lock the same file, and
// a change replaces the real file, never the link.
TEST_F(RegFileStoreTest, AStoreReachedThroughALinkIsChangedWhereItLives) {
  fs::create_directory(folder_ / "real");
  const std::string real = (folder_ / "real" / "registry.reg").string();
  ASSERT_TRUE(Write(real, "Software\\Shared", "seed", "x").ok());
  // A relative link target, resolved from the link's own folder.
  fs::create_symlink("real/registry.reg", path_);

  constexpr int kProcesses = 4;
  constexpr int kChanges = 30;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      bool ok = true;
      for (int i = 0; i < kChanges; ++i) {
        std::string name = "p" + std::to_string(p) + "-" + std::to_string(i);
        // Even children write through the link, odd ones through the real path, so both ways share
        // one lock.
        ok = Write(p % 2 == 0 ? path_ : real, "Software\\Shared", name, name).ok() && ok;
      }
      _exit(ok ? 0 : 1);
    }
  }
  for (int p = 0; p < kProcesses; ++p) {
    int status = 0;
    wait(&status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  EXPECT_TRUE(fs::is_symlink(path_));
  RegFileStore store(path_);
  RegKey key{};
  ASSERT_TRUE(store.OpenKey(kHkeyCurrentUser, "Software\\Shared", kKeyRead, &key).ok());
  uint32_t values = 0;
  ASSERT_TRUE(store.QueryInfoKey(key, nullptr, &values).ok());
  // The seed plus 4 × 30 = 121 values.
  EXPECT_EQ(values, static_cast<uint32_t>(1 + kProcesses * kChanges));
  EXPECT_TRUE(store.CloseKey(key).ok());
  // The lock file lives beside the real file.
  EXPECT_EQ(FilesIn(folder_ / "real"),
            (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
  // No lock file beside the link, and the link itself is still there.
  EXPECT_EQ(FilesIn(folder_), (std::vector<std::string>{"real", "registry.reg"}));
}

// A writer killed while it writes its new file leaves that file behind; the
// next writer removes it.
TEST_F(RegFileStoreTest, AKilledWriterLeavesNothingBehind) {
  // A large store, so that writing it takes long enough to be interrupted.
  ASSERT_TRUE(Write(path_, "Software\\Big", "v", std::string(4 << 20, 'x')).ok());
  // The folder before any interrupted writer: the store and its lock file.
  const std::vector<std::string> store_files = FilesIn(folder_);
  bool interrupted = false;
  for (int attempt = 0; attempt < 20 && !interrupted; ++attempt) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Writes until killed: only the interruption matters.
      for (int i = 0;; ++i) {
        platform::IgnoreFailure(Write(path_, "Software\\Big", "n", std::to_string(i)));
      }
    }
    while (FilesIn(folder_) == store_files) usleep(100);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The writer may have renamed its file between the look and the kill, leaving nothing, so this
    // is tried up to 20 times.
    interrupted = FilesIn(folder_) != store_files;
  }
  ASSERT_TRUE(interrupted) << "no writer was caught in the middle";

  // The next writer removes the file left behind, and the folder is as it was before.
  ASSERT_TRUE(Write(path_, "Software\\Big", "after", "y").ok());
  EXPECT_EQ(FilesIn(folder_), store_files);
}

// A registry editor's Unicode export: the committed one, or the one that
// ORB_WINE_EXPORT names (made by the test run's own Wine).
TEST_F(RegFileStoreTest, ReadsARegistryEditorExport) {
  const char* made = std::getenv("ORB_WINE_EXPORT");
  // The committed export unless ORB_WINE_EXPORT names another file.
  RegFileStore store(made != nullptr ? made : ORB_TESTDATA_DIR "/wine_export.reg");
  const char* reader = "Software\\Pellow Software\\Pellow Reader";
  EXPECT_EQ(Read(store, reader, "InstallPath"), "C:\\Program Files\\Pellow\\\0"s);
  EXPECT_EQ(Read(store, reader, ""), "dflt\0"s);
  EXPECT_EQ(Read(store, reader, "isplugin"), "\x01\0\0\0"s);
  EXPECT_EQ(Read(store, reader, "exp"), "%TEMP%\\pellow\\pellow.exe\0"s);
  EXPECT_EQ(Read(store, reader, "bin"), "\x01\x02\x03"s);
  EXPECT_EQ(Read(store, reader, "q"), "a \"quoted\" text\0"s);
  // A multi-string value: each string ends with a NUL and the list with one more.
  EXPECT_EQ(Read(store, reader, "multi"), "a\0b\0\0"s);
  EXPECT_EQ(Read(store, reader, "caf\xE9"), "\xE9t\xE9\0"s);
  // An empty text value reads as its terminating NUL alone.
  EXPECT_EQ(Read(store, "Software\\Pellow Software\\Pellow Reader\\Settings", "empty"), "\0"s);
}

// A Unicode export with another program's names and texts beyond ANSI: the
// uninstaller's own ANSI names work as ever, and what it does not touch is
// written back as it was read.
TEST_F(RegFileStoreTest, ChangesToAUnicodeStoreKeepWhatHasNoAnsiForm) {
  std::u16string text =
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"[HKEY_CURRENT_USER\\Software\\Other \u65E5\u672C]\r\n"
      u"\"\u0418\u0432\u0430\u043D\"=\"\u00E9t\u00E9 \u03A9\"\r\n"
      u"\"plain\"=\"x\"\r\n\r\n"
      u"[HKEY_CURRENT_USER\\Software\\Pellow Software\\Pellow Reader]\r\n"
      u"\"InstallPath\"=\"C:\\\\P\\\\\"\r\n";
  // UTF-16 with the byte-order mark FF FE and the low byte of each unit first.
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  WriteFile(path_, bytes);
  RegTree expected;
  // The expected result is the same text parsed, with the key that the test deletes at the end
  // taken out, so the other key must be written back unchanged.
  ASSERT_TRUE(ParseRegFile(bytes, path_, &expected).ok());
  expected.current_user.FindSubkey("Software")
      ->FindSubkey("Pellow Software")
      ->RemoveSubkey("Pellow Reader");

  RegFileStore store(path_);
  const char* reader = "Software\\Pellow Software\\Pellow Reader";
  EXPECT_EQ(Read(store, reader, "InstallPath"), "C:\\P\\\0"s);
  // Changed through a second store; the first sees the change on its next read.
  ASSERT_TRUE(Write(path_, reader, "InstallPath", "D:\\").ok());
  EXPECT_EQ(Read(store, reader, "InstallPath"), "D:\\\0"s);
  RegKey key{};
  ASSERT_TRUE(store.OpenKey(kHkeyCurrentUser, reader, kKeyAllAccess, &key).ok());
  EXPECT_TRUE(store.DeleteValue(key, "InstallPath").ok());
  EXPECT_TRUE(store.CloseKey(key).ok());
  // Accepted because the key has no subkeys by now.
  EXPECT_TRUE(store.DeleteKey(kHkeyCurrentUser, reader).ok());
  // The file as a whole must match the expected tree written out by the same formatter.
  EXPECT_EQ(ReadFile(path_), FormatRegFile(expected));
}

TEST(RegistryFilePathTest, FollowsTheEnvironment) {
  struct Case {
    const char* registry_file;
    const char* xdg_config_home;
    const char* home;
    std::string expected;
    bool is_default;
  };
  // REGISTRY_FILE wins when set; empty counts as unset; a relative XDG_CONFIG_HOME is passed over
  // for HOME's .config folder.
  const Case cases[] = {
      {"/s/store.reg", "/x", "/h", "/s/store.reg", false},
      {"", "/x", "/h", "/x/registry.reg", true},
      {nullptr, "/x", "/h", "/x/registry.reg", true},
      {nullptr, "relative", "/h", "/h/.config/registry.reg", true},
      {nullptr, "", "/h", "/h/.config/registry.reg", true},
  };
  auto set = [](const char* name, const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  };
  // Kept so that the real environment can be put back once every case has run.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  for (const char* name : {"REGISTRY_FILE", "XDG_CONFIG_HOME", "HOME"}) {
    const char* value = std::getenv(name);
    saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  for (const Case& c : cases) {
    set("REGISTRY_FILE", c.registry_file);
    set("XDG_CONFIG_HOME", c.xdg_config_home);
    set("HOME", c.home);
    bool is_default = false;
    EXPECT_EQ(RegistryFilePath(&is_default), c.expected);
    EXPECT_EQ(is_default, c.is_default);
  }
  // EXPECT failures do not stop the loop above, so this always runs; a value that was unset is
  // unset again.
  for (const auto& [name, value] : saved) set(name, value ? value->c_str() : nullptr);
}

}  // namespace
}  // namespace platform
