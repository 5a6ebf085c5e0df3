// The saldokonto record: the normaliser's stored forms, the conversion of a
// record of the older 131-byte layout, and the eight keys with their exact
// bytes and the entries each index holds.
#include <cstring>

#include "recfile/header_check.h"
#include "recfile/key_encoders.h"
#include "saldo_fixture.h"

namespace orb::receivables::test {
namespace {

// Each of the two invoice numbers can be filled from the other: the long one is right-aligned to
// 10 places, the short one takes its last six digits, so 1234567890 gives 567890. With both empty
// they become 0. A type without a name, here A, is stored as Q, and an empty currency as CZK.
TEST(SaldoRecordTest, NormaliserGivesEveryFieldItsStoredForm) {
  struct TCase {
    const char* what;
    std::string invoice, invoiceShort;  // as set before
    char type;
    std::string currency;
    std::string wantInvoice, wantShort, wantCurrency;
    char wantType;
  };
  const TCase cases[] = {
      {"empty currency", "123", "", 'D', "", "       123", "   123", "CZK", 'D'},
      {"home currency spelled", "123", "", 'O', "CZK", "       123", "   123", "CZK", 'O'},
      {"type without a name", "123", "", 'A', "EUR", "       123", "   123", "EUR", 'Q'},
      {"ten digits", "1234567890", "", 'B', "", "1234567890", "567890", "CZK", 'B'},
      {"both invoice numbers empty", "", "", 'U', "", "         0", "     0", "CZK", 'U'},
      {"only the short form", "", "456", 'K', "", "       456", "   456", "CZK", 'K'},
  };
  for (const TCase& c : cases) {
    TSaldoRecord r = Entry("311", c.invoice, "", c.type, 100.004, 0.005);
    r.InvoiceShort.Assign(c.invoiceShort);
    r.CM_KOD.Assign(c.currency);
    r.CM_MADATI = 12.345;
    r.CM_KURZ = 25.5;
    r.CM_ZDOKL = 1;
    r.DATUM_EVID = 0;
    NormalizeSaldoRecord(r);
    EXPECT_EQ(std::string(r.FAKT.s, 10), c.wantInvoice) << c.what;
    EXPECT_EQ(std::string(r.InvoiceShort.s, 6), c.wantShort) << c.what;
    EXPECT_EQ(r.CM_KOD.view(), c.wantCurrency) << c.what;
    EXPECT_EQ(r.TYP, c.wantType) << c.what;
    const uint8_t* bytes = SaldoBytes(r);
    const bool home = c.wantCurrency == "CZK";
    // The bytes from 140 up to 158 follow the currency code, whose length byte is at 136. For the
    // home currency they must all be zero although amounts were set above; for EUR they must not
    // be.
    EXPECT_EQ(std::all_of(bytes + 140, bytes + 159, [](uint8_t b) { return b == 0; }), home) << c.what;
    if (!home) {
      EXPECT_EQ(r.CM_MADATI, TReal48(12.35)) << c.what;
    }
  }
}

// Codes lose their outer blanks and are then filled by their own rule: the account with zeros on
// the right, the document and the variable symbol with blanks on the left, the ICO with zeros on
// the left. An empty variable symbol and a document "00" both end as 0.
TEST(SaldoRecordTest, NormaliserPadsCodesAndTextsToTheirFullWidths) {
  TSaldoRecord r = Entry(" 311", "77", " 00 ", 'D', 1000.005, 0);
  r.TEXT.Assign("  faktura  ");
  r.VARSYMBOL.Assign("");
  r.ICO.Assign("12345");
  NormalizeSaldoRecord(r);
  EXPECT_EQ(r.SuAu.view(), "311000");
  EXPECT_EQ(r.DOKLAD.view(), "     0");
  EXPECT_EQ(r.VARSYMBOL.view(), "         0");
  EXPECT_EQ(r.ICO.view(), "00012345");
  EXPECT_EQ(r.TEXT.view(), "faktura" + std::string(43, ' '));
  EXPECT_EQ(r.OBDOBI.view(), "03-24");
  EXPECT_EQ(int32_t(r.DATUM_EVID), 150000);
  EXPECT_EQ(r.MD, TReal48(1000.01));
  EXPECT_EQ(r.DAL, TReal48(0.0));
  // Every string carries its full width in its length byte.
  for (auto [offset, width] :
       {std::pair{5, 6}, {12, 5}, {19, 6}, {26, 6}, {49, 50}, {100, 8}, {109, 10}, {120, 10}, {136, 3}})
    EXPECT_EQ(SaldoBytes(r)[offset], width) << offset;
}

// A letter without a name gives an empty text yet still has a weight, and the menu item after 14
// gives a blank. The weights put K before G and both before R.
TEST(SaldoRecordTest, TypeLettersHaveTheirNamesItemsAndWeights) {
  EXPECT_EQ(SaldoSourceKindName('D'), std::string("přijaté FA"_kam));
  EXPECT_EQ(SaldoSourceKindName('R'), std::string("kurzové rozdíly - rozvahový den"_kam));
  EXPECT_EQ(SaldoSourceKindName('A'), "");
  EXPECT_EQ(SaldoSourceKindOfMenuItem(1), 'M');
  EXPECT_EQ(SaldoSourceKindOfMenuItem(14), 'Q');
  EXPECT_EQ(SaldoSourceKindOfMenuItem(15), ' ');
  EXPECT_EQ(SaldoTypeSortWeight('K'), 0);
  EXPECT_EQ(SaldoTypeSortWeight('G'), 10);
  EXPECT_EQ(SaldoTypeSortWeight('R'), 99);
  EXPECT_EQ(SaldoTypeSortWeight('A'), 1);
}

TEST(SaldoRecordTest, OldShortRecordTakesItsInvoiceNumberFromTheShortForm) {
  TSaldoRecord full = Entry("321", "", "15", 'D', 0, 500);
  full.InvoiceShort.Assign("4711");
  std::memcpy(full.FAKT.s, "9999999999", 10);  // beyond the old layout's end
  full.FAKT.len = 10;
  uint8_t oldImage[131];
  std::memcpy(oldImage, SaldoBytes(full), sizeof oldImage);
  TSaldoRecord converted;
  uint16_t length = 131;
  ASSERT_TRUE(ConvertOldSaldoRecord(oldImage, SaldoBytes(converted), length));
  EXPECT_EQ(length, kSaldoRecordLength);
  EXPECT_EQ(converted.FAKT.view(), "      4711");
  EXPECT_EQ(converted.InvoiceShort.view(), "  4711");
  EXPECT_EQ(converted.CM_KOD.view(), "CZK");
  EXPECT_EQ(int32_t(converted.EntryCount), 0);

  oldImage[0] = 7;  // a deleted record is dropped
  // The first call has changed length to the new size, so the argument sets it back to 131 and
  // passes the same variable on.
  EXPECT_FALSE(ConvertOldSaldoRecord(oldImage, SaldoBytes(converted), length = 131));
}

// 6 + 10 + 6 + 4 + 1 = 27 bytes. The parts have their full widths only after normalising, so that
// comes first. Type U ends this key as its weight 19, while key 6 holds the letter itself.
TEST(SaldoRecordTest, KeyOneIsAccountInvoiceDocumentDateAndTypeWeight) {
  TSaldoRecord r = Entry("311", "123", "45", 'U', 10, 0, 150123);
  NormalizeSaldoRecord(r);
  const std::string key = SaldoKey(r, 1);
  EXPECT_EQ(key,
            "311000"
            "       123"
            "    45" +
                recfile::LongKey(150123) + std::string(1, char(19)));
  EXPECT_EQ(key.size(), 27u);
  EXPECT_EQ(SaldoKey(r, 6),
            "311000"
            "       123"
            "    45"
            "U" +
                common::PeriodCodeText("03-24"));
  // An empty key means no entry, so index 8 stays empty although its key length is set to 30.
  EXPECT_EQ(SaldoKey(r, 8), "");
}

class SaldoKeysTest : public TSaldoTest {};

// All else in key 1 being equal for the three entries, the weight of the type decides: K 0, U 19,
// R 99.
TEST_F(SaldoKeysTest, IndexesHoldTheirEntriesInOrder) {
  // One account, invoice and document on one date: K, U and R (added in
  // another order); an allowance entry; entries of another invoice.
  WriteSaldoFile(PeriodSaldo(), {Entry("311", "1", "5", 'R', 1, 0), Entry("311", "1", "5", 'U', 2, 0),
                                 Entry("311", "1", "5", 'K', 3, 0), Entry("391", "1", "5", 'U', 4, 0),
                                 Entry("321", "2", "6", 'R', 0, 5)});
  std::vector<char> types;
  for (const TSaldoRecord& r : ReadSaldoFile(PeriodSaldo()))
    if (r.SuAu.view() == "311000") types.push_back(r.TYP);
  EXPECT_EQ(types, (std::vector<char>{'K', 'U', 'R'}));
  ASSERT_TRUE(OpenSaldo());
  recfile::TRecordFile* f = SaldoFiles().File;
  EXPECT_EQ(recfile::KeyCount(f, 2), 5);
  EXPECT_EQ(recfile::KeyCount(f, 3), 1);  // only the allowance account
  EXPECT_EQ(recfile::KeyCount(f, 5), 2);  // only R entries
  EXPECT_EQ(recfile::KeyCount(f, 8), 0);
  const int lengths[] = {0, 27, 30, 10, 34, 18, 25, 29, 30};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(recfile::KeyLength(f, i), lengths[i]) << i;

  // An update keeps index 8 empty too.
  TSaldoRecord old, changed;
  // Record 1 is the R entry of account 311, added first. Giving it type D must take its entry out
  // of index 5, for which the update is handed the old image as well as the new one.
  ASSERT_TRUE(recfile::ReadRecordAt(f, SaldoBytes(old), 1));
  changed = old;
  changed.TYP = 'D';
  ASSERT_TRUE(recfile::UpdateRecord(f, SaldoBytes(old), SaldoBytes(changed), 1));
  EXPECT_EQ(recfile::KeyCount(f, 5), 1);
  EXPECT_EQ(recfile::KeyCount(f, 8), 0);
}

TEST_F(SaldoKeysTest, FileOfTheOlderLayoutIsConvertedAtOpen) {
  recfile::InstallRebuildServices();
  // The older file: 131-byte records, same keys.
  recfile::PRecordFile f = nullptr;
  SetupSaldoFile(f, PeriodSaldo());
  // Set before the file is created, so that it is laid down with the older record length.
  f->RecordLength = 131;
  ASSERT_TRUE(recfile::CreateAndOpenRecordFile(f));
  TSaldoRecord r = Entry("311", "", "8", 'O', 250, 0);
  r.InvoiceShort.Assign("808");
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, SaldoBytes(r)));
  recfile::CloseRecordFile(f);
  recfile::DisposeRecordFile(f);

  ScriptAnswers({true});  // the conversion is confirmed
  const std::vector<TSaldoRecord> read = ReadSaldoFile(PeriodSaldo());
  // No answer left over shows that the conversion question was in fact asked.
  EXPECT_EQ(PendingAnswers(), 0u);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].FAKT.view(), "       808");
  EXPECT_DOUBLE_EQ(Md(read[0]), 250);
}

}  // namespace
}  // namespace orb::receivables::test
