// Printing documents: the values of the form variables for an income and
// an expense document, with the group-0 VAT added or left out, a home
// document's currency fields, a line that does not exist, the exchange
// postings by side and kind, and one document through a small form.
#include <filesystem>

#include "ledger/core/document_currency.h"
#include "ledger/screens/document_print.h"
#include "ledger/documents_fixture.h"
#include "print/core/form_interp.h"
#include "print/screens/print_choice_screen.h"
#include "print/core/print_form.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "print/print_util.h"
#include "common/number_text.h"

namespace orb::ledger::test {
namespace {

std::string Amount(double v) { return common::FormatRealByPicture("", "###.###.###,##", v); }

class DocumentPrintTest : public TDocumentsTest {
 protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    OpenPair();
    TAccountingDocumentHeader h = Header(7, "15", 1234.05, 0, 2);
    h.ZDPH_SS_0 = 10.0;
    h.HDPH_SS_0 = 1.0;
    h.ZAKL_DPH_5 = 100.0;
    h.DPH_5 = 12.0;
    h.ZDPH_SS_1 = 1000.0;
    h.HDPH_SS_1 = 120.0;
    h.ZAKL_DPH_0 = 1.05;
    AddDocument(h, {1000.0, 234.05});
    income = h;
    expense = Header(8, "16", 0, 12.5, 1);
    AddDocument(expense, {12.5});
  }
  void TearDown() override {
    shell::ResetGlobalSettings();
    TDocumentsTest::TearDown();
  }
  // The record number of a document's header.
  static int32_t RecordOf(const TAccountingDocumentHeader& h) {
    TAccountingDocumentHeader probe = h;
    int32_t n = 0;
    EXPECT_TRUE(recfile::ReadRecordByKeyRef(DocumentWorkArea().HeaderFile, Bytes(probe), 3, n));
    return n;
  }
  static std::string Var(std::string_view name, int16_t line = 0, std::string_view picture = "") {
    std::string v;
    EXPECT_TRUE(GetDocumentPrintVariable(name, line, picture, v));
    return v;
  }
  TAccountingDocumentHeader income{}, expense{};
};

TEST_F(DocumentPrintTest, VariablesOfAnIncomeAndAnExpenseDocument) {
  int32_t lines = 0;
  ASSERT_TRUE(ReadDocumentForPrint(RecordOf(income), lines));
  EXPECT_EQ(lines, 2);
  struct Row {
    const char* name;
    std::string want;
  };
  for (const auto& [pridat, za, zak, xa] :
       {std::tuple{"1", 1110.0, 1111.05, 133.0}, std::tuple{"0", 1100.0, 1101.05, 132.0}}) {
    SCOPED_TRACE(pridat);
    shell::GlobalSettings().Values["DPH/PridatDphBezOdpoctu"] = pridat;
    const Row rows[] = {
        {"@TYPDOKL", std::string("Příjmový"_kam)},
        {"@TOKPENEZ", std::string(" Přijato od"_kam)},
        {"@DOKLAD", "15    "},
        {"@DPHZA", Amount(za)},
        {"@CELKZAK", Amount(zak)},
        {"@CELKDPH", Amount(xa)},
        {"@DPHZA0", Amount(10.0)},  // group 0 on its own is always printed
        {"@RAD", "    Dal"},
        {"@HLA", std::string("Má dáti"_kam)},
        {"@CCASTKA", Amount(1234.05)},
        {"@H", "05"},
        {"@UCETX1", "     0"},
        {"@MENAR", Amount(0)},
        {"@MENAX", Amount(0)},
        {"@NEZNAMA", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(Var(r.name), r.want) << r.name;
  }
  EXPECT_EQ(Var("@TYPDOKL", 0, "Prijem,Vydej"), "Prijem");
  // The lines: the second one is read by its key, a missing one is empty.
  EXPECT_EQ(common::TrimText(Var("@CASTKAS", 2)), common::TrimText(Amount(234.05)));
  std::string v = "x";
  EXPECT_FALSE(GetDocumentPrintVariable("@RTXT", 3, "", v));
  EXPECT_EQ(v, "");

  ASSERT_TRUE(ReadDocumentForPrint(RecordOf(expense), lines));
  EXPECT_EQ(Var("@TYPDOKL"), std::string("Výdajový"_kam));
  EXPECT_EQ(Var("@TYPDOKL", 0, "Prijem,Vydej"), "Vydej");
  EXPECT_EQ(Var("@TOKPENEZ"), std::string("Vydáno komu"_kam));
  EXPECT_EQ(Var("@HLA"), "    Dal");
  EXPECT_EQ(Var("@H"), "50");
  EXPECT_EQ(HundredthsText(-12.50), "-50");
  EXPECT_EQ(HundredthsText(12.05), "05");
}

TEST_F(DocumentPrintTest, ExchangePostingsBySideAndKind) {
  shell::InstallationRecord().SuAuKurzovniPrevod = "395000";
  TAccountingDocumentHeader h = income;
  h.KRSUAUZISK = "663000";
  h.KRSUAUZTRA = "563000";
  TExchangePrintPostings p;
  BuildExchangePrintPostings(p, h);  // no difference: blanks and zero
  EXPECT_EQ(p.md1, "      ");
  EXPECT_DOUBLE_EQ(p.amount1, 0.0);

  // EUR 10.00 of an invoice at 24 (240.00) paid at 25, valued at the
  // document's rate: 25 (250.00) or 23 (230.00) gives a difference of 10,
  // a gain where a payment received is worth more or one paid out less.
  h.KURZMENY1 = 24.0;
  h.KURZMENY2 = 25.0;
  h.HODNMENY2 = 10.0;
  h.MENAMD = 10.0;
  struct Case {
    uint8_t side, kind;
    const char *md1, *dal1;
    double amount2;
    const char *md2, *dal2;
  };
  const Case cases[] = {{1, 1, "518000", "663000", 0, "      ", "      "},
                        {1, 2, "563000", "395000", -10, "518000", "395000"},
                        {0, 1, "395000", "663000", -10, "395000", "518000"},
                        {0, 2, "563000", "518000", 0, "      ", "      "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.side) * 10 + c.kind);
    // The side is the document's (the work area's header while it is
    // allocated).
    h.KC_MADATI = c.side == 0 ? 10.0 : 0.0;
    h.KC_DAL = c.side == 1 ? 10.0 : 0.0;
    if (IsDocumentWorkAreaAllocated()) DocumentWorkArea().Header = h;
    h.KURZMENY3 = (c.kind == 1) == (c.side == 0) ? 25.0 : 23.0;
    BuildExchangePrintPostings(p, h);
    EXPECT_DOUBLE_EQ(p.amount1, 10.0);
    EXPECT_EQ(p.md1, c.md1);
    EXPECT_EQ(p.dal1, c.dal1);
    EXPECT_DOUBLE_EQ(p.amount2, c.amount2);
    EXPECT_EQ(p.md2, c.md2);
    EXPECT_EQ(p.dal2, c.dal2);
  }
}

// One document through a small form: each field takes its value padded to
// the width of its name in the form.
TEST_F(DocumentPrintTest, OneDocumentThroughASmallFormGivesTheGoldenPage) {
  std::filesystem::create_directories(dir.path() + "/forms");
  shell::Naming().Folders.InsPathFrm = dir.path() + "/forms";
  shell::Naming().Folders.InsPathPrn = dir.path();
  print::testing::WriteWholeFile(dir.path() + "/forms/PRN-PDOK.F01",
                                 "Pokladni doklad\r\n[ZAHLAVI]\r\n@TYPDOKL c.@DOKLAD\r\n[RADEK]\r\n@RTXT\r\n"
                                 "[PATA]\r\nHalere @H\r\n");
  TDocumentPrintModule module;
  print::TFormList forms{{"PRN-PDOK.F01"}};
  print::PrintWithForm(false, dir.path() + "/forms/PRN-PDOK", forms, dir.path() + "/OUT.LST", module, true,
                       RecordOf(income), false);
  shell::Naming().Folders = {};
  // A text longer than its field prints whole, as stored (35 characters).
  const std::string text = std::string("Papír A4"_kam) + std::string(27, ' ') + "\r\n";
  const std::string want = std::string("Příjmový c.15     \r\n"_kam) + text + text + "Halere 05\r\n";
  EXPECT_EQ(orb::testing::ReadWholeFile(dir.path() + "/OUT.LST"), want);
}

}  // namespace
}  // namespace orb::ledger::test
