#include "platform/posix/reg_tree.h"

#include <algorithm>
#include <utility>

#include "platform/text_rules.h"

namespace platform {

int CompareRegNames(std::string_view a, std::string_view b) { return CompareIgnoringCase(a, b); }

namespace {

auto LowerBound(const std::vector<std::unique_ptr<RegTreeKey>>& keys, std::string_view name) {
  return std::lower_bound(keys.begin(), keys.end(), name,
                          [](const std::unique_ptr<RegTreeKey>& key, std::string_view wanted) {
                            return CompareRegNames(key->name(), wanted) < 0;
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
  std::swap(values_, other.values_);
  std::swap(subkeys_, other.subkeys_);
  return *this;
}

RegTreeKey* RegTreeKey::FindSubkey(std::string_view name) const {
  auto it = LowerBound(subkeys_, name);
  return it != subkeys_.end() && CompareRegNames((*it)->name(), name) == 0 ? it->get() : nullptr;
}

RegTreeKey& RegTreeKey::AddSubkey(std::string_view name) {
  auto it = LowerBound(subkeys_, name);
  if (it != subkeys_.end() && CompareRegNames((*it)->name(), name) == 0) return **it;
  return **subkeys_.insert(it, std::make_unique<RegTreeKey>(std::string(name)));
}

bool RegTreeKey::RemoveSubkey(std::string_view name) {
  auto it = LowerBound(subkeys_, name);
  if (it == subkeys_.end() || CompareRegNames((*it)->name(), name) != 0) return false;
  subkeys_.erase(it);
  return true;
}

const RegValue* RegTreeKey::FindValue(std::string_view name) const {
  for (const RegValue& value : values_) {
    if (CompareRegNames(value.name, name) == 0) return &value;
  }
  return nullptr;
}

void RegTreeKey::SetValue(RegValue value) {
  for (RegValue& existing : values_) {
    if (CompareRegNames(existing.name, value.name) == 0) {
      existing.type = value.type;
      existing.data = std::move(value.data);
      return;
    }
  }
  values_.push_back(std::move(value));
}

bool RegTreeKey::RemoveValue(std::string_view name) {
  auto it = std::find_if(values_.begin(), values_.end(), [name](const RegValue& value) {
    return CompareRegNames(value.name, name) == 0;
  });
  if (it == values_.end()) return false;
  values_.erase(it);
  return true;
}

RegTreeKey* RegTree::Root(RegKey key) {
  if (key == kHkeyLocalMachine) return &local_machine;
  if (key == kHkeyCurrentUser) return &current_user;
  return nullptr;
}

}  // namespace platform
