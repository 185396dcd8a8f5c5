#include "uninstall/relaunch.h"

#include <string>

#include "platform/environment.h"
#include "platform/file_operations.h"
#include "platform/process.h"
#include "platform/short_path.h"
#include "platform/temp_folder.h"
#include "uninstall/paths.h"

namespace uninstall {
namespace {

using platform::Status;

// Temporary names carry a 16-bit number, 1 to FFFF, as GetTempFileNameA's.
constexpr uint32_t kUniqueNumbers = 0x10000;

constexpr char kRetryElsewhere[] =
    ". Set the temporary folder to an existing folder with a shorter path, then retry";

std::string ShortOrAsIs(std::string path) {
  // A path that cannot be converted stays as it is.
  platform::IgnoreFailure(platform::ToShortPath(&path));
  return path;
}

Status Failure(const Status& cause, const std::string& text) {
  return Status::Error(cause.os_code(), text);
}

// Copies `program` to a fresh name in `folder` (whose short form is
// `short_folder`) and puts its path in *copy.
Status MakeTemporaryCopy(const std::string& program, const std::string& folder,
                         const std::string& short_folder, uint32_t seed, std::string* copy) {
  const std::string cannot =
      "no copy of the uninstaller can be made in the temporary folder \"" + folder + "\"";
  for (uint32_t attempt = 0; attempt < kUniqueNumbers; ++attempt) {
    const uint32_t unique = (seed + attempt) % kUniqueNumbers;
    if (unique == 0) continue;
    const std::string name = platform::TemporaryName("", "pel", unique, ".exe");
    if (!JoinPath(folder, name) || !JoinPath(short_folder, name)) {
      return Status::Error(
          platform::kOsFilenameTooLong,
          cannot + " (its path would be longer than 259 characters)" + kRetryElsewhere);
    }
    const Status copied = platform::CopyFileExclusive(program, folder + name);
    if (copied.ok()) {
      *copy = folder + name;
      return Status::Ok();
    }
    if (copied.os_code() != platform::kOsFileExists &&
        copied.os_code() != platform::kOsAlreadyExists) {
      return Failure(copied, cannot + " (" + copied.message() + ")" + kRetryElsewhere);
    }
  }
  return Status::Error(platform::kOsFileExists,
                       cannot +
                           " (every name pel1.exe to pelFFFF.exe is taken). Remove the "
                           "files pel*.exe there, then retry");
}

}  // namespace

bool IsTemporaryCopy() {
  // A copy that Relaunch started never hands over again, whatever the
  // comparison below would say: that is what keeps a chain of copies from
  // starting when the two folders cannot be brought to one form.
  if (platform::TakeEnvironmentVariable(kTemporaryCopyMark)) return true;
  std::string temporary;
  std::string program;
  if (!platform::TemporaryFolder(&temporary).ok() || !platform::ModulePath(&program).ok()) {
    return false;
  }
  return EqualIgnoringCase(ShortOrAsIs(temporary), ShortOrAsIs(FolderOf(program)));
}

Status Relaunch(uint32_t seed) {
  std::string program;
  Status status = platform::ModulePath(&program);
  if (!status.ok()) {
    return Failure(status, "the uninstaller cannot find its own file (" + status.message() + ")");
  }
  std::string temporary;
  status = platform::TemporaryFolder(&temporary);
  if (!status.ok()) {
    return Failure(status, "the temporary folder cannot be found (" + status.message() + ")");
  }
  if (!platform::IsFullPath(temporary)) {
    return Status::Error(platform::kOsInvalidName,
                         "the temporary folder \"" + temporary +
                             "\" is not a full path. Set the temporary folder to a full path, "
                             "then retry");
  }
  // The copy recognises itself by its folder's short form: one that cannot
  // be formed would make it hand over in turn.
  std::string short_folder = temporary;
  status = platform::ToShortPath(&short_folder);
  if (!status.ok()) {
    return Failure(status, "no copy of the uninstaller can be made in the temporary folder \"" +
                               temporary + "\" (" + status.message() + ")" + kRetryElsewhere);
  }
  std::string copy;
  status = MakeTemporaryCopy(program, temporary, short_folder, seed, &copy);
  if (!status.ok()) return status;

  platform::ProcessStart start;
  start.program = copy;
  start.command_text = "\"" + copy + "\"";
  platform::Process process;
  status = platform::SetEnvironmentVariableTo(kTemporaryCopyMark, "1");
  if (status.ok()) status = platform::StartProcess(start, &process);
  platform::TakeEnvironmentVariable(kTemporaryCopyMark);
  process.Close();
  if (!status.ok()) {
    // The copy that did not start is tidied away; the start failure is what
    // the user needs to hear.
    platform::IgnoreFailure(platform::RemoveFile(copy));
    return Failure(status,
                   "its copy in the temporary folder cannot be started (" + status.message() + ")");
  }
  return Status::Ok();
}

}  // namespace uninstall
