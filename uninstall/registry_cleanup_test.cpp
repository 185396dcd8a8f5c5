/*
 * Tests the registry helpers of registry_cleanup under a scratch key, through the fixture
 * UninstallRegistryTest, whose recorder_ logs each registry call as text and fails each call its
 * fail predicate returns true for. Each case seeds keys with SeedKey, runs one helper, then checks
 * what is left with KeyExists and ReadValue and, where order matters, the logged calls.
 */
#include "uninstall/registry_cleanup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "uninstall/registry_context.h"
#include "uninstall/testing/registry_test_support.h"

namespace uninstall {
namespace {

using namespace std::string_literals;
using platform::kHkeyCurrentUser;
using platform::kHkeyLocalMachine;

// A version word for which DeleteKeyTreeUnder's family-bit test picks the one-call 9x path; it is
// installed through SetOsVersionForTesting.
constexpr uint32_t kWindows98 = 0xC0000A04u;

// below is appended as given, so it must begin with a backslash to name a subkey of the scratch
// key.
std::string Scratch(const std::string& below = "") { return kScratchKey + below; }

using RegReadStringTest = UninstallRegistryTest;

// The key is deleted at the start of each pass, so every case begins without it and the results
// cannot carry over.
TEST_F(RegReadStringTest, GivesTheTextOrTheDefault) {
  struct Case {
    const char* label;
    std::vector<SeedValue> seed;  // none: the key is missing
    std::string expected;
  };
  // 259 characters plus the terminator fill exactly kMaxPath bytes: the largest text that fits.
  // With one more character there are 261 bytes, the read reports more data, and ReadRegistryText
  // gives kTooLong.
  const std::string longest(259, 'x');
  // "no terminator" reads 3 bytes, strnlen stops at 3 and out[3] gets the terminator. "no bytes"
  // gives size 0, hence length 0 and kNone.
  const std::vector<Case> cases = {
      {"missing key", {}, "dflt"},
      {"missing value", {Text("other", "x")}, "dflt"},
      {"text", {Text("v", "C:\\Pellow\\")}, "C:\\Pellow\\"},
      {"expand text unexpanded", {{"v", platform::kRegExpandSz, "%TEMP%\\x\0"s}}, "%TEMP%\\x"},
      {"dword", {{"v", platform::kRegDword, "\x01\0\0\0"s}}, "dflt"},
      {"binary", {{"v", platform::kRegBinary, "abc\0"s}}, "dflt"},
      {"empty text", {Text("v", "")}, "dflt"},
      {"no bytes", {{"v", platform::kRegSz, ""}}, "dflt"},
      {"no terminator", {{"v", platform::kRegSz, "abc"}}, "abc"},
      {"259 characters fit", {Text("v", longest)}, longest},
      {"260 characters do not", {Text("v", longest + "y")}, "dflt"},
      {"260 bytes without terminator", {{"v", platform::kRegSz, longest + "y"}}, "dflt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DeleteTree(kHkeyCurrentUser, Scratch());
    if (!c.seed.empty()) SeedKey(kHkeyCurrentUser, Scratch(), c.seed);
    // The 40 bytes of 'Z' past kMaxPath guard against a write beyond the buffer the contract
    // allows.
    char out[kMaxPath + 40];
    std::memset(out, 'Z', sizeof out);
    RegReadString(kHkeyCurrentUser, Scratch().c_str(), "v", "dflt", out);
    EXPECT_EQ(std::string(out), c.expected);
    EXPECT_EQ(std::string(out + kMaxPath, 40), std::string(40, 'Z')) << "written past the buffer";
    // RegReadString opens with CreateKey, so even the "missing key" case leaves the key behind.
    EXPECT_TRUE(KeyExists(kHkeyCurrentUser, Scratch())) << "the key is created";
  }
}

// strnlen of the 300-character default stops at kMaxPath, and CopyFitting turns that length into
// 0.
TEST_F(RegReadStringTest, ADefaultThatDoesNotFitGivesTheEmptyText) {
  char out[kMaxPath];
  RegReadString(kHkeyCurrentUser, Scratch().c_str(), "v", std::string(300, 'd').c_str(), out);
  EXPECT_STREQ(out, "");
}

// No handle was opened, so no CloseKey may be recorded.
TEST_F(RegReadStringTest, AKeyThatCannotBeOpenedGivesTheDefault) {
  recorder_.fail = [](const std::string& call) { return call.starts_with("CreateKey"); };
  char out[kMaxPath];
  RegReadString(kHkeyCurrentUser, Scratch().c_str(), "v", "dflt", out);
  EXPECT_STREQ(out, "dflt");
  EXPECT_TRUE(recorder_.CallsStartingWith("CloseKey").empty());
}

using RegWriteValueTest = UninstallRegistryTest;

TEST_F(RegWriteValueTest, StoresTheTextWithItsTerminatorCreatingTheKey) {
  EXPECT_EQ(RegWriteValue(kHkeyCurrentUser, Scratch("\\New").c_str(), "v", "text"), 1);
  // The empty name writes the default value, and the empty text still stores one byte: strlen 0
  // plus the terminator.
  EXPECT_EQ(RegWriteValue(kHkeyCurrentUser, Scratch("\\New").c_str(), "", ""), 1);
  auto text = ReadValue(kHkeyCurrentUser, Scratch("\\New"), "v");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->type, platform::kRegSz);
  EXPECT_EQ(text->data, "text\0"s);
  auto empty = ReadValue(kHkeyCurrentUser, Scratch("\\New"), "");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->data, "\0"s);
}

TEST_F(RegWriteValueTest, GivesZeroWhenTheKeyCannotBeCreated) {
  recorder_.fail = [](const std::string& call) { return call.starts_with("CreateKey"); };
  // CreateKey failing returns 0 before SetValue is ever reached.
  EXPECT_EQ(RegWriteValue(kHkeyCurrentUser, Scratch().c_str(), "v", "text"), 0);
  EXPECT_TRUE(recorder_.CallsStartingWith("SetValue").empty());
}

using DeleteKeyValuesTest = UninstallRegistryTest;

// Counts 0 and -1 run no enumeration. Count 2 reads a and b and deletes them. Count 4 fails to
// read a fourth name, so all_read is false and nothing goes.
TEST_F(DeleteKeyValuesTest, DeletesTheFirstValuesOrNone) {
  struct Case {
    long count;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {0, {"a", "b", "c"}}, {-1, {"a", "b", "c"}}, {2, {"c"}}, {3, {}}, {4, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    DeleteTree(kHkeyCurrentUser, Scratch());
    SeedKey(kHkeyCurrentUser, Scratch(), {Text("a", "1"), Text("b", "2"), Text("c", "3")});
    DeleteKeyValues(kHkeyCurrentUser, Scratch().c_str(), c.count);
    std::vector<std::string> left;
    for (const char* name : {"a", "b", "c"}) {
      if (ReadValue(kHkeyCurrentUser, Scratch(), name)) left.push_back(name);
    }
    EXPECT_EQ(left, c.left);
  }
}

// kValueNameLimit includes the terminator, so a 500-character name cannot be enumerated and the
// whole batch is skipped, "a" included; at 499 characters both names are read and both values go.
TEST_F(DeleteKeyValuesTest, ANameOf500CharactersStopsItBeforeAnyDeletion) {
  const std::string long_name(500, 'n');
  SeedKey(kHkeyCurrentUser, Scratch(), {Text("a", "1"), Text(long_name, "2")});
  DeleteKeyValues(kHkeyCurrentUser, Scratch().c_str(), 2);
  EXPECT_TRUE(ReadValue(kHkeyCurrentUser, Scratch(), "a"));
  EXPECT_TRUE(ReadValue(kHkeyCurrentUser, Scratch(), long_name));

  DeleteTree(kHkeyCurrentUser, Scratch());
  const std::string longest_name(499, 'n');
  SeedKey(kHkeyCurrentUser, Scratch(), {Text("a", "1"), Text(longest_name, "2")});
  DeleteKeyValues(kHkeyCurrentUser, Scratch().c_str(), 2);
  EXPECT_FALSE(ReadValue(kHkeyCurrentUser, Scratch(), "a"));
  EXPECT_FALSE(ReadValue(kHkeyCurrentUser, Scratch(), longest_name));
}

// DeleteKeyValues uses OpenKey, not CreateKey, so it records that single call and creates no key.
TEST_F(DeleteKeyValuesTest, AMissingKeyIsLeftAlone) {
  DeleteKeyValues(kHkeyCurrentUser, Scratch().c_str(), 3);
  EXPECT_FALSE(KeyExists(kHkeyCurrentUser, Scratch()));
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"OpenKey HKCU\\" + Scratch()});
}

class KeyTreeTest : public UninstallRegistryTest {
 protected:
  // Scratch\T with values, subkeys A (with A1 and A2, A1 holding values) and B.
  void SeedTree(platform::RegKey root) {
    SeedKey(root, Scratch("\\T"), {Text("t", "1")});
    SeedKey(root, Scratch("\\T\\A"), {Text("a", "1")});
    SeedKey(root, Scratch("\\T\\A\\A1"), {Text("x", "1"), Text("y", "2")});
    SeedKey(root, Scratch("\\T\\A\\A2"));
    SeedKey(root, Scratch("\\T\\B"));
    // Sibling lies beside T, so it shows that the deletion stays within T.
    SeedKey(root, Scratch("\\Sibling"));
  }
};

TEST_F(KeyTreeTest, GoesDepthFirstDeletingValuesFirstByFullPath) {
  for (platform::RegKey root : {kHkeyLocalMachine, kHkeyCurrentUser}) {
    const std::string name = root == kHkeyLocalMachine ? "HKLM\\" : "HKCU\\";
    SCOPED_TRACE(name);
    SeedTree(root);
    // The seeding calls are cleared, so only the deletion's calls are checked.
    recorder_.calls.clear();
    if (root == kHkeyLocalMachine) {
      DeleteKeyTreeLM(Scratch("\\T").c_str());
    } else {
      DeleteKeyTreeCU(Scratch("\\T").c_str());
    }

    EXPECT_FALSE(KeyExists(root, Scratch("\\T")));
    EXPECT_TRUE(KeyExists(root, Scratch("\\Sibling")));
    const std::string tree = name + Scratch("\\T");
    // Each child's subkeys go before the child and T goes last: A1 and A2 inside A, then A, then
    // B, then T.
    EXPECT_EQ(recorder_.CallsStartingWith("DeleteKey"),
              (std::vector<std::string>{
                  "DeleteKey " + tree + "\\A\\A1", "DeleteKey " + tree + "\\A\\A2",
                  "DeleteKey " + tree + "\\A", "DeleteKey " + tree + "\\B", "DeleteKey " + tree}));
    for (const std::string& call : recorder_.CallsStartingWith("EnumKey")) {
      // Each pass enumerates index 0, because the subkey deleted before it has moved the rest up.
      EXPECT_TRUE(call.ends_with(" 0")) << call;
    }
    std::vector<std::string> around_a1;
    for (const std::string& call : recorder_.calls) {
      if (call.find("\\A\\A1") != std::string::npos &&
          (call.starts_with("DeleteValue") || call.starts_with("DeleteKey"))) {
        around_a1.push_back(call);
      }
    }
    // A1's values are deleted through its full path before A1's own DeleteKey.
    EXPECT_EQ(around_a1, (std::vector<std::string>{"DeleteValue " + tree + "\\A\\A1 x",
                                                   "DeleteValue " + tree + "\\A\\A1 y",
                                                   "DeleteKey " + tree + "\\A\\A1"}));
  }
}

TEST_F(KeyTreeTest, OnWindows9xOneDeletionDoesIt) {
  SetOsVersionForTesting(kWindows98);
  SeedTree(kHkeyLocalMachine);
  recorder_.calls.clear();
  DeleteKeyTreeLM(Scratch("\\T").c_str());
  // The whole log is one DeleteKey: on that family there is no OpenKey, enumeration or value
  // deletion.
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"DeleteKey HKLM\\" + Scratch("\\T")});
}

TEST_F(KeyTreeTest, ASubkeyThatCannotGoKeepsItsAncestors) {
  SeedTree(kHkeyCurrentUser);
  // A1 failing makes A's pass return 0 and then T's pass return 0 before it reaches B. T's final
  // DeleteKey fails because subkeys are left.
  recorder_.fail = [](const std::string& call) {
    return call.starts_with("DeleteKey") && call.ends_with("\\A\\A1");
  };
  DeleteKeyTreeCU(Scratch("\\T").c_str());
  EXPECT_TRUE(KeyExists(kHkeyCurrentUser, Scratch("\\T\\A\\A1")));
  EXPECT_TRUE(KeyExists(kHkeyCurrentUser, Scratch("\\T\\A\\A2")));
  EXPECT_TRUE(KeyExists(kHkeyCurrentUser, Scratch("\\T\\B")));
  // DeleteChild removes A1's values before its DeleteKey fails, so they are gone although the key
  // stays.
  EXPECT_FALSE(ReadValue(kHkeyCurrentUser, Scratch("\\T\\A\\A1"), "x")) << "values go first";
}

TEST_F(KeyTreeTest, DeleteSubkeysReportsTheFirstFailure) {
  SeedTree(kHkeyCurrentUser);
  platform::RegKey key{};
  ASSERT_TRUE(platform::SystemRegistry()
                  .OpenKey(kHkeyCurrentUser, Scratch("\\T").c_str(), platform::kKeyAllAccess, &key)
                  .ok());
  // A is deleted first, then B fails, giving 0; A stays deleted.
  recorder_.fail = [](const std::string& call) {
    return call.starts_with("DeleteKey") && call.ends_with("\\B");
  };
  EXPECT_EQ(DeleteSubkeysCU(key, Scratch("\\T").c_str()), 0);
  EXPECT_FALSE(KeyExists(kHkeyCurrentUser, Scratch("\\T\\A")));
  EXPECT_TRUE(KeyExists(kHkeyCurrentUser, Scratch("\\T\\B")));

  recorder_.fail = nullptr;
  // Now the count is 1 and B goes; T itself stays, because only subkeys are deleted. A third call
  // finds the count at 0, runs no pass and gives 1.
  EXPECT_EQ(DeleteSubkeysCU(key, Scratch("\\T").c_str()), 1);
  EXPECT_FALSE(KeyExists(kHkeyCurrentUser, Scratch("\\T\\B")));
  EXPECT_TRUE(KeyExists(kHkeyCurrentUser, Scratch("\\T")));
  EXPECT_EQ(DeleteSubkeysCU(key, Scratch("\\T").c_str()), 1) << "no subkeys left";
  EXPECT_TRUE(platform::SystemRegistry().CloseKey(key).ok());
  // DeleteSubkeysUnder closes only the child handles it opened.
  for (const std::string& call : recorder_.CallsStartingWith("CloseKey")) {
    EXPECT_NE(call, "CloseKey HKCU\\" + Scratch("\\T")) << "the caller's key stays open";
  }
}

TEST_F(KeyTreeTest, AChildPathLongerThanTheBufferIsAFailedStep) {
  // The tree's path plus a backslash and the child's name need 261
  // characters; the one before it just fits.
  const std::string tree = Scratch("\\") + std::string(200 - Scratch().size(), 'p');
  // 200 + 1 + 57 = 258 characters, below kMaxPath. With the 60-character name the sum is 261, and
  // FormChildPath refuses any sum of kMaxPath or more, so DeleteChild returns 0. This needs
  // Scratch() to be shorter than 200.
  const std::string fitting(57, 'b');
  const std::string too_long(60, 'c');
  platform::Registry& registry = platform::SystemRegistry();
  platform::RegKey key{};
  ASSERT_TRUE(
      registry.CreateKey(kHkeyCurrentUser, tree.c_str(), platform::kKeyAllAccess, &key).ok());
  for (const std::string& name : {fitting, too_long}) {
    platform::RegKey child{};
    ASSERT_TRUE(registry.CreateKey(key, name.c_str(), platform::kKeyAllAccess, &child).ok());
    EXPECT_TRUE(registry.SetValue(child, "v", platform::kRegSz, "1", 2).ok());
    EXPECT_TRUE(registry.CloseKey(child).ok());
  }

  DeleteKeyTreeCU(tree.c_str());

  uint32_t subkeys = 0;
  ASSERT_TRUE(registry.QueryInfoKey(key, &subkeys, nullptr).ok());
  // Only the too-long child is left: its failed step stopped the pass, and T's DeleteKey then
  // failed while it remained.
  EXPECT_EQ(subkeys, 1u);
  char name[100];
  uint32_t length = sizeof name;
  ASSERT_TRUE(registry.EnumKey(key, 0, name, &length).ok());
  EXPECT_EQ(name, too_long);
  EXPECT_TRUE(registry.CloseKey(key).ok());
}

}  // namespace
}  // namespace uninstall
