/*
 * Windows side of process handling. ModulePath gives the program's own file. StartProcess launches
 * a program and stores its process and thread handles as integers in Process, where -1 means no
 * handle. Wait blocks until the process ends, then Close releases both handles.
 */
#include "platform/process.h"

#include <windows.h>

#include "platform/win32/error_map.h"

namespace platform {
namespace {

HANDLE AsHandle(intptr_t value) { return reinterpret_cast<HANDLE>(value); }

}  // namespace

Status ModulePath(std::string* path) {
  char buffer[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  if (length == 0) return WindowsStatus("Cannot find the program's own file", GetLastError());
  // GetModuleFileNameA returns the buffer size when it truncates, so a result that fills the
  // buffer is treated as too long.
  if (length >= MAX_PATH) {
    return Status::Error(kOsFilenameTooLong, "The program's own path is too long");
  }
  path->assign(buffer, length);
  return Status::Ok();
}

bool Process::started() const { return process_ != -1; }

Status Process::Wait() {
  if (!started()) return Status::Error(kOsInvalidHandle, "No process to wait for");
  if (WaitForSingleObject(AsHandle(process_), INFINITE) == WAIT_FAILED) {
    return WindowsStatus("Cannot wait for a process", GetLastError());
  }
  Close();
  return Status::Ok();
}

void Process::Close() {
  // Each handle is closed at most once, because both fields are set to -1 afterwards.
  if (process_ != -1) CloseHandle(AsHandle(process_));
  if (thread_ != -1) CloseHandle(AsHandle(thread_));
  process_ = -1;
  thread_ = -1;
}

Status StartProcess(const ProcessStart& start, Process* process) {
  std::string command_text = start.command_text;  // CreateProcessA may write into it
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  // Handles are not inherited, and the child gets this process's environment and current folder
  // because both arguments are null.
  if (!CreateProcessA(start.program.c_str(), command_text.data(), nullptr, nullptr,
                      /*bInheritHandles=*/FALSE,
                      /*dwCreationFlags=*/0, nullptr, nullptr, &startup, &started)) {
    return WindowsStatus("Cannot start " + start.program, GetLastError());
  }
  *process = Process();
  process->process_ = reinterpret_cast<intptr_t>(started.hProcess);
  process->thread_ = reinterpret_cast<intptr_t>(started.hThread);
  return Status::Ok();
}

}  // namespace platform
