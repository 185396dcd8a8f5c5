// The uninstaller's registry work: reading and writing text values, deleting
// values, subkeys and whole key trees in either root, putting back the ".pdf"
// association that the reader's key saved, and removing the reader's keys.
//
// Nothing here reports to the user: a failed registry call is ignored unless
// a function's contract says otherwise. RestorePdfAssociation must run before
// RemoveRegistryKeys, which deletes the saved values it reads.
//
// Every text read from the registry goes into a caller's buffer of kMaxPath
// characters; a text that does not fit (more than kMaxPath - 1 characters)
// is never cut: RegReadString takes it for a missing one, ReadRegistryText
// tells it apart.
#ifndef ORBENTA_UNINSTALL_REGISTRY_CLEANUP_H_
#define ORBENTA_UNINSTALL_REGISTRY_CLEANUP_H_

#include <cstddef>

#include "platform/registry.h"

namespace uninstall {

inline constexpr std::size_t kMaxPath = 260;

// The reader's key, under either root.
inline constexpr char kReaderKey[] = "Software\\Pellow Software\\Pellow Reader";

// What ReadRegistryText found.
enum class RegText {
  kText,     // a text that is not empty, now in out
  kTooLong,  // a text that out cannot hold whole: more than kMaxPath bytes,
             // or kMaxPath bytes without a terminator
  kNone,     // no such value, a value that is no text, or the empty text
};

// Reads value `name` of the open key into out (kMaxPath characters) when it
// is a REG_SZ or REG_EXPAND_SZ (taken unexpanded). The data need not end
// with a terminator; out gets one. out is unspecified unless the answer is
// kText.
RegText ReadRegistryText(platform::Registry& registry, platform::RegKey key, const char* name,
                         char* out);

// Puts into out (kMaxPath characters) the text of value `name` of
// root\subkey when it is a REG_SZ or REG_EXPAND_SZ (taken unexpanded) that is
// not empty and fits; else default_text (the empty text when that does not
// fit). A missing key is created, empty. out always ends zero-terminated.
void RegReadString(platform::RegKey root, const char* subkey, const char* name,
                   const char* default_text, char* out);

// Stores text as REG_SZ value `name` ("" is the default value) of
// root\subkey, terminator included, creating the key when it is missing.
// Returns 0 when the key could be neither opened nor created, else 1 (the
// write itself is not checked).
int RegWriteValue(platform::RegKey root, const char* subkey, const char* name, const char* text);

// Deletes the first `count` values of root\path: their names are all read
// first, by index, and deleted only when every one was read (names of 500
// characters or more cannot be read); deletion stops at the first failure.
void DeleteKeyValues(platform::RegKey root, const char* path, long count);

// Deletes every subkey of key (whose full path from the root is path),
// depth first, with their values, under HKEY_LOCAL_MACHINE (LM) or
// HKEY_CURRENT_USER (CU). Returns 1 when all went, 0 when a step failed (what
// went before stays deleted). The caller keeps key and closes it.
int DeleteSubkeysLM(platform::RegKey key, const char* path);
int DeleteSubkeysCU(platform::RegKey key, const char* path);

// Deletes the key at path with all it holds, under HKEY_LOCAL_MACHINE (LM)
// or HKEY_CURRENT_USER (CU). On the Windows 9x family one RegDeleteKey does
// it; on the NT family the subkeys and values go first.
void DeleteKeyTreeLM(const char* path);
void DeleteKeyTreeCU(const char* path);

// Writes back, or deletes when the saved text is empty, the default value of
// HKLM "Software\Classes\.pdf", the "CLSID" value of the PDF MIME type
// (written even when empty) and the per-user Explorer "Progid" of ".pdf",
// from strdocument, strCLSID and strProgid of the reader's key (HKLM first,
// HKCU when empty there). All of it is one batch of changes
// (platform::RegistryChanges): the store sees the whole restore or none.
void RestorePdfAssociation();

// Deletes the reader's fifteen key trees (kReaderKeyList) under
// HKEY_LOCAL_MACHINE, then under HKEY_CURRENT_USER, and tells the shell that
// file associations changed. Parent keys stay. The removal is one batch of
// changes, written once, before the shell is told.
void RemoveRegistryKeys();

inline constexpr std::size_t kReaderKeyCount = 15;
extern const char* const kReaderKeyList[kReaderKeyCount];

}  // namespace uninstall

#endif  // ORBENTA_UNINSTALL_REGISTRY_CLEANUP_H_
