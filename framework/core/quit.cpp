#include "framework/core/quit.h"

#include <cstdio>
#include <cstdlib>

#include "dbf/engine.h"
#include "runtime/console.h"

namespace kv {

void Quit(std::initializer_list<std::string_view> lines) {
  // The lines first: closing a table may raise an error whose handler ends
  // the process itself.
  for (std::string_view line : lines) rt::ConsoleWriteLine(line);
  dbf::DefaultEngine().CloseAll();
  std::fflush(stdout);
  std::fflush(stderr);
  // No exit handlers: the quit may sit deep inside operations whose state
  // static destructors would tear down under them.
  std::_Exit(1);
}

}  // namespace kv
