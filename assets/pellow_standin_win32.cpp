// Stands in for the PDF reader in the sample folder: a small box that says it
// is a stand-in.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  MessageBoxA(nullptr, "PDF reader stand-in: the sample folder ships no real reader.", "PDF Reader",
              MB_OK | MB_ICONINFORMATION);
  return 0;
}
