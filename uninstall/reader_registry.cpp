#include "platform/registry.h"
#include "platform/shell_notify.h"
#include "uninstall/registry_cleanup.h"
#include "uninstall/registry_context.h"

namespace uninstall {

// The order matters: the settings subkeys (6 to 10) go before their parent
// (11), and the reader's key comes twice, in two spellings (5 and 15).
const char* const kReaderKeyList[kReaderKeyCount] = {
    "SOFTWARE\\Classes\\CLSID\\{6F3A9C21-57D4-4B8E-9E10-3C7B52D0A4E8}",
    "SOFTWARE\\Classes\\Pellow Reader.Document",
    "SOFTWARE\\Classes\\PellowReader.Document",
    "SOFTWARE\\Classes\\Applications\\PELLOW~1.EXE",
    "SOFTWARE\\Pellow Software\\Pellow Reader",
    "Software\\Local AppWizard-Generated Applications\\Pellow Reader\\BookmarkFont",
    "Software\\Local AppWizard-Generated Applications\\Pellow Reader\\ChildFrame",
    "Software\\Local AppWizard-Generated Applications\\Pellow Reader\\MainFrame",
    "Software\\Local AppWizard-Generated Applications\\Pellow Reader\\Recent File List",
    "Software\\Local AppWizard-Generated Applications\\Pellow Reader\\Settings",
    "Software\\Local AppWizard-Generated Applications\\Pellow Reader",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Start "
    "Menu\\Programs\\Pellow Reader",
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Management\\ARPCache\\Pellow Reader",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pellow Reader",
    "Software\\Pellow Software\\Pellow Reader",
};

namespace {

constexpr char kPdfClassKey[] = "Software\\Classes\\.pdf";
constexpr char kPdfMimeKey[] = "SOFTWARE\\Classes\\MIME\\Database\\Content Type\\application/pdf";
constexpr char kPdfExplorerKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.pdf";

// A saved value of the reader's key: from HKLM, or HKCU when empty there.
void ReadSaved(const char* name, char* out) {
  RegReadString(platform::kHkeyLocalMachine, kReaderKey, name, "", out);
  if (out[0] == '\0') RegReadString(platform::kHkeyCurrentUser, kReaderKey, name, "", out);
}

void DeleteValueOf(platform::RegKey root, const char* path, const char* name) {
  platform::Registry& registry = ActiveRegistry();
  platform::RegKey key{};
  if (!registry.OpenKey(root, path, platform::kKeyAllAccess, &key).ok()) return;
  // A value that is not there is already as the uninstall wants it.
  platform::IgnoreFailure(registry.DeleteValue(key, name));
  platform::IgnoreFailure(registry.CloseKey(key));  // nothing to do about a key that will not close
}

}  // namespace

void RestorePdfAssociation() {
  // The step reaches the store in one write: a crash leaves the association
  // as it was or as restored, never in between.
  platform::RegistryChanges changes(ActiveRegistry());
  char document_class[kMaxPath];
  char class_id[kMaxPath];
  char program_id[kMaxPath];
  ReadSaved("strdocument", document_class);
  ReadSaved("strCLSID", class_id);
  ReadSaved("strProgid", program_id);

  if (document_class[0] == '\0') {
    DeleteValueOf(platform::kHkeyLocalMachine, kPdfClassKey, "");
  } else {
    RegWriteValue(platform::kHkeyLocalMachine, kPdfClassKey, "", document_class);
  }
  // Written even when empty: an empty class id stores the terminator alone.
  RegWriteValue(platform::kHkeyLocalMachine, kPdfMimeKey, "CLSID", class_id);
  if (program_id[0] == '\0') {
    DeleteValueOf(platform::kHkeyCurrentUser, kPdfExplorerKey, "Progid");
  } else {
    RegWriteValue(platform::kHkeyCurrentUser, kPdfExplorerKey, "Progid", program_id);
  }
  // Best effort, as each registry call here: a failed write leaves the store
  // as it was.
  platform::IgnoreFailure(changes.Commit());
}

void RemoveRegistryKeys() {
  // One write for all the trees, however many keys they hold; a crash
  // leaves every key or none.
  platform::RegistryChanges changes(ActiveRegistry());
  for (const char* path : kReaderKeyList) DeleteKeyTreeLM(path);
  for (const char* path : kReaderKeyList) DeleteKeyTreeCU(path);
  platform::IgnoreFailure(changes.Commit());
  platform::NotifyAssociationsChanged();
}

}  // namespace uninstall
