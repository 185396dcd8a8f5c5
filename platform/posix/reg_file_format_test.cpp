/*
 * Exercises the registry file's text form and the key tree behind it. Each test builds a RegTree
 * either directly, through AddSubkey and SetValue, or by parsing text with ParseRegFile. It then
 * checks the lookups, the order of keys and values, or the exact bytes that FormatRegFile writes.
 * Round trips compare a second formatting with the first, which is the same property the fuzzer
 * checks. The helpers At, DeepKeyLine, ParseOk and Utf16Export let the cases stay as literal paths
 * and text. Failure cases check the error code and also that the message names the file and the
 * line.
 */
#include "platform/posix/reg_file_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

using namespace std::string_literals;

// Walks the path name by name through FindSubkey, so the names may differ in case. Once one name
// is missing, the pointer stays null for the rest of the walk, and a missing middle key gives
// nullptr rather than a dereference.
const RegTreeKey* At(const RegTreeKey& root, const std::vector<std::string>& path) {
  const RegTreeKey* key = &root;
  for (const std::string& name : path) {
    key = key == nullptr ? nullptr : key->FindSubkey(name);
  }
  return key;
}

// "[HKEY_CURRENT_USER\k\k...]" with `levels` keys below the root.
std::string DeepKeyLine(std::size_t levels) {
  std::string line = "[HKEY_CURRENT_USER";
  // Each level adds two characters, so DeepKeyLine(2) gives "[HKEY_CURRENT_USER\k\k]" and a
  // million levels give a line of about two million characters.
  for (std::size_t i = 0; i < levels; ++i) line += "\\k";
  return line + "]";
}

// A failure is recorded but the tree is still returned. The test then goes on and fails again at
// its lookups, with the parser's message already printed.
RegTree ParseOk(std::string_view text) {
  RegTree tree;
  Status status = ParseRegFile(text, "test.reg", &tree);
  EXPECT_TRUE(status.ok()) << status.message();
  return tree;
}

// The values cover texts with and without a terminator, escapes in names and data, a one-byte
// dword, a binary long enough to wrap, and a type no editor knows. Equal second formatting shows
// the writer is stable; the field checks show every byte came back.
TEST(RegFileFormatTest, EveryValueTypeSurvivesARoundTrip) {
  const std::vector<RegValue> values = {
      {"", kRegSz, "default\0"s},
      {"path", kRegSz, "C:\\Pellow\\ \"quoted\" \xE1\xC8\0"s},
      {"empty", kRegSz, "\0"s},
      {"no bytes", kRegSz, ""},
      {"no terminator", kRegSz, "abc"},
      {"two lines", kRegSz, "a\nb\0"s},
      {"expand", kRegExpandSz, "%TEMP%\0"s},
      {"number", kRegDword, "\x78\x56\x34\x12"s},
      {"short number", kRegDword, "\x01"s},
      {"binary", kRegBinary, std::string(200, '\xAB')},
      {"list", kRegMultiSz, "a\0b\0\0"s},
      {"big type", 0x12345678, "x"},
      {"name \"with\" \\ and\nline", kRegNone, ""},
  };
  RegTree tree;
  // A key name holding "]" and "[" shows that a section line is not cut at the first bracket.
  RegTreeKey& key = tree.current_user.AddSubkey("Software").AddSubkey("Key ] with [ brackets");
  for (const RegValue& value : values) key.SetValue(value);
  // Neither key has a value, so they survive only through sections of their own.
  tree.local_machine.AddSubkey("Empty").AddSubkey("Child");
  tree.local_machine.SetValue({"on the root", kRegSz, "r\0"s});

  std::string text = FormatRegFile(tree);
  RegTree read = ParseOk(text);
  EXPECT_EQ(FormatRegFile(read), text);

  // The names are spelled in another case here, because lookups ignore case.
  const RegTreeKey* found = At(read.current_user, {"SOFTWARE", "key ] with [ BRACKETS"});
  ASSERT_NE(found, nullptr);
  // The same index on both sides means the values come back in the order they were set.
  ASSERT_EQ(found->values().size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(values[i].name);
    EXPECT_EQ(found->values()[i].name, values[i].name);
    EXPECT_EQ(found->values()[i].type, values[i].type);
    EXPECT_EQ(found->values()[i].data, values[i].data);
  }
  EXPECT_NE(At(read.local_machine, {"Empty", "Child"}), nullptr);
  EXPECT_NE(read.local_machine.FindValue("on the root"), nullptr);
}

// The index of a key's values follows every change: names found whatever
// their case, in the order they were added, after values before them went.
TEST(RegFileFormatTest, ValuesStayFoundInTheirOrderAsTheyChange) {
  RegTreeKey key;
  for (int i = 0; i < 1000; ++i) key.SetValue({"Name" + std::to_string(i), kRegDword, "a"});
  // Setting an existing name in another case replaces Name7's type and data in place; the count
  // stays at 1000 and the spelling "Name7" stays.
  key.SetValue({"NAME7", kRegSz, "b"});
  // i = 0, 3, ..., 999 removes 334 names.
  for (int i = 0; i < 1000; i += 3) ASSERT_TRUE(key.RemoveValue("name" + std::to_string(i)));
  // A second removal of the same name reports that nothing was there.
  EXPECT_FALSE(key.RemoveValue("name0"));
  key.SetValue({"late", kRegSz, "c"});

  // 1000 values, less 334 removed, plus "late", gives 667.
  ASSERT_EQ(key.values().size(), 1000u - 334u + 1u);
  // Name0 and Name3 are gone, so Name1 comes first and Name4 is third, at index 2.
  EXPECT_EQ(key.values()[0].name, "Name1");
  EXPECT_EQ(key.values()[2].name, "Name4");
  EXPECT_EQ(key.values().back().name, "late");
  for (int i = 0; i < 1000; ++i) {
    const RegValue* value = key.FindValue("NAME" + std::to_string(i));
    if (i % 3 == 0) {
      EXPECT_EQ(value, nullptr) << i;
    } else {
      ASSERT_NE(value, nullptr) << i;
      EXPECT_EQ(value->name, "Name" + std::to_string(i)) << "the first spelling stays";
      EXPECT_EQ(value->data, i == 7 ? "b" : "a") << i;
    }
  }
  EXPECT_EQ(key.FindValue("LATE")->data, "c");
}

// Subkeys added in any order are found at once and listed in name order,
// however they change after.
TEST(RegFileFormatTest, SubkeysAddedOutOfOrderAreListedInOrder) {
  RegTreeKey key;
  // 7 and 1000 share no factor, so i * 7 % 1000 for i from 999 down to 0 gives each of 0..999
  // once, in scrambled order.
  for (int i = 999; i >= 0; --i) key.AddSubkey("k" + std::to_string(i * 7 % 1000));
  // AddSubkey with a name that already exists in another case returns the existing key.
  EXPECT_EQ(&key.AddSubkey("K5"), key.FindSubkey("k5")) << "no second key of one name";
  EXPECT_TRUE(key.RemoveSubkey("K500"));
  key.AddSubkey("a");
  key.AddSubkey("k500");
  EXPECT_TRUE(key.RemoveSubkey("k1"));

  std::vector<std::string> names;
  for (const auto& subkey : key.subkeys()) names.push_back(subkey->name());
  std::vector<std::string> sorted = names;
  // Sorting with CompareRegNames gives the order the listing should already have.
  std::sort(sorted.begin(), sorted.end(),
            [](const std::string& x, const std::string& y) { return CompareRegNames(x, y) < 0; });
  EXPECT_EQ(names, sorted);
  // Net count: minus k500, plus a, plus k500 again, minus k1, so 1000.
  EXPECT_EQ(names.size(), 1000u);
  // "a" sorts before every "k..." name.
  EXPECT_EQ(names.front(), "a");
  EXPECT_EQ(key.FindSubkey("k1"), nullptr);
  for (int i : {0, 2, 500, 999}) EXPECT_NE(key.FindSubkey("K" + std::to_string(i)), nullptr) << i;
}

TEST(RegFileFormatTest, WritesTheReadableForms) {
  RegTree tree;
  RegTreeKey& key = tree.current_user.AddSubkey("Software");
  key.SetValue({"", kRegSz, "C:\\x\0"s});
  key.SetValue({"n", kRegDword, "\x01\x00\x00\x00"s});
  key.SetValue({"b", kRegBinary, "\x01\x02"});
  key.SetValue({"e", kRegExpandSz, "%A%\0"s});
  // The default value is written as "@". The text drops its terminating zero and doubles its
  // backslash. The dword gets eight hex digits, the binary a plain hex list, and the expanding
  // text hex(2) with its terminator. A blank line follows the header and each section.
  EXPECT_EQ(FormatRegFile(tree),
            "REGEDIT4\n\n"
            "[HKEY_CURRENT_USER\\Software]\n"
            "@=\"C:\\\\x\"\n"
            "\"n\"=dword:00000001\n"
            "\"b\"=hex:01,02\n"
            "\"e\"=hex(2):25,41,25,00\n"
            "\n");
}

TEST(RegFileFormatTest, ReadsWhatEditorsWrite) {
  // CR LF ends, a comment, a hex list continued on an indented line, spaces around "=" and at the
  // line end, and the same section again in another case. The later "list" replaces the earlier
  // one, leaving three values.
  RegTree tree = ParseOk(
      "REGEDIT4\r\n"
      "\r\n"
      "; a comment\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
      "\"list\"=hex:01,02,\\\r\n"
      "  03,04\r\n"
      "  \"spaced\" = \"x\"  \r\n"
      "[hkey_local_machine\\software\\a]\r\n"
      "\"second\"=dword:ff\r\n"
      "\"list\"=hex:05\r\n");
  const RegTreeKey* key = At(tree.local_machine, {"Software", "A"});
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->values().size(), 3u);
  EXPECT_EQ(key->FindValue("list")->data, "\x05");
  // A quoted text is stored with a terminating zero byte.
  EXPECT_EQ(key->FindValue("spaced")->data, "x\0"s);
  // "ff" is shorter than eight digits and still becomes four little-endian bytes: FF 00 00 00.
  EXPECT_EQ(key->FindValue("second")->data, "\xFF\0\0\0"s);
}

TEST(RegFileFormatTest, ReadsUnicodeExports) {
  std::string ascii =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Pellow Software\\Pellow Reader]\r\n"
      "\"InstallPath\"=\"C:\\\\P\\\\\"\r\n"
      "\"exp\"=hex(2):25,00,54,00,25,00,00,00\r\n"
      "\"bin\"=hex:25,00\r\n";
  std::string utf16 = "\xFF\xFE";
  // Each ASCII byte widened with a zero high byte after the FF FE byte order mark is its UTF-16LE
  // form.
  for (char c : ascii) {
    utf16 += c;
    utf16 += '\0';
  }
  // "é" (U+00E9) becomes its Windows-1252 byte.
  utf16 += "\"\0\xE9\0\"\0=\0\"\0\xE9\0\"\0\r\0\n\0"s;
  RegTree tree = ParseOk(utf16);
  const RegTreeKey* key = At(tree.current_user, {"Software", "Pellow Software", "Pellow Reader"});
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->FindValue("InstallPath")->data, "C:\\P\\\0"s);
  // The hex(2) data, UTF-16 "%T%" with its terminator, is converted to the four ANSI bytes.
  EXPECT_EQ(key->FindValue("exp")->data, "%T%\0"s);
  // Plain hex data is not text and keeps its bytes as they are.
  EXPECT_EQ(key->FindValue("bin")->data, "%\0"s);
  EXPECT_EQ(key->FindValue("\xE9")->data, "\xE9\0"s);
}

// A registry editor's Unicode export of `text`: UTF-16LE after a byte
// order mark.
std::string Utf16Export(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  // Low byte first for each unit. Surrogate pairs and lone surrogates pass through as the units
  // they are.
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// Names and texts that Windows-1252 cannot hold are read, shown to ANSI
// callers with "?" for what is missing, never found by their ANSI look-alike,
// and written back exactly as they were.
TEST(RegFileFormatTest, KeepsWhatAUnicodeExportHoldsBeyondAnsi) {
  // Each line must appear verbatim in the written file. The lines hold a CJK key name, Cyrillic in
  // a path, a Greek value name, a character beyond the BMP, a lone surrogate, hex(2) with Omega,
  // hex(1) of odd length, and the euro sign beside U+0081.
  const std::u16string kept[] = {
      u"[HKEY_CURRENT_USER\\Software\\Other\\\u65E5\u672C]\r\n\"Name\"=\"ok\"",
      u"\"Recent\"=\"C:\\\\Users\\\\\u0418\u0432\u0430\u043D\\\\doc.pdf\"",
      u"\"\u03A9\"=\"omega\"",
      u"\"face\"=\"\U0001F600\"",
      u"\"lone\"=\"\xD800\"",
      u"\"exp\"=hex(2):25,00,a9,03,25,00,00,00",
      u"\"odd\"=hex(1):41,00,42",
      u"\"euro\"=\"\u20AC \u0081\"",
  };
  std::u16string text =
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"[HKEY_CURRENT_USER\\Software\\Pellow Software\\Pellow Reader]\r\n"
      u"\"InstallPath\"=\"C:\\\\P\\\\\"\r\n\r\n";
  // kept[0] is a whole section with a value; the "Other" section then starts, so its only subkey
  // is the one named by the two CJK characters.
  text += kept[0] + u"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n";
  for (std::size_t i = 1; i < std::size(kept); ++i) text += kept[i] + u"\r\n";
  RegTree tree = ParseOk(Utf16Export(text));

  const RegTreeKey* reader =
      At(tree.current_user, {"Software", "Pellow Software", "Pellow Reader"});
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->FindValue("InstallPath")->data, "C:\\P\\\0"s);
  const RegTreeKey* other = At(tree.current_user, {"Software", "Other"});
  ASSERT_NE(other, nullptr);
  // Each of the four Cyrillic letters becomes one "?".
  EXPECT_EQ(other->FindValue("Recent")->data, "C:\\Users\\????\\doc.pdf\0"s);
  // One surrogate pair is one character and so one "?".
  EXPECT_EQ(other->FindValue("face")->data, "?\0"s);
  EXPECT_EQ(other->FindValue("exp")->data, "%?%\0"s);
  EXPECT_EQ(other->FindValue("euro")->data, "\x80 \x81\0"s) << "all of Windows-1252";
  // Because both characters have Windows-1252 bytes, no UTF-16 form is kept beside them.
  EXPECT_TRUE(other->FindValue("euro")->utf16_data.empty());
  EXPECT_EQ(other->FindValue("?"), nullptr);
  ASSERT_EQ(other->subkeys().size(), 1u);
  EXPECT_EQ(other->subkeys()[0]->name(), "??");
  EXPECT_EQ(other->FindSubkey("??"), nullptr);

  const std::string written = FormatRegFile(tree);
  // A tree holding UTF-16 forms is written in the Unicode form.
  EXPECT_TRUE(written.starts_with(Utf16Export(u"Windows Registry Editor Version 5.00\r\n")));
  for (const std::u16string& line : kept) {
    // substr(2) drops the byte order mark from the expected bytes of the line.
    EXPECT_NE(written.find(Utf16Export(line + u"\r\n").substr(2)), std::string::npos)
        << "not written back: line " << (&line - kept);
  }
  EXPECT_EQ(FormatRegFile(ParseOk(written)), written);
}

TEST(RegFileFormatTest, EmptyFileIsAnEmptyStore) {
  RegTree tree = ParseOk("");
  EXPECT_TRUE(tree.local_machine.subkeys().empty());
  EXPECT_TRUE(tree.current_user.subkeys().empty());
}

TEST(RegFileFormatTest, RefusesBrokenFilesNamingTheLine) {
  struct Case {
    std::string text;
    const char* line;
    const char* what;
  };
  // Each case gives the text, the "line N:" that must follow the file name, and a fragment that
  // the message must hold.
  const Case cases[] = {
      {"REGEDIT5\n", "line 1:", "REGEDIT4"},
      {"REGEDIT4\n\"v\"=\"x\"\n", "line 2:", "before the first key"},
      {"REGEDIT4\n[HKEY_CLASSES_ROOT\\.pdf]\n", "line 2:", "unknown root"},
      {"REGEDIT4\n[-HKEY_CURRENT_USER\\A]\n", "line 2:", "deletions"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\A\n", "line 2:", "]"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\A\\\\B]\n", "line 2:", "empty key name"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\n\"v\"=-\n", "line 4:", "deletions"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"open\n", "line 3:", "closing quote"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"x\" y\n", "line 3:", "after the closing"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"v\"x\n", "line 3:", "\"=\""},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"v\"=dword:123456789\n", "line 3:", "dword"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"v\"=hex:01,2\n", "line 3:", "hex byte"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"v\"=hex(z):01\n", "line 3:", "hex(TYPE)"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"v\"=hex:01,\\\n  02,\\\n",
       "line 4:", "end of the file"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"v\"=str:x\n", "line 3:", "expected a quoted"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\nv=1\n", "line 3:", "value line"},
      {"\xFF\xFER\0E\0\n\0X"s, "line 2:", "UTF-16"},
      // Windows' own limits: key names of 255 characters, 512 levels.
      {"REGEDIT4\n[HKEY_CURRENT_USER\\" + std::string(256, 'k') + "]\n", "line 2:", "255"},
      {"REGEDIT4\n\n" + DeepKeyLine(513) + "\n", "line 3:", "512"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n" + DeepKeyLine(1000000) + "\n", "line 3:", "512"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 100));
    RegTree tree;
    Status status = ParseRegFile(c.text, "/x/store.reg", &tree);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.os_code(), kOsRegistryCorrupt);
    // The file name is followed by a space and then the line, so both the name and the line number
    // are checked.
    EXPECT_NE(status.message().find(std::string("/x/store.reg ") + c.line), std::string::npos)
        << status.message();
    EXPECT_NE(status.message().find(c.what), std::string::npos) << status.message();
  }
}

TEST(RegFileFormatTest, HoldsKeysAtWindowsLimits) {
  const std::string longest(255, 'n');
  // "[HKEY_CURRENT_USER" is 18 characters long, so the insert puts the 255-character key first.
  // That gives 1 + 511 = 512 levels, with the longest name at the top.
  const std::string text = "REGEDIT4\n\n" + DeepKeyLine(511).insert(18, "\\" + longest) + "\n\n";
  RegTree tree = ParseOk(text);
  const RegTreeKey* key = &tree.current_user;
  // Every key on this chain has exactly one subkey, so following the first one for 512 steps
  // reaches the deepest key.
  for (std::size_t depth = 0; depth < 512 && key != nullptr; ++depth) {
    key = key->subkeys().empty() ? nullptr : key->subkeys().front().get();
  }
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(key->subkeys().empty());
  EXPECT_EQ(tree.current_user.subkeys().front()->name(), longest);
  // The longest name also survives a write and a second read.
  EXPECT_EQ(ParseOk(FormatRegFile(tree)).current_user.subkeys().front()->name(), longest);
}

// A tree deeper than any store holds, built in memory, is taken apart
// without one stack frame per level.
TEST(RegFileFormatTest, ADeepTreeIsDestroyedWithoutRecursion) {
  auto tree = std::make_unique<RegTree>();
  RegTreeKey* key = &tree->current_user;
  // 200000 levels is far beyond the 512 that a file may hold; only building in memory reaches that
  // depth.
  for (int depth = 0; depth < 200000; ++depth) key = &key->AddSubkey("k");
  tree.reset();
  RegTreeKey moved_over{"a"};
  key = &moved_over;
  for (int depth = 0; depth < 200000; ++depth) key = &key->AddSubkey("k");
  // Move-assigning over a deep key must free the whole chain it held as well.
  moved_over = RegTreeKey{"b"};
  EXPECT_EQ(moved_over.name(), "b");
}

}  // namespace
}  // namespace platform
