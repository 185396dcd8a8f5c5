/*
 * A detached thread checks every 100 ms for a visible window titled "Runtime Error". It reads that
 * window's text control into a 4096-byte buffer, writes the title, a line feed and the text to the
 * path, and then ends.
 */
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>

#include "tests/errors/box_text_probe.h"

namespace {

// The static control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

void Probe(std::string path) {
  for (;;) {
    if (HWND box = FindWindowA(nullptr, "Runtime Error"); box != nullptr && IsWindowVisible(box)) {
      char text[4096] = {};
      GetDlgItemTextA(box, kMessageBoxTextId, text, sizeof text);
      if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fprintf(out, "Runtime Error\n%s", text);
        std::fclose(out);
      }
      return;
    }
    Sleep(100);
  }
}

}  // namespace

// The path is copied into a std::string, so the caller's buffer need not outlive the thread.
void StartBoxTextProbe(const char* path) { std::thread(Probe, std::string(path)).detach(); }
