// The bank accounts: the stored form a record is normalised to (IBAN, forms,
// folders, the average rate, the browser defaults), the data-link form kind
// and its forced limits, the two flags that exclude each other, the lookup
// by code and number, the selection words, and a whole user path on the
// headless screen: menu command 441, the list, a new account in the form,
// the record read back.
#include "bank/screens/bank_init.h"
#include "bank_fixture.h"
#include "codelists/core/chart_of_accounts.h"
#include "platform/keys.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include <filesystem>
#include <fstream>
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"

namespace orb::bank::test {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;

class BankAccountsTest : public TBankTest {};

TEST_F(BankAccountsTest, NormalisationFillsTheStoredForm) {
  TBankAccountRecord r{};
  r.KodBanky = "0100";
  r.CisloUctu = "35-1234567";
  r.NazevUctu = "Provozní"_kam;
  r.SuAu = "221";
  r.Zustatek = 2500.0;
  r.ExportSoubor = "C:\\Banka\\Vystup\\PLATBYKB01.TXT";
  r.ImportMaska = "/data/banka/Vypisy/*.gpc";
  r.ImportAdresar = "/jinde/";
  NormalizeBankAccountRecord(r);
  EXPECT_EQ(r.KodBanky.str(), "0100");
  EXPECT_EQ(r.CisloUctu.str(), "      35-1234567");
  EXPECT_EQ(r.NazevUctu.str(), codelists::Pad("Provozní"_kam, 20));
  EXPECT_EQ(r.NazevBanky.str(), std::string(30, ' '));
  EXPECT_EQ(r.Iban.str(), codelists::Pad("CZ3001000000350001234567", 34));
  EXPECT_EQ(r.Bic.str(), std::string(11, ' '));
  EXPECT_EQ(r.SuAu.str(), "221000");
  EXPECT_EQ(r.PosledniVypis.str(), "   0");
  EXPECT_EQ(r.PosledniDoklad.str(), "     0");
  EXPECT_EQ(r.FormJednorazovy.str(), "PRIKAZ.F01");
  EXPECT_EQ(r.FormHromadny.str(), "HRPRIKAZ.F01");
  EXPECT_EQ(r.Formular.str(), "BANKY_EI.F00");
  // The export name with its folder is split, the folder kept as typed; a
  // name part over 8 characters switches the batch counter on.
  EXPECT_EQ(r.ExportAdresar.str(), "C:\\Banka\\Vystup\\");
  EXPECT_EQ(r.ExportSoubor.str(), "PLATBYKB01.TXT");
  EXPECT_EQ(r.CislovaniDavky, 1);
  // A given import folder stays; the mask keeps its file part.
  EXPECT_EQ(r.ImportAdresar.str(), "/jinde/");
  EXPECT_EQ(r.ImportMaska.str(), "*.gpc");
  // No foreign balance: no rate; with one, balance / foreign balance.
  EXPECT_EQ(double(r.PrumernyKurz), 0.0);
  r.ZustatekCM = 100.0;
  NormalizeBankAccountRecord(r);
  EXPECT_NEAR(double(r.PrumernyKurz), 25.0, 1e-9);
  EXPECT_FALSE(IsLongExportFileName("KB01.TXT"));
  EXPECT_FALSE(IsLongExportFileName("\\dlouhy_adresar\\KB.TXT"));
  EXPECT_TRUE(IsLongExportFileName("PLATBY123.TXT"));
}

TEST_F(BankAccountsTest, TheBrowserDefaultsComeOnlyWhenBothInternetFieldsAreEmpty) {
  TBankAccountRecord r{};
  r.SpustitProhlizec = 1;
  NormalizeBankAccountRecord(r);
  EXPECT_EQ(r.InternetAdresa.str(), "https://localhost/installnew.html?run=login");
  EXPECT_EQ(r.Prohlizec.str(), std::string(kDefaultBrowser));
  TBankAccountRecord given{};
  given.SpustitProhlizec = 1;
  given.Prohlizec = "/usr/bin/firefox";
  NormalizeBankAccountRecord(given);
  EXPECT_EQ(given.InternetAdresa.str(), "");
  EXPECT_EQ(given.Prohlizec.str(), "/usr/bin/firefox");
  TBankAccountRecord off{};
  NormalizeBankAccountRecord(off);
  EXPECT_EQ(off.InternetAdresa.str(), "");
}

TEST_F(BankAccountsTest, TheFormKindComesFromTheLastDigitAndForcesTheLimits) {
  struct TCase {
    const char* form;
    uint8_t kind;
    uint16_t maxRecords, from, to;
    uint8_t codePage;  // on a new account
  };
  const TCase cases[] = {
      {"BANKY_EI.F03", 3, 999, 1, 999, 0}, {"BANKY_EI.F07", 0, 50, 5, 6, 0},    {"BANKY_EI.F01", 1, 50, 5, 6, 0},
      {"BANKY_EI.F02", 2, 999, 1, 999, 0}, {"BANKY_EI.F04", 4, 999, 1, 999, 3}, {"BANKY_EI.FX", 0, 50, 5, 6, 0},
  };
  for (const TCase& c : cases) {
    TBankAccountRecord r{};
    r.Formular = c.form;
    r.MaxVetSkupiny = 50;
    r.IntervalOd = 5;
    r.IntervalDo = 6;
    ApplyDataLinkFormKind(r, true, false);
    EXPECT_EQ(r.DruhFormulare, c.kind) << c.form;
    EXPECT_EQ(r.MaxVetSkupiny.Get(), c.maxRecords) << c.form;
    EXPECT_EQ(r.IntervalOd.Get(), c.from) << c.form;
    EXPECT_EQ(r.IntervalDo.Get(), c.to) << c.form;
    EXPECT_EQ(r.Kodovani, c.codePage) << c.form;
  }
  // Only stepped to the form: the limits stay; an existing account keeps
  // its coding.
  TBankAccountRecord stepped{};
  stepped.Formular = "BANKY_EI.F03";
  stepped.MaxVetSkupiny = 50;
  ApplyDataLinkFormKind(stepped, true, true);
  EXPECT_EQ(stepped.DruhFormulare, 3);
  EXPECT_EQ(stepped.MaxVetSkupiny.Get(), 50);
  TBankAccountRecord existing{};
  existing.Formular = "BANKY_EI.F04";
  existing.Kodovani = 1;
  ApplyDataLinkFormKind(existing, false, false);
  EXPECT_EQ(existing.Kodovani, 1);
}

TEST_F(BankAccountsTest, OffsettingAndTransferExcludeEachOther) {
  TBankAccountRecord r{};
  r.Prenos = 1;
  r.Zapocet = 1;
  LeaveOffsettingFlag(r);
  EXPECT_EQ(r.Prenos, 0);
  EXPECT_EQ(r.Zapocet, 1);
  r.Prenos = 1;
  LeaveTransferFlag(r);
  EXPECT_EQ(r.Zapocet, 0);
  EXPECT_EQ(r.Prenos, 1);
  TBankAccountRecord none{};
  LeaveOffsettingFlag(none);
  LeaveTransferFlag(none);
  EXPECT_EQ(none.Prenos + none.Zapocet, 0);
}

TEST_F(BankAccountsTest, FindCutsTheCodeAndTheNumberAndKeysByTheNormalForm) {
  OpenBankAccountFile();
  EXPECT_EQ(BankAccounts().File->RecordLength, kBankAccountLength);
  EXPECT_EQ(BankAccounts().File->CurrentKey, 2);
  TBankAccountRecord r{};
  r.KodBanky = "0100";
  r.CisloUctu = "19-2000145399";
  r.NazevUctu = "Běžný"_kam;
  r.SuAu = "221";
  NormalizeBankAccountRecord(r);
  AddTo(BankAccounts().File, r);
  std::string key;
  BuildBankAccountKey(key, reinterpret_cast<const uint8_t*>(&r), 1);
  EXPECT_EQ(key, "00001920001453990100");
  TBankAccountRecord found{};
  EXPECT_TRUE(FindBankAccount("01009", "   19-2000145399XXXX", found));
  EXPECT_EQ(found.NazevUctu.str(), codelists::Pad("Běžný"_kam, 20));
  EXPECT_TRUE(FindBankAccount("0100", "0019-2000145399", found));
  EXPECT_FALSE(FindBankAccount("0800", "19-2000145399", found));
}

TEST_F(BankAccountsTest, TheSelectionNamesItsCountAndSum) {
  EXPECT_EQ(BankAccountSelectionText(1, 1500, "Kč"_kam), std::string(" Výběr :1   účet za      1,500.00 Kč"_kam));
  EXPECT_THAT(KamenickyToUtf8(BankAccountSelectionText(2, 0, "Kč"_kam)), HasSubstr("2   účty za"));
  EXPECT_THAT(KamenickyToUtf8(BankAccountSelectionText(5, 0, "Kč"_kam)), HasSubstr("5   účtů za"));
  EXPECT_THAT(KamenickyToUtf8(BankAccountSelectionText(0, 0, "Kč"_kam)), HasSubstr("0   účtů za"));
}

TEST_F(BankAccountsTest, TheDataLinkDialogTakesTheFormKindAndItsDescription) {
  const std::string folder = shell::NativePath(shell::GetFormsFolder());
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/BANKY_EI.F03", std::ios::binary) << "KB - datove spojeni\r\n[IMPORT]\r\n";
  OpenBankAccountFile();
  InitNewBankAccountRecord();
  BankAccounts().Record.Formular = "BANKY_EI.F03";
  BankAccounts().Record.MaxVetSkupiny = 20;
  Keys().Key(kKeyEnter).Key(kKeyEsc);
  EditBankDataLinkParameters();
  EXPECT_EQ(Keys().Pending(), 0u);
  const TBankAccountRecord& r = BankAccounts().Record;
  EXPECT_EQ(r.DruhFormulare, 3);
  EXPECT_EQ(r.MaxVetSkupiny.Get(), 999);
  EXPECT_EQ(r.IntervalOd.Get(), 1);
  EXPECT_EQ(r.IntervalDo.Get(), 999);
  EXPECT_EQ(BankAccounts().Work.FormTitle, "KB - datove spojeni");
  EXPECT_TRUE(warnings.empty()) << warnings[0];
}

class BankAccountsPathTest : public TBankTest {
 protected:
  void SetUp() override {
    TBankTest::SetUp();
    shell::ClearModuleEntries();
    shell::ResetFileSets();
    WriteBankChartAccount();
    shell::RegisterFileSet(
        "CA",
        [](const shell::TFileSetRef&) {
          codelists::OpenChartOfAccounts();
          return true;
        },
        [](const shell::TFileSetRef&) { codelists::CloseChartOfAccounts(); });
    shell::RegisterFileSet(
        "SA", [](const shell::TFileSetRef&) { return true; }, [](const shell::TFileSetRef&) {});
    shell::RegisterFileSet(
        "AL",
        [](const shell::TFileSetRef&) {
          ledger::OpenAccountLinks();
          return true;
        },
        [](const shell::TFileSetRef&) { ledger::CloseAccountLinks(); });
    InitBankModule();
    // One account already there, so that the list opens on its rows.
    OpenBankAccountFile();
    TBankAccountRecord r{};
    r.KodBanky = "0800";
    r.CisloUctu = "19-2000145399";
    r.NazevUctu = "Běžný"_kam;
    r.SuAu = "221000";
    r.Zustatek = 1500.0;
    NormalizeBankAccountRecord(r);
    AddTo(BankAccounts().File, r);
    CloseBankAccountFile();
  }
  void TearDown() override {
    codelists::CloseChartOfAccounts();
    shell::ClearModuleEntries();
    shell::ResetFileSets();
    TBankTest::TearDown();
  }
};

TEST_F(BankAccountsPathTest, ANewAccountEnteredFromTheMenuIsStoredAndFound) {
  std::vector<std::string> screens;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  L(KeyF(3));  // a new account in the form below the list
  Keys().Type("190").Key(kKeyEnter);
  Keys().Type("0100");  // a full field moves on by itself
  Keys().Type("Provozni").Key(kKeyEnter);
  Keys().Key(kKeyEnter).Key(kKeyEnter);  // IBAN and BIC left empty
  Keys().Type("KB Praha").Key(kKeyEnter);
  Keys().Type("Centrum").Key(kKeyEnter);
  Keys().Type("221000");
  std::string form;
  ui::AfterSaveHook.Set([&](recfile::TRecordFile*) {
    form = Screen();
    return true;
  });
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);  // the next new record, left unchanged
  L(kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(kBankAccountCommand));
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_TRUE(questions.empty()) << questions[0];  // "190" passes the check
  ASSERT_FALSE(screens.empty());
  EXPECT_THAT(screens[0], HasSubstr(" Peněžní ústavy "));
  EXPECT_THAT(screens[0], HasSubstr(" NÁZEV ÚČTU                 ČÍSLO ÚČTU/ KÓD"));
  EXPECT_THAT(screens[0], HasSubstr(" Běžný                   19-2000145399/0800"));
  EXPECT_THAT(screens[0], HasSubstr("[Celkem :      1,500.00 Kč]"));
  EXPECT_THAT(form, HasSubstr(" Bankovní účet "));
  EXPECT_THAT(form, HasSubstr("Číslo    [             190]  Kód [0100]"));
  EXPECT_THAT(form, HasSubstr("IBAN     [CZ15 0100 0000 0000 0000 0190"));
  // Every prompt whole before its field's delimiter.
  EXPECT_THAT(form, HasSubstr("Poslední výpis [   0]")) << form;
  EXPECT_FALSE(IsBankAccountFileOpen());
  OpenBankAccountFile();
  TBankAccountRecord found{};
  ASSERT_TRUE(FindBankAccount("0100", "190", found));
  EXPECT_EQ(found.NazevUctu.str(), codelists::Pad("Provozni", 20));
  EXPECT_EQ(found.NazevBanky.str(), codelists::Pad("KB Praha", 30));
  EXPECT_EQ(found.Pobocka.str(), codelists::Pad("Centrum", 30));
  EXPECT_EQ(found.SuAu.str(), "221000");
  EXPECT_EQ(found.Iban.str(), codelists::Pad("CZ1501000000000000000190", 34));
  EXPECT_EQ(found.PosledniVypis.str(), "   0");
  EXPECT_EQ(recfile::UsedRecordCount(BankAccounts().File), 2);
}

// The button beside "Přenos" opens the data-link dialog, which edits the
// record in place (Esc keeps what was typed); the form then goes on with the
// balance.
TEST_F(BankAccountsPathTest, TheTransferButtonOpensTheDataLinkDialog) {
  const std::string folder = shell::NativePath(shell::GetFormsFolder());
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/BANKY_EI.F01", std::ios::binary) << "Banka - datove spojeni\r\n";
  L(KeyF(3));
  Keys().Type("190").Key(kKeyEnter).Type("0100");
  for (int i = 0; i < 5; ++i) Keys().Key(kKeyEnter);  // name, IBAN, BIC, bank, branch
  Keys().Type("221000");                              // a full field moves on by itself
  Keys().Key(kKeyEnter);                              // "Z" stays off
  Keys().Type("A");                                   // "Přenos" on, and on to the button
  Keys().Key(kKeyEnter);                              // the button
  Keys().Type("BANKY_EI.F01").Key(kKeyEnter).Type("12").Key(kKeyEnter).Key(kKeyEsc);
  std::string form;
  ui::AfterSaveHook.Set([&](recfile::TRecordFile*) {
    form = Screen();
    return true;
  });
  Keys().Type("250").Key(KeyF(2));  // the balance, then save
  Keys().Key(kKeyEsc);
  L(kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(kBankAccountCommand));
  EXPECT_EQ(Keys().Pending(), 0u);
  OpenBankAccountFile();
  TBankAccountRecord found{};
  ASSERT_TRUE(FindBankAccount("0100", "190", found)) << form;
  EXPECT_EQ(found.Prenos, 1);
  EXPECT_EQ(found.Formular.str(), "BANKY_EI.F01");
  EXPECT_EQ(common::TrimText(found.CisloPobocky.view()), "12");
  EXPECT_DOUBLE_EQ(double(found.Zustatek), 250.0) << form;
}

TEST_F(BankAccountsPathTest, AFailingNumberAndABlankSuAuKeepTheFormOpen) {
  std::vector<bool> answers = {false, true, true};
  QuestionHook.Set([&](std::string_view t) {
    questions.push_back(PlainMessageText(t));
    const bool a = !answers.empty() && answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return a;
  });
  L(KeyF(3));
  Keys().Type("10").Key(kKeyEnter);  // refused: the cursor stays
  Keys().Key(kKeyEnter);             // kept anyway: on to the bank code
  Keys().Type("0100");
  Keys().Key(KeyF(2));  // no SuAu: not saved
  Keys().Key(kKeyEsc);  // leave without saving: yes
  L(kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(kBankAccountCommand));
  EXPECT_EQ(Keys().Pending(), 0u);
  ASSERT_EQ(questions.size(), 3u) << ::testing::PrintToString(questions);
  EXPECT_THAT(questions[0], HasSubstr("Bankovní účet nevyhovuje kontrolnímu součtu !"));
  EXPECT_THAT(questions[1], HasSubstr("Bankovní účet nevyhovuje kontrolnímu součtu !"));
  EXPECT_THAT(questions[2], HasSubstr("bez uložení na disk?"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("SuAu nesmí být nulový !"));
  OpenBankAccountFile();
  EXPECT_EQ(recfile::UsedRecordCount(BankAccounts().File), 1);
}

}  // namespace
}  // namespace orb::bank::test
