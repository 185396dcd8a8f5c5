// Opening a file as the desktop would on a double-click.
#ifndef ORBENTA_KIT_GTK_EXECUTE_H_
#define ORBENTA_KIT_GTK_EXECUTE_H_

#include <string>

namespace kit::gtk {

// How OpenFile handed a file on.
enum class Opened { kStartedProgram, kDefaultHandler, kNotFound, kFailed };

// Opens `file`, resolved against `folder` ("" for the current folder): a
// regular file with an executable bit is started as a program in the current
// folder, with `parameters` split as a shell would split them ("" for none);
// anything else goes to the desktop's default handler for its type, and
// `parameters` are not used. Returns at once without waiting for either.
Opened OpenFile(const std::string& file, const std::string& folder = "",
                const std::string& parameters = "");

}  // namespace kit::gtk

#endif  // ORBENTA_KIT_GTK_EXECUTE_H_
