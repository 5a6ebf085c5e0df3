// The cash-flow collection: bank and cash lines of a month and the cash
// sales split over the lines of the invoices and documents they pay, into
// the work file of the action code, with exact amounts per row.
#include "receivables/core/cash_flow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "records/invoices/document_line.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/accounting_documents.h"
#include "records/bank/bank_documents.h"
#include "receivables/core/listing_text.h"
#include "receivables/micro_saldo_fixture.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/number_text.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;

// Checks the byte layout of the work-file record, then runs the collection over small sets of
// documents written to disk. The helpers write bank, cash, invoice and sales records and close
// their files; Run then starts an action code, reads its work file back as rows and leaves the
// complaints in protocol. Input must therefore be written before Run, and each Run starts with an
// empty protocol. Most expected amounts follow one rule: a line's amount times the payment,
// divided by the invoice total.
TEST(CashFlowLayoutTest, RecordIs143BytesWithItsOffsets) {
  EXPECT_EQ(sizeof(TCashFlowRecord), 143u);
  const size_t offsets[] = {offsetof(TCashFlowRecord, Receipt),     offsetof(TCashFlowRecord, Expense),
                            offsetof(TCashFlowRecord, PaymentDate), offsetof(TCashFlowRecord, Period),
                            offsetof(TCashFlowRecord, SuAu),        offsetof(TCashFlowRecord, Area),
                            offsetof(TCashFlowRecord, Dealer),      offsetof(TCashFlowRecord, Ico),
                            offsetof(TCashFlowRecord, Partner),     offsetof(TCashFlowRecord, Document),
                            offsetof(TCashFlowRecord, Invoice),     offsetof(TCashFlowRecord, HeaderText),
                            offsetof(TCashFlowRecord, LineText),    offsetof(TCashFlowRecord, PaymentText)};
  // The offsets leave no padding: a text takes its width plus one length byte. Period has 5
  // characters and goes from 20 to 26, Invoice has 10 and goes from 69 to 80, and the last text
  // starts at 122 and ends the record at 143.
  const size_t expected[] = {4, 10, 16, 20, 26, 33, 39, 46, 55, 62, 69, 80, 101, 122};
  for (size_t i = 0; i < std::size(offsets); ++i) EXPECT_EQ(offsets[i], expected[i]) << i;
}

// A record stored shorter is copied over a zero-filled one and normalised;
// a deleted slot is skipped.
TEST(CashFlowLayoutTest, ShorterStoredRecordsAreConverted) {
  TCashFlowRecord old{};
  old.Expense = 12.5;
  old.Document = "7";
  old.Invoice = "2024000001";
  old.HeaderText = "faktura";
  uint8_t image[kCashFlowRecordLength];
  // The filler stands for bytes that do not belong to the stored record. If the conversion copied
  // past the given length, it would turn up in LineText and PaymentText instead of blanks.
  std::memset(image, 0xAA, sizeof image);
  // 101 is the offset of LineText, so the short record ends right after HeaderText.
  std::memcpy(image, &old, 101);
  uint8_t converted[kCashFlowRecordLength];
  uint16_t length = 101;
  ASSERT_TRUE(ConvertCashFlowRecord(image, converted, length));
  EXPECT_EQ(length, kCashFlowRecordLength);
  const TCashFlowRecord& r = *reinterpret_cast<const TCashFlowRecord*>(converted);
  EXPECT_DOUBLE_EQ(r.Expense.ToDouble(), 12.5);
  EXPECT_EQ(r.Document.str(), "     7");
  EXPECT_EQ(r.HeaderText.str(), "faktura             ");
  EXPECT_EQ(r.LineText.str(), std::string(20, ' '));
  EXPECT_EQ(r.PaymentText.str(), std::string(20, ' '));
  // An empty partner is normalised as a number, to a right-aligned zero, not to blanks as the
  // texts are.
  EXPECT_EQ(r.Partner.str(), "     0");
  // A nonzero first byte marks the slot deleted. The length is set again because the first
  // conversion raised it to 143.
  image[0] = 1;
  length = 101;
  EXPECT_FALSE(ConvertCashFlowRecord(image, converted, length));
}

// The total includes VAT: lines of 1000 and a basicVat of 210 go with a total of 1210. Write does
// not check this.
struct TTradeDocument {
  std::string number, period, text;
  double total;
  std::vector<std::pair<std::string, double>> lines;  // SuAu, amount
  double basicVat = 0;
  int32_t date = 0;
  std::string accountingDocument = "";
};

// A header and line file pair of the trade documents in the working folder,
// written through their records.
class TTradeTables {
 public:
  // Only the codes are kept here. The fixture's members are constructed before SetUp runs, so the
  // file names are looked up later, in Open.
  TTradeTables(uint8_t headerCode, uint8_t lineCode) : headerCode_(headerCode), lineCode_(lineCode) {}
  // A failed ASSERT in Write returns at once with both files open; the destructor closes them
  // then.
  ~TTradeTables() { Close(); }
  void Write(const std::vector<TTradeDocument>& documents) {
    Open();
    for (const TTradeDocument& d : documents) {
      invoices::TOpenTradeDocument doc;
      trade::TTradeDocumentHeader& h = doc.H();
      h.CISLOFA = common::RightAlignNumber(d.number, 10);
      h.OBDOBI = d.period;
      h.TEXTFAKT = d.text;
      h.FAKTUKCS = d.total;
      h.POCRADK = uint8_t(d.lines.size());
      h.DPH_23PR = d.basicVat;
      h.CISLODBE = "    42";
      h.DENODESL = d.date;
      h.DOKLA143 = d.accountingDocument;
      // This byte and the two strings after it are written by offset into the raw header. The
      // strings come back in the rows as Area "JIH" and Dealer "7".
      doc.Header[429] = 1;  // posted
      *reinterpret_cast<TStr<5>*>(doc.Header.data() + 445) = "JIH";
      *reinterpret_cast<TStr<6>*>(doc.Header.data() + 638) = "7";
      ASSERT_TRUE(recfile::AddRecordWithKeys(header_, doc.Header.data()));
      int n = 0;
      for (const auto& [suau, amount] : d.lines) {
        invoices::TDocumentLine l{};
        // The line key is the document number with a suffix counted from 1, which ties the line to
        // its header.
        l.CISRADKU = common::MakeCodeWithSuffix(d.number, ++n);
        l.SUAU = suau;
        l.KCS = amount;
        l.TEXRADKU = "zbozi " + std::to_string(n);
        ASSERT_TRUE(recfile::AddRecordWithKeys(lines_, reinterpret_cast<uint8_t*>(&l)));
      }
    }
    Close();
  }

 private:
  void Open() {
    if (header_ != nullptr) return;
    trade::OpenTradeDocumentRecordFiles(header_, lines_, shell::GetFileName(headerCode_),
                                        shell::GetFileName(lineCode_));
  }
  void Close() {
    if (header_ != nullptr) trade::CloseTradeDocumentFiles(header_, lines_);
    // Null pointers mark the pair as closed, so a second Write opens it again and a second Close
    // does nothing.
    header_ = lines_ = nullptr;
  }
  uint8_t headerCode_, lineCode_;
  recfile::PRecordFile header_ = nullptr, lines_ = nullptr;
};

// In these tests kind 1 refers to a received invoice, 2 to an issued one and 3 to an accounting
// document; 0 has no reference, and the line is booked on its own account.
struct TBankPayment {
  uint8_t kind;
  std::string reference;
  double amount;  // negative out
  std::string suau = "321000";
};

// A kind and reference given here take precedence over the link in the document's header; a line
// without them falls back on that link.
struct TCashLine {
  std::string suau;
  double amount;
  uint8_t kind = 0;
  std::string reference = "";
};

// The part of a record that the tests compare. lineText only appears in failure messages;
// ExpectRows does not check it.
struct TRow {
  double receipt, expense;
  std::string suau, document, invoice, lineText;
};

class CashFlowTest : public TMicroSaldoUpdateTest {
 protected:
  void SetUp() override {
    TMicroSaldoUpdateTest::SetUp();
    // Switches the mikrosaldo off for these tests.
    common::InsMSaldoHook.Set([] { return false; });
    common::StringCacheState.loading = true;
    // Set 16 covers the bank account 221000 and set 15 the cash account 211000, the accounts that
    // WriteBank and WriteCash use by default.
    common::StoreCachedString(16, "221???");
    common::StoreCachedString(15, "211???");
    common::StringCacheState.loading = false;
    common::StringCacheState.loaded = true;
  }

  // One bank statement of the current month on the bank account 221000.
  static void WriteBank(const std::vector<TBankPayment>& payments) {
    recfile::PRecordFile h = nullptr, l = nullptr;
    bank::SetupBankDocumentHeaderFile(h, shell::GetFileName(64));
    bank::SetupBankDocumentLineFile(l, shell::GetFileName(63));
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(h));
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(l));
    bank::TBankDocumentHeader header{};
    header.DOKLAD = "     7";
    header.DATZUST = Day(15, 3);
    // The header's line count is taken from the same list as the lines, so the two cannot
    // disagree.
    header.POCETVET = uint16_t(payments.size());
    header.SUAU = "221000";
    header.NAZEVUCTU = "Bezny ucet";
    header.NAZEVBANKY = "Banka";
    ASSERT_TRUE(recfile::AddRecordWithKeys(h, reinterpret_cast<uint8_t*>(&header)));
    int n = 0;
    for (const TBankPayment& p : payments) {
      bank::TBankDocumentLine line{};
      // Lines are numbered from 1 under statement 7. Complaints quote both numbers, so "7  5"
      // means the fifth payment in the list.
      line.DOKLADPORADI = bank::BankLineKey("7", ++n);
      line.DRUHUHRADY = p.kind;
      line.FAKTURA = p.reference;
      line.TEXTUHR = "platba " + std::to_string(n);
      line.SUAU = p.suau;
      line.DATUHRADY = Day(14, 3);
      line.CASTKA = p.amount;
      // The amount keeps its sign and the side is set to match: -1000 is stored with side 1, 5000
      // with side 0.
      line.STRANA = p.amount < 0 ? 1 : 0;
      ASSERT_TRUE(recfile::AddRecordWithKeys(l, reinterpret_cast<uint8_t*>(&line)));
    }
    for (recfile::PRecordFile* f : {&h, &l}) {
      recfile::CloseRecordFile(*f);
      recfile::DisposeRecordFile(*f);
    }
  }

  // One cash document of the current month on the cash account 211000;
  // expense when expense is set (its DAL total), else receipt.
  static void WriteCash(const std::vector<TCashLine>& lines, bool expense, uint8_t headerKind = 0,
                        std::string_view headerReference = "", std::string_view number = "90",
                        std::string_view account = "211000") {
    // With an empty list this still writes a header with no lines and a zero total, which the
    // tests use when only bank payments matter.
    ASSERT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
    ledger::TDocumentWorkArea& d = ledger::DocumentWorkArea();
    ledger::TAccountingDocumentHeader h{};
    h.DOKLAD = number;
    h.CISLOVETY = number;
    h.DATVYST = Day(20, 3);
    h.SUAUR = account;
    h.POCETRADKU = uint8_t(lines.size());
    h.TEXTPLATBY = "Pokladna";
    h.DRUHFAKTURY = headerKind;
    h.CISLOFA = headerReference;
    double total = 0;
    // The sum goes to one side of the header only, and that side decides the direction: lines of
    // 300 and 40 with expense set give 340 in KC_DAL and nothing in KC_MADATI.
    for (const TCashLine& l : lines) total += l.amount;
    (expense ? h.KC_DAL : h.KC_MADATI) = total;
    ledger::NormalizeDocumentHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(d.HeaderFile, ledger::Bytes(h)));
    int n = 0;
    for (const TCashLine& c : lines) {
      ledger::TAccountingDocumentLine l{};
      // The key is built from the header's number after NormalizeDocumentHeader, so the lines
      // carry it in the form in which the header was stored.
      l.RADEKCISLO = ledger::DocumentLineKey(h.CISLOVETY.view(), ++n);
      l.SUAUS = c.suau;
      l.CASTKA = c.amount;
      l.RDRUHFAKTURY = c.kind;
      l.RCISLOFA = c.reference;
      l.TEXTRADKU = "radek";
      ledger::NormalizeDocumentLine(l);
      ASSERT_TRUE(recfile::AddRecordWithKeys(d.LineFile, ledger::Bytes(l)));
    }
    ledger::CloseAccountingDocumentFiles();
  }

  // Each invoice is booked on the supplier account 321000; the totals are given separately from
  // the lines, so a test can set a total of zero.
  static void WriteInvoices(const std::vector<std::pair<std::string, double>>& invoices,
                            const std::vector<invoices::TReceivedInvoiceLine>& lines) {
    std::vector<invoices::TReceivedInvoiceHeader> headers;
    for (const auto& [number, total] : invoices) headers.push_back(ReceivedInvoice(number, "321000", total));
    WriteReceivedInvoices(headers, lines);
  }

  std::vector<TRow> Run(uint8_t code) {
    protocol.str("");
    RunCashFlowAction(protocol, code);
    std::vector<TRow> rows;
    recfile::PRecordFile f = nullptr;
    SetupCashFlowFile(f, code);
    EXPECT_TRUE(recfile::OpenRecordFile(f));
    const int32_t slots = recfile::FileSizeInRecords(f);
    // Slot 0 holds no row but is counted in the file size, so the rows run from 1 to slots - 1.
    for (int32_t n = 1; n < slots; ++n) {
      TCashFlowRecord r{};
      // A slot that cannot be read is passed over; the engine status it may leave behind is reset
      // after the loop.
      if (!recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), n)) continue;
      // Shares are the result of a division, so they are rounded to hundredths before the exact
      // comparison.
      rows.push_back({RoundedToHundredths(r.Receipt.ToDouble()), RoundedToHundredths(r.Expense.ToDouble()),
                      r.SuAu.str(), common::TrimText(r.Document.view()), common::TrimText(r.Invoice.view()),
                      common::TrimText(r.LineText.view())});
      // Keeps the whole record for checks on fields that TRow lacks. A run without rows leaves the
      // previous value in place.
      last = r;
    }
    recfile::ResetEngineStatus();
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
    return rows;
  }

  static std::string Rows(const std::vector<TRow>& rows) {
    std::string s;
    for (const TRow& r : rows)
      s += std::to_string(r.receipt) + " " + std::to_string(r.expense) + " " + r.suau + " " + r.document + " " +
           r.invoice + " [" + r.lineText + "]\n";
    return s;
  }
  static void ExpectRows(const std::vector<TRow>& got, const std::vector<TRow>& want) {
    // The sizes must agree before the loop indexes both lists. The ASSERT leaves only this helper,
    // so the calling test goes on.
    ASSERT_EQ(got.size(), want.size()) << Rows(got);
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_DOUBLE_EQ(got[i].receipt, want[i].receipt) << i << "\n" << Rows(got);
      EXPECT_DOUBLE_EQ(got[i].expense, want[i].expense) << i << "\n" << Rows(got);
      EXPECT_EQ(got[i].suau, want[i].suau) << i;
      EXPECT_EQ(got[i].document, want[i].document) << i;
      EXPECT_EQ(got[i].invoice, want[i].invoice) << i;
    }
  }

  std::ostringstream protocol;
  TCashFlowRecord last{};
  TTradeTables issued{trade::kFileFakturyH, trade::kFileFakturyR}, sales{trade::kFileProdejH, trade::kFileProdejR};
};

TEST_F(CashFlowTest, WorkFileNamesByActionCode) {
  // Odd codes give CSHZ and even ones CSHU. Codes 29 and 30 carry month and year, 31 and 32 the
  // year alone, and 33 and 34 neither; underscores fill the gaps.
  const struct {
    uint8_t code;
    const char* tail;
  } cases[] = {{29, "CSHZ0324"}, {30, "CSHU0324"}, {31, "CSHZ__24"},
               {32, "CSHU__24"}, {33, "CSHZ____"}, {34, "CSHU____"}};
  for (const auto& c : cases) {
    const std::string name = CashFlowFileName(c.code);
    EXPECT_TRUE(name.ends_with(c.tail)) << name;
    EXPECT_NE(name.find("!_CASH"), std::string::npos) << name;
  }
}

TEST_F(CashFlowTest, ReceivedInvoicePaymentsSplitOverTheInvoiceLines) {
  // Half of invoice 2024000001 is paid, 1000 of 2000, so its lines of 1500 and 500 give 750 and
  // 250. The short run adds these up to 1000. For 2024000002 it counts only the 300 on 501000, yet
  // the row shows 042000, the account of the invoice's last line.
  WriteInvoices({{"2024000001", 2000}, {"2024000002", 0}, {"2024000004", 800}},
                {ReceivedLine("2024000001", 1, "501000", 1500), ReceivedLine("2024000001", 2, "518000", 500),
                 ReceivedLine("2024000002", 1, "501000", 300), ReceivedLine("2024000002", 2, "042000", 200),
                 ReceivedLine("2024000004", 1, "042000", 800)});
  // The fifth payment names an invoice that is not written above, which gives the complaint
  // checked below.
  WriteBank({{1, "2024000001", -1000},
             {1, "2024000002", -500},
             {1, "2024000004", -800},
             {5, "2024000001", -700},
             {1, "2024000003", -100},
             {0, "", 5000, "311000"}});
  WriteCash({}, true);
  // Full: a row per line, the share of the payment; an invoice of zero
  // total gives its lines at full amount; the kind-5 line is ignored.
  ExpectRows(Run(30), {{0, 750, "501000", "7", "2024000001", ""},
                       {0, 250, "518000", "7", "2024000001", ""},
                       {0, 300, "501000", "7", "2024000002", ""},
                       {0, 200, "042000", "7", "2024000002", ""},
                       {0, 800, "042000", "7", "2024000004", ""},
                       {5000, 0, "311000", "7", "", ""}});
  EXPECT_NE(protocol.str().find("--- Přijatá faktura   : 2024000003      nenalezena, doklad banky :      7  5"_kam),
            std::string::npos)
      << protocol.str();
  EXPECT_EQ(last.Period.str(), "03-24");
  EXPECT_EQ(last.PaymentText.str(), "platba 6            ");
  EXPECT_EQ(last.HeaderText.str(), "Bezny ucet          ");
  // Short: one row with the share of the cost lines; an invoice without
  // cost lines writes none.
  ExpectRows(Run(29), {{0, 1000, "518000", "7", "2024000001", ""},
                       {0, 300, "042000", "7", "2024000002", ""},
                       {5000, 0, "311000", "7", "", ""}});
}

// The invoice's share is worked out from the 300 of its own line, not from the document's total of
// 340. The other line finds no invoice, so it leaves a complaint and no row.
TEST_F(CashFlowTest, CashLineNamingItsOwnInvoiceIsMatchedToIt) {
  WriteInvoices({{"2024000003", 300}}, {ReceivedLine("2024000003", 1, "501000", 300)});
  WriteBank({});
  // The header links an invoice that does not exist; the first line names
  // its own, the second takes the header's link.
  WriteCash({{"321000", 300, 1, "2024000003"}, {"518000", 40}}, true, 1, "2024000099");
  ExpectRows(Run(30), {{0, 300, "501000", "90", "2024000003", ""}});
  // The protocol must not mention the invoice that was found; a match through the header's link
  // would have failed for both lines.
  EXPECT_EQ(protocol.str().find("2024000003"), std::string::npos) << protocol.str();
  EXPECT_NE(protocol.str().find("2024000099      nenalezena, doklad banky :     90  2"), std::string::npos)
      << protocol.str();
}

TEST_F(CashFlowTest, PaymentSettledByAnAccountingDocumentTakesItsLines) {
  WriteBank({{3, "        55", 500, "311000"}, {3, "        56", 10, "311000"}});
  // The document is no cash document (its account is not a cash account):
  // only the bank line books it. Its MD total makes the rows receipts.
  WriteCash({{"602000", 300}, {"311000", 200}}, false, 0, "2024000777", "55", "395000");
  ExpectRows(Run(30), {{300, 0, "602000", "7", "2024000777", ""}, {200, 0, "311000", "7", "2024000777", ""}});
  EXPECT_NE(protocol.str().find("=== Účetní doklad     :         56 nenalezen , doklad banky :      7  2"_kam),
            std::string::npos)
      << protocol.str();
  // Short: only the revenue and cost lines.
  ExpectRows(Run(29), {{300, 0, "602000", "7", "2024000777", ""}});
}

TEST_F(CashFlowTest, IssuedInvoicesAndCashSalesGiveReceipts) {
  WriteBank({{2, "2024100001", 1210, "311000"}});
  WriteCash({}, true);
  // The payment equals the total of 1210, so the line and the VAT come out whole, as 1000 and 210.
  issued.Write({{"2024100001", "03-24", "dodavka", 1210, {{"602000", 1000}}, 210}});
  sales.Write({{"2024500001", "03-24", "prodejka", 363, {{"604000", 200}, {"604100", 100}}, 63, Day(9, 3), "500001"},
               {"2024500002", "04-24", "jindy", 99, {{"604000", 99}}, 0, Day(9, 4)}});
  // The issued invoice's line and its VAT line share the payment; the cash
  // sale books its lines and its VAT at full amount under its own number;
  // the April cash sale is outside the month.
  const std::vector<TRow> rows = Run(30);
  // Two rows come from the issued invoice and three from the March sale: its two lines and its
  // VAT. The count is asserted first because the checks below index up to rows[4].
  ASSERT_EQ(rows.size(), 5u) << Rows(rows);
  EXPECT_DOUBLE_EQ(rows[0].receipt, 1000);
  EXPECT_EQ(rows[0].suau, "602000");
  EXPECT_EQ(rows[0].invoice, "2024100001");
  EXPECT_DOUBLE_EQ(rows[1].receipt, 210);
  EXPECT_DOUBLE_EQ(rows[2].receipt, 200);
  EXPECT_EQ(rows[2].document, "500001");
  EXPECT_EQ(rows[2].invoice, "2024500001");
  EXPECT_DOUBLE_EQ(rows[3].receipt, 100);
  EXPECT_DOUBLE_EQ(rows[4].receipt, 63);
  // The cash sale is collected after the bank line, so the last record shows its texts and partner
  // data.
  EXPECT_EQ(last.PaymentText.str(), "Prodejka 03-24      ");
  EXPECT_EQ(last.Area.str(), "JIH  ");
  EXPECT_EQ(last.Partner.str(), "    42");
  EXPECT_EQ(last.Dealer.str(), "     7");
  // Short: one row each with the revenue lines' share.
  ExpectRows(Run(29), {{1000, 0, "602000", "7", "2024100001", ""}, {300, 0, "604100", "500001", "2024500001", ""}});
}

TEST_F(CashFlowTest, ActionsWithoutARangeCollectNothing) {
  WriteInvoices({{"2024000001", 1000}}, {ReceivedLine("2024000001", 1, "501000", 1000)});
  WriteBank({{1, "2024000001", -1000}});
  WriteCash({}, true);
  // This sale names no accounting document, and its row below still shows 500001, the last six
  // digits of its own number.
  sales.Write({{"2024500001", "03-24", "prodejka", 100, {{"604000", 100}}, 0, Day(9, 3)}});
  // The March data above would give rows under a code with a range, so an empty result shows that
  // nothing was collected. The work file must exist even so, because Run expects to open it.
  for (uint8_t code : {uint8_t(33), uint8_t(34)}) {
    // Cleared for each code, so that the count of one belongs to this run alone.
    warnings.clear();
    EXPECT_TRUE(Run(code).empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Není hotovo ..."), std::string::npos);
  }
  // The year actions take every month that has its files.
  ExpectRows(Run(32), {{0, 1000, "501000", "7", "2024000001", ""}, {100, 0, "604000", "500001", "2024500001", ""}});
}

}  // namespace
}  // namespace orb::receivables
