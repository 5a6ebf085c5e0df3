// Users and the administrator password: the users file and the login, the
// rights a login brings, failed logins, the batch login, the password file
// and its change, the masked codes of the users editor, the record upgrade
// and the per-user file stems.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/program_hooks.h"
#include "base/sha256.h"
#include "platform/file_system.h"
#include "recfile/header_check.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "shell/users/station_fixture.h"

namespace orb::shell::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The older layout's file: key 1 the code itself, 6 characters.
void OlderKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 1, 0};
  keys[2] = {37, 1, 1, 0};
}
void OlderKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  const auto* u = reinterpret_cast<const TAccessUser*>(record);
  if (keyNumber == 1) result = u->Code.str();
  else AccessKeyBuilder(result, record, keyNumber);
}

class UsersTest : public TUsersTest {
 protected:
  void SetUp() override {
    TUsersTest::SetUp();
    SetRightsTableSize(kMenuCommands);
    AllocRightsTable();
  }
  void Type(std::string text) {
    dialogs = 0;
    LoginDialogHook.Set([this, text](std::string& typed) {
      ++dialogs;
      typed = text;
      return true;
    });
  }
  // ACCESS_F as the older layout wrote it, with these records as they are.
  void WriteOlderAccessFile(const std::vector<TAccessUser>& users) {
    recfile::PRecordFile t = nullptr;
    SetupAccessFile(t);
    t->DescribeKeys = OlderKeys;
    t->KeyBuilder = OlderKeyBuilder;
    t->ConvertRecord = nullptr;
    ASSERT_TRUE(recfile::OpenRecordFile(t));
    for (const TAccessUser& u : users) ASSERT_TRUE(recfile::AddRecordWithKeys(t, reinterpret_cast<const uint8_t*>(&u)));
    recfile::CloseRecordFile(t);
    recfile::DisposeRecordFile(t);
    // The next open converts it, after the question.
    recfile::InstallRebuildServices();
    ScriptAnswers({true});
  }
  int dialogs = 0;
};

TEST_F(UsersTest, EmptyUsersFileMeansNoLoginAndEverythingOpen) {
  Type("12");
  EXPECT_TRUE(UserLogin());
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(LoginValues().CurrentUserCode, 0u);
  for (int command : {1, 758, 838, 900}) EXPECT_EQ(GetAccessRight(command), atFullAccess) << command;
  EXPECT_TRUE(Exists(dir / "ACCESS_F.DAT"));
}

TEST_F(UsersTest, TypedTwelveLogsInTheUserStoredRightAlignedWithHisRights) {
  TAccessUser u = User("12", "Novák"_kam);
  u.Rights[758 - 1] = atDenied;
  u.Rights[100 - 1] = atReadOnly;
  u.Warehouses = PaddedText("1..5", 50);
  EXPECT_EQ(u.Code.view(), "");
  EXPECT_EQ(u.CodeHash.view().substr(0, 3), "$y$");
  EXPECT_TRUE(AccessUserHasCode(u, "    12"));
  AddUsers({u, User("34", "Svoboda"_kam)});
  Type("12");
  ASSERT_TRUE(UserLogin());
  EXPECT_EQ(dialogs, 1);
  // The author of what is written next is the user's number (the first by
  // name when the file got its numbers), never the code he typed.
  EXPECT_EQ(LoginValues().CurrentUserCode, 1u);
  EXPECT_EQ(common::TrimText(LoginValues().CurrentUserName), "Novák"_kam);
  EXPECT_EQ(common::TrimText(LoginValues().AllowedWarehouses), "1..5");
  EXPECT_FALSE(LoginValues().IsAdministrator);
  EXPECT_EQ(Naming().CurrentUserNumber, 1u);
  EXPECT_EQ(GetAccessRight(758), atDenied);
  EXPECT_EQ(AccessTypeName(GetAccessRight(758)), PaddedText("Přístup zakázán"_kam, 16));
  EXPECT_EQ(GetAccessRight(100), atReadOnly);
  EXPECT_EQ(GetAccessRight(101), atFullAccess);
  // Numbers the table does not cover are refused once a user's rights apply.
  EXPECT_EQ(GetAccessRight(900), atDenied);
  EXPECT_EQ(GetAccessRight(-7), atDenied);
  // The fixed types of the negative numbers stay.
  EXPECT_EQ(GetAccessRight(-1), 0);
  EXPECT_EQ(GetAccessRight(-2), 1);
  EXPECT_EQ(GetAccessRight(-3), 2);
  EXPECT_EQ(GetAccessRight(-4), 255);
}

TEST_F(UsersTest, WrongCodeIsRefusedLoggedSlowedAndLeavesThePreviousLogin) {
  AddUsers({User("12", "Novák"_kam)});
  Type("12");
  ASSERT_TRUE(UserLogin());
  clock.ClearSleeps();
  Type("999");
  EXPECT_FALSE(UserLogin());
  Type("998");
  EXPECT_FALSE(UserLogin());
  EXPECT_EQ(clock.Sleeps(), (std::vector<uint32_t>{2000, 4000}));
  EXPECT_TRUE(LogHas("neplatné heslo"));
  for (const auto& l : log) EXPECT_THAT(l, Not(HasSubstr("999")));
  EXPECT_EQ(LoginValues().CurrentUserCode, 1u);
  EXPECT_EQ(common::TrimText(LoginValues().CurrentUserName), "Novák"_kam);
  // Esc leaves the dialog without a login and without a wait.
  clock.ClearSleeps();
  LoginDialogHook.Set([](std::string&) { return false; });
  EXPECT_FALSE(UserLogin());
  EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(UsersTest, AdministratorComesFirstAndHasFullAccess) {
  ASSERT_TRUE(WriteAdminPassword("4711"));
  TAccessUser u = User("4711", "Stejný kód"_kam);
  u.Rights[10] = atDenied;
  AddUsers({u});
  Type("4711");
  ASSERT_TRUE(UserLogin());
  EXPECT_TRUE(LoginValues().IsAdministrator);
  EXPECT_EQ(LoginValues().CurrentUserCode, 0u);
  EXPECT_EQ(LoginValues().CurrentUserName, "Správce systému"_kam);
  EXPECT_EQ(LoginValues().AllowedWarehouses, "0..99999");
  EXPECT_EQ(GetAccessRight(11), atFullAccess);
  EXPECT_EQ(GetAccessRight(900), atFullAccess);
}

TEST_F(UsersTest, DefaultPasswordAppliesOnlyWhileTheFileIsMissing) {
  EXPECT_EQ(AdminPasswordFileKind(), 0);
  EXPECT_TRUE(IsAdminPassword("000000"));
  AdminPasswordSettings().DefaultAdminPassword = "123456";
  EXPECT_FALSE(IsAdminPassword("000000"));
  EXPECT_TRUE(IsAdminPassword("123456"));
  ASSERT_TRUE(WriteAdminPassword("777"));
  EXPECT_FALSE(IsAdminPassword("123456"));
  EXPECT_TRUE(IsAdminPassword("777"));
  EXPECT_TRUE(IsAdminPassword("   777"));
  EXPECT_FALSE(IsAdminPassword("7770"));
}

// Every open is refused for access, as for a file its user may not read.
class TDeniedOpens : public platform::TFileSystem {
 public:
  int Open(const char*, int, mode_t) override { return -EACCES; }
};

// Only a missing file lets the default password in: a file that is there but
// short, malformed or unreadable refuses every password, the default too.
TEST_F(UsersTest, DamagedOrUnreadablePasswordFileRefusesEveryPassword) {
  ASSERT_TRUE(WriteAdminPassword("246810"));
  const std::string good = ReadFile(dir / "LOCK_DAT.INS");
  std::string noHash = good;
  noHash[4] = 0;
  std::string notCrypt = good;
  notCrypt[5] = 'x';
  std::string plainTooLarge(kAdminPasswordRecordSize, '\0');
  plainTooLarge[0] = '\xff';
  plainTooLarge[1] = '\xff';
  plainTooLarge[2] = '\xff';
  plainTooLarge[3] = '\x7f';
  std::string negative(kAdminPasswordRecordSize, '\xff');
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"short", good.substr(0, 100)},
      {"one byte short", good.substr(0, kAdminPasswordRecordSize - 1)},
      {"longer than one record", good + "x"},
      {"empty hash", noHash},
      {"no crypt text", notCrypt},
      {"plain number above six digits", plainTooLarge},
      {"plain negative number", negative},
  };
  for (const auto& c : cases) {
    WriteFile(dir / "LOCK_DAT.INS", c.bytes);
    EXPECT_EQ(AdminPasswordFileKind(), apUnusable) << c.what;
    for (const char* typed : {"000000", "246810", "0", "     0"}) EXPECT_FALSE(IsAdminPassword(typed)) << c.what;
  }
  // Unreadable: the open is refused.
  WriteFile(dir / "LOCK_DAT.INS", good);
  {
    TDeniedOpens denied;
    platform::TFileSystemScope scope(denied);
    EXPECT_EQ(AdminPasswordFileKind(), apUnusable);
    EXPECT_FALSE(IsAdminPassword("000000"));
    EXPECT_FALSE(IsAdminPassword("246810"));
  }
  EXPECT_TRUE(IsAdminPassword("246810"));
}

TEST_F(UsersTest, StartLogsWhenTheDefaultPasswordAppliesOrNoneCan) {
  std::vector<std::string> lines;
  ProgramLogHook.Set([&](std::string_view t) { lines.emplace_back(t); });
  LogAdminPasswordFileState();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], HasSubstr("platí výchozí heslo"_kam));
  WriteFile(dir / "LOCK_DAT.INS", "short");
  LogAdminPasswordFileState();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[1], HasSubstr("nelze použít"_kam));
  ASSERT_TRUE(WriteAdminPassword("1"));
  LogAdminPasswordFileState();
  EXPECT_EQ(lines.size(), 2u);
}

// The password file and the users file (whose codes are the passwords) are
// kept from other users; a planted link never takes the password record.
TEST_F(UsersTest, SecretFilesAreReadableByOwnerAndGroupOnly) {
  const mode_t mask = umask(0);
  ASSERT_TRUE(WriteAdminPassword("13579"));
  OpenAccessFile();
  CloseAccessFile();
  umask(mask);
  for (const char* name : {"LOCK_DAT.INS", "ACCESS_F.DAT", "ACCESS_F.IX"}) {
    struct stat st {};
    ASSERT_EQ(stat((dir / name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 0777, 0660u) << name;
  }
  // An older world-readable password file loses the others' bits at its
  // next writing.
  ASSERT_EQ(chmod((dir / "LOCK_DAT.INS").c_str(), 0644), 0);
  ASSERT_TRUE(WriteAdminPassword("2468"));
  struct stat st {};
  ASSERT_EQ(stat((dir / "LOCK_DAT.INS").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  WriteFile(dir / "victim", "keep");
  ::unlink((dir / "LOCK_DAT.INS").c_str());
  ASSERT_EQ(symlink((dir / "victim").c_str(), (dir / "LOCK_DAT.INS").c_str()), 0);
  EXPECT_FALSE(WriteAdminPassword("1111"));
  EXPECT_EQ(ReadFile(dir / "victim"), "keep");
}

TEST_F(UsersTest, PasswordFileHoldsASaltedHashAndNoPlainPassword) {
  ASSERT_TRUE(WriteAdminPassword("246810"));
  const std::string first = ReadFile(dir / "LOCK_DAT.INS");
  ASSERT_EQ(first.size(), kAdminPasswordRecordSize);
  EXPECT_EQ(first.substr(0, 4), "ORBH");
  EXPECT_EQ(first.substr(5, 3), "$y$");
  EXPECT_EQ(first.find("246810"), std::string::npos);
  uint32_t asNumber = GetLE32(first.data());
  EXPECT_GT(asNumber, 999999u);
  ASSERT_TRUE(WriteAdminPassword("246810"));
  EXPECT_NE(ReadFile(dir / "LOCK_DAT.INS"), first);  // a new salt each time
  EXPECT_TRUE(IsAdminPassword("246810"));
}

TEST_F(UsersTest, PlainPasswordOfTheOlderLayoutIsAcceptedOnceAndRewrittenAsHash) {
  std::string legacy(kAdminPasswordRecordSize, '\0');
  PutLE32(legacy.data(), 4711);
  legacy[4] = 10;
  std::memcpy(legacy.data() + 5, "C:\\ORBANEX", 10);
  WriteFile(dir / "LOCK_DAT.INS", legacy);
  EXPECT_EQ(AdminPasswordFileKind(), 2);
  EXPECT_FALSE(IsAdminPassword("1234"));  // the first read already rewrites
  EXPECT_EQ(AdminPasswordFileKind(), 1);
  EXPECT_TRUE(IsAdminPassword("4711"));
  EXPECT_FALSE(IsAdminPassword("1234"));
  EXPECT_EQ(ReadFile(dir / "LOCK_DAT.INS").find("4711"), std::string::npos);
}

TEST_F(UsersTest, PasswordChangeChecksOldPasswordAndUserCodes) {
  ASSERT_TRUE(WriteAdminPassword("111111"));
  AddUsers({User("222222", "Uživatel"_kam)});
  EXPECT_EQ(ChangeAdminPasswordTo("999999", "333333"), pcWrongOldPassword);
  EXPECT_EQ(ChangeAdminPasswordTo("111111", "222222"), pcSameAsUserCode);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_THAT(warnings[1], HasSubstr("Správce nesmí mít stejné heslo jako běžný uživatel!"));
  for (const auto& w : warnings) {
    EXPECT_THAT(w, Not(HasSubstr("999999")));
    EXPECT_THAT(w, Not(HasSubstr("222222")));
  }
  ScriptAnswers({false, true});
  EXPECT_EQ(ChangeAdminPasswordTo("111111", "333333"), pcNotConfirmed);
  EXPECT_TRUE(IsAdminPassword("111111"));
  EXPECT_EQ(ChangeAdminPasswordTo("111111", "333333"), pcChanged);
  EXPECT_TRUE(IsAdminPassword("333333"));
  EXPECT_FALSE(IsAdminPassword("111111"));
}

TEST_F(UsersTest, UsersEditorRefusesACodeEqualToTheAdministratorPassword) {
  ASSERT_TRUE(WriteAdminPassword("5000"));
  EXPECT_FALSE(CheckAccessUserCode("5000"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], Not(HasSubstr("5000")));
  EXPECT_TRUE(CheckAccessUserCode("5001"));
  EXPECT_FALSE(CheckAccessUserCode("0"));
}

TEST_F(UsersTest, OnlyTheAdministratorOpensTheUsersEditor) {
  ASSERT_TRUE(WriteAdminPassword("5000"));
  AddUsers({User("12", "Novák"_kam)});
  Type("12");
  ASSERT_TRUE(UserLogin());
  int asked = 0;
  AdminPasswordDialogHook.Set([&](std::string& typed) {
    ++asked;
    typed = "12";
    return true;
  });
  EXPECT_FALSE(MayOpenUsersEditor());
  EXPECT_EQ(asked, 1);
  AdminPasswordDialogHook.Set([&](std::string& typed) {
    ++asked;
    typed = "5000";
    return true;
  });
  EXPECT_TRUE(MayOpenUsersEditor());
  Type("5000");
  ASSERT_TRUE(UserLogin());
  asked = 0;
  EXPECT_TRUE(MayOpenUsersEditor());
  EXPECT_EQ(asked, 0);
}

TEST_F(UsersTest, CodesAreMaskedInTheListItsFilterItsPrintAndTheRightsTitle) {
  TAccessUser u = User("471147", "Jana Dvořáková"_kam);
  for (int order : {1, 2}) {
    const std::string row = AccessUserRowText(u, order);
    EXPECT_THAT(row, Not(HasSubstr("471147")));
    EXPECT_THAT(row, HasSubstr("******"));
    EXPECT_THAT(row, HasSubstr("Jana Dvořáková"_kam));
    for (const std::string& line : AccessUsersPrintLines({u}, order)) EXPECT_THAT(line, Not(HasSubstr("4711")));
  }
  EXPECT_FALSE(UsersListRowsFilter(u, "4711", false));
  EXPECT_TRUE(UsersListRowsFilter(u, "DVOŘ"_kam, true));
  EXPECT_THAT(AccessRightsTitle(u), Not(HasSubstr("471147")));
  const std::string print = RightsPrintFileName(7);
  EXPECT_THAT(print, HasSubstr("P0000007.TXT"));
  EXPECT_THAT(print, Not(HasSubstr("471147")));
}

TEST_F(UsersTest, SavedRecordOfTheLoggedInUserChangesNameAndWarehousesNotRights) {
  TAccessUser u = User("12", "Novák"_kam);
  u.UserNumber = 5;
  AddUsers({u});
  Type("12");
  ASSERT_TRUE(UserLogin());
  u.Name = PaddedText("Nováková"_kam, 25);
  u.Warehouses = PaddedText("7", 50);
  u.Rights[4] = atDenied;
  AccessUserSaved(u);
  EXPECT_EQ(common::TrimText(LoginValues().CurrentUserName), "Nováková"_kam);
  EXPECT_EQ(common::TrimText(LoginValues().AllowedWarehouses), "7");
  EXPECT_EQ(GetAccessRight(5), atFullAccess);
  TAccessUser other = User("34", "Jiný"_kam);
  other.UserNumber = 6;
  AccessUserSaved(other);
  EXPECT_EQ(common::TrimText(LoginValues().CurrentUserName), "Nováková"_kam);
}

TEST_F(UsersTest, BatchModeNeedsTheUserCodeFromTheEnvironmentAndGetsHisRights) {
  TAccessUser u = User("12", "Dávka"_kam);
  u.Rights[300 - 1] = atDenied;
  AddUsers({u});
  StartOptions().BatchMode = true;
  std::string env;
  bool present = false;
  EnvironmentHook.Set([&](const char* name, std::string& value) {
    EXPECT_STREQ(name, "ORBANEX_USER");
    value = env;
    return present;
  });
  int dialogs = 0;
  LoginDialogHook.Set([&](std::string&) {
    ++dialogs;
    return false;
  });
  EXPECT_FALSE(UserLogin());
  EXPECT_TRUE(LogHas("ORBANEX_USER"));
  present = true;
  env = "13";
  EXPECT_FALSE(UserLogin());
  env = "1; rm";
  EXPECT_FALSE(UserLogin());
  env = " 12 ";
  EXPECT_TRUE(UserLogin());
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(LoginValues().CurrentUserCode, 1u);
  EXPECT_EQ(GetAccessRight(300), atDenied);
}

TEST_F(UsersTest, OlderRecordVersionIsUpgradedByInsertingRightsSlots) {
  TAccessUser old{};
  old.Code = "12";
  old.Name = "Starý"_kam;
  old.Version = 9;
  std::vector<uint8_t> oracle(kUserRightsBytes);
  for (int i = 0; i < kUserRightsBytes; ++i) old.Rights[i] = oracle[size_t(i)] = uint8_t(i % 7 == 0 ? 255 : i % 4);
  // Steps 10, 11 and 12 only: a zero at 382, 383, 384, then 189, then 804.
  for (int command : {382, 383, 384, 189, 804}) {
    oracle.insert(oracle.begin() + (command - 1), 0);
    oracle.pop_back();
  }
  uint8_t image[kAccessUserLength];
  uint8_t converted[kAccessUserLength];
  std::memcpy(image, &old, sizeof old);
  uint16_t length = kAccessUserLength;
  ASSERT_TRUE(UpgradeAccessUser(image, converted, length));
  TAccessUser up{};
  std::memcpy(&up, converted, sizeof up);
  EXPECT_EQ(up.Version, kAccessUserVersion);
  EXPECT_EQ(std::vector<uint8_t>(up.Rights, up.Rights + kUserRightsBytes), oracle);
  EXPECT_EQ(up.Code.view(), "");
  EXPECT_TRUE(AccessUserHasCode(up, "12"));
  EXPECT_EQ(up.Name.view(), PaddedText("Starý"_kam, 25));
  EXPECT_EQ(common::TrimText(up.Warehouses.view()), "1..99999");
  // A deleted record is skipped.
  PutLE32(image, 5);
  EXPECT_FALSE(UpgradeAccessUser(image, converted, length));
  // A login reads an older file converted at its open.
  old.Code = "    12";  // as stored: right-aligned
  WriteOlderAccessFile({old});
  Type("12");
  ASSERT_TRUE(UserLogin());
  for (int command = 1; command <= kMenuCommands; ++command)
    ASSERT_EQ(GetAccessRight(command), oracle[size_t(command - 1)]) << command;
}

// Users of version 12 (codes in the clear, key 1 the code) are converted
// when the file is opened: afterwards neither file holds a code, each code
// is kept as a salted slow hash, every user has his own number, and no key
// file is made.
TEST_F(UsersTest, AnOlderFileIsConvertedAtOpenAndKeepsCodesOnlyAsSaltedHashes) {
  std::vector<TAccessUser> users;
  for (const char* code : {"480913", "7", "550021"}) {
    TAccessUser u{};
    u.Code = common::RightAlignNumber(code, 6);
    u.Name = PaddedText(std::string("Uživatel "_kam) + char('A' + users.size()), 25);
    u.Warehouses = PaddedText("1..9", 50);
    u.Version = 12;
    users.push_back(u);
  }
  WriteOlderAccessFile(users);
  EXPECT_NE(ReadFile(dir / "ACCESS_F.DAT").find("480913"), std::string::npos);  // the clear layout
  uint32_t number = 1;
  char name = 'A';
  for (const char* code : {"480913", "7", "550021"}) {
    Type(code);
    ASSERT_TRUE(UserLogin()) << code;
    ASSERT_EQ(AskedQuestions().size(), 1u);
    EXPECT_THAT(KamenickyToUtf8(AskedQuestions()[0]), HasSubstr("Provést automatickou konverzi dat"));
    EXPECT_EQ(common::TrimText(LoginValues().CurrentUserName), std::string("Uživatel "_kam) + name++);
    EXPECT_EQ(LoginValues().CurrentUserCode, number++);
  }
  Type("480914");
  EXPECT_FALSE(UserLogin());
  const std::string dat = ReadFile(dir / "ACCESS_F.DAT"), ix = ReadFile(dir / "ACCESS_F.IX");
  for (const char* code : {"480913", "550021", "     7"}) {
    EXPECT_EQ(dat.find(code), std::string::npos) << code;
    EXPECT_EQ(ix.find(code), std::string::npos) << code;
  }
  EXPECT_FALSE(Exists(dir / "ACCESS_F.KEY"));
  OpenAccessFile();
  std::set<std::string> hashes;
  for (const char* code : {"480913", "7", "550021"}) {
    ASSERT_TRUE(FindAccessUser(code));
    const TAccessUser& u = AccessFileState().Current;
    EXPECT_EQ(u.Version, kAccessUserVersion);
    // yescrypt at the cost of some 50 ms a check; the salt makes each differ.
    EXPECT_EQ(u.CodeHash.view().substr(0, 3), "$y$") << code;
    EXPECT_TRUE(hashes.insert(u.CodeHash.str()).second);
  }
  CloseAccessFile();
  ResetAdminPasswordSettings();
  EXPECT_EQ(HashPassword("480913").substr(0, 7), "$y$jAT$");
}

// A file of version 13 keeps keyed hashes (HMAC-SHA-256 under ACCESS_F.KEY):
// each user's first login stores his code as a salted hash, and the key file
// goes when no user needs it any more.
TEST_F(UsersTest, KeyedHashesOfVersion13TurnSaltedAtTheLoginAndTheKeyFileGoes) {
  std::string key(32, '\0');
  for (size_t i = 0; i < key.size(); ++i) key[i] = char(i * 7 + 1);
  WriteFile(dir / "ACCESS_F.KEY", key);
  auto keyed = [&](const char* code, const char* name) {
    TAccessUser u{};
    u.Name = PaddedText(name, 25);
    u.Warehouses = PaddedText("1..9", 50);
    u.Version = 13;
    const TSha256Digest mac = HmacSha256(key, common::RightAlignNumber(code, 6));
    u.CodeHash = HexText(mac.data(), 16);
    return u;
  };
  AddUsers({keyed("480913", "Adam"), keyed("7", "Bara")});
  EXPECT_EQ(AccessCodeHash("480913"), HexText(HmacSha256(key, "480913").data(), 16));
  Type("480914");
  EXPECT_FALSE(UserLogin());
  Type("480913");
  ASSERT_TRUE(UserLogin());
  EXPECT_EQ(LoginValues().CurrentUserCode, 1u);
  EXPECT_TRUE(Exists(dir / "ACCESS_F.KEY"));  // Bara still needs it
  // A key of another unit gives other hashes: Bara's code no longer matches.
  std::string other = key;
  other[0] = char(other[0] ^ 1);
  WriteFile(dir / "ACCESS_F.KEY", other);
  ResetUsers();
  Type("7");
  EXPECT_FALSE(UserLogin());
  WriteFile(dir / "ACCESS_F.KEY", key);
  ResetUsers();
  Type("7");
  ASSERT_TRUE(UserLogin());
  EXPECT_EQ(LoginValues().CurrentUserCode, 2u);
  EXPECT_FALSE(Exists(dir / "ACCESS_F.KEY"));
  EXPECT_TRUE(LogHas("Klíč kódů uživatelů již není potřeba"));
  // Both log in without the key, the wrong code is still refused.
  for (const char* code : {"480913", "7"}) {
    Type(code);
    EXPECT_TRUE(UserLogin()) << code;
  }
  Type("8");
  EXPECT_FALSE(UserLogin());
  const std::string dat = ReadFile(dir / "ACCESS_F.DAT");
  EXPECT_EQ(dat.find(HexText(HmacSha256(key, "480913").data(), 16)), std::string::npos);
}

// The batch code is taken out of the environment once read: no program the
// shell starts inherits it.
TEST_F(UsersTest, TheBatchCodeLeavesTheEnvironmentOnceRead) {
  AddUsers({User("12", "Dávka"_kam)});
  StartOptions().BatchMode = true;
  ASSERT_EQ(::setenv("ORBANEX_USER", "12", 1), 0);
  EXPECT_TRUE(UserLogin());
  EXPECT_EQ(LoginValues().CurrentUserCode, 1u);
  EXPECT_EQ(std::getenv("ORBANEX_USER"), nullptr);
  ::unsetenv("ORBANEX_USER");
}

TEST_F(UsersTest, PerUserFileStemsEncodeTheWholeCode) {
  std::set<std::string> seen;
  for (uint32_t code : {1u, 123u, 456123u, 999123u, 999999u, 35u, 36u}) {
    const std::string s = UserFileStemCode(code);
    EXPECT_EQ(s.size(), 5u);
    EXPECT_TRUE(seen.insert(s).second) << code;
  }
  EXPECT_EQ(UserFileStemCode(0), "00000");
  EXPECT_EQ(UserFileStemCode(36), "00010");
}

}  // namespace
}  // namespace orb::shell::test

// ---- The password windows on the screen ---------------------------------------------

#include "platform/console.h"
#include "platform/console_headless.h"
#include "platform/keys.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/kit_window.h"
#include "ui/entry/message_boxes.h"

namespace orb::shell::test {
namespace {

class PasswordWindowTest : public UsersTest {
 protected:
  void SetUp() override {
    UsersTest::SetUp();
    platform::InitConsole(&console, 80, 25);
    ui::ResetWindows();
    ui::ResetEntryState();
    ui::ResetPictureState();
    ui::InitPictureCharSets();
    ui::BindEntryScreenKeys();
  }
  void TearDown() override {
    ui::ResetWindows();
    ui::ResetEntryState();
    ui::ResetPictureState();
    platform::ResetConsole();
    UsersTest::TearDown();
  }
  // Feeds the keys; before the last one the screen rows 8..15 are kept.
  void Script(std::vector<uint16_t> keys) {
    ui::EntryState().keyReader = [this, keys, i = size_t(0)]() mutable -> uint16_t {
      if (i + 1 == keys.size())
        for (int row = 8; row <= 15; ++row) shown += platform::ReadScreenText(1, row, 80) + "\n";
      if (i >= keys.size()) throw ProgramHalt{platform::kKeyScriptRanOut};
      return keys[i++];
    };
  }
  platform::THeadlessConsole console{80, 25};
  std::string shown;  // Kamenický cells
};

TEST_F(PasswordWindowTest, LoginWindowTakesMaskedDigitsAndEscRefuses) {
  AddUsers({User("12", "Novák"_kam)});
  Script({uint16_t('1'), uint16_t('2'), platform::kKeyEnter});
  ASSERT_TRUE(UserLogin());
  EXPECT_EQ(LoginValues().CurrentUserCode, 1u);
  EXPECT_NE(shown.find(" Heslo "), std::string::npos) << KamenickyToUtf8(shown);
  EXPECT_EQ(shown.find("12"), std::string::npos) << KamenickyToUtf8(shown);
  Script({platform::kKeyEsc});
  EXPECT_FALSE(UserLogin());
  EXPECT_EQ(LoginValues().CurrentUserCode, 1u);
}

// The start-up box takes the six digits of the administrator password, the
// default one with its leading zeros too, so the administrator can always
// log in, at every screen size.
TEST_F(PasswordWindowTest, AdministratorLogsInAtStartWithSixDigits) {
  AddUsers({User("12", "Novák"_kam)});
  for (const char* password : {"", "654321", "012345"}) {
    SCOPED_TRACE(password);
    std::string typed = "000000";  // the default while no password is stored
    if (*password) {
      ASSERT_TRUE(WriteAdminPassword(password));
      typed = password;
    }
    for (auto [cols, rows] : {std::pair{80, 25}, std::pair{94, 60}}) {
      SCOPED_TRACE(cols);
      platform::InitConsole(&console, cols, rows);
      ui::ResetWindows();
      ui::InstallMessageHooks();  // the program's titled windows
      std::vector<uint16_t> keys;
      for (char c : typed) keys.push_back(uint16_t(c));
      keys.push_back(platform::kKeyEnter);  // left unread when the sixth digit ends the box
      Script(keys);
      ASSERT_TRUE(UserLogin());
      EXPECT_TRUE(LoginValues().IsAdministrator);
      EXPECT_EQ(LoginValues().CurrentUserName, "Správce systému"_kam);
    }
    // No user may take a code that logs in as the administrator.
    EXPECT_FALSE(CheckAccessUserCode(typed));
  }
}

TEST_F(PasswordWindowTest, AdministratorPasswordWindow) {
  ASSERT_TRUE(WriteAdminPassword("4711"));
  Script({uint16_t('4'), uint16_t('7'), uint16_t('1'), uint16_t('1'), platform::kKeyEnter});
  EXPECT_TRUE(AskAdminPassword());
  EXPECT_NE(shown.find("Heslo spr"), std::string::npos) << KamenickyToUtf8(shown);
  EXPECT_EQ(shown.find("4711"), std::string::npos);
  Script({uint16_t('4'), platform::kKeyEnter});
  EXPECT_FALSE(AskAdminPassword());
}

}  // namespace
}  // namespace orb::shell::test

namespace orb::shell::test {
namespace {

TEST_F(PasswordWindowTest, PasswordChangeWindowWritesTheNewPasswordAfterTheQuestion) {
  ASSERT_TRUE(WriteAdminPassword("111111"));
  std::vector<uint16_t> keys;
  for (char c : std::string("111111")) keys.push_back(uint16_t(c));
  keys.push_back(platform::kKeyEnter);
  for (char c : std::string("333")) keys.push_back(uint16_t(c));
  keys.push_back(platform::kKeyEnter);
  Script(keys);
  ScriptAnswers({true});
  ChangeAdminPassword();
  EXPECT_NE(shown.find("Star"), std::string::npos) << KamenickyToUtf8(shown);
  EXPECT_EQ(shown.find("111111"), std::string::npos);
  EXPECT_TRUE(IsAdminPassword("333"));
  Script({platform::kKeyEsc});
  ChangeAdminPassword();
  EXPECT_TRUE(IsAdminPassword("333"));
}

TEST_F(PasswordWindowTest, PasswordChangeChecksEachFieldAsItIsLeftAndTheCursorStays) {
  using namespace platform;
  ASSERT_TRUE(WriteAdminPassword("111111"));
  AddUsers({User("12", "Novák"_kam)});
  auto digits = [](std::vector<uint16_t>& k, const std::string& t) {
    for (char c : t) k.push_back(uint16_t(c));
  };
  std::vector<uint16_t> keys;
  // A wrong old password: the warning comes while the window is open, the
  // cursor stays in the field and the right one is typed over it.
  digits(keys, "999");
  keys.push_back(kKeyEnter);
  keys.insert(keys.end(), {kKeyBackspace, kKeyBackspace, kKeyBackspace});
  digits(keys, "111111");  // full: the cursor moves on by itself
  // A new password that is a user's code: refused in its field.
  digits(keys, "12");
  keys.push_back(kKeyEnter);
  keys.insert(keys.end(), {kKeyBackspace, kKeyBackspace});
  digits(keys, "34");
  keys.push_back(kKeyEnter);
  size_t warningsBeforeEnd = 0;
  ui::EntryState().keyReader = [&, keys, i = size_t(0)]() mutable -> uint16_t {
    if (i + 1 == keys.size()) warningsBeforeEnd = warnings.size();
    if (i >= keys.size()) throw ProgramHalt{platform::kKeyScriptRanOut};
    return keys[i++];
  };
  ScriptAnswers({true});
  ChangeAdminPassword();
  ASSERT_EQ(warningsBeforeEnd, 2u);
  EXPECT_THAT(warnings[0], HasSubstr("Zadané staré heslo správce není platné !"));
  EXPECT_THAT(warnings[1], HasSubstr("Správce nesmí mít stejné heslo jako běžný uživatel!"));
  for (const std::string& w : warnings) {
    EXPECT_THAT(w, Not(HasSubstr("999")));
    EXPECT_THAT(w, Not(HasSubstr("12")));
  }
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_TRUE(IsAdminPassword("34"));
  EXPECT_FALSE(IsAdminPassword("111111"));
  EXPECT_TRUE(LogHas("Heslo správce - neplatné heslo"));
}

}  // namespace
}  // namespace orb::shell::test

#include "shell/main/dispatcher.h"
#include "records/shell/services.h"
#include "ui/lists/browse_access.h"

namespace orb::shell::test {
namespace {

TEST_F(UsersTest, InstalledServicesTakeTheStartUpHooks) {
  FreeRightsTable();
  InstallUserAndStationServices();
  CreateAccessRightsTableHook(838);
  EXPECT_TRUE(HasRightsTable());
  EXPECT_EQ(OperatorNameHook(), "Anonym");
  TAccessUser u = User("12", "Novák"_kam);
  u.Rights[5 - 1] = atReadOnly;
  AddUsers({u});
  Type("12");
  EXPECT_TRUE(UserLoginHook());
  EXPECT_EQ(common::TrimText(OperatorNameHook()), "Novák"_kam);
  EXPECT_FALSE(StationFileOpenHook());
  EXPECT_TRUE(recfile::RecordLayer.RecordInUseChecks);
  // The browse layer asks the user's rights by the command a table carries.
  EXPECT_EQ(common::BrowseAccessHooks.Level(5), atReadOnly);
  EXPECT_EQ(common::BrowseAccessHooks.Level(6), atFullAccess);
  EXPECT_EQ(common::BrowseAccessHooks.Level(uint16_t(-3)), atReadOnly) << "a fixed type";
  EXPECT_EQ(common::BrowseAccessHooks.Level(900), atDenied) << "beyond the table";
  EXPECT_EQ(common::BrowseAccessHooks.LevelName(2), AccessTypeName(2));
  EXPECT_TRUE(ModuleEntryRegistered("BrowseStations"));
  ui::ResetBrowseAccess();
  ClearModuleEntries();
  FreeAccessRightsTableHook();
  EXPECT_FALSE(HasRightsTable());
  ResetServices();
  recfile::ResetRecordLayer();
}

}  // namespace
}  // namespace orb::shell::test
