// The list of bank statements: its row and heading, the lines panel with a
// missing line, the continuity repair over the statements of one account,
// and the list run headless: F3 starts a statement, its save shows its row;
// F8 deletes a statement with its lines and refuses one locked by a closing;
// F4 on a statement another station edits is refused.
#include "bank/screens/bank_module.h"
#include "bank/core/statement_save.h"

#include "platform/console.h"
#include "platform/console_glyphs.h"
#include "platform/keys.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "statement_fixture.h"
#include "ui/kit/colors.h"
#include "ui/lists/browse_loop.h"

namespace orb::bank::test {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;

class BankModuleTest : public TStatementTest {
 protected:
  // A stored statement of the fixture's account with its lines (amount,
  // side); line numbers in `missing` are counted but not written.
  TBankDocumentHeader AddStatement(std::string_view doklad, int32_t date, std::vector<std::pair<double, int>> lines,
                                   std::vector<int> missing = {}) {
    TBankDocumentHeader h{};
    h.DOKLAD = doklad;
    h.DATZUST = date;
    h.PORADOVECI = "7";
    h.KODBANKY = "0100";
    h.UCETBANKY = "19-2000145399";
    h.SUAU = "221000";
    h.POCETVET = uint16_t(lines.size());
    double credit = 0, debit = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      (lines[i].first > 0 ? credit : debit) += lines[i].first;
      if (std::find(missing.begin(), missing.end(), int(i + 1)) != missing.end()) continue;
      TBankDocumentLine l{};
      l.DOKLADPORADI = BankLineKey(doklad, int(i + 1));
      l.VARSYMBOL = "2024001";
      l.TEXTUHR = "Platba";
      l.SUAU = "321000";
      l.DATUHRADY = date;
      l.CASTKA = lines[i].first;
      l.STRANA = uint8_t(lines[i].second);
      l.TYPDAT = 1;
      NormalizeBankDocumentLine(l);
      AddTo(GetBankContext().LineFile, l);
    }
    h.KREDIT = credit;
    h.DEBET = debit;
    NormalizeBankDocumentHeader(h);
    AddTo(GetBankContext().HeaderFile, h);
    return h;
  }
};

TEST_F(BankModuleTest, RowHeadingAndLinesPanel) {
  const TBankDocumentHeader h = AddStatement("12", kDate, {{300.0, 0}, {-1000.25, 1}, {-5.0, 1}}, {2});
  EXPECT_EQ(KamenickyToUtf8(BankDocumentHeading().substr(0, 105)),
            "DOKLAD VÝPIS       ČÍSLO ÚČTU    DATUM   ST.ZŮSTATEK        POHYB   N.ZŮSTATEK  UZÁVĚRKA   EXPORT "
            "OBDOB  ");
  const std::string row = FormatBankDocumentRow(h);
  EXPECT_THAT(row, HasSubstr("    12 "));
  EXPECT_THAT(row, HasSubstr("14.03.24"));
  EXPECT_THAT(row, HasSubstr("     -705.25"));  // KREDIT + DEBET
  EXPECT_THAT(row, HasSubstr("03-24"));

  const std::vector<std::string> panel = BankLinesPanel(h, 8, 80);
  ASSERT_EQ(panel.size(), 8u);
  for (const std::string& r : panel) EXPECT_EQ(r.size(), 80u);
  EXPECT_THAT(KamenickyToUtf8(panel[0]), HasSubstr(" Řádky dokladu "));
  EXPECT_THAT(KamenickyToUtf8(panel[1]), HasSubstr("Var.symbol    Faktura      Datum   SuAu Text"));
  EXPECT_THAT(panel[2], HasSubstr("   2024001          0 14.03.2024 321000 Platba"));
  EXPECT_THAT(panel[2], HasSubstr("300,00"));
  EXPECT_EQ(panel[3], "\xB3" + std::string(78, '?') + "\xB3");  // line 2 is missing
  EXPECT_THAT(panel[4], HasSubstr("-5,00"));
  EXPECT_EQ(panel[5], "\xB3" + std::string(78, ' ') + "\xB3");  // past the last line
  EXPECT_EQ(panel[7].substr(0, 2), "\xC0\xC4");
}

TEST_F(BankModuleTest, ContinuityRepairChainsTheStatementsOfOneDateInNumberOrder) {
  // Entered in the other order: the repair walks key 2 (account, date, number).
  AddStatement("2", kDate, {{-200.0, 1}});
  AddStatement("1", kDate, {{1000.0, 0}, {-50.0, 1}});
  RepairBankBalanceContinuity();
  const TBankDocumentHeader first = StoredHeader("1"), second = StoredHeader("2");
  EXPECT_DOUBLE_EQ(double(first.SZUSTATEK), 5000.0);
  EXPECT_DOUBLE_EQ(double(first.KREDIT), 1000.0);
  EXPECT_DOUBLE_EQ(double(first.DEBET), -50.0);
  EXPECT_DOUBLE_EQ(double(first.ZUSTATEK), 5950.0);
  EXPECT_DOUBLE_EQ(double(second.SZUSTATEK), 5950.0);
  EXPECT_DOUBLE_EQ(double(second.ZUSTATEK), 5750.0);
  const TBankAccountRecord a = StoredAccount();
  EXPECT_DOUBLE_EQ(double(a.Zustatek), 5750.0);
  EXPECT_EQ(a.PosledniDoklad.str(), "     2");
  ASSERT_FALSE(questions.empty());
  EXPECT_THAT(questions[0], HasSubstr("Provést opravu zůstatků v dokladech banky ?"));
}

TEST_F(BankModuleTest, ContinuityRepairWithSumsBySideIgnoresOtherSides) {
  shell::InstallationRecord().SumBankaStrana = 1;
  AddStatement("1", kDate, {{100.0, 0}, {-40.0, 1}, {999.0, 2}});
  RepairBankBalanceContinuity();
  const TBankDocumentHeader h = StoredHeader("1");
  EXPECT_DOUBLE_EQ(double(h.KREDIT), 100.0);
  EXPECT_DOUBLE_EQ(double(h.DEBET), -40.0);
  EXPECT_DOUBLE_EQ(double(h.ZUSTATEK), 5060.0);
}

TEST_F(BankModuleTest, ContinuityRepairAddsAMissingAccount) {
  TBankDocumentHeader h = AddStatement("1", kDate, {{250.0, 0}});
  TBankDocumentHeader moved = h;
  moved.UCETBANKY = "777";
  NormalizeBankDocumentHeader(moved);
  int32_t record = 0;
  ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h), record));
  ASSERT_TRUE(recfile::UpdateRecord(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h),
                                    reinterpret_cast<uint8_t*>(&moved), record));
  RepairBankBalanceContinuity();
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("SUAU=221000"));
  EXPECT_THAT(warnings.back(), HasSubstr("[777/0100]"));
  TBankAccountRecord added{};
  ASSERT_TRUE(FindBankAccount("0100", "777", added));
  EXPECT_EQ(added.SuAu.str(), "221000");
  EXPECT_DOUBLE_EQ(double(added.Zustatek), 250.0);
  EXPECT_DOUBLE_EQ(double(StoredHeader("1").ZUSTATEK), 250.0);  // no account: opening balance 0
}

TEST_F(BankModuleTest, TheListStartsAStatementWithF3AndShowsItsRowAfterTheSave) {
  AddReceivedInvoice("2024001", "2024001", 1000.0);
  AddStatement("5", kDate, {{300.0, 0}});
  std::vector<std::string> screens;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  L(KeyF(3));  // a new statement: number 1 follows the account's last document
  Keys().Type("19-2000145399").Key(kKeyEnter);
  Keys().Type("0100");
  L(kKeyEnter);
  Keys().Key(kKeyEnter);
  Keys().Type("2024001").Key(kKeyEnter);
  L(kKeyEnter);
  for (int i = 0; i < 5; ++i) Keys().Key(kKeyEnter);
  Keys().Key(kKeyEnter);
  Keys().Key(kKeyEsc);
  L(KeyF(2));                             // saved; the next statement starts
  Keys().Key(kKeyEsc);                    // leave the editor: yes
  Keys().Pause(1).Pause(1).Key(kKeyEsc);  // leave the list
  BankModuleMode() = 1;
  BankDocumentsModule();
  ui::BrowseCommandHook.Reset();
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  ASSERT_GE(screens.size(), 2u);
  EXPECT_THAT(screens.front(), HasSubstr("Doklady - úhrady banky"));
  EXPECT_THAT(screens.front(), HasSubstr(" Řádky dokladu "));
  EXPECT_THAT(screens.back(), HasSubstr("     1 "));
  EXPECT_THAT(screens.back(), HasSubstr("-1000.00"));
  EXPECT_DOUBLE_EQ(double(StoredHeader("1").DEBET), -1000.0);
}

// An empty period opens the first statement at once; the lists its header
// opens keep their own commands: F3 in the bank-account list is that list's
// new account (saved into the account file), not the statement list's new
// statement.
TEST_F(BankModuleTest, TheFirstStatementsAccountListAddsAnAccountWithF3) {
  Keys().Type("19-2000145399").Key(kKeyEnter);
  Keys().Type("0800");  // no such account: the list of accounts
  L(KeyF(3));           // the list's new account
  Keys().Type("19").Key(kKeyEnter).Type("0100");
  for (int i = 0; i < 5; ++i) Keys().Key(kKeyEnter);  // name, IBAN, BIC, bank, branch
  Keys().Type("221000").Key(kKeyEnter);
  L(KeyF(2));           // saved: back in the list
  L(kKeyEsc);           // the list left: nothing taken
  Keys().Key(kKeyEsc);  // leave the editor: yes
  BankModuleMode() = 1;
  BankDocumentsModule();
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  EXPECT_EQ(recfile::UsedRecordCount(BankAccounts().File), 2);
  EXPECT_FALSE(recfile::HasRecords(GetBankContext().HeaderFile));
}

TEST_F(BankModuleTest, AStatementInUseAtAnotherStationIsNotEdited) {
  AddStatement("1", kDate, {{300.0, 0}});
  recfile::RecordLayer.RecordInUseChecks = true;
  int checks = 0;
  THookScope<bool(recfile::TRecordFile*)> inUse(recfile::CheckRecordInUseHook, [&](recfile::TRecordFile*) {
    ++checks;
    return true;
  });
  std::vector<std::string> screens;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  L(KeyF(4));
  Keys().Key(kKeyEsc);
  BankModuleMode() = 1;
  BankDocumentsModule();
  ui::BrowseCommandHook.Reset();
  recfile::RecordLayer.RecordInUseChecks = false;
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  EXPECT_EQ(checks, 1);
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_THAT(screens.back(), Not(HasSubstr("Výpis banky")));
}

TEST_F(BankModuleTest, F8DeletesAStatementWithItsLinesButNotOneLockedByTheClosing) {
  TBankDocumentHeader locked = AddStatement("1", kDate, {{300.0, 0}});
  AddStatement("2", kDate, {{10.0, 0}});
  TBankDocumentHeader h = locked;
  locked.DATUZA = kDate;
  int32_t record = 0;
  ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h), record));
  ASSERT_TRUE(recfile::UpdateRecord(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h),
                                    reinterpret_cast<uint8_t*>(&locked), record));
  THookScope<bool(std::string_view)> sure(WarningQuestionHook, [](std::string_view) { return true; });
  L(KeyF(8));  // statement 1: locked, refused
  L(platform::kKeyDown);
  L(KeyF(8));  // statement 2: deleted with its line
  Keys().Pause(1).Pause(1).Key(kKeyEsc);
  BankModuleMode() = 1;
  BankDocumentsModule();
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.front(), HasSubstr("Doklad je blokován účetní uzávěrkou."));
  TBankDocumentLine l{};
  EXPECT_TRUE(StoredLine(BankLineKey("1", 1), l));
  EXPECT_FALSE(StoredLine(BankLineKey("2", 1), l));
  TBankDocumentHeader gone{};
  gone.DOKLAD = "     2";
  EXPECT_FALSE(recfile::ReadRecordByKey(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&gone), 1));
  recfile::ResetEngineStatus();
}

// The list's hint line draws its key names in the hint line's key colour
// (as the menu crawl and the screen inventory read them), in both modes.
TEST_F(BankModuleTest, TheHintLineDrawsEachKeyNameInTheKeyColour) {
  AddStatement("1", kDate, {{300.0, 0}});
  ui::LoadBaseColors(false);  // the colour display's: key names and texts differ
  const struct {
    uint8_t mode;
    std::string text;
    std::vector<std::string> keys;
  } cases[] = {
      {1, "F1-Pomoc F3-Nový F4-Oprava F8-Zrušení F9-Tisk <+>,◄─┘-Výběr", {"F1", "F3", "F4", "F8", "F9", "<+>", "◄─┘"}},
      {2,
       "F1-Pomoc F6-Export F7-Třídění <+>-Hromadný výběr <->-Zruš výběr ESC-Únik",
       {"F1", "F6", "F7", "<+>", "<->", "ESC"}},
  };
  for (const auto& c : cases) {
    std::string text;
    std::vector<std::string> keys;
    ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
      if (!text.empty()) return true;
      const int row = platform::ScreenRows() - 1;
      const uint8_t keyColour = ui::ColorSets().HintColors[1];
      text = platform::CellBytesToUtf8(platform::gsKamenicky, platform::ReadScreenText(1, row, 80));
      std::string run;
      for (int col = 1; col <= 81; ++col) {
        if (col <= 80 && platform::GetCell(col, row).attr == keyColour) {
          run += char(platform::GetCell(col, row).ch);
        } else if (!run.empty()) {
          for (size_t at = 0; at <= run.size();) {
            const size_t comma = std::min(run.find(',', at), run.size());
            keys.push_back(platform::CellBytesToUtf8(platform::gsKamenicky, run.substr(at, comma - at)));
            at = comma + 1;
          }
          run.clear();
        }
      }
      return true;
    });
    Keys().Key(kKeyEsc);
    BankModuleMode() = c.mode;
    BankDocumentsModule();
    BankModuleMode() = 1;
    ui::BrowseCommandHook.Reset();
    EXPECT_THAT(text, HasSubstr(c.text)) << int(c.mode);
    EXPECT_EQ(keys, c.keys) << int(c.mode);
  }
  ui::ResetColorSets();
}

TEST_F(BankModuleTest, ModeTwoRefusesTheWorkCommandsAndPlusTakesOnlyUnexported) {
  AddStatement("1", kDate, {{300.0, 0}});
  TBankDocumentHeader sent = AddStatement("2", kDate, {{10.0, 0}});
  BankModuleMode() = 2;
  EXPECT_TRUE(BankDocumentExportFilter(StoredHeader("1")));
  sent.DATUMEXPOR = kDate;
  EXPECT_FALSE(BankDocumentExportFilter(sent));
  BankModuleMode() = 1;
  EXPECT_TRUE(BankDocumentExportFilter(sent));
}

}  // namespace
}  // namespace orb::bank::test
