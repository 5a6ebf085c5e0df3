// The administrator password ("Správce systému") in LOCK_DAT.INS of the
// program folder: one 260-byte record that keeps the password only as a
// salted one-way hash (yescrypt through the system's libcrypt). A record of
// the older layout, the password as a plain signed 32-bit number in bytes
// 0-3, is accepted when read and rewritten at once as a hash.
//
// Only while the file is missing does the setting DefaultAdminPassword apply
// (factory value "000000"); a file that exists but cannot be opened or read,
// is short, or holds no valid record refuses every password. The file is
// readable by its owner and group only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::shell {

inline constexpr size_t kAdminPasswordRecordSize = 260;
// Bytes 0-3 of the hashed layout; as a number it lies far above any
// six-digit password, so it never reads as the older plain layout.
inline constexpr char kAdminHashSignature[4] = {'O', 'R', 'B', 'H'};

struct TAdminPasswordSettings {
  std::string DefaultAdminPassword = "000000";
  // The yescrypt cost of new hashes: 6 makes one check take some 50 ms, so
  // that trying every six-digit code costs hours (the tests lower it to stay
  // quick).
  unsigned long HashCost = 6;
};
TAdminPasswordSettings& AdminPasswordSettings();
void ResetAdminPasswordSettings();

// ProgramDirectory + "\LOCK_DAT.INS".
std::string AdminPasswordFileName();

// The typed password right-aligned in 6 characters (as the dialogs compare).
std::string NormalisePassword(std::string_view typed);

// True when the typed text (right-aligned to 6 here) is the administrator
// password: the stored hash, an older plain record (rewritten as a hash on
// this first read), or DefaultAdminPassword when the file is missing.
// Every comparison runs in constant time.
bool IsAdminPassword(std::string_view typed);

// Writes the file anew with the hash of the password (right-aligned to 6).
// Errors are not reported; the answer tells whether the file was written.
bool WriteAdminPassword(std::string_view password);

// What the file holds now.
enum : int {
  apMissing = 0,   // no file: DefaultAdminPassword applies
  apHashed = 1,    // the hashed layout
  apPlain = 2,     // the older plain layout
  apUnusable = 3,  // there but unreadable, short or malformed: no password is right
};
int AdminPasswordFileKind();

// Writes a line in the program log when the default password applies (no
// file) or when no password can be right (a damaged file); the start-up
// calls it before the login.
void LogAdminPasswordFileState();

// The permissions of new files that keep secrets (the administrator
// password, the users file whose codes are the users' passwords).
inline constexpr unsigned kSecretFileMode = 0660;

// The salted hash of a text ("$y$..." crypt text); empty on failure.
std::string HashPassword(std::string_view password);
// The text against a crypt hash, compared in constant time.
bool VerifyPasswordHash(std::string_view password, std::string_view hash);
// Equality of two texts whose time does not depend on where they differ.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

}  // namespace orb::shell
