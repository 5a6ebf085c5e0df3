/*
 * Runs the lists of EU goods movements and the EC sales list over small invoice files and checks
 * the printed text, the rows, the counts and the warnings. A test stores its invoices first, then
 * calls ReportEuGoodsMovement or prints a form through TEcSalesListPrint, and last compares the
 * outcome with what the base fixture caught in text, viewed and warnings. The sales list tests
 * extend the fixture of the goods lists, so both start with a filled country list. Warnings pile
 * up within a test, so a step that counts them clears them beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/dates.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "invoices/core/received_invoice.h"
#include "partners/core/countries.h"
#include "print/core/form_interp.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "vat/core/eu_goods.h"
#include "vat/core/vat_return_settings.h"
#include "vat/vat_lists_fixture.h"

namespace orb::vat::test {
namespace {

class EuGoodsTest : public TVatListsTest {
 protected:
  void SetUp() override {
    TVatListsTest::SetUp();
    // The country list fills itself with the member states at its first open.
    ScriptAnswers({true});
    // The answer has to be scripted before this open, which is the one that fills the list;
    // closing at once leaves no handle of the test's own open during the reports.
    partners::OpenCountryFile();
    partners::CloseCountryFile();
  }
  // An invoice to a registered customer of another member state.
  static trade::TTradeDocumentHeader Issued(const char* number, const char* vatId, int lines) {
    // The base name is qualified because this function hides it: a plain Issued here would find
    // the three-argument version and not compile.
    trade::TTradeDocumentHeader h = TVatListsTest::Issued(number, lines);
    // The id carries its country in the first two letters. The lists split it, so DE123456789
    // prints as DE and 123456789, and a CZ id keeps the invoice off the list of deliveries.
    h.DICODBER = vatId;
    h.TYP_SUBJ = 3;
    return h;
  }
  // The kind decides whether a line counts as a delivery of goods: in these tests 8 and 13 count,
  // while a line of kind 1 is left out of the sum.
  static invoices::TDocumentLine Line(const trade::TTradeDocumentHeader& h, int k, uint8_t kind, double amount,
                                      const char* text) {
    return IssuedLine(h, k, kind, amount, text);
  }
  static TEuGoodsOptions WithDocuments() {
    TEuGoodsOptions o;
    o.documents = true;
    return o;
  }
  bool Has(const std::string& s) const { return text.find(s) != std::string::npos; }
};

TEST_F(EuGoodsTest, DeliveryLinesOfOneInvoiceMakeOneRecordAndASingleLineKeepsItsText) {
  // Invoice 40 mixes two goods lines with a service line, 41 has one goods line, and 42 differs
  // from 41 in its home VAT id, so its absence can be put down to the id alone.
  const auto two = Issued("40", "DE123456789", 3);
  const auto one = Issued("41", "DE123456789", 1);
  const auto home = Issued("42", "CZ12345678", 1);
  StoreIssued({two, one, home},
              {Line(two, 1, 8, 300, "Stroj"), Line(two, 2, 8, 200.5, "Dily"), Line(two, 3, 1, 999, "Servis"),
               Line(one, 1, 8, 70, "Kabel"), Line(home, 1, 8, 55, "Doma")});
  const TEuGoodsOutcome out = ReportEuGoodsMovement(egkDeliveries, "03-05", "03-05", WithDocuments());
  EXPECT_FALSE(out.incomplete);
  // Invoice 40 gives one record of 300 + 200.5 = 500.50 without the 999 of the service, and
  // invoice 41 one of 70. The merged record shows the general text Prodej, the single line its own
  // text Kabel; a whole amount prints ,-- for its decimals.
  EXPECT_EQ(out.records, 2);
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(viewed[0], shell::GetListFolder() + "EU0105DZ" + shell::GetPeriodListExt());
  const std::string date = "15.03.2005";
  EXPECT_TRUE(Has("  DE  123456789          0      1             500,50         40 40     " + date + "  03-05 " +
                  "Prodej              " + "      FAKT"))
      << text;
  EXPECT_TRUE(Has("  DE  123456789          0      1              70,--         41 41     " + date + "  03-05 " +
                  "Kabel                    " + " FR01"))
      << text;
  EXPECT_EQ(text.find("Doma"), std::string::npos);
  // The grand total repeats the count of records, not of invoice lines: 2 records, 500.50 + 70 =
  // 570.50.
  EXPECT_TRUE(Has("******** CELKEM ZA SESTAVU      2             570,50 "));
}

// A missing invoice line: the list of deliveries is not shown; the EC sales
// list warns that it is incomplete and prints what was collected.
TEST_F(EuGoodsTest, AMissingInvoiceLineLeavesTheListUnshownAndTheSalesListWarnedAndPrinted) {
  const auto h = Issued("60", "DE777", 2);
  StoreIssued({h}, {Line(h, 1, 8, 100, "Jen prvni")});
  const TEuGoodsOutcome out = ReportEuGoodsMovement(egkDeliveries, "03-05", "03-05", WithDocuments());
  EXPECT_TRUE(out.incomplete);
  EXPECT_TRUE(viewed.empty());
  EXPECT_TRUE(out.listFile.empty());
  // The run above may have left warnings of its own; without clearing them the count below would
  // not speak for the sales list.
  warnings.clear();
  TEcSalesListPrint module;
  const std::string forms = Native(shell::GetFormsFolder());
  std::filesystem::create_directories(forms);
  std::ofstream(forms + "/PRN-DPHS.F01", std::ios::binary)
      << "Fixture\r\n[ZAHLAVI]\r\nA<@R01S5         >\r\n[KONEC]\r\n";
  print::TFormList list{{"PRN-DPHS.F01"}};
  const std::string file = Native(shell::GetListFolder() + "OUT.LST");
  print::PrintWithForm(false, shell::GetFormsFolder() + "PRN-DPHS", list, file, module, false, 1, false);
  EXPECT_TRUE(module.Outcome().incomplete);
  ASSERT_EQ(module.Rows().size(), 1u);  // the line read before the missing one
  // The value stands right-aligned in ten characters and the rest of the field's fifteen stays
  // blank.
  EXPECT_NE(Read(file).find("A<       100     >"), std::string::npos) << Read(file);
  // The record layer reports the missing line, then the list's warning.
  ASSERT_GE(warnings.size(), 2u);
  EXPECT_NE(warnings.back().find("maximálně 40 řádků - t.j. dva listy..."_kam), std::string::npos) << warnings.back();
}

TEST_F(EuGoodsTest, AcquisitionsComeFromRegisteredSuppliersOfOtherMemberStates) {
  invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                     shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  struct Case {
    // Case 1 passes as kind 0 and case 5 as kind 2. The others each miss one condition: 2 has a
    // home id, 3 an id without a country, 4 subject 2 instead of 3, and 6 supply 1.
    const char *number, *vatId;
    uint8_t subject, supply;
  } cases[] = {{"1", "DE111", 3, 4}, {"2", "CZ222", 3, 4}, {"3", "12345", 3, 4},
               {"4", "AT444", 2, 4}, {"5", "AT555", 3, 8}, {"6", "FR666", 3, 1}};
  for (const Case& c : cases) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = common::RightAlignNumber(c.number, 10);
    h.OBDOBI = "03-05";
    h.DIC_DODA = c.vatId;
    h.TYPSUBJDPH = c.subject;
    h.TYPFAKT = c.supply;
    // The three bases and the invoiced total are chosen to give different results: 100 + 20 + 3 =
    // 123 against 150, so the printed amount tells which of them the list took.
    h.ZAKL2DPH = 100;
    h.ZDPH_ZS_1 = 20;
    h.ZDPH_SS_0 = 3;
    h.FAKTKCS = 150;
    h.TEXTFAKT = "Nakup";
    invoices::NormalizeReceivedInvoiceHeader(h);
    Add(invoices::ReceivedInvoiceFiles().Header, h);
  }
  invoices::CloseReceivedInvoiceFiles();
  const TEuGoodsOutcome out = ReportEuGoodsMovement(egkAcquisitions, "03-05", "03-05", WithDocuments());
  EXPECT_EQ(out.records, 2);
  // Kind 0: the sum of the bases; kind 2: the invoiced total.
  EXPECT_TRUE(Has("  DE  111                0      1             123,--")) << text;
  EXPECT_TRUE(Has("  AT  555                2      1             150,--")) << text;
  EXPECT_TRUE(Has("Nakup                     DOFA"));
  EXPECT_FALSE(Has("CZ  222"));
  EXPECT_TRUE(Has("=[AT]=")) << text;
}

TEST_F(EuGoodsTest, TheChoicesOfBothListsLiveInTheIniFile) {
  // Loading before any save gives the defaults, and saving them back writes the keys out, which
  // lets the loop below read the defaults from the file itself.
  SaveEuGoodsOptions(egkAcquisitions, LoadEuGoodsOptions(egkAcquisitions));
  SaveEuGoodsOptions(egkDeliveries, LoadEuGoodsOptions(egkDeliveries));
  common::TIniFile ini;
  common::LoadIniFile(ini, EuGoodsIniFileName());
  for (const char* section : {"PorizeniZbozi", "DodaniZbozi"}) {
    EXPECT_EQ(common::ReadIniValue(ini, section, "VypisDokladu", "?"), "NE");
    for (const char* key : {"VypisZemeDicPlneni", "VypisZemeDic", "VypisZeme", "VypisCelkem"})
      EXPECT_EQ(common::ReadIniValue(ini, section, key, "?"), "ANO") << section << " " << key;
  }
  TEuGoodsOptions o;
  o.documents = true;
  o.country = false;
  SaveEuGoodsOptions(egkDeliveries, o);
  const TEuGoodsOptions back = LoadEuGoodsOptions(egkDeliveries);
  EXPECT_TRUE(back.documents);
  EXPECT_FALSE(back.country);
  // Each list has its own section, so switching documents on for deliveries must leave the choice
  // of acquisitions at NE.
  EXPECT_FALSE(LoadEuGoodsOptions(egkAcquisitions).documents);
}

TEST(EcSalesValue, WholeUnitsUpWhenTheFirstDecimalIsNotZero) {
  // The second decimal is ignored: 1000.40 has a 4 in the first place and goes up to 1001, while
  // 1000.05 and 0.09 have a 0 there and lose their decimals. Negative values move away from zero,
  // -2.5 to -3.
  const std::pair<double, double> cases[] = {{1000.40, 1001}, {1000.05, 1000}, {1000.95, 1001},
                                             {7, 7},          {-2.5, -3},      {0.09, 0}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(RoundEcSalesValue(value), expected) << value;
}

class EcSalesListTest : public EuGoodsTest {
 protected:
  // Writes a one-page form whose header section is the given body, prints it through the module
  // and returns the raw bytes of the output. Form and output keep fixed names, so a second call in
  // one test replaces the earlier form.
  std::string Print(TEcSalesListPrint& module, const std::string& body) {
    const std::string forms = Native(shell::GetFormsFolder());
    std::filesystem::create_directories(forms);
    std::ofstream(forms + "/PRN-DPHS.F01", std::ios::binary) << "Fixture\r\n[ZAHLAVI]\r\n" << body << "[KONEC]\r\n";
    const std::string out = Native(shell::GetListFolder() + "OUT.LST");
    print::TFormList list{{"PRN-DPHS.F01"}};
    print::PrintWithForm(false, shell::GetFormsFolder() + "PRN-DPHS", list, out, module, false, 1, false);
    return Read(out);
  }
};

TEST_F(EcSalesListTest, TwoInvoicesToOneCustomerMakeOneRowAndTheHeaderComesFromTheLastData) {
  const auto a = Issued("50", "DE999", 1), b = Issued("51", "DE999", 1);
  // The lines have different kinds, 8 and 13, yet fall into one row because the customer is the
  // same: 600.40 + 400 = 1000.40, rounded up to 1001.
  StoreIssued({a, b}, {Line(a, 1, 8, 600.40, "A"), Line(b, 1, 13, 400, "B")});
  common::TIniFile ini;
  common::LoadIniFile(ini, VatReturnSettingsFileName());
  // The DIC field of the form is expected to show this value, so it is saved before the module
  // exists.
  common::WriteIniValue(ini, "PosledniUdaje", "gDic", "CZ12345678");
  common::SaveIniFile(ini);
  TEcSalesListPrint module;
  // Each field's room is its name and the blanks after it.
  const std::string out = Print(module,
                                "A<@R01S5         >\r\nB<@R01S4 >\r\nC<@KC >\r\nD<@DIC        >\r\nE<@R41S1 >\r\n"
                                "F<@R01S1 >\r\nG<@R01S2 >\r\nH<@R01S3 >\r\n");
  ASSERT_EQ(module.Rows().size(), 1u);
  EXPECT_EQ(module.Rows()[0].documents, 2);
  EXPECT_EQ(module.Rows()[0].value, 1001);
  // Row 41 lies past the forty rows of the list and prints as blanks instead of leaving its field
  // name in the text.
  EXPECT_NE(out.find("A<      1001     >\r\nB<   2   >\r\nC< 1  >\r\nD<CZ12345678  >\r\nE<       >\r\n"
                     "F<DE     >\r\nG<999    >\r\nH<0      >\r\n"),
            std::string::npos)
      << out;
  std::string ho, r15;
  EXPECT_TRUE(module.Variable("HO", 1, "", ho));
  EXPECT_TRUE(module.Variable("R01S5", 0, "", r15));
  EXPECT_EQ(ho, r15);
  // The starting x proves that a known name without a value clears the result; an unknown name
  // such as NECO is told apart by the false return.
  std::string missing = "x";
  EXPECT_TRUE(module.Variable("PJMENO", 0, "", missing));
  EXPECT_EQ(missing, "");
  EXPECT_FALSE(module.Variable("NECO", 0, "", missing));
  EXPECT_TRUE(warnings.empty());
}

// The quarter that the EU entry date (1 May 2004) splits: the list of a
// period before it takes the months before it, one from it on the months
// from it on.
TEST_F(EcSalesListTest, AQuarterSplitByTheEuEntryTakesTheSideOfTheCurrentPeriod) {
  SetPeriod("05-04");
  auto april = Issued("70", "DE400", 1), june = Issued("71", "DE600", 1);
  april.OBDOBI = "04-04";
  april.DENPOVIN = D(15, 4, 2004);
  june.OBDOBI = "06-04";
  june.DENPOVIN = D(15, 6, 2004);
  StoreIssued({april, june}, {Line(april, 1, 8, 10, "A"), Line(june, 1, 8, 20, "B")});
  const struct {
    const char* period;
    // The expected id is without its country letters. One row per period also shows that the other
    // side's invoice is left out, not merely sorted behind.
    const char* vatId;
  } cases[] = {{"04-04", "400"}, {"05-04", "600"}, {"06-04", "600"}};
  for (const auto& c : cases) {
    SetPeriod(c.period);
    TEcSalesListPrint module;
    Print(module, "A<@R01S2>\r\n");
    ASSERT_EQ(module.Rows().size(), 1u) << c.period;
    EXPECT_EQ(module.Rows()[0].vatId, c.vatId) << c.period;
  }
}

TEST_F(EcSalesListTest, FortyGroupsFitTheFortyFirstBringsTheWarning) {
  for (int customers : {40, 41}) {
    std::vector<trade::TTradeDocumentHeader> headers;
    std::vector<invoices::TDocumentLine> lines;
    for (int i = 0; i < customers; ++i) {
      // The numbers run from 40000 and then from 41000, so no invoice of the second round repeats
      // a key of the first.
      const std::string number = std::to_string(1000 * customers + i);
      // The ids start again at AT100 in the second round, so AT140 is the one new customer there
      // and makes the forty-first group.
      const std::string id = "AT" + std::to_string(100 + i);
      headers.push_back(Issued(number.c_str(), id.c_str(), 1));
      lines.push_back(Line(headers.back(), 1, 8, 10, "X"));
    }
    StoreIssued(headers, lines);
    warnings.clear();
    TEcSalesListPrint module;
    Print(module, "A<@R40S2>\r\n");
    // The forty-first group is dropped with one warning and the rows stay at 40; exactly 40 groups
    // pass without a warning.
    EXPECT_EQ(module.Rows().size(), 40u) << customers;
    EXPECT_EQ(warnings.size(), customers == 40 ? 0u : 1u) << customers;
    // The second round adds 41 customers to the first 40.
    if (customers == 41) {
      EXPECT_NE(warnings[0].find("maximálně 40 řádků"_kam), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace orb::vat::test
