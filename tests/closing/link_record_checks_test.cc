// Specific checks: the forms compiled from the forms folder (every faulty
// statement reported once with its line, value and marker; include cycles
// and deep includes refused), the conditions of the language over linking
// records (a table of checks and records that fire or stay quiet), the
// report of a fired check (class heading, message carried to a later check,
// card line, column markers, external text without its first line), the
// summary line, and the whole monthly run with a form whose error and fatal
// rules fire: the cards in the run's protocol and the run stopped after the
// walk.
#include "closing/core/link_record_checks.h"

#include <gmock/gmock.h>

#include "base/kamenicky.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/dimension_texts.h"
#include "ledger/reports/account_cards.h"
#include "platform/file.h"
#include "run_fixture.h"
#include "records/shell/folders.h"
#include "transfer_fixture.h"
#include "common/group_totals.h"
#include "runs/monthly_processing.h"

namespace orb::closing::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

void WriteText(const std::string& name, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += Utf8ToKamenicky(l) + "\r\n";
  ASSERT_EQ(platform::ReplaceFileContents(shell::GetFormsFolder() + name, text), 0);
}

void SetForms(std::string_view maker, std::string_view user) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsFrmSpecKontr = maker;
  ins.InsFrmSpecKontrUsr = user;
}

// A linking record with the fields the checks read.
TLinkRecord Record(std::string_view account, std::string_view counter, double md, double dal,
                   std::string_view type = "UA+", std::string_view doklad = "   101") {
  TLinkRecord r = MakeLinkRecord(account, counter, type, md, dal);
  ledger::SetLinkRecordField(r, 4, doklad);
  return r;
}

class SpecificChecksTest : public TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    codelists::OpenChartOfAccounts();
    AddChartAccount("518000", "Ostatní služby");
    AddChartAccount("311000", "Odběratelé");
    SetForms("SPEC_KON.F00", "");
  }
  void TearDown() override {
    FinishSpecificChecks();
    codelists::CloseChartOfAccounts();
    codelists::FreeDimensionTexts();
    TTransferTest::TearDown();
  }
  // Loads the form, runs the records through it and gives the protocol;
  // fired holds the result of each record.
  std::vector<std::string> Run(const std::vector<std::string>& form, const std::vector<TLinkRecord>& records,
                               std::vector<bool>* results = nullptr, bool* prepared = nullptr) {
    WriteText("SPEC_KON.F00", form);
    const bool ok = PrepareSpecificChecks();
    if (prepared) *prepared = ok;
    if (ok)
      for (const TLinkRecord& r : records) {
        const bool result = CheckLinkRecord(r);
        if (results) results->push_back(result);
      }
    FinishSpecificChecks();
    return Protocol();
  }
  static std::vector<std::string> ErrorBlocks(const std::vector<std::string>& p) {
    std::vector<std::string> out;
    for (size_t i = 0; i < p.size(); ++i)
      if (p[i].rfind("Chyba *** : ", 0) == 0) out.push_back(p[i].substr(12) + " @" + p[i + 1]);
    return out;
  }
  void ReopenProtocol() {
    print::ResetReportOutput();
    print::ReportOutput().ReportFileName = dir.path() + "/PROTOKOL.TXT";
    ASSERT_FALSE(print::OpenReportOutput(print::EmptyProcedure));
  }
  static int Count(const std::vector<std::string>& p, std::string_view line) {
    return int(std::count(p.begin(), p.end(), std::string(line)));
  }
};

TEST_F(SpecificChecksTest, EveryFaultyStatementIsReportedOnceWithItsLineAndMarker) {
  bool prepared = true;
  const std::vector<std::string> p = Run(
      {
          "Kontroly firmy",
          "poznámka bez zavináče",      // 2: no "@": skipped
          "; @MD = JE_NULA",            // 3: only a comment
          "@MD = NE JE_NULA;",          // 4: NE not accepted with MD
          "@suaur = 31x;  komentář @",  // 5: a bad set expression
          "@SUAUS = &UCNEZNAME;",       // 6: an unknown set reference
          "@STAV = OBCAS;",             // 7
          "@OZNAC = TEXT;",             // 8: not a condition column
          "@NEZNAMY = 1;",              // 9
          "@NENI_NULA;",                // 10: a value word is ignored
          "@kontrola;",                 // 11: lower case is the same
      },
      {}, nullptr, &prepared);
  EXPECT_FALSE(prepared);
  EXPECT_THAT(ErrorBlocks(p),
              ElementsAre("Neznámý idenfifikátor @Řádek     : 4", "Chyba ve výrazu @Řádek     : 5",
                          "Neznámý idenfifikátor @Řádek     : 6", "Neznámý idenfifikátor @Řádek     : 7",
                          "Neznámý idenfifikátor @Řádek     : 8", "Neznámý idenfifikátor @Řádek     : 9"));
  const std::string path = KamenickyToUtf8(shell::GetFormsFolder() + "SPEC_KON.F00");
  EXPECT_THAT(p, Contains(" = načtení formuláře   : " + path));
  EXPECT_THAT(p, Contains(" === Kontroly firmy"));
  // The block of line 4: the whole statement, the marker under the value.
  const auto at = std::find(p.begin(), p.end(), "Řádek     : 4");
  ASSERT_NE(at, p.end());
  EXPECT_EQ(*(at - 2), "Soubor    : " + path);
  EXPECT_EQ(*(at + 1), "Hodnota   : @MD = NE JE_NULA;");
  EXPECT_EQ(*(at + 2), std::string(12 + 6, ' ') + "▀▀▀▀▀▀▀▀▀▀");
  // The expression block shows the expression and marks its bad character.
  const auto expr = std::find(p.begin(), p.end(), "Řádek     : 5");
  EXPECT_EQ(*(expr + 1), "Hodnota   : 31x");
  EXPECT_EQ(*(expr + 2), std::string(12 + 2, ' ') + "▀");
  EXPECT_EQ(p.back(), " = specifické kontroly : nalezeny chyby ...");
}

TEST_F(SpecificChecksTest, IncludesLoadInPlaceAndCyclesOrDeepChainsAreRefused) {
  // A clean include adds its checks; an error before it still fails the form.
  WriteText("INC_OK.F00", {"Vložený", "@SUAUR = 518;", "@KONTROLA;"});
  std::vector<bool> results;
  std::vector<std::string> p =
      Run({"Hlavní", "@SOUBOR = C:\\JINDE\\INC_OK.F00;"}, {Record("518000", "211000", 5, 0)}, &results);
  EXPECT_EQ(Count(p, " = specifické kontroly : nalezeny chyby ..."), 1);  // fired without a class
  EXPECT_THAT(results, ElementsAre(true));

  struct TCase {
    std::vector<std::pair<std::string, std::vector<std::string>>> forms;
    std::string message;
  };
  std::vector<std::pair<std::string, std::vector<std::string>>> chain;
  for (int i = 1; i <= 10; ++i)
    chain.push_back({"CH" + std::to_string(i) + ".F00", {"Řetěz", "@SOUBOR = CH" + std::to_string(i + 1) + ".F00;"}});
  const TCase cases[] = {
      {{{"SPEC_KON.F00", {"Sám sebe", "@SOUBOR = spec_kon.f00;", "@KONEC;"}}}, "Formulář vkládá sám sebe"},
      {{{"SPEC_KON.F00", {"A", "@SOUBOR = B.F00;"}}, {"B.F00", {"B", "@SOUBOR = SPEC_KON.F00;"}}},
       "Formulář vkládá sám sebe"},
      {{{"SPEC_KON.F00", {"Začátek", "@SOUBOR = CH1.F00;"}}}, "Příliš mnoho vnořených formulářů"},
  };
  for (const auto& [name, lines] : chain) WriteText(name, lines);
  for (const TCase& c : cases) {
    ReopenProtocol();
    for (size_t i = 1; i < c.forms.size(); ++i) WriteText(c.forms[i].first, c.forms[i].second);
    bool prepared = true;
    p = Run(c.forms[0].second, {}, nullptr, &prepared);
    EXPECT_FALSE(prepared) << c.message;
    const std::vector<std::string> errors = ErrorBlocks(p);
    ASSERT_EQ(errors.size(), 1u) << c.message;
    EXPECT_THAT(errors[0], HasSubstr(c.message));
  }
}

TEST_F(SpecificChecksTest, ConditionsFireOnTheRecordsTheyDescribe) {
  codelists::GetDimensionTexts()[5].Used = 1;  // orders in use
  common::StringCacheState.loading = true;
  common::StoreCachedString(13, "31..33,");  // the saldokonto accounts
  common::StringCacheState.loading = false;
  TLinkRecord blankAccount = Record("", "211000", 10, 0);
  TLinkRecord unknownOrder = Record("518000", "211000", 10, 0);
  ledger::SetLinkRecordField(unknownOrder, 6, "  77");
  struct TCase {
    std::vector<std::string> check;
    TLinkRecord record;
    bool fires;
  };
  const TCase cases[] = {
      {{"@KONTROLA;"}, Record("518000", "211000", 10, 0), false},
      {{"@MD = NENI_NULA;", "@DAL = JE_NULA;", "@KONTROLA;"}, Record("518000", "211000", 10, 0), true},
      {{"@MD = JE_NULA;", "@KONTROLA;"}, Record("518000", "211000", 10, 0), false},
      {{"@SUAUR = NENI_V_CISELNIKU;", "@KONTROLA;"}, blankAccount, true},
      {{"@SUAUR = NENI_V_CISELNIKU;", "@KONTROLA;"}, Record("518000", "211000", 1, 0), false},
      {{"@SUAUR = NENI_V_CISELNIKU;", "@KONTROLA;"}, Record("519000", "211000", 1, 0), true},
      {{"@SUAUR = NE 311..315;", "@KONTROLA;"}, Record("518000", "211000", 1, 0), true},
      {{"@SUAUR = NE 311..315;", "@KONTROLA;"}, Record("312000", "211000", 1, 0), false},
      {{"@SUAUR = &UCSALDO;", "@KONTROLA;"}, Record("311000", "211000", 1, 0), true},
      {{"@SUAUR = &UCSALDO;", "@KONTROLA;"}, Record("518000", "211000", 1, 0), false},
      {{"@ZAKAZ = NENI_V_CISELNIKU;", "@KONTROLA;"}, Record("518000", "211000", 1, 0), false},  // blank order
      {{"@ZAKAZ = NENI_V_CISELNIKU;", "@KONTROLA;"}, unknownOrder, true},
      {{"@ZAKAZ = 70..80;", "@KONTROLA;"}, unknownOrder, true},
      {{"@TYPUDAJE = u*;", "@KONTROLA;"}, Record("518000", "211000", 1, 0, "UA+"), true},
      {{"@TYPUDAJE = *-;", "@KONTROLA;"}, Record("518000", "211000", 1, 0, "UA+"), false},
      {{"@TYPUDAJE = ?A?;", "@KONTROLA;"}, Record("518000", "211000", 1, 0, "UA-"), true},
      {{"@DOKLAD = 100..105;", "@KONTROLA;"}, Record("518000", "211000", 1, 0), true},
      {{"@DOKLAD = NE 100..105;", "@KONTROLA;"}, Record("518000", "211000", 1, 0), false},
      // A false condition stays false until KONTROLA; the next check starts afresh.
      {{"@MD = JE_NULA;", "@SUAUR = 5;", "@KONTROLA;", "@SUAUR = 5;", "@KONTROLA;"},
       Record("518000", "211000", 1, 0),
       true},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> form = {"Tabulka"};
    form.insert(form.end(), c.check.begin(), c.check.end());
    ReopenProtocol();
    bool prepared = false;
    const std::vector<std::string> p = Run(form, {c.record}, nullptr, &prepared);
    ASSERT_TRUE(prepared) << c.check[0];
    const bool fired = p.back() == " = specifické kontroly : nalezeny chyby ...";
    EXPECT_EQ(fired, c.fires) << c.check[0] << " / " << c.check[c.check.size() - 2];
  }
  // With the order dimension out of use the order condition never fires.
  codelists::GetDimensionTexts()[5].Used = 0;
  ReopenProtocol();
  const std::vector<std::string> p = Run({"Bez zakázek", "@ZAKAZ = NENI_V_CISELNIKU;", "@KONTROLA;"}, {unknownOrder});
  EXPECT_EQ(p.back(), " = specifické kontroly : v pořádku, bez chyb ...");
}

TEST_F(SpecificChecksTest, AFiredCheckListsItsClassMessageCardMarkersAndExternalText) {
  WriteText("POKYN.TXT", {"Tento řádek se nepřepisuje", "Opravte účet.", "Kontaktujte účetní."});
  shell::InstallationRecord().InsTextUK = 1;  // the card still shows the dimension columns
  std::vector<bool> results;
  const std::vector<std::string> p = Run(
      {
          "Kontroly",
          "@SUAUR = 518;",
          "@TEXT = Služby bez střediska;",
          "@STAV = CHYBA;",
          "@OZNAC = DAL;",
          "@OZNAC = SUAUR;",
          "@EXTERNITEXT = X:\\KDEKOLI\\POKYN.TXT;",
          "@KONTROLA;",
          "@SUAUS = 211;",  // no TEXT: the message above stays
          "@STAV = STOPZPRAC;",
          "@EXTERNITEXT = CHYBI.TXT;",
          "@KONTROLA;",
      },
      {Record("518000", "211000", 10, 0), Record("604000", "311000", 0, 10)}, &results);
  EXPECT_THAT(results, ElementsAre(false, true));
  EXPECT_EQ(shell::InstallationRecord().InsTextUK, 1);
  EXPECT_TRUE(ProcessingRun().ProcessingErrors);
  const auto heading = std::find(p.begin(), p.end(), "*** [Chyba] ***");
  ASSERT_NE(heading, p.end());
  EXPECT_EQ(*(heading - 1), "");
  EXPECT_EQ(*(heading + 1), "Služby bez střediska");
  ledger::ReportLinkFileKind() = ledger::lfPeriod;
  shell::InstallationRecord().InsTextUK = 0;
  const std::string header = KamenickyToUtf8(ledger::FormatLedgerReportHeader());
  EXPECT_THAT(*(heading + 2), HasSubstr(header));
  EXPECT_EQ(*(heading + 3), KamenickyToUtf8(ledger::FormatAccountCardText(Record("518000", "211000", 10, 0), false)));
  // The markers: under "SUAU" of the account column and under the DAL caption.
  const std::string marks = *(heading + 4);
  const size_t dal = ledger::FormatLedgerReportHeader().find("          DAL");
  EXPECT_EQ(marks, " ▀▀▀▀" + std::string(dal - 5, ' ') + "▀▀▀▀▀▀▀▀▀▀▀▀▀");
  EXPECT_EQ(*(heading + 5), "Opravte účet.");
  EXPECT_EQ(*(heading + 6), "Kontaktujte účetní.");
  EXPECT_THAT(p, Not(Contains("Tento řádek se nepřepisuje")));
  // The fatal check on the same record: the message carried over, the
  // missing external file named.
  const auto fatal = std::find(p.begin(), p.end(), "=== [Závažná chyba] ===");
  ASSERT_NE(fatal, p.end());
  EXPECT_EQ(*(fatal + 1), "Služby bez střediska");
  EXPECT_EQ(*(fatal + 4), " = soubor nenalezen : " + KamenickyToUtf8(shell::GetFormsFolder()) + "CHYBI.TXT");
  EXPECT_EQ(Count(p, "=== [Závažná chyba] ==="), 1);
  EXPECT_EQ(p[p.size() - 2], "");
  EXPECT_EQ(p.back(), " = specifické kontroly : nalezeny chyby ...");
}

TEST_F(SpecificChecksTest, WithoutFormsNothingFiresAndAMissingFormFailsThePreparation) {
  SetForms("", "");
  bool prepared = false;
  std::vector<std::string> p = Run({"nepoužitý"}, {Record("", "", 0, 0)}, nullptr, &prepared);
  EXPECT_TRUE(prepared);
  EXPECT_THAT(p, ElementsAre(" = specifické kontroly : v pořádku, bez chyb ..."));
  EXPECT_FALSE(ProcessingRun().ProcessingErrors);

  ReopenProtocol();
  SetForms("SPEC_KON.F00", "SPEC_USR.F07");
  p = Run({"Výrobce", "@SUAUR = 5;", "@KONTROLA;"}, {}, nullptr, &prepared);
  EXPECT_FALSE(prepared);
  EXPECT_THAT(p, Contains(" = formulář nenalezen   : " + KamenickyToUtf8(shell::GetFormsFolder()) + "SPEC_USR.F07"));
  EXPECT_EQ(p.back(), " = specifické kontroly : nalezeny chyby ...");
}

// The whole run: the form's error rule and fatal rule fire on the month's
// records, every record is checked, and the run stops after the walk.
TEST_F(MonthlyProcessingTest, TheRunListsFiredChecksAndStopsAfterAFatalOne) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsSpecKontrOn = 1;
  ins.InsFrmSpecKontr = "SPEC_KON.F00";
  ins.InsFrmSpecKontrUsr = "";
  WriteText("SPEC_KON.F00", {"Kontroly zaúčtování", "@SUAUR = 501;", "@TEXT = Spotřeba bez dokladu;", "@STAV = CHYBA;",
                             "@KONTROLA;", "@SUAUR = 518;", "@TEXT = Materiál;", "@STAV = STOPZPRAC;", "@KONTROLA;"});
  EXPECT_FALSE(MonthlyProcessing(true));
  const std::vector<std::string> p = RunProtocol();
  const auto error = std::find(p.begin(), p.end(), "*** [Chyba] ***");
  ASSERT_NE(error, p.end());
  EXPECT_EQ(*(error + 1), "Spotřeba bez dokladu");
  EXPECT_THAT(*(error + 3), HasSubstr("501000"));
  // Both lines of account 518 were checked and reported.
  EXPECT_EQ(std::count(p.begin(), p.end(), "=== [Závažná chyba] ==="), 2);
  EXPECT_THAT(p, Contains(" = specifické kontroly : nalezeny chyby ..."));
  EXPECT_THAT(p, Contains("=== důvod : chyba při zpracování specifických kontrol ... "));
  EXPECT_TRUE(ErrorMarkExists());
}

}  // namespace
}  // namespace orb::closing::test
