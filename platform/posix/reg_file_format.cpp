/*
 * Reads and writes the registry store as registry-editor text: ParseRegFile turns a file's bytes
 * into a RegTree, and FormatRegFile turns a tree back into bytes. A file that starts with the FF
 * FE byte order mark is taken as UTF-16LE, turned into WTF-8 text and parsed in Unicode mode; any
 * other file is parsed as ANSI bytes. The Parser reads line by line: a header, then key lines that
 * choose the current key, and value lines that set values on it. The Writer walks each root with
 * its own stack, and the output is Unicode only when some name or text in the tree has no ANSI
 * form.
 */
#include "platform/posix/reg_file_format.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "platform/posix/reg_text.h"

namespace platform {
namespace {

// The types whose data a Unicode file holds as UTF-16.
bool IsText(uint32_t type) { return type == kRegSz || type == kRegExpandSz || type == kRegMultiSz; }

constexpr char kLocalMachineName[] = "HKEY_LOCAL_MACHINE";
constexpr char kCurrentUserName[] = "HKEY_CURRENT_USER";
// Hex lists wrap before this column, as registry editors wrap them.
constexpr std::size_t kHexLineWidth = 77;

// Only spaces and tabs are trimmed; a line made only of them gives an empty view.
std::string_view Trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Returns -1 for any other character, so callers test for a negative result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 1 to 8 hex digits.
std::optional<uint32_t> ParseHexNumber(std::string_view text) {
  // At most 8 digits, so the result always fits 32 bits: "ffffffff" gives 0xFFFFFFFF, while
  // "100000000" is refused before any digit is read.
  if (text.empty() || text.size() > 8) return std::nullopt;
  uint32_t number = 0;
  for (char c : text) {
    int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    number = number * 16 + static_cast<uint32_t>(digit);
  }
  return number;
}

// The start of a text that may be very long, for a message.
std::string Shortened(std::string_view text) {
  constexpr std::size_t kShown = 80;
  return text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
}

// Holds the read position, the line number and the current key across calls; file_name_ is a
// reference, so the caller's string must outlive the Parser.
class Parser {
 public:
  Parser(std::string_view text, const std::string& file_name, RegTree* tree)
      : text_(text), file_name_(file_name), tree_(tree) {}

  Status Parse() {
    std::optional<std::string_view> header = NextContentLine();
    // A text that is empty or holds only blank and comment lines is accepted and leaves the tree
    // untouched.
    if (!header) return Status::Ok();
    if (*header == kRegFileUnicodeHeader) {
      unicode_ = true;
    } else if (*header != kRegFileHeader) {
      return Fail(std::string("expected \"") + kRegFileHeader + "\" as the first line");
    }
    // A line starting with "[" chooses a key; any other line must be a value of the current key.
    while (std::optional<std::string_view> line = NextContentLine()) {
      Status status = (*line)[0] == '[' ? ParseSection(*line) : ParseValue(*line);
      if (!status.ok()) return status;
    }
    return Status::Ok();
  }

  Status Fail(const std::string& what) const {
    // line_number_ counts the lines read so far, so an error in a hex list that runs on names its
    // last line read.
    return Status::Error(kOsRegistryCorrupt, "registry store " + file_name_ + " line " +
                                                 std::to_string(line_number_) + ": " + what);
  }

 private:
  // The next line, without its line end; nullopt at the end of the text.
  std::optional<std::string_view> NextLine() {
    if (position_ >= text_.size()) return std::nullopt;
    std::size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(position_, end - position_);
    // When the last line has no line end, position_ goes one past the end, which ends the next
    // call.
    position_ = end + 1;
    ++line_number_;
    // A CR before the LF is dropped, so CRLF and LF files read the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  // The next line that is neither blank nor a comment, trimmed.
  std::optional<std::string_view> NextContentLine() {
    while (std::optional<std::string_view> line = NextLine()) {
      std::string_view content = Trim(*line);
      if (!content.empty() && content[0] != ';') return content;
    }
    return std::nullopt;
  }

  Status ParseSection(std::string_view line) {
    if (line.back() != ']') return Fail("a key line must end with \"]\"");
    // Parse calls this only for lines starting with "[", so a lone "[" fails the check above, and
    // "[]" leaves an empty root name that no root matches.
    std::string_view path = line.substr(1, line.size() - 2);
    if (!path.empty() && path[0] == '-') return Fail("key deletions have no place in a store");
    std::size_t separator = path.find('\\');
    // With no backslash the whole path is the root name, the loop below is skipped, and the root
    // itself becomes the current key.
    std::string_view root_name = path.substr(0, separator);
    RegTreeKey* key = CompareRegNames(root_name, kLocalMachineName) == 0  ? &tree_->local_machine
                      : CompareRegNames(root_name, kCurrentUserName) == 0 ? &tree_->current_user
                                                                          : nullptr;
    if (key == nullptr) {
      return Fail("unknown root \"" + Shortened(root_name) +
                  "\": the store holds only HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER");
    }
    // The limits are checked before any key is added, so that a line far
    // beyond them costs no more than reading it.
    std::vector<Name> names;
    while (separator != std::string_view::npos) {
      std::size_t start = separator + 1;
      separator = path.find('\\', start);
      std::string_view text = path.substr(
          start, separator == std::string_view::npos ? std::string_view::npos : separator - start);
      if (text.empty()) return Fail("empty key name in \"" + Shortened(path) + "\"");
      // Checked before a name is added, so kMaxKeyDepth names pass and one more fails.
      if (names.size() == kMaxKeyDepth) {
        return Fail("a key more than 512 levels deep: the registry allows 512 at most");
      }
      Name name = NameOf(text);
      // Windows counts UTF-16 code units.
      std::size_t length = name.utf16.empty() ? name.ansi.size() : name.utf16.size() / 2;
      if (length > kMaxKeyNameLength) {
        return Fail("a key name of " + std::to_string(length) +
                    " characters: the registry allows 255 at most");
      }
      names.push_back(std::move(name));
    }
    // Each name is added under the one before it, and the deepest key takes the value lines that
    // follow.
    for (const Name& name : names) key = &key->AddSubkey(name.ansi, name.utf16);
    key_ = key;
    return Status::Ok();
  }

  // A quoted text at the start of *rest, unescaped; *rest moves past it.
  std::optional<std::string> ParseQuoted(std::string_view* rest) {
    // rest[0] is the opening quote, so reading starts at 1; without a closing quote nullopt is
    // returned and *rest is left as it was.
    std::string text;
    for (std::size_t i = 1; i < rest->size(); ++i) {
      char c = (*rest)[i];
      if (c == '"') {
        rest->remove_prefix(i + 1);
        return text;
      }
      if (c == '\\' && i + 1 < rest->size()) {
        char escaped = (*rest)[++i];
        switch (escaped) {
          case '\\':
          case '"':
            text += escaped;
            break;
          case 'n':
            text += '\n';
            break;
          case 'r':
            text += '\r';
            break;
          case '0':
            text += '\0';
            break;
          default:
            // An escape not listed is kept with its backslash: \t stays as the two characters, and
            // a backslash that ends the line is kept as it is.
            text += '\\';
            text += escaped;
            break;
        }
        continue;
      }
      text += c;
    }
    return std::nullopt;
  }

  Status ParseValue(std::string_view line) {
    if (key_ == nullptr) return Fail("a value before the first key line");
    RegValue value;
    std::string_view rest = line;
    // "@" names the default value, which keeps an empty name.
    if (rest[0] == '@') {
      rest.remove_prefix(1);
    } else if (rest[0] == '"') {
      std::optional<std::string> name = ParseQuoted(&rest);
      if (!name) return Fail("the value name has no closing quote");
      Name converted = NameOf(*name);
      value.name = std::move(converted.ansi);
      value.utf16_name = std::move(converted.utf16);
    } else {
      return Fail("expected a key line \"[...]\" or a value line");
    }
    rest = Trim(rest);
    if (rest.empty() || rest[0] != '=') return Fail("expected \"=\" after the value name");
    rest = Trim(rest.substr(1));
    Status status = ParseData(rest, &value);
    if (!status.ok()) return status;
    key_->SetValue(std::move(value));
    return Status::Ok();
  }

  Status ParseData(std::string_view rest, RegValue* value) {
    if (!rest.empty() && rest[0] == '"') {
      std::optional<std::string> text = ParseQuoted(&rest);
      if (!text) return Fail("the text has no closing quote");
      if (!Trim(rest).empty()) return Fail("unexpected text after the closing quote");
      value->type = kRegSz;
      *text += '\0';
      if (unicode_) {
        SetText(Wtf8ToUtf16(*text), value);
      } else {
        value->data = std::move(*text);
      }
      return Status::Ok();
    }
    if (rest == "-") return Fail("value deletions have no place in a store");
    if (rest.starts_with("dword:")) {
      std::optional<uint32_t> number = ParseHexNumber(rest.substr(6));
      if (!number) return Fail("a dword needs 1 to 8 hex digits");
      value->type = kRegDword;
      // Stored little-endian: dword:00000102 gives the bytes 02 01 00 00.
      for (int shift = 0; shift < 32; shift += 8)
        value->data += static_cast<char>(*number >> shift);
      return Status::Ok();
    }
    if (rest.starts_with("hex:")) {
      value->type = kRegBinary;
      rest.remove_prefix(4);
    } else if (rest.starts_with("hex(")) {
      std::size_t close = rest.find("):");
      // "hex(7):" gives type 7 and the bytes after "):"; "hex():" or a missing "):" fails.
      std::optional<uint32_t> type = close == std::string_view::npos
                                         ? std::nullopt
                                         : ParseHexNumber(rest.substr(4, close - 4));
      if (!type) return Fail("expected \"hex(TYPE):\" with TYPE in hex digits");
      value->type = *type;
      rest.remove_prefix(close + 2);
    } else {
      return Fail("expected a quoted text, dword: or hex: data");
    }
    return ParseHexBytes(rest, value);
  }

  // Comma-separated hex bytes; a trailing backslash continues the list on
  // the next line.
  Status ParseHexBytes(std::string_view rest, RegValue* value) {
    std::string bytes;
    for (;;) {
      std::string_view list = Trim(rest);
      bool continued = !list.empty() && list.back() == '\\';
      if (continued) list.remove_suffix(1);
      std::size_t start = 0;
      while (start < list.size()) {
        std::size_t comma = list.find(',', start);
        std::string_view item =
            Trim(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
        // An empty last item is allowed, so "01,02," ending a line before its backslash adds only
        // two bytes, while "01,,02" fails on the empty middle item.
        if (item.empty() && comma == std::string_view::npos) break;
        if (item.size() != 2 || HexDigit(item[0]) < 0 || HexDigit(item[1]) < 0) {
          return Fail("\"" + std::string(item) + "\" is not a hex byte");
        }
        bytes += static_cast<char>(HexDigit(item[0]) * 16 + HexDigit(item[1]));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
      }
      if (!continued) break;
      // The next line is taken raw with NextLine, so a blank or comment line there is read as part
      // of the hex list.
      std::optional<std::string_view> next = NextLine();
      if (!next) return Fail("the hex list continues past the end of the file");
      rest = *next;
    }
    // In a Unicode file the bytes of a text type are UTF-16, and are kept as ANSI when they can
    // be.
    if (unicode_ && IsText(value->type)) {
      SetText(std::move(bytes), value);
    } else {
      value->data = std::move(bytes);
    }
    return Status::Ok();
  }

  // A name as the tree holds it: ANSI, and UTF-16 when that has no ANSI form.
  struct Name {
    std::string ansi;
    std::string utf16;
  };

  // The name in a line's text: ANSI bytes, or UTF-8 in a Unicode file.
  Name NameOf(std::string_view text) const {
    if (!unicode_) return {std::string(text), {}};
    Name name;
    name.utf16 = Wtf8ToUtf16(text);
    // The UTF-16 form is kept only when no ANSI form exists, so each name holds exactly one of the
    // two.
    if (Utf16ToAnsi(name.utf16, &name.ansi)) name.utf16.clear();
    return name;
  }

  // Sets a text's data from its UTF-16 bytes, kept when ANSI cannot hold
  // them.
  static void SetText(std::string utf16, RegValue* value) {
    // On success the ANSI form goes into data and utf16_data stays as it was.
    if (!Utf16ToAnsi(utf16, &value->data)) value->utf16_data = std::move(utf16);
  }

  std::string_view text_;
  const std::string& file_name_;
  RegTree* tree_;
  std::size_t position_ = 0;
  int line_number_ = 0;
  RegTreeKey* key_ = nullptr;
  bool unicode_ = false;  // a UTF-16 file, read as UTF-8
};

// A text that the quoted form holds: one terminator at the end and no other
// control character. Unicode texts are tested as UTF-16.
bool IsQuotableText(std::string_view data) {
  // "ab\0" passes; "" fails, and so does "a\nb\0", which has a control character before the
  // terminator.
  if (data.empty() || data.back() != '\0') return false;
  for (std::size_t i = 0; i + 1 < data.size(); ++i) {
    if (static_cast<unsigned char>(data[i]) < 0x20) return false;
  }
  return true;
}

bool IsQuotableUtf16(std::string_view utf16) {
  if (utf16.size() < 2 || utf16.size() % 2 != 0) return false;
  // Units are little-endian: a control unit, high byte 0 and low byte below 0x20, may stand only
  // last, and that last unit must be 0.
  for (std::size_t i = 0; i < utf16.size(); i += 2) {
    const bool control = utf16[i + 1] == '\0' && static_cast<unsigned char>(utf16[i]) < 0x20;
    if (control != (i + 2 == utf16.size())) return false;
  }
  return utf16[utf16.size() - 2] == '\0';
}

void AppendQuoted(std::string_view text, std::string* out) {
  *out += '"';
  // The inverse of ParseQuoted's escapes, so a written text reads back the same.
  for (char c : text) {
    switch (c) {
      case '\\':
        *out += "\\\\";
        break;
      case '"':
        *out += "\\\"";
        break;
      case '\n':
        *out += "\\n";
        break;
      case '\r':
        *out += "\\r";
        break;
      case '\0':
        *out += "\\0";
        break;
      default:
        *out += c;
        break;
    }
  }
  *out += '"';
}

// column is the width already on the line; each byte takes three characters with its comma, the
// last one two. i > 0 keeps the first byte on the line of its prefix, and a wrapped line starts
// with two spaces, so column restarts at 2.
void AppendHex(std::string_view data, std::size_t column, std::string* out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::size_t width = i + 1 < data.size() ? 3 : 2;
    if (i > 0 && column + width > kHexLineWidth) {
      *out += "\\\n  ";
      column = 2;
    }
    unsigned char byte = static_cast<unsigned char>(data[i]);
    *out += kDigits[byte >> 4];
    *out += kDigits[byte & 0xF];
    if (width == 3) *out += ',';
    column += width;
  }
}

// Any name or text in the tree without an ANSI form.
bool HoldsUnicode(const RegTreeKey& root) {
  // An explicit stack, so a deep tree needs no stack frame per level; it stops at the first name
  // or text found without an ANSI form.
  std::vector<const RegTreeKey*> pending{&root};
  while (!pending.empty()) {
    const RegTreeKey* key = pending.back();
    pending.pop_back();
    if (!key->utf16_name().empty()) return true;
    for (const RegValue& value : key->values()) {
      if (!value.utf16_name.empty() || !value.utf16_data.empty()) return true;
    }
    for (const auto& subkey : key->subkeys()) pending.push_back(subkey.get());
  }
  return false;
}

// Writes the tree as REGEDIT4, or, when `unicode`, as the UTF-8 text of a
// Unicode file: names and texts then come from their UTF-16 forms, and the
// data of texts that the quoted form cannot hold is UTF-16.
class Writer {
 public:
  explicit Writer(bool unicode) : unicode_(unicode) {}

  // The root's section (when it has values), then every key below it,
  // parents first and subkeys in order. A walk with its own stack: a deep
  // tree takes no stack frame per level.
  void AppendRoot(const RegTreeKey& root, std::string path, std::string* out) const {
    if (!root.values().empty()) AppendSection(root, path, out);
    struct Level {
      const RegTreeKey* key;
      std::size_t next_subkey;
      std::size_t path_length;
    };
    std::vector<Level> levels{{&root, 0, path.size()}};
    while (!levels.empty()) {
      // A reference taken again on each turn, because push_back below may move the vector's
      // elements.
      Level& level = levels.back();
      if (level.next_subkey == level.key->subkeys().size()) {
        levels.pop_back();
        continue;
      }
      const RegTreeKey& subkey = *level.key->subkeys()[level.next_subkey++];
      // Cutting path back to the parent's length before adding the next name lets siblings share
      // one string.
      path.resize(level.path_length);
      path += '\\';
      path += Text(subkey.name(), subkey.utf16_name());
      AppendSection(subkey, path, out);
      levels.push_back({&subkey, 0, path.size()});
    }
  }

 private:
  // A name or text as this file holds it.
  std::string Text(const std::string& ansi, const std::string& utf16) const {
    if (!unicode_) return ansi;
    // In a Unicode file a name kept only as ANSI is turned into UTF-16 and then into WTF-8.
    return Utf16ToWtf8(utf16.empty() ? AnsiToUtf16(ansi) : utf16);
  }

  void AppendSection(const RegTreeKey& key, const std::string& path, std::string* out) const {
    *out += '[';
    *out += path;
    *out += "]\n";
    for (const RegValue& value : key.values()) AppendValue(value, out);
    *out += '\n';
  }

  void AppendValue(const RegValue& value, std::string* out) const {
    // Where the line starts, so AppendHex can count the columns already taken by the name and
    // prefix.
    std::size_t line_start = out->size();
    if (value.name.empty() && value.utf16_name.empty()) {
      *out += '@';
    } else {
      AppendQuoted(Text(value.name, value.utf16_name), out);
    }
    *out += '=';
    std::string utf16;
    std::string_view data = value.data;
    if (unicode_ && IsText(value.type)) {
      utf16 = value.utf16_data.empty() ? AnsiToUtf16(value.data) : value.utf16_data;
      data = utf16;
    }
    // Only REG_SZ uses the quoted form; any other text type, or a REG_SZ that the quoted form
    // cannot hold, falls through to hex(TYPE):.
    if (value.type == kRegSz && (unicode_ ? IsQuotableUtf16(data) : IsQuotableText(data))) {
      const std::string text = unicode_ ? Utf16ToWtf8(data) : std::string(data);
      // The terminator is cut off here because the parser appends it again.
      AppendQuoted(std::string_view(text).substr(0, text.size() - 1), out);
    } else if (value.type == kRegDword && data.size() == 4) {
      uint32_t number = 0;
      // Read little-endian: the bytes 02 01 00 00 give 00000102; data of any other size than 4 is
      // written as hex(TYPE): instead.
      for (int i = 3; i >= 0; --i) number = number << 8 | static_cast<unsigned char>(data[i]);
      char digits[9];
      std::snprintf(digits, sizeof digits, "%08x", number);
      *out += "dword:";
      *out += digits;
    } else {
      if (value.type == kRegBinary) {
        *out += "hex:";
      } else {
        char prefix[16];
        // The type in lower-case hex, as ParseData reads it: type 7 gives "hex(7):".
        std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
        *out += prefix;
      }
      AppendHex(data, out->size() - line_start, out);
    }
    *out += '\n';
  }

  bool unicode_;
};

// A Unicode file's bytes: its UTF-8 text as UTF-16LE after a byte order mark,
// with CR LF line ends as registry editors write them.
std::string Utf16File(std::string_view text) {
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // Each LF gets a CR before it, and the text, ASCII and all, is then turned into UTF-16 after
    // the byte order mark.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return "\xFF\xFE" + Wtf8ToUtf16(crlf);
}

}  // namespace

Status ParseRegFile(std::string_view bytes, const std::string& file_name, RegTree* tree) {
  if (bytes.starts_with("\xFF\xFE")) {
    std::string_view utf16 = bytes.substr(2);
    if (utf16.size() % 2 != 0) {
      int line = 1;
      for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
        line += utf16[i] == '\n' && utf16[i + 1] == 0;
      }
      return Status::Error(kOsRegistryCorrupt, "registry store " + file_name + " line " +
                                                   std::to_string(line) +
                                                   ": not UTF-16 (the file ends in half a "
                                                   "character)");
    }
    return Parser(Utf16ToWtf8(utf16), file_name, tree).Parse();
  }
  return Parser(bytes, file_name, tree).Parse();
}

std::string FormatRegFile(const RegTree& tree) {
  const bool unicode = HoldsUnicode(tree.local_machine) || HoldsUnicode(tree.current_user);
  // The header is followed by a blank line, and HKEY_LOCAL_MACHINE is written before
  // HKEY_CURRENT_USER.
  std::string out = std::string(unicode ? kRegFileUnicodeHeader : kRegFileHeader) + "\n\n";
  const Writer writer(unicode);
  writer.AppendRoot(tree.local_machine, kLocalMachineName, &out);
  writer.AppendRoot(tree.current_user, kCurrentUserName, &out);
  return unicode ? Utf16File(out) : out;
}

}  // namespace platform
