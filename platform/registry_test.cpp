// The registry's behaviour that the uninstaller relies on, checked on the
// build's own backend: the POSIX store natively, advapi32 under Wine.
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform {
namespace {

using namespace std::string_literals;

// Every test works only under this key of HKEY_CURRENT_USER, and SetUp and TearDown delete it
// whole. Create joins a subkey straight onto it, so a subkey is either "" or starts with a
// backslash.
constexpr char kScratch[] = "Software\\Orbenta Registry Test";

// Deletes root\path with everything below it.
void DeleteTree(Registry& registry, RegKey root, const std::string& path) {
  RegKey key{};
  if (!registry.OpenKey(root, path.c_str(), kKeyAllAccess, &key).ok()) return;
  char name[256];
  uint32_t length = sizeof name;
  // This always asks for index 0, because each recursive call deletes that subkey and the next one
  // moves into its place. The loop ends when EnumKey fails, which is kOsNoMoreItems once no subkey
  // is left.
  while (registry.EnumKey(key, 0, name, &length).ok()) {
    DeleteTree(registry, root, path + "\\" + name);
    // EnumKey replaced length with the name's length. Without the reset, the next call would get
    // only that much room and could stop the loop early with kOsMoreData.
    length = sizeof name;
  }
  EXPECT_TRUE(registry.CloseKey(key).ok());
  // A key that stays shows in the checks of the test that left it.
  platform::IgnoreFailure(registry.DeleteKey(root, path.c_str()));
}

class RegistryTest : public ::testing::Test {
 protected:
  // The POSIX store must be a scratch file, never the user's (ctest sets it).
  void SetUp() override {
    // This fails the test before anything is deleted, so a run without the variable never touches
    // the user's own store file.
    ASSERT_NE(std::getenv("REGISTRY_FILE"), nullptr) << "set REGISTRY_FILE to a scratch file";
    DeleteTree(registry_, kHkeyCurrentUser, kScratch);
  }
  void TearDown() override {
    // gtest runs TearDown even after SetUp fails, so the check is repeated here rather than
    // asserted.
    if (std::getenv("REGISTRY_FILE") != nullptr) DeleteTree(registry_, kHkeyCurrentUser, kScratch);
  }

  // This uses EXPECT, not ASSERT, because a helper that returns a value cannot assert. On failure
  // it returns the zero RegKey, and the test's later calls on that key fail too.
  RegKey Create(const std::string& subkey, uint32_t access = kKeyAllAccess) {
    RegKey key{};
    Status status = registry_.CreateKey(kHkeyCurrentUser, (std::string(kScratch) + subkey).c_str(),
                                        access, &key);
    EXPECT_TRUE(status.ok()) << status.message();
    return key;
  }

  Registry& registry_ = SystemRegistry();
};

TEST_F(RegistryTest, CreateMakesTheWholePathAndOpenIgnoresCase) {
  RegKey created = Create("\\One\\Two");
  ASSERT_TRUE(registry_.CloseKey(created).ok());

  RegKey opened{};
  std::string other_case = std::string(kScratch) + "\\ONE\\two";
  EXPECT_TRUE(registry_.OpenKey(kHkeyCurrentUser, other_case.c_str(), kKeyRead, &opened).ok());
  RegKey child{};
  // The empty subkey gives a second, separate handle on `opened`, and each handle needs its own
  // CloseKey.
  EXPECT_TRUE(registry_.OpenKey(opened, "", kKeyRead, &child).ok());
  EXPECT_TRUE(registry_.CloseKey(child).ok());
  EXPECT_TRUE(registry_.CloseKey(opened).ok());

  std::string missing = std::string(kScratch) + "\\One\\Three";
  EXPECT_EQ(registry_.OpenKey(kHkeyCurrentUser, missing.c_str(), kKeyRead, &opened).os_code(),
            kOsFileNotFound);
}

TEST_F(RegistryTest, ValuesKeepTheirTypeAndBytes) {
  struct Case {
    const char* name;
    uint32_t type;
    std::string data;
  };
  // Each "s" literal keeps its embedded NULs, so every size counts the terminators written here.
  // "no bytes" checks that a kRegSz of zero bytes stays at zero, with no terminator added.
  // "number" has its high bit set.
  const std::vector<Case> cases = {
      {"", kRegSz, "default\0"s},
      {"text", kRegSz, "C:\\Pellow\\ \"x\"\0"s},
      {"empty", kRegSz, "\0"s},
      {"no bytes", kRegSz, ""},
      {"expand", kRegExpandSz, "%TEMP%\\x\0"s},
      {"number", kRegDword, "\x01\x00\x00\x80"s},
      {"binary", kRegBinary, "\x00\xFF\x10"s},
      {"list", kRegMultiSz, "a\0b\0\0"s},
  };
  RegKey key = Create("");
  for (const Case& c : cases) {
    ASSERT_TRUE(
        registry_.SetValue(key, c.name, c.type, c.data.data(), static_cast<uint32_t>(c.data.size()))
            .ok());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t type = kRegNone;
    uint32_t size = 0;
    // A first call with null data must report the same type and byte count that the second call
    // then fills.
    ASSERT_TRUE(registry_.QueryValue(key, c.name, &type, nullptr, &size).ok());
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.data.size());
    char data[64];
    size = sizeof data;
    ASSERT_TRUE(registry_.QueryValue(key, c.name, &type, data, &size).ok());
    EXPECT_EQ(std::string(data, size), c.data);
  }
  EXPECT_TRUE(registry_.CloseKey(key).ok());
}

TEST_F(RegistryTest, ShortBuffersAreRefused) {
  RegKey key = Create("");
  // Six bytes are stored: "12345" and its terminator. A 5-byte buffer is therefore one byte short,
  // and size comes back as the 6 needed.
  ASSERT_TRUE(registry_.SetValue(key, "abcdef", kRegSz, "12345", 6).ok());

  char data[5];
  uint32_t size = sizeof data;
  EXPECT_EQ(registry_.QueryValue(key, "abcdef", nullptr, data, &size).os_code(), kOsMoreData);
  EXPECT_EQ(size, 6u);

  char name[7];
  uint32_t length = 6;  // the name fits, its terminator does not
  EXPECT_EQ(registry_.EnumValue(key, 0, name, &length).os_code(), kOsMoreData);
  length = 7;
  ASSERT_TRUE(registry_.EnumValue(key, 0, name, &length).ok());
  EXPECT_EQ(std::string(name), "abcdef");
  // On success, length counts the name without its terminator: 6 for "abcdef".
  EXPECT_EQ(length, 6u);
  length = 7;
  EXPECT_EQ(registry_.EnumValue(key, 1, name, &length).os_code(), kOsNoMoreItems);
  EXPECT_EQ(registry_.QueryValue(key, "missing", nullptr, nullptr, &size).os_code(),
            kOsFileNotFound);
  EXPECT_TRUE(registry_.CloseKey(key).ok());
}

TEST_F(RegistryTest, EnumeratesAndCountsSubkeysAndValues) {
  RegKey key = Create("");
  for (const char* name : {"b", "a", "c"}) {
    EXPECT_TRUE(registry_.CloseKey(Create(std::string("\\") + name)).ok());
  }
  EXPECT_TRUE(registry_.SetValue(key, "v1", kRegSz, "", 0).ok());
  EXPECT_TRUE(registry_.SetValue(key, "V1", kRegSz, "x", 2).ok());  // the same value, other case
  EXPECT_TRUE(registry_.SetValue(key, "v2", kRegSz, "", 0).ok());

  uint32_t subkeys = 0;
  uint32_t values = 0;
  ASSERT_TRUE(registry_.QueryInfoKey(key, &subkeys, &values).ok());
  EXPECT_EQ(subkeys, 3u);
  // There are two values, not three, because "V1" replaced "v1".
  EXPECT_EQ(values, 2u);

  std::vector<std::string> names;
  char name[16];
  uint32_t length = sizeof name;
  for (uint32_t i = 0; registry_.EnumKey(key, i, name, &length).ok(); ++i) {
    names.emplace_back(name, length);
    length = sizeof name;
  }
  // The keys were made in the order b, a, c, but enumeration is expected in name order.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(registry_.CloseKey(key).ok());
}

TEST_F(RegistryTest, DeleteKeyRefusesAKeyWithSubkeys) {
  RegKey leaf = Create("\\Parent\\Leaf");
  EXPECT_TRUE(registry_.SetValue(leaf, "v", kRegSz, "x", 2).ok());
  EXPECT_TRUE(registry_.CloseKey(leaf).ok());
  std::string parent = std::string(kScratch) + "\\Parent";
  std::string child = parent + "\\Leaf";

  // Parent has the subkey Leaf, so the delete is refused. Leaf holds a value and is still deleted,
  // so values do not block a delete; only subkeys do.
  EXPECT_FALSE(registry_.DeleteKey(kHkeyCurrentUser, parent.c_str()).ok());
  EXPECT_TRUE(registry_.DeleteKey(kHkeyCurrentUser, child.c_str()).ok());
  EXPECT_EQ(registry_.DeleteKey(kHkeyCurrentUser, child.c_str()).os_code(), kOsFileNotFound);
  EXPECT_TRUE(registry_.DeleteKey(kHkeyCurrentUser, parent.c_str()).ok());
}

TEST_F(RegistryTest, HandlesKeepTheirAccessAndOutliveNoKey) {
  RegKey query_only = Create("\\Keep", kKeyQueryValue);
  // The key was created by this very call, yet the handle carries only the right it asked for.
  EXPECT_EQ(registry_.SetValue(query_only, "v", kRegSz, "x", 2).os_code(), kOsAccessDenied);

  std::string keep = std::string(kScratch) + "\\Keep";
  ASSERT_TRUE(registry_.DeleteKey(kHkeyCurrentUser, keep.c_str()).ok());
  uint32_t values = 0;
  // A handle outlives the deletion of its key: queries through it give kOsKeyDeleted, while
  // CloseKey still succeeds.
  EXPECT_EQ(registry_.QueryInfoKey(query_only, nullptr, &values).os_code(), kOsKeyDeleted);
  EXPECT_TRUE(registry_.CloseKey(query_only).ok());
}

}  // namespace
}  // namespace platform
