// Stands in for the reader's plug-in uninstaller: writes the command line it
// was given to the file named by VELLUMEX_RECORD, then ends.
#include <windows.h>

#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char record[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("VELLUMEX_RECORD", record, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 2;
  HANDLE file =
      CreateFileA(record, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  const char* command = GetCommandLineA();
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, command, static_cast<DWORD>(std::strlen(command)), &written, nullptr);
  CloseHandle(file);
  return ok ? 0 : 4;
}
