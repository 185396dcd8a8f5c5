// The program's start-up, in order: every module makes its procedures known
// by name, the launcher's first, then the framework's and the error
// handler's; the error handler is installed (ERRORSYS, which makes a write
// past a file-size limit a failed write rather than a signal and
// initialises the window kit and the error-log path); the start-up procedure INIT_ORBENTA$ runs
// with the arguments; then the start procedure, the first one made known, runs with them.
#ifndef ORBENTA_LAUNCHER_STARTUP_H_
#define ORBENTA_LAUNCHER_STARTUP_H_

#include <string>
#include <vector>

namespace launcher {

// Runs the program with `arguments` (already split and without the reserved
// ones, see command_line.h). In the program it does not return: the process
// ends inside the window's life or in the error handler. It returns 0 only
// when the start procedure does (a window kit whose message loop ran out).
int RunOrbenta(const std::vector<std::string>& arguments);

}  // namespace launcher

#endif  // ORBENTA_LAUNCHER_STARTUP_H_
