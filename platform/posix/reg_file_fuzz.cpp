// Any bytes as a store file: parsing never crashes, and whatever parses is
// written back as text that parses to the same text again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/posix/reg_file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::RegTree tree;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!platform::ParseRegFile(bytes, "fuzz.reg", &tree).ok()) return 0;
  std::string text = platform::FormatRegFile(tree);
  platform::RegTree again;
  if (!platform::ParseRegFile(text, "fuzz.reg", &again).ok()) __builtin_trap();
  if (platform::FormatRegFile(again) != text) __builtin_trap();
  return 0;
}
