// Opening a file as the desktop would on a double-click.
#ifndef ORBENTA_KIT_GTK_EXECUTE_H_
#define ORBENTA_KIT_GTK_EXECUTE_H_

#include <string>

namespace kit::gtk {

// How OpenFile handed a file on.
enum class Opened { kStartedProgram, kDefaultHandler, kFailed };

// Opens `file`, resolved against the current folder: a regular file with an
// executable bit is started as a program, with no arguments and the current
// folder as its own; anything else goes to the desktop's default handler for
// its type. Returns at once without waiting for either.
Opened OpenFile(const std::string& file);

}  // namespace kit::gtk

#endif  // ORBENTA_KIT_GTK_EXECUTE_H_
