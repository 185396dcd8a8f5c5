#include "platform/self_deletion.h"

#include <windows.h>

#include "platform/win32/error_map.h"

namespace platform {

Status StartSelfDeletion(const std::string& own_path) {
  char shell[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("COMSPEC", shell, MAX_PATH);
  if (length == 0) return WindowsStatus("Cannot find the command shell", GetLastError());
  if (length >= MAX_PATH) {
    return Status::Error(kOsFilenameTooLong, "The command shell's path is too long");
  }
  std::string command = std::string(shell) + " /c del \"" + own_path + "\"";

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION started = {};
  if (!CreateProcessA(shell, command.data(), nullptr, nullptr, /*bInheritHandles=*/FALSE,
                      CREATE_SUSPENDED, nullptr, nullptr, &startup, &started)) {
    return WindowsStatus("Cannot start the command shell", GetLastError());
  }
  // The shell runs at idle priority while this process runs at high
  // priority, so its "del" comes after this process has ended and freed its
  // file. Both handles stay open until this process ends.
  SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
  SetFileAttributesA(own_path.c_str(), FILE_ATTRIBUTE_NORMAL);
  SetPriorityClass(started.hProcess, IDLE_PRIORITY_CLASS);
  ResumeThread(started.hThread);
  return Status::Ok();
}

}  // namespace platform
