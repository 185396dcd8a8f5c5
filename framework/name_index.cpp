/*
 * Finds the first row of a server whose name cell matches a wanted name, using maps built from the
 * table row by row. For each server, a map sends a name key to the first row with that key. Rows
 * that cannot be keyed are listed apart and matched directly. CatchUp only adds rows after plain
 * appends and rebuilds after any other change. A table that is not an array, a server that is not
 * a number, or a wanted name that is not a text goes to FindNamed instead.
 */
#include "framework/name_index.h"

#include "platform/text_rules.h"

namespace kv {
namespace {

// -0 and 0 are one server.
double ServerKey(double server) { return server == 0 ? 0.0 : server; }

}  // namespace

size_t NameIndex::Find(const rt::Value& rows, const rt::Value& server, const rt::Value& wanted) {
  const NameRule rule = name_rule();
  if (!rows.is_array()) return FindNamed(rows, name_cell_, wanted, rule, Pick::kFirst, &server);
  // Also before a lookup that walks, so that the watch sees every state of
  // the table it is asked about.
  CatchUp(rows);
  if (!server.is_number() || !wanted.is_text()) {
    return FindNamed(rows, name_cell_, wanted, rule, Pick::kFirst, &server);
  }
  Key(wanted.text(), &key_);
  size_t found = 0;
  if (const auto by_server = first_row_.find(ServerKey(server.number()));
      by_server != first_row_.end()) {
    if (const auto row = by_server->second.find(std::string_view(key_));
        row != by_server->second.end()) {
      found = row->second;
    }
  }
  // unkeyed_rows_ rises, because rows are taken in order. Example: keyed hit 7 and unkeyed {3, 9}:
  // row 3 is checked and returned if it matches; 9 is past 7, so 7 is returned. This matches
  // FindNamed's first pick.
  for (size_t number : unkeyed_rows_) {
    if (found != 0 && number > found) break;
    const rt::Value& row = rows.At(number);
    if (OfServer(row, &server) && NameMatches(row.At(name_cell_), wanted, rule)) return number;
  }
  return found;
}

NameRule NameIndex::name_rule() const {
  return rule_ == Rule::kTrimmedUpperExact ? kExactTrimmedUpper : kPrefixTrimmed;
}

// rows_seen is read before Check, because after an append only the rows beyond it are new.
void NameIndex::CatchUp(const rt::Value& rows) {
  size_t taken = watch_.rows_seen();
  switch (watch_.Check(rows)) {
    case TableWatch::Change::kNone:
      return;
    case TableWatch::Change::kAppended:
      break;
    case TableWatch::Change::kOther:
      // Any change other than an append rebuilds the maps from the first row.
      taken = 0;
      first_row_.clear();
      unkeyed_rows_.clear();
      break;
  }
  const size_t length = rows.Len();
  // Row numbers start at 1, so table position taken+1 is the row number.
  for (; taken < length; ++taken) Take(rows.At(taken + 1), taken + 1);
  watch_.Seen(rows);
}

void NameIndex::Take(const rt::Value& row, size_t number) {
  const size_t name_cell = static_cast<size_t>(name_cell_);
  // A row is keyed only if it is an array long enough to hold the name cell, with a number in cell
  // 1 and a text name. Other rows are listed to be matched directly on each Find.
  if (!row.is_array() || row.Len() < name_cell || !row.At(1).is_number() ||
      !row.At(name_cell).is_text()) {
    unkeyed_rows_.push_back(number);
    return;
  }
  // Only keyed rows are watched, because unkeyed rows are read afresh on every Find.
  watch_.Watch(row);
  // ServerKey files a row of server -0 under 0.
  NameMap& names = first_row_[ServerKey(row.At(1).number())];
  std::string key;
  Key(row.At(name_cell).text(), &key);
  if (rule_ == Rule::kTrimmedUpperExact) {
    // try_emplace keeps the earliest row, so a later duplicate name does not replace it.
    names.try_emplace(std::move(key), number);
    return;
  }
  // The stored name begins with the wanted one: every beginning of it, the
  // empty one too, finds the row.
  for (size_t length = 0; length <= key.size(); ++length) {
    // Example: key "AB" enters "", "A" and "AB", each keeping its first row.
    names.try_emplace(key.substr(0, length), number);
  }
}

void NameIndex::Key(std::string_view name, std::string* key) const {
  key->assign(platform::TrimmedView(name));
  // Upper-casing happens only for the exact rule, matching the forms that name_rule gives to the
  // fallback matcher.
  if (rule_ == Rule::kTrimmedUpperExact) platform::UpperCase(key);
}

}  // namespace kv
