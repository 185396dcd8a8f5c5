// Deleting, copying and removing files and folders, as Windows does it, and
// asking whether a name exists.
//
// Paths are ANSI texts. The POSIX backend reads "\" as "/", so paths formed
// the Windows way ("folder\name", even "folder\\name") name the same files.
#ifndef ORBENTA_PLATFORM_FILE_OPERATIONS_H_
#define ORBENTA_PLATFORM_FILE_OPERATIONS_H_

#include <string>

#include "platform/status.h"

namespace platform {

// Whether `path` names a file the same way from every current folder: on
// POSIX it begins with "/" once "\" is read as "/" (so "C:\Program Files\"
// does not); on Windows it begins with a drive letter, a colon and a
// separator, or with two separators (a network share).
bool IsFullPath(const std::string& path);

// Deletes the file at `path` (a link is deleted, not what it points to).
// Fails with kOsFileNotFound or kOsPathNotFound when there is none, and with
// kOsAccessDenied when Windows would refuse: the file is read-only, is a
// folder, or is in use. On POSIX read-only means the owner's write
// permission is off, and in use means that a process runs the file as its
// program, has it open, or has it mapped.
Status RemoveFile(const std::string& path);

// Removes the folder at `path` if it is empty; kOsDirNotEmpty otherwise.
Status RemoveEmptyFolder(const std::string& path);

// Copies `from` to a new file `to`, created exclusively: fails with
// kOsFileExists when anything, a dangling link included, already has that
// name, and never writes through a link. On any other failure the new file
// is removed again, so no partial copy is left. The copy keeps the source's
// permission to run; others may not write it.
Status CopyFileExclusive(const std::string& from, const std::string& to);

// Whether a file or folder exists under `path`. Unlike the calls above, the
// POSIX backend takes `path` as it is, as LogFile::Open does.
bool FileExists(const std::string& path);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_FILE_OPERATIONS_H_
