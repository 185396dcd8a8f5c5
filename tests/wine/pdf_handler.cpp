// A stand-in handler for ".pdf" documents in the test prefix: appends the
// document it was asked to open, as one line, to "opened.txt" beside itself.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string log(path, length);
  log.resize(log.find_last_of('\\') + 1);
  log += "opened.txt";
  std::FILE* out = std::fopen(log.c_str(), "ab");
  if (out == nullptr) return 1;
  std::fprintf(out, "%s\n", argc > 1 ? argv[1] : "");
  std::fclose(out);
  return 0;
}
