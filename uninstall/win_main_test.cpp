// The whole uninstaller with a registry it cannot use: it stops with its box
// and exit code 5, before it has touched anything.
#include "uninstall/win_main.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "platform/posix/reg_file_store.h"
#include "platform/registry.h"
#include "platform/testing/scratch_folder.h"
#include "uninstall/exit_codes.h"
#include "uninstall/registry_context.h"
#include "uninstall/relaunch.h"

namespace uninstall {
namespace {

using platform::RegKey;
using platform::Status;

// A registry whose every call finds no memory left.
class ExhaustedRegistry final : public platform::Registry {
 public:
  Status CreateKey(RegKey, const char*, uint32_t, RegKey*) override { throw std::bad_alloc(); }
  Status OpenKey(RegKey, const char*, uint32_t, RegKey*) override { throw std::bad_alloc(); }
  Status CloseKey(RegKey) override { throw std::bad_alloc(); }
  Status QueryValue(RegKey, const char*, uint32_t*, char*, uint32_t*) override {
    throw std::bad_alloc();
  }
  Status SetValue(RegKey, const char*, uint32_t, const char*, uint32_t) override {
    throw std::bad_alloc();
  }
  Status DeleteValue(RegKey, const char*) override { throw std::bad_alloc(); }
  Status EnumValue(RegKey, uint32_t, char*, uint32_t*) override { throw std::bad_alloc(); }
  Status EnumKey(RegKey, uint32_t, char*, uint32_t*) override { throw std::bad_alloc(); }
  Status QueryInfoKey(RegKey, uint32_t*, uint32_t*) override { throw std::bad_alloc(); }
  Status DeleteKey(RegKey, const char*) override { throw std::bad_alloc(); }
  Status CheckReadable() override { throw std::bad_alloc(); }
};

TEST(WinMainTest, RunningOutOfMemoryStopsWithTheFailureBox) {
  const platform::testing::ScratchFolder scratch;
  const std::string log = scratch.File("boxes");
  setenv("ORB_MESSAGE_BOX_LOG", log.c_str(), 1);
  setenv("ORB_MESSAGE_BOX_ANSWERS", "6,1", 1);
  // This process is the copy that does the work: it hands over to no other.
  setenv(kTemporaryCopyMark, "1", 1);
  ExhaustedRegistry registry;
  SetRegistryForTesting(&registry);

  EXPECT_EQ(WinMain(), EXIT_FAILED);
  SetRegistryForTesting(nullptr);
  unsetenv("ORB_MESSAGE_BOX_ANSWERS");
  unsetenv("ORB_MESSAGE_BOX_LOG");
  EXPECT_EQ(scratch.Read("boxes"),
            "0x34\tUninstall Pellow Reader\tAre you sure you want to uninstall Pellow Reader?\n"
            "0x10\tUninstall Pellow Reader\tPellow Reader cannot be uninstalled, and nothing has "
            "been removed: there is not enough memory. Close other programs, then retry.\n");
}

// A lock file planted as a link beside the store: the store cannot be
// changed safely, so nothing is removed and the box names the lock.
TEST(WinMainTest, ALockThatIsALinkStopsWithTheFailureBox) {
  const platform::testing::ScratchFolder scratch;
  const std::string folder = scratch.File("reader") + "/";
  std::filesystem::create_directory(folder);
  scratch.Write("reader/Pellow Reader.exe", "program");
  const std::string store_path =
      scratch.Write("registry.reg",
                    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Pellow Software\\Pellow "
                    "Reader]\n\"InstallPath\"=\"" +
                        folder + "\"\n\n");
  const std::string lock = store_path + ".lock";
  std::filesystem::create_symlink(scratch.File("elsewhere"), lock);
  const std::string log = scratch.File("boxes");
  setenv("ORB_MESSAGE_BOX_LOG", log.c_str(), 1);
  // Boxes are counted per process: Yes to the confirmation, whichever test ran first.
  setenv("ORB_MESSAGE_BOX_ANSWERS", "6,1,6,1", 1);
  setenv(kTemporaryCopyMark, "1", 1);
  platform::RegFileStore store(store_path);
  SetRegistryForTesting(&store);

  EXPECT_EQ(WinMain(), EXIT_FAILED);
  SetRegistryForTesting(nullptr);
  unsetenv("ORB_MESSAGE_BOX_ANSWERS");
  unsetenv("ORB_MESSAGE_BOX_LOG");
  const std::string boxes = scratch.Read("boxes");
  EXPECT_NE(boxes.find("0x10\tUninstall Pellow Reader\tPellow Reader cannot be uninstalled, and "
                       "nothing has been removed: the registry cannot be read: the registry lock " +
                       lock + " is a symbolic link"),
            std::string::npos)
      << boxes;
  EXPECT_EQ(scratch.Read("reader/Pellow Reader.exe"), "program");
  EXPECT_TRUE(std::filesystem::is_symlink(lock));
  EXPECT_FALSE(std::filesystem::exists(scratch.File("elsewhere")));
}

}  // namespace
}  // namespace uninstall
