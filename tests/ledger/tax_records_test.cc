// The tax records' journal entries and the classification of the money
// movements: the 498-byte entry images with their key, which sources pass,
// the column of an account, and the payment split of invoices over their
// lines after the earlier payments of the mikrosaldo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ledger/micro_saldo_fixture.h"
#include "ledger/tax_records_fixture.h"

namespace orb::ledger::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Documents are written through the fixture's Add calls and then checked at one of two depths.
// Collect opens the sources, lets the collection fill the entry file and returns the raw images
// with their keys, so that single bytes can be compared. The payment split tests derive from this
// class, run the whole cash journal instead and look at the column totals, the protocol and the
// exported lines. In both cases the written files have to be closed before the journal's own
// opening step. The last test stops at that opening step, with one source made to fail.
class TaxRecordsTest : public TTaxRecordsTest {
 protected:
  // The entries the collection makes, in key order, with their keys.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> Collect() {
    CloseWrittenFiles();
    AllocTaxJournalWork();
    EXPECT_TRUE(OpenTaxJournalFiles());
    TTaxJournalWork& w = TaxWork();
    SetupTaxJournalEntryFile(w.entryFile);
    EXPECT_TRUE(common::OpenBrowserFile(w.entryFile));
    ui::OpenProgressWindow("x");
    CollectTaxJournalEntries();
    ui::CloseProgressWindow();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    // One buffer serves the whole loop. emplace_back copies it into the result, so the returned
    // images stay valid after the entry file and the work area are gone.
    std::vector<uint8_t> image(498);
    int32_t n = 0;
    std::string key;
    // Puts the position of key 1 back to the start, so that the first ReadNextByKey returns the
    // lowest key and the result comes out in key order.
    recfile::ClearKeyPosition(w.entryFile, 1);
    while (recfile::ReadNextByKey(w.entryFile, image.data(), 1, n, key)) out.emplace_back(key, image);
    // The loop ends on a read that finds no further entry. Its status is cleared here so that it
    // does not carry over into the closing calls.
    recfile::ResetEngineStatus();
    common::CloseBrowserFile(w.entryFile);
    CloseTaxJournalFiles();
    FreeTaxJournalWork();
    return out;
  }
  // Reads the 6-byte real at a zero-based offset of an image. The bytes are copied out because a
  // field may start at any offset, aligned or not.
  static double Real(const std::vector<uint8_t>& r, size_t offset) {
    TReal48 x;
    std::memcpy(&x, r.data() + offset, 6);
    return x.ToDouble();
  }
};

// The image adds up as 4 leading bytes, 304 of header, 188 of line and 2 closing bytes: 4 + 304 +
// 188 + 2 = 498. Both movements have the same date, so the document number decides that the
// statement comes first.
TEST_F(TaxRecordsTest, EntriesCopyAStatementLineWholeAndMapACashDocumentOntoItsFields) {
  const int32_t jan10 = common::DMYToDate(10, 1, 2024);
  AddStatement("1", "221000", jan10, {{2, "2401", "311000", 1000, "Úhrada FA 2401"}});
  AddCashDocument(7, "2", jan10, 0, 250, {{"501000", 250}}, "Nákup materiálu v prodejně");
  const auto entries = Collect();
  ASSERT_EQ(entries.size(), 2u);

  // The statement line: header and line records copied in whole.
  std::vector<uint8_t> header(304), line(188);
  int32_t n = 0;
  ASSERT_TRUE(recfile::FindKeyExact(BankHeaders(), "     1", n, 1));
  ASSERT_TRUE(recfile::ReadRecordAt(BankHeaders(), header.data(), n));
  // A line key is the document number padded to six characters followed by the line number padded
  // to three, here "     1" and "  1".
  ASSERT_TRUE(recfile::FindKeyExact(BankLines(), "     1  1", n, 1));
  ASSERT_TRUE(recfile::ReadRecordAt(BankLines(), line.data(), n));
  std::vector<uint8_t> bank(498, 0);
  std::copy(header.begin(), header.end(), bank.begin() + 4);
  std::copy(line.begin(), line.end(), bank.begin() + 308);
  // Byte 496 is 1 for the statement line and stays 0 in the cash document's image below.
  bank[496] = 1;
  EXPECT_EQ(entries[0].second, bank);
  EXPECT_EQ(entries[0].first, recfile::LongKey(jan10) + "     1" + "     1  1");

  // The cash document: every named field, all other bytes zero.
  std::vector<uint8_t> cash(498, 0);
  // A text field takes one byte more than its width, with the text after that first byte. The
  // nine-character line key at 312 thus fills 313 to 321, and the kind follows at 322.
  PutText(cash, 8, 6, "     2");
  PutLong(cash, 15, jan10);
  PutReal(cash, 24, 0);
  PutReal(cash, 30, 0);
  PutReal(cash, 36, 250);
  PutLE16(cash.data() + 42, 1);
  PutText(cash, 88, 20, "Pokladna");
  PutText(cash, 171, 6, "211000");
  PutText(cash, 312, 9, "     2  1");
  PutText(cash, 323, 10, "");
  // The description is cut to the 20 characters the field holds, so "prodejně" ends after "pr".
  // The comparison is made in the Kamenický encoding, where each of these letters is one byte.
  PutText(cash, 334, 20, Utf8ToKamenicky("Nákup materiálu v pr"));
  PutText(cash, 355, 6, "501000");
  PutLong(cash, 369, jan10);
  // Money paid out is stored with a minus sign and 1 in byte 379. The receipt of 300 in the next
  // test gives +300 and 0.
  PutReal(cash, 373, -250);
  cash[379] = 1;
  PutText(cash, 474, 10, "");
  EXPECT_EQ(entries[1].second, cash);
  EXPECT_EQ(entries[1].first, recfile::LongKey(jan10) + "     2" + "     2  1");
}

TEST_F(TaxRecordsTest, OnlySourcesInTheRangesAndOnTheirAccountSetsBecomeEntries) {
  const int32_t jan10 = common::DMYToDate(10, 1, 2024);
  // A statement on an account outside the bank set, one outside the dates.
  AddStatement("1", "311000", jan10, {{2, "2401", "311000", 1000, "mimo banku"}});
  AddStatement("2", "221000", common::DMYToDate(31, 12, 2023), {{0, "", "518000", -10, "loni"}});
  AddStatement("3", "221000", jan10, {{0, "", "518000", -20, "ano"}});
  // An MD-side cash document whose line names its own paid invoice.
  AddCashDocument(4, "4", jan10, 300, 0, {{"311000", 300}}, "Příjem");
  {
    TAccountingDocumentLine l{};
    l.RADEKCISLO = DocumentLineKey("     4", 1);
    // Only the stored line is changed, the header stays as written, so the values checked at the
    // end can come from nowhere but the line. The update is given the image before the change as
    // well as the new one.
    ASSERT_TRUE(recfile::ReadRecordByMainKey(DocumentWorkArea().LineFile, Bytes(l)));
    const TAccountingDocumentLine before = l;
    l.RDRUHFAKTURY = 2;
    l.RCISLOFA = "      2402";
    l.RVARSYMBOL = "2402";
    int32_t n = 0;
    ASSERT_TRUE(recfile::FindKeyExact(DocumentWorkArea().LineFile, l.RADEKCISLO.str(), n, 1));
    ASSERT_TRUE(recfile::UpdateRecord(DocumentWorkArea().LineFile, Bytes(const_cast<TAccountingDocumentLine&>(before)),
                                      Bytes(l), n));
  }
  // Invoices: only one with a zero total becomes an entry of its own.
  AddReceived("5001", "321000", 0, {{"501000", 100}, {"501000", -100}}, "     5");
  AddReceived("5002", "321000", 800, {{"501000", 800}}, "     6");
  // The total decides, not the sum of the lines: this invoice has a line of 50 and still becomes
  // an entry, while 5002 with its total of 800 does not.
  AddIssued("2403", "311000", 0, {{"602000", 50}}, 0, 0, 0, "     7");
  const auto entries = Collect();
  std::vector<std::string> keys;
  // The first four bytes are the binary date. Dropping them leaves the readable part, the document
  // number and the line key; an invoice without money has 999 as its line number.
  for (const auto& e : entries) keys.push_back(e.first.substr(4));
  // By date: the invoices of 5 January before the movements of the 10th.
  EXPECT_THAT(keys, ElementsAre("     5     5999", "     7     7999", "     3     3  1", "     4     4  1"));
  ASSERT_EQ(entries.size(), 4u);
  const std::vector<uint8_t>& cash = entries[3].second;
  EXPECT_EQ(cash[322], 2);  // the kind, invoice and symbol of the line
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&cash[475]), 10), "      2402");
  EXPECT_EQ(Real(cash, 373), 300);
  EXPECT_EQ(cash[379], 0);
  const std::vector<uint8_t>& received = entries[0].second;
  EXPECT_EQ(received[497], 1);  // without money
  // Where a cash entry has its money account, an invoice entry carries 999999, since no money
  // account takes part.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&received[172]), 6), "999999");
  EXPECT_EQ(received[322], 1);
  EXPECT_EQ(received[379], 1);
  EXPECT_EQ(entries[1].second[322], 2);
  EXPECT_EQ(entries[1].second[379], 0);
}

// Only the sets of the given side are searched, so 518000 is tcVZ on side 1 but column 0 with '?'
// on side 0, while 395000 is found on both. 599100 has a column and 599200 has none, which the
// overpayment tests below rely on.
TEST_F(TaxRecordsTest, AnAccountGoesToTheFirstColumnOfItsSideWhoseSetHoldsIt) {
  struct TCase {
    const char* account;
    uint8_t side;
    int column;
    char letter;
  } cases[] = {
      {"654000", 0, tcPN, '-'}, {"602000", 0, tcPZ, '+'}, {"395000", 0, tcPP, 'p'}, {"518000", 0, 0, '?'},
      {"513000", 1, tcVN, '-'}, {"518000", 1, tcVZ, '+'}, {"395000", 1, tcPV, 'p'}, {"602000", 1, 0, '?'},
      {"599100", 1, tcVZ, '+'}, {"599200", 0, 0, '?'},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.account) + " side " + std::to_string(c.side));
    const TTaxClass k = ClassifyTaxAccount(c.account, c.side);
    EXPECT_EQ(k.column, c.column);
    EXPECT_EQ(k.letter, c.letter);
  }
}

// ---- The payment split ----

class TaxSplitTest : public TaxRecordsTest {
 protected:
  // A payment of an issued invoice 2401 of 1500 (revenue 1000, non-tax
  // revenue 500) on 10 January, with earlier payments in the mikrosaldo.
  void IssuedPayment(double amount, std::vector<double> earlier = {}) {
    AddIssued("2401", "311000", 1500, {{"602000", 1000, "Služby"}, {"654000", 500, "Prodej stroje"}});
    int day = 2;
    for (double e : earlier) {
      // Each earlier payment gets its own day from 2 January on, so a short list stays before the
      // payment of the 10th.
      TMicroSaldoRecord r =
          MsEntry("      2401", "311000", 'B', common::DMYToDate(int16_t(day++), 1, 2024), 0, e, "99");
      NormalizeMicroSaldoRecord(r);
      ASSERT_TRUE(recfile::AddRecordWithKeys(MicroSaldo().File, MicroSaldoBytes(r)));
    }
    AddStatement("1", "221000", common::DMYToDate(10, 1, 2024), {{2, "2401", "311000", amount, "Úhrada"}});
    Run(tmCashJournal);
  }
  std::vector<std::string> Journal() { return ListLines(shell::GetTaxRecordsExportName(1)); }
  // The journal line of the statement's line 1.
  std::string EntryLine() {
    // A match must stand at the very start of the line: the date, then the line number
    // right-aligned in eight characters. With no such line the result is empty and the caller's
    // HasSubstr fails.
    for (const std::string& l : Journal())
      if (l.rfind("10.01.24" + std::string(7, ' ') + "1", 0) == 0) return l;
    return {};
  }
};

// The lines are filled in their order. The 1000 paid covers the first line exactly and nothing is
// left for the 500 of the second.
TEST_F(TaxSplitTest, AFirstPartialPaymentGoesToTheFirstLinesOnly) {
  IssuedPayment(1000);
  EXPECT_DOUBLE_EQ(Totals()(tcPZ), 1000);
  EXPECT_DOUBLE_EQ(Totals()(tcPN), 0);
  EXPECT_TRUE(ProtocolLines().empty());
}

TEST_F(TaxSplitTest, ASecondPaymentSkipsTheLineTheFirstCoveredAndPrintsOnTheEntrysLine) {
  // The earlier 1000 uses up the line of 602000, so the whole 500 falls to 654000.
  IssuedPayment(500, {1000});
  EXPECT_DOUBLE_EQ(Totals()(tcPZ), 0);
  EXPECT_DOUBLE_EQ(Totals()(tcPN), 500);
  const std::string line = EntryLine();
  EXPECT_THAT(line, HasSubstr(A13("500,00") + A13("0,00") + A13("500,00") + " " +
                              Caption("Tržby z prodeje majetku", "-", "654000")));
  for (const std::string& l : Journal()) EXPECT_THAT(l, Not(HasSubstr("602000"))) << l;
}

TEST_F(TaxSplitTest, AnOverpaymentGoesToTheOverpaymentAccountOfItsKind) {
  IssuedPayment(1800);
  EXPECT_DOUBLE_EQ(Totals()(tcPZ), 1000);
  EXPECT_DOUBLE_EQ(Totals()(tcPN), 500);
  // 599200 is in none of the income sets: a protocol line, no posting
  // difference (the part is classified, only not assigned).
  EXPECT_THAT(ProtocolLines(),
              ElementsAre("Doklad :      1  1 účet nezařazen : 599200 částka :         300.00 typ dokladu : OF"));
  for (const std::string& l : Journal()) EXPECT_THAT(l, Not(HasSubstr("Chyba účtování"))) << l;
  EXPECT_EQ(viewed, 2);  // the protocol and the journal
}

TEST_F(TaxSplitTest, AReceivedInvoiceOverpaidLandsOnTheCostOverpaymentAccount) {
  AddReceived("7001", "321000", 1500, {{"501000", 1000}, {"513000", 500}});
  AddStatement("1", "221000", common::DMYToDate(10, 1, 2024), {{1, "7001", "321000", -1800, "Platba"}});
  Run(tmCashJournal);
  // Of the 1800 paid, 1000 goes to 501000, 500 to 513000 and the remaining 300 to 599100. That
  // account shares tcVZ with 501000, hence 1300.
  EXPECT_DOUBLE_EQ(Totals()(tcVZ), 1300);
  EXPECT_DOUBLE_EQ(Totals()(tcVN), 500);
}

TEST_F(TaxSplitTest, WithoutTheMikrosaldoEveryLineGetsItsProportionalPart) {
  // Has to be set before IssuedPayment, which already runs the journal. The earlier 400 is still
  // written but has no effect: 1000 * 1000 / 1500 = 666.67 and 1000 * 500 / 1500 = 333.33.
  shell::InstallationRecord().InsMSaldo = 0;
  IssuedPayment(1000, {400});
  EXPECT_NEAR(Totals()(tcPZ), 666.6667, 0.0001);
  EXPECT_NEAR(Totals()(tcPN), 333.3333, 0.0001);
}

// With the signs turned, the case is a payment of 1000 on lines of 1000 and 500, which the first
// line absorbs. Turned back, that gives -1000.
TEST_F(TaxSplitTest, ACreditNoteIsSplitWithItsSignsTurnedAndTurnedBack) {
  AddIssued("2409", "311000", -1500, {{"602000", -1000}, {"654000", -500}});
  AddStatement("1", "221000", common::DMYToDate(10, 1, 2024), {{2, "2409", "311000", -1000, "Vratka"}});
  Run(tmCashJournal);
  EXPECT_DOUBLE_EQ(Totals()(tcPZ), -1000);
  EXPECT_DOUBLE_EQ(Totals()(tcPN), 0);
}

// With a total of zero there is no payment to share out, so both lines enter with their full
// amounts. They cancel each other and no posting difference is printed.
TEST_F(TaxSplitTest, AnInvoiceWithoutMoneyClassifiesEachLineWhole) {
  AddIssued("2410", "311000", 0, {{"602000", 1000}, {"654000", -1000}}, 0, 0, 0, "    11",
            common::DMYToDate(12, 1, 2024));
  Run(tmCashJournal);
  EXPECT_DOUBLE_EQ(Totals()(tcPZ), 1000);
  EXPECT_DOUBLE_EQ(Totals()(tcPN), -1000);
  for (const std::string& l : Journal()) EXPECT_THAT(l, Not(HasSubstr("Chyba účtování"))) << l;
}

TEST_F(TaxSplitTest, AnIssuedInvoicesVatPartComesFirstAndTheRoundingAsItsSignSays) {
  // Kind 1 asks for the VAT part, any other kind for the rounding. The VAT goes to the transit
  // account 395000, which keeps it apart from the line's 602000 in the totals.
  TaxRecordSources().IssuedInvoicePart.Set([](const uint8_t* h, int kind) {
    TIssuedInvoicePart p;
    p.account = kind == 1 ? "395000" : "602000";
    p.amount = kind == 1 ? ImageReal(h, taxsrc::kTradeVatBasic) : ImageReal(h, taxsrc::kTradeRounding);
    return p;
  });
  // Base 1000, VAT 210, rounding 0.40: a payment of 300 covers the VAT part
  // (transit, 210) and 90 of the line.
  AddIssued("2411", "311000", 1210.40, {{"602000", 1000}}, 1000, 210, 0.40);
  AddStatement("1", "221000", common::DMYToDate(10, 1, 2024), {{2, "2411", "311000", 300, "Záloha"}});
  Run(tmCashJournal);
  EXPECT_DOUBLE_EQ(Totals()(tcPP), 210);
  EXPECT_NEAR(Totals()(tcPZ), 90, 1e-9);
}

TEST_F(TaxSplitTest, APaymentOfAnotherPartnersInvoiceIsAPlainMovement) {
  AddReceived("7002", "321000", 500, {{"501000", 500}});
  AddStatement("1", "221000", common::DMYToDate(10, 1, 2024), {{1, "7002", "518000", -500, "Jiný dodavatel"}});
  Run(tmCashJournal);
  EXPECT_DOUBLE_EQ(Totals()(tcVZ), 500);
  // 501000 and 518000 both fall into tcVZ, so the total of 500 would be the same after a split.
  // The caption shows that the statement's own account was used.
  EXPECT_THAT(Journal(), Contains(HasSubstr(" " + Caption("Ostatní služby", "+", "518000"))));
}

TEST_F(TaxSplitTest, AMissingInvoiceIsLoggedAndShowsItsWholeAmountAsADifference) {
  AddStatement("1", "221000", common::DMYToDate(10, 1, 2024), {{1, "7999", "321000", -640.5, "Neznámá"}});
  Run(tmCashJournal);
  EXPECT_THAT(ProtocolLines(), ElementsAre("Přijatá faktura :       7999 nenalezena , doklad banky :      1  1"));
  // Nothing of the payment could be classified, so the difference equals the full 640.50.
  EXPECT_THAT(Journal(), Contains("[!] Chyba účtování, rozdíl stran :     640.50 [!]"));
}

}  // namespace
}  // namespace orb::ledger::test

namespace orb::ledger::test {
namespace {

TEST_F(TaxRecordsTest, AFileThatCannotBeOpenedEndsTheRunWithAMessage) {
  std::vector<std::string> warnings;
  WarningHook.Set([&warnings](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  // The statements cannot be opened; the other files open as ever.
  SetTaxRecordSource(tsBankDocuments, {[](TTaxSourceFiles&) { return false; }, [] {}});
  CloseWrittenFiles();
  AllocTaxJournalWork();
  EXPECT_FALSE(OpenTaxJournalFiles());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Bankovní doklady"));
  // What was opened before is closed again.
  EXPECT_FALSE(IsDocumentWorkAreaAllocated());
  EXPECT_EQ(GeneralLedger().File, nullptr);
  // The hook holds a reference to the local vector and must not stay set once that is gone.
  WarningHook.Reset();
}

}  // namespace
}  // namespace orb::ledger::test
