// The processing error flag of a period and the rows of the table "Stav
// zpracování": the flag's four lines and its removal, the twenty years of
// rows around the current period, and the columns of a period processed
// cleanly, processed with errors, only closed, and untouched.
#include <regex>

#include "closing/screens/processing_state_screen.h"
#include "transfer_fixture.h"
#include "records/shell/folders.h"
#include "closing/screens/closing_module.h"
#include "platform/keys.h"
#include "shell/main/dispatcher.h"
#include "common/periods.h"
#include "ui/kit/kit_pick.h"

namespace orb::closing::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ProcessingStateTest : public TTransferTest {
 protected:
  static void WriteFile(const std::string& dosName, const std::string& bytes) {
    shell::EnsurePeriodDataFolder();
    ASSERT_EQ(platform::ReplaceFileContents(dosName, bytes), 0);
  }
  static std::string ReadFile(const std::string& dosName) { return KamenickyToUtf8(ReadFileBytes(dosName)); }
  static std::string Row(int row, bool& errors) { return KamenickyToUtf8(ProcessingStateRowText(row, errors)); }
  static int RowOf(std::string_view period) {
    for (int i = 1; i <= kProcessingStateRows; ++i)
      if (ProcessingStatePeriod(i) == period) return i;
    return 0;
  }
};

TEST_F(ProcessingStateTest, ErrorFlagHasFourLinesAndClearingRemovesIt) {
  common::SetWorkingDate(common::DMYToDate(2, 4, 2024));
  ASSERT_TRUE(SetProcessingErrorFlag(false));
  const std::string text = ReadFile(shell::GetPeriodErrorsName());
  EXPECT_TRUE(std::regex_match(text, std::regex("02\\.04\\.24  \\d\\d:\\d\\d:\\d\\d\r\n03-24\r\n\r\n"
                                                "Tento soubor signalizuje chybně zpracované období\\.\r\n")))
      << text;
  ASSERT_TRUE(SetProcessingErrorFlag(true));
  EXPECT_EQ(ReadFile(shell::GetPeriodErrorsName()), "<none>");
  EXPECT_TRUE(SetProcessingErrorFlag(true));  // a missing flag is no error
}

TEST_F(ProcessingStateTest, TwentyYearsOfPeriodsAroundTheCurrentOne) {
  EXPECT_EQ(kProcessingStateRows, 280);
  EXPECT_EQ(ProcessingStatePeriod(1), "01-14");
  EXPECT_EQ(ProcessingStatePeriod(14), "14-14");
  EXPECT_EQ(ProcessingStatePeriod(15), "01-15");
  EXPECT_EQ(ProcessingStatePeriod(280), "14-33");
  EXPECT_EQ(ProcessingStateInitialRow(), 10 * 14 + 3);
  EXPECT_EQ(ProcessingStatePeriod(ProcessingStateInitialRow()), "03-24");
  // A year of the 1990s: the rows cross the century.
  common::PeriodSettings.ucetniObdobi = "05-98";
  EXPECT_EQ(ProcessingStatePeriod(1), "01-88");
  EXPECT_EQ(ProcessingStatePeriod(280), "14-07");
}

TEST_F(ProcessingStateTest, RowColumnsFollowTheFilesOfThePeriod) {
  const std::string placeholder = "  ·  ·      ·  ·  ";
  // 03-24 with its linking file alone (built for reports): no status.
  ledger::CloseLinkFile(ledger::LinkFiles().File);
  int io = 0;
  const std::string stamp = GetFileDateTimeText(shell::GetPeriodLinkFileDataName(), io);
  EXPECT_EQ(io, 0);
  EXPECT_TRUE(std::regex_match(stamp, std::regex("\\d\\d\\.\\d\\d\\.\\d\\d  \\d\\d:\\d\\d:\\d\\d"))) << stamp;
  bool errors = true;
  EXPECT_EQ(Row(RowOf("03-24"), errors), " \x01 03-2024  " + stamp + " \x01│\x01 " + placeholder);
  // Stamped processed by a run.
  ASSERT_TRUE(SetProcessedStamp(false));
  EXPECT_EQ(Row(RowOf("03-24"), errors), " \x01 03-2024  " + stamp + " \x01│\x01 " + placeholder + " [OK]  ");
  EXPECT_FALSE(errors);
  // With the error flag.
  ASSERT_TRUE(SetProcessingErrorFlag(false));
  EXPECT_EQ(Row(RowOf("03-24"), errors), " \x01 03-2024  " + stamp + " \x01│\x01 " + placeholder + " Chyby ");
  EXPECT_TRUE(errors);
  // 02-24 never processed but closed: the closing protocol's first line.
  common::PeriodSettings.ucetniObdobi = "02-24";
  shell::Naming().UcetniObdobi = "02-24";
  WriteFile(shell::GetPeriodClosingProtocolName(), "05.03.24  10:15:00\r\nUzávěrka\r\n");
  common::PeriodSettings.ucetniObdobi = "03-24";
  shell::Naming().UcetniObdobi = "03-24";
  EXPECT_EQ(Row(RowOf("02-24"), errors), " \x01 02-2024  " + placeholder + " \x01│\x01 05.03.24  10:15:00");
  EXPECT_FALSE(errors);
  // Untouched, and the current period is back after each row.
  EXPECT_EQ(Row(1, errors), " \x01 01-2014  " + placeholder + " \x01│\x01 " + placeholder);
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-24");
  EXPECT_EQ(GetFileDateTimeText("\\NIKDE\\NIC.DAT", io), "");
  EXPECT_NE(io, 0);
}

// The command's window as the pick list first waits for a key: title,
// headings and the rows around the current period, which starts the list.
TEST_F(ProcessingStateTest, CommandShowsTheTableFromTheMenuEntry) {
  shell::ClearModuleEntries();
  InitClosingModule();
  ASSERT_TRUE(shell::ModuleEntryRegistered("ShowProcessingState"));
  std::string shown;
  ui::SetPickKeyReader([&]() -> uint16_t {
    shown = Screen();
    return platform::kKeyEsc;
  });
  ShowProcessingState();
  ui::SetPickKeyReader(nullptr);
  shell::ClearModuleEntries();
  EXPECT_THAT(shown, HasSubstr(" Stav zpracování "));
  EXPECT_THAT(shown, HasSubstr("   Účetní  Zpracování         │ Uzávěrka"));
  EXPECT_THAT(shown, HasSubstr("   období  datum     čas      │ datum     čas"));
  EXPECT_THAT(shown, HasSubstr("  03-2024  "));
  EXPECT_THAT(shown, HasSubstr("ESC-Zpět"));
  EXPECT_THAT(shown, HasSubstr("Enter-Protokol zpracování"));
  EXPECT_THAT(Screen(), Not(HasSubstr("Stav zpracování")));
}

}  // namespace
}  // namespace orb::closing::test
