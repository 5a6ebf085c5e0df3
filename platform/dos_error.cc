/*
 * Turns errno values into DOS codes by a linear search of a constant table; several errno values
 * share one code, so the original errno cannot be recovered from the result.
 */
#include "platform/dos_error.h"

#include <cerrno>

namespace orb::platform {

namespace {

struct TErrnoMap {
  int err;
  TDosError dos;
};

// The one table from errno to DOS error codes.
constexpr TErrnoMap kErrnoToDos[] = {
    {ENOENT, deFileNotFound},
    {ENOTDIR, dePathNotFound},
    {ENAMETOOLONG, deNameTooLong},
    {ELOOP, dePathNotFound},
    {EMFILE, deTooManyOpenFiles},
    {ENFILE, deTooManyOpenFiles},
    {EACCES, deAccessDenied},
    {EPERM, deAccessDenied},
    {EROFS, deAccessDenied},
    {EISDIR, deAccessDenied},
    {ENOTEMPTY, deAccessDenied},
    {EBADF, deInvalidHandle},
    {ESTALE, deInvalidHandle},
    {ENOMEM, deNotEnoughMemory},
    {EINVAL, deInvalidFunction},
    {ENOSYS, deInvalidFunction},
    {EOPNOTSUPP, deInvalidFunction},
    {EXDEV, deNotSameDevice},
    {EIO, deDriveNotReady},
    {ENXIO, deDriveNotReady},
    {ENODEV, deDriveNotReady},
    {ENOMEDIUM, deDriveNotReady},
    {ENOTCONN, deDriveNotReady},
    {EHOSTDOWN, deDriveNotReady},
    {EHOSTUNREACH, deDriveNotReady},
    {ETIMEDOUT, deDriveNotReady},
    {ETXTBSY, deSharingViolation},
    {EBUSY, deSharingViolation},
    {EAGAIN, deLockViolation},
    {EDEADLK, deLockViolation},
    {ENOLCK, deSharingBufferExceeded},
    {ENOSPC, deDiskFull},
    {EDQUOT, deDiskFull},
    {EFBIG, deDiskFull},
    {EEXIST, deFileExists},
};

}  // namespace

// Takes the positive errno: FromRet in file.cc negates a failed call's result first, so -ENOENT
// arrives as ENOENT and gives 2. A value passed still negative would match no row and end as 31.
TDosError DosErrorFromErrno(int err) {
  if (err == 0) return deNone;
  // The first matching row wins, whatever call failed. EAGAIN gives 33 here, so TakeShareLock
  // picks out its own 32 before converting.
  for (const auto& m : kErrnoToDos)
    if (m.err == err) return m.dos;
  return deGeneralFailure;
}

}  // namespace orb::platform
