// Users and their login: the users file ACCESS_F of the program folder
// (one 1188-byte record per user: the numeric code that is also the
// password, the name, the access type of every command and the allowed
// warehouses), the login at start and on demand, the login values other
// modules read, and the logic of the users editor.
//
// Access codes are secrets: the file keeps a code only as a salted, slow
// one-way hash (yescrypt through the system's libcrypt, each check some 50
// ms, so that trying the six-digit codes costs hours); the first 32
// characters of the hash, unique by its salt, are key 1. A login checks the
// typed code against each user's hash. Records of the older layouts are
// converted: a code in the clear when the file is opened, a keyed hash of
// version 13 (HMAC-SHA-256 under ACCESS_F.KEY) at the user's first login,
// after which the key file goes away once no record needs it. Each user has
// a number of his own, given when the record is made; documents, logs and
// file names carry that number as their author, never the code. The users
// list, its print and the rights title never show a code, the list's filter
// does not look into it. Only the administrator opens the users editor.
// Failed logins are written to the program log and each one makes the next
// answer wait longer (through the platform clock).
//
// Batch mode: with users configured, the code comes from the environment
// variable ORBANEX_USER, which is removed from the environment once read
// (the programs the shell starts never see it), and the run gets that
// user's rights.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "base/le.h"
#include "base/pstring.h"
#include "recfile/record_file.h"
#include "records/shell/login_values.h"
#include "shell/users/access_rights.h"

namespace orb::ui {
struct TEntryField;
}

namespace orb::shell {

inline constexpr uint16_t kAccessUserLength = 1188;
inline constexpr uint16_t kAccessUserVersion = 14;
// Key 1: the first characters of the code's hash.
inline constexpr int kAccessCodeHashLength = 32;
// The stored hash: a yescrypt text ("$y$..." , 73 characters) from version
// 14 on, 32 hexadecimal digits of HMAC-SHA-256 in version 13.
inline constexpr int kAccessCodeCryptLength = 80;
inline constexpr int kAccessFileHalt = 501;
inline constexpr int kLoginHalt = 504;
inline constexpr const char* kBatchUserVariable = "ORBANEX_USER";

#pragma pack(push, 1)
struct TAccessUser {
  le32 Link;                              // 0    record-file link word
  TStr<6> Code;                           // 4    versions up to 12: the code right-aligned in 6
                                          //      ("HESLO"); empty from version 13 on
  TStr<25> Name;                          // 11   padded with blanks
  uint8_t Rights[kUserRightsBytes];       // 37 byte n-1: access type of command n
  TStr<kAccessCodeCryptLength> CodeHash;  // 1037 the code's hash (version 13: 32 hex digits,
                                          //      then zeros, as the keyed hash was kept)
  le32 UserNumber;                        // 1118 version 14: the user's own number (1, 2, ...)
  uint8_t Reserved1122[12];               // 1122
  le16 Version;                           // 1134 14 in the current layout
  uint8_t Reserved1136;                   // 1136
  TStr<50> Warehouses;                    // 1137 warehouse set, padded with blanks
};
#pragma pack(pop)
static_assert(sizeof(TAccessUser) == kAccessUserLength);
static_assert(offsetof(TAccessUser, Code) == 4 && offsetof(TAccessUser, Name) == 11 &&
              offsetof(TAccessUser, Rights) == 37 && offsetof(TAccessUser, CodeHash) == 1037 &&
              offsetof(TAccessUser, UserNumber) == 1118 && offsetof(TAccessUser, Version) == 1134 &&
              offsetof(TAccessUser, Warehouses) == 1137);

// The login values: records/shell/login_values.h.

// The users file while it is open.
struct TAccessFileState {
  recfile::PRecordFile AccessFile = nullptr;
  TAccessUser Current{};      // the current record buffer
  TAccessUser Browse{};       // the browse layer's buffer
  uint32_t FailedLogins = 0;  // failed logins of this run (each slows the next answer)
};
TAccessFileState& AccessFileState();

// Puts the login values, the file state and the hooks back (tests).
void ResetUsers();

// ---- The users file ---------------------------------------------------------

std::string AccessFileName();  // ProgramDirectory + "\ACCESS_F"
void SetupAccessFile(recfile::PRecordFile& table);
// Opens (creating a missing file) or ends the program with 501.
void OpenAccessFile();
void CloseAccessFile();
// Reads the user with the code (right-aligned to 6) into the current buffer;
// a record of an older version is upgraded in the buffer, and a version-13
// keyed hash that matched is stored as a salted hash at once. Each user's
// hash is checked (the salts differ, so no key finds a code).
bool FindAccessUser(std::string_view code);
// The number of the user with the code, 0 when none has it (the current
// buffer is kept).
uint32_t AccessUserNumberOfCode(std::string_view code);
// The key of the version-13 hashes: ProgramDirectory + "\ACCESS_F.KEY".
// It is only read, never made: without it no version-13 hash matches. It is
// removed once no record of the open file keeps such a hash.
std::string AccessKeyFileName();
bool AccessCodeKey(std::string& key);
// The version-13 hash of a code (right-aligned to 6): the first 16 bytes of
// HMAC-SHA-256(key, code) in 32 hexadecimal digits; "" without a key.
std::string AccessCodeHash(std::string_view code);
// Sets the user's code: its salted hash, the clear field emptied.
void SetAccessUserCode(TAccessUser& user, std::string_view code);
// True when the user's stored hash is that of the code.
bool AccessUserHasCode(const TAccessUser& user, std::string_view code);
// True when the hash is of version 13 (a keyed hash, not a crypt text).
bool IsKeyedAccessHash(const TAccessUser& user);
// The numbers of users that have none yet (records made before version 14):
// the highest number + 1, ... in record order, written back; also the next
// number for a new user.
void NumberAccessUsers();
uint32_t NextAccessUserNumber();
// The record-conversion hook: upgrades a live record to version 13.
bool UpgradeAccessUser(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
// Inserts a zero access byte at the command number; the later bytes move up
// and the byte of command 1000 drops out.
void InsertRightsSlot(uint8_t* rights, uint16_t command);
void UpgradeAccessUserRecord(TAccessUser& user);
// Pads the name and the warehouse set; a code in the clear field (an older
// record, a code just typed) becomes its hash.
void NormaliseAccessUser(TAccessUser& user);
void AccessKeyBuilder(std::string& result, const uint8_t* record, int keyNumber);

// ---- Login ------------------------------------------------------------------

// A window of password fields (6 digits each, masked, required): true with
// the typed texts, false when it was left with Esc.
struct TPasswordField {
  std::string prompt;
  int row = 2, promptColumn = 10, fieldColumn = 10;
  std::function<bool(ui::TEntryField& field, uint8_t& code, std::string& message)> validate;
};
struct TPasswordWindow {
  int left = 0, top = 0, right = 0, bottom = 0;  // 1-based screen corners
  std::string title;
  std::vector<TPasswordField> fields;
};
bool RunPasswordWindow(const TPasswordWindow& w, std::vector<std::string>& typed);

// The password window " Heslo " (24 x 4, centred; one masked field of 6
// digits): true with the typed text, false when it was left with Esc.
extern THook<bool(std::string& typed)> LoginDialogHook;
// Takes an environment variable: reads it and removes it from the
// environment (tests replace it).
extern THook<bool(const char* name, std::string& value)> EnvironmentHook;

// The login dialog at start and of command 759; in batch mode the code comes
// from ORBANEX_USER. False: nobody may work (504 at start).
bool UserLogin();
// The login with a code already typed (also the batch login).
bool LoginWithCode(std::string_view typed);
bool BatchUserLogin();
// The wait after the n-th failed login of the run, in milliseconds.
uint32_t FailedLoginDelayMs(uint32_t failures);

// The administrator password window " Heslo správce " (columns 30-50, rows
// 9-13): the typed text; AskAdminPassword tells whether it was right.
extern THook<bool(std::string& typed)> AdminPasswordDialogHook;
bool AskAdminPassword();

// ---- Administrator password change (command 760) -----------------------------

enum TPasswordChangeResult : uint8_t {
  pcChanged = 0,
  pcWrongOldPassword = 1,
  pcSameAsUserCode = 2,
  pcNotConfirmed = 3,
  pcWriteFailed = 4,
};
// Checks both fields (right-aligned to 6) and writes the new password after
// the question "Změna hesla správce". Neither warning repeats a password.
TPasswordChangeResult ChangeAdminPasswordTo(std::string_view oldPassword, std::string_view newPassword);
bool IsUserCode(std::string_view code);
// The check of one field of the password-change window (0 the old password,
// 1 the new one), right-aligned to 6: false with the warning text when the
// old password is not valid or the new one is a user's code.
bool CheckAdminPasswordField(int field, std::string_view text, std::string& message);
// Command 760: the window with the old and the new password, then
// ChangeAdminPasswordTo.
void ChangeAdminPassword();

// ---- The users editor ----------------------------------------------------------

// Row of the list in key order 1 or 2; the code is shown masked.
std::string AccessUserRowText(const TAccessUser& user, int order);
std::string AccessUserListHeader(int order);
std::string MaskedCode();
// The list filter: the text anywhere in the record except in its code.
bool UsersListRowsFilter(const TAccessUser& user, std::string_view filter, bool ignoreCase);
// The print of the list: header lines and one masked row per user.
std::vector<std::string> AccessUsersPrintLines(const std::vector<TAccessUser>& users, int order);
// The rights tree's title and print file of the user in record `number`.
std::string AccessRightsTitle(const TAccessUser& user);
std::string RightsPrintFileName(int32_t recordNumber);
// The users editor's check of a code being saved: refused (warning) when it
// is the administrator password.
bool CheckAccessUserCode(std::string_view code);
// After the form was saved: the logged-in user's name and warehouse set
// follow the record at once (the rights at the next login).
void AccessUserSaved(const TAccessUser& user);
// Only the administrator opens the editor: without an administrator login
// the administrator password is asked for first.
bool MayOpenUsersEditor();
// Command 758: the editor. After the administrator check the users file is
// opened, the list runs (RunUsersList) and the file is closed.
void EditAccessUsers();
// The list window over the open users file: rows with masked codes, the
// record form " Přístup " below it (the code masked as well; its action
// field opens the rights tree), search, text filter, marks, F7 switching
// between code and name order, print.
void RunUsersList();
// The menu the rights tree shows (the main menu's items; tests give theirs).
extern THook<std::vector<TMenuTreeItem>()> RightsMenuHook;
// The warehouse field: numbers and ranges "from..to" separated by commas;
// an empty set becomes "0..99999". False for anything else.
bool CheckWarehouseSetText(std::string_view text, std::string& normalised);
// The set check of the warehouse field (text, digit count of the codes,
// var field error code, var message): the code lists store their set check
// at start-up (an empty set becomes "0.." and that many nines). Default:
// CheckWarehouseSetText.
extern THook<bool(std::string& text, int digits, uint8_t& code, std::string& message)> CheckSetTextHook;

}  // namespace orb::shell

namespace orb::shell {
// Stores the users, rights, station and in-use services into the start-up's
// hooks, the record layer's in-use hooks and the operator name.
void InstallUserAndStationServices();
// Registers InstallUserAndStationServices as a module initialisation of the
// services stage (call once before RunProgram).
void RegisterUserAndStationServices();
}  // namespace orb::shell
