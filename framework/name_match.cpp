#include "framework/name_match.h"

#include <string>
#include <string_view>

namespace kv {
namespace {

bool IsLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// rt::Trimmed as a view, so that a comparison allocates nothing.
std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && IsLeadingSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// rt::TextEquals of the two texts upper-cased.
bool UpperEquals(std::string_view stored, std::string_view wanted, rt::Equality equality) {
  if (equality == rt::Equality::kExact ? stored.size() != wanted.size()
                                       : stored.size() < wanted.size()) {
    return false;
  }
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (Upper(stored[i]) != Upper(wanted[i])) return false;
  }
  return true;
}

// The text of `value`; for a value that is not a text, the argument error is
// raised and its answer kept in `kept`, as the accessor's own substitute is
// overwritten by the next one.
std::string_view TextOf(const rt::Value& value, std::string* kept) {
  if (value.is_text()) return value.text();
  *kept = value.text();
  return *kept;
}

}  // namespace

bool NameMatches(const rt::Value& stored, const rt::Value& wanted, NameRule rule) {
  if (rule.form == NameForm::kAsStored) return rt::ValuesEqual(stored, wanted, rule.equality);
  std::string stored_kept;
  std::string wanted_kept;
  std::string_view stored_text = TextOf(stored, &stored_kept);
  std::string_view wanted_text = TextOf(wanted, &wanted_kept);
  switch (rule.form) {
    case NameForm::kUpper: return UpperEquals(stored_text, wanted_text, rule.equality);
    case NameForm::kTrimmed:
      return rt::TextEquals(TrimmedView(stored_text), TrimmedView(wanted_text), rule.equality);
    case NameForm::kTrimmedUpper:
      return UpperEquals(TrimmedView(stored_text), TrimmedView(wanted_text), rule.equality);
    case NameForm::kAsStored: break;
  }
  return false;
}

bool OfServer(const rt::Value& row, const rt::Value* server) {
  return server == kAnyServer || rt::ValuesEqual(row.At(1), *server, rt::Equality::kExact);
}

size_t FindNamed(const rt::Value& rows, int name_cell, const rt::Value& wanted, NameRule rule,
                 Pick pick, const rt::Value* server) {
  return FindRow(rows, pick, [&](const rt::Value& row) {
    return OfServer(row, server) && NameMatches(row.At(name_cell), wanted, rule);
  });
}

}  // namespace kv
