// Root changing a store in a folder that another user controls: whatever
// that user plants or swaps in, root makes, replaces, chowns and chmods
// nothing that user could not, and the user can go on changing the store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/posix/reg_file_store.h"
#include "platform/testing/child_process.h"
#include "platform/testing/scratch_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kUser = 54321;
constexpr gid_t kGroup = 54322;

struct Node {
  uid_t uid;
  gid_t gid;
  mode_t mode;
  std::string content;  // of a regular file, or a link's target
  bool operator==(const Node&) const = default;
};

// Every node under folder, links not followed, but for the store's own
// files in `own_folder`.
std::map<std::string, Node> Snapshot(const fs::path& folder, const fs::path& own_folder) {
  std::map<std::string, Node> nodes;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::end(it); ++it) {
    const fs::path& path = it->path();
    const std::string name = path.filename();
    if (path.parent_path() == own_folder && name.starts_with("registry.reg")) continue;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) continue;
    std::string content;
    if (S_ISREG(info.st_mode)) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      content = text.str();
    } else if (S_ISLNK(info.st_mode)) {
      content = fs::read_symlink(path);
    }
    nodes[path] = {info.st_uid, info.st_gid, info.st_mode, content};
  }
  return nodes;
}

class RegFileRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "only root can act on another user's store";
    // Root's own: a file, a folder only root may enter, and root's store.
    std::ofstream(root_file_) << "root's file";
    ASSERT_EQ(chmod(root_file_.c_str(), 0644), 0);
    fs::create_directory(vault_);
    ASSERT_EQ(chmod(vault_.c_str(), 0700), 0);
    fs::create_directory(root_config_);
    std::ofstream(root_config_ / "registry.reg")
        << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n\n";
    // The user's: home and its config folder, with the store.
    for (const fs::path& folder : {home_, config_}) {
      fs::create_directory(folder);
      ASSERT_EQ(chown(folder.c_str(), kUser, kGroup), 0);
      ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    }
    ASSERT_TRUE(UserWrites("seed").ok());
  }

  // A change made by the user, in a child that has become the user.
  Status UserWrites(const char* name) {
    int code = testing::InChild([&] {
      if (setgid(kGroup) != 0 || setuid(kUser) != 0) return 10;
      return Write(name).ok() ? 0 : 1;
    });
    return code == 0 ? Status::Ok()
                     : Status::Error(kOsAccessDenied, "code " + std::to_string(code));
  }

  Status Write(const char* name) {
    RegFileStore store(store_);
    return Write(store, name);
  }

  static Status Write(RegFileStore& store, const char* name) {
    RegKey key{};
    Status status = store.CreateKey(kHkeyCurrentUser, "Software\\A", kKeyAllAccess, &key);
    if (!status.ok()) return status;
    status = store.SetValue(key, name, kRegSz, "x", 2);
    IgnoreFailure(store.CloseKey(key));
    return status;
  }

  bool Holds(const char* name) {
    RegFileStore store(store_);
    RegKey key{};
    if (!store.OpenKey(kHkeyCurrentUser, "Software\\A", kKeyRead, &key).ok()) return false;
    uint32_t size = 0;
    const bool found = store.QueryValue(key, name, nullptr, nullptr, &size).ok();
    IgnoreFailure(store.CloseKey(key));
    return found;
  }

  void ExpectStoreIsTheUsers() {
    for (const std::string& file : {store_, store_ + ".lock"}) {
      SCOPED_TRACE(file);
      struct stat info {};
      ASSERT_EQ(lstat(file.c_str(), &info), 0);
      EXPECT_TRUE(S_ISREG(info.st_mode));
      EXPECT_EQ(info.st_uid, kUser);
      EXPECT_EQ(info.st_gid, kGroup);
    }
  }

  testing::ScratchFolder scratch_;
  const fs::path root_file_ = scratch_.path() / "root-file";
  const fs::path vault_ = scratch_.path() / "vault";
  const fs::path root_config_ = scratch_.path() / "etc";
  const fs::path home_ = scratch_.path() / "home";
  const fs::path config_ = home_ / "config";
  const std::string store_ = (config_ / "registry.reg").string();
};

// A lock planted as a link is refused, and so is anything the link leads
// to: a file of root's, a device node, a name in a folder only root may
// write. Once it is gone, root's changes go on and leave the store the
// user's.
TEST_F(RegFileRootTest, APlantedLockLinkIsNeverFollowed) {
  const fs::path device = scratch_.path() / "device";
  ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
  const fs::path targets[] = {root_file_, device, vault_ / "new"};
  for (const fs::path& target : targets) {
    SCOPED_TRACE(target);
    const std::string lock = store_ + ".lock";
    fs::remove(lock);
    fs::create_symlink(target, lock);
    ASSERT_EQ(lchown(lock.c_str(), kUser, kGroup), 0);
    const auto before = Snapshot(scratch_.path(), config_);
    const std::string store_before = scratch_.Read("home/config/registry.reg");

    RegFileStore store(store_);
    Status check = store.CheckReadable();
    EXPECT_FALSE(check.ok());
    EXPECT_NE(check.message().find(lock + " is a symbolic link"), std::string::npos)
        << check.message();
    EXPECT_FALSE(Write(store, "by root").ok());

    EXPECT_EQ(Snapshot(scratch_.path(), config_), before);
    EXPECT_FALSE(fs::exists(vault_ / "new"));
    EXPECT_EQ(scratch_.Read("home/config/registry.reg"), store_before);
    EXPECT_TRUE(fs::is_symlink(lock)) << "the link is left as it is";

    fs::remove(lock);
    EXPECT_TRUE(Write(store, "by root").ok());
    ExpectStoreIsTheUsers();
    EXPECT_TRUE(UserWrites("by the user").ok());
  }
}

// The user swaps the store's folder for a link to a folder of root's while
// root is in the middle of a change: the change cannot land there.
TEST_F(RegFileRootTest, AFolderSwappedMidwayLeadsNowhere) {
  for (const char* step : {"locked", "written"}) {
    SCOPED_TRACE(step);
    const auto before = Snapshot(root_config_, config_);
    RegFileStore store(store_);
    bool swapped = false;
    store.SetStepHookForTesting([&](const char* reached) {
      if (swapped || std::string(reached) != step) return;
      swapped = true;
      fs::rename(config_, home_ / "away");
      fs::create_symlink(root_config_, config_);
    });
    IgnoreFailure(Write(store, step));
    ASSERT_TRUE(swapped);
    EXPECT_EQ(Snapshot(root_config_, config_), before) << "root's folder is untouched";

    fs::remove(config_);
    fs::rename(home_ / "away", config_);
    ExpectStoreIsTheUsers();
    EXPECT_TRUE(UserWrites("after the swap").ok());
  }
  EXPECT_TRUE(Holds("after the swap"));
}

// A store that is a link to the real file, both in the user's folder: the
// link stays and root's change lands in the real file, still the user's.
TEST_F(RegFileRootTest, AStoreLinkInTheUsersFolderIsKept) {
  const std::string link = (home_ / "link.reg").string();
  fs::create_symlink(store_, link);
  ASSERT_EQ(lchown(link.c_str(), kUser, kGroup), 0);
  ASSERT_EQ(chmod(store_.c_str(), 0640), 0);
  RegFileStore store(link);
  ASSERT_TRUE(Write(store, "through the link").ok());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(Holds("through the link"));
  ExpectStoreIsTheUsers();
  EXPECT_EQ(fs::status(store_).permissions(), fs::perms(0640));

  // A link that leads out of the user's rights leads nowhere.
  const auto before = Snapshot(root_config_, config_);
  fs::remove(link);
  fs::create_symlink(root_config_ / "registry.reg", link);
  ASSERT_EQ(lchown(link.c_str(), kUser, kGroup), 0);
  EXPECT_FALSE(Write(store, "into root's").ok());
  EXPECT_EQ(Snapshot(root_config_, config_), before);
}

}  // namespace
}  // namespace platform
