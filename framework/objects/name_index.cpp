#include "framework/objects/name_index.h"

#include <functional>

#include "platform/text_rules.h"

namespace kv {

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
  const uint64_t key = HashOf(server.number(), key_);
  size_t found = 0;
  if (!slots_.empty()) {
    const size_t mask = slots_.size() - 1;
    for (size_t at = key & mask; slots_[at].row != 0; at = (at + 1) & mask) {
      if (slots_[at].key != key) continue;
      // Rows with this hash begin here; the first holds the key unless
      // another key shares the hash, which only the walk can sort out.
      const rt::Value& row = rows.At(slots_[at].row);
      Key(row.At(static_cast<size_t>(name_cell_)).text(), &row_key_);
      if (row.At(1).number() != server.number() ||
          (rule_ == Rule::kTrimmedUpperExact ? row_key_ != key_ : !row_key_.starts_with(key_))) {
        return FindNamed(rows, name_cell_, wanted, rule, Pick::kFirst, &server);
      }
      found = slots_[at].row;
      break;
    }
  }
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

void NameIndex::CatchUp(const rt::Value& rows) {
  const auto forget = [this] {
    slots_.clear();
    used_ = 0;
    unkeyed_rows_.clear();
  };
  watch_.CatchUp(rows, forget, [this](const rt::Value& row, size_t number) { Take(row, number); });
}

void NameIndex::Take(const rt::Value& row, size_t number) {
  const size_t name_cell = static_cast<size_t>(name_cell_);
  if (!row.is_array() || row.Len() < name_cell || !row.At(1).is_number() ||
      !row.At(name_cell).is_text()) {
    unkeyed_rows_.push_back(number);
    return;
  }
  watch_.Watch(row);
  const double server = row.At(1).number();
  Key(row.At(name_cell).text(), &row_key_);
  if (rule_ == Rule::kTrimmedUpperExact) {
    Insert(HashOf(server, row_key_), number);
    return;
  }
  // The stored name begins with the wanted one: every beginning of it, the
  // empty one too, finds the row.
  const std::string_view name = row_key_;
  for (size_t length = 0; length <= name.size(); ++length) {
    Insert(HashOf(server, name.substr(0, length)), number);
  }
}

void NameIndex::Insert(uint64_t key, size_t row) {
  if (2 * (used_ + 1) > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  size_t at = key & mask;
  for (; slots_[at].row != 0; at = (at + 1) & mask) {
    if (slots_[at].key == key) return;
  }
  slots_[at] = {key, row};
  ++used_;
}

void NameIndex::Grow() {
  std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
  old.swap(slots_);
  used_ = 0;
  // Each key is in the table once, so the order of reinserting keeps every
  // key's first row.
  for (const Slot& slot : old) {
    if (slot.row != 0) Insert(slot.key, slot.row);
  }
}

void NameIndex::Key(std::string_view name, std::string* key) const {
  key->assign(platform::TrimmedView(name));
  if (rule_ == Rule::kTrimmedUpperExact) platform::UpperCase(key);
}

uint64_t NameIndex::HashOf(double server, std::string_view name) {
  const double server_key = server == 0 ? 0.0 : server;  // -0 and 0 are one server
  const uint64_t name_hash = std::hash<std::string_view>()(name);
  return name_hash ^ (std::hash<double>()(server_key) + 0x9e3779b97f4a7c15u + (name_hash << 6) +
                      (name_hash >> 2));
}

}  // namespace kv
