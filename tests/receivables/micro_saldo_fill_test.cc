/*
 * Runs the mikrosaldo fill, the check and their settings dialog on real record files in the
 * fixture's folders and compares what they leave behind: entries, invoice headers, protocol lines,
 * INI values and screen text. A run test first writes its invoices, bank files and entries, then
 * calls RunMicroSaldoFill or RunMicroSaldoCheck. Entries are read while the mikrosaldo file is
 * open; that file is closed before the invoice headers are read back. Dialog tests queue keys and
 * screen reads on the scripted console before opening the dialog, which uses them up while it
 * runs. Hooks, entry state and report output are global, so the set-up and the tests reset them
 * around each use.
 */
#include "receivables/screens/micro_saldo_fill_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "records/bank/bank_documents.h"
#include "ledger/core/accounting_documents.h"
#include "base/progress.h"
#include "recfile/open_close.h"
#include "receivables/micro_saldo_fixture.h"
#include "records/shell/folders.h"
#include "common/ini_file.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/field_pictures.h"
#include "common/report_hooks.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;

// Adds to the update fixture what a whole run needs: a clean report output, an INI directory
// inside the test's own folder, bank files to read and a protocol to read back.
class MicroSaldoFillTest : public TMicroSaldoUpdateTest {
 protected:
  // The base set-up comes first, so that its own resets cannot undo the two hooks installed here.
  void SetUp() override {
    TMicroSaldoUpdateTest::SetUp();
    print::ResetReportOutput();
    // The hook holds `this` and asks for the path at each call, so it must not outlive the fixture
    // object; TearDown resets it.
    common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
    // Report lines written through the common hook are passed on to the print unit's report
    // output, which is how they reach the protocol file.
    common::WriteReportLineHook.Set([](std::string_view t) { print::WriteReportLine(t); });
  }
  // Undoes SetUp in front of the base tear-down, so no hook still refers to this fixture while the
  // base part is taken down.
  void TearDown() override {
    print::ResetReportOutput();
    common::IniProgramDirectoryHook.Reset();
    common::WriteReportLineHook.Reset();
    TMicroSaldoUpdateTest::TearDown();
  }
  // A bank-document pair of one document "7" with the lines at folder\name.
  static void WriteBankFile(const std::string& folder, const std::string& name,
                            const std::vector<bank::TBankDocumentLine>& lines) {
    // Folders such as DATA_1 need not exist yet; for a folder that is already there the call does
    // nothing.
    std::filesystem::create_directories(platform::NativeFileName(folder));
    recfile::PRecordFile h = nullptr, l = nullptr;
    std::string lineName = folder + name;
    // The line file has the header file's name with the last letter changed: UHR0324H gives
    // UHR0324R. The name must therefore not be empty and should end in H.
    lineName.back() = 'R';
    bank::SetupBankDocumentHeaderFile(h, folder + name);
    bank::SetupBankDocumentLineFile(l, lineName);
    // An ASSERT here leaves only this helper, not the calling test, which goes on with the failure
    // already recorded.
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(h));
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(l));
    bank::TBankDocumentHeader header{};
    // The document number is set right-aligned in six characters, while the line keys below get
    // the bare "7" and leave the layout to BankLineKey.
    header.DOKLAD.Assign("     7");
    header.DATZUST = Day(15, 3);
    // The header carries the number of its lines, so it is taken from the vector and agrees with
    // the records added below.
    header.POCETVET = uint16_t(lines.size());
    header.NAZEVUCTU.Assign("Účet"_kam);
    ASSERT_TRUE(recfile::AddRecordWithKeys(h, reinterpret_cast<uint8_t*>(&header)));
    int n = 0;
    // Each line is taken as a copy, because its key is filled in here and the caller's vector is
    // const.
    for (bank::TBankDocumentLine line : lines) {
      line.DOKLADPORADI.Assign(bank::BankLineKey("7", ++n));
      ASSERT_TRUE(recfile::AddRecordWithKeys(l, reinterpret_cast<uint8_t*>(&line)));
    }
    // Both files are closed and disposed of before returning, so the run under test opens them
    // itself and finds the records on disk.
    for (recfile::PRecordFile* f : {&h, &l}) {
      recfile::CloseRecordFile(*f);
      recfile::DisposeRecordFile(*f);
    }
  }
  static bank::TBankDocumentLine Payment(std::string_view invoice, double amount) {
    bank::TBankDocumentLine l{};
    l.SUAU.Assign("321000");
    l.FAKTURA.Assign(invoice);
    l.DATUHRADY = Day(16, 3);
    // The amount is stored negative together with STRANA 1. Payment("2024001", 400) holds -400
    // here, and the fill test expects it as 400 in the entry's MD.
    l.CASTKA = -amount;
    l.STRANA = 1;
    return l;
  }
  std::string Protocol() const { return dir.path() + "/msaldo_x.txt"; }
  // The protocol's lines without the printer tags.
  std::vector<std::string> ProtocolLines() const {
    // Opened in binary, so line ends arrive as written on every platform; a trailing carriage
    // return is cut off below.
    std::ifstream in(Protocol(), std::ios::binary);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // A tag is a caret and two digits: "^05Text" becomes "Text". Blanks stay, so expected lines
      // must match the column layout exactly.
      out.push_back(std::regex_replace(line, std::regex("\\^[0-9][0-9]"), ""));
    }
    return out;
  }
  // The default period equals the OBDOBI of the invoices and entries made by the fixture helpers.
  // Tests that need the invoice to lie in an earlier period pass "04-24".
  static TMicroSaldoFillSettings Settings(uint8_t mode, std::string period = "03-24") {
    TMicroSaldoFillSettings s;
    s.Mode = mode;
    s.Period = std::move(period);
    return s;
  }
};

// The payments in files that must be skipped are 999 and the stale one is 777, so any of them
// slipping through fails the check for 400 as well as the count.
TEST_F(MicroSaldoFillTest, FillFromEveryFolderSkipsTheClosingPeriodAndKeepsOpeningEntries) {
  WriteReceivedInvoices({ReceivedInvoice("2024001", "321000", 1000)}, {});
  const std::string work = shell::GetWorkingFolder();
  // The March bank file in the working folder and again in DATA_1; the
  // closing period 13 beside it; a name whose period is no number.
  WriteBankFile(work, "UHR0324H", {Payment("2024001", 400), Payment("2024999", 50)});
  // Month 13 is the closing period; the name is otherwise well formed, so only the month can keep
  // the file out.
  WriteBankFile(work, "UHR1324H", {Payment("2024001", 999)});
  WriteBankFile(work, "UHRAB24H", {Payment("2024001", 999)});
  // The same document, line and amount as in the working folder. Both copies must become entries
  // of their own, told apart by ZDROJ.
  WriteBankFile(shell::GetMikrosaldoDataFolder(1), "UHR0324H", {Payment("2024001", 400)});
  // An opening entry and a stale payment.
  AddEntries({Ms("2023005", "321000", 'X', 0, 80), Ms("2024001", "321000", 'B', 777, 0, "3")});

  const TMicroSaldoRunCounters c = RunMicroSaldoFill(Settings(0), Protocol());
  EXPECT_FALSE(c.Stop);
  const std::vector<TMicroSaldoRecord> entries = Entries();
  // One X entry, one D entry of the invoice itself and two B payments make 4. That leaves no room
  // for the stale 777 or for the 50 paid on 2024999, a number no invoice has.
  ASSERT_EQ(entries.size(), 4u);
  int payments = 0, opening = 0, own = 0;
  std::set<int> sources;
  for (const TMicroSaldoRecord& r : entries) {
    if (r.TYP == 'X') ++opening;
    if (r.TYP == 'D') ++own;
    if (r.TYP == 'B') {
      ++payments;
      EXPECT_DOUBLE_EQ(double(r.MD), 400);
      // A set of the sources: two payments from one folder would leave a single value and fail the
      // comparison with {0, 1} below.
      sources.insert(r.ZDROJ.Get());
    }
  }
  EXPECT_EQ(opening, 1);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(payments, 2);
  EXPECT_EQ(sources, (std::set<int>{0, 1}));
  EXPECT_EQ(ledger::MicroSaldoRecordCount(), 4);
  // The check after the fill refreshed the invoice's totals.
  ledger::CloseMicroSaldoFile();
  const auto invoices = ReceivedInvoices();
  ASSERT_EQ(invoices.size(), 1u);
  EXPECT_DOUBLE_EQ(double(invoices[0].SUMPREDPIS), 1000);
  // 400 from the working folder and 400 from DATA_1.
  EXPECT_DOUBLE_EQ(double(invoices[0].SUM_UHRADA), 800);
  // The invoice header was written with 0 paid while its entries hold 800, a difference of the
  // kind that counts as an error in the check cases below.
  EXPECT_EQ(c.Errors, 1u);
}

// The search names each period file while its period is current, the pass
// over an accounting-document file names the file of its rows (the header
// file), and no file of the run is looked for in a table's alternative
// folders.
TEST_F(MicroSaldoFillTest, PassesOverThePeriodFilesNameTheirFileAndPeriod) {
  WriteReceivedInvoices({ReceivedInvoice("2024001", "321000", 1000)}, {});
  const std::string work = shell::GetWorkingFolder();
  WriteBankFile(work, "UHR0324H", {Payment("2024001", 400)});
  recfile::PRecordFile h = nullptr, l = nullptr;
  // The February pair stays empty: a pass over a file is expected to announce itself even when
  // there are no rows to take.
  ledger::SetupDocumentHeaderFile(h, work + "DOK0224H");
  ledger::SetupDocumentLineFile(l, work + "DOK0224R");
  ASSERT_TRUE(recfile::CreateAndOpenRecordFile(h));
  ASSERT_TRUE(recfile::CreateAndOpenRecordFile(l));
  for (recfile::PRecordFile* f : {&h, &l}) {
    recfile::CloseRecordFile(*f);
    recfile::DisposeRecordFile(*f);
  }
  // With no records this just opens the mikrosaldo file.
  AddEntries({});
  std::vector<std::string> lines;
  progress::Hooks().SetLine.Set([&lines](int line, std::string_view text) {
    if (line == 3)
      lines.push_back(KamenickyToUtf8(std::string(text)) + " @" + shell::Naming().UcetniObdobi +
                      (recfile::RecordLayer.SearchDirectories ? " search" : ""));
  });
  RunMicroSaldoFill(Settings(0), Protocol());
  // The hook refers to the local `lines`, so it is removed as soon as the run is over.
  progress::Hooks().SetLine.Reset();
  // The search flag is off during the passes but has to be on again afterwards.
  EXPECT_TRUE(recfile::RecordLayer.SearchDirectories);
  // The texts have no " search" at the end, so a pass made with the flag on fails to match.
  // "@02-24" shows that the period follows the file although the settings say 03-24.
  const std::vector<std::string> wanted{"Hledám soubor : UHR0324H @03-24", "Hledám soubor : DOK0224H @02-24",
                                        "Dodavatelské faktury @03-24", "Účetnictví + pokladna : 02-24 @02-24"};
  // Only presence is required; the order of the passes and other texts on the line are left open.
  for (const std::string& w : wanted)
    EXPECT_NE(std::find(lines.begin(), lines.end(), w), lines.end()) << w << "\n" << ::testing::PrintToString(lines);
}

// Month and year are the four digits after the three-letter prefix: UHR0324H gives 03-24. A month
// above 12, a letter among the digits or a name too short to hold them gives an empty text, not an
// error.
TEST_F(MicroSaldoFillTest, PeriodOfAFileName) {
  EXPECT_EQ(PeriodOfPeriodFileName("UHR0324H"), "03-24");
  EXPECT_EQ(PeriodOfPeriodFileName("UHR1224H"), "12-24");
  EXPECT_EQ(PeriodOfPeriodFileName("UHR1324H"), "");
  EXPECT_EQ(PeriodOfPeriodFileName("UHRX324H"), "");
  EXPECT_EQ(PeriodOfPeriodFileName("DOK"), "");
}

// Each row is a check of one invoice of 1000 whose paid amount UHRADKCS is compared with the
// payments among its entries.
TEST_F(MicroSaldoFillTest, CheckModesOnAnInvoiceWhosePaidAmountDisagrees) {
  // One row of the table: the invoice and entries before the check, and the state and counters
  // expected after it.
  struct TCase {
    const char* name;
    uint8_t mode;
    bool withPayment;  // a payment of 400 beside the invoice's own entry
    double paid;       // UHRADKCS before the check
    double paidAfter;  // UHRADKCS after
    size_t entries;    // mikrosaldo entries after
    uint32_t errors, created;
  };
  // With a payment, 100 on the invoice stands against 400 in the entries: mode 0 keeps 100, modes
  // 1 and 2 write 400. Without one, 100 stands against 0, and modes 2 and 3 keep the invoice and
  // add a G entry, making 2 entries. The last two rows fix the limit: 0.009 passes, 0.01 counts.
  const TCase cases[] = {
      {"mode 0 reports only", 0, true, 100, 100, 2, 1, 0},
      {"mode 1 corrects the invoice", 1, true, 100, 400, 2, 1, 0},
      {"mode 2 with payments acts as mode 1", 2, true, 100, 400, 2, 1, 0},
      {"mode 2 on the own entry only adds a G entry", 2, false, 100, 100, 2, 1, 1},
      {"mode 3 on an earlier period acts as mode 2", 3, false, 100, 100, 2, 1, 1},
      {"a difference of 0.009 is in order", 0, false, 0.009, 0.009, 1, 0, 0},
      {"a difference of 0.01 is reported", 0, false, 0.01, 0.01, 1, 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row starts without a mikrosaldo file, else entries of the row before would be counted
    // too. The file is closed before its data and index are deleted.
    ledger::CloseMicroSaldoFile();
    platform::DeleteFile(ledger::GetMikrosaldoFileName() + ".DAT");
    platform::DeleteFile(ledger::GetMikrosaldoFileName() + ".IDX");
    WriteReceivedInvoices({ReceivedInvoice("2024001", "321000", 1000, c.paid)}, {});
    std::vector<TMicroSaldoRecord> seed{Ms("2024001", "321000", 'D', 0, 1000)};
    // The payment has the source key "7" and its own date, which the check must carry over to the
    // invoice.
    if (c.withPayment) seed.push_back(Ms("2024001", "321000", 'B', 400, 0, "7", Day(16, 3)));
    AddEntries(seed);
    // The set period 04-24 lies after the invoice's 03-24, which is what makes mode 3 take its
    // "earlier period" branch.
    const TMicroSaldoRunCounters r = RunMicroSaldoCheck(Settings(c.mode, "04-24"), Protocol());
    EXPECT_FALSE(r.Stop);
    EXPECT_EQ(r.Errors, c.errors);
    EXPECT_EQ(r.Created, c.created);
    // Read before the file is closed: Entries() goes through the open mikrosaldo file and returns
    // nothing when there is none.
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), c.entries);
    ledger::CloseMicroSaldoFile();
    const auto h = ReceivedInvoices();
    ASSERT_EQ(h.size(), 1u);
    // Whatever the mode, the totals and the payment date come from the entries.
    EXPECT_DOUBLE_EQ(double(h[0].SUMPREDPIS), 1000);
    // Compared with a tolerance, as amounts like 0.009 have no exact binary form.
    EXPECT_NEAR(double(h[0].UHRADKCS), c.paidAfter, 1e-9);
    const int32_t paidOn = h[0].DATUHRAD;
    if (c.withPayment) {
      EXPECT_DOUBLE_EQ(double(h[0].SUM_UHRADA), 400);
      EXPECT_EQ(paidOn, Day(16, 3));
    }
    // The added G entry carries the missing 100 in MD, and SUM_UHRADA must already include it, so
    // the totals are taken after the entry is made.
    if (c.created == 1) {
      const TMicroSaldoRecord* g = nullptr;
      for (const auto& e : entries)
        if (e.TYP == 'G') g = &e;
      // Stops the test here if no G entry was found, before the pointer is used.
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->DOKLAD.str(), "999999");
      EXPECT_DOUBLE_EQ(double(g->MD), 100);
      EXPECT_EQ(common::TrimText(g->TEXT.view()), std::string("Automaticky generováno programem"_kam));
      EXPECT_DOUBLE_EQ(double(h[0].SUM_UHRADA), 100);
    }
  }
}

// The unpaid index made anew by a correcting check without kept mikrosaldo
// totals: an invoice settled with its exchange-rate difference is paid, an
// open one stays in the index.
TEST_F(MicroSaldoFillTest, UnpaidIndexCountsTheExchangeDifferenceWithoutKeptTotals) {
  // 1000 invoiced and 990 paid leave 10 open, which the exchange difference of -10 settles. The
  // second invoice has no payment at all.
  invoices::TReceivedInvoiceHeader settled = ReceivedInvoice("2024001", "321000", 1000, 990);
  settled.KURZROZD = -10.0;
  WriteReceivedInvoices({settled, ReceivedInvoice("2024002", "321000", 500)}, {});
  AddEntries({Ms("2024001", "321000", 'D', 0, 1000), Ms("2024001", "321000", 'B', 990, 0, "7", Day(16, 3)),
              Ms("2024002", "321000", 'D', 0, 500)});
  // Switched off only after the entries are in place, and on again right after the run, as the
  // fixture had it.
  common::InsMSaldoHook.Set([] { return false; });
  const TMicroSaldoRunCounters r = RunMicroSaldoCheck(Settings(1, "04-24"), Protocol());
  common::InsMSaldoHook.Set([] { return true; });
  EXPECT_FALSE(r.Stop);
  ledger::CloseMicroSaldoFile();
  invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                     shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  // The pointer belongs to the open pair and is of use only until the files are closed below.
  recfile::TRecordFile* f = invoices::ReceivedInvoiceFiles().Header;
  std::vector<std::string> unpaid;
  std::string key;
  int32_t n = 0;
  // Walks key 12, the unpaid index, and collects its keys; an invoice counts as unpaid here simply
  // by having a key in it.
  if (recfile::ClearKeyPosition(f, 12))
    while (recfile::NextKeyEntry(f, key, n, 12)) unpaid.push_back(common::TrimText(key));
  recfile::ResetEngineStatus();
  invoices::CloseReceivedInvoiceFiles();
  EXPECT_EQ(unpaid, std::vector<std::string>{"2024002"});
}

TEST_F(MicroSaldoFillTest, ModeZeroFindingInTheProtocol) {
  WriteReceivedInvoices({ReceivedInvoice("2024001", "321000", 1000, 100)}, {});
  AddEntries({Ms("2024001", "321000", 'D', 0, 1000), Ms("2024001", "321000", 'B', 400, 0, "7", Day(16, 3))});
  RunMicroSaldoCheck(Settings(0), Protocol());
  const std::vector<std::string> lines = ProtocolLines();
  // Whole lines are compared, blanks included, so a shifted column fails as surely as a wrong
  // amount.
  auto has = [&](const std::string& expected) {
    return std::find(lines.begin(), lines.end(), expected) != lines.end();
  };
  // The invoice row shows 1000 - 100 = 900, the closing row of the entries 1000 - 400 = 600.
  // Accented texts go through _kam because the protocol is compared byte for byte in its Kamenický
  // encoding.
  const std::vector<std::string> expected = {
      std::string("Úprava faktury : D    2024001    Původní datum úhrady :   .  .        Nový datum úhrady : "
                  "16.03.24"_kam),
      std::string("FAKTURA   SUAU DOKLAD T OBDOBÍ        FAKTUROVÁNO           UHRAZENO POPIS  ...  ROZDÍL "
                  "                    "_kam),
      "   2024001 321000     41 D  03-24           1.000,00             100,00             900,00",
      std::string(132, '-'),
      std::string("Mikrosaldo --> DOKLAD T OBDOBÍ                DAL                 MD "_kam),
      "*" + std::string(14, ' ') + "    41 D  03-24           1.000,00               0,00 ",
      "*" + std::string(14, ' ') + "    41 B  03-24               0,00             400,00 ",
      std::string(30, '=') + "           1.000,00             400,00             600,00 " + std::string(44, '='),
  };
  for (const std::string& e : expected)
    EXPECT_TRUE(has(e)) << e << "\n---\n"
                        << [&] {
                             // Runs only when a line is missing, since the text streamed into an
                             // expectation is built on failure alone.
                             std::string all;
                             for (const auto& l : lines) all += l + "\n";
                             return all;
                           }();
}

// Mode names are recognised without regard to case or accents; a text that fits none gives mode 3.
TEST_F(MicroSaldoFillTest, SettingsRoundTripThroughTheIniFile) {
  EXPECT_EQ(MicroSaldoModeFromText(MicroSaldoModeName(1)), 1);
  EXPECT_EQ(MicroSaldoModeFromText("OPRAVIT MIKROSALDO PODLE FAKTURY"), 2);
  EXPECT_EQ(MicroSaldoModeFromText("bez uprav, pouze kontrola faktur"), 0);
  EXPECT_EQ(MicroSaldoModeFromText("něco jiného"_kam), 3);

  TMicroSaldoFillSettings s;
  s.Mode = 2;
  s.Period = "05-24";
  SaveMicroSaldoFillSettings(s);
  TMicroSaldoFillSettings back;
  LoadMicroSaldoFillSettings(back);
  EXPECT_EQ(back.Mode, 2);
  EXPECT_EQ(back.Period, "05-24");
  // A text no mode has gives mode 3.
  common::TIniFile ini;
  common::LoadIniFile(ini, shell::GetIniFolder() + "ORB.INI");
  common::WriteIniValue(ini, "Mikrosaldo", std::string("Režim naplnění"_kam), "bez oprav");
  common::SaveIniFile(ini);
  // `back` still holds 2 from the load above, so the 3 can come only from the changed text in the
  // file.
  LoadMicroSaldoFillSettings(back);
  EXPECT_EQ(back.Mode, 3);
}

TEST_F(MicroSaldoFillTest, EscStopsTheCheck) {
  WriteReceivedInvoices({ReceivedInvoice("2024001", "321000", 1000), ReceivedInvoice("2024002", "321000", 500)}, {});
  AddEntries({Ms("2024001", "321000", 'D', 0, 1000), Ms("2024002", "321000", 'D', 0, 500)});
  // Esc at the first step of the check; the question is answered yes.
  screen.console.Pause(1).Key(platform::kKeyEsc);
  // One "yes" for the question Esc brings up; it must be queued before the run, which asks while
  // it works.
  ScriptAnswers({true});
  const TMicroSaldoRunCounters c = RunMicroSaldoCheck(Settings(0), Protocol());
  EXPECT_TRUE(c.Stop);
  ledger::CloseMicroSaldoFile();
  const auto h = ReceivedInvoices();
  // The headers come in key 1 order, so h[1] is 2024002. Its entry of 500 would have set
  // SUMPREDPIS had the check gone on to it.
  ASSERT_EQ(h.size(), 2u);
  // Nothing after the stop was refreshed.
  EXPECT_DOUBLE_EQ(double(h[1].SUMPREDPIS), 0);
  // No answer left over means the question was really asked.
  EXPECT_EQ(PendingAnswers(), 0u);
}

// The dialog offers "Start", "Podmínky" and "Zpět"; Esc cancels it and its
// keys are written back all the same.
TEST_F(MicroSaldoFillTest, TheSettingsDialogWritesItsKeysBackAlsoWhenCancelled) {
  ui::ResetEntryState();
  ui::ResetDialogState();
  ui::InitPictureCharSets();
  ui::BindEntryScreenKeys();
  std::string shown;
  // The call is queued ahead of Esc, so it copies the screen while the dialog is still up.
  screen.console.Call([&shown] {
    for (int row = 1; row <= platform::ScreenRows(); ++row)
      shown += KamenickyToUtf8(platform::ReadScreenText(1, row, platform::ScreenColumns())) + "\n";
  });
  screen.console.Key(platform::kKeyEsc);
  TMicroSaldoFillSettings s;
  try {
    // False means cancelled. A ProgramHalt thrown inside is caught below and reported with its
    // code.
    EXPECT_FALSE(EditMicroSaldoFillSettings(s));
  } catch (const ProgramHalt& h) {
    FAIL() << "halt " << h.code;
  }
  for (const char* button : {"Start", "Podmínky", "Zpět"})
    EXPECT_NE(shown.find(button), std::string::npos) << button << "\n" << shown;
  TMicroSaldoFillSettings back;
  LoadMicroSaldoFillSettings(back);
  EXPECT_EQ(back.Mode, s.Mode);
  EXPECT_EQ(back.Period, "03-24");
  common::TIniFile ini;
  common::LoadIniFile(ini, shell::GetIniFolder() + "ORB.INI");
  // "?" is the fallback for a missing key, so the comparison also fails if the dialog never wrote
  // the mode.
  EXPECT_EQ(common::ReadIniValue(ini, "Mikrosaldo", std::string("Režim naplnění"_kam), "?"),
            MicroSaldoModeName(s.Mode));
  ui::ResetEntryState();
}

// The words of the screen rows from the row holding `first` on, up to the
// row that holds `last`, each row read from the column where `first` stood;
// the window's frame (box-drawing characters) is no word.
std::string WordsOnRows(const std::vector<std::string>& rows, std::string_view first, std::string_view last) {
  std::string words;
  // A byte offset, not a screen column: it is set once by the first match and used for all later
  // rows. That works as long as the text to the left, such as the frame, takes the same number of
  // bytes on each row.
  size_t at = std::string::npos;
  for (const std::string& row : rows) {
    if (at == std::string::npos) at = row.find(first);
    if (at == std::string::npos || row.size() < at) continue;
    std::istringstream in(row.substr(at));
    // Splitting at blanks folds padding into single spaces. Box-drawing characters begin with the
    // UTF-8 bytes E2 94 or E2 95, and a word starting with either pair is dropped.
    for (std::string w; in >> w;)
      if (w.rfind("\xe2\x94", 0) != 0 && w.rfind("\xe2\x95", 0) != 0) words += w + " ";
    // Searched in the joined words, not in the row, so `last` is found even when it is broken over
    // two rows.
    if (words.find(last) != std::string::npos) break;
  }
  return words;
}

// The help text of either kind is broken between words, never inside one.
TEST_F(MicroSaldoFillTest, TheHelpTextIsWrappedAtBlanks) {
  // Kind 0 is the text of the fill, kind 1 that of the check. A word cut at a row end would come
  // back as two words, and the search for the whole text would fail.
  const std::pair<uint8_t, std::string> texts[] = {
      {0,
       "Tato služba programu naplní databázi mikrosalda ze všech dostupných souborů. Před opakovaným naplněním "
       "záznamy mikrosalda vynuluje. Po naplnění provede kontrolu. Případné rozdíly mezi údaji ve faktuře a "
       "záznamy mikrosalda uvede do protokolu."},
      {1,
       "Tato služba programu projde všechny dostupné faktury. Ke každé faktuře vyhledá v souboru mikrosalda "
       "všechny záznamy. Případné rozdíly mezi údaji ve faktuře a záznamy mikrosalda uvede do protokolu."},
  };
  for (const auto& [kind, text] : texts) {
    ui::ResetEntryState();
    ui::ResetDialogState();
    ui::InitPictureCharSets();
    ui::BindEntryScreenKeys();
    std::vector<std::string> rows;
    screen.console.Call([&rows] {
      for (int row = 1; row <= platform::ScreenRows(); ++row)
        rows.push_back(KamenickyToUtf8(platform::ReadScreenText(1, row, platform::ScreenColumns())));
    });
    screen.console.Key(platform::kKeyEsc);
    TMicroSaldoFillSettings s;
    s.Kind = kind;
    try {
      // The result does not matter here, only the screen seen before Esc.
      EditMicroSaldoFillSettings(s);
    } catch (const ProgramHalt& h) {
      FAIL() << "halt " << h.code;
    }
    // The words as the screen shows them, row after row.
    const std::string words = WordsOnRows(rows, "Tato služba", "protokolu.");
    EXPECT_NE(words.find(text), std::string::npos) << int(kind) << "\n" << words;
    ui::ResetEntryState();
  }
}

// Mode 3 shows its whole note below the fields, broken between words, in
// either kind; stepping to mode 0 blanks it.
TEST_F(MicroSaldoFillTest, ModeThreeShowsItsWholeNote) {
  const std::string note =
      "Je-li období ve faktuře menší, než období nastavené, opraví program mikrosaldo podle faktury, jinak opraví "
      "fakturu podle mikrosalda.";
  for (const uint8_t kind : {0, 1}) {
    ui::ResetEntryState();
    ui::ResetDialogState();
    ui::InitPictureCharSets();
    ui::BindEntryScreenKeys();
    TMicroSaldoFillSettings s;
    s.Kind = kind;
    s.Mode = 3;
    // Mode 3 is put into the INI file as well as into `s`, so the dialog shows it whichever of the
    // two it starts from.
    SaveMicroSaldoFillSettings(s);
    std::vector<std::string> rows, stepped;
    // Clears the target first, so each reading holds exactly one screen.
    const auto read = [](std::vector<std::string>& into) {
      into.clear();
      for (int row = 1; row <= platform::ScreenRows(); ++row)
        into.push_back(KamenickyToUtf8(platform::ReadScreenText(1, row, platform::ScreenColumns())));
    };
    // Seen on the first button; then, back on the mode (past the period),
    // the mode stepped on to 0.
    screen.console.Call([&] { read(rows); })
        .Key(platform::kKeyShiftTab)
        .Key(platform::kKeyUp)
        .Type(" ")
        .Pause(1)
        .Call([&] { read(stepped); });
    screen.console.Key(platform::kKeyEsc);
    try {
      EditMicroSaldoFillSettings(s);
    } catch (const ProgramHalt& h) {
      FAIL() << "halt " << h.code;
    }
    // All scripted steps must have been used up; otherwise the second reading may not have taken
    // place.
    EXPECT_EQ(screen.console.Pending(), 0u) << int(kind);
    std::string all;
    for (const std::string& row : rows) all += row + "\n";
    EXPECT_NE(WordsOnRows(rows, "Je-li období", "podle mikrosalda.").find(note), std::string::npos) << int(kind) << "\n"
                                                                                                    << all;
    all.clear();
    for (const std::string& row : stepped) all += row + "\n";
    // The name of mode 0 proves that the step was made. Without it, the missing note below could
    // also come from an empty reading.
    EXPECT_NE(all.find(KamenickyToUtf8(MicroSaldoModeName(0))), std::string::npos) << all;
    EXPECT_EQ(all.find("Je-li"), std::string::npos) << all;
    // Words from further on in the note, so one blanked only at its beginning is caught too.
    EXPECT_EQ(all.find("jinak opraví"), std::string::npos) << all;
    ui::ResetEntryState();
  }
}

// In mode 3 the period of the settings is open, and a month outside the
// year is refused where it is typed; the message line is cleared before
// each field.
TEST_F(MicroSaldoFillTest, ThePeriodOfTheSettingsIsCheckedAsAPeriod) {
  // The typed "1524" stands for 15-24, a month that does not exist.
  ui::ResetEntryState();
  ui::ResetDialogState();
  ui::InitPictureCharSets();
  ui::BindEntryScreenKeys();
  TMicroSaldoFillSettings s;
  s.Mode = 3;
  s.Period = "03-24";
  SaveMicroSaldoFillSettings(s);
  std::vector<std::string> shown;
  int clearedLines = 0;
  // Counts only empty texts, which are the clearings of the message line.
  MessageLineHook.Set([&clearedLines](std::string_view t) { clearedLines += t.empty() ? 1 : 0; });
  // Warnings, reports and entry errors all go into one list, so the test does not depend on which
  // way the refusal is shown.
  for (TTextHook* h : {&WarningHook, &ReportHook})
    h->Set([&shown](std::string_view t) { shown.push_back(KamenickyToUtf8(std::string(t))); });
  ui::EntryErrorHook.Set(
      [&shown](ui::TEntryScreen&, uint8_t, std::string_view t) { shown.push_back(KamenickyToUtf8(std::string(t))); });
  // From the first button back to the period, "1524", Tab; Esc.
  screen.console.Key(platform::kKeyShiftTab)
      .Type("1524")
      .Key(platform::kKeyTab)
      .Pause(1)
      .Key(platform::kKeyEsc)
      .Pause(1)
      .Key(platform::kKeyEsc);
  try {
    EditMicroSaldoFillSettings(s);
  } catch (const ProgramHalt& h) {
    FAIL() << "halt " << h.code;
  }
  std::string all;
  for (const std::string& t : shown) all += t + "|";
  EXPECT_NE(all.find("je mimo povolený rozsah"), std::string::npos) << all;
  // The message line is cleared before the field is edited.
  EXPECT_GT(clearedLines, 0);
  ui::EntryErrorHook.Reset();
  ui::ResetEntryState();
}

}  // namespace
}  // namespace orb::receivables
