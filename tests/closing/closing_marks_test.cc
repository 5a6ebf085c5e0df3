// Closing marks and the cancelling of a closing: the user's path through
// the menu (close 03 -> entry into 03 refused, or asked without the
// protection -> cancel the closing of 03), the closing protocol's bytes, and
// the files a cancelled range deletes, checked against a listing of the
// working folder before and after. The documents of the other modules are
// marked by their own passes, which their suites test on real files.
#include "closing_fixture.h"
#include "ledger/core/accounting_documents.h"

namespace orb::closing::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ClosingMarksTest : public TClosingTest {
 protected:
  void SetUp() override {
    TClosingTest::SetUp();
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.InsOznacVetyUcetUza = 1;
    ins.UctovatUcetDokl = 1;
    shell::GlobalSettings().Values["Ucetnictvi/NulovatPotomky"] = "1";
    ClosingMarkHooks.AskRange.Set([this](std::string_view title, common::TPeriodRange& r) {
      rangeTitles.push_back(KamenickyToUtf8(title));
      if (range.first.empty()) return false;
      r.first = range.first;
      r.last = range.last;
      return true;
    });
    SetCurrentPeriod("03-24");
  }
  void TearDown() override {
    shell::GlobalSettings().Values.erase("Ucetnictvi/NulovatPotomky");
    TClosingTest::TearDown();
  }
  // One document of the period in its own document files.
  static void AddDocumentIn(std::string_view period, int internal) {
    shell::TPeriodScope scope(period);
    ASSERT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
    TAccountingDocumentHeader h = Header(internal, std::to_string(100 + internal), 100, 0, 0);
    ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::DocumentWorkArea().HeaderFile, ledger::Bytes(h)));
    ledger::CloseAccountingDocumentFiles();
  }
  // DATUZA and CISUZA of the period's documents.
  static std::vector<std::pair<int32_t, int>> Marks(std::string_view period) {
    shell::TPeriodScope scope(period);
    std::vector<std::pair<int32_t, int>> out;
    EXPECT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
    recfile::TRecordFile* f = ledger::DocumentWorkArea().HeaderFile;
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      TAccountingDocumentHeader h;
      if (recfile::ReadRecordAt(f, ledger::Bytes(h), n) && !recfile::IsPointerSet(&h))
        out.emplace_back(int32_t(h.DATUZA), int(h.CISUZA));
    }
    ledger::CloseAccountingDocumentFiles();
    return out;
  }
  // Files standing for a period's accounting files (the record engine only
  // erases them), its closing protocol when closed, and files the
  // cancelling must leave alone (error flag, opening-state file).
  static void MakePeriodFiles(std::string_view period, bool closed) {
    shell::TPeriodScope scope(period);
    for (const std::string& stem :
         {shell::GetPeriodSaldoName(), shell::GetPeriodSaldoCopyName(), shell::GetPeriodLinkFileName()})
      for (const char* ext : {".DAT", ".IX"}) ASSERT_EQ(platform::ReplaceFileContents(stem + ext, "x"), 0);
    ASSERT_EQ(platform::ReplaceFileContents(shell::GetNumberedProtocolName(100), "protokol"), 0);
    if (closed) {
      ASSERT_EQ(platform::ReplaceFileContents(shell::GetPeriodClosingProtocolName(), "uzavřeno"), 0);
    }
    ASSERT_EQ(platform::ReplaceFileContents(shell::GetPeriodErrorsName(), "chyba"), 0);
    ASSERT_EQ(platform::ReplaceFileContents(shell::GetPeriodPsmsName() + ".DAT", "x"), 0);
  }
  // A file's path below the working folder.
  std::string Relative(std::string name) const {
    std::replace(name.begin(), name.end(), '\\', '/');
    return std::filesystem::relative(name, dir.path()).string();
  }
  static bool Closed(std::string_view period) {
    shell::TPeriodScope scope(period);
    return shell::FileExists(shell::GetPeriodClosingProtocolName());
  }

  common::TPeriodRange range;
  std::vector<std::string> rangeTitles;
};

TEST_F(ClosingMarksTest, CloseEntryRefusedOrAskedThenCancelTheClosing) {
  AddDocumentIn("03-24", 1);
  AddDocumentIn("03-24", 2);
  MakePeriodFiles("04-24", true);  // a closing protocol left in the next period
  ScriptAnswers({true});
  shell::CommandDispatcher(390);
  ASSERT_EQ(common::PeriodSettings.ucetniObdobi, "04-24");
  ASSERT_THAT(AskedQuestions(), ElementsAre(HasSubstr("03-2024")));
  EXPECT_THAT(PlainMessageText(AskedQuestions()[0]),
              HasSubstr("pro období [04-2024].\n\nÚčetní soubory pro období [05-2024] a následující budou zrušeny"));
  EXPECT_THAT(reports.back(), HasSubstr("Bylo provedeno převedení dat na období [04-2024]"));

  // The protocol of 03 with the working date and the clock's time; the
  // next period's is gone.
  {
    shell::TPeriodScope scope("03-24");
    EXPECT_EQ(KamenickyToUtf8(ReadFileBytes(shell::GetPeriodClosingProtocolName())),
              "31.01.25  04:10:00\r\n03-24\r\n\r\nTento soubor blokuje pořizování dat do již uzavřeného období.\r\n");
  }
  EXPECT_FALSE(Closed("04-24"));
  const int32_t workingDay = int32_t(common::WorkingDate());
  EXPECT_THAT(Marks("03-24"), ElementsAre(std::pair{workingDay, 255}, std::pair{workingDay, 255}));

  // Entry into 03: refused while closed periods are protected, asked
  // without the protection.
  warnings.clear();
  EXPECT_TRUE(common::CheckPeriodOpen("03-24"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Období [03-2024] je již uzavřeno."));
  EXPECT_THAT(warnings[0], HasSubstr("Použijte jiné období."));
  EXPECT_FALSE(common::CheckPeriodOpen("04-24"));
  shell::InstallationRecord().InsOznacVetyUcetUza = 0;
  answer = false;
  EXPECT_TRUE(common::CheckPeriodOpen("03-24"));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("Ochrana dat je vypnuta."));
  answer = true;
  EXPECT_FALSE(common::CheckPeriodOpen("03-24"));
  shell::InstallationRecord().InsOznacVetyUcetUza = 1;

  // Cancelling the closing of 03 steps back to 03 and clears the marks.
  range = {0, "03-24", "03-24"};
  ScriptAnswers({true});
  shell::CommandDispatcher(391);
  EXPECT_THAT(rangeTitles, ElementsAre("Zrušení uzávěrky"));
  EXPECT_THAT(PlainMessageText(AskedQuestions().back()),
              HasSubstr("obnovení počátečního stavu účetních souborů za [03-24]"));
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-24");
  EXPECT_FALSE(Closed("03-24"));
  EXPECT_FALSE(common::CheckPeriodOpen("03-24"));
  EXPECT_THAT(Marks("03-24"), ElementsAre(std::pair{0, 0}, std::pair{0, 0}));
  EXPECT_THAT(reports.back(), HasSubstr("Zrušení příznaku uzávěrky provedeno pro [2] vět."));
  EXPECT_EQ(shell::InstallationRecord().PoslUzaObdobi.str(), "02-24");
  // 02 is closed again on the way, which builds 03's opening state.
  EXPECT_TRUE(Closed("02-24"));
}

TEST_F(ClosingMarksTest, CancellingARangeDeletesExactlyItsFilesAndThoseOfLaterMonths) {
  // The bank and both invoice books are kept but have no files here: their
  // passes find nothing and make nothing (their own suites mark real ones).
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.UctovatBanka = ins.UctovatDofa = ins.UctovatOdFa = 1;
  // Each ledger holds one account; 02's is carried into 03 again when 02
  // is closed anew.
  for (const char* p : {"02-24", "03-24", "04-24", "05-24", "06-24"}) {
    MakePeriodFiles(p, std::string(p) != "06-24");
    WriteLedger(p, {{"211000", 1000, 0, 200, 0, 50, 0}});
    AddDocumentIn(p, 1);
  }
  SetCurrentPeriod("06-24");
  const std::set<std::string> before = Listing();

  range = {0, "03-24", "05-24"};
  ScriptAnswers({true});
  ASSERT_TRUE(UpdateClosingMarks(true, false));

  std::set<std::string> deleted;
  for (const std::string& f : before)
    if (Listing().count(f) == 0) deleted.insert(f);
  std::set<std::string> expected;
  for (const char* p : {"03-24", "04-24", "05-24", "06-24"}) {
    shell::TPeriodScope scope(p);
    for (const std::string& stem :
         {shell::GetPeriodSaldoName(), shell::GetPeriodSaldoCopyName(), shell::GetPeriodLinkFileName()})
      for (const char* ext : {".DAT", ".IX"}) expected.insert(Relative(stem + ext));
    if (std::string(p) != "03-24")
      for (const char* ext : {".DAT", ".IX"}) expected.insert(Relative(shell::GetPeriodLedgerName() + ext));
    if (std::string(p) != "06-24") expected.insert(Relative(shell::GetPeriodClosingProtocolName()));
    expected.insert(Relative(shell::GetNumberedProtocolName(100)));
  }
  EXPECT_EQ(deleted, expected);
  // Nothing new but the ledger of 03 carried from 02 (and its protocol), and
  // the small assets' configuration that their closing step of 02 reads
  // (made with its defaults when missing).
  std::set<std::string> made;
  for (const std::string& f : Listing())
    if (before.count(f) == 0) made.insert(f);
  EXPECT_EQ(made, (std::set<std::string>{"DKP", "DKP/DKP.INS"}));
  const auto march = LedgerOf("03-24");
  ASSERT_EQ(march.count("211000"), 1u);
  EXPECT_EQ(march.at("211000").PS_MADATI.ToDouble(), 250);

  // The documents of the range cleared; then 02 closed again marks its own.
  for (const char* p : {"03-24", "04-24", "05-24"}) EXPECT_THAT(Marks(p), ElementsAre(std::pair{0, 0})) << p;
  EXPECT_THAT(Marks("02-24"), ElementsAre(std::pair{int32_t(common::WorkingDate()), 255}));
  EXPECT_THAT(reports.back(), HasSubstr("provedeno pro [3] vět."));
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-24");
}

TEST_F(ClosingMarksTest, WithoutDeletingLaterMonthsOrFrom14OnlyTheFirstPeriodGoesAndNothingIsAsked) {
  struct TCase {
    const char* descendants;
    std::string first;
    std::vector<std::string> gone;  // the periods whose ledger was deleted
  };
  const std::vector<TCase> cases = {
      {"0", "03-24", {"03-24"}},
      {"1", "14-24", {"14-24"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.first);
    shell::GlobalSettings().Values["Ucetnictvi/NulovatPotomky"] = c.descendants;
    shell::InstallationRecord().InsHlavKniha = 0;  // the closing of the period before builds nothing
    for (const char* p : {"03-24", "04-24", "14-24", "01-25"}) WriteLedger(p, {{"211000", 1, 0, 0, 0, 0, 0}});
    SetCurrentPeriod(c.first);
    range = {0, c.first, c.first};
    const size_t asked = AskedQuestions().size();
    ASSERT_TRUE(UpdateClosingMarks(true, false));
    EXPECT_EQ(AskedQuestions().size(), asked);
    for (const char* p : {"03-24", "04-24", "14-24", "01-25"}) {
      const bool gone = std::find(c.gone.begin(), c.gone.end(), p) != c.gone.end();
      EXPECT_EQ(LedgerOf(p).empty(), gone) << p;
    }
  }
}

TEST_F(ClosingMarksTest, APeriodWhoseDocumentsAreGoneIsNamedAndGetsNoEmptyFiles) {
  AddDocumentIn("03-24", 1);
  SetCurrentPeriod("05-24");
  range = {0, "03-24", "04-24"};
  ScriptAnswers({true});
  ASSERT_TRUE(UpdateClosingMarks(true, false));
  EXPECT_THAT(Marks("03-24"), ElementsAre(std::pair{0, 0}));
  EXPECT_FALSE(Has("DOK0424H.DAT"));
  EXPECT_THAT(log, Contains(HasSubstr("doklady období nelze otevřít: 04-24")));
}

TEST_F(ClosingMarksTest, EscapeOrNoEndsTheCancellingWithoutChanges) {
  AddDocumentIn("03-24", 1);
  MakePeriodFiles("03-24", true);
  const std::set<std::string> before = Listing();
  range = {};
  EXPECT_FALSE(UpdateClosingMarks(true, false));
  range = {0, "03-24", "03-24"};
  ScriptAnswers({false});
  EXPECT_FALSE(UpdateClosingMarks(true, false));
  EXPECT_EQ(Listing(), before);
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-24");
  EXPECT_THAT(Marks("03-24"), ElementsAre(std::pair{0, 0}));
}

}  // namespace
}  // namespace orb::closing::test
