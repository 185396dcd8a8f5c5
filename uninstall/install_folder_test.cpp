/*
 * Tests ReadReaderInstall against seeded registry keys. It covers when an InstallPath too long to
 * hold makes the read stop, and which reader keys the reads leave created. Each table row seeds
 * both roots afresh, runs one read and compares the outcome, so no row sees keys left by the one
 * before.
 */
#include "uninstall/install_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uninstall/registry_cleanup.h"
#include "uninstall/testing/registry_test_support.h"

namespace uninstall {
namespace {

using namespace std::string_literals;
using platform::kHkeyCurrentUser;
using platform::kHkeyLocalMachine;

class ReadReaderInstallTest : public UninstallRegistryTest {
 protected:
  // The reader's key in each root holding `machine` and `user`; missing in
  // a root given none.
  void SeedReaderKeys(const std::vector<SeedValue>& machine, const std::vector<SeedValue>& user) {
    // Both trees go first because ReadReaderInstall creates reader keys, which would otherwise
    // carry into the next case and change its fall-back.
    DeleteTree(kHkeyLocalMachine, kReaderKey);
    DeleteTree(kHkeyCurrentUser, kReaderKey);
    if (!machine.empty()) SeedKey(kHkeyLocalMachine, kReaderKey, machine);
    if (!user.empty()) SeedKey(kHkeyCurrentUser, kReaderKey, user);
  }
};

// The length counts the same however the text is stored: with or without a terminator, plain or
// expandable. A too-long machine value also stops the read before HKCU is tried.
TEST_F(ReadReaderInstallTest, AnInstallPathTooLongToHoldStopsTheReadingInsteadOfReadingAsMissing) {
  const std::string fits = "/opt/" + std::string(253, 'x') + "/";  // 259 characters
  // one_more is 260 characters, the shortest text that no longer fits, so the limit is tested from
  // both sides.
  const std::string one_more = fits + "y";
  const std::string lm_key = "HKEY_LOCAL_MACHINE\\"s + kReaderKey;
  const std::string cu_key = "HKEY_CURRENT_USER\\"s + kReaderKey;
  const std::string too_long_text(300, 'u');
  // A non-empty too_long_in names the key that must be reported; folder and all_users are then not
  // compared.
  const struct {
    const char* what;
    std::vector<SeedValue> machine;  // none: the reader's key is missing there
    std::vector<SeedValue> user;
    std::string too_long_in;
    std::string folder;  // and AllUsersInstall, when nothing is too long
    int all_users;
  } cases[] = {
      {"259 characters fit", {Text("InstallPath", fits)}, {}, "", fits, 1},
      {"260 characters", {Text("InstallPath", one_more)}, {}, lm_key, "", 0},
      {"260 bytes without a terminator",
       {{"InstallPath", platform::kRegSz, one_more}},
       {},
       lm_key,
       "",
       0},
      {"an expandable text of 300 characters",
       {{"InstallPath", platform::kRegExpandSz, too_long_text + "\0"s}},
       {},
       lm_key,
       "",
       0},
      {"too long for the machine, a good one for the user: no fall-back",
       {Text("InstallPath", one_more)},
       {Text("InstallPath", "/home/u/Pellow/")},
       lm_key,
       "",
       0},
      {"none for the machine, too long for the user",
       {},
       {Text("InstallPath", too_long_text)},
       cu_key,
       "",
       0},
      {"two characters for the machine, too long for the user",
       {Text("InstallPath", "/a")},
       {Text("InstallPath", too_long_text)},
       cu_key,
       "",
       0},
      {"a good one for the machine: the user's is not read",
       {Text("InstallPath", "/opt/P/")},
       {Text("InstallPath", too_long_text)},
       "",
       "/opt/P/",
       1},
      {"a long value that is no text reads as missing",
       {{"InstallPath", platform::kRegBinary, std::string(300, 'b')}},
       {Text("InstallPath", "/home/u/Pellow/")},
       "",
       "/home/u/Pellow/",
       0},
      {"absent in both roots", {}, {}, "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SeedReaderKeys(c.machine, c.user);

    const ReaderInstall reader = ReadReaderInstall();
    EXPECT_EQ(reader.too_long_in, c.too_long_in);
    // The other fields are compared only when nothing was too long, since ReadReaderInstall
    // returns them at their defaults on a refusal.
    if (c.too_long_in.empty()) {
      EXPECT_EQ(reader.install_folder, c.folder);
      EXPECT_EQ(reader.AllUsersInstall, c.all_users);
    } else {
      // After a refusal the machine key exists exactly when the row seeded it, so the read created
      // nothing there.
      EXPECT_EQ(KeyExists(kHkeyLocalMachine, kReaderKey), !c.machine.empty())
          << "a refusal creates no key";
    }
  }
}

// HKLM's key must exist after every read, and HKCU's only when the machine's InstallPath named no
// folder and the user root was read.
TEST_F(ReadReaderInstallTest, CreatesTheMachinesKeyAndThatOfTheRootItReads) {
  const struct {
    const char* what;
    std::vector<SeedValue> machine;  // none: the reader's key is missing there
    std::vector<SeedValue> user;
    bool user_key;
  } cases[] = {
      {"an install for all users", {Text("InstallPath", "/opt/P/")}, {}, false},
      {"a per-user install", {}, {Text("InstallPath", "/home/u/P/")}, true},
      {"absent in both roots", {}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SeedReaderKeys(c.machine, c.user);

    ReadReaderInstall();
    EXPECT_TRUE(KeyExists(kHkeyLocalMachine, kReaderKey));
    EXPECT_EQ(KeyExists(kHkeyCurrentUser, kReaderKey), c.user_key);
  }
}

}  // namespace
}  // namespace uninstall
