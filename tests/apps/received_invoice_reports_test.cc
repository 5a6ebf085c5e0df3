// The received-invoice reports in the real program, headless: command 10
// opens the definition list of the header report, Enter takes a stored
// definition, its conditions screen prints with F2 into the list folder's
// file named after the received-invoice header file with the period's list
// extension, the viewer is given that file, and Esc leaves the list.
#include <gtest/gtest.h>

#include <string>

#include "base/kamenicky.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "invoices/core/received_invoice.h"
#include "platform/keys.h"
#include "print/core/report_def.h"
#include "print/core/report_gen.h"
#include "print/core/viewer.h"
#include "program_fixture.h"
#include "unit_files.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"

namespace orb::testing {
namespace {

class ReceivedInvoiceReportsProgramTest : public TProgramTest {
 protected:
  void TearDown() override {
    shell::ResetMenuTree();
    TProgramTest::TearDown();
  }
  static void StoreInvoice(std::string_view number, std::string_view supplier, double amount) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = number;
    h.VARSYMB = number;
    h.OBDOBI = common::FirstPeriodOfYear();
    h.NAZEDODA = supplier;
    h.FAKTKCS = TReal48(amount);
    h.DENSPLAT = common::WorkingDate();
    invoices::NormalizeReceivedInvoiceHeader(h);
    EXPECT_TRUE(recfile::AddRecordWithKeys(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h)));
    recfile::ResetEngineStatus();
  }
};

TEST_F(ReceivedInvoiceReportsProgramTest, CommandTenPrintsAStoredDefinitionIntoTheListFolder) {
  std::string report, output, viewed;
  const int code = Run([&] {
    invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                       shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
    StoreInvoice("17", "Dodavatel A", 1500);
    StoreInvoice("18", "Dodavatel B", 250.5);
    invoices::CloseReceivedInvoiceFiles();
    // A header-report definition: invoice number, supplier and amount,
    // sorted by the number, with the period among its conditions.
    recfile::PRecordFile file = nullptr;
    ASSERT_TRUE(print::OpenReportDefinitionFile(file, shell::ProgramDirectory(), print::kDefinitionFileName, 0));
    print::TReportDefinition d = print::NewReportDefinition(7, 0);
    d.Name = "Faktury";
    d.Options.Condensed = 0;
    d.Options.EmphasizedSubtotal = 0;
    const uint8_t contents[] = {2, 25, 5};
    for (size_t i = 0; i < sizeof contents; ++i) d.Lists[print::rlContents][i] = contents[i];
    d.Lists[print::rlSortKey][0] = 2;
    d.Lists[print::rlConditions][0] = 1;
    print::SetReportListCounts(d);
    ASSERT_TRUE(print::AddReportDefinition(file, d));
    print::CloseReportDefinitionFile(file);
    WriteUnitFile(shell::GetFormsFolder() + "SESTAVA.F01", "Sestava\r\n@NADPIS\r\n!\r\n!\r\n");
    output = shell::GetListFolder() +
             shell::FileNamePart(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode)) +
             shell::GetPeriodListExt();
    // The list, the conditions screen with the period (F2 prints), the list
    // again. The conditions screen flushes the keyboard when it is left: the
    // list's key comes after the user waited (each look for a key without
    // waiting takes one pause); the viewer is told the file.
    con.Keys({platform::kKeyEnter, platform::KeyF(2)});
    for (int i = 0; i < 8; ++i) con.Pause(10);
    con.Key(platform::kKeyEsc);
    print::ViewerScreen().Show.Set([&viewed](std::string_view name) { viewed = name; });
    shell::CommandDispatcher(10);
    report = ReadUnitFile(output);
    EXPECT_EQ(con.Pending(), 0u);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(shell::FileNamePart(output).substr(0, 8), "DOFAKTUH");
  EXPECT_EQ(viewed, output);
  const std::string title = std::string(21, ' ') + "Faktury";
  EXPECT_EQ(report.substr(0, title.size() + 2), title + "\r\n") << report;
  EXPECT_NE(report.find(std::string(" H-FAKTURA NÁZEV DODAVATELE 1         FAKTUR.ČÁSTKA "_kam)), std::string::npos)
      << report;
  EXPECT_NE(report.find("        17 Dodavatel A                      1500.00 \r\n"
                        "        18 Dodavatel B                       250.50 \r\n"),
            std::string::npos)
      << report;
}

}  // namespace
}  // namespace orb::testing
