// The uninstaller's two registry steps over the POSIX store: each reaches
// the file in one write, however many keys it removes, and a crash in the
// middle of one leaves the store as it was before the step.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/reg_file_store.h"
#include "platform/testing/child_process.h"
#include "platform/testing/scratch_folder.h"
#include "uninstall/registry_cleanup.h"
#include "uninstall/registry_context.h"

namespace uninstall {
namespace {

constexpr int kSubkeys = 300;

// The reader's key in both roots, with the saved association values and
// kSubkeys subkeys of two values each, beside a key of another program.
std::string SeededStore() {
  std::string text = "REGEDIT4\n\n";
  for (const char* root : {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"}) {
    const std::string reader = std::string(root) + "\\" + kReaderKey;
    text += "[" + reader + "]\n\"strdocument\"=\"Saved.Document\"\n\"strProgid\"=\"Saved\"\n\n";
    for (int i = 0; i < kSubkeys; ++i) {
      text += "[" + reader + "\\Recent\\k" + std::to_string(i) + "]\n\"a\"=\"1\"\n\"b\"=\"2\"\n\n";
    }
    text += "[" + std::string(root) + "\\Software\\Other Program]\n\"v\"=\"kept\"\n\n";
  }
  return text;
}

class RegistryStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.Write("registry.reg", SeededStore());
    store_.SetStepHookForTesting([this](const char* step) {
      if (std::string(step) == "written") ++writes_;
    });
    SetRegistryForTesting(&store_);
    // The NT family, which removes a tree key by key.
    SetOsVersionForTesting(0x0A);
  }
  void TearDown() override {
    SetRegistryForTesting(nullptr);
    SetOsVersionForTesting(std::nullopt);
  }

  bool HasKey(platform::RegKey root, const std::string& path) {
    platform::RegFileStore reader(scratch_.File("registry.reg"));
    platform::RegKey key{};
    if (!reader.OpenKey(root, path.c_str(), platform::kKeyRead, &key).ok()) return false;
    platform::IgnoreFailure(reader.CloseKey(key));
    return true;
  }

  platform::testing::ScratchFolder scratch_;
  platform::RegFileStore store_{scratch_.File("registry.reg")};
  int writes_ = 0;
};

TEST_F(RegistryStepsTest, EachStepWritesTheStoreOnce) {
  RestorePdfAssociation();
  EXPECT_EQ(writes_, 1);
  RemoveRegistryKeys();
  EXPECT_EQ(writes_, 2);

  for (platform::RegKey root : {platform::kHkeyLocalMachine, platform::kHkeyCurrentUser}) {
    EXPECT_FALSE(HasKey(root, kReaderKey));
    EXPECT_TRUE(HasKey(root, "Software\\Pellow Software")) << "parents stay";
    EXPECT_TRUE(HasKey(root, "Software\\Other Program"));
  }
  EXPECT_TRUE(HasKey(platform::kHkeyLocalMachine, "Software\\Classes\\.pdf"));
}

// A crash while the new store is written, the last moment before it takes
// the store's name: nothing of the step has reached the store.
TEST_F(RegistryStepsTest, ACrashInTheMiddleOfAStepLeavesTheStoreAsBefore) {
  const std::string before = scratch_.Read("registry.reg");
  for (void (*step)() : {&RestorePdfAssociation, &RemoveRegistryKeys}) {
    const int code = platform::testing::InChild([&] {
      store_.SetStepHookForTesting([](const char* reached) {
        if (std::string(reached) == "written") _exit(7);
      });
      step();
      return 0;
    });
    EXPECT_EQ(code, 7);
    EXPECT_EQ(scratch_.Read("registry.reg"), before);
  }
}

}  // namespace
}  // namespace uninstall
