// Payment orders: the normalisation every writer runs, the partial indexes a
// row is kept in as it is paid and archived, the check before a save with
// its field numbers, the lookups by internal number and by symbol, date and
// amount, and PRIKAZY.DBF as python3-dbfread reads it, with a date that is
// no date read back as 0.
#include "bank_fixture.h"
#include "codelists/core/account_sets.h"
#include "codelists/core/dimension_texts.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/dbf_settings.h"
#include "common/codepage.h"
#include "recfile/key_encoders.h"
#include "common/group_totals.h"
#include "codelists/screens/account_services.h"
#include <fstream>
#include <sstream>
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"

namespace orb::bank::test {
namespace {

// Exercises payment orders both as records in memory and as rows in an open record file. SetUp
// turns kept orders on and fixes the working date at 15 March 2024, and the expected default dates
// depend on it. Row() supplies a normalised, complete, unpaid row, so a test changes just the
// field it is about. IndexesHolding() asks the key builder about each index in turn and reads an
// empty key as absence from it. Tests that touch the file reach it through GetPaymentOrderFile(),
// which needs OpenPaymentOrderFiles() first and ends the program after the close.
class PaymentOrdersTest : public TBankTest {
 protected:
  void SetUp() override {
    TBankTest::SetUp();
    // With 1 the rows live in PRIKAZY; with 0 the same calls work on the sort work file, as the
    // work-file test shows.
    shell::InstallationRecord().InsEditacePrikazu = 1;
    common::SetWorkingDate(common::DMYToDate(15, 3, 2024));
  }
  void TearDown() override {
    // Account sets, cached strings and dimension texts outlive a test, and the check test loads
    // them under its own settings. Dropping them here works even when an ASSERT ends a test early.
    codelists::ResetAccountSets();
    common::ResetStringCache();
    codelists::FreeDimensionTexts();
    common::SetWorkingDate(0);
    TBankTest::TearDown();
  }
  // A row ready to be saved.
  static TPaymentOrderRecord Row(uint8_t source, int32_t internal) {
    // Zeroed first, so DATUHR and ARCDOKLAD stay 0: the row starts unpaid and unarchived.
    TPaymentOrderRecord r{};
    r.INTDOKLAD = internal;
    r.SOUBOR = source;
    r.CISUCTUV = "19-2000145399";
    r.KODBANKYV = "0100";
    r.UCETBANKY = "35-1234567";
    r.KODBANKY = "0800";
    r.VARSYMB = "2024001";
    r.KONSTSYMB = "308";
    r.CASTKA = 1210.0;
    r.CASTKAN = 1210.0;
    r.DATSPLAT = common::DMYToDate(20, 3, 2024);
    r.TEXTPLATBY = "Faktura za služby"_kam;
    r.SUBJPLATBY = "Dodavatel s.r.o.";
    r.SUAU = "321";
    r.CISFAKT = "4711";
    // Keys and searches work on the stored, padded form: "4711" becomes ten places and "308"
    // becomes " 308". A field set after this call is not padded unless the row is normalised
    // again.
    NormalizePaymentOrderRecord(r);
    return r;
  }
  std::vector<int> IndexesHolding(const TPaymentOrderRecord& r) {
    std::vector<int> in;
    for (int k = 1; k <= kPaymentOrderKeys; ++k) {
      // Declared inside the loop so that a key left from the previous index cannot pass for one of
      // this index.
      std::string key;
      BuildPaymentOrderKey(key, reinterpret_cast<const uint8_t*>(&r), k);
      if (!key.empty()) in.push_back(k);
    }
    return in;
  }
};

TEST_F(PaymentOrdersTest, NormalisationCompletesTheRowAsItIsStored) {
  // The payer's account comes from the installation record when the row has none, so these two
  // must be set before the row is normalised.
  shell::InstallationRecord().CisUctuVrub = "19-2000145399";
  shell::InstallationRecord().KodBankyVrub = "0100";
  OpenPaymentOrderFiles();
  TPaymentOrderRecord r{};
  r.CISFAKT = "4711";
  r.SOUBOR = 0;
  // A source 0 row loses this amount, although source 1 below keeps a given one.
  r.CASTKAF = 999.0;
  r.CASTKAN = 50.0;
  NormalizePaymentOrderRecord(r);
  EXPECT_EQ(r.CISUCTUV.str(), "   19-2000145399");
  EXPECT_EQ(r.KODBANKYV.str(), "0100");
  EXPECT_EQ(r.UCETBANKY.str(), "               0");
  EXPECT_EQ(r.KODBANKY.str(), "0000");
  EXPECT_EQ(r.CISFAKT.str(), "      4711");
  // The short number is the last six places of the ten-place one.
  EXPECT_EQ(r.CISFAKT6.str(), "  4711");
  EXPECT_EQ(r.VARSYMB.str(), "         0");
  EXPECT_EQ(r.KONSTSYMB.str(), "   0");
  EXPECT_EQ(r.DOKLAD.str(), "     0");
  EXPECT_EQ(r.SUBJPLATBY.str(), std::string(40, ' '));
  EXPECT_EQ(r.SUAU.str(), "000000");
  EXPECT_EQ(r.ZAVSTRED.str(), "    0");
  EXPECT_EQ(r.OJ2.str(), "     0");
  EXPECT_EQ(r.DATSPLAT.Get(), common::DMYToDate(15, 3, 2024));  // the payment-date parameter
  EXPECT_EQ(r.DATVYST.Get(), common::DMYToDate(15, 3, 2024));
  EXPECT_EQ(double(r.CASTKAF), 0.0);  // typed in: no source invoice
  struct TCase {
    const char* invoice;
    const char* shortNumber;
    uint8_t source;
    double invoiceAmount, remaining;
    const char* storedInvoice;
    const char* storedShort;
    double storedInvoiceAmount;
  };
  // Either invoice number completes the other: "345" widens to ten places, while 2024000345 is cut
  // to its last six digits, 000345, whose leading zeros turn into blanks. In a source 1 row a zero
  // invoice amount takes the remaining 80, but a given 100 stays.
  const TCase cases[] = {
      {"", "345", 1, 0, 80, "       345", "   345", 80},
      {"2024000345", "", 1, 100, 80, "2024000345", "   345", 100},
      {"", "", 2, 0, 0, "         0", "     0", 0},
  };
  for (const TCase& c : cases) {
    TPaymentOrderRecord o{};
    o.CISFAKT = c.invoice;
    o.CISFAKT6 = c.shortNumber;
    o.SOUBOR = c.source;
    o.CASTKAF = c.invoiceAmount;
    o.CASTKAN = c.remaining;
    // Any date other than 0 is kept; the default fills only an empty one.
    o.DATSPLAT = 5;
    NormalizePaymentOrderRecord(o);
    EXPECT_EQ(o.CISFAKT.str(), c.storedInvoice);
    EXPECT_EQ(o.CISFAKT6.str(), c.storedShort);
    EXPECT_EQ(double(o.CASTKAF), c.storedInvoiceAmount);
    EXPECT_EQ(o.DATSPLAT.Get(), 5);
  }
}

TEST_F(PaymentOrdersTest, APlannedRowLeavesTheUnpaidIndexesOncePaid) {
  TPaymentOrderRecord planned = Row(0, 1);
  // Index 9 alone is missing, because the row is not archived.
  EXPECT_EQ(IndexesHolding(planned), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13}));
  // Payment removes the row from 2 and 4 and leaves the rest alone.
  planned.DATUHR = common::DMYToDate(21, 3, 2024);
  EXPECT_EQ(IndexesHolding(planned), (std::vector<int>{1, 3, 5, 6, 7, 8, 10, 11, 12, 13}));
  // A source 1 row is in neither 3 nor 4, even unpaid; 4 therefore needs both source 0 and no paid
  // date.
  TPaymentOrderRecord invoice = Row(1, 2);
  EXPECT_EQ(IndexesHolding(invoice), (std::vector<int>{1, 2, 5, 6, 7, 8, 10, 11, 12, 13}));
  // An archive document number adds index 9 and takes nothing away.
  invoice.ARCDOKLAD = 3;
  EXPECT_EQ(IndexesHolding(invoice), (std::vector<int>{1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  std::string key;
  BuildPaymentOrderKey(key, reinterpret_cast<const uint8_t*>(&invoice), 1);
  // Key 1 orders by due date, then payer's bank and account, then internal number, which separates
  // orders of the same day and account. The account loses its hyphen and is filled with zeros to
  // 16 digits.
  EXPECT_EQ(key, recfile::LongKey(common::DMYToDate(20, 3, 2024)) + "0100" + "0000192000145399" + recfile::LongKey(2));
  BuildPaymentOrderKey(key, reinterpret_cast<const uint8_t*>(&invoice), 7);
  EXPECT_EQ(key, std::string("      4711") + '\x01' + '\x01' + '\x01');
}

TEST_F(PaymentOrdersTest, TheCheckNamesTheFirstMissingFieldAndThePerformanceLast) {
  struct TCase {
    void (*spoil)(TPaymentOrderRecord&);
    int field;
    const char* name;
  };
  // Each entry empties one field in its stored form, such as "0000" or "   0". The amount 0.005
  // shows that less than a whole heller counts as nothing too.
  const TCase cases[] = {
      {[](TPaymentOrderRecord& r) { r.CISUCTUV = "0"; }, 3, "[Na vrub účtu]"},
      {[](TPaymentOrderRecord& r) { r.KODBANKY = "0000"; }, 6, "[Kód banky]"},
      {[](TPaymentOrderRecord& r) { r.KONSTSYMB = "   0"; }, 9, "[Konstantní symbol]"},
      {[](TPaymentOrderRecord& r) { r.CASTKA = 0.005; }, 2, "[Částka k úhradě]"},
      {[](TPaymentOrderRecord& r) { r.DATSPLAT = 0; }, 7, "[Datum splatnosti]"},
      {[](TPaymentOrderRecord& r) { r.TEXTPLATBY = "  "; }, 13, "[Důvod platby]"},
      {[](TPaymentOrderRecord& r) { r.SUAU = "000000"; }, 15, "[Účet]"},
  };
  for (const TCase& c : cases) {
    // A fresh row for each case keeps it to one fault, so the field number can come only from that
    // fault.
    TPaymentOrderRecord r = Row(1, 1);
    c.spoil(r);
    // Starts at a number no field has, so a check that fails without setting it is noticed.
    int field = -1;
    warnings.clear();
    EXPECT_FALSE(CheckPaymentOrder(r, field)) << c.name;
    EXPECT_EQ(field, c.field) << c.name;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("Příkaz k úhradě nelze uložit"));
    EXPECT_THAT(warnings[0], HasSubstr(std::string("Údaj  ") + c.name + " - nesmí být nulový ..."));
  }
  int field = -1;
  EXPECT_TRUE(CheckPaymentOrder(Row(1, 1), field));
  // A profit-and-loss row without both dimensions: the performance.
  codelists::ResetAccountSets();
  common::ResetStringCache();
  codelists::InitAccountSetServices();
  // Both dimensions are made compulsory here; the account 518000 below is what brings them into
  // play.
  shell::InstallationRecord().PovinyStred = 1;
  shell::InstallationRecord().PovinyVykon = 1;
  codelists::FreeDimensionTexts();
  TPaymentOrderRecord cost = Row(1, 1);
  cost.SUAU = "518000";
  warnings.clear();
  EXPECT_FALSE(CheckPaymentOrder(cost, field));
  // With both dimensions empty, field 18 is reported before 17. Filling VYKON moves the refusal to
  // 17, and filling ZAVSTRED ends it.
  EXPECT_EQ(field, 18);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr(KamenickyToUtf8(codelists::CapitalizeFirst(codelists::GetDimensionCaption(4)))));
  cost.VYKON = "12";
  EXPECT_FALSE(CheckPaymentOrder(cost, field));
  EXPECT_EQ(field, 17);
  cost.ZAVSTRED = "3";
  EXPECT_TRUE(CheckPaymentOrder(cost, field));
}

TEST_F(PaymentOrdersTest, RowsAreFoundAndMarkedPaidThroughTheirIndexes) {
  OpenPaymentOrderFiles();
  recfile::TRecordFile* file = GetPaymentOrderFile();
  EXPECT_THAT(file->Name, ::testing::EndsWith("PRIKAZY"));
  EXPECT_EQ(PaymentOrderContext().DocumentNumber, "     1");
  EXPECT_EQ(NextPaymentOrderInternalNumber(file), 1);
  TPaymentOrderRecord a = Row(0, 1), b = Row(1, 2);
  // Written with its padding because Row() has already normalised the record; the next document
  // number is then 7 + 1 in six places.
  a.DOKLAD = "     7";
  AddTo(file, a);
  AddTo(file, b);
  EXPECT_EQ(NextPaymentOrderInternalNumber(file), 3);
  EXPECT_EQ(NextPaymentOrderDocumentNumber(file), "     8");
  TPaymentOrderRecord search{};
  search.VARSYMB = "2024001";
  search.DATSPLAT = common::DMYToDate(20, 3, 2024);
  search.CASTKA = 1210.0;
  // The search record needs the same padding as the stored rows, or the symbol would not match.
  NormalizePaymentOrderRecord(search);
  EXPECT_TRUE(FindPaymentOrder(search));
  // Symbol and date still match, so the amount alone decides the miss.
  search.CASTKA = 1211.0;
  EXPECT_FALSE(FindPaymentOrder(search));
  SetPaymentOrderPaidDate(2, common::DMYToDate(22, 3, 2024));
  SetPaymentOrderPaidDate(9, common::DMYToDate(22, 3, 2024));  // none such: nothing
  SetPaymentOrderPaidDate(0, common::DMYToDate(22, 3, 2024));
  int32_t number = 0;
  TPaymentOrderRecord found{};
  ASSERT_TRUE(FindPaymentOrderByInternalNumber(2, number, found));
  EXPECT_EQ(found.DATUHR.Get(), common::DMYToDate(22, 3, 2024));
  // Row 2 left this index when its paid date was written, which shows that the update maintains
  // the keys as well as the record.
  EXPECT_EQ(InKeyOrder<TPaymentOrderRecord>(file, 2).size(), 1u);  // only the unpaid one
  EXPECT_EQ(InKeyOrder<TPaymentOrderRecord>(file, 9).size(), 0u);
  EXPECT_FALSE(FindPaymentOrderByInternalNumber(5, number, found));
  // A miss hands back 0 as the number.
  EXPECT_EQ(number, 0);
  MarkPaymentOrdersChanged();
  EXPECT_TRUE(PaymentOrderContext().Changed);
  ClosePaymentOrderFiles();
  EXPECT_EQ(EndCode([] { GetPaymentOrderFile(); }), 502);
}

TEST_F(PaymentOrdersTest, WithoutKeptOrdersTheWorkFileStartsEmptyAtEveryOpen) {
  // Must precede the open, which chooses the file by this setting.
  shell::InstallationRecord().InsEditacePrikazu = 0;
  OpenPaymentOrderFiles();
  EXPECT_EQ(GetPaymentOrderFile()->Name, shell::GetSortWorkFileName());
  // Without a stored row the zero count after reopening would prove nothing.
  AddTo(GetPaymentOrderFile(), Row(1, 1));
  ClosePaymentOrderFiles();
  OpenPaymentOrderFiles();
  EXPECT_EQ(recfile::UsedRecordCount(GetPaymentOrderFile()), 0);
}

TEST_F(PaymentOrdersTest, PrikazyDbfHoldsThirtyFieldsAndAnImportedNonDateIsZero) {
  OpenPaymentOrderFiles();
  TPaymentOrderRecord r = Row(1, 42);
  r.DOKLAD = "     5";
  r.EXPORTDAT = 1;
  r.DATZPRAC = common::DMYToDate(21, 3, 2024);
  AddTo(GetPaymentOrderFile(), r);
  exchange::ExchangeCodePage() = common::cpWindows;
  ExportPaymentOrdersDbf(GetPaymentOrderFile());
  const std::string dump = DbfDump(dir / "PRIKAZY.DBF");
  std::vector<std::string> fields;
  for (const std::string& l : Lines(dump))
    if (l.rfind("F ", 0) == 0) fields.push_back(l.substr(2));
  // Stops the test here if fields are missing, since the lines below index up to 29.
  ASSERT_EQ(fields.size(), 30u);
  EXPECT_EQ(fields[0], "INTDOKLAD N 9 0");
  EXPECT_EQ(fields[4], "EXPORTDAT L 1 0");
  EXPECT_EQ(fields[7], "CASTKA N 14 2");
  EXPECT_EQ(fields[9], "DATSPLAT D 8 0");
  EXPECT_EQ(fields[20], "SUBJPLATBY C 40 0");
  EXPECT_EQ(fields[29], "OJ2 N 6 0");
  EXPECT_THAT(dump, HasSubstr("R 0 INTDOKLAD 42\n"));
  EXPECT_THAT(dump, HasSubstr("R 0 EXPORTDAT T\n"));
  EXPECT_THAT(dump, HasSubstr("R 0 CASTKA 1210.0\n"));
  EXPECT_THAT(dump, HasSubstr("R 0 DATSPLAT 2024-03-20\n"));
  // An unpaid order's zero date is exported as an empty date, not as a day.
  EXPECT_THAT(dump, HasSubstr("R 0 DATUHR None\n"));
  EXPECT_THAT(dump, HasSubstr("R 0 CISFAKT 4711\n"));
  // The processing date made into no date, and the file imported anew.
  std::string bytes;
  {
    // The inner block closes the reader before the same file is written again.
    std::ifstream in(dir / "PRIKAZY.DBF", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    bytes = all.str();
  }
  // DBF dates are stored as eight characters, YYYYMMDD. The due date is 20240320, so this search
  // hits the processing date.
  const size_t at = bytes.find("20240321");
  ASSERT_NE(at, std::string::npos);
  // Month 13, day 99 is no date, and the equal length leaves every later byte of the file in
  // place.
  bytes.replace(at, 8, "20241399");
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // the import reads them.
  std::ofstream(dir / "PRIKAZY.DBF", std::ios::binary) << bytes;
  ClosePaymentOrderFiles();
  // The old rows must go, after the close, so that the single row found below can only come from
  // the import.
  ASSERT_TRUE(recfile::EraseRecordFileSet(PaymentOrderFileName(false)));
  OpenPaymentOrderFiles();
  ImportPaymentOrdersDbf(GetPaymentOrderFile());
  const std::vector<TPaymentOrderRecord> rows = InKeyOrder<TPaymentOrderRecord>(GetPaymentOrderFile(), 1);
  ASSERT_EQ(rows.size(), 1u);
  // The bad date costs only its own field; the row and its other values still arrive.
  EXPECT_EQ(rows[0].DATZPRAC.Get(), 0);
  EXPECT_EQ(rows[0].DATSPLAT.Get(), common::DMYToDate(20, 3, 2024));
  EXPECT_EQ(rows[0].INTDOKLAD.Get(), 42);
  EXPECT_EQ(rows[0].EXPORTDAT, 1);
  EXPECT_EQ(rows[0].SUBJPLATBY.str(), r.SUBJPLATBY.str());
  EXPECT_EQ(double(rows[0].CASTKA), 1210.0);
}

}  // namespace
}  // namespace orb::bank::test
