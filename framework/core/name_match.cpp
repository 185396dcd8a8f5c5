#include "framework/core/name_match.h"

#include <string>
#include <string_view>

#include "platform/text_rules.h"

namespace kv {
namespace {

// rt::TextEquals of the two texts upper-cased.
bool UpperEquals(std::string_view stored, std::string_view wanted, rt::Equality equality) {
  return equality == rt::Equality::kExact ? platform::EqualIgnoringCase(stored, wanted)
                                          : platform::StartsWithIgnoringCase(stored, wanted);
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
  if (rule.form == NameForm::kTrimmed || rule.form == NameForm::kTrimmedUpper) {
    stored_text = platform::TrimmedView(stored_text);
    wanted_text = platform::TrimmedView(wanted_text);
  }
  switch (rule.form) {
    case NameForm::kUpper:
    case NameForm::kTrimmedUpper:
      return UpperEquals(stored_text, wanted_text, rule.equality);
    case NameForm::kTrimmed:
      return rt::TextEquals(stored_text, wanted_text, rule.equality);
    case NameForm::kAsStored:
      break;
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
