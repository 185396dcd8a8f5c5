// The hand-over from a copy started anywhere to a copy in the temporary folder.
#ifndef ORBENTA_UNINSTALL_RELAUNCH_H_
#define ORBENTA_UNINSTALL_RELAUNCH_H_

#include <cstdint>

#include "platform/status.h"

namespace uninstall {

// The environment variable that marks the copy Relaunch starts.
inline constexpr char kTemporaryCopyMark[] = "ORB_UNINSTALL_TEMPORARY_COPY";

// Whether this program is the copy that does the work: it carries the mark
// of a copy that Relaunch started, or it runs from the temporary folder (both
// folders in their short form, compared without regard to letter case). The
// mark is removed from the environment here, so that the programs this one
// starts do not see it; call this once, first.
bool IsTemporaryCopy();

// Copies this program to a new file "pel" + hexadecimal number + ".exe" in
// the temporary folder and starts it, marked, without waiting. The file is
// created exclusively: a name that is taken (by anything, a planted link
// included) is skipped for the next number, starting from `seed`. Ok once the
// copy runs. Otherwise nothing runs and nothing is left behind, and the
// message says why, as a cause for ShowUninstallFailed: the temporary folder
// is not a full path or cannot be used, the copy's path would be longer than
// 259 characters as given or in its short form (the form the copy knows
// itself by), no name is free, or the copy could not be made or started.
platform::Status Relaunch(uint32_t seed);

}  // namespace uninstall

#endif  // ORBENTA_UNINSTALL_RELAUNCH_H_
