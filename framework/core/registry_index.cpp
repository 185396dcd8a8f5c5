#include "framework/core/registry_index.h"

#include "framework/core/layout.h"
#include "platform/text_rules.h"
#include "runtime/compare.h"

namespace kv {
namespace {

// The address in `form`, into `out`, reusing its storage: a lookup runs on
// every call by address and should not allocate.
void Normalise(std::string_view address, AddressForm form, std::string* out) {
  out->assign(form == AddressForm::kTrimmedUpper ? platform::TrimmedView(address) : address);
  platform::UpperCase(out);
}

// The walk's test of one row, with the walk's errors: a row that is not an
// array, a server cell of another type than the server, an address that is
// not a text.
bool RowMatches(const rt::Value& row, const rt::Value& server, std::string_view key,
                AddressForm form) {
  if (!rt::ValuesEqual(row.At(code_row::kServer), server, rt::Equality::kExact)) return false;
  std::string row_key;
  Normalise(row.At(code_row::kAddress).text(), form, &row_key);
  return row_key == key;
}

// -0 and 0 are one server.
double ServerKey(double server) { return server == 0 ? 0.0 : server; }

}  // namespace

size_t WalkFind(const rt::Value& table, const rt::Value& server, std::string_view address,
                AddressForm form, size_t first) {
  std::string key;
  Normalise(address, form, &key);
  for (size_t number = first; number <= table.Len(); ++number) {
    if (RowMatches(table.At(number), server, key, form)) return number;
  }
  return 0;
}

RegistryIndex::RegistryIndex(const VarName& table, AddressForm form)
    : form_(form),
      watch_(table, rt::CellBit(code_row::kServer) | rt::CellBit(code_row::kAddress)) {}

size_t RegistryIndex::Find(const rt::Value& table, const rt::Value& server,
                           std::string_view address) {
  // A table that is not an array raises the walk's error.
  if (!server.is_number() || !table.is_array()) return WalkFind(table, server, address, form_);
  CatchUp(table);
  const double server_key = ServerKey(server.number());
  if (memo_valid_ && memo_server_ == server_key && memo_address_ == address) return memo_row_;
  if (last_map_ == nullptr || last_server_ != server_key) {
    const auto by_server = first_row_.find(server_key);
    last_map_ = by_server == first_row_.end() ? nullptr : &by_server->second;
    last_server_ = server_key;
  }
  Normalise(address, form_, &key_);
  size_t found = 0;
  if (last_map_ != nullptr) {
    if (const auto row = last_map_->find(std::string_view(key_)); row != last_map_->end()) {
      found = row->second;
    }
  }
  for (size_t number : unkeyed_rows_) {
    if (found != 0 && number > found) break;
    if (RowMatches(table.At(number), server, key_, form_)) return number;
  }
  if (unkeyed_rows_.empty()) {
    memo_valid_ = true;
    memo_server_ = server_key;
    memo_address_.assign(address);
    memo_row_ = found;
  }
  return found;
}

void RegistryIndex::CatchUp(const rt::Value& table) {
  const auto forget = [this] {
    first_row_.clear();
    unkeyed_rows_.clear();
    last_map_ = nullptr;
  };
  const auto take = [this](const rt::Value& row, size_t number) { Take(row, number); };
  if (watch_.CatchUp(table, forget, take)) memo_valid_ = false;
}

void RegistryIndex::Take(const rt::Value& row, size_t number) {
  watch_.Watch(row);
  if (!row.is_array() || row.Len() < code_row::kCellCount ||
      !row.At(code_row::kServer).is_number() || !row.At(code_row::kAddress).is_text()) {
    unkeyed_rows_.push_back(number);
    return;
  }
  std::string key;
  Normalise(row.At(code_row::kAddress).text(), form_, &key);
  const double server_key = ServerKey(row.At(code_row::kServer).number());
  first_row_[server_key].try_emplace(std::move(key), number);
  // A server seen for the first time now has a map where there was none.
  if (server_key == last_server_) last_map_ = nullptr;
}

}  // namespace kv
