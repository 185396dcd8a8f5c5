#include "uninstall/reader_files.h"

#include <optional>

#include "platform/file_operations.h"
#include "platform/process.h"
#include "uninstall/messages.h"
#include "uninstall/paths.h"

namespace uninstall {
namespace {

constexpr char kPluginUninstaller[] = "Vellumex.exe";

// Deleting is the test: Windows refuses to delete a running program's file.
bool RefusedAsInUse(const std::string& install_folder, const char* name) {
  const std::optional<std::string> path = JoinPath(install_folder, name);
  return path && platform::RemoveFile(*path).os_code() == platform::kOsAccessDenied;
}

void RemoveIfFits(const std::string& install_folder, const char* name) {
  if (const std::optional<std::string> path = JoinPath(install_folder, name)) {
    platform::RemoveFile(*path);
  }
}

}  // namespace

bool ReaderProgramInUse(const std::string& install_folder) {
  if (RefusedAsInUse(install_folder, "Pellow Reader.exe")) {
    ShowReaderInUse();
    return true;
  }
  if (RefusedAsInUse(install_folder, "Pellow Library.exe")) {
    ShowLibraryInUse();
    return true;
  }
  return false;
}

void DeleteReaderFiles(const std::string& install_folder) {
  for (const char* name :
       {"Uninstall.exe", "PellowCtrls.dll", "plpdfdll5.dll", "plpdfcjk.bin", "plpdfext1.dll"}) {
    RemoveIfFits(install_folder, name);
  }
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
    if (platform::StartProcess(start, &process).ok()) process.Wait();
  }
  if (program) platform::RemoveFile(*program);
}

void RemoveInstallFolder(const std::string& install_folder) {
  platform::RemoveEmptyFolder(install_folder);
}

}  // namespace uninstall
