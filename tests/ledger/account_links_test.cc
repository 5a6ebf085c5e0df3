// The account links: the stored record and its keys, the normalisation by
// type, what a lookup answers, what the form refuses, the UCEX.DBF round
// trip read by python3-dbfread, and the list of command 429 on the screen.
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/currencies.h"
#include "codelists/core/synthetic_accounts.h"
#include "documents_fixture.h"
#include "ledger/screens/account_links_screen.h"
#include "ledger/screens/accounting_documents_init.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"

#include "base/source_tree.h"

namespace orb::ledger::test {
namespace {

// The fields are set as given and normalised last, so a caller gets the record in its stored form:
// "391" becomes "391000", and an empty currency on a type 1 link becomes "0  ". The tests that
// compare stored records byte for byte rely on this.
TAccountLink MakeLink(uint8_t type, std::string_view account, std::string_view one, std::string_view two,
                      std::string_view currency, std::string_view text) {
  TAccountLink r{};
  r.TYP_SUAU = type;
  r.SUAU = account;
  r.SUAU1 = one;
  r.SAUA2 = two;
  r.KODMENY = currency;
  r.POPIS = text;
  NormalizeAccountLink(r);
  return r;
}

class AccountLinksTest : public TDocumentsTest {
 protected:
  // The module entries and file sets registered by the command test are shared by the whole
  // program, so they are cleared after each test. The base fixture is torn down last, once the
  // files are closed.
  void TearDown() override {
    shell::ClearModuleEntries();
    shell::ResetFileSets();
    codelists::CloseCurrencies();
    codelists::CloseSyntheticAccounts();
    codelists::CloseChartOfAccounts();
    TDocumentsTest::TearDown();
  }
  // The record is taken by value because the engine gets a writable pointer to it. A failed
  // ASSERT_TRUE leaves only this helper: the test is marked as failed, but its body runs on.
  void Add(TAccountLink r) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(GetAccountLinks().File, reinterpret_cast<uint8_t*>(&r)));
  }
};

TEST_F(AccountLinksTest, RecordKeysAndLookup) {
  // This has to come before the open, since it checks that asking for the context of unopened
  // links halts the program.
  EXPECT_THROW(GetAccountLinks(), ProgramHalt);
  OpenAccountLinks();
  EXPECT_EQ(GetAccountLinks().File->Name, dir.path() + "\\UCET_VAZ");
  EXPECT_EQ(GetAccountLinks().File->RecordLength, 92);
  // Key 1 is one whole account number without duplicates, so an account has at most one link. The
  // refusal of the twin below rests on this.
  EXPECT_EQ(recfile::KeyLength(GetAccountLinks().File, 1), 6);
  EXPECT_FALSE(recfile::KeyAllowsDuplicates(GetAccountLinks().File, 1));

  // Type 2 entered with a currency keeps none; accounts are padded.
  const TAccountLink allowance = MakeLink(2, "391", "558", "658", "USD", "Opravné položky");
  EXPECT_EQ(Text(allowance.KODMENY), "0  ");
  EXPECT_EQ(Text(allowance.SUAU), "391000");
  EXPECT_EQ(Text(allowance.POPIS).size(), 60u);
  Add(allowance);
  Add(MakeLink(0, "221100", "999100", "999200", "EUR", "Účet v eurech"));
  // A second link of one account is refused by key 1.
  TAccountLink twin = MakeLink(1, "221100", "5", "6", "", "");
  EXPECT_FALSE(recfile::AddRecordWithKeys(GetAccountLinks().File, reinterpret_cast<uint8_t*>(&twin)));
  // The refusal was expected, so its traces are cleared before the lookups are checked.
  recfile::ResetEngineStatus();
  warnings.clear();

  // Four digits are enough to find the link stored under "221100", as the lookup fills the account
  // up with zeros. SUAU1 comes back as the controlling account and SAUA2 as the contra account.
  const TAccountCurrency euro = LookupAccountCurrency("2211");
  EXPECT_TRUE(euro.foreign);
  EXPECT_EQ(euro.currency, "EUR");
  EXPECT_EQ(euro.controlling, "999100");
  EXPECT_EQ(euro.contra, "999200");
  // Two different ways to the home currency: 391 has a link, but of type 2 and without a currency,
  // while 211000 has no link at all. For 391 the accounts 558 and 658 of its link are not handed
  // out either.
  for (std::string_view home : {"391", "211000"}) {
    const TAccountCurrency c = LookupAccountCurrency(home);
    EXPECT_FALSE(c.foreign) << home;
    EXPECT_EQ(c.currency, "CZK");
    EXPECT_EQ(c.controlling, "000000");
    EXPECT_EQ(c.contra, "000000");
  }
  CloseAccountLinks();
  EXPECT_FALSE(AccountLinksOpen());
}

TEST_F(AccountLinksTest, ListLinesTypeTextsAndSaveChecks) {
  // The text of 45 characters is longer than its column, so both line forms must cut it to 40. The
  // second argument chooses the order: 1 puts the accounts first, 2 the text.
  const TAccountLink r = MakeLink(0, "221100", "999100", "999200", "EUR", std::string(45, 'x'));
  EXPECT_EQ(FormatAccountLinkLine(r, 1), " 221100 999100 999200 EUR " + std::string(40, 'x'));
  EXPECT_EQ(FormatAccountLinkLine(r, 2), " " + std::string(40, 'x') + " 221100 999100 999200 EUR");
  EXPECT_EQ(AccountLinkTypeText(0), codelists::Pad("Cizí měna - pokladna, banka ..."_kam, 60));
  EXPECT_EQ(AccountLinkTypeText(4), "???");

  // Fields 2, 3 and 4 are SUAU1, SAUA2 and the currency. Only the field asked about is judged: the
  // type 1 link with a zero SAUA2 fails for field 3 and passes for field 2. The last case shows
  // that a type 3 link may have no currency, unlike type 0.
  struct TCase {
    TAccountLink link;
    int field;
    std::string_view fault;
  } cases[] = {{r, 2, ""},
               {r, 3, ""},
               {r, 4, ""},
               {MakeLink(0, "221100", "", "999200", "EUR", ""), 2, "Účet nesmí být nulový."_kam},
               {MakeLink(1, "391000", "558000", "000", "", ""), 3, "Účet nesmí být nulový."_kam},
               {MakeLink(1, "391000", "558000", "000", "", ""), 2, ""},
               {MakeLink(0, "221100", "999100", "999200", "", ""), 4, "Kód měny nesmí být nulový."_kam},
               {MakeLink(3, "391", "558", "658", "", ""), 4, ""}};
  for (const TCase& c : cases) EXPECT_EQ(AccountLinkFieldFault(c.link, c.field), c.fault) << c.field;
}

TEST_F(AccountLinksTest, UcexDbfRoundTrip) {
  OpenAccountLinks();
  Add(MakeLink(0, "221100", "999100", "999200", "EUR", "Účet v eurech"_kam));
  Add(MakeLink(3, "391", "558", "658", "", "Nedaňové"_kam));
  ExportAccountLinksDbf(GetAccountLinks().File);
  ASSERT_TRUE(Has("UCEX.DBF"));
  // An independent reader decodes the file as cp852, while the records hold Kamenický text. The
  // accented descriptions therefore match only if the export recodes them.
  const orb::testing::TToolResult r = orb::testing::RunTool(
      {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbfread_dump.py",
       dir / "UCEX.DBF", "cp852"},
      "");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("F TYP_SUAU N 1 0\nF SUAU C 6 0\nF SUAU1 C 6 0\nF SAUA2 C 6 0\nF KODMENY C 3 0\n"
                               "F POPIS C 60 0\n"));
  EXPECT_THAT(r.out, HasSubstr("R 0 TYP_SUAU 0\nR 0 SUAU 221100\nR 0 SUAU1 999100\nR 0 SAUA2 999200\n"
                               "R 0 KODMENY EUR\nR 0 POPIS Účet v eurech\n"));
  EXPECT_THAT(r.out, HasSubstr("R 1 TYP_SUAU 3\nR 1 SUAU 391000\n"));

  const std::vector<TAccountLink> before = All<TAccountLink>(GetAccountLinks().File, 1);
  CloseAccountLinks();
  // The old file set is erased so that the records read afterwards can come only from the import.
  ASSERT_TRUE(recfile::EraseRecordFileSet(dir.path() + "\\UCET_VAZ"));
  OpenAccountLinks();
  ImportAccountLinksDbf(GetAccountLinks().File);
  const std::vector<TAccountLink> after = All<TAccountLink>(GetAccountLinks().File, 1);
  // The size is asserted first because the loop reads two elements.
  ASSERT_EQ(after.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof(TAccountLink)), 0) << i;
}

TEST_F(AccountLinksTest, Command429ListsTheLinks) {
  InitAccountingDocumentsModule();
  RegisterChartSets();
  shell::RegisterFileSet(
      "CUR",
      [](const shell::TFileSetRef&) {
        codelists::OpenCurrencies();
        return true;
      },
      [](const shell::TFileSetRef&) { codelists::CloseCurrencies(); });
  OpenAccountLinks();
  Add(MakeLink(0, "221100", "999100", "999200", "EUR", "Účet v eurech"_kam));
  Add(MakeLink(1, "391100", "558000", "658000", "", "Konkurzní"_kam));
  // The links are closed again so that the command opens the file itself; that it also closes it
  // is checked after the dispatch.
  CloseAccountLinks();

  std::vector<std::string> screens;
  // Each time the list asks for a command the screen is kept: the first picture is taken before F7
  // and shows the account order, the next one the text order.
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  // The keys are queued beforehand, since the dispatcher returns only when the list has been left.
  L(platform::KeyF(7));  // the other order
  L(platform::kKeyEsc);
  shell::CommandDispatcher(kAccountLinksCommand);
  // The hook holds a reference to the local vector, so it must not outlive this test.
  ui::BrowseCommandHook.Reset();
  EXPECT_FALSE(AccountLinksOpen());
  ASSERT_GE(screens.size(), 2u);
  EXPECT_THAT(screens[0], HasSubstr("Účtové vazby"));
  EXPECT_THAT(screens[0], HasSubstr("   ÚČET VZOR-1 VZOR-2 KOD TEXT"));
  EXPECT_THAT(screens[0], HasSubstr(" 221100 999100 999200 EUR Účet v eurech"));
  EXPECT_THAT(screens[0], HasSubstr(" 391100 558000 658000 0   Konkurzní"));
  EXPECT_THAT(screens[1], HasSubstr(" TEXT                                       ÚČET VZOR-1 VZOR-2 KOD"));
}

// A zero account or the zero currency of a foreign-currency link is met at
// the save: F2 warns with the field's box and the form stays open until Esc.
// A sound link is saved by the same F2 and the form left.
TEST_F(AccountLinksTest, TheSaveWarnsOfAZeroAccountOrCurrencyAndWritesNothing) {
  struct TCase {
    TAccountLink stored;
    std::string_view warning;  // box title|message; empty: saved
  } cases[] = {{MakeLink(0, "221100", "0", "999200", "EUR", "a"), "Nepovolený účet|Účet nesmí být nulový."},
               {MakeLink(1, "391000", "558000", "", "", "b"), "Nepovolený účet|Účet nesmí být nulový."},
               {MakeLink(0, "221100", "999100", "999200", "", "c"), "Kód měny|Kód měny nesmí být nulový."},
               {MakeLink(1, "391000", "558000", "658000", "", "d"), ""}};
  for (const TCase& c : cases) {
    OpenAccountLinks();
    Add(c.stored);
    std::vector<std::string> said;
    WarningHook.Set([&](std::string_view t) { said.push_back(PlainMessageText(t)); });
    TAccountLinksContext& links = GetAccountLinks();
    int32_t number = 0;
    // The context is set up for the form by hand: the record is read by key 1, its number becomes
    // the file's current record, and Saved keeps a copy of what was read.
    links.Record = c.stored;
    ASSERT_TRUE(recfile::ReadRecordByKeyRef(links.File, reinterpret_cast<uint8_t*>(&links.Record), 1, number));
    links.File->CurrentRecord = number;
    links.Saved = links.Record;
    L(platform::KeyF(2));
    // Esc is queued only where the save is refused and the form stays open. After a successful
    // save nothing would take it, and it would be left for the next case.
    if (!c.warning.empty()) L(platform::kKeyEsc);
    const uint8_t left = EditAccountLinkRecord(links.File, true, true);
    WarningHook.Reset();
    // The copy supplies the main key for reading the record back from the file. No field is
    // edited, so the stored bytes must be the same after a refused save and after a successful
    // one.
    TAccountLink back = c.stored;
    ASSERT_TRUE(recfile::ReadRecordByMainKey(links.File, reinterpret_cast<uint8_t*>(&back)));
    EXPECT_EQ(std::memcmp(&back, &c.stored, sizeof back), 0);
    if (c.warning.empty()) {
      EXPECT_TRUE(said.empty()) << said[0];
      EXPECT_EQ(left, 0) << "saved";
    } else {
      ASSERT_EQ(said.size(), 1u) << c.stored.POPIS.str();
      // The expected text is split at the bar, because the message arrives with its title and body
      // on separate lines.
      const std::string warning(c.warning);
      const size_t bar = warning.find('|');
      EXPECT_EQ(said[0], warning.substr(0, bar) + "\n" + warning.substr(bar + 1));
      EXPECT_EQ(left, 1) << "left by Esc after the refused save";
    }
    // Each case starts with an empty file. The accounts 221100 and 391000 both occur twice among
    // the cases, and key 1 would refuse the second link if the first were still stored.
    CloseAccountLinks();
    std::filesystem::remove_all(dir.path() + "/UCET_VAZ.DAT");
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind("UCET_VAZ", 0) == 0) std::filesystem::remove(e.path());
  }
}

}  // namespace
}  // namespace orb::ledger::test
