#include "uninstall/relaunch.h"

#include <optional>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/short_path.h"
#include "platform/temp_folder.h"
#include "uninstall/exit_codes.h"
#include "uninstall/paths.h"

namespace uninstall {
namespace {

// Temporary names carry a 16-bit number, 1 to FFFF, as GetTempFileNameA's.
constexpr uint32_t kUniqueNumbers = 0x10000;

std::string ShortOrAsIs(std::string path) {
  platform::ToShortPath(&path);  // a path that cannot be converted stays as it is
  return path;
}

// The path of a fresh copy of `program` in `folder`, or nothing.
std::optional<std::string> MakeTemporaryCopy(const std::string& program,
                                             const std::string& folder, uint32_t seed) {
  for (uint32_t attempt = 0; attempt < kUniqueNumbers; ++attempt) {
    const uint32_t unique = (seed + attempt) % kUniqueNumbers;
    if (unique == 0) continue;
    const std::string name = platform::TemporaryName(folder, "pel", unique, ".exe");
    if (name.size() > kMaxPathLength) return std::nullopt;
    const platform::Status copied = platform::CopyFileExclusive(program, name);
    if (copied.ok()) return name;
    if (copied.os_code() != platform::kOsFileExists &&
        copied.os_code() != platform::kOsAlreadyExists) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

bool IsTemporaryCopy() {
  std::string temporary;
  std::string program;
  if (!platform::TemporaryFolder(&temporary).ok() || !platform::ModulePath(&program).ok()) {
    return false;
  }
  return EqualIgnoringCase(ShortOrAsIs(temporary), ShortOrAsIs(FolderOf(program)));
}

int Relaunch(uint32_t seed) {
  std::string program;
  std::string temporary;
  if (!platform::ModulePath(&program).ok() || !platform::TemporaryFolder(&temporary).ok()) {
    return EXIT_HANDED_OVER;
  }
  const std::optional<std::string> copy = MakeTemporaryCopy(program, temporary, seed);
  if (!copy) return EXIT_HANDED_OVER;
  platform::ProcessStart start;
  start.program = *copy;
  start.command_text = "\"" + *copy + "\"";
  platform::Process process;
  platform::StartProcess(start, &process);
  process.Close();
  return EXIT_HANDED_OVER;
}

}  // namespace uninstall
