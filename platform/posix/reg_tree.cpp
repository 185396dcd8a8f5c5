/*
 * Holds a registry key's values and subkeys, and finds either by name through a RegNameIndex that
 * maps a name's hash to a position in values_ or subkeys_. Appending adds one index entry.
 * Removing or sorting moves elements, so it rebuilds the whole index, and a position from the
 * index always names the right element. Subkeys are sorted lazily: AddSubkey only notes when an
 * addition breaks the order, and the const subkeys() accessor sorts and reindexes them. Two names
 * match only when both their ANSI and UTF-16 spellings compare equal.
 */
#include "platform/posix/reg_tree.h"

#include <algorithm>
#include <utility>

#include "platform/text_rules.h"

namespace platform {

int CompareRegNames(std::string_view a, std::string_view b) { return CompareIgnoringCase(a, b); }

// Reads each pair of bytes as a little-endian code unit folded by AsciiUpperUnit, and takes an odd
// last byte alone. When one name is a prefix of the other, the shorter sorts first: "A\0" against
// "A\0B\0" is equal at unit 0, so the result is -1.
int CompareUtf16RegNames(std::string_view a, std::string_view b) {
  auto unit = [](std::string_view text, std::size_t i) {
    unsigned value = static_cast<unsigned char>(text[i]);
    if (i + 1 < text.size())
      value |= static_cast<unsigned>(static_cast<unsigned char>(text[i + 1])) << 8;
    return AsciiUpperUnit(value);
  };
  for (std::size_t i = 0; i < a.size() && i < b.size(); i += 2) {
    unsigned x = unit(a, i);
    unsigned y = unit(b, i);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

namespace {

// The ANSI spelling decides first and the UTF-16 spelling only breaks ties, so two names that both
// show "?" in ANSI still get a fixed order.
int CompareKeyName(const RegTreeKey& key, std::string_view name, std::string_view utf16_name) {
  int order = CompareRegNames(key.name(), name);
  return order != 0 ? order : CompareUtf16RegNames(key.utf16_name(), utf16_name);
}

bool SameName(std::string_view a, std::string_view a16, std::string_view b, std::string_view b16) {
  return CompareRegNames(a, b) == 0 && CompareUtf16RegNames(a16, b16) == 0;
}

}  // namespace

// Each popped key's children go onto the pending list before that key dies. Its subkeys_ then
// holds only null pointers, and clearing it leaves its own destructor nothing to walk.
RegTreeKey::~RegTreeKey() {
  std::vector<std::unique_ptr<RegTreeKey>> pending = std::move(subkeys_);
  while (!pending.empty()) {
    std::unique_ptr<RegTreeKey> key = std::move(pending.back());
    pending.pop_back();
    for (std::unique_ptr<RegTreeKey>& subkey : key->subkeys_) pending.push_back(std::move(subkey));
    key->subkeys_.clear();
  }
}

RegTreeKey& RegTreeKey::operator=(RegTreeKey&& other) noexcept {
  // Swapping hands the old subtree to other's destructor, which is iterative.
  std::swap(name_, other.name_);
  std::swap(utf16_name_, other.utf16_name_);
  std::swap(values_, other.values_);
  std::swap(value_index_, other.value_index_);
  std::swap(subkeys_, other.subkeys_);
  std::swap(subkey_index_, other.subkey_index_);
  std::swap(subkeys_sorted_, other.subkeys_sorted_);
  return *this;
}

std::size_t RegTreeKey::FindValuePosition(std::string_view name,
                                          std::string_view utf16_name) const {
  return value_index_.Find(RegNameIndex::Hash(name, utf16_name), [&](std::size_t at) {
    return SameName(values_[at].name, values_[at].utf16_name, name, utf16_name);
  });
}

std::size_t RegTreeKey::FindSubkeyPosition(std::string_view name,
                                           std::string_view utf16_name) const {
  return subkey_index_.Find(RegNameIndex::Hash(name, utf16_name), [&](std::size_t at) {
    return SameName(subkeys_[at]->name(), subkeys_[at]->utf16_name(), name, utf16_name);
  });
}

void RegTreeKey::IndexValues() {
  value_index_.Clear();
  for (std::size_t at = 0; at < values_.size(); ++at) {
    value_index_.Add(RegNameIndex::Hash(values_[at].name, values_[at].utf16_name), at);
  }
}

void RegTreeKey::IndexSubkeys() const {
  subkey_index_.Clear();
  for (std::size_t at = 0; at < subkeys_.size(); ++at) {
    subkey_index_.Add(RegNameIndex::Hash(subkeys_[at]->name(), subkeys_[at]->utf16_name()), at);
  }
}

// Sorting moves subkeys to new positions, so the index is rebuilt before the flag is set. The
// members are mutable so that this const accessor can do both.
const std::vector<std::unique_ptr<RegTreeKey>>& RegTreeKey::subkeys() const {
  if (!subkeys_sorted_) {
    std::sort(subkeys_.begin(), subkeys_.end(),
              [](const std::unique_ptr<RegTreeKey>& a, const std::unique_ptr<RegTreeKey>& b) {
                return CompareKeyName(*a, b->name(), b->utf16_name()) < 0;
              });
    IndexSubkeys();
    subkeys_sorted_ = true;
  }
  return subkeys_;
}

RegTreeKey* RegTreeKey::FindSubkey(std::string_view name, std::string_view utf16_name) const {
  const std::size_t at = FindSubkeyPosition(name, utf16_name);
  return at == RegNameIndex::kNone ? nullptr : subkeys_[at].get();
}

RegTreeKey& RegTreeKey::AddSubkey(std::string_view name, std::string_view utf16_name) {
  // An existing match is returned as it is, so a name is never held twice and keeps its first
  // spelling.
  if (RegTreeKey* found = FindSubkey(name, utf16_name)) return *found;
  // A key added after the last one in order keeps them sorted, as a file
  // read in its own order does.
  if (!subkeys_.empty() && CompareKeyName(*subkeys_.back(), name, utf16_name) > 0) {
    subkeys_sorted_ = false;
  }
  subkeys_.push_back(std::make_unique<RegTreeKey>(std::string(name), std::string(utf16_name)));
  // Nothing moves until subkeys() sorts, so the new key's vector position stays valid in the index
  // even while the list is unsorted.
  subkey_index_.Add(RegNameIndex::Hash(name, utf16_name), subkeys_.size() - 1);
  return *subkeys_.back();
}

bool RegTreeKey::RemoveSubkey(std::string_view name) {
  // Looks up with no UTF-16 name, so only a subkey whose name has an ANSI form can be removed.
  const std::size_t at = FindSubkeyPosition(name, {});
  if (at == RegNameIndex::kNone) return false;
  subkeys_.erase(subkeys_.begin() + static_cast<std::ptrdiff_t>(at));
  // Erasing shifts every later subkey down one place, so the whole index is rebuilt.
  IndexSubkeys();
  return true;
}

const RegValue* RegTreeKey::FindValue(std::string_view name, std::string_view utf16_name) const {
  const std::size_t at = FindValuePosition(name, utf16_name);
  return at == RegNameIndex::kNone ? nullptr : &values_[at];
}

void RegTreeKey::SetValue(RegValue value) {
  const std::size_t at = FindValuePosition(value.name, value.utf16_name);
  if (at != RegNameIndex::kNone) {
    // The name keeps the spelling it was first given.
    RegValue& existing = values_[at];
    existing.type = value.type;
    existing.data = std::move(value.data);
    existing.utf16_data = std::move(value.utf16_data);
    return;
  }
  // The hash is taken while value still holds its name, before the move below leaves value's
  // strings unspecified.
  const uint32_t hash = RegNameIndex::Hash(value.name, value.utf16_name);
  values_.push_back(std::move(value));
  value_index_.Add(hash, values_.size() - 1);
}

bool RegTreeKey::RemoveValue(std::string_view name) {
  const std::size_t at = FindValuePosition(name, {});
  if (at == RegNameIndex::kNone) return false;
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(at));
  // Erasing shifts later positions down, so the index is rebuilt from scratch.
  IndexValues();
  return true;
}

RegTreeKey* RegTree::Root(RegKey key) {
  if (key == kHkeyLocalMachine) return &local_machine;
  if (key == kHkeyCurrentUser) return &current_user;
  return nullptr;
}

}  // namespace platform
