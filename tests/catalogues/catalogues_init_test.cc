// The catalogues' start-up: the received-invoice print forms of output
// kinds 4 and 5 run the header or the line report over the marked
// invoices, the bank-document forms the payment report over the open bank
// files; another module's form keeps the generator's notice; the
// accounting-document report opens and closes its files; the definition
// exchange offers the four sources.
#include "catalogues/screens/catalogues_init.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/core/bank_documents.h"
#include "catalogues/core/accounting_document_reports.h"
#include "catalogues/core/bank_payment_reports.h"
#include "catalogues/core/column_kinds.h"
#include "ledger/core/accounting_documents.h"
#include "common/number_text.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "catalogues/core/received_invoices.h"
#include "print/core/print_choice.h"
#include "print/core/report_gen.h"
#include "catalogues/catalogues_fixture.h"
#include "print/screens/report_def_list.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "shell/main/dispatcher.h"
#include "stock/screens/stock_report_hooks.h"

namespace orb::catalogues {
namespace {

class CataloguesInitTest : public testing::TCataloguesTest {
 protected:
  void SetUp() override {
    TCataloguesTest::SetUp();
    print::ClearReportCatalogues();
    InitCatalogues();
    print::TReportGenHooks& h = print::ReportGenHooks();
    // The definition list: what the running catalogue offers, then leave.
    h.DefinitionList.Set([this](std::string_view title) {
      listed.push_back({print::ReportGen().ReportSourceCode, print::ReportJob().AccessActionNumber,
                        print::ReportGenHooks().MarkedRecords(), std::string(title),
                        print::ReportJob().OutputFileName});
      return false;
    });
  }
  void TearDown() override {
    print::ResetPrintChoiceState();
    print::ClearReportCatalogues();
    EndCatalogue();
    TCataloguesTest::TearDown();
  }
  struct TListed {
    uint8_t code;
    uint16_t command;
    std::vector<int32_t> marks;
    std::string title;
    std::string output;
  };
  std::vector<TListed> listed;
};

TEST_F(CataloguesInitTest, ReceivedInvoiceFormsRunTheirReportAndOtherFormsGetTheNotice) {
  ASSERT_TRUE(RunFormReportGenerator(print::okGenHeaders, "/data/FRM/prn-dofa.f02"));
  ASSERT_TRUE(print::ReportGeneratorHook(print::okGenLines, "PRN-DOFA.F01"));
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].code, kReceivedHeaderReportCode);
  EXPECT_EQ(listed[0].command, kReceivedHeaderCommand);
  EXPECT_EQ(listed[0].title, std::string(" Přijaté faktury "_kam));
  EXPECT_EQ(listed[1].code, kReceivedLineReportCode);
  EXPECT_EQ(listed[1].command, kReceivedLineCommand);
  EXPECT_EQ(CurrentCatalogue(), nullptr) << "the work area lives for one launcher call";

  EXPECT_FALSE(print::ReportGeneratorHook(print::okGenHeaders, "PRN-FAKT.F01"));
  EXPECT_EQ(listed.size(), 2u);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(), std::string("Generátor sestav není v této verzi programu k dispozici."_kam));
}

TEST_F(CataloguesInitTest, TheGeneratorTakesTheMarksOfTheRunningCatalogue) {
  EXPECT_TRUE(print::ReportGenHooks().MarkedRecords().empty()) << "no catalogue runs";
  RunReceivedInvoiceReport(true, invoices::ReceivedInvoiceFiles().Header, invoices::ReceivedInvoiceFiles().Lines, [] {
    return std::vector<int32_t>{4, 2};
  });
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].marks, (std::vector<int32_t>{4, 2}));
}

// Both kinds of the bank-document forms run the payment report over the
// bank files, which stay open for the print; without them the program ends
// with 502.
TEST_F(CataloguesInitTest, BankFormsRunThePaymentReportOverTheOpenBankFiles) {
  // The halt's exit chain ends the record engine: no file is left open
  // for it, and the engine starts again after it.
  invoices::CloseReceivedInvoiceFiles();
  try {
    RunFormReportGenerator(print::okGenLines, "PRN-BANK.F01");
    FAIL() << "the bank files are not open";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 502);
  }
  EXPECT_TRUE(listed.empty());
  recfile::ResetEngineState();
  ASSERT_GE(recfile::EngineInit(recfile::nkNone, 32), 8);
  ASSERT_TRUE(bank::OpenBankDocumentFilesIn(dir.path()));
  for (print::TOutputKind kind : {print::okGenHeaders, print::okGenLines})
    EXPECT_TRUE(print::ReportGeneratorHook(kind, "PRN-BANK.F01"));
  ASSERT_EQ(listed.size(), 2u);
  for (const TListed& l : listed) {
    EXPECT_EQ(l.code, kBankPaymentReportCode);
    EXPECT_EQ(l.command, kBankPaymentCommand);
    EXPECT_EQ(l.title, std::string(" Úhrady banky "_kam));
    EXPECT_EQ(l.output, shell::GetListFolder() + shell::FileNamePart(shell::GetFileName(bank::kBankHeaderFileCode)) +
                            shell::GetPeriodListExt());
  }
  EXPECT_TRUE(bank::BankDocumentFilesOpen()) << "the caller closes them";
  // Statements marked in their list: the report runs over those.
  for (int i = 1; i <= 3; ++i) {
    bank::TBankDocumentHeader h{};
    h.DOKLAD = common::RightAlignNumber(std::to_string(i), 6);
    ASSERT_TRUE(recfile::AddRecordWithKeys(bank::GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h)));
  }
  recfile::OpenSelectionFile();
  for (int32_t n : {3, 1})
    recfile::ToggleRecordMark(bank::GetBankContext().HeaderFile, n, recfile::SelectionState.Selection);
  EXPECT_TRUE(print::ReportGeneratorHook(print::okGenHeaders, "PRN-BANK.F01"));
  recfile::CloseSelectionFile();
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[2].marks, (std::vector<int32_t>{3, 1}));
  bank::CloseBankDocumentFiles();
}

TEST_F(CataloguesInitTest, TheAccountingDocumentReportOpensAndClosesItsFiles) {
  RunAccountingDocumentReport();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].code, kAccountingDocumentReportCode);
  EXPECT_EQ(listed[0].command, kAccountingDocumentCommand);
  EXPECT_EQ(listed[0].title, std::string(" Účetní doklady "_kam));
  EXPECT_EQ(listed[0].output, shell::GetListFolder() +
                                  shell::FileNamePart(shell::GetFileName(ledger::kDocumentHeaderFileCode)) +
                                  shell::GetPeriodListExt());
  EXPECT_FALSE(ledger::IsDocumentWorkAreaAllocated());
  // Files the document module holds open stay open.
  ASSERT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
  RunAccountingDocumentReport();
  EXPECT_EQ(listed.size(), 2u);
  EXPECT_TRUE(ledger::IsDocumentWorkAreaAllocated());
  ledger::CloseAccountingDocumentFiles();
}

TEST_F(CataloguesInitTest, TheExchangeOffersEverySource) {
  const std::vector<print::TReportCatalogue>& c = print::ReportCatalogues();
  // The received invoices, the accounting documents, the bank payments, the
  // fourteen sources of the trade documents, then the small-asset state and
  // movements, the fixed-asset movements, the fixed-asset state, the stock
  // items and the stock movements.
  ASSERT_EQ(c.size(), 24u);
  EXPECT_EQ(c[0].name, std::string("Došlé Fa hlavičky"_kam));
  EXPECT_EQ(c[1].name, std::string("Došlé Fa řádky"_kam));
  EXPECT_EQ(c[2].name, std::string("Účetní doklady"_kam));
  EXPECT_EQ(c[3].name, std::string("Úhrady banky"_kam));
  print::ResetReportGenerator();
  c[1].registerColumns();
  // A new definition measures its columns over the buffers' upper bounds.
  EXPECT_EQ(print::CallColumn(2, print::crSortKey), "9999999999");
  EXPECT_EQ(print::CallColumn(45, print::crHeading), "P ");
  EXPECT_EQ(print::CallColumn(46, print::crHeading), "");
  c[2].registerColumns();
  EXPECT_EQ(print::CallColumn(1, print::crSortKey), "999999");
  EXPECT_EQ(print::CallColumn(45, print::crHeading), "      0-DPH-ZS ");
  EXPECT_EQ(print::CallColumn(46, print::crHeading), "");
  c[3].registerColumns();
  EXPECT_EQ(print::CallColumn(17, print::crHeading), "       KURZ CM ");
  EXPECT_EQ(print::CallColumn(18, print::crHeading), "");
  EXPECT_EQ(c[18].code, 27);
  c[18].registerColumns();
  EXPECT_EQ(print::CallColumn(16, print::crSortKey), recfile::RealKey(999999999.0));
  EXPECT_EQ(print::CallColumn(21, print::crHeading), "");
  EXPECT_EQ(c[19].code, 28);
  c[19].registerColumns();
  EXPECT_EQ(print::CallColumn(22, print::crSortKey), recfile::RealKey(999999999.99));
  EXPECT_EQ(print::CallColumn(27, print::crHeading), "");
  EXPECT_EQ(c[20].code, 26);
  c[20].registerColumns();
  EXPECT_EQ(print::CallColumn(63, print::crSortKey), "999999");
  EXPECT_EQ(print::CallColumn(64, print::crHeading), "");
  EXPECT_EQ(c[21].code, 25);
  c[21].registerColumns();
  EXPECT_EQ(print::CallColumn(2, print::crSortKey), "99999999");
  EXPECT_EQ(print::CallColumn(10, print::crSortKey), recfile::RealKey(999999999.0));
  EXPECT_EQ(print::CallColumn(93, print::crHeading), "");
  EXPECT_EQ(c[22].code, 15);
  c[22].registerColumns();
  EXPECT_EQ(print::CallColumn(23, print::crSortKey), recfile::RealKey(999999999.0));
  EXPECT_EQ(print::CallColumn(89, print::crHeading), "");
  EXPECT_EQ(c[23].code, 16);
  c[23].registerColumns();
  EXPECT_EQ(print::CallColumn(3, print::crSortKey), "999999");
  EXPECT_EQ(print::CallColumn(86, print::crHeading), "");
  print::FreeReportGenerator();
  EndCatalogue();
}

// The asset commands of the catalogues run their launchers over the files
// they open in the unit.
TEST_F(CataloguesInitTest, TheAssetReportCommandsRunTheirCatalogues) {
  for (uint16_t command : {258, 257, 214, 213}) {
    const shell::TCommandRoute* route = shell::FindCommandRoute(command);
    ASSERT_NE(route, nullptr) << command;
    ASSERT_TRUE(shell::ModuleEntryRegistered(route->entry)) << command;
    if (command == 214) RunFixedAssetMovementReport();
    else if (command == 213) RunFixedAssetStateReport();
    else RunSmallAssetReport(command);
  }
  struct Case {
    uint8_t code;
    uint16_t command;
    std::string title, output;
  } cases[] = {
      {28, 258, " Pohyb DKP ", "DM_GPOHY"},
      {27, 257, " Stav DKP ", "DM_GSTAV"},
      {26, 214, " Pohyb majetku ", "MA_GPOHY"},
      {25, 213, " Stav majetku ", "MA_GSTAV"},
  };
  ASSERT_EQ(listed.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(listed[i].code, cases[i].code);
    EXPECT_EQ(listed[i].command, cases[i].command);
    EXPECT_EQ(listed[i].title, cases[i].title);
    EXPECT_EQ(listed[i].output, shell::GetListFolder() + cases[i].output + shell::GetPeriodListExt());
  }
  EXPECT_EQ(CurrentCatalogue(), nullptr);
}

// F10 of the movement list and its form SK_POHYB run the movement
// catalogue, the stock-item list's print and the form SK_KARTY the
// stock-item catalogue, over the stock files the lists hold open.
TEST_F(CataloguesInitTest, TheStockListsAndTheirFormsRunTheStockCatalogues) {
  shell::Naming().UcetniObdobi = "03-24";
  stock::ResetStockItemFile();
  stock::ResetMovementFiles();
  stock::OpenStockItemFile();
  stock::OpenMovementHeaders();
  stock::OpenMovementLines();
  stock::StockMovementReportHook();
  EXPECT_TRUE(RunFormReportGenerator(print::okGenLines, "/data/FRM/sk_pohyb.f01"));
  stock::StockItemReportHook();
  EXPECT_TRUE(RunFormReportGenerator(print::okGenHeaders, "SK_KARTY.F02"));
  stock::CloseMovementLines();
  stock::CloseMovementHeaders();
  stock::CloseStockItemFile();
  struct Case {
    uint8_t code;
    uint16_t command;
    std::string title, output;
  } cases[] = {
      {16, 126, std::string(" Pohyb zásob "_kam), "POH"},
      {16, 126, std::string(" Pohyb zásob "_kam), "POH"},
      {15, 125, " Sklad ", "MAT"},
      {15, 125, " Sklad ", "MAT"},
  };
  ASSERT_EQ(listed.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(listed[i].code, cases[i].code) << i;
    EXPECT_EQ(listed[i].command, cases[i].command) << i;
    EXPECT_EQ(listed[i].title, cases[i].title) << i;
    EXPECT_EQ(listed[i].output, shell::GetListFolder() + cases[i].output + shell::GetPeriodListExt()) << i;
  }
  EXPECT_EQ(CurrentCatalogue(), nullptr);
  // Without the files nothing runs.
  stock::StockMovementReportHook();
  stock::StockItemReportHook();
  EXPECT_EQ(listed.size(), 4u);
}

}  // namespace
}  // namespace orb::catalogues
