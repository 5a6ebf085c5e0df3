/*
 * Runs the VAT analysis on small sets of stored records and compares the printed list with
 * expected lines, column by column. The fixture's builders make headers and lines in memory, the
 * Store helpers write them to the record files and close those again, and Run starts the analysis.
 * Plain, Has and Find then look at the produced text without its print codes, while the inherited
 * lists of viewed files and warnings show what the user would have met. Installation flags must be
 * set before Run, because the options are loaded there. The three plain tests at the end call the
 * sort key, the option normalisation and the document selection directly, without the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "common/dates.h"
#include "common/group_totals.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/record_access.h"
#include "common/shared_texts.h"
#include "invoices/core/received_invoice.h"
#include "invoices/core/vat_settings.h"
#include "ledger/core/accounting_documents.h"
#include "platform/file.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "vat/core/vat_analysis.h"
#include "vat/vat_lists_fixture.h"

namespace orb::vat::test {
namespace {

using invoices::TReceivedInvoiceHeader;
using invoices::TReceivedInvoiceLine;
using ledger::TAccountingDocumentHeader;
using ledger::TAccountingDocumentLine;
using trade::TTradeDocumentHeader;

// A 132-column line from (column, text) pairs.
std::string At(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line(132, ' ');
  // Columns count from 1 as in the printed layout, hence the minus one. Each text overwrites as
  // many characters as it has, so the line stays 132 long while the text fits, and a later pair
  // wins over an earlier one where they overlap.
  for (const auto& [column, text] : parts) line.replace(size_t(column - 1), text.size(), text);
  return line;
}

// The pictures' zero and amounts as the lists print them.
std::string N(int width, const std::string& digits) { return std::string(size_t(width) - digits.size(), ' ') + digits; }
// Eight or seven blanks and then "0,--". N subtracts in size_t, so the digits must never be longer
// than the width.
const std::string Z12 = N(12, "0,--"), Z11 = N(11, "0,--");

// Fixture for tests that print a whole list. It replaces the global account-set and report hooks
// and clears the flags and the search text that a run reads or changes, so each test starts from
// the same state.
class VatAnalysisTest : public TVatListsTest {
 protected:
  void SetUp() override {
    TVatListsTest::SetUp();
    // The VAT accounts of account set 31.
    common::CloseStringCache();
    common::AccountSetHooks.Open.Set([] { return true; });
    // Slot 31 receives the account prefix that marks VAT postings. With "343" there, a line on
    // 343100 counts as posted VAT and one on 501000 does not, which the posting check test relies
    // on.
    common::AccountSetHooks.Load.Set([](bool) { common::StoreCachedString(31, "343"); });
    common::AccountSetHooks.Close.Set([] {});
    // The hook captures this fixture object, so TearDown has to reset it before the object is
    // destroyed.
    ReportHook.Set([this](std::string_view t) { reports.push_back(std::string(t)); });
    print::ViewerSettings().ViewerSearchText.clear();
    // All four printing options start switched off. A test turns on the one it needs before the
    // options are loaded.
    ir().InsVypisDoklad = ir().InsKontrUctDPH = ir().InsRozbor0DPH = ir().InsVypisTypuDPH = 0;
  }
  // Undoes the global changes first and leaves the base class for last, the reverse of the order
  // in SetUp.
  void TearDown() override {
    shell::Naming().TaxRecordsMode = false;
    ReportHook.Reset();
    common::CloseStringCache();
    common::ResetAccountSetHooks();
    TVatListsTest::TearDown();
  }
  static shell::TInstallationRecord& ir() { return shell::InstallationRecord(); }

  // A received invoice of March 2005 with no VAT amounts: value initialisation leaves those fields
  // at zero, and the test fills in the ones it needs. CISLOFA is padded to ten places, which is
  // why the expected lines begin with "         1", while DOKLA141 keeps the bare number.
  static TReceivedInvoiceHeader Received(const char* number, uint8_t supply, double total) {
    TReceivedInvoiceHeader h{};
    h.CISLOFA = common::RightAlignNumber(number, 10);
    h.DOKLA141 = number;
    h.OBDOBI = "03-05";
    h.TYPFAKT = supply;
    h.FAKTKCS = total;
    h.DATUSKUT = D(10, 3, 2005);
    return h;
  }
  // Takes the headers by value, so normalising them does not touch the caller's records. The files
  // are closed again before returning, and the analysis opens them itself.
  static void StoreReceived(std::vector<TReceivedInvoiceHeader> headers, std::vector<TReceivedInvoiceLine> lines = {}) {
    invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                       shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
    for (TReceivedInvoiceHeader& h : headers) {
      invoices::NormalizeReceivedInvoiceHeader(h);
      Add(invoices::ReceivedInvoiceFiles().Header, h);
    }
    for (TReceivedInvoiceLine& l : lines) Add(invoices::ReceivedInvoiceFiles().Lines, l);
    invoices::CloseReceivedInvoiceFiles();
  }
  static TReceivedInvoiceLine ReceivedLine(const char* number, int n, const char* account, double amount) {
    TReceivedInvoiceLine l{};
    // Built from the same right-aligned number as the header's CISLOFA plus the line number, which
    // ties the line to its invoice. Both helpers must therefore pad alike.
    l.CISRADKU = common::MakeCodeWithSuffix(common::RightAlignNumber(number, 10), n);
    l.SUAUB = account;
    l.KCS = amount;
    return l;
  }
  // In these tests an amount on the credit side makes an expense and one on the debit side an
  // income. Bases and taxes stay zero until the test sets them.
  static TAccountingDocumentHeader Document(const char* number, double credit, double debit) {
    TAccountingDocumentHeader d{};
    d.DOKLAD = number;
    d.CISLOVETY = number;
    d.KC_DAL = credit;
    d.KC_MADATI = debit;
    // Taken from the current period at the moment of the call, so a test that wants another month
    // has to call SetPeriod before building the document.
    d.UCETOBDOBI = common::PeriodSettings.ucetniObdobi;
    d.DATUSKUTZP = D(20, 3, 2005);
    return d;
  }
  static void StoreDocuments(std::vector<TAccountingDocumentHeader> docs) {
    // A failed ASSERT leaves only this helper, not the calling test, which would go on with no
    // documents stored.
    ASSERT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
    for (TAccountingDocumentHeader& d : docs) {
      ledger::NormalizeDocumentHeader(d);
      Add(ledger::DocumentWorkArea().HeaderFile, d);
    }
    ledger::CloseAccountingDocumentFiles();
  }
  TVatAnalysisOutcome Run(TVatListKind kind, std::string from = "03-05", std::string to = "03-05") {
    // Reads the installation flags into the options, then sets the range. Without arguments the
    // run covers the single month 03-05.
    TVatAnalysisOptions o = LoadVatAnalysisOptions(kind);
    o.from = from;
    o.to = to;
    return RunVatAnalysis(kind, o);
  }
  // The line as written, print codes left out.
  bool Has(std::string_view line) const { return Plain().find(std::string(line) + "\r\n") != std::string::npos; }
  // Drops each caret that is followed by two digits, so "^12AB" becomes "AB"; a caret without two
  // digits after it is kept as text. The cast to uint8_t is needed because the Kamenicky text has
  // bytes above 127, which isdigit must not receive as negative values.
  std::string Plain() const {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '^' && i + 2 < text.size() && isdigit(uint8_t(text[i + 1])) && isdigit(uint8_t(text[i + 2]))) {
        // Skips the two digits; the loop's own increment steps past the caret.
        i += 2;
        continue;
      }
      out += text[i];
    }
    return out;
  }
  // The position counts in the stripped text, not in the raw one. A missing text gives npos, the
  // largest size_t, so order comparisons between positions are paired with checks that the texts
  // were found.
  size_t Find(std::string_view s) const { return Plain().find(s); }

  std::vector<std::string> reports;
};

TEST_F(VatAnalysisTest, TheInputListPrintsGroupsSumsTheDeclaredTaxAndTheTypes) {
  TReceivedInvoiceHeader domestic = Received("1", 1, 1785);
  domestic.ZDPH_ZS_1 = 1000;
  domestic.HDPH_ZS_1 = 190;
  domestic.ZAKL2DPH = 500;
  domestic.CAST2DPH = 95;
  // Supply 2 sends the amounts to the import columns from 86 on, and document type 2 prints the
  // letter D after the number.
  TReceivedInvoiceHeader import = Received("2", 2, 210);
  import.TYPDOKLDPH = 2;
  import.ZDPH_SS_1 = 200;
  import.HDPH_SS_1 = 10;
  TReceivedInvoiceHeader declared = Received("3", 1, 300);
  // This flag adds the line about declared tax under the invoice and repeats its amounts in the
  // separate declared block further down.
  declared.PRIZNATDPH = 1;
  declared.ZAKL2DPH = 300;
  declared.CAST2DPH = 57;
  TReceivedInvoiceHeader none = Received("4", 0, 50);
  none.ZAKL0DPH = 50;
  StoreReceived({domestic, import, declared, none});
  // Document type 0 with input type 1: it adds 100 and 19 to the grand total and counts as an
  // ordinary document in the type summary.
  TAccountingDocumentHeader doc = Document("5", 119, 0);
  doc.TYPVSTDPH = 1;
  doc.ZDPH_ZS_1 = 100;
  doc.HDPH_ZS_1 = 19;
  StoreDocuments({doc});

  const TVatAnalysisOutcome out = Run(vlkInput);
  ASSERT_TRUE(out.printed);
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(viewed[0], shell::GetListFolder() + "DPH_PRIJ" + shell::GetPeriodListExt());
  EXPECT_TRUE(Has(std::string(132, '*'))) << Plain();
  EXPECT_NE(Find("Daň na vstupu za období [03-2005] až [03-2005]"_kam), std::string::npos);
  // The domestic invoice: its I line with columns 1-36, then its K line.
  EXPECT_TRUE(Has(At({{1, "         1"},
                      {12, N(12, "1785,--")},
                      {25, Z12},
                      {37, "I"},
                      {38, Z12},
                      {50, Z11},
                      {62, N(12, "1000,--")},
                      {74, N(12, "190,--")},
                      {86, Z12},
                      {98, Z11},
                      {110, Z12},
                      {122, Z11}})))
      << Plain();
  // At leaves columns 1 to 36 blank, so this match also shows that the number and the totals are
  // not printed a second time on the K line.
  EXPECT_TRUE(Has(At({{37, "K"},
                      {38, Z12},
                      {50, Z11},
                      {62, N(12, "500,--")},
                      {74, N(12, "95,--")},
                      {86, Z12},
                      {98, Z11},
                      {110, Z12},
                      {122, Z11}})));
  // The import credit note: zeros at home, its amounts in the import columns.
  EXPECT_TRUE(Has(At({{1, "         2"},
                      {11, "D"},
                      {12, N(12, "210,--")},
                      {25, Z12},
                      {37, "I"},
                      {38, Z12},
                      {50, Z11},
                      {62, Z12},
                      {74, Z12},
                      {86, N(12, "200,--")},
                      {98, N(11, "10,--")},
                      {110, Z12},
                      {122, Z11}})));
  EXPECT_TRUE(Has("         3" + std::string(": Daň přiznaná na vstupu ..."_kam)));
  // Not a taxable supply: listed with its letter and no group line.
  EXPECT_TRUE(Has(At({{1, "         4"},
                      {11, "N"},
                      {12, N(12, "50,--")},
                      {25, N(12, "50,--")},
                      {38, Z12},
                      {50, Z11},
                      {62, Z12},
                      {74, Z12},
                      {86, Z12},
                      {98, Z11},
                      {110, Z12},
                      {122, Z11}})));
  // The invoices' block: two lines, a separator and the column totals
  // (domestic basic 1000 + 500 + 300 and 190 + 95 + 57).
  const std::string dash = At({{1, std::string(36, '-')}, {38, std::string(48, '-')}, {87, std::string(46, '-')}});
  // The total is 1785 + 210 + 300 + 50 = 2345. The declared invoice is counted here once, although
  // it is listed again in its own block.
  EXPECT_TRUE(Has(At({{1, "CELKEM (*) "},
                      {12, N(12, "2345,--")},
                      {25, N(12, "50,--")},
                      {38, Z12},
                      {50, Z11},
                      {62, N(12, "1800,--")},
                      {74, N(12, "342,--")},
                      {86, N(12, "200,--")},
                      {98, N(11, "10,--")},
                      {110, Z12},
                      {122, Z11}})))
      << Plain();
  // The separator has gaps at columns 37 and 86, so a solid row of dashes would not match.
  EXPECT_NE(Find(dash), std::string::npos);
  // The declared block: one line, no separator after it and no column totals.
  const size_t declaredAt = Find("Z toho: <Daň přiznaná na vstupu>"_kam);
  // Must stop the test here, since substr throws when given npos.
  ASSERT_NE(declaredAt, std::string::npos);
  const std::string tail = Plain().substr(declaredAt);
  // The tail runs to the end of the list, so this also covers the accounting documents' section,
  // which holds a single line and likewise gets no separator.
  EXPECT_EQ(tail.find(dash), std::string::npos);
  EXPECT_NE(tail.find(At({{1, "CELKEM (*) "}, {12, N(12, "300,--")}, {25, Z12}}) + "\r\n"), std::string::npos) << tail;
  EXPECT_NE(tail.find(At({{1, "CELKEM"},
                          {8, "(K)"},
                          {12, std::string("krácení nároku na odpočet"_kam)},
                          {38, Z12},
                          {50, Z11},
                          {62, N(12, "300,--")},
                          {74, N(12, "57,--")},
                          {86, Z12},
                          {98, Z11},
                          {110, Z12},
                          {122, Z11}})),
            std::string::npos);
  // The accounting document in its own section.
  EXPECT_TRUE(Has(At({{1, "         5"},
                      {12, N(12, "119,--")},
                      {25, Z12},
                      {37, "I"},
                      {38, Z12},
                      {50, Z11},
                      {62, N(12, "100,--")},
                      {74, N(12, "19,--")},
                      {86, Z12},
                      {98, Z11},
                      {110, Z12},
                      {122, Z11}})));
  EXPECT_NE(Find("    ÚČETNÍ     ÚČTOVANÁ"_kam), std::string::npos);
  // The grand total: 2345 + 119; types 0 and 2 counted, 100 never.
  EXPECT_TRUE(Has(At({{1, "CELKEM (*) "},
                      {12, N(12, "2464,--")},
                      {25, N(12, "50,--")},
                      {38, Z12},
                      {50, Z11},
                      {62, N(12, "1900,--")},
                      {74, N(12, "361,--")},
                      {86, N(12, "200,--")},
                      {98, N(11, "10,--")},
                      {110, Z12},
                      {122, Z11}})));
  EXPECT_TRUE(Has("Výpis dokladů podle typu ..."_kam));
  // One D is the import invoice 2. The three ordinary documents below are invoices 1 and 3 and
  // accounting document 5; invoice 4 prints N and stays out of the counts.
  EXPECT_TRUE(Has("[D] daňový dobropis                 1"_kam));
  EXPECT_TRUE(Has("[ ] běžný doklad                    3"_kam));
  EXPECT_EQ(Find("[N] "), std::string::npos);
}

// The first run has one invoice of type 0, which is not enough to print the type summary. The
// second asks for the output list of the same month, for which nothing was stored.
TEST_F(VatAnalysisTest, TypeZeroAloneOpensNoTypeSectionAndAnEmptyRangeShowsTheEmptyNote) {
  StoreReceived({Received("1", 1, 100)});
  Run(vlkInput);
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(Find("Výpis dokladů podle typu"_kam), std::string::npos);
  // No records at all in another range: the warning, no file left.
  viewed.clear();
  const TVatAnalysisOutcome out = Run(vlkOutput);
  EXPECT_FALSE(out.opened);
  EXPECT_TRUE(viewed.empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], std::string("Datové soubory jsou prázdné !"_kam));
  platform::TDosError e{};
  // The outcome still names the list file although the run did not open, so the test can check
  // that no such file stays on the disk.
  EXPECT_FALSE(platform::FileExists(out.fileName, e));
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-05");
}

TEST_F(VatAnalysisTest, ThePostingCheckMarksTheDifferenceAndOpensTheViewerAtIt) {
  ir().InsKontrUctDPH = 1;
  // The invoice holds 190 + 380 = 570 of tax, but its lines post only 560 to account 343100, hence
  // the reported difference of 10.
  TReceivedInvoiceHeader wrong = Received("7", 1, 2570);
  wrong.CAST2DPH = 190;
  wrong.HDPH_ZS_1 = 380;
  wrong.ZAKL2DPH = 1000;
  wrong.ZDPH_ZS_1 = 1000;
  wrong.VETYB141 = 2;
  // Same amounts as invoice 7 and no line on a 343 account at all. Only the declared flag keeps it
  // from being marked and counted, so misposted stays at 1.
  TReceivedInvoiceHeader declared = wrong;
  declared.CISLOFA = common::RightAlignNumber("8", 10);
  declared.PRIZNATDPH = 1;
  StoreReceived({wrong, declared}, {ReceivedLine("7", 1, "343100", 560), ReceivedLine("7", 2, "501000", 2000),
                                    ReceivedLine("8", 1, "501000", 2570)});
  const TVatAnalysisOutcome out = Run(vlkInput);
  EXPECT_EQ(out.misposted, 1);
  EXPECT_TRUE(Has("         7[!] chybně zaúčtované DPH, rozdíl 10,-- [!]"_kam)) << Plain();
  EXPECT_EQ(Find("         8[!]"), std::string::npos);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Chybně zaúčtované doklady : 1"_kam), std::string::npos);
  EXPECT_NE(warnings[0].find("Rozdíl mezi tabulkou DPH a zaúčtováním."_kam), std::string::npos);
  // The run leaves the mark as the viewer's search text; SetUp cleared it, so the value can only
  // come from this run.
  EXPECT_EQ(print::ViewerSettings().ViewerSearchText, "[!]");
  ASSERT_EQ(viewed.size(), 1u);
}

TEST_F(VatAnalysisTest, TheOutputListDetailsZeroRatesSurchargesAndReturnedVat) {
  ir().InsRozbor0DPH = 1;
  // The invoice total 2000 is made of its three lines: 300 of kind 4, 500 of kind 8 and the
  // surcharge line of 1200. Only the first two are zero-rate amounts, giving the 800 in column 25.
  TTradeDocumentHeader h = Issued("20", 3);
  h.FAKTUKCS = 2000;
  invoices::TDocumentLine surcharge = IssuedLine(h, 3, 0, 1200, "Ojete auto");
  surcharge.TYPZAKLDPH = 1;
  surcharge.PROCDANE = 19;
  surcharge.MARZE = 119;
  surcharge.UPRJCENA = 1200;
  surcharge.NAKUPCEN = 1000;
  StoreIssued({h}, {IssuedLine(h, 1, 4, 300, "Vyvoz"), IssuedLine(h, 2, 8, 500, "Zbozi DE"), surcharge});
  TAccountingDocumentHeader returned = Document("9", 0, 0);
  // Type 7 is returned VAT. It has neither a credit nor a debit amount, yet its base 100 and tax
  // 19 must be listed.
  returned.TYPUNIVDOK = 7;
  returned.ZAKL_DPH_2 = 100;
  returned.DPH_23 = 19;
  StoreDocuments({returned});

  // The rates selected before the run come back after it; the headings
  // take the start period's.
  invoices::SelectVatRatesForDate(D(1, 1, 2000));
  // The starting rate of 22 has to differ from the 19 of the listed period. Otherwise neither the
  // headings nor the check after the run would prove that the rates were switched and put back.
  ASSERT_EQ(invoices::GetBasicVatRate(), 22);
  Run(vlkOutput);
  EXPECT_EQ(invoices::GetBasicVatRate(), 22);
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_NE(Find("ZÁKLAD 19%       DPH 19%"_kam), std::string::npos);
  EXPECT_EQ(viewed[0], shell::GetListFolder() + "DPH_USKU" + shell::GetPeriodListExt());
  // Kind 4 in the goods column only; the zero-rate total holds 300 + 500.
  const std::string Z14 = N(14, "0,--"), Z13 = N(13, "0,--");
  EXPECT_TRUE(Has(At({{1, "        20"},
                      {12, N(12, "2000,--")},
                      {25, N(12, "800,--")},
                      {38, Z14},
                      {53, Z13},
                      {67, Z14},
                      {82, Z13},
                      {96, N(12, "300,--")},
                      {109, Z12},
                      {121, Z12}})))
      << Plain();
  EXPECT_EQ(Find("ř.01"_kam), std::string::npos);
  EXPECT_TRUE(Has(
      std::string("Z toho :                      500,-- ř.02: dodání zboží do jiného členského státu, Zbozi DE"_kam)))
      << Plain();
  EXPECT_NE(Find("[Z] *** základem daně je přirážka snížená o daň z přirážky ("_kam), std::string::npos);
  EXPECT_NE(Find(", ř.03: Ojete auto"_kam), std::string::npos);
  // The surcharge base only in the grand total, after the summary heading.
  const size_t summary = Find("Součty údajů za plnění na výstupu :"_kam);
  const size_t base = Find("[Z] *** základem daně je přirážka ("_kam);
  ASSERT_NE(summary, std::string::npos);
  ASSERT_NE(base, std::string::npos);
  // Find returns the first occurrence, so a position after the summary heading proves that the
  // base is not printed anywhere above it.
  EXPECT_GT(base, summary);
  EXPECT_NE(Find(") pro základní sazbu."_kam), std::string::npos);
  // Returned VAT in its own block, titled with its type's name, not in the
  // accounting documents' block.
  // The title stands in the blanks before the first amount.
  EXPECT_TRUE(Has(At({{10, N(14, "0,--")},
                      {24, Z13},
                      {38, Z14},
                      {53, Z13},
                      {67, N(14, "100,--")},
                      {82, N(13, "19,--")},
                      {96, Z12},
                      {109, Z12},
                      {121, Z12},
                      {1, std::string("vrácená daň"_kam)}})))
      << Plain();
  // A total line with zeros in all nine amount columns, although the stored document carries 100
  // and 19.
  EXPECT_TRUE(Has(At({{10, N(14, "0,--")},
                      {24, Z13},
                      {38, Z14},
                      {53, Z13},
                      {67, Z14},
                      {82, Z13},
                      {96, Z12},
                      {109, Z12},
                      {121, Z12},
                      {1, "CELKEM ..."}})));
}

// Both documents use the same base and tax fields, 1000 + 210 = 1210 and 500 + 105 = 605. What
// separates them is the side: the debit goes to the output list, the credit to the input list.
TEST_F(VatAnalysisTest, TheOutputListTakesIncomeDocumentsAndLeavesExpensesToTheInputList) {
  TAccountingDocumentHeader income = Document("11", 0, 1210);
  income.ZAKL_DPH_2 = 1000;
  income.DPH_23 = 210;
  TAccountingDocumentHeader expense = Document("12", 605, 0);
  expense.ZAKL_DPH_2 = 500;
  expense.DPH_23 = 105;
  StoreDocuments({income, expense});
  const std::string Z14 = N(14, "0,--"), Z13 = N(13, "0,--");
  Run(vlkOutput);
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_TRUE(Has(At({{1, "        11"},
                      {12, N(12, "1210,--")},
                      {25, Z12},
                      {38, Z14},
                      {53, Z13},
                      {67, N(14, "1000,--")},
                      {82, N(13, "210,--")},
                      {96, Z12},
                      {109, Z12},
                      {121, Z12}})))
      << Plain();
  // The line break in front ties the number to the start of a line, so digits inside an amount
  // cannot match.
  EXPECT_EQ(Find("\r\n        12"), std::string::npos) << Plain();
  // Emptied so that the size check below counts the second run alone.
  viewed.clear();
  Run(vlkInput);
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_NE(Find("\r\n        12"), std::string::npos) << Plain();
  EXPECT_EQ(Find("\r\n        11"), std::string::npos) << Plain();
}

TEST_F(VatAnalysisTest, ARangeOfThreeMonthsSeparatesTheMonthsOfAccountingDocuments) {
  for (const char* month : {"03-05", "04-05", "05-05"}) {
    // Comes before Document, which copies the current period. Each month then gets its own
    // document under the same number 1.
    SetPeriod(month);
    TAccountingDocumentHeader d = Document("1", 100, 0);
    d.ZAKL_DPH_0 = 100;
    StoreDocuments({d});
  }
  // The loop ended in 05-05. Going back to the start month gives the last check a known period
  // that a run over three months has to restore.
  SetPeriod("03-05");
  Run(vlkInput, "03-05", "05-05");
  ASSERT_EQ(viewed.size(), 1u);
  // The label takes 8 characters and the dashes 124, together the full 132 columns.
  const size_t april = Find("\r\n" + std::string("-[04-05]") + std::string(124, '-') + "\r\n");
  const size_t may = Find("\r\n" + std::string("-[05-05]") + std::string(124, '-') + "\r\n");
  EXPECT_NE(april, std::string::npos) << Plain();
  EXPECT_LT(april, may);
  // Separators stand between months, so the first month has none and three months give two.
  EXPECT_EQ(Find("-[03-05]"), std::string::npos);
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-05");
}

// Stored are two type 0 records, one from each source, a credit note of type 2 and an invoice that
// is no taxable supply. The order of the printed numbers shows the sort key at work.
TEST_F(VatAnalysisTest, TypeSortingOrdersTheTypesAndTakesTheNonTaxDocumentOnlyWhenAsked) {
  ir().InsVypisTypuDPH = 1;
  TReceivedInvoiceHeader credit = Received("30", 1, 10);
  credit.TYPDOKLDPH = 2;
  TReceivedInvoiceHeader plain = Received("31", 1, 20);
  TReceivedInvoiceHeader none = Received("32", 0, 30);
  StoreReceived({none, credit, plain});
  StoreDocuments({[] {
    TAccountingDocumentHeader d = Document("33", 40, 0);
    d.TYPVSTDPH = 1;
    return d;
  }()});
  // Loaded by hand instead of through Run, because the set of types has to be changed before the
  // analysis starts.
  TVatAnalysisOptions o = LoadVatAnalysisOptions(vlkInput);
  o.from = o.to = "03-05";
  o.types.reset();
  o.types.set(0).set(2);
  RunVatAnalysis(vlkInput, o);
  ASSERT_EQ(viewed.size(), 1u);
  // The character after the number is part of the search: a blank for type 0, D for type 2 and N
  // for the non-taxable invoice.
  const size_t p31 = Find("        31 "), p33 = Find("        33 "), p30 = Find("        30D");
  EXPECT_NE(p31, std::string::npos) << Plain();
  EXPECT_LT(p31, p33);  // invoices before accounting documents within type 0
  EXPECT_LT(p33, p30);  // type 0 before type 2
  EXPECT_EQ(Find("        32N"), std::string::npos);
  EXPECT_NE(Find("(D)-daňový dobropis"_kam), std::string::npos);
  viewed.clear();
  // Adds the non-tax documents to the types 0 and 2 already chosen. Their value 100 is higher than
  // the others, so they come last.
  o.types.set(100);
  RunVatAnalysis(vlkInput, o);
  EXPECT_NE(Find("        32N"), std::string::npos);
  EXPECT_GT(Find("        32N"), Find("        30D"));
}

TEST(VatTypeSortKey, OrdersByTypeThenSourceThenNumber) {
  // Listed in the expected order. The number is padded on the left, so "12" sorts before "100" as
  // a number would, where bare text would put "100" first. Keys of type 0 contain zero bytes, so
  // they have to be handled as std::string and not as C strings.
  const std::vector<std::string> sorted = {VatTypeSortKey(0, 0, "12"), VatTypeSortKey(0, 0, "100"),
                                           VatTypeSortKey(0, 2, "5"),  VatTypeSortKey(2, 1, "1"),
                                           VatTypeSortKey(8, 2, "1"),  VatTypeSortKey(100, 0, "1")};
  for (size_t i = 0; i + 1 < sorted.size(); ++i) EXPECT_LT(sorted[i], sorted[i + 1]) << i;
  // One byte for the type, one for the source and ten for the padded number: the length 12 fixes
  // the whole layout.
  EXPECT_EQ(VatTypeSortKey(2, 1, "123"), std::string("\x02\x01       123", 12));
}

TEST(VatAnalysisOptions, TheRangeAndTheExclusiveOptions) {
  struct Case {
    const char *from, *to, *expected;
  } cases[] = {{"01-05", "02-06", "02-05"},
               {"03-05", "02-05", "03-05"},
               {"03-05", "05-05", "05-05"},
               {"11-05", "01-06", "11-05"}};
  for (const Case& c : cases) {
    TVatAnalysisOptions o;
    o.from = c.from;
    o.to = c.to;
    NormalizeVatAnalysisOptions(o);
    EXPECT_EQ(o.to, c.expected) << c.from << " " << c.to;
  }
  TVatAnalysisOptions o;
  o.from = o.to = "03-05";
  o.typeSorted = true;
  o.checkPosting = true;
  NormalizeVatAnalysisOptions(o);
  EXPECT_FALSE(o.typeSorted);
  // Switching the check off does not bring type sorting back. Normalising clears the flag in the
  // options themselves, so it has to be set again.
  o.checkPosting = false;
  NormalizeVatAnalysisOptions(o);
  EXPECT_FALSE(o.typeSorted);
}

TEST(VatAnalysisSelection, AccountingDocumentsOfEachList) {
  TVatAnalysisOptions o;
  o.from = o.to = "03-05";
  // One document and the lists that must take it. The zero, kBase and iBase columns go to
  // ZAKL_DPH_0, ZAKL_DPH_2 and ZDPH_ZS_1; credit stands for an expense and debit for an income.
  struct Case {
    uint8_t type;
    double credit, debit, zero, kBase, iBase;
    bool input, output;
  } cases[] = {
      {0, 100, 0, 100, 0, 0, true, false},   // an expense with a zero-rate base: input only
      {0, 0, 100, 100, 0, 0, false, true},   // an income with a zero-rate base: output only
      {0, 100, 0, 0, 0, 100, true, false},   // a full-deduction base: input only
      {7, 100, 0, 0, 100, 0, false, true},   // returned VAT: output only
      {7, 0, 100, 0, 100, 0, false, true},   // returned VAT with a debit
      {0, 0, 100, 0, 100, 0, false, true},   // an income taxed at the basic rate: output only
      {0, 100, 0, 0, 100, 0, true, false},   // an expense taxed at the basic rate: input only
      {0, 100, 100, 0, 0, 0, false, false},  // nothing to list
  };
  for (const Case& c : cases) {
    // Tax amounts, number and period stay empty, so the expected answers rest on the type, the two
    // sides and the bases. With type 7 the side makes no difference, and with no base at all
    // neither list takes the document.
    TAccountingDocumentHeader h{};
    h.TYPUNIVDOK = c.type;
    h.KC_DAL = c.credit;
    h.KC_MADATI = c.debit;
    h.ZAKL_DPH_0 = c.zero;
    h.ZAKL_DPH_2 = c.kBase;
    h.ZDPH_ZS_1 = c.iBase;
    EXPECT_EQ(IsInputVatAccountingDocument(h, o, false), c.input) << int(c.type) << " " << c.credit;
    EXPECT_EQ(IsOutputVatAccountingDocument(h, o, false), c.output) << int(c.type) << " " << c.credit;
  }
}

}  // namespace
}  // namespace orb::vat::test
