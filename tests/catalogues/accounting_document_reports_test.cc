// The accounting-document catalogue over the period's document files: the
// CZK and foreign amounts on the sides whose header totals are set, the
// conditions on those totals and the reset bounds, documents without lines,
// groups of 40-character addresses, the payment text's short sort key, and
// the rates' average on sum lines.
#include "catalogues/core/accounting_document_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "catalogues/catalogues_fixture.h"
#include "catalogues/core/column_kinds.h"
#include "common/number_text.h"
#include "ledger/core/accounting_documents.h"
#include "print/core/report_gen.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"

namespace orb::catalogues {
namespace {

using ledger::TAccountingDocumentHeader;
using ledger::TAccountingDocumentLine;

enum : uint8_t {
  sDocument = 1,
  sPaymentText = 7,
  sMd = 10,
  sDal = 11,
  sContraAccount = 12,
  sForeignMd = 23,
  sForeignDal = 24,
  sCurrency = 25,
  sRate1 = 26,
  sAddress = 32,
};

class AccountingDocumentReportsTest : public testing::TReportRunTest {
 protected:
  void SetUp() override {
    TReportRunTest::SetUp();
    ASSERT_EQ(ledger::OpenAccountingDocumentFilesIn(dir.path()), 0);
    BeginAccountingDocumentCatalogue();
    print::ResetReportGenerator();
    RegisterAccountingDocumentColumns();
    FillAccountingDocumentJob(ledger::DocumentWorkArea().HeaderFile, ledger::DocumentWorkArea().LineFile);
  }
  void TearDown() override {
    EndAccountingDocumentCatalogue();
    ledger::CloseAccountingDocumentFiles();
    TReportRunTest::TearDown();
  }

  static TAccountingDocumentHeader Document(int internal, std::string_view number, double md, double dal = 0) {
    TAccountingDocumentHeader h{};
    h.CISLOVETY = common::RightAlignNumber(std::to_string(internal), 6);
    h.DOKLAD = common::RightAlignNumber(number, 6);
    h.KC_MADATI = TReal48(md);
    h.KC_DAL = TReal48(dal);
    h.KODMENY = "CZK";
    return h;
  }
  // The document with its lines (their amounts; contra accounts 501, 502, ...).
  void Store(TAccountingDocumentHeader h, const std::vector<double>& lines) {
    h.POCETRADKU = uint8_t(lines.size());
    ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::DocumentWorkArea().HeaderFile, ledger::Bytes(h)));
    for (size_t i = 0; i < lines.size(); ++i) {
      TAccountingDocumentLine l{};
      l.RADEKCISLO = ledger::DocumentLineKey(h.CISLOVETY.view(), int(i + 1));
      l.SUAUS = "50" + std::to_string(i + 1);
      l.CASTKA = TReal48(lines[i]);
      l.HODNMENY = TReal48(lines[i] / 25);
      ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::DocumentWorkArea().LineFile, ledger::Bytes(l)));
    }
    recfile::ResetEngineStatus();
  }
};

TEST_F(AccountingDocumentReportsTest, ALineShowsItsAmountOnTheSidesWhoseHeaderTotalIsSet) {
  AccountingCatalogueLine().CASTKA = TReal48(150.0);
  AccountingCatalogueLine().HODNMENY = TReal48(6.0);
  struct Case {
    const char* what;
    double md, dal, foreignMd, foreignDal;
    std::string md10, dal11, md23, dal24;
  } cases[] = {
      {"both totals set", 150, 150, 6, 6, "       150,00 ", "       150,00 ", "         6,00 ", "         6,00 "},
      {"both totals zero", 0, 0, 0, 0, "         0,00 ", "         0,00 ", "         0,00 ", "         0,00 "},
      {"MD only", 1500, 0, 60, 0, "       150,00 ", "         0,00 ", "         6,00 ", "         0,00 "},
      {"DAL only", 0, 1500, 0, 60, "         0,00 ", "       150,00 ", "         0,00 ", "         6,00 "},
  };
  for (const Case& c : cases) {
    TAccountingDocumentHeader& h = AccountingCatalogueHeader();
    h.KC_MADATI = TReal48(c.md);
    h.KC_DAL = TReal48(c.dal);
    h.MENAMD = TReal48(c.foreignMd);
    h.MENADAL = TReal48(c.foreignDal);
    EXPECT_EQ(print::CallColumn(sMd, print::crText), c.md10) << c.what;
    EXPECT_EQ(print::CallColumn(sDal, print::crText), c.dal11) << c.what;
    EXPECT_EQ(print::CallColumn(sForeignMd, print::crText), c.md23) << c.what;
    EXPECT_EQ(print::CallColumn(sForeignDal, print::crText), c.dal24) << c.what;
  }
}

// Five documents: 1 (MD 1500, lines 100 and 5000), 2 (MD 2500, a line of
// 1500), one numbered 0 (MD 1200), 4 (MD 10000000) and 5 (MD 1000, no lines).
TEST_F(AccountingDocumentReportsTest, ConditionsOnTheHeaderTotalsAndTheResetBounds) {
  Store(Document(1, "1", 1500), {100, 5000});
  Store(Document(2, "2", 2500), {1500});
  Store(Document(3, "0", 1200), {300});
  Store(Document(4, "4", 10000000), {7});
  Store(Document(5, "5", 1000), {});
  const std::vector<uint8_t> contents = {sDocument, sMd}, sort = {sDocument, sContraAccount};
  // The reset bounds: the document numbered 0 and the MD total above
  // 9999999 are left out; the document without lines gives no record.
  EXPECT_EQ(Body(Definition(kAccountingDocumentReportCode, contents, sort, {}, {sDocument, sMd})),
            (std::vector<std::string>{"     1        100,00 ", "     1      5.000,00 ", "     2      1.500,00 ",
                                      "=========== 6.600,00 "}));
  // MD total from 1000 to 2000: every line of those documents, whatever
  // their own amounts.
  auto thousandToTwo = [] {
    TColumnBounds& b = CurrentCatalogue()->bounds[sMd];
    b.realFrom = TReal48(1000.0);
    b.realTo = TReal48(2000.0);
  };
  EXPECT_EQ(Body(Definition(kAccountingDocumentReportCode, contents, sort, {}, {sMd}), thousandToTwo),
            (std::vector<std::string>{"     0        300,00 ", "     1        100,00 ", "     1      5.000,00 ",
                                      "=========== 5.400,00 "}));
}

TEST_F(AccountingDocumentReportsTest, AddressGroupsKeepTheirFortyCharacters) {
  const std::string common35(35, 'A');
  for (int i = 0; i < 2; ++i) {
    TAccountingDocumentHeader h = Document(i + 1, std::to_string(i + 1), 100);
    h.ADRESA = common35 + (i == 0 ? "11111" : "22222");
    Store(h, {10, 20});
  }
  const std::vector<std::string> body =
      Body(Definition(kAccountingDocumentReportCode, {sAddress, sMd}, {sAddress, sContraAccount}, {sAddress}));
  const std::string first = common35 + "11111 ", second = common35 + "22222 ";
  EXPECT_EQ(body, (std::vector<std::string>{first + "        10,00 ", first + "        20,00 ",
                                            common35 + "11111#" + "------- 30,00 ", second + "        10,00 ",
                                            second + "        20,00 ", common35 + "22222#" + "------- 30,00 ",
                                            std::string(41, '=') + "======= 60,00 "}));
}

TEST_F(AccountingDocumentReportsTest, ThePaymentTextSortsByItsFirstSixCharacters) {
  const char* texts[] = {"NAKUP Z", "NAKUP A", "ALFA"};
  for (int i = 0; i < 3; ++i) {
    TAccountingDocumentHeader h = Document(i + 1, std::to_string(i + 1), 100);
    h.TEXTPLATBY = texts[i];
    Store(h, {10});
  }
  // Documents 1 and 2 share the key "NAKUP ": the document number orders them.
  const std::vector<std::string> body =
      Body(Definition(kAccountingDocumentReportCode, {sDocument, sPaymentText}, {sPaymentText, sDocument}));
  ASSERT_EQ(body.size(), 4u);
  EXPECT_EQ(body[0].substr(0, 12), "     3 ALFA ");
  EXPECT_EQ(body[1].substr(0, 15), "     1 NAKUP Z ");
  EXPECT_EQ(body[2].substr(0, 15), "     2 NAKUP A ");
}

// The sum line of a rate shows the mean of its group, the total line the
// mean of every printed line; " p" marks the mean where the picture leaves
// two blanks in front of the number.
TEST_F(AccountingDocumentReportsTest, TheRateColumnsSumLinesShowTheMeans) {
  const struct {
    const char* currency;
    double rate;
  } documents[] = {{"EUR", 25}, {"EUR", 26}, {"EUR", 27}, {"USD", 5}, {"USD", 6}, {"USD", 7}};
  int n = 0;
  for (const auto& d : documents) {
    ++n;
    TAccountingDocumentHeader h = Document(n, std::to_string(n), 100);
    h.KODMENY = d.currency;
    h.KURZMENY1 = TReal48(d.rate);
    Store(h, {10});
  }
  const std::vector<std::string> body =
      Body(Definition(kAccountingDocumentReportCode, {sCurrency, sRate1}, {sCurrency, sDocument}, {sCurrency}));
  EXPECT_EQ(body, (std::vector<std::string>{"EUR  25.00000000 ", "EUR  26.00000000 ", "EUR  27.00000000 ",
                                            "EUR# 26.00000000 ", "USD   5.00000000 ", "USD   6.00000000 ",
                                            "USD   7.00000000 ", "USD# p6.00000000 ", "==== 16.00000000 "}));
}

}  // namespace
}  // namespace orb::catalogues
