// The users editor on the screen: the list with masked codes in both orders,
// the marks on the frame, the printed list, a new user typed into the form
// with his rights set in the tree behind the action field, and the refusal of
// a code that is the administrator password.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "shell/users/list_screen_fixture.h"
#include "recfile/record_ops.h"

namespace orb::shell::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class UsersListTest : public TListScreenTest {
 protected:
  void SetUp() override {
    TListScreenTest::SetUp();
    SetRightsTableSize(kMenuCommands);
    AllocRightsTable();
    ASSERT_TRUE(WriteAdminPassword("5000"));
    LoginValues().IsAdministrator = true;
    RightsMenuHook.Set([] {
      return std::vector<TMenuTreeItem>{{1, " Vstupy ", true, 1, false, 0},
                                        {2, "1. Doklady", false, 2, false, 0},
                                        {2, "2. Sklad", false, 3, false, 0}};
    });
  }
  void TearDown() override {
    RightsMenuHook.Reset();
    TListScreenTest::TearDown();
  }
  // The stored user with that code (name blank when there is none).
  TAccessUser Stored(std::string_view code) {
    OpenAccessFile();
    FindAccessUser(code);
    TAccessUser u = AccessFileState().Current;
    CloseAccessFile();
    return u;
  }
  // The screen each time the list hands a command to the loop.
  void KeepScreens() {
    ui::BrowseCommandHook.Set([this](recfile::TRecordFile*) {
      screens.push_back(Screen());
      return true;
    });
  }
  std::vector<std::string> screens;
};

TEST_F(UsersListTest, ListShowsMaskedCodesInBothOrdersMarksOnTheFrameAndPrintsMasked) {
  AddUsers({User("12", "Novák"_kam), User("471147", "Dvořáková"_kam)});
  std::vector<std::string> printed;
  ui::ListReportHooks.Open.Set([](std::string_view, recfile::TPlainProc header) {
    if (header) header();
    return true;
  });
  common::WriteReportLineHook.Set([&](std::string_view t) { printed.push_back(KamenickyToUtf8(t)); });
  common::WriteReportTitleLineHook.Set([&](std::string_view t) { printed.push_back(KamenickyToUtf8(t)); });
  KeepScreens();
  L(platform::kKeyEnter);  // marks the first row
  L(platform::KeyF(7));    // the code order
  L(platform::KeyF(9));
  L(platform::kKeyEsc);
  EditAccessUsers();
  ASSERT_EQ(screens.size(), 4u);
  // Name order: Dvořáková first, the codes masked; the form shows the record
  // under the cursor.
  EXPECT_THAT(screens[0], HasSubstr("  JMÉNO                      HESLO"));
  EXPECT_THAT(screens[0], HasSubstr("  Dvořáková                  ******"));
  EXPECT_THAT(screens[0], HasSubstr(" Přístupová práva "));
  EXPECT_THAT(screens[0], HasSubstr(" Přístup "));
  EXPECT_THAT(screens[1], HasSubstr("[1]")) << screens[1];
  EXPECT_THAT(screens[2], HasSubstr("  HESLO   JMÉNO"));
  EXPECT_THAT(screens[2], HasSubstr("  ******  Novák"));
  for (const std::string& s : screens) {
    EXPECT_THAT(s, Not(HasSubstr("471147")));
    EXPECT_THAT(s, Not(HasSubstr("Číselný kód")));
  }
  bool header = false, row = false;
  for (const std::string& l : printed) {
    EXPECT_THAT(l, Not(HasSubstr("471147")));
    header = header || l.find("PŘÍSTUPOVÁ PRÁVA") != std::string::npos;
    row = row || l.find("******  Dvořáková") != std::string::npos;
  }
  EXPECT_TRUE(header) << ::testing::PrintToString(printed);
  EXPECT_TRUE(row) << ::testing::PrintToString(printed);
  EXPECT_FALSE(AccessFileState().AccessFile) << "the file is closed after the editor";
}

TEST_F(UsersListTest, TypedLetterSearchesByNameAndTheFormFollowsTheCursor) {
  using namespace platform;
  AddUsers({User("12", "Novák"_kam), User("471147", "Dvořáková"_kam), User("300", "Adam")});
  KeepScreens();
  L(uint16_t('N'));
  Keys().Type("ov").Key(kKeyEnter).Key(kKeyEnter);
  L(kKeyEsc);
  EditAccessUsers();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_THAT(screens[0], HasSubstr("   Jméno :  Adam"));
  EXPECT_THAT(screens[1], HasSubstr("   Jméno :  Novák")) << screens[1];
}

TEST_F(UsersListTest, NewUserTypedInTheFormWithRightsFromTheTreeAndTheAdministratorCodeRefused) {
  using namespace platform;
  AddUsers({User("12", "Novák"_kam)});
  L(KeyF(3));
  // The administrator password as a code: refused in its field.
  Keys().Type("5000").Key(kKeyEnter);
  Keys().Key(kKeyDel).Key(kKeyDel).Key(kKeyDel).Key(kKeyDel);
  Keys().Type("77").Key(kKeyEnter);
  Keys().Type("Horák"_kam).Key(kKeyEnter);
  Keys().Type("1..5").Key(kKeyEnter);
  // The action field opens the tree: "Sklad" (row 4) gets "Přístup zakázán".
  Keys().Key(kKeyEnter);
  Keys().Key(kKeyDown).Key(kKeyDown).Key(kKeyDown).Key(kKeyEnter);
  Keys().Key(kKeyDown).Key(kKeyDown).Key(kKeyDown).Key(kKeyDown).Key(kKeyEnter);
  Keys().Key(KeyF(2));
  Keys().Key(KeyF(2));  // the form saved
  Keys().Key(kKeyEsc);  // the next new record, left unchanged
  L(kKeyEsc);
  std::vector<std::string> at;
  WarningHook.Set([&](std::string_view t) {
    warnings.push_back(PlainMessageText(t));
    at.push_back(Screen());
  });
  std::vector<std::string> messages;
  MessageLineHook.Set([&](std::string_view t) { messages.push_back(KamenickyToUtf8(t)); });
  EditAccessUsers();
  ASSERT_EQ(warnings.size(), 1u) << at.back();
  EXPECT_THAT(messages, ::testing::IsSupersetOf({"Číselný kód 1..999999", "Jméno uživatele",
                                                 "<ENTER> - seznam přístupových práv uživatele"}));
  EXPECT_THAT(warnings[0], HasSubstr("Uživatel nesmí mít stejné heslo jako správce systému!"));
  const TAccessUser u = Stored("77");
  EXPECT_EQ(KamenickyToUtf8(common::TrimText(u.Name.view())), "Horák");
  EXPECT_EQ(common::TrimText(u.Warehouses.view()), "1..5");
  EXPECT_EQ(u.Rights[3 - 1], atDenied);
  EXPECT_EQ(u.Rights[2 - 1], 0);
  EXPECT_EQ(u.Rights[1 - 1], 0);
  EXPECT_EQ(u.Version, kAccessUserVersion);
  EXPECT_TRUE(common::TrimText(Stored("5000").Name.view()).empty());
  EXPECT_EQ(Keys().Pending(), 0u);
}

// Each code has its own salt, so no key keeps two users from one code: the
// form refuses a code another user has, and the search in the code order
// finds the user by checking the codes.
TEST_F(UsersListTest, ACodeAnotherUserHasIsRefusedAndTheCodeSearchFindsItsUser) {
  using namespace platform;
  AddUsers({User("12", "Novák"_kam), User("471147", "Dvořáková"_kam)});
  KeepScreens();
  L(KeyF(7));  // the code order
  L(uint16_t('4'));
  Keys().Type("71147").Key(kKeyEnter).Key(kKeyEnter);
  L(KeyF(3));
  Keys().Type("12").Key(kKeyEnter);
  Keys().Key(kKeyDel).Key(kKeyDel);
  Keys().Type("77").Key(kKeyEnter);
  Keys().Type("Horák"_kam).Key(kKeyEnter);
  Keys().Type("1..5").Key(kKeyEnter);
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);
  L(kKeyEsc);
  std::vector<std::string> messages;
  MessageLineHook.Set([&](std::string_view t) { messages.push_back(KamenickyToUtf8(t)); });
  EditAccessUsers();
  ASSERT_GE(screens.size(), 2u);
  EXPECT_THAT(screens[1], HasSubstr("   Jméno :  Dvořáková")) << screens[1];
  bool refused = false;
  for (const std::string& w : warnings)
    refused = refused || w.find("Tento kód už má jiný uživatel.") != std::string::npos;
  for (const std::string& m : messages)
    refused = refused || m.find("Tento kód už má jiný uživatel.") != std::string::npos;
  EXPECT_TRUE(refused) << ::testing::PrintToString(warnings) << ::testing::PrintToString(messages);
  EXPECT_EQ(KamenickyToUtf8(common::TrimText(Stored("12").Name.view())), "Novák");
  EXPECT_EQ(KamenickyToUtf8(common::TrimText(Stored("77").Name.view())), "Horák");
  EXPECT_EQ(Stored("77").UserNumber, 3u);
}

TEST_F(UsersListTest, SavingTheLoggedInUserChangesHisNameAtOnce) {
  using namespace platform;
  AddUsers({User("12", "Novák"_kam)});
  LoginValues().IsAdministrator = false;
  LoginValues().CurrentUserCode = 1;  // Novák's number, given when the file was first opened
  LoginValues().CurrentUserName = "Novák"_kam;
  AdminPasswordDialogHook.Set([](std::string& typed) {
    typed = "5000";
    return true;
  });
  L(KeyF(4));
  Keys().Key(kKeyEnter);
  Keys().Key(kKeyHome).Type("Pan ").Key(kKeyEnter);
  Keys().Key(KeyF(2));
  L(kKeyEsc);
  EditAccessUsers();
  EXPECT_EQ(KamenickyToUtf8(common::TrimText(LoginValues().CurrentUserName)), "Pan Novák");
  EXPECT_EQ(KamenickyToUtf8(common::TrimText(Stored("12").Name.view())), "Pan Novák");
}

TEST(WarehouseSetText, NumbersAndRangesSeparatedByCommas) {
  const std::vector<std::pair<std::string, std::string>> good = {
      {"", "0..99999"}, {"   ", "0..99999"}, {"1..99999", "1..99999"}, {"3, 5..9,12", "3, 5..9,12"}};
  for (const auto& [in, out] : good) {
    std::string n;
    EXPECT_TRUE(CheckWarehouseSetText(in, n)) << in;
    EXPECT_EQ(n, out);
  }
  for (std::string bad : {"9..3", "1...", "a", "1,,2", "..5"}) {
    std::string n;
    EXPECT_FALSE(CheckWarehouseSetText(bad, n)) << bad;
  }
}

}  // namespace
}  // namespace orb::shell::test
