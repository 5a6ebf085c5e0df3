// Set-up of the catalogue tests: a private folder that is the program
// folder too (the dimension captions come from its own global register),
// the record engine, the generator's work folders, and the two
// received-invoice files opened there.
#pragma once
#include <gtest/gtest.h>

#include "base/halt.h"
#include "codelists/core/dimension_texts.h"
#include "invoices/core/received_invoice.h"
#include "print/core/report_gen.h"
#include "print/print_util.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "records/shell/paths.h"

namespace orb::catalogues::testing {

class TCataloguesTest : public print::testing::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    SetHaltThrows(true);
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(recfile::nkNone, 32), 8);
    shell::SetProgramDirectoryOverride(dir.path());
    print::TReportGenHooks& h = print::ReportGenHooks();
    h.TempFolder.Set([this] { return dir.path() + "/"; });
    h.ReportGenFolder.Set([this] { return dir.path() + "/"; });
    h.ProgramFolder.Set([this] { return dir.path(); });
    invoices::OpenReceivedInvoiceFiles(Path("DOFAKTUH"), Path("DOFAKTUR"));
  }
  void TearDown() override {
    if (invoices::AreReceivedInvoiceFilesOpen()) invoices::CloseReceivedInvoiceFiles();
    print::ResetReportGenHooks();
    codelists::FreeDimensionTexts();
    shell::SetProgramDirectoryOverride("");
    PrintFixture::TearDown();
  }
};

}  // namespace orb::catalogues::testing
