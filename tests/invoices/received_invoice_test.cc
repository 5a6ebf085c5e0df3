/*
 * Tests received invoices from the single record up to the stored tables: key building and
 * normalising, conversion of earlier layouts, then refresh, selection and payment lookup on open
 * files. Many tests build a header with Invoice, which normalises it, and either inspect it
 * directly or store it and read it back by key. The open files, the header buffer, the hooks and
 * the payment-order flag outlive a test object, so the fixture puts them back after each test.
 * Tests that store or mark invoices call Open first.
 */
#include "invoices/core/received_invoice.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/kamenicky.h"
#include "invoices/invoices_fixture.h"
#include "invoices/core/received_invoice_payment.h"
#include "invoices/core/received_invoice_save.h"
#include "ledger/core/micro_saldo.h"
#include "recfile/record_ops.h"
#include "codelists/core/code_list.h"
#include "common/shell_values.h"

namespace orb::invoices::test {
namespace {

class TReceivedInvoiceTest : public TInvoicesTest {
 protected:
  void SetUp() override {
    TInvoicesTest::SetUp();
    // The lambda reads the member at each call, so a test can flip microSaldo halfway through. It
    // also captures this, which is why TearDown has to reset the hook before the fixture goes
    // away.
    common::InsMSaldoHook.Set([this] { return microSaldo; });
  }
  void TearDown() override {
    // Some tests never open the tables, so both closes are conditional. They come before the base
    // TearDown because the files live under dir, which the base fixture provides.
    if (ReceivedInvoiceFiles().Header != nullptr) CloseReceivedInvoiceFiles();
    common::InsMSaldoHook.Reset();
    if (ledger::IsMicroSaldoOpen()) ledger::CloseMicroSaldoFile();
    ledger::ResetMicroSaldoState();
    ReceivedInvoiceHeaderBuffer() = TReceivedInvoiceHeader{};
    ReceivedInvoicePaymentOrderStep() = false;
    TInvoicesTest::TearDown();
  }
  // Returns a normalised header, so the number is already right-aligned to the ten characters that
  // key 1 needs: "5" becomes nine blanks and a 5. With zero amounts it also serves as the search
  // buffer for ReadRecordByKey. Fields set on the result afterwards stay raw until the caller
  // normalises again.
  static TReceivedInvoiceHeader Invoice(std::string_view number, double amount, double paid) {
    TReceivedInvoiceHeader h{};
    h.CISLOFA = number;
    h.SUAUDODA = "321000";
    h.ICO = "12345678";
    h.FAKTKCS = amount;
    h.UHRADKCS = paid;
    h.VERZE = 1;
    NormalizeReceivedInvoiceHeader(h);
    return h;
  }
  // Builds key k from the raw record bytes. An empty result means the record has no entry under
  // that key.
  static std::string Key(const TReceivedInvoiceHeader& h, int k) {
    std::string key;
    BuildReceivedInvoiceKey(key, reinterpret_cast<const uint8_t*>(&h), k);
    return key;
  }
  void Open() {
    const std::string base = dir.path() + "/";
    OpenReceivedInvoiceFiles(base + "DOFAKTUH", base + "DOFAKTUR");
  }
  bool microSaldo = false;
};

TEST_F(TReceivedInvoiceTest, UnpaidKeysFollowTheBalance) {
  struct Case {
    double amount, paid;
    bool unpaid;
  };
  // The cases pin the limit on both sides: 100 - 99.991 leaves 0.009 and counts as paid, while 100
  // - 99.99 leaves 0.01 and is still open. The -50 case shows that a negative balance is unpaid
  // too, so a plain "greater than zero" test would be wrong.
  for (const Case c :
       {Case{100.0, 99.991, false}, Case{100.0, 99.99, true}, Case{100.0, 100.0, false}, Case{-50.0, 0.0, true}}) {
    const TReceivedInvoiceHeader h = Invoice("123", c.amount, c.paid);
    SCOPED_TRACE(c.paid);
    // Keys 6, 11 and 12 exist only while a balance is open; the keys in the next loop exist
    // whatever has been paid.
    for (int k : {6, 11, 12}) EXPECT_EQ(!Key(h, k).empty(), c.unpaid) << k;
    for (int k : {1, 5, 10, 13}) EXPECT_FALSE(Key(h, k).empty()) << k;
  }
  const TReceivedInvoiceHeader h = Invoice("123", 10.0, 0.0);
  EXPECT_EQ(Key(h, 1), "       123");
  EXPECT_EQ(Key(h, 12), "       123");
  // Keys 10 and 13 put the company number or the account in front of the ten-character invoice
  // number, so both are 18 characters long.
  EXPECT_EQ(Key(h, 10), "12345678       123");
  EXPECT_EQ(Key(h, 13), "321000       123");
  EXPECT_EQ(Key(h, 3).size(), 30u);
  EXPECT_EQ(Key(h, 5).size(), 14u);
  EXPECT_EQ(Key(h, 8).size(), 12u);
  EXPECT_EQ(Key(h, 14), "");
}

TEST_F(TReceivedInvoiceTest, LineKeyHasTwelveCharacters) {
  TReceivedInvoiceLine l{};
  // These eleven characters are padded on the right to twelve, not shifted, so the invoice number
  // keeps its first ten positions.
  l.CISRADKU = "       1231";  // stored with a short length byte
  std::string key;
  BuildReceivedInvoiceLineKey(key, reinterpret_cast<const uint8_t*>(&l), 1);
  EXPECT_EQ(key, "       1231 ");
  EXPECT_EQ(ReceivedInvoiceLineKey("123", 7), "       123 7");
  // An empty key is made from the eight-character form.
  l = TReceivedInvoiceLine{};
  // The short form is six characters of invoice number and two of line number. Each part is
  // widened separately: "    45" grows to ten characters and " 3" stays as the last two.
  l.CISRADKU8 = "    45 3";
  NormalizeReceivedInvoiceLine(l);
  EXPECT_EQ(l.CISRADKU.str(), "        45 3");
  // Once the twelve-character key is filled it wins: the old "    45 3" in CISRADKU8 is
  // overwritten with the last six characters of the number plus the line part.
  l.CISRADKU = "      1234 9";
  NormalizeReceivedInvoiceLine(l);
  EXPECT_EQ(l.CISRADKU8.str(), "  1234 9");
  EXPECT_EQ(l.ZAVSTRED.str(), "    0");
  EXPECT_EQ(l.OJ2.str(), "     0");
  EXPECT_EQ(l.RCISLOFA.str(), "         0");
  EXPECT_EQ(l.TEXTRADKU.size(), 35u);
}

TEST_F(TReceivedInvoiceTest, NormalizerFillsNumbersCodesAndAmounts) {
  TReceivedInvoiceHeader h{};
  h.CISLOFA = "123";
  // UHRMENY is the paid amount divided by the rate, 100 / 25 = 4, and HODNEURO is HODMENY divided
  // by KOEFEURO, 10 / 4 = 2.5.
  h.KURZ = 25.0;
  h.UHRADKCS = 100.0;
  h.HODMENY = 10.0;
  h.KOEFEURO = 4.0;
  // OBDOBI is left empty, so the period comes from this date as month and year, "03-24".
  h.DATPORIZ = D(15, 3, 2024);
  h.H_KOD_ZEME = "de";
  // Not a valid period, so it is replaced by "00-00" instead of being kept or derived from the
  // date.
  h.OBDOBI_DPH = "13-2";
  NormalizeReceivedInvoiceHeader(h);
  EXPECT_EQ(h.CISLOFA.str(), "       123");
  EXPECT_EQ(h.CISLOFA6.str(), "   123");
  EXPECT_EQ(h.ODKAZFA.str(), "         0");
  EXPECT_EQ(h.ODKAZFA6.str(), "     0");
  EXPECT_EQ(h.OBDOBI.str(), "03-24");
  EXPECT_EQ(h.OBDOBI_DPH.str(), "00-00");
  EXPECT_EQ(h.H_KOD_ZEME.str(), "DE");
  // Empty codes receive zeros, but the form depends on the field: a zero followed by blanks here,
  // a right-aligned zero in TRANSAKCE, zeros throughout in DODACIPODM. Keys and comparisons work
  // on exact characters, so the forms are not interchangeable.
  EXPECT_EQ(h.STAT_ODESL.str(), "0 ");
  EXPECT_EQ(h.STAT_PUVOD.str(), "0 ");
  EXPECT_EQ(h.TRANSAKCE.str(), " 0");
  EXPECT_EQ(h.KRAJ_URCEN.str(), " 0");
  EXPECT_EQ(h.DODACIPODM.str(), "000");
  EXPECT_EQ(h.DRUHDOPRAV.str(), "0");
  EXPECT_EQ(h.ZVLAPOHYB.str(), "00");
  EXPECT_EQ(h.HSTRED.str(), "    0");
  EXPECT_EQ(h.ICO.str(), "       0");
  EXPECT_EQ(h.KODMENY.str(), "0  ");
  EXPECT_EQ(h.ZEME.str(), "000");
  EXPECT_EQ(h.TEXTFAKT.size(), 20u);
  EXPECT_DOUBLE_EQ(double(h.UHRMENY), 4.0);
  EXPECT_NEAR(double(h.HODNEURO), 2.5, 1e-9);
  EXPECT_DOUBLE_EQ(double(h.SUM_UHRADA), 100.0);

  // Here only the six-character number is given and the ten-character one is filled from it. 10 /
  // 3 is rounded to two decimals, 3.33, and with HODMENY and KOEFEURO both zero HODNEURO comes out
  // as zero.
  TReceivedInvoiceHeader s{};
  s.CISLOFA6 = "45";
  s.UHRADKCS = 10.0;
  s.KURZ = 3.0;
  NormalizeReceivedInvoiceHeader(s);
  EXPECT_EQ(s.CISLOFA.str(), "        45");
  EXPECT_EQ(s.CISLOFA6.str(), "    45");
  EXPECT_NEAR(double(s.UHRMENY), 3.33, 1e-9);
  EXPECT_TRUE(s.HODNEURO.IsZero());
}

// The tables as the records open them have no text search and delete a
// header alone; a browse adds the search and the delete of the whole
// invoice.
TEST_F(TReceivedInvoiceTest, TextSearchLooksInTheNamesNumbersAndBankData) {
  Open();
  recfile::TRecordFile* header = ReceivedInvoiceFiles().Header;
  EXPECT_EQ(header->MarkTest, nullptr);
  EXPECT_EQ(header->DeleteMethod, &recfile::DeleteRecordWithKeys);
  AddReceivedInvoiceBrowseProcedures(header, ReceivedInvoiceFiles().Lines);
  EXPECT_EQ(header->DeleteMethod, &DeleteReceivedInvoice);
  recfile::TRecordTestProc test = header->MarkTest;
  ASSERT_NE(test, nullptr);
  TReceivedInvoiceHeader h = Invoice("123", 100.0, 0.0);
  h.NAZEDOD2 = "Dvorak a syn";
  h.UCTBANKY = "19-2000145399";
  h.DIC_DODA = "CZ12345678";
  h.TEXTFAKT = "material";
  std::string search;
  // The hook refers to the local string, so each case only has to change search. It must be reset
  // before the test ends, as TearDown does not reset this hook.
  codelists::BrowseSearchTextHook.Set([&] { return search; });
  struct Case {
    const char* text;
    bool found;
  };
  // Upper-case texts match lower-case data, and a match may start inside a field, as 2000145 does
  // in the account number. 321000 is found in SUAUDODA, which Invoice fills.
  for (const Case c : {Case{"DVORAK", true}, Case{"2000145", true}, Case{"CZ1234", true}, Case{"MATERIAL", true},
                       Case{"321000", true}, Case{"NOVAK", false}}) {
    search = c.text;
    EXPECT_EQ(test(reinterpret_cast<const uint8_t*>(&h)), c.found) << c.text;
  }
  codelists::BrowseSearchTextHook.Reset();
}

TEST_F(TReceivedInvoiceTest, MicroSaldoFieldsMirrorOnlyWhenNotKept) {
  TReceivedInvoiceHeader h{};
  h.FAKTKCS = 100.0;
  h.KURZROZD = 2.5;
  h.UHRADKCS = 40.0;
  h.SUMPREDPIS = 7.0;
  h.SUM_UHRADA = 3.0;
  microSaldo = true;
  // A copy is normalised, so h keeps its raw totals for the second half of the test.
  TReceivedInvoiceHeader kept = h;
  NormalizeReceivedInvoiceHeader(kept);
  EXPECT_DOUBLE_EQ(double(kept.SUMPREDPIS), 7.0);
  EXPECT_DOUBLE_EQ(double(kept.SUM_UHRADA), 3.0);
  // With the mikrosaldo kept, the balance is SUMPREDPIS less SUM_UHRADA, 7 - 3 = 4, and the
  // invoice's own amounts play no part.
  EXPECT_DOUBLE_EQ(ReceivedInvoiceBalance(kept), 4.0);
  microSaldo = false;
  NormalizeReceivedInvoiceHeader(h);
  // Without it the normaliser overwrites both totals from the invoice: 100 + 2.5 = 102.5
  // prescribed and 40 paid, which leaves 62.5.
  EXPECT_DOUBLE_EQ(double(h.SUMPREDPIS), 102.5);
  EXPECT_DOUBLE_EQ(double(h.SUM_UHRADA), 40.0);
  EXPECT_DOUBLE_EQ(ReceivedInvoiceBalance(h), 62.5);
}

// An image of the earlier layout: length-prefixed texts, 4-byte dates and
// 6-byte reals at their earlier offsets.
struct TOldImage {
  // All zero means empty texts, zero reals and a slot that is not marked deleted, so a test sets
  // only the fields it checks.
  std::vector<uint8_t> b = std::vector<uint8_t>(483, 0);
  // Writes a length byte and then the characters, with no padding. The text must fit its field,
  // since the bytes that follow belong to the next one.
  void Text(size_t at, std::string_view t) {
    b[at] = uint8_t(t.size());
    std::memcpy(&b[at + 1], t.data(), t.size());
  }
  void Real(size_t at, double v) {
    const TReal48 r(v);
    std::memcpy(&b[at], &r, 6);
  }
  void Date(size_t at, int32_t d) { std::memcpy(&b[at], &d, 4); }
};

TEST_F(TReceivedInvoiceTest, ConvertsTheEarlierLayout) {
  TOldImage o;
  o.Text(5, "77");
  o.Text(12, "1234");
  o.Text(32, "02-24");
  o.Text(67, "Material");
  o.Real(88, 242.0);
  o.Date(61, D(1, 3, 2024));
  o.Text(184, "Dodavatel");
  o.b[228] = 2;
  o.Real(277, 200.0);
  o.Real(289, 42.0);
  o.Date(313, D(5, 2, 2024));
  o.Real(337, 100.0);
  o.b[383] = 1;
  o.Real(384, 24.2);
  o.b[481] = 1;
  // The output starts as 0xAA so that a byte the converter leaves unwritten shows up; the check of
  // Reserved478 relies on this.
  std::vector<uint8_t> out(kReceivedInvoiceHeaderLength, 0xAA);
  // The length goes in as the stored size and comes back as the size of the current layout.
  uint16_t length = uint16_t(o.b.size());
  ASSERT_TRUE(ConvertReceivedInvoiceHeader(o.b.data(), out.data(), length));
  EXPECT_EQ(length, kReceivedInvoiceHeaderLength);
  const auto& h = *reinterpret_cast<const TReceivedInvoiceHeader*>(out.data());
  EXPECT_EQ(h.VERZE, 1);
  EXPECT_EQ(h.CISLOFA.str(), "        77");
  EXPECT_EQ(h.CISLOFA6.str(), "    77");
  EXPECT_EQ(h.ICO.str(), "    1234");  // zero-padded, then normalised
  EXPECT_EQ(h.OBDOBI.str(), "02-24");
  EXPECT_EQ(h.TEXTFAKT.str(), "Material            ");
  EXPECT_EQ(int32_t(h.DENSPLAT), D(1, 3, 2024));
  EXPECT_EQ(int32_t(h.DATPORIZ), D(5, 2, 2024));
  EXPECT_EQ(h.VETYB141, 2);
  EXPECT_DOUBLE_EQ(double(h.ZAKL2DPH), 200.0);
  EXPECT_DOUBLE_EQ(double(h.CAST2DPH), 42.0);
  EXPECT_EQ(h.TYPFAKT, 2);
  // Equals 242.0 / 24.2, the reals placed at offsets 88 and 384.
  EXPECT_DOUBLE_EQ(double(h.HODMENY), 10.0);
  EXPECT_EQ(h.DRUHFAKT.str(), "000");
  EXPECT_EQ(h.HSTRED.str(), "    0");
  EXPECT_EQ(h.ZAKDPH, 1);
  EXPECT_EQ(h.Reserved478[0], 0);

  o.b[0] = 1;  // a deleted slot stays as it is
  // The successful call changed length to the new size, so the stored size has to be set again.
  length = uint16_t(o.b.size());
  EXPECT_FALSE(ConvertReceivedInvoiceHeader(o.b.data(), out.data(), length));
}

TEST_F(TReceivedInvoiceTest, ShortVersionOneHeaderGetsTheClaimKind) {
  struct Case {
    size_t realOffset;  // 0: every claim real zero
    uint8_t claim;
  };
  // The claim kind follows from which real is filled: none gives 2, HDPH_ZS_0 gives 1 and
  // ZDPH_SS_1 gives 0. Offset 0 can mean "none" because the record's first byte marks a deleted
  // slot and is never a claim real.
  for (const Case c : {Case{0, 2}, Case{offsetof(TReceivedInvoiceHeader, HDPH_ZS_0), 1},
                       Case{offsetof(TReceivedInvoiceHeader, ZDPH_SS_1), 0}}) {
    std::vector<uint8_t> stored(603, 0);
    stored[480] = 1;
    // Writes the text "56" by hand as a length byte and two characters; the converter widens it to
    // the ten-character CISLOBJE.
    stored[offsetof(TReceivedInvoiceHeader, CISLOBJE8)] = 2;
    stored[offsetof(TReceivedInvoiceHeader, CISLOBJE8) + 1] = '5';
    stored[offsetof(TReceivedInvoiceHeader, CISLOBJE8) + 2] = '6';
    if (c.realOffset != 0) {
      const TReal48 r(10.0);
      std::memcpy(&stored[c.realOffset], &r, 6);
    }
    std::vector<uint8_t> out(kReceivedInvoiceHeaderLength, 0);
    uint16_t length = 603;
    ASSERT_TRUE(ConvertReceivedInvoiceHeader(stored.data(), out.data(), length));
    const auto& h = *reinterpret_cast<const TReceivedInvoiceHeader*>(out.data());
    EXPECT_EQ(h.NAROKDPH, c.claim) << c.realOffset;
    EXPECT_EQ(h.CISLOBJE.str(), "        56");
  }
}

TEST_F(TReceivedInvoiceTest, ConvertsEarlierLines) {
  std::vector<uint8_t> o(65, 0);
  const auto text = [&](size_t at, std::string_view t) {
    o[at] = uint8_t(t.size());
    std::memcpy(&o[at + 1], t.data(), t.size());
  };
  // Eight-character form, line "01" of invoice 123, widened to twelve characters on conversion.
  text(5, "   12301");
  // Accounts are filled with zeros on the right, 518 to 518000, whereas ZAKAZKA is right-aligned
  // with blanks.
  text(21, "518");
  text(38, "7");
  const TReal48 kcs(12.5);
  std::memcpy(&o[59], &kcs, 6);
  const int32_t workplace = 4;
  std::memcpy(&o[28], &workplace, 4);
  std::vector<uint8_t> out(kReceivedInvoiceLineLength, 0);
  uint16_t length = uint16_t(o.size());
  ASSERT_TRUE(ConvertReceivedInvoiceLine(o.data(), out.data(), length));
  const auto& l = *reinterpret_cast<const TReceivedInvoiceLine*>(out.data());
  EXPECT_EQ(l.VERZE, 1);
  EXPECT_EQ(l.CISRADKU.str(), "       12301");
  EXPECT_EQ(l.ZAKAZKA.str(), "   7");
  EXPECT_EQ(l.SUAUB.str(), "518000");
  EXPECT_DOUBLE_EQ(double(l.KCS), 12.5);
  EXPECT_EQ(int32_t(l.PRACOVISTE), 4);
  EXPECT_EQ(l.OJ2.str(), "     0");
}

TEST_F(TReceivedInvoiceTest, RefreshWritesOnlyChangedTotals) {
  microSaldo = true;
  Open();
  TReceivedInvoiceHeader h = Invoice("5", 100.0, 0.0);
  // Equals the entry stored below, so the first refresh finds nothing to change.
  h.SUMPREDPIS = 100.0;
  h.TEXTFAKT = "raw";  // not normalised: a write would pad it
  ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h)));
  // The mikrosaldo holds the invoice's own entry of 100.00.
  ledger::OpenMicroSaldoFile();
  // Adds one mikrosaldo entry for invoice 5. Type D carries the invoice amount in DAL and type B
  // the payment in MD, with a document number of its own for each. A failed ASSERT_TRUE leaves
  // only this lambda, not the test.
  const auto keep = [](char type, double md, double dal, int32_t date) {
    ledger::TMicroSaldoRecord e;
    ledger::ClearMicroSaldoRecord(e);
    e.FAKTURA.Assign("5");
    e.SuAu.Assign("321000");
    e.OBDOBI.Assign("03-24");
    e.TYP = type;
    e.DOKLAD.Assign(type == 'D' ? "1" : "2");
    e.DATUM = date;
    e.MD = md;
    e.DAL = dal;
    ledger::NormalizeMicroSaldoRecord(e);
    ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::MicroSaldo().File, ledger::MicroSaldoBytes(e)));
  };
  keep('D', 0, 100.0, D(1, 3, 2024));
  const auto stored = [&] {
    TReceivedInvoiceHeader r = Invoice("5", 0, 0);
    EXPECT_TRUE(recfile::ReadRecordByKey(ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&r), 1));
    return r;
  };
  // The result says that the invoice was found, not that it was written: the text is still the
  // unpadded "raw" afterwards, while an unknown number gives false.
  EXPECT_TRUE(RefreshReceivedInvoicePayment("5", "321000"));
  EXPECT_EQ(stored().TEXTFAKT.str(), "raw");
  EXPECT_FALSE(RefreshReceivedInvoicePayment("6", "321000"));

  // Paid in full: UHRADKCS follows the mikrosaldo and the unpaid keys go.
  keep('B', 100.0, 0, D(2, 4, 2024));
  EXPECT_TRUE(RefreshReceivedInvoicePayment("5", "321000"));
  const TReceivedInvoiceHeader paid = stored();
  EXPECT_DOUBLE_EQ(double(paid.UHRADKCS), 100.0);
  EXPECT_EQ(int32_t(paid.DATUHRAD), D(2, 4, 2024));
  // This refresh did write, and the record was normalised on the way, hence the padded text.
  EXPECT_EQ(paid.TEXTFAKT.size(), 20u);
  TReceivedInvoiceHeader probe = paid;
  EXPECT_FALSE(recfile::ReadRecordByKey(ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&probe), 12));
  // The lookup above is meant to miss; its status is cleared before further table calls.
  recfile::ResetEngineStatus();

  microSaldo = false;
  // Without a mikrosaldo there is nothing to refresh from, so even an existing invoice gives
  // false. The exchange difference can still be set.
  EXPECT_FALSE(RefreshReceivedInvoicePayment("5", "321000"));
  EXPECT_TRUE(SetReceivedInvoiceExchangeDifference("5", "321000", 3.0));
  EXPECT_DOUBLE_EQ(double(stored().KURZROZD), 3.0);
}

TEST_F(TReceivedInvoiceTest, SelectionSummaryAndBrowseTitle) {
  Open();
  // Endings for the Czech word: 1 faktura, 3 faktury, 5 faktur. The last returns a blank instead
  // of an empty string, so the ending is always one character wide in these cases.
  EXPECT_EQ(InvoiceCountEnding(0), "y");
  EXPECT_EQ(InvoiceCountEnding(1), "a");
  EXPECT_EQ(InvoiceCountEnding(4), "y");
  EXPECT_EQ(InvoiceCountEnding(5), " ");
  // OnReceivedInvoiceMarked takes the invoice from this shared buffer, so it has to be filled
  // before the call.
  ReceivedInvoiceHeaderBuffer() = Invoice("1", 100.0, 30.0);
  ReceivedInvoiceHeaderBuffer().VETYB141 = 2;
  OnReceivedInvoiceMarked(true);
  const TReceivedInvoiceSelectionSummary& s = *ReceivedInvoiceFiles().Summary;
  EXPECT_EQ(s.Count, 1);
  // VETYB141 is 2, so the size is 647 + 272 = 919.
  EXPECT_EQ(s.ExportSize, 647 + 2 * 136);
  EXPECT_DOUBLE_EQ(s.Sum, 100.0);
  // Searching from position 0 only makes this a "starts with" check. The expected text goes
  // through _kam because the title is compared byte by byte in that encoding.
  EXPECT_EQ(ReceivedInvoiceBrowseTitle(5, 1, 100.0).rfind(std::string(" Výběr : 1    faktura za "_kam), 0), 0u);
  EXPECT_NE(ReceivedInvoiceBrowseTitle(5, 3, 100.0).find(std::string(" faktury za "_kam)), std::string::npos);
  EXPECT_LE(ReceivedInvoiceBrowseTitle(5, 3, 1e12).size(), 60u);
  EXPECT_EQ(ReceivedInvoiceBrowseTitle(6, 0, 0), std::string(" <<<     Seznam neuhrazených faktur     >>> "_kam));
  EXPECT_EQ(ReceivedInvoiceBrowseTitle(5, 0, 0), "");
  // In the payment-order step the balance is what counts.
  ReceivedInvoicePaymentOrderStep() = true;
  // Unmarking now subtracts the balance, 100 - 30 = 70, from the 100 added before the step
  // changed, which leaves 30.
  OnReceivedInvoiceMarked(false);
  EXPECT_EQ(s.Count, 0);
  EXPECT_DOUBLE_EQ(s.Sum, 30.0);
  ResetReceivedInvoiceSelectionSummary();
  EXPECT_DOUBLE_EQ(GetSelectionSum(), 0.0);
}

TEST_F(TReceivedInvoiceTest, NewCompanyIdGoesToInvoicesOfThePaymentTriple) {
  Open();
  recfile::TRecordFile* t = ReceivedInvoiceFiles().Header;
  const auto add = [&](std::string_view number, std::string_view account, std::string_view bank) {
    TReceivedInvoiceHeader h = Invoice(number, 10.0, 0.0);
    h.UCTBANKY = account;
    h.KODBANKY = bank;
    NormalizeReceivedInvoiceHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(t, reinterpret_cast<uint8_t*>(&h)));
  };
  add("1", "19-123457", "0100");
  add("2", "999", "0300");
  add("3", "", "");  // no bank data: never matched
  // The result counts the invoices changed; only the first has both this account and this bank
  // code.
  EXPECT_EQ(SetReceivedInvoicesCompanyId("87654321", "19-123457", "0100", ""), 1);
  // An empty triple matches nothing, not even invoice 3, whose bank fields are blank as well.
  EXPECT_EQ(SetReceivedInvoicesCompanyId("87654321", "", "", ""), 0);
  for (const auto& [number, ico] : {std::pair{"1", "87654321"}, {"2", "12345678"}, {"3", "12345678"}}) {
    TReceivedInvoiceHeader r = Invoice(number, 0, 0);
    ASSERT_TRUE(recfile::ReadRecordByKey(t, reinterpret_cast<uint8_t*>(&r), 1));
    EXPECT_EQ(r.ICO.str(), ico) << number;
  }
  // Key 10 follows the new IČ.
  TReceivedInvoiceHeader probe = Invoice("1", 0, 0);
  probe.ICO = "87654321";
  EXPECT_TRUE(recfile::ReadRecordByKey(t, reinterpret_cast<uint8_t*>(&probe), 10));
}

TEST_F(TReceivedInvoiceTest, PaymentOfAnInvoiceNumberForTheDocuments) {
  Open();
  TReceivedInvoiceHeader h = Invoice("5", 1000.0, 400.0);
  h.KODMENY = "EUR";
  h.KURZ = 25.0;  // the normaliser values the paid amount in the currency: 400 / 25
  h.DATUHRAD = D(12, 3, 2024);
  NormalizeReceivedInvoiceHeader(h);
  ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h)));
  ledger::TInvoicePayment p;
  // Blanks around the number are ignored, so it need not be aligned by the caller.
  ASSERT_TRUE(FindReceivedInvoicePayment(" 5 ", p));
  EXPECT_DOUBLE_EQ(p.paid, 400.0);
  EXPECT_DOUBLE_EQ(p.paidInCurrency, 16.0);
  EXPECT_EQ(p.paymentDate, D(12, 3, 2024));
  // A leftover value shows that a failed lookup clears the result instead of leaving the previous
  // payment in it.
  p.paid = 7;
  EXPECT_FALSE(FindReceivedInvoicePayment("6", p));
  EXPECT_DOUBLE_EQ(p.paid, 0.0);
  EXPECT_TRUE(ReceivedInvoiceFiles().Header != nullptr) << "the open tables stay open";
}

}  // namespace
}  // namespace orb::invoices::test
