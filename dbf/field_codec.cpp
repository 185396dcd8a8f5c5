/*
 * Converts between a field's raw bytes and run-time Values, picking the conversion from the
 * field's type letter. DecodeField reads exactly the field's length and always returns a Value:
 * blank or unreadable numbers become 0 and bad dates the empty date. EncodeField checks the
 * Value's type first and writes nothing on a mismatch; otherwise it fills every byte of the field
 * with the encoded value and blank padding.
 */
#include "dbf/field_codec.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "dbf/format.h"

namespace dbf {
namespace {

enum class Kind { kText, kNumber, kDate, kLogical };

// Any letter other than N, F, D or L falls to text, so types such as 'M' read and write as raw
// characters.
Kind KindOf(char type) {
  switch (type) {
    case 'N':
    case 'F':
      return Kind::kNumber;
    case 'D':
      return Kind::kDate;
    case 'L':
      return Kind::kLogical;
    default:
      return Kind::kText;
  }
}

// `bytes` without the blanks (byte 32 only) at either end, as numbers are
// padded in their fields.
std::string_view WithoutPadBlanks(std::string_view bytes) {
  size_t first = bytes.find_first_not_of(' ');
  // An all-blank field yields an empty view, which DecodeNumber reads as 0.
  if (first == std::string_view::npos) return {};
  return bytes.substr(first, bytes.find_last_not_of(' ') - first + 1);
}

double DecodeNumber(std::string_view bytes) {
  std::string_view digits = WithoutPadBlanks(bytes);
  // std::from_chars rejects a leading '+', so it is dropped here; a '-' is parsed as the sign.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double number = 0;
  // On failure from_chars leaves number untouched, so "****" reads as 0; a readable prefix such as
  // "12" in "12ab" is still taken.
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return number;  // 0 when blank or unreadable
}

rt::Date DecodeDate(std::string_view bytes) {
  // Fewer than 8 bytes cannot hold YYYYMMDD, so the date is empty.
  if (bytes.size() < 8) return rt::Date();
  int parts[3] = {};
  const size_t widths[3] = {4, 2, 2};
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    auto [end, error] = std::from_chars(bytes.data() + at, bytes.data() + at + widths[i], parts[i]);
    // Each part must fill exactly its width: in "2026x109" the month "x1" fails, and eight blanks
    // fail at the year, both giving the empty date.
    if (error != std::errc() || end != bytes.data() + at + widths[i]) return rt::Date();
    at += widths[i];
  }
  return rt::Date::FromYmd(parts[0], parts[1], parts[2]);
}

void EncodeNumber(const Field& field, double number, uint8_t* bytes) {
  char text[400];
  auto [end, error] = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed,
                                    static_cast<int>(field.decimals));
  // A failed conversion takes the buffer's full size as its length, which sends it to the overflow
  // branch for any field narrower than the buffer.
  size_t length = error == std::errc() ? static_cast<size_t>(end - text) : sizeof text;
  // 12345 needs 5 characters in a width of 3, so the field becomes "***".
  if (length > field.length) {
    std::memset(bytes, '*', field.length);
    return;
  }
  // Right-aligned: 3.5 with 2 decimals is "3.50", so a width of 6 gets 2 leading blanks.
  size_t pad = field.length - length;
  std::memset(bytes, kBlank, pad);
  std::memcpy(bytes + pad, text, length);
}

void EncodeDate(const Field& field, rt::Date date, uint8_t* bytes) {
  std::memset(bytes, kBlank, field.length);
  // An empty date, or a field too short for 8 digits, stays all blank.
  if (date.empty() || field.length < 8) return;
  char text[16];
  int year = date.year(), month = date.month(), day = date.day();
  text[0] = static_cast<char>('0' + year / 1000 % 10);
  text[1] = static_cast<char>('0' + year / 100 % 10);
  text[2] = static_cast<char>('0' + year / 10 % 10);
  text[3] = static_cast<char>('0' + year % 10);
  text[4] = static_cast<char>('0' + month / 10);
  text[5] = static_cast<char>('0' + month % 10);
  text[6] = static_cast<char>('0' + day / 10);
  text[7] = static_cast<char>('0' + day % 10);
  std::memcpy(bytes, text, 8);
}

}  // namespace

rt::Value DecodeField(const Field& field, const uint8_t* bytes) {
  std::string_view raw(reinterpret_cast<const char*>(bytes), field.length);
  switch (KindOf(field.type)) {
    case Kind::kNumber:
      return rt::Value(DecodeNumber(raw));
    case Kind::kDate:
      return rt::Value(DecodeDate(raw));
    case Kind::kLogical: {
      // A zero-length logical field reads as false.
      char flag = raw.empty() ? ' ' : raw.front();
      return rt::Value(flag == 'T' || flag == 't' || flag == 'Y' || flag == 'y');
    }
    case Kind::kText:
      break;
  }
  return rt::Value(raw);
}

bool EncodeField(const Field& field, const rt::Value& value, uint8_t* bytes) {
  switch (KindOf(field.type)) {
    case Kind::kNumber:
      // Each type check returns before any byte is written, so a refused value leaves the field as
      // it was.
      if (!value.is_number()) return false;
      EncodeNumber(field, value.number(), bytes);
      return true;
    case Kind::kDate:
      if (!value.is_date()) return false;
      EncodeDate(field, value.date(), bytes);
      return true;
    case Kind::kLogical:
      if (!value.is_logical()) return false;
      std::memset(bytes, kBlank, field.length);
      if (field.length > 0) bytes[0] = value.logical() ? 'T' : 'F';
      return true;
    case Kind::kText:
      break;
  }
  if (!value.is_text()) return false;
  const std::string& text = value.text();
  // The text is cut or padded to the width: "abcdef" in 3 bytes is "abc", and "ab" in 5 is "ab"
  // plus 3 blanks.
  size_t copied = text.size() < field.length ? text.size() : field.length;
  std::memcpy(bytes, text.data(), copied);
  std::memset(bytes + copied, kBlank, field.length - copied);
  return true;
}

}  // namespace dbf
