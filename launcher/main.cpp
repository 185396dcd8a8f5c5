// The program orbenta: its arguments, then the start-up.
#include <string>
#include <vector>

#include "launcher/command_line.h"
#include "launcher/startup.h"
#include "platform/this_process.h"

// Prefers the platform's raw command line, split by ArgumentsFromCommandLine; without one, it uses
// argv minus the program name.
int main(int argc, char** argv) {
  const std::optional<std::string> command_line = platform::CommandLine();
  const std::vector<std::string> arguments =
      command_line ? launcher::ArgumentsFromCommandLine(*command_line)
                   : launcher::ArgumentsFromList(std::vector<std::string>(argv + 1, argv + argc));
  return launcher::RunOrbenta(arguments);
}
