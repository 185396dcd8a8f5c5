#include "platform/posix/reg_tree.h"

#include <algorithm>
#include <utility>

#include "platform/text_rules.h"

namespace platform {

int CompareRegNames(std::string_view a, std::string_view b) { return CompareIgnoringCase(a, b); }

int CompareUtf16RegNames(std::string_view a, std::string_view b) {
  auto unit = [](std::string_view text, std::size_t i) {
    unsigned value = static_cast<unsigned char>(text[i]);
    if (i + 1 < text.size())
      value |= static_cast<unsigned>(static_cast<unsigned char>(text[i + 1])) << 8;
    return value >= 'a' && value <= 'z' ? value - ('a' - 'A') : value;
  };
  for (std::size_t i = 0; i < a.size() && i < b.size(); i += 2) {
    unsigned x = unit(a, i);
    unsigned y = unit(b, i);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

namespace {

int CompareKeyName(const RegTreeKey& key, std::string_view name, std::string_view utf16_name) {
  int order = CompareRegNames(key.name(), name);
  return order != 0 ? order : CompareUtf16RegNames(key.utf16_name(), utf16_name);
}

auto LowerBound(const std::vector<std::unique_ptr<RegTreeKey>>& keys, std::string_view name,
                std::string_view utf16_name) {
  return std::lower_bound(
      keys.begin(), keys.end(), name,
      [utf16_name](const std::unique_ptr<RegTreeKey>& key, std::string_view wanted) {
        return CompareKeyName(*key, wanted, utf16_name) < 0;
      });
}

}  // namespace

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
  return *this;
}

RegTreeKey* RegTreeKey::FindSubkey(std::string_view name, std::string_view utf16_name) const {
  auto it = LowerBound(subkeys_, name, utf16_name);
  return it != subkeys_.end() && CompareKeyName(**it, name, utf16_name) == 0 ? it->get() : nullptr;
}

RegTreeKey& RegTreeKey::AddSubkey(std::string_view name, std::string_view utf16_name) {
  auto it = LowerBound(subkeys_, name, utf16_name);
  if (it != subkeys_.end() && CompareKeyName(**it, name, utf16_name) == 0) return **it;
  return **subkeys_.insert(
      it, std::make_unique<RegTreeKey>(std::string(name), std::string(utf16_name)));
}

bool RegTreeKey::RemoveSubkey(std::string_view name) {
  auto it = LowerBound(subkeys_, name, {});
  if (it == subkeys_.end() || CompareKeyName(**it, name, {}) != 0) return false;
  subkeys_.erase(it);
  return true;
}

const RegValue* RegTreeKey::FindValue(std::string_view name, std::string_view utf16_name) const {
  const std::size_t at = value_index_.Find(values_, name, utf16_name);
  return at == RegValueIndex::kNone ? nullptr : &values_[at];
}

void RegTreeKey::SetValue(RegValue value) {
  const std::size_t at = value_index_.Find(values_, value.name, value.utf16_name);
  if (at != RegValueIndex::kNone) {
    // The name keeps the spelling it was first given.
    RegValue& existing = values_[at];
    existing.type = value.type;
    existing.data = std::move(value.data);
    existing.utf16_data = std::move(value.utf16_data);
    return;
  }
  values_.push_back(std::move(value));
  value_index_.Add(values_, values_.size() - 1);
}

bool RegTreeKey::RemoveValue(std::string_view name) {
  const std::size_t at = value_index_.Find(values_, name, {});
  if (at == RegValueIndex::kNone) return false;
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(at));
  value_index_.Rebuild(values_);
  return true;
}

RegTreeKey* RegTree::Root(RegKey key) {
  if (key == kHkeyLocalMachine) return &local_machine;
  if (key == kHkeyCurrentUser) return &current_user;
  return nullptr;
}

}  // namespace platform
