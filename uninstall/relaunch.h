// The hand-over from a copy started anywhere to a copy in the temporary folder.
#ifndef ORBENTA_UNINSTALL_RELAUNCH_H_
#define ORBENTA_UNINSTALL_RELAUNCH_H_

#include <cstdint>
#include <string>

namespace uninstall {

// Whether this program runs from the temporary folder: both folders in
// their short form, compared without regard to letter case.
bool IsTemporaryCopy();

// Copies this program to a new file "pel" + hexadecimal number + ".exe" in
// the temporary folder and starts it without waiting. The file is created
// exclusively: a name that is taken (by anything, a planted link included)
// is skipped for the next number, starting from `seed`. Nothing is started
// when no copy could be made. Returns EXIT_HANDED_OVER.
int Relaunch(uint32_t seed);

}  // namespace uninstall

#endif  // ORBENTA_UNINSTALL_RELAUNCH_H_
