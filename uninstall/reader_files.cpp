#include "uninstall/reader_files.h"

#include <iterator>
#include <optional>
#include <vector>

#include "platform/file_operations.h"
#include "platform/process.h"
#include "uninstall/messages.h"
#include "uninstall/paths.h"

namespace uninstall {
namespace {

constexpr char kReaderProgram[] = "Pellow Reader.exe";
constexpr char kLibraryProgram[] = "Pellow Library.exe";
constexpr const char* kOtherFiles[] = {"Uninstall.exe", "PellowCtrls.dll", "plpdfdll5.dll",
                                       "plpdfcjk.bin", "plpdfext1.dll"};
constexpr char kPluginUninstaller[] = "Vellumex.exe";

// Deleting is the test: Windows refuses to delete a running program's file.
bool RefusedAsInUse(const std::string& install_folder, const char* name) {
  const std::optional<std::string> path = JoinPath(install_folder, name);
  return path && platform::RemoveFile(*path).os_code() == platform::kOsAccessDenied;
}

void RemoveIfFits(const std::string& install_folder, const char* name) {
  if (const std::optional<std::string> path = JoinPath(install_folder, name)) {
    // A file already gone, or one Windows keeps, is left as it is: the
    // uninstaller removes what it can and goes on.
    platform::IgnoreFailure(platform::RemoveFile(*path));
  }
}

}  // namespace

std::optional<std::string> FileWithTooLongPath(const std::string& install_folder) {
  // A path that cannot be held whole would leave its file behind without a
  // word: a running reader untested, a file undeleted, success reported.
  std::vector<const char*> names = {kReaderProgram, kLibraryProgram, kPluginUninstaller};
  names.insert(names.end(), std::begin(kOtherFiles), std::end(kOtherFiles));
  for (const char* name : names) {
    if (!JoinPath(install_folder, name)) return name;
  }
  return std::nullopt;
}

bool ReaderProgramInUse(const std::string& install_folder) {
  if (RefusedAsInUse(install_folder, kReaderProgram)) {
    ShowReaderInUse();
    return true;
  }
  if (RefusedAsInUse(install_folder, kLibraryProgram)) {
    ShowLibraryInUse();
    return true;
  }
  return false;
}

void DeleteReaderFiles(const std::string& install_folder) {
  for (const char* name : kOtherFiles) RemoveIfFits(install_folder, name);
}

void RunPluginUninstaller(const std::string& install_folder) {
  const std::optional<std::string> program = JoinPath(install_folder, kPluginUninstaller);
  // The plug-in uninstaller reads its command line unquoted, as its
  // installer's peer wrote it: "<folder>Vellumex.exe -p <folder>".
  const std::optional<std::string> command_text =
      program ? JoinPath(*program, " -p " + install_folder) : std::nullopt;
  if (command_text) {
    platform::ProcessStart start;
    start.program = *program;
    start.command_text = *command_text;
    start.arguments = {"-p", install_folder};
    platform::Process process;
    // The plug-in uninstaller's own outcome is its business; this one only
    // waits for it to end before deleting its file.
    if (platform::StartProcess(start, &process).ok()) platform::IgnoreFailure(process.Wait());
  }
  // Absent when the plug-in was never installed.
  if (program) platform::IgnoreFailure(platform::RemoveFile(*program));
}

void RemoveInstallFolder(const std::string& install_folder) {
  // A folder that still holds the user's own files stays.
  platform::IgnoreFailure(platform::RemoveEmptyFolder(install_folder));
}

}  // namespace uninstall
