// DOS error codes as the record engine and the error texts know them, made
// from Linux errno values through one table (dos_error.cc).
#pragma once
#include <cstdint>

namespace orb::platform {

using TDosError = uint16_t;

inline constexpr TDosError deNone = 0;
inline constexpr TDosError deInvalidFunction = 1;
inline constexpr TDosError deFileNotFound = 2;
inline constexpr TDosError dePathNotFound = 3;
inline constexpr TDosError deTooManyOpenFiles = 4;
inline constexpr TDosError deAccessDenied = 5;
inline constexpr TDosError deInvalidHandle = 6;
inline constexpr TDosError deNotEnoughMemory = 8;
inline constexpr TDosError deInvalidAccess = 12;
inline constexpr TDosError deNotSameDevice = 17;
inline constexpr TDosError deDriveNotReady = 21;
inline constexpr TDosError deGeneralFailure = 31;
inline constexpr TDosError deSharingViolation = 32;
inline constexpr TDosError deLockViolation = 33;
inline constexpr TDosError deSharingBufferExceeded = 36;
inline constexpr TDosError deDiskFull = 39;
inline constexpr TDosError deFileExists = 80;
// A name longer than the file layer takes (MaxFileNameLength) or than the
// system takes: never cut, refused with this code of its own.
inline constexpr TDosError deNameTooLong = 111;

// The DOS error for an errno value; 0 for 0, deGeneralFailure for a value
// the table does not know. ENOENT gives deFileNotFound: the file layer tells
// a missing folder (dePathNotFound) itself.
TDosError DosErrorFromErrno(int err);

}  // namespace orb::platform
