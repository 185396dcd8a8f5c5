#include "platform/posix/reg_name_index.h"

#include <utility>

#include "platform/text_rules.h"

namespace platform {

uint32_t RegNameIndex::Hash(std::string_view name, std::string_view utf16_name) {
  // FNV-1a over the bytes with ASCII letters in upper case (a UTF-16 name's
  // ASCII units compare the same way), each part closed by a byte that no
  // folded letter is.
  uint32_t hash = 2166136261u;
  for (std::string_view part : {name, utf16_name}) {
    for (char c : part) {
      hash = (hash ^ AsciiUpperUnit(static_cast<unsigned char>(c))) * 16777619u;
    }
    hash = (hash ^ 0xFFu) * 16777619u;
  }
  return hash;
}

void RegNameIndex::Add(uint32_t hash, std::size_t position) {
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  Place({hash, static_cast<uint32_t>(position)});
  ++count_;
}

void RegNameIndex::Clear() {
  slots_.clear();
  count_ = 0;
}

void RegNameIndex::Place(Slot slot) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = slot.hash & mask;
  while (slots_[i].position != kEmpty) i = (i + 1) & mask;
  slots_[i] = slot;
}

void RegNameIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 8 : old.size() * 2, Slot{0, kEmpty});
  for (const Slot& slot : old) {
    if (slot.position != kEmpty) Place(slot);
  }
}

}  // namespace platform
