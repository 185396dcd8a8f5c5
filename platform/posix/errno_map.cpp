/*
 * Turns errno values into the Windows-numbered codes that callers compare against, so POSIX
 * failures read like their Windows counterparts. ErrnoStatus pairs that code with the caller's
 * description and strerror's text.
 */
#include "platform/posix/errno_map.h"

#include <cerrno>
#include <cstring>

namespace platform {

uint32_t OsCodeFromErrno(int error) {
  switch (error) {
    case 0:
      return kOsOk;
    case ENOENT:
      return kOsFileNotFound;
    case ENOTDIR:
      return kOsPathNotFound;
    case EMFILE:
    case ENFILE:
      return kOsTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return kOsAccessDenied;
    case EBADF:
      return kOsInvalidHandle;
    case ENOMEM:
      return kOsNotEnoughMemory;
    // Both become kOsLockViolation, the only code on which LogFile::Lock retries.
    case EAGAIN:
    case EDEADLK:
      return kOsLockViolation;
    case EBUSY:
      return kOsSharingViolation;
    case EEXIST:
      return kOsFileExists;
    case EINVAL:
      return kOsInvalidParameter;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // the process's file-size limit: to the writer, a full disk
      return kOsDiskFull;
    case ENAMETOOLONG:
      return kOsFilenameTooLong;
    case ENOTEMPTY:
      return kOsDirNotEmpty;
    case EIO:
      return kOsGeneralFailure;
    // Any errno not listed also becomes kOsGeneralFailure.
    default:
      return kOsGeneralFailure;
  }
}

Status ErrnoStatus(const std::string& what, int error) {
  return Status::Error(OsCodeFromErrno(error), what + ": " + std::strerror(error));
}

}  // namespace platform
