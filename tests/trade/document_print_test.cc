// The print of trade documents: the fixed-layout page of an invoice against
// the page its form describes, the page arithmetic with carried sums,
// copies and continuation pages, the choice of the form, the variables of
// the form interpreter as one table, the special sections and the computed
// values of documents and lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>
#include <utility>

#include "bank/core/bank_accounts.h"
#include "base/kamenicky.h"
#include "invoices/core/document_reversal.h"
#include "invoices/core/vat_settings.h"
#include "common/amount_words.h"
#include "common/document_services.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/keys.h"
#include "print/core/form_interp.h"
#include "print/core/print_choice.h"
#include "print/core/report_output.h"
#include "print/core/variables_definition.h"
#include "partners/core/price_corrections.h"
#include "recfile/rebuild.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/user_record.h"
#include "trade/core/computed_values.h"
#include "trade/books/print_sections.h"
#include "trade/books/print_variables.h"
#include "trade/books/sales_document_print.h"
#include "trade/screens/document_print_screen.h"
#include "trade/trade_fixture.h"

namespace orb::trade::test {
namespace {

using ::testing::HasSubstr;

// A page of 65 lines with texts at (line, column), as the report output
// receives it: trailing blanks removed, at least one character a line.
using TPageText = std::vector<std::tuple<int, int, std::string>>;
// Lines are counted from 1 and columns from 0, so {5, 13, "Polozka 1"} starts at the 14th
// character of page[4]. Later texts are laid over earlier ones in list order, and a text may be
// given in several pieces on one line.
std::vector<std::string> Page(const TPageText& texts) {
  std::vector<std::string> page(65);
  for (const auto& [line, column, text] : texts) {
    std::string& l = page[size_t(line - 1)];
    // The line grows with blanks before the replacement, because std::string::replace throws when
    // its start lies past the end. With "         FAKTURA" (16 characters) already there, the text
    // at column 21 first stretches the line to 31.
    if (l.size() < size_t(column) + text.size()) l.resize(size_t(column) + text.size(), ' ');
    l.replace(size_t(column), text.size(), text);
  }
  // Trimming stops at one character, so a line of blanks ends as a single blank. A line no text
  // touched is still empty here and becomes the same single blank, which lets the comparison with
  // the captured output be exact.
  for (std::string& l : page) {
    while (l.size() > 1 && l.back() == ' ') l.pop_back();
    if (l.empty()) l = " ";
  }
  return page;
}

std::string Column(int column, std::string_view text) { return std::string(size_t(column), ' ') + std::string(text); }

// The fixture catches the sales print through its two output hooks: each printed line is appended
// to `lines` and each page change as the marker "<page>". Tests store documents with Store, write
// a form with WriteForm, run the print and compare `lines` or single pages from PageAt.
class TDocumentPrintTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    ResetTradePrintData();
    // The working date is pinned, since it is what the print stamps into DENTISKU and what decides
    // whether an invoice is overdue. The tests compare against this day, 20 March 2005.
    common::SetWorkingDate(D(20, 3, 2005));
    shell::InstallationRecord().PocetMistMnozstvi = 2;
    shell::InstallationRecord().InsFrmTiskFak = "PRN_FAKT.F01";
    // Printed lines arrive in the Kamenicky encoding and are turned into UTF-8, so the expected
    // texts can be written as plain literals with Czech letters.
    SalesPrintOutput().Line.Set([this](const std::string& l) { lines.push_back(KamenickyToUtf8(l)); });
    SalesPrintOutput().NewPage.Set([this] { lines.push_back("<page>"); });
    print::PrintCopies() = 1;
    BeginSalesPrintRun();
  }
  // The hooks hold lambdas that capture this fixture, so they are reset before it is destroyed.
  // The section, the print data and the number of copies are program-wide state and go back to
  // their starting values, or the next test would inherit them.
  void TearDown() override {
    invoices::CloseVatSettingsFile();
    SalesPrintOutput().Line.Reset();
    SalesPrintOutput().NewPage.Reset();
    FreePrintSection();
    ResetTradePrintData();
    print::PrintCopies() = 1;
    TTradeTest::TearDown();
  }
  // The form is written as the print reads it, in Kamenicky with CR LF line ends. Binary mode
  // keeps the stream from translating the line feed again. Writing a name a second time replaces
  // the earlier form.
  void WriteForm(const std::string& name, const std::vector<std::string>& formLines) {
    const std::string folder = platform::NativeFileName(shell::GetFormsFolder());
    std::filesystem::create_directories(folder);
    std::ofstream f(folder + "/" + name, std::ios::binary);
    for (const std::string& l : formLines) f << Utf8ToKamenicky(l) << "\r\n";
  }
  // The invoice of the entry screen's example: three lines, 338.20 without
  // VAT, 9.99 and 26.30 of VAT, 374.49 in all, due 15 March 2005.
  static TTradeDocumentHeader Example() {
    // The amounts belong together: 199.80 + 138.40 = 338.20, and with 9.99 + 26.30 of VAT 374.49.
    // The first VAT amount is 5 percent of its base; the second is 19 percent of 138.40, rounded,
    // although the field names say 23. A test that changes one amount leaves the others as they
    // are.
    TTradeDocumentHeader h{};
    h.CISLOFA = "2601001";
    h.VARSYMB = "2601001";
    h.OBDOBI = "03-05";
    h.ROK = 2005;
    h.DENODESL = D(1, 3, 2005);
    h.DENPOVIN = D(1, 3, 2005);
    h.DENSPLAT = D(15, 3, 2005);
    h.POCRADK = 3;
    h.ZAKL05PR = 199.80;
    h.DPH_05PR = 9.99;
    h.ZAKL23PR = 138.40;
    h.DPH_23PR = 26.30;
    h.SUMATRZEB = 338.20;
    h.FAKTUKCS = 374.49;
    h.NAZODBE1 = "Alfa s.r.o.";
    h.ICOODBER = "12345678";
    NormalizeTradeDocumentHeader(h);
    return h;
  }
  // The header and its lines (amount and quantity each) stored; the
  // header's record number.
  int32_t Store(TTradeDocumentHeader h, const std::vector<std::pair<double, double>>& amounts,
                const std::vector<std::string>& texts = {}) {
    // The pair of files is opened on the first call only; further documents of the same test go
    // into the files already open. OpenPair also has to set the current Lines file, because the
    // loop below writes through it.
    recfile::TRecordFile* f = CurrentTradeFiles().Header ? CurrentTradeFiles().Header : OpenPair();
    // The line count always comes from the amounts given, whatever the header carried. A header
    // that disagrees with its lines therefore has to be written afterwards, past this helper.
    h.POCRADK = uint8_t(amounts.size());
    for (size_t n = 1; n <= amounts.size(); ++n) {
      TDocumentLine l{};
      l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), int(n));
      l.TEXRADKU = "Polozka " + std::to_string(n);
      l.JEDNOTKA = "ks";
      l.FAKTMNOZ = amounts[n - 1].second;
      l.KCS = amounts[n - 1].first;
      // The unit price is derived from amount and quantity, for instance 199.80 / 10 = 19.98. A
      // quantity of zero gives a price of zero instead of a division by zero.
      l.UPRJCENA = amounts[n - 1].second == 0 ? 0 : amounts[n - 1].first / amounts[n - 1].second;
      EXPECT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Lines, reinterpret_cast<const uint8_t*>(&l)));
    }
    // Only the number of texts is used; the strings themselves are not passed on. The same count
    // goes into the header's first text counter, so that the block and the header agree.
    if (!texts.empty()) {
      EXPECT_TRUE(AddTextBlock(f->TextLines, h.CISLOFA.view(), 1, uint16_t(texts.size())));
      h.POCRADTX[0] = uint16_t(texts.size());
    }
    NormalizeTradeDocumentHeader(h);
    int32_t number = 0;
    EXPECT_TRUE(recfile::AddRecordWithKeys(f, HeaderBytes(h)));
    // The new header is looked up again by key because the print functions take a record number.
    // The engine status is cleared afterwards so that nothing left by these calls shows up in the
    // code under test.
    EXPECT_TRUE(recfile::FindRecordByKey(f, HeaderBytes(h), number, 1));
    recfile::ResetEngineStatus();
    return number;
  }
  // The three amounts add up to the base of the example header: 199.80 + 80.00 + 58.40 = 338.20.
  int32_t StoreExample() { return Store(Example(), {{199.80, 10}, {80.00, 4}, {58.40, 2}}); }
  // Pages are numbered from 0 in the order they were printed, copies included. The markers are
  // counted and left out of the result; a page number past the last one gives an empty vector.
  std::vector<std::string> PageAt(size_t n) const {
    std::vector<std::string> page;
    size_t seen = 0;
    for (const std::string& l : lines) {
      if (l == "<page>") {
        ++seen;
        continue;
      }
      if (seen == n) page.push_back(l);
    }
    return page;
  }
  std::string V(std::string_view name, int32_t line = 0, std::string_view picture = "") {
    std::string v;
    ResolveTradeDocumentVariable(name, line, picture, v);
    return KamenickyToUtf8(v);
  }
  std::vector<std::string> lines;
};

// Ten parameter lines: date, quantity, line amounts, totals, payment forms.
const std::vector<std::string> kParameters = {"; parameters",     "'dd.mm.rrrr'", "'#####,###'", "'###.###,&&'",
                                              "'###.###.###,&&'", "'Prevodem'",   "'Slozenkou'", "'Inkasem'",
                                              "'Dobropis'",       "'Hotove'",     "'Dobirka'"};

// The parameters go after the last "!" of the form. The tests' forms have a title line, then six
// parts each closed by "!": head, line template, foot, block after the last line, block brought
// over from the previous page and block carried to the next. An unused part is left empty but
// keeps its "!".
std::vector<std::string> WithParameters(std::vector<std::string> form) {
  form.insert(form.end(), kParameters.begin(), kParameters.end());
  return form;
}

TEST_F(TDocumentPrintTest, TheInvoicePageThroughItsFixedLayoutForm) {
  WriteForm("PRN_FAKT.F01", WithParameters({
                                "Faktura - pevny formular",
                                "@TEXFAK              c. @CISFA",
                                "Splatnost @DATSPLAT  uhrada @FORMAUHR",
                                "Strana @STRANA z @LISTU",
                                "----------------------------------------",
                                "!",
                                " @CPOL       @TEXTFA                            @MNOZS    @CELK",
                                "!",
                                "Celkem @FACELKEM        halere @H",
                                "Slovy @SLOVY",
                                "========================================",
                                "!",
                                "Bez DPH @CBEZDANE",
                                "!",
                                "!",
                                "!",
                            }));
  const int32_t n = StoreExample();
  // The room for lines is 65 - 4 - 3 = 58 page lines, one more than the 57 slots named below: one
  // template's height stays free under the last slot for the block carried forward.
  ASSERT_TRUE(PrintOneSalesDocument(0, CurrentTradeFiles().Header, CurrentTradeFiles().Lines, n));
  // Head 4, template 1, foot 3: 57 slots, one page; the foot on 63..65.
  const std::vector<std::string> expected = Page({
      {1, 0, "         FAKTURA"},
      {1, 21, "c. 2601001"},
      {2, 0, "Splatnost 15.03.2005 uhrada Prevodem"},
      {3, 0, "Strana [1]     z [1]"},
      {4, 0, "----------------------------------------"},
      {5, 1, "1."},
      {5, 13, "Polozka 1"},
      {5, 48, "   10,000"},
      {5, 58, "    199,80"},
      {6, 1, "2."},
      {6, 13, "Polozka 2"},
      {6, 48, "    4,000"},
      {6, 58, "     80,--"},
      {7, 1, "3."},
      {7, 13, "Polozka 3"},
      {7, 48, "    2,000"},
      {7, 58, "     58,40"},
      {8, 0, "Bez DPH         338,20"},
      {63, 0, "Celkem         374,49   halere 49"},
      {64, 0, "Slovy třistasedmdesátčtyři"},
      {65, 0, "========================================"},
  });
  // The sizes are compared first and end the test on a difference, because the loop indexes
  // `expected` by the position in `lines`. Equal sizes also show that no page marker was sent for
  // a single page.
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
  // The words cover the whole crowns only, 374 here; the 49 hellers are printed apart by "@H".
  // Calling the function directly ties the text on the page to its source.
  EXPECT_EQ(KamenickyToUtf8(common::AmountInWords(374.49)), "třistasedmdesátčtyři");
  // The print date is stamped into the stored header.
  TTradeDocumentHeader stored{};
  // The header is read back from the file, not from the print's working copy, so the check covers
  // what was really written.
  ASSERT_TRUE(recfile::ReadRecordAt(CurrentTradeFiles().Header, HeaderBytes(stored), n));
  EXPECT_EQ(stored.DENTISKU, D(20, 3, 2005));
}

TEST_F(TDocumentPrintTest, TheRateAndTheEuroCoefficientOfTheFixedLayoutShareOnePictureInTenColumns) {
  // The letters K and E mark where each value begins: "@KURZ" starts in column 1 and E stands in
  // column 12, so a value of ten columns ends one column short of the E. An eleventh character
  // would close that gap.
  WriteForm("PRN_FAKT.F01",
            WithParameters({"Kurz", "K@KURZ      E@EKOEF", "!", " @CELK", "!", "pata", "!", "!", "!", "!"}));
  TTradeDocumentHeader h = Example();
  h.KODMENY = "EUR";
  h.KURZ = 1;  // a rate of 1 leaves the amounts in the home currency
  h.KOEFEURO = 0.0402;
  const int32_t n = Store(h, {{10, 1}});
  ASSERT_TRUE(PrintOneSalesDocument(0, CurrentTradeFiles().Header, CurrentTradeFiles().Lines, n));
  ASSERT_FALSE(lines.empty());
  // "##.########" cut to 10: the eighth decimal gives way.
  EXPECT_EQ(lines[0], "K 1.0000000 E 0.0402000");
}

// A price correction is found by customer, store and item. The header carries customer 15 and the
// line is given store 3 and item 44, which match the correction stored first; its alias and note
// then come out through "@ASKLPOL" and "@ATEXTFA".
TEST_F(TDocumentPrintTest, TheCustomersNoteOfTheItemKeepsItsWholeTextInALineSlot) {
  partners::OpenPriceCorrectionFile();
  partners::TPriceCorrectionRecord r{};
  r.CisOdber = "15";
  r.CisPol = "0";
  r.Sklad = "3";
  r.SklPol = "44";
  r.AliasSklPo = "Krabice A";
  r.Poznamka = "Dodat do skladu B, rampa c. 2";
  partners::NormalizePriceCorrectionRecord(r);
  ASSERT_TRUE(recfile::AddRecordWithKeys(partners::PriceCorrections().File, reinterpret_cast<const uint8_t*>(&r)));
  WriteForm("PRN_FAKT.F01", WithParameters({"Poznamky", "hlava", "!", "@ASKLPOL            |@ATEXTFA", "!", "pata", "!",
                                            "!", "!", "!"}));
  TTradeDocumentHeader h = Example();
  h.CISLODBE = "15";
  const int32_t n = Store(h, {{10, 1}});
  // The line of store 3 and item 44.
  TDocumentLine l{};
  // Store does not fill store and item, so the stored line is read back by its key and changed.
  // `l` keeps the old contents because UpdateRecord takes the record as it was together with the
  // new one.
  l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), 1);
  int32_t number = 0;
  ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l), number));
  TDocumentLine item = l;
  // The store number is right-aligned in five characters here, while the correction was given as a
  // plain "3" and then normalized.
  item.SKLAD = "    3";
  item.SKLPOLOZ = "44";
  ASSERT_TRUE(recfile::UpdateRecord(CurrentTradeFiles().Lines, reinterpret_cast<const uint8_t*>(&l),
                                    reinterpret_cast<const uint8_t*>(&item), number));
  ASSERT_TRUE(PrintOneSalesDocument(0, CurrentTradeFiles().Header, CurrentTradeFiles().Lines, n));
  // The correction file has to stay open during the print, since the alias and the note are taken
  // from it; it is closed only after the page is complete.
  partners::ClosePriceCorrectionFile();
  ASSERT_GE(lines.size(), 2u);
  // The alias in its 20 columns, the note in its 35 (more than the slot's
  // least width of 20) laid over the template.
  EXPECT_EQ(lines[1], "Krabice A           |Dodat do skladu B, rampa c. 2");
}

// The form's own printer tags reach the report file as tags - in the head,
// in the line template copied into every slot and in the foot moved to the
// page's bottom - while a caret of a filled-in value is data ("^^").
TEST_F(TDocumentPrintTest, TheFormsPrinterTagsStayTagsAndAValuesCaretIsData) {
  WriteForm("PRN_FAKT.F01",
            WithParameters({"Znacky tiskarny", "^28Faktura^29 @NAZEVOD1", "!", "^35@CPOL       ^36 @TEXTFA", "!",
                            "^28Celkem^29 @FACELKEM", "!", "!", "!", "!"}));
  TTradeDocumentHeader h = Example();
  // The customer's name contains the same characters as the tag that stands before "Faktura" in
  // the form. Only their origin differs, and that is what decides between a tag and doubled-caret
  // data.
  h.NAZODBE1 = "Alfa ^28 s.r.o.";
  const int32_t n = Store(h, {{10, 1}, {20, 2}});
  // With the capturing hooks removed, the lines go on to the report output, where the carets of
  // values are written doubled. File name, append mode and page length are set before the output
  // is opened.
  SalesPrintOutput().Line.Reset();
  SalesPrintOutput().NewPage.Reset();
  const std::string file = shell::GetListFolder() + "TAGS.LST";
  print::ReportOutput().ReportFileName = file;
  print::ReportOutput().AppendOutput = false;
  print::ReportOutput().PageLength = 32000;  // as the print run sets it: the form makes the pages
  // Opening and closing the report output return true on failure, hence the negated checks. The
  // file is read only after the close, when all lines have been written out.
  ASSERT_FALSE(print::OpenReportOutput(print::EmptyProcedure));
  ASSERT_TRUE(PrintOneSalesDocument(0, CurrentTradeFiles().Header, CurrentTradeFiles().Lines, n));
  ASSERT_FALSE(print::CloseReportOutput());
  std::ifstream in(platform::NativeFileName(file), std::ios::binary);
  std::vector<std::string> written;
  // The text is cut at the CR that getline leaves behind. A line without one is kept whole,
  // because find then returns npos.
  for (std::string l; std::getline(in, l);) written.push_back(l.substr(0, l.find('\r')));
  print::ResetReportOutput();
  ASSERT_EQ(written.size(), 65u) << ::testing::PrintToString(written);
  EXPECT_EQ(written[0], "^28Faktura^29 Alfa ^^28 s.r.o.");
  // Tags take up no column. The template has 12 visible columns between "^35" and "^36", the five
  // of "@CPOL" and seven blanks; "1." with ten blanks fills the same 12.
  EXPECT_EQ(written[1], "^351." + std::string(10, ' ') + "^36 Polozka 1");
  EXPECT_EQ(written[2], "^352." + std::string(10, ' ') + "^36 Polozka 2");
  EXPECT_EQ(written[64], "^28Celkem^29         374,49");
}

TEST_F(TDocumentPrintTest, TheSameInvoiceThroughAFormOfTheInterpreter) {
  const int32_t n = StoreExample();
  const std::string forms = platform::NativeFileName(shell::GetFormsFolder());
  std::filesystem::create_directories(forms);
  // The temporary stream is destroyed at the end of the statement, which closes the form file
  // before the print opens it. Forms of the interpreter are named with a hyphen, those of the
  // fixed layout with an underscore.
  std::ofstream(forms + "/PRN-FAKT.F01", std::ios::binary)
      << "Fixture\r\n[ZAHLAVI]\r\n@TEXFAK          c. @CISFA\r\nSplatnost @DATSPLAT\r\n"
         "Celkem @FACELKEM        halere @H\r\n[KONEC]\r\n";
  TTradeDocumentPrint module(CurrentTradeFiles().Header, CurrentTradeFiles().Lines);
  const std::string out = dir.path() + "/PRN-FAKT.LST";
  print::TFormList list{{"PRN-FAKT.F01"}};
  print::PrintWithForm(false, forms + "/PRN-FAKT", list, out, module, true, n, false);
  std::stringstream text;
  text << std::ifstream(out, std::ios::binary).rdbuf();
  EXPECT_THAT(text.str(), HasSubstr("         FAKTURA c. 2601001"));
  // The date has a two-digit year here because this form gives no picture. The fixed-layout form
  // prints 15.03.2005 only because its first parameter asks for "dd.mm.rrrr".
  EXPECT_THAT(text.str(), HasSubstr("Splatnost 15.03.05"));
  EXPECT_THAT(text.str(), HasSubstr("Celkem         374,49   halere 49"));
  // The cash-sale editor's print of the current document through a named
  // form goes into the list folder under the form's stem.
  std::ofstream(forms + "/PRN-PROD.F05", std::ios::binary) << "Fixture\r\n[ZAHLAVI]\r\nProdejka @CISFA\r\n[KONEC]\r\n";
  // The print by form name gets no record number, so the document is chosen through the current
  // record of the header file.
  CurrentTradeFiles().Header->CurrentRecord = n;
  Keys().Key(platform::kKeyEsc);  // the viewer of the printed file
  PrintTradeDocumentByFormName(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, "PRN-PROD.F05");
  std::stringstream sale;
  sale << std::ifstream(platform::NativeFileName(shell::GetListFolder() + "PRN-PROD" + shell::GetPeriodListExt()),
                        std::ios::binary)
              .rdbuf();
  EXPECT_THAT(sale.str(), HasSubstr("Prodejka 2601001"));
}

// Head 10, template 2, foot 5: 24 slots.
std::vector<std::string> PagedForm() {
  // The first string is the title and does not count as head. Strana and hlava 2 to 10 make the 10
  // head lines; the 50 page lines between head and foot hold 25 templates of two lines, and one of
  // them is kept free for the carried sum, which leaves 24 slots.
  std::vector<std::string> form = {"Strankovany formular"};
  form.push_back("Strana @STRANA z @LISTU");
  for (int i = 2; i <= 10; ++i) form.push_back("hlava " + std::to_string(i));
  form.push_back("!");
  form.push_back(" @CPOL      @CELK");
  form.push_back("   @TEXTFA");
  form.push_back("!");
  for (int i = 1; i <= 5; ++i) form.push_back("| pata " + std::to_string(i) + "                          |");
  form.push_back("!");
  form.push_back("Konec radku");
  form.push_back("!");
  form.push_back("Prevod ze strany @ZES @ZESKCS");
  form.push_back("!");
  form.push_back("Prevod na stranu @NAS @NASKCS");
  form.push_back("-------");
  form.push_back("!");
  return WithParameters(form);
}

TEST_F(TDocumentPrintTest, PagesCopiesAndCarriedSums) {
  WriteForm("PRN_FAKT.F01", PagedForm());
  std::vector<std::pair<double, double>> amounts;
  // Line i has the amount i, so each printed amount names its line and the carried sum is easy to
  // check: 1 + 2 + ... + 24 = 24 x 25 / 2 = 300.
  for (int i = 1; i <= 30; ++i) amounts.push_back({double(i), 1});
  const int32_t n = Store(Example(), amounts);
  // The copies repeat page by page and not document by document, so two copies of two pages come
  // out as 1, 1, 2, 2. Three markers separate them, which gives 4 x 65 + 3 = 263 entries.
  print::PrintCopies() = 2;
  ASSERT_TRUE(PrintOneSalesDocument(0, CurrentTradeFiles().Header, CurrentTradeFiles().Lines, n));
  // Page 1 twice, then page 2 twice.
  ASSERT_EQ(std::count(lines.begin(), lines.end(), "<page>"), 3);
  ASSERT_EQ(lines.size(), 4u * 65 + 3);
  EXPECT_EQ(PageAt(0), PageAt(1));
  EXPECT_EQ(PageAt(2), PageAt(3));
  const std::vector<std::string> one = PageAt(0), two = PageAt(2);
  // The total in "@LISTU" counts the pages of the document, two here, and not the four sheets
  // printed with the copies.
  EXPECT_EQ(one[0], "Strana [1]     z [2]");
  EXPECT_EQ(two[0], "Strana [2]     z [2]");
  // Slot s starts at line 10 + 2s + 1; the line below the last slot
  // carries the sum of lines 1..24 (300) forward, page 2 brings it over
  // above line 11.
  EXPECT_EQ(one[10], Column(1, "1.         ") + "      1,--");
  EXPECT_EQ(one[56], Column(1, "24.        ") + "     24,--");
  EXPECT_EQ(one[57], "   Polozka 24");
  EXPECT_EQ(one[58], "Prevod na stranu [2]          300,--");
  EXPECT_EQ(one[59], "-------");
  // Index 8 held "hlava 9" on the form; the block brought over takes its place in the head, so
  // page 2 still starts its lines at index 10.
  EXPECT_EQ(two[8], "Prevod ze strany [1]          300,--");
  EXPECT_EQ(two[58], " ");  // the forward block is not on the last page
  EXPECT_EQ(two[10], Column(1, "25.        ") + "     25,--");
  EXPECT_EQ(two[20], Column(1, "30.        ") + "     30,--");
  EXPECT_EQ(two[22], "Konec radku");
  EXPECT_EQ(two[24], " ");  // the slots past the last line are blank
  EXPECT_EQ(two[60], "| pata 1                          |");
  EXPECT_EQ(two[64], "| pata 5                          |");
}

TEST_F(TDocumentPrintTest, TextsThatOverflowGetAContinuationPage) {
  WriteForm("PRN_FAKT.F01", PagedForm());
  // The strings stay empty because Store uses only their number. The "Radek" texts checked below
  // come with the text block it creates.
  std::vector<std::string> texts(60);
  const int32_t n = Store(Example(), {{100, 1}}, texts);
  ASSERT_TRUE(PrintOneSalesDocument(0, CurrentTradeFiles().Header, CurrentTradeFiles().Lines, n));
  ASSERT_EQ(std::count(lines.begin(), lines.end(), "<page>"), 1);
  const std::vector<std::string> one = PageAt(0), two = PageAt(1);
  // The texts follow the after-lines block (line 13) up to the foot (61).
  EXPECT_EQ(one[12], "Konec radku");
  EXPECT_EQ(one[13], "Radek 1");
  // Page 1 has room for 47 texts, from index 13 to 59. The other 13 go to the continuation page,
  // which keeps the head and starts the texts at index 10, so the last one stands at 22.
  EXPECT_EQ(one[59], "Radek 47");
  // The continuation page raises the page number but not the total: "@LISTU" still says 1, the
  // number of pages the document's lines need.
  EXPECT_EQ(two[0], "Strana [2]     z [1]");
  EXPECT_EQ(two[10], "Radek 48" + std::string(21, ' ') + "|");
  EXPECT_EQ(two[22], "Radek 60" + std::string(21, ' ') + "|");
  // The lines below the last text keep the foot's first line laid over.
  EXPECT_EQ(two[23], "| pata 1                          |");
  EXPECT_EQ(two[64], "| pata 5                          |");
}

TEST_F(TDocumentPrintTest, TheFormOfADocumentAndTheDocumentsLeftOut) {
  TTradeDocumentHeader h = Example();
  struct {
    uint8_t form, payment;
    const char* name;
  } const cases[] = {{7, 0, "PRN_FAKT.F07"}, {0, 0, "PRN_FAKT.F01"}, {7, 3, "PRN_DOBR.F01"}, {12, 4, "PRN_FAKT.F12"}};
  for (const auto& c : cases) {
    h.FORMULAR = c.form;
    h.FORMAUHR = c.payment;
    EXPECT_EQ(SalesDocumentFormName(0, h), c.name) << int(c.form) << "/" << int(c.payment);
  }
  h.FORMULAR = 3;
  // The first argument chooses the kind of document, 0 for invoices and 5 for delivery notes. The
  // variant letter replaces only the F of the extension, so form 3 becomes U03. It is a
  // program-wide setting and is put back to F below.
  EXPECT_EQ(SalesDocumentFormName(5, h), "PRN_DODL.F03");
  print::PrintChoice().FormVariantLetter = 'U';
  EXPECT_EQ(SalesDocumentFormName(5, h), "PRN_DODL.U03");
  print::PrintChoice().FormVariantLetter = 'F';
  // An invoice only for posting and a document of 1992 print nothing and
  // keep their print date; no form is even looked for.
  TTradeDocumentHeader posting = Example(), old = Example();
  posting.TYPFAKT = 2;
  old.CISLOFA = "9200001";
  old.OBDOBI = "03-92";
  old.DENODESL = old.DENPOVIN = D(1, 3, 1992);
  // This test writes no form, so a search for one would show up as a warning. The result is still
  // true: a document left out does not stop a walk over several documents.
  for (const TTradeDocumentHeader& skipped : {posting, old}) {
    const int32_t n = Store(skipped, {{10, 1}});
    EXPECT_TRUE(PrintOneSalesDocument(0, CurrentTradeFiles().Header, CurrentTradeFiles().Lines, n));
    TTradeDocumentHeader stored{};
    ASSERT_TRUE(recfile::ReadRecordAt(CurrentTradeFiles().Header, HeaderBytes(stored), n));
    EXPECT_EQ(stored.DENTISKU, 0);
  }
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(warnings.empty());
}

// The standard print by the firm's own forms takes PRN_FAKT.U01: where the
// unit holds it the page is printed and shown in the viewer; where it does
// not the missing file is named and no empty report is shown, from which a
// print would send a blank page.
TEST_F(TDocumentPrintTest, TheRunByTheFirmsOwnFormShowsAReportOnlyWhenItPrintedAPage) {
  const std::vector<std::string> form = WithParameters(
      {"Faktura", "Cislo @CISFA", "!", " @CPOL @TEXTFA @CELK", "!", "Celkem @FACELKEM", "!", "!", "!", "!"});
  // The standard form F01 exists in both passes. Without the firm's own form nothing is printed,
  // which shows that the U variant does not fall back to it.
  WriteForm("PRN_FAKT.F01", form);
  const int32_t n = StoreExample();
  CurrentTradeFiles().Header->CurrentRecord = n;
  std::filesystem::create_directories(platform::NativeFileName(shell::GetListFolder()));
  std::vector<std::string> viewed, missing;
  // Both hooks capture local vectors by reference and are reset at the end of the test, before
  // those vectors go out of scope.
  recfile::ViewReportHook.Set([&viewed](std::string_view name) { viewed.emplace_back(name); });
  common::SmallDialogSources().reportFileError.Set([&missing](std::string_view, std::string_view path, int) {
    missing.emplace_back(path);
    return true;
  });
  print::PrintChoice().FormVariantLetter = 'U';
  // The pass without the form has to come first, because WriteForm leaves PRN_FAKT.U01 in the
  // folder. The three lists are cleared at the start of each pass so that a result cannot be left
  // over from the pass before.
  for (const bool own : {false, true}) {
    SCOPED_TRACE(own ? "with PRN_FAKT.U01" : "without PRN_FAKT.U01");
    if (own) WriteForm("PRN_FAKT.U01", form);
    lines.clear();
    viewed.clear();
    missing.clear();
    PrintSalesDocument(0, CurrentTradeFiles().Header, CurrentTradeFiles().Lines);
    if (own) {
      ASSERT_EQ(lines.size(), 65u);
      EXPECT_EQ(lines[0], "Cislo 2601001");
      EXPECT_TRUE(missing.empty());
      // The viewer is opened exactly once, on the list file of the print, which also shows that a
      // successful print ends in the viewer.
      EXPECT_EQ(viewed, std::vector<std::string>{shell::GetListFolder() + shell::GetFileName(19)});
    } else {
      EXPECT_TRUE(lines.empty());
      ASSERT_EQ(missing.size(), 1u);
      EXPECT_THAT(missing[0], HasSubstr("PRN_FAKT.U01"));
      EXPECT_TRUE(viewed.empty());
    }
  }
  print::PrintChoice().FormVariantLetter = 'F';
  recfile::ViewReportHook.Reset();
  common::SmallDialogSources().reportFileError.Reset();
}

TEST_F(TDocumentPrintTest, AZeroAmountLinePrintsAndAHeaderOfTooManyLinesIsLeftOut) {
  WriteForm("PRN_FAKT.F01", PagedForm());
  const int32_t n = Store(Example(), {{10, 1}, {0, 1}, {5, 1}});
  ASSERT_TRUE(PrintOneSalesDocument(0, CurrentTradeFiles().Header, CurrentTradeFiles().Lines, n));
  const std::vector<std::string> one = PageAt(0);
  // The zero-amount line 2 does not end the listing: line 3 and the block
  // after the last line follow.
  EXPECT_EQ(one[12], Column(1, "2.         ") + "      0,--");
  EXPECT_EQ(one[13], "   Polozka 2");
  EXPECT_EQ(one[14], Column(1, "3.         ") + "      5,--");
  // Three lines of two page lines each fill indexes 10 to 15, so the closing block lands on 16.
  // Had the zero amount ended the listing, it would stand higher up.
  EXPECT_EQ(one[16], "Konec radku");
  // A header claiming 120 lines: named, nothing printed, the walk goes on.
  lines.clear();
  TTradeDocumentHeader h = Example();
  h.CISLOFA = h.VARSYMB = "2601099";
  // Store would replace any line count by the number of amounts, so the document is stored without
  // lines and the count of 120 is then written straight into the record. Document lines are
  // numbered up to 99, which puts 120 out of range.
  const int32_t m = Store(h, {});
  TTradeDocumentHeader stored{};
  ASSERT_TRUE(recfile::ReadRecordAt(CurrentTradeFiles().Header, HeaderBytes(stored), m));
  TTradeDocumentHeader bad = stored;
  bad.POCRADK = 120;
  ASSERT_TRUE(recfile::WriteRecordAt(CurrentTradeFiles().Header, HeaderBytes(bad), m));
  // True together with an empty page means that the document is skipped with a warning and the
  // walk continues. The forms refused elsewhere give false instead.
  EXPECT_TRUE(PrintOneSalesDocument(0, CurrentTradeFiles().Header, CurrentTradeFiles().Lines, m));
  EXPECT_TRUE(lines.empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("2601099"));
}

TEST_F(TDocumentPrintTest, AForeignCurrencyInvoicePrintsItsCurrencyAmounts) {
  WriteForm("PRN_FAKT.F01", PagedForm());
  TTradeDocumentHeader h = Example();
  h.KURZ = 25.0;
  h.KODMENY = "EUR";
  const int32_t n = Store(h, {{250.0, 1}});
  {
    TDocumentLine l{};
    l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), 1);
    int32_t number = 0;
    ASSERT_TRUE(recfile::FindRecordByKey(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l), number, 1));
    ASSERT_TRUE(recfile::ReadRecordAt(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l), number));
    // The price per unit is not set by Store. The line is found by key, read at the number found
    // and rewritten with the old and the new contents, so that the line holds 250.00 both as its
    // price and as its amount.
    TDocumentLine priced = l;
    priced.JEDNCENA = 250.0;
    ASSERT_TRUE(recfile::UpdateRecord(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l),
                                      reinterpret_cast<uint8_t*>(&priced), number));
  }
  ASSERT_TRUE(PrintOneSalesDocument(0, CurrentTradeFiles().Header, CurrentTradeFiles().Lines, n));
  // 250.00 at rate 25 prints as 10 in the currency; the stored document
  // keeps its home amounts and gets its print date.
  EXPECT_EQ(PageAt(0)[10], Column(1, "1.         ") + "     10,--");
  TTradeDocumentHeader stored{};
  ASSERT_TRUE(recfile::ReadRecordAt(CurrentTradeFiles().Header, HeaderBytes(stored), n));
  // The conversion works on values in memory. Reading both records back shows that the division by
  // 25 did not reach the files, while the print date did.
  EXPECT_NEAR(double(stored.FAKTUKCS), 374.49, 1e-6);
  TDocumentLine line{};
  line.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), 1);
  ASSERT_TRUE(recfile::ReadRecordByMainKey(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&line)));
  EXPECT_NEAR(double(line.KCS), 250.0, 1e-6);
  EXPECT_EQ(stored.DENTISKU, D(20, 3, 2005));
}

TEST_F(TDocumentPrintTest, AFormWithoutRoomForALineIsRefused) {
  std::vector<std::string> form = {"Bez mista"};
  // The 62 head lines and one foot line leave two page lines, exactly one template. That one is
  // the reserve for the carried sum, so no slot is left for a line and the form is refused.
  for (int i = 1; i <= 62; ++i) form.push_back("hlava");
  form.insert(form.end(), {"!", "@TEXTFA", "@CELK", "!", "pata", "!", "!", "!", "!"});
  WriteForm("PRN_FAKT.F01", WithParameters(form));
  const int32_t n = StoreExample();
  // A form that cannot be used gives false, unlike a document left out, because the next document
  // would meet the same form.
  EXPECT_FALSE(PrintOneSalesDocument(0, CurrentTradeFiles().Header, CurrentTradeFiles().Lines, n));
  EXPECT_TRUE(lines.empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Chyba formuláře PRN_FAKT.F01"));
}

TEST_F(TDocumentPrintTest, APrintDateRefusedStopsTheWalkAfterTheDocument) {
  WriteForm("PRN_FAKT.F01", PagedForm());
  const int32_t n = StoreExample();
  // Another station changes the header while this one looks the form up.
  struct TOtherStation : platform::TFileSystem {
    std::function<void()> change;
    int Stat(const char* path, struct stat* st) override {
      // The callback is taken out of `change` before it runs, so it happens once. The update
      // inside it may call Stat again without starting another change.
      if (change && std::string_view(path).ends_with("PRN_FAKT.F01")) std::exchange(change, nullptr)();
      return TFileSystem::Stat(path, st);
    }
  } other;
  other.change = [&] {
    TTradeDocumentHeader before{};
    ASSERT_TRUE(recfile::ReadRecordAt(CurrentTradeFiles().Header, HeaderBytes(before), n));
    TTradeDocumentHeader changed = before;
    changed.FAKTUKCS = 300.0;
    EXPECT_TRUE(recfile::UpdateRecord(CurrentTradeFiles().Header, HeaderBytes(before), HeaderBytes(changed), n));
  };
  // The scope object is declared after `other` and therefore destroyed first, so the replaced file
  // system is no longer in use when `other` ends.
  platform::TFileSystemScope station(other);
  // The date is stamped against the header as it was read at the start. The stored one differs by
  // then, so the stamp is refused, the other station's 300.00 survives, DENTISKU stays 0 and the
  // caller learns through false that the walk ends.
  EXPECT_FALSE(PrintOneSalesDocument(0, CurrentTradeFiles().Header, CurrentTradeFiles().Lines, n));
  EXPECT_EQ(lines.size(), 65u);  // the document is printed even so
  TTradeDocumentHeader stored{};
  ASSERT_TRUE(recfile::ReadRecordAt(CurrentTradeFiles().Header, HeaderBytes(stored), n));
  EXPECT_DOUBLE_EQ(double(stored.FAKTUKCS), 300.0);
  EXPECT_EQ(stored.DENTISKU, 0);
}

TEST_F(TDocumentPrintTest, TheVariablesOfADocument) {
  const int32_t n = StoreExample();
  TTradeDocumentPrint module(CurrentTradeFiles().Header, CurrentTradeFiles().Lines);
  std::string aux;
  int32_t items = 0;
  ASSERT_TRUE(module.Document(n, aux, items));
  ASSERT_EQ(items, 3);
  // Document loads the record into the shared print data, and the resolver reads from there.
  // Through this reference a case can change a field and see the effect at once, without writing
  // to the file.
  TTradeDocumentHeader& h = TradePrintData().Header;
  struct TCase {
    std::function<void(TTradeDocumentHeader&)> change;
    const char* name;
    const char* picture;
    const char* expected;
  };
  // Some choices show only in the numbers. Period "00-05" gives the advance title although the
  // amount is negative. A picture with commas is a list of words: the credit note takes the third,
  // "Dobr"; in "A,B,,D" the empty item does not count, so payment form 2 counted from 0 is "D".
  // The change returned is 400.00 - 374.49 = 25.51, and the VAT sum 9.99 + 26.30 = 36.29.
  const TCase cases[] = {
      {[](TTradeDocumentHeader&) {}, "@TEXFAK", "", "         FAKTURA"},
      {[](TTradeDocumentHeader& x) { x.FAKTUKCS = -374.49; }, "@TEXFAK", "", "        DOBROPIS"},
      {[](TTradeDocumentHeader& x) { x.OBDOBI = "00-05", x.FAKTUKCS = -10; }, "@TEXFAK", "", "ZÁLOHOVÁ FAKTURA"},
      {[](TTradeDocumentHeader& x) { x.FAKTUKCS = -10; }, "@TEXFAK", "Fa,Zal,Dobr", "Dobr"},
      {[](TTradeDocumentHeader&) {}, "@FACELKEM", "", "        374,49"},
      {[](TTradeDocumentHeader& x) { x.FAKTUKCS = 12.05; }, "@H", "", "05"},
      {[](TTradeDocumentHeader& x) { x.FAKTUKCS = 12.00; }, "@H", "", "00"},
      {[](TTradeDocumentHeader& x) { x.PLACENO = 400.00; }, "@VRACENO", "", "        25,51"},
      {[](TTradeDocumentHeader& x) { x.TYPODBER = 42; }, "@TO", "", " 42"},
      {[](TTradeDocumentHeader& x) { x.FORMAUHR = 2; }, "@FORMAUHR", "A,B,,D", "D              "},
      {[](TTradeDocumentHeader& x) { x.FORMAUHR = 4; }, "@FORMAUHR", "", "V hotovosti    "},
      {[](TTradeDocumentHeader&) {}, "@DATSPLAT", "dd.mm.rrrr", "15.03.2005"},
      {[](TTradeDocumentHeader&) {}, "@CISFANUL", "", "0002601001"},
      {[](TTradeDocumentHeader&) {}, "@NAZEVOD1", "&XXXXX", "Alfa s"},
      {[](TTradeDocumentHeader&) {}, "@SUMADANE", "", "         36,29"},
      {[](TTradeDocumentHeader&) {}, "@CENACELKEM", "", "        338,20"},
      {[](TTradeDocumentHeader& x) { x.PSCPRIJ = "60200"; }, "@PSCP", "", "60200"},
      // A postal code left empty is stored as zeros and prints blank.
      {[](TTradeDocumentHeader& x) { x.PSCPRIJ = "00000"; }, "@PSCP", "", "     "},
      {[](TTradeDocumentHeader& x) { x.PSCPRIJ = ""; }, "@PSCP", "", "     "},
      // A postal code is laid into the form's picture like any text.
      {[](TTradeDocumentHeader& x) { x.PSCPRIJ = "60200"; }, "@PSCP", "999 99", "602 00"},
      {[](TTradeDocumentHeader& x) { x.PSCK = "11000"; }, "@PSCK", "999 99", "110 00"},
      // The margins of a control listing print 0 outside its section.
      {[](TTradeDocumentHeader&) {}, "@CMARZEH", "", "         0,--"},
      {[](TTradeDocumentHeader&) {}, "@PMARZEH", "", "   0,00%"},
      {[](TTradeDocumentHeader&) {}, "@X", "", ""},
      {[](TTradeDocumentHeader&) {}, "@NEZNAMA", "", ""},
  };
  // Every case starts from this copy, so a change made by one case does not reach the next.
  const TTradeDocumentHeader kept = h;
  for (const TCase& c : cases) {
    h = kept;
    c.change(h);
    EXPECT_EQ(V(c.name, 0, c.picture), c.expected) << c.name << " " << c.picture;
  }
  h = kept;
  // The firm's "DIČ-EU": its DIČ with the home country's letters in place
  // of an old tax-office prefix.
  shell::UserRecord().Dic = "123-45678901";
  // The rewritten number is filled with blanks to 16 characters. The one below already begins with
  // the country letters and comes out at its own length of 10.
  EXPECT_EQ(V("@DICDODAV"), "CZ45678901      ");
  shell::UserRecord().Dic = "CZ45678901";
  EXPECT_EQ(V("@DICDODAV"), "CZ45678901");
  // "@VRACENO" never prints a negative change.
  h.PLACENO = 300.00;
  // With 300.00 paid the difference would be -74.49. The text has to equal the one for an exact
  // payment of 374.49, so the variable stops at zero.
  const std::string short_ = V("@VRACENO");
  h.PLACENO = 374.49;
  EXPECT_EQ(short_, V("@VRACENO"));
  h.PLACENO = 0;
  // Lines by number; one past the document or above 99 is not found.
  EXPECT_EQ(V("@TEXTFA", 2), "Polozka 2");
  EXPECT_EQ(V("@CELK", 3), "        58,40");
  std::string v;
  // The document has three lines, so 4 lies past its end, and 100 lies past the highest line
  // number. Both are refused with an empty text rather than with the text of a neighbouring line.
  EXPECT_FALSE(ResolveTradeDocumentVariable("@TEXTFA", 4, "", v));
  EXPECT_FALSE(ResolveTradeDocumentVariable("@TEXTFA", 100, "", v));
  EXPECT_EQ(v, "");
  EXPECT_FALSE(module.Field("@X", 0, "", v));
  EXPECT_EQ(v, "");
  // "DATUM_TISKU" on the page stamps the print date into the stored header
  // and prints nothing.
  EXPECT_TRUE(ResolveTradeDocumentVariable("@Datum_Tisku", -1, "", v));
  EXPECT_EQ(v, "");
  TTradeDocumentHeader stored{};
  ASSERT_TRUE(recfile::ReadRecordAt(CurrentTradeFiles().Header, HeaderBytes(stored), n));
  EXPECT_EQ(stored.DENTISKU, D(20, 3, 2005));
}

TEST_F(TDocumentPrintTest, TheIbanOfTheDocumentsBankAccountInGroupsOfFour) {
  const int32_t n = StoreExample();
  bank::OpenBankAccountFile();
  bank::TBankAccountRecord r{};
  r.KodBanky = "0800";
  r.CisloUctu = "19-2000145399";
  r.NazevUctu = "Provozni ucet";
  r.Iban = "CZ6508000000192000145399";
  r.Bic = "GIBACZPX";
  bank::NormalizeBankAccountRecord(r);
  ASSERT_TRUE(recfile::AddRecordWithKeys(bank::BankAccounts().File, reinterpret_cast<const uint8_t*>(&r)));
  TTradeDocumentPrint module(CurrentTradeFiles().Header, CurrentTradeFiles().Lines);
  std::string aux;
  int32_t items = 0;
  ASSERT_TRUE(module.Document(n, aux, items));
  // Without an account the field prints 24 blanks, the length of the number without gaps. Once
  // found, the number takes 29 columns because of the five blanks between its groups.
  EXPECT_EQ(V("@IBAN"), std::string(24, ' '));  // the document names no account
  // The bank code and the account number are taken from the normalized record, so they have the
  // form under which the account was stored.
  TradePrintData().Header.KODBANKY = r.KodBanky.view();
  TradePrintData().Header.UCTBANKY = r.CisloUctu.view();
  EXPECT_EQ(V("@IBAN"), "CZ65 0800 0000 1920 0014 5399");
  // The code is split into groups of 4, 2 and 2 and filled to 14 columns, the width of an
  // 11-character code with three gaps.
  EXPECT_EQ(V("@SWIFT"), "GIBA CZ PX    ");
  EXPECT_EQ(V("@PENUSTAV"), "Provozni ucet       ");
  // Inside a special section the IBAN and the titles print nothing.
  int32_t sectionItems = 0;
  ASSERT_TRUE(OpenPrintSection("C_SAZEBNIK", sectionItems));
  std::string v;
  EXPECT_FALSE(ResolveTradeDocumentVariable("@IBAN", 0, "", v));
  EXPECT_FALSE(ResolveTradeDocumentVariable("@TEXFAK", 0, "", v));
  EXPECT_TRUE(ResolveTradeDocumentVariable("@CISFA", 0, "", v));
  EXPECT_EQ(v, "2601001");
  EXPECT_FALSE(ResolveTradeDocumentVariable("@CISFA", 1, "", v));
  FreePrintSection();
  bank::CloseBankAccountFile();
}

TEST_F(TDocumentPrintTest, TheAccountSumsAndTheTariffSummary) {
  // The fourth line has the amount 0.004, which rounds to 0.00. Its account 601000 and its tariff
  // code 03 must therefore appear in neither summary.
  TTradeDocumentHeader h = Example();
  h.ROZDILFAKT = 0.01;
  const int32_t n = Store(h, {{199.80, 10}, {80.00, 4}, {58.40, 2}, {0.004, 1}});
  const std::pair<const char*, const char*> accounts[] = {
      {"604100", "01"}, {"602000", "02"}, {"604100", "01"}, {"601000", "03"}};
  for (int line = 1; line <= 4; ++line) {
    TDocumentLine l{};
    l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), line);
    ASSERT_TRUE(recfile::ReadRecordByMainKey(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    TDocumentLine changed = l;
    changed.SUAU = accounts[line - 1].first;
    changed.JKPOV = accounts[line - 1].second;
    int32_t number = 0;
    ASSERT_TRUE(recfile::FindRecordByKey(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l), number, 1));
    ASSERT_TRUE(recfile::UpdateRecord(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l),
                                      reinterpret_cast<uint8_t*>(&changed), number));
  }
  TTradeDocumentPrint module(CurrentTradeFiles().Header, CurrentTradeFiles().Lines);
  std::string aux;
  int32_t items = 0;
  ASSERT_TRUE(module.Document(n, aux, items));
  invoices::RoundingLineSettings().SuAuZaokrVynosy = "648000";
  std::string section = "SOUCTY_SUAU";
  // The five rows are the two VAT accounts, 602000 with 80.00, 604100 with 199.80 + 58.40 = 258.20
  // and the rounding difference of 0.01 on the account set just above. They come out in the order
  // of the account numbers.
  ASSERT_EQ(ReadTradeDocumentForForm(n, section), 5);
  // The VAT accounts of the rates the document's date selected.
  const std::string reduced = invoices::CurrentVatSetting().OutputReduced;
  const std::string basic = invoices::CurrentVatSetting().OutputBasic;
  ASSERT_EQ(reduced.substr(0, 3), "343");
  ASSERT_EQ(basic.substr(0, 3), "343");
  std::vector<std::string> listed;
  for (int item = 1; item <= 5; ++item) listed.push_back(V("@SUAUS", item) + V("@CELK", item));
  EXPECT_EQ(listed, (std::vector<std::string>{reduced + "          9,99", basic + "         26,30",
                                              "602000         80,--", "604100        258,20", "648000          0,01"}));
  // The total without VAT is a value of the document, yet it answers on a row of this section as
  // well, so that a form can print it beside the sums.
  EXPECT_EQ(V("@CBEZDANE", 1), "        338,20");
  FreePrintSection();
  // A form of the interpreter that lists the account sums in its lines.
  const std::string forms = platform::NativeFileName(shell::GetFormsFolder());
  std::filesystem::create_directories(forms);
  // The name under [TYPVYPISU] selects the section, so [RADEK] is repeated for the rows of the
  // account summary instead of the document's own lines.
  std::ofstream(forms + "/PRN-FAKT.F02", std::ios::binary)
      << "Ucty\r\n[TYPVYPISU]\r\nSOUCTY_SUAU\r\n[ZAHLAVI]\r\nFaktura @CISFA\r\n[RADEK]\r\n@SUAUS  @CELK\r\n[KONEC]\r\n";
  const std::string out = dir.path() + "/PRN-FAKT.LST";
  print::TFormList list{{"PRN-FAKT.F02"}};
  print::PrintWithForm(false, forms + "/PRN-FAKT", list, out, module, true, n, false);
  std::stringstream text;
  text << std::ifstream(out, std::ios::binary).rdbuf();
  EXPECT_THAT(text.str(), HasSubstr("Faktura 2601001"));
  // The VAT accounts are those of the rates of the document's date.
  EXPECT_THAT(text.str(), HasSubstr("            9,99\r\n"));
  EXPECT_THAT(text.str(), HasSubstr("           26,30\r\n"));
  EXPECT_THAT(text.str(), HasSubstr("604100          258,20\r\n648000            0,01\r\n"));
  // The zero-amount line is in no group of the tariff summary.
  section = "C_SAZEBNIK";
  ASSERT_EQ(ReadTradeDocumentForForm(n, section), 2);
  EXPECT_EQ(V("@CESAZ", 1) + V("@CELK", 1), "01        258,20");
  EXPECT_EQ(V("@CESAZ", 2) + V("@MNOZS", 2, "##.###"), "02 4.000");
  // The price of a group is its amount divided by its quantity, 80.00 / 4 = 20.00.
  EXPECT_EQ(V("@CENA", 2), "         20,--");
  FreePrintSection();
}

TEST_F(TDocumentPrintTest, TheUnpaidInvoicesOfTheCustomer) {
  TTradeDocumentHeader overdue = Example(), paid = Example(), notYet = Example(), other = Example();
  // Each invoice besides the first fails or passes one condition: 2601010 is overdue with 100.00
  // open, 2601011 is fully paid, 2601012 falls due ten days after the working date and 2601013
  // belongs to another customer's IČ.
  overdue.CISLOFA = overdue.VARSYMB = "2601010";
  overdue.FAKTUKCS = 100.0;
  paid.CISLOFA = paid.VARSYMB = "2601011";
  paid.UHRADKCS = paid.FAKTUKCS;
  notYet.CISLOFA = notYet.VARSYMB = "2601012";
  notYet.DENSPLAT = D(30, 3, 2005);
  other.CISLOFA = other.VARSYMB = "2601013";
  other.ICOODBER = "87654321";
  const int32_t n = StoreExample();
  for (const TTradeDocumentHeader& x : {overdue, paid, notYet, other}) Store(x, {{10, 1}});
  TTradeDocumentPrint module(CurrentTradeFiles().Header, CurrentTradeFiles().Lines);
  PrintModuleCode() = 0;
  std::string aux;
  int32_t count = 0;
  ASSERT_TRUE(module.Document(n, aux, count));
  std::string section = "NEUHRAZENEFA";
  // Two rows remain, the printed document itself and 2601010. The balance in "@CZBYTEK" runs along
  // the list, so the second row shows 374.49 + 100.00 = 474.49.
  ASSERT_EQ(ReadTradeDocumentForForm(n, section), 2);
  EXPECT_EQ(V("@CISFA", 1), "2601001");
  EXPECT_EQ(V("@CISFA", 2), "2601010");
  EXPECT_EQ(V("@CZBYTEK", 2), "       474,49");
  EXPECT_EQ(V("@CISFA", -1), "");
  FreePrintSection();
  // While the section is open the print data serve its rows. Freeing it brings back the document
  // that was being printed.
  EXPECT_EQ(TradePrintData().Header.CISLOFA.str(), Example().CISLOFA.str());
  // Without an IČ nothing is looked for.
  TradePrintData().Header.ICOODBER = "";
  // The count starts at -1 so that the 0 below is known to be set by the call. A missing IČ still
  // opens the section, empty and with a warning; only an unknown section name gives false.
  int32_t items = -1;
  ASSERT_TRUE(OpenPrintSection("NEUHRAZENEFA", items));
  EXPECT_EQ(items, 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("IČ nesmí být nulové"));
  FreePrintSection();
  EXPECT_FALSE(OpenPrintSection("NEZNAMA", items));
  EXPECT_THAT(warnings.back(), HasSubstr("Neznamý identifikátor NEZNAMA"));
}

TEST_F(TDocumentPrintTest, TheUnpaidInvoicesOfADeliveryNoteComeFromTheIssuedInvoices) {
  TTradeDocumentHeader overdue = Example();
  overdue.CISLOFA = overdue.VARSYMB = "2601020";
  overdue.FAKTUKCS = 100.0;
  Store(overdue, {{10, 1}});
  // The invoice files are closed on purpose: the section has to reach the issued invoices by
  // itself while the module works with the delivery notes.
  CloseIssuedInvoiceFiles();
  recfile::PRecordFile notes = nullptr, noteLines = nullptr;
  OpenTradeDocumentFiles(notes, noteLines, dir.path() + "/DODLISTH", dir.path() + "/DODLISTR");
  TTradeDocumentHeader note = Example();
  note.CISLOFA = note.VARSYMB = "2602001";
  NormalizeTradeDocumentHeader(note);
  ASSERT_TRUE(recfile::AddRecordWithKeys(notes, HeaderBytes(note)));
  int32_t n = 0;
  ASSERT_TRUE(recfile::FindRecordByKey(notes, HeaderBytes(note), n, 1));
  {
    TTradeDocumentPrint module(notes, noteLines);
    PrintModuleCode() = 11;
    std::string aux;
    int32_t items = 0;
    ASSERT_TRUE(module.Document(n, aux, items));
    std::string section = "NEUHRAZENEFA";
    ASSERT_EQ(ReadTradeDocumentForForm(n, section), 1);
    EXPECT_EQ(V("@CISFA", 1), "2601020");
    // While the section is open the header file is the one of the invoices. FreePrintSection has
    // to switch back, or the rest of the note would be read from the wrong file.
    EXPECT_NE(TradePrintData().HeaderFile, notes);
    FreePrintSection();
    // The module's own file again, and its document.
    EXPECT_EQ(TradePrintData().HeaderFile, notes);
    EXPECT_EQ(TradePrintData().Header.CISLOFA.str(), note.CISLOFA.str());
  }
  // The module ends with the block above, before the two files it refers to are closed. The module
  // code is program-wide and returns to 0 for the tests that follow.
  PrintModuleCode() = 0;
  CloseTradeDocumentFiles(notes, noteLines);
}

TEST_F(TDocumentPrintTest, AnInvoiceReachesTheDeliveryNotesInvoicedIntoIt) {
  const int32_t n = StoreExample();
  recfile::PRecordFile notes = nullptr, noteLines = nullptr;
  OpenTradeDocumentFiles(notes, noteLines, dir.path() + "/DODLISTH", dir.path() + "/DODLISTR");
  for (const char* number : {"2602001", "2602002", "2602003"}) {
    TTradeDocumentHeader note = Example();
    note.CISLOFA = note.VARSYMB = number;
    // CISPOTOMKA holds the number of the invoice a delivery note went into. The note in the middle
    // names another invoice, so the search has to pass over it and still find the third.
    note.CISPOTOMKA = std::string_view(number) == "2602002" ? "2601999" : "2601001";
    NormalizeTradeDocumentHeader(note);
    ASSERT_TRUE(recfile::AddRecordWithKeys(notes, HeaderBytes(note)));
  }
  {
    TTradeDocumentPrint module(CurrentTradeFiles().Header, CurrentTradeFiles().Lines);
    // The second pair of files is what the summary walks through; with it set, the module reports
    // that it has one.
    module.SetSecondPair(notes, noteLines);
    ASSERT_TRUE(module.HasSummary());
    std::string aux;
    int32_t items = 0, record = 0;
    ASSERT_TRUE(module.Document(n, aux, items));
    // Codes 0 and 2 prepare the walk, and code 3 then gives the record number of the next linked
    // note until it returns false. Each number is handed to Document, which at this stage reads
    // from the second pair.
    ASSERT_TRUE(module.Summary(0, record));
    ASSERT_TRUE(module.Summary(2, record));
    std::vector<std::string> linked;
    while (module.Summary(3, record)) {
      ASSERT_TRUE(module.Document(record, aux, items));
      linked.push_back(V("@CISFA"));
    }
    EXPECT_EQ(linked, (std::vector<std::string>{"2602001", "2602003"}));
    // Codes 1 and 2 end the walk and bring back the invoice and its own header file, so a form can
    // go on printing values of the invoice after the list of notes.
    module.Summary(1, record);
    module.Summary(2, record);
    EXPECT_EQ(V("@CISFA"), "2601001");
    EXPECT_EQ(TradePrintData().HeaderFile, CurrentTradeFiles().Header);
  }
  CloseTradeDocumentFiles(notes, noteLines);
}

TEST_F(TDocumentPrintTest, ComputedValuesOfDocumentsAndLines) {
  // Expected values from decimal arithmetic: 1210.00 / 24.2 = 50;
  // 10 x (0.05 x 1000.00 / 100) = 5; 10 x (0.1 x 1000.00 / 100) = 10.
  TTradeDocumentHeader h{};
  h.SUMATRZEB = 1210.00;
  h.FAKTUKCS = 1000.00;
  h.KURZ = 24.2;
  EXPECT_NEAR(SalesCurrencyAmountA(h), 50.00, 1e-9);
  // An amount in HODMENY below a hundredth counts as none, and the value is computed from the
  // rate. From 49.00 on it is seen to replace the computed 50.00.
  h.HODMENY = 0.009;
  EXPECT_NEAR(SalesCurrencyAmountA(h), 50.00, 1e-9);
  h.HODMENY = 49.00;
  EXPECT_NEAR(SalesCurrencyAmountA(h), 49.00, 1e-9);
  // A rate of zero marks the home currency and gives 0 before any division, even though HODMENY
  // still holds 49.00.
  h.KURZ = 0;
  EXPECT_EQ(SalesCurrencyAmountA(h), 0);
  EXPECT_EQ(SalesCurrencyAmountB(h), 0);
  // A home-currency document has nothing to pay in a foreign currency or
  // in euro, whatever remains of it at home.
  h.KOEFEURO = 1.0;
  EXPECT_EQ(RemainingInCurrency(h), 0);
  EXPECT_EQ(RemainingInEuro(h), 0);
  h.KOEFEURO = 0.0;
  h.OBDOBI = "03-05";
  h.DENSPLAT = D(10, 3, 2005);
  h.PENALEPR = 0.05;
  // Ten days lie between the due date of 10 March and 20 March. The document's own rate is used
  // when it is not zero; otherwise the daily rate of the installation applies, as the next check
  // shows.
  EXPECT_NEAR(PenaltyInterestAmount(h, D(20, 3, 2005)), 5.00, 1e-9);
  h.PENALEPR = 0;
  shell::InstallationRecord().PenaltyRatePerDay = 0.1;
  EXPECT_NEAR(PenaltyInterestAmount(h, D(20, 3, 2005)), 10.00, 1e-9);
  // On the due date itself no day has passed, so no interest is due.
  EXPECT_EQ(PenaltyInterestAmount(h, D(10, 3, 2005)), 0);
  h.POZADAVEK = 2500;
  shell::InstallationRecord().InsVyrobKonst = 3;
  // With the constant 3 the demand is divided by 1000, 2500 / 1000 = 2.5; with 0 it stays as it
  // is.
  EXPECT_DOUBLE_EQ(ProductionDemand(h), 2.5);
  shell::InstallationRecord().InsVyrobKonst = 0;
  EXPECT_DOUBLE_EQ(ProductionDemand(h), 2500);
  TDocumentLine l{};
  l.UPRJCENA = 150.0;
  l.FAKTMNOZ = 3;
  // Without a purchase price the margin is 0 and not the whole selling price. Once it is known,
  // the total is (150 - 100) x 3 = 150.
  EXPECT_EQ(LineMarginPerUnit(l), 0);
  EXPECT_EQ(LineMarginTotal(l), 0);
  l.NAKUPCEN = 100.0;
  EXPECT_DOUBLE_EQ(LineMarginTotal(l), 150.0);
  h.FORMAUHR = 2;
  EXPECT_EQ(PaymentFormLetter(h), 'I');
  h.FORMAUHR = 9;
  // A payment form outside the known ones gives the null character, so a caller has to test for it
  // before adding the letter to a text.
  EXPECT_EQ(PaymentFormLetter(h), '\0');
}

}  // namespace
}  // namespace orb::trade::test
