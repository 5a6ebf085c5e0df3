// The station's registry settings for work on a shared network folder: the
// values that switch off the client-side caching and opportunistic locking
// of shared files, written below the services key of the machine root after
// a one-time copy of the keys they change, with a protocol of every change
// in SETNET.LST (in the form of a registry export).
//
// Here the values go to the program's key store (platform/key_store.h),
// which stands in for the system registry: Linux reads none of them, and the
// file sharing of the stations rests on the byte-range locks of the file
// layer, which no cache of the client holds back.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::internet {

inline constexpr std::string_view kServicesKey = "SYSTEM\\CurrentControlSet\\Services\\";
inline constexpr std::string_view kNetworkBackupKey = "SOFTWARE\\Varnol\\Orbanex\\Lan\\BackUp";

// A 32-bit value as 8 lower-case hexadecimal digits (the high half first).
std::string RegistryDwordDigits(uint32_t value);

// The protocol's name: the list folder + "SETNET.LST".
std::string NetworkRegistryProtocolName();

// Makes the backup when the marker "BackupIsOk" is missing and writes the
// values; with the protocol flag the changes are written into SETNET.LST.
// False when the protocol could not be opened (nothing is changed then). A
// refused write raises ERegistryException; the protocol is closed then.
bool ApplyNetworkRegistrySettings(bool protocol);

}  // namespace orb::internet
