// The text form of the POSIX registry store: a registry editor file.
//
// Written as REGEDIT4 (texts are ANSI bytes, stored as they are), LF line
// ends:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Pellow Software\Pellow Reader]
//   @="the default value"
//   "InstallPath"="C:\\Program Files\\Pellow\\"     REG_SZ; \\ and \" escaped
//   "isplugin"=dword:00000001                        REG_DWORD, little-endian
//   "icon"=hex:01,02,03                              REG_BINARY
//   "path"=hex(2):25,54,45,4d,50,25,00               any other type N, or a
//                                                    text that the quoted form
//                                                    cannot hold
//
// One section per key, parents before children, subkeys in name order;
// keys without values have a section of their own so that they survive.
// Long hex lists wrap with a trailing backslash. Only the two roots
// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER exist.
//
// Read: the same, also with CR LF line ends, ";" comments, blank lines and
// repeated sections (merged); and the UTF-16 "Windows Registry Editor
// Version 5.00" files that registry editors export, whose names, texts and
// hex(1), hex(2) and hex(7) data are converted from UTF-16 to ANSI
// (reg_text.h). A name or text with a character that ANSI lacks keeps its
// UTF-16 form beside the ANSI one (reg_tree.h). Deletion entries ("[-KEY]",
// "=-") have no meaning in a store and are refused, and so is a key beyond
// Windows' limits (kMaxKeyNameLength, kMaxKeyDepth).
//
// A tree that holds any such UTF-16 form is written in that Unicode form
// instead (UTF-16LE with a byte order mark, CR LF line ends, texts that the
// quoted form cannot hold as hex(1) of their UTF-16), so that nothing of it
// is lost; every other name and text is then written as the UTF-16 of its
// ANSI form.
#ifndef ORBENTA_PLATFORM_POSIX_REG_FILE_FORMAT_H_
#define ORBENTA_PLATFORM_POSIX_REG_FILE_FORMAT_H_

#include <string>
#include <string_view>

#include "platform/posix/reg_tree.h"
#include "platform/status.h"

namespace platform {

inline constexpr char kRegFileHeader[] = "REGEDIT4";
inline constexpr char kRegFileUnicodeHeader[] = "Windows Registry Editor Version 5.00";

// Parses a whole store file into *tree (which must be empty). An empty file
// is an empty store. A failure (kOsRegistryCorrupt) names file_name and the
// line, and leaves *tree unspecified.
Status ParseRegFile(std::string_view bytes, const std::string& file_name, RegTree* tree);

// The file of tree, REGEDIT4 or Unicode as above; ParseRegFile reads it back
// unchanged.
std::string FormatRegFile(const RegTree& tree);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_REG_FILE_FORMAT_H_
