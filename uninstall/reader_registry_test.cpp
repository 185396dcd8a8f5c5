/*
 * Checks the reader's registry steps against a recorded registry. It covers
 * RestorePdfAssociation's choice of machine over user values and of deleting over writing, and
 * RemoveRegistryKeys' removal of kReaderKeyList's trees in both roots. Each test seeds keys, runs
 * one step, then reads the store back with KeyExists and Data, or inspects recorder_'s call log.
 * Entries in that log read as an operation, a root abbreviation and a path.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "uninstall/registry_cleanup.h"
#include "uninstall/registry_context.h"
#include "uninstall/testing/registry_test_support.h"

namespace uninstall {
namespace {

using namespace std::string_literals;
using platform::kHkeyCurrentUser;
using platform::kHkeyLocalMachine;

// These copy the association keys that reader_registry.cpp keeps in its unnamed namespace, so the
// test can read back what RestorePdfAssociation wrote.
constexpr char kPdfClassKey[] = "Software\\Classes\\.pdf";
constexpr char kPdfMimeKey[] = "SOFTWARE\\Classes\\MIME\\Database\\Content Type\\application/pdf";
constexpr char kPdfExplorerKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.pdf";

// Returns a value's stored bytes, or nullopt when it is missing; text values carry their
// terminator, hence the expected "...\0"s.
std::optional<std::string> Data(platform::RegKey root, const std::string& path,
                                const std::string& name) {
  std::optional<SeedValue> value = ReadValue(root, path, name);
  if (!value) return std::nullopt;
  return value->data;
}

using RestorePdfAssociationTest = UninstallRegistryTest;

// HKLM holds strdocument and strCLSID but no strProgid, so only strProgid must fall back to HKCU;
// the recorded queries show HKCU was not asked for the other two.
TEST_F(RestorePdfAssociationTest, WritesBackTheSavedValuesMachineFirst) {
  SeedKey(kHkeyLocalMachine, kReaderKey,
          {Text("strdocument", "AcroDoc.LM"), Text("strCLSID", "{LM}")});
  SeedKey(
      kHkeyCurrentUser, kReaderKey,
      {Text("strdocument", "AcroDoc.CU"), Text("strCLSID", "{CU}"), Text("strProgid", "Prog.CU")});

  RestorePdfAssociation();

  EXPECT_EQ(Data(kHkeyLocalMachine, kPdfClassKey, ""), "AcroDoc.LM\0"s);
  EXPECT_EQ(Data(kHkeyLocalMachine, kPdfMimeKey, "CLSID"), "{LM}\0"s);
  EXPECT_EQ(Data(kHkeyCurrentUser, kPdfExplorerKey, "Progid"), "Prog.CU\0"s);
  const std::string per_user = "QueryValue HKCU\\"s + kReaderKey;
  EXPECT_TRUE(recorder_.CallsStartingWith(per_user + " strdocument").empty());
  EXPECT_TRUE(recorder_.CallsStartingWith(per_user + " strCLSID").empty());
  EXPECT_FALSE(recorder_.CallsStartingWith(per_user + " strProgid").empty());
}

// A DWORD strdocument and an empty strProgid both read as empty. The default value and Progid are
// deleted, the key's other values stay, and CLSID is written as the terminator alone.
TEST_F(RestorePdfAssociationTest, EmptySavedValuesDeleteButTheClassIdIsWrittenEmpty) {
  SeedKey(kHkeyLocalMachine, kPdfClassKey,
          {Text("", "Pellow.Document"), Text("Content Type", "x")});
  SeedKey(kHkeyLocalMachine, kPdfMimeKey, {Text("CLSID", "{PELLOW}")});
  SeedKey(kHkeyCurrentUser, kPdfExplorerKey, {Text("Progid", "Pellow.Document")});
  SeedKey(kHkeyLocalMachine, kReaderKey,
          {{"strdocument", platform::kRegDword, "\x01\0\0\0"s}, Text("strProgid", "")});

  RestorePdfAssociation();

  EXPECT_EQ(Data(kHkeyLocalMachine, kPdfClassKey, ""), std::nullopt);
  EXPECT_EQ(Data(kHkeyLocalMachine, kPdfClassKey, "Content Type"), "x\0"s);
  EXPECT_EQ(Data(kHkeyLocalMachine, kPdfMimeKey, "CLSID"), "\0"s);
  EXPECT_EQ(Data(kHkeyCurrentUser, kPdfExplorerKey, "Progid"), std::nullopt);
  // No HKCU reader key was seeded, yet it must exist, because the empty machine values sent the
  // reads on to HKCU.
  EXPECT_TRUE(KeyExists(kHkeyCurrentUser, kReaderKey)) << "the reads create the reader's key";
}

// Neither association key exists beforehand; the writes must create them.
TEST_F(RestorePdfAssociationTest, CreatesMissingAssociationKeys) {
  SeedKey(kHkeyCurrentUser, kReaderKey,
          {Text("strdocument", "Doc"), Text("strCLSID", "{C}"), Text("strProgid", "P")});
  RestorePdfAssociation();
  EXPECT_EQ(Data(kHkeyLocalMachine, kPdfClassKey, ""), "Doc\0"s);
  EXPECT_EQ(Data(kHkeyLocalMachine, kPdfMimeKey, "CLSID"), "{C}\0"s);
  EXPECT_EQ(Data(kHkeyCurrentUser, kPdfExplorerKey, "Progid"), "P\0"s);
}

class RemoveRegistryKeysTest : public UninstallRegistryTest {
 protected:
  // Each of the fifteen trees with a value and a subkey holding a value,
  // beside keys that must stay.
  void SeedReaderKeys(platform::RegKey root) {
    for (const char* path : kReaderKeyList) {
      SeedKey(root, path, {Text("value", "1"), {"n", platform::kRegDword, "\x02\0\0\0"s}});
      SeedKey(root, std::string(path) + "\\Sub\\Deeper", {Text("", "x")});
    }
    SeedKey(root, "Software\\Pellow Software\\Other Product", {Text("kept", "1")});
    SeedKey(root, "SOFTWARE\\Classes\\CLSID\\{00000000-0000-0000-0000-000000000001}");
  }
};

TEST_F(RemoveRegistryKeysTest, RemovesTheFifteenTreesInBothRootsKeepingParents) {
  SeedReaderKeys(kHkeyLocalMachine);
  SeedReaderKeys(kHkeyCurrentUser);

  RemoveRegistryKeys();

  for (platform::RegKey root : {kHkeyLocalMachine, kHkeyCurrentUser}) {
    for (const char* path : kReaderKeyList) EXPECT_FALSE(KeyExists(root, path)) << path;
    EXPECT_TRUE(KeyExists(root, "Software\\Pellow Software\\Other Product"));
    // Parents of listed keys stay, since only the trees named in kReaderKeyList go.
    EXPECT_TRUE(KeyExists(root, "Software\\Local AppWizard-Generated Applications"));
    EXPECT_TRUE(
        KeyExists(root, "SOFTWARE\\Classes\\CLSID\\{00000000-0000-0000-0000-000000000001}"));
  }
  // Keeps only the deletions of the listed keys themselves, dropping those of their seeded Sub and
  // Deeper subkeys.
  std::vector<std::string> tree_deletions;
  for (const std::string& call : recorder_.CallsStartingWith("DeleteKey")) {
    for (const char* path : kReaderKeyList) {
      if (call.ends_with(std::string("\\") + path)) tree_deletions.push_back(call);
    }
  }
  // One deletion per listed key per root: 2 × 15 = 30.
  ASSERT_EQ(tree_deletions.size(), 2 * kReaderKeyCount);
  // The machine root is handled first and the user root last.
  EXPECT_TRUE(tree_deletions.front().starts_with("DeleteKey HKLM\\"));
  EXPECT_TRUE(tree_deletions.back().starts_with("DeleteKey HKCU\\"));
}

// RestorePdfAssociation's reads leave a machine reader key behind; the removal must take it and
// the user one, yet keep their parent.
TEST_F(RemoveRegistryKeysTest, ReadsThenRemovalLeaveNoReaderKey) {
  RestorePdfAssociation();
  ASSERT_TRUE(KeyExists(kHkeyLocalMachine, kReaderKey));
  RemoveRegistryKeys();
  EXPECT_FALSE(KeyExists(kHkeyLocalMachine, kReaderKey));
  EXPECT_FALSE(KeyExists(kHkeyCurrentUser, kReaderKey));
  EXPECT_TRUE(KeyExists(kHkeyCurrentUser, "Software\\Pellow Software"));
}

TEST_F(RemoveRegistryKeysTest, AKeyThatCannotGoLeavesItsTreeAndTheRestGoes) {
  SeedReaderKeys(kHkeyLocalMachine);
  // Only the deletion of entry 0's deepest subkey fails, so that tree must stay while the other
  // fourteen still go.
  recorder_.fail = [](const std::string& call) {
    return call == "DeleteKey HKLM\\"s + kReaderKeyList[0] + "\\Sub\\Deeper";
  };
  RemoveRegistryKeys();
  EXPECT_TRUE(KeyExists(kHkeyLocalMachine, kReaderKeyList[0] + "\\Sub\\Deeper"s));
  for (std::size_t i = 1; i < kReaderKeyCount; ++i) {
    EXPECT_FALSE(KeyExists(kHkeyLocalMachine, kReaderKeyList[i])) << kReaderKeyList[i];
  }
}

TEST_F(RemoveRegistryKeysTest, OnWindows9xMakesThirtyDeletionsAndNothingElse) {
  SetOsVersionForTesting(0xC0000A04u);
  RemoveRegistryKeys();
  // The recorder must then hold exactly the 30 top-level deletions, machine root first and each
  // root in list order, with no other call.
  std::vector<std::string> expected;
  for (const char* root : {"HKLM\\", "HKCU\\"}) {
    for (const char* path : kReaderKeyList) expected.push_back("DeleteKey "s + root + path);
  }
  EXPECT_EQ(recorder_.calls, expected);
}

}  // namespace
}  // namespace uninstall
