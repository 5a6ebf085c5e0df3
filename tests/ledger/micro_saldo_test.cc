/*
 * Drives the micro-saldo entries through their whole life: normalising a record and building its
 * keys, converting an older short record, summing by invoice, zeroing, listing payments, checking
 * an entry before it is saved, and the trip out to DBF and back. Most tests build records with
 * MsEntry, store them with AddEntries and read the outcome from the sums or from Entries(), over
 * the one open file behind MicroSaldo().File. The DBF fixture at the end adds hooks that stand in
 * for the user, and has an external Python script read the exported file before the import takes
 * it back.
 */
#include "ledger/core/micro_saldo.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "ledger/screens/micro_saldo_browse.h"
#include "ledger/core/micro_saldo_dbf.h"
#include "ledger/micro_saldo_fixture.h"
#include "recfile/key_encoders.h"
#include "records/shell/folders.h"
#include "common/ini_file.h"
#include "common/report_hooks.h"
#include "ledger/core/micro_saldo_dbf_exchange.h"

namespace orb::ledger {
namespace {

using namespace orb::ledger::test;

// Day comes first, then month, within 2024: Day(10, 4) is 10 April. The result is a day number, so
// adding 19 to Day(2, 3) gives 21 March.
int32_t Day(int d, int m) { return common::DMYToDate(d, m, 2024); }

TEST_F(TMicroSaldoTest, NormalisedRecordAndItsKeys) {
  TMicroSaldoRecord r = MsEntry("2024017", "311", 'B', Day(10, 4), 0, 250, "77");
  r.ZDROJ = 1;
  r.RADEK = 3;
  r.ICO.Assign("");
  r.TEXT.Assign("platba");
  // Filled with non-zero bytes so that the four zeros expected below can only come from the
  // normalisation.
  std::memset(r.Link, 0xFF, 4);
  NormalizeMicroSaldoRecord(r);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.Link), 4), std::string(4, '\0'));
  EXPECT_EQ(r.SuAu.str(), "311000");
  EXPECT_EQ(r.FAKTURA.str(), "   2024017");
  // The short form keeps the last six characters of the ten: "   2024017" becomes "024017", and
  // the leading 2 is lost.
  EXPECT_EQ(r.FakturaShort.str(), "024017");
  EXPECT_EQ(r.KLIC.str(), "   2024017");
  EXPECT_EQ(r.DOKLAD.str(), "    77");
  EXPECT_EQ(r.ICO.str(), "00000000");
  EXPECT_EQ(r.TEXT.len, 50);

  // LongKey takes 4 bytes, so key 1 has 10 (invoice) + 6 (account) + 4 (date) + 1 (type) + 6
  // (document) = 27 characters.
  const std::string date = recfile::LongKey(Day(10, 4));
  EXPECT_EQ(MicroSaldoKey(r, 1), "   2024017311000" + date + "B    77");
  EXPECT_EQ(MicroSaldoKey(r, 1).size(), 27u);
  const std::string k3 = MicroSaldoKey(r, 3);
  EXPECT_EQ(k3.size(), 25u);
  // The period in key 3 comes from the record's own period, not from its date: DATUM is 10 April,
  // yet the code is that of 03-24.
  EXPECT_EQ(
      k3, "B" + recfile::WordKey(1) + "   2024017" + recfile::LongKey(3) + common::PeriodCodeText("03-24") + "    77");
  EXPECT_EQ(MicroSaldoKey(r, 2).size(), 34u);
  EXPECT_EQ(MicroSaldoKey(r, 4), "    77   2024017");
  // This 'B' entry has no key 5 and gets an empty string; the same record turned into type 'R'
  // gets period, invoice and account.
  EXPECT_EQ(MicroSaldoKey(r, 5), "");
  r.TYP = 'R';
  EXPECT_EQ(MicroSaldoKey(r, 5), common::PeriodCodeText("03-24") + "   2024017311000");
}

TEST_F(TMicroSaldoTest, DefaultsOfANewEntry) {
  common::SetWorkingDate(Day(5, 3));
  TMicroSaldoRecord r;
  InitMicroSaldoRecord(r);
  EXPECT_EQ(r.TYP, 'X');
  EXPECT_EQ(r.DRUH.Get(), 1);
  EXPECT_EQ(r.OBDOBI.str(), "03-24");
  EXPECT_EQ(r.DATUM.Get(), Day(5, 3));
  // Zero is written differently by field: the account is six zeros, the invoice and document
  // numbers a single 0 behind blanks. CheckMicroSaldoEntry refuses exactly these forms of account
  // and invoice, so an untouched new entry cannot be saved.
  EXPECT_EQ(r.SuAu.str(), "000000");
  EXPECT_EQ(r.FAKTURA.str(), "         0");
  EXPECT_EQ(r.DOKLAD.str(), "     0");
}

TEST_F(TMicroSaldoTest, AnOlderShorterRecordGetsItsLongFormsFromTheShortOnes) {
  TMicroSaldoRecord full = MsEntry("", "321", 'D', Day(1, 3), 0, 100);
  full.FakturaShort.Assign("   456");
  full.KlicShort.Assign("   789");
  // The older record is the first 137 bytes of the present layout. The short invoice and key
  // fields lie within them, and the long forms are made from these by adding blanks on the left.
  uint8_t old[137];
  std::memcpy(old, &full, sizeof old);
  uint8_t converted[kMicroSaldoRecordLength];
  // Goes in as the length of the old record and comes out as that of the converted one.
  uint16_t length = sizeof old;
  ASSERT_TRUE(ConvertOldMicroSaldoRecord(old, converted, length));
  EXPECT_EQ(length, kMicroSaldoRecordLength);
  const TMicroSaldoRecord& r = AsMicroSaldoRecord(converted);
  EXPECT_EQ(r.FAKTURA.str(), "       456");
  EXPECT_EQ(r.FakturaShort.str(), "   456");
  EXPECT_EQ(r.KLIC.str(), "       789");
}

TEST_F(TMicroSaldoTest, SumsOfOneInvoice) {
  AddEntries({
      // Invoice 1: only its own entry.
      MsEntry("1", "321000", 'D', Day(1, 4), 0, 1000),
      // Invoice 2 (issued): its own entry, a payment on 10.4., a note on 20.4.
      MsEntry("2", "311000", 'O', Day(1, 4), 800, 0),
      MsEntry("2", "311000", 'B', Day(10, 4), 0, 300, "5"),
      MsEntry("2", "311000", 'X', Day(20, 4), 0, 0, "6"),
      // The same number on another account does not count.
      MsEntry("2", "321000", 'D', Day(2, 4), 0, 99),
  });
  // The first argument of SumMicroSaldoForInvoice picks the side whose amounts date the last
  // movement: 1 looks at the debit, 0 at the credit. Invoice 1 has only a credit, so seen from
  // side 1 its LastDate stays 0.
  recfile::TRecordFile* f = MicroSaldo().File;
  const TMicroSaldoSums own = SumMicroSaldoForInvoice(1, "1", "321000", f);
  EXPECT_EQ(own.Count, 1);
  EXPECT_EQ(own.LastDate, 0);
  EXPECT_DOUBLE_EQ(own.Credit, 1000);

  const TMicroSaldoSums issued = SumMicroSaldoForInvoice(0, "2", "311000", f);
  // The note of 20 April is counted but carries no amount, so the last date stays that of the
  // payment on 10 April.
  EXPECT_EQ(issued.Count, 3);
  EXPECT_EQ(issued.LastDate, Day(10, 4));
  EXPECT_DOUBLE_EQ(issued.Debit, 800);
  EXPECT_DOUBLE_EQ(issued.Credit, 300);
  // Seen from the debit side only the invoice's own entry carries an
  // amount there.
  EXPECT_EQ(SumMicroSaldoForInvoice(1, "2", "311000", f).LastDate, Day(1, 4));
  // Without any amount on the side, the latest date of all.
  EXPECT_EQ(SumMicroSaldoForInvoice(1, "2", "321000", f).LastDate, 0);

  // The limit date itself is included: up to 31 March nothing counts, up to 10 April the payment
  // of that very day does.
  EXPECT_EQ(SumMicroSaldoUpToDate("2", "311000", Day(31, 3), f).Count, 0);
  EXPECT_DOUBLE_EQ(SumMicroSaldoUpToDate("2", "311000", Day(10, 4), f).Credit, 300);
  // The entry is named by type, document and date and is itself left out, as is what follows it;
  // only the invoice's own entry of 1 April remains.
  const TMicroSaldoSums before = SumMicroSaldoBeforeEntry("2", "311000", 'B', "5", Day(10, 4), f);
  EXPECT_EQ(before.Count, 1);
  EXPECT_DOUBLE_EQ(before.Debit, 800);
  // Periods are compared, not dates: the three entries are dated in April but belong to 03-24, so
  // that limit takes them in.
  EXPECT_EQ(SumMicroSaldoUpToPeriod("2", "311000", "02-24", f).Count, 0);
  EXPECT_EQ(SumMicroSaldoUpToPeriod("2", "311000", "03-24", f).Count, 3);
}

TEST_F(TMicroSaldoTest, SumsOverMoreThanAThousandEntriesAreExact) {
  // One credit of 1500 against 1500 debits of 1.00. The totals are compared with EXPECT_EQ, not
  // EXPECT_DOUBLE_EQ, so not even a last-place error from the adding passes.
  std::vector<TMicroSaldoRecord> entries{MsEntry("9", "321000", 'D', Day(1, 3), 0, 1500)};
  for (int i = 0; i < 1500; ++i)
    entries.push_back(MsEntry("9", "321000", 'B', Day(2, 3) + i % 20, 1.00, 0, std::to_string(i + 1)));
  AddEntries(entries);
  const TMicroSaldoSums s = SumMicroSaldoForInvoice(1, "9", "321000", MicroSaldo().File);
  EXPECT_EQ(s.Count, 1501);
  EXPECT_EQ(s.Debit, 1500.0);
  EXPECT_EQ(s.Credit, 1500.0);
  EXPECT_EQ(s.LastDate, Day(2, 3) + 19);
}

TEST_F(TMicroSaldoTest, ZeroingKeepsTheOpeningEntries) {
  AddEntries({MsEntry("1", "321000", 'X', Day(1, 1), 0, 50), MsEntry("1", "321000", 'D', Day(1, 3), 0, 100),
              MsEntry("1", "321000", 'M', Day(1, 1), 0, 50), MsEntry("1", "321000", 'R', Day(31, 3), 5, 0),
              MsEntry("2", "311000", 'X', Day(1, 1), 70, 0)});
  bool abort = false;
  // Of the five entries the types 'D', 'M' and 'R' go, and the two of type 'X' stay whatever their
  // account.
  ZeroMicroSaldo(abort);
  EXPECT_FALSE(abort);
  const std::vector<TMicroSaldoRecord> left = Entries();
  ASSERT_EQ(left.size(), 2u);
  for (const TMicroSaldoRecord& r : left) EXPECT_EQ(r.TYP, 'X');
  // An abort already set does nothing.
  AddEntries({MsEntry("3", "311000", 'B', Day(1, 3), 0, 1)});
  abort = true;
  ZeroMicroSaldo(abort);
  // The two opening entries kept above plus the one just added; had the zeroing run, the 'B' entry
  // would be gone.
  EXPECT_EQ(Entries().size(), 3u);
}

TEST_F(TMicroSaldoTest, PaymentDocumentListing) {
  std::vector<std::string> lines;
  common::WriteReportLineHook.Set([&](std::string_view t) { lines.emplace_back(t); });
  AddEntries({MsEntry("4", "321000", 'B', Day(3, 4), 1234.5, 0, "12")});
  CheckInvoicePaymentDocuments("4", "321000", MicroSaldo().File, 1, 1);
  CheckInvoicePaymentDocuments("5", "321000", MicroSaldo().File, 1, 1);
  // The hook holds a reference to the local vector, so it is reset before the vector goes out of
  // scope.
  common::WriteReportLineHook.Reset();
  // One line from each call: invoice 4 has a payment and gets it listed, invoice 5 has none and
  // gets the message instead.
  ASSERT_EQ(lines.size(), 2u);
  // Side 1: DAL first, then MD.
  EXPECT_EQ(lines[0], "*" + std::string(14, ' ') + "    12 B  03-24" + "               0,00" + "           1.234,50 ");
  EXPECT_EQ(lines[1], std::string("Chybí doklad o úhradě faktury"_kam));
}

TEST_F(TMicroSaldoTest, SaveChecksOfTheEntryForm) {
  std::string message;
  TMicroSaldoRecord r = MsEntry("7", "000000", 'X', Day(1, 3), 1, 0);
  NormalizeMicroSaldoRecord(r);
  // -1 means no objection, while 0 is already a refusal (the account) and 3 another (the invoice).
  // A plain truth test of the result would read both ends wrongly.
  EXPECT_EQ(CheckMicroSaldoEntry(r, message), 0);
  EXPECT_EQ(message, std::string("Účet nesmí být nulový"_kam));
  r.SuAu.Assign("311000");
  r.FAKTURA.Assign("         0");
  EXPECT_EQ(CheckMicroSaldoEntry(r, message), 3);
  EXPECT_EQ(message, std::string("Faktura nesmí být nulová"_kam));
  r.FAKTURA.Assign("         7");
  EXPECT_EQ(CheckMicroSaldoEntry(r, message), -1);
}

// Returns what the script wrote to its standard output. The checks are EXPECT and not ASSERT
// because ASSERT needs a function returning void, so after a failure the caller still gets
// whatever output there was. args must not be empty: the failure message reads args[0].
std::string RunPython(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"/usr/bin/python3"};
  argv.insert(argv.end(), args.begin(), args.end());
  orb::testing::TToolResult r = orb::testing::RunTool(argv, "");
  EXPECT_TRUE(r.started) << "/usr/bin/python3 is missing";
  EXPECT_EQ(r.status, 0) << args[0] << " failed:\n" << r.err;
  return r.out;
}

std::string SourceFile(const std::string& name) {
  const char* src = orb::test_folders::SourceDir();
  return std::string(src) + "/tests/" + name;
}

// Adds to the micro-saldo fixture what an exchange without a user needs: fresh exchange settings,
// a fixed code page, the test's own directory as the program directory, and an answer to the
// dialog.
class MicroSaldoDbfTest : public TMicroSaldoTest {
 protected:
  void SetUp() override {
    TMicroSaldoTest::SetUp();
    exchange::InitDbfExchange();
    exchange::ResetDbfSettings();
    exchange::ResetDbfCodePageState();
    exchange::ExchangeCodePage() = common::cpLatin2;
    common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
    ReportHook.Set([](std::string_view) {});
    // Stands for the user confirming the dialog: an export runs with the settings as offered, an
    // import is switched to update mode.
    exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings& s) {
      if (!s.isExport) s.importMode = exchange::imUpdate;
      return true;
    });
  }
  void TearDown() override {
    exchange::InitDbfExchange();
    exchange::ResetDbfSettings();
    exchange::ResetDbfCodePageState();
    // The hook captures this fixture, so it must not outlive it; the base is taken down last, in
    // the reverse of SetUp.
    common::IniProgramDirectoryHook.Reset();
    TMicroSaldoTest::TearDown();
  }
  std::string DbfPath() const { return dir.path() + "/" + std::string(kMicroSaldoDbfName); }
};

TEST_F(MicroSaldoDbfTest, ExportReadsInDbfreadAndImportsBack) {
  TMicroSaldoRecord r = MsEntry("2024017", "311000", 'B', Day(10, 4), 0, 1234.5, "77");
  r.CAS = 3600;
  r.DRUH = 0;
  r.RADEK = 2;
  r.ZDROJ = 3;
  r.TEXT.Assign("platba");
  AddEntries({r});
  ExportMicroSaldoDbf(MicroSaldo().File);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  const std::string out = RunPython({SourceFile("exchange/fixtures/dbfread_dump.py"), DbfPath(), "cp852"});
  // The trailing "V " makes sure that no field follows SA_ZDROJ. Invoice, key and document are
  // numeric columns, so the blanks in front of the numbers are not carried by the DBF.
  EXPECT_NE(out.find("F SA_UCET C 6 0\nF SA_OBDOBI C 5 0\nF SA_ICO C 8 0\nF SA_DOKLAD N 6 0\nF SA_DATUM D 8 0\n"
                     "F SA_CAS N 9 0\nF SA_MADATI N 14 2\nF SA_DAL N 14 2\nF SA_TEXT C 50 0\nF SA_TYP C 1 0\n"
                     "F SA_DRUH N 9 0\nF SA_RADEK N 9 0\nF SA_KLIC N 10 0\nF SA_FAKTURA N 10 0\nF SA_ZDROJ N 5 0\nV "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("R 0 SA_UCET 311000\nR 0 SA_OBDOBI 03-24\nR 0 SA_ICO 12345678\nR 0 SA_DOKLAD 77\n"
                     "R 0 SA_DATUM 2024-04-10\nR 0 SA_CAS 3600\nR 0 SA_MADATI 0.0\nR 0 SA_DAL 1234.5\n"
                     "R 0 SA_TEXT platba\nR 0 SA_TYP B\nR 0 SA_DRUH 0\nR 0 SA_RADEK 2\nR 0 SA_KLIC 2024017\n"
                     "R 0 SA_FAKTURA 2024017\nR 0 SA_ZDROJ 3\n"),
            std::string::npos)
      << out;

  // Back into an emptied file: the same entry, normalised.
  bool abort = false;
  // The entry is of type 'B', so zeroing removes it; an 'X' entry would survive and spoil the
  // empty start.
  ZeroMicroSaldo(abort);
  ASSERT_TRUE(Entries().empty());
  ImportMicroSaldoDbf(MicroSaldo().File);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  const std::vector<TMicroSaldoRecord> back = Entries();
  ASSERT_EQ(back.size(), 1u);
  TMicroSaldoRecord expected = r;
  NormalizeMicroSaldoRecord(expected);
  // Compares whole records byte by byte, so the padding blanks the DBF dropped must be back. That
  // is why the expected record is normalised first.
  EXPECT_EQ(std::memcmp(&back[0], &expected, sizeof expected), 0) << back[0].FAKTURA.str() << "|" << back[0].TEXT.str();
}

}  // namespace
}  // namespace orb::ledger
