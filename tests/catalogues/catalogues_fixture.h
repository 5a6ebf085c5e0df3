// Set-up of the catalogue tests: a private folder that is the program
// folder too (the dimension captions come from its own global register),
// the record engine, the generator's work folders, and the two
// received-invoice files opened there.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "recfile/marks.h"
#include "base/halt.h"
#include "print/core/header_form.h"
#include "print/core/report_def.h"
#include "codelists/core/dimension_texts.h"
#include "invoices/core/received_invoice.h"
#include "print/core/report_cond.h"
#include "print/core/report_gen.h"
#include "print/core/viewer.h"
#include "print/print_util.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "records/shell/paths.h"
#include "print/report_folders.h"

namespace orb::catalogues::testing {

class TCataloguesTest : public print::testing::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    SetHaltThrows(true);
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(recfile::nkNone, 32), 8);
    shell::SetProgramDirectoryOverride(dir.path());
    ::orb::print::testing::UseReportFolders(dir.path());
    invoices::OpenReceivedInvoiceFiles(Path("DOFAKTUH"), Path("DOFAKTUR"));
  }
  void TearDown() override {
    if (invoices::AreReceivedInvoiceFilesOpen()) invoices::CloseReceivedInvoiceFiles();
    print::ResetReportGenHooks();
    print::ViewerScreen().Show.Reset();
    ::orb::print::testing::ResetReportFolders();
    codelists::FreeDimensionTexts();
    shell::SetProgramDirectoryOverride("");
    recfile::ResetSelectionState();  // and the station's work folder, when empty
    PrintFixture::TearDown();
  }
};

// Reports printed through both passes of the generator, headless: no
// progress window, the viewer noted, the conditions step without its
// screen (the page frame SESTAVA.F01 with its variables, then the
// normalisation), the output REPORT.TXT of the folder.
class TReportRunTest : public TCataloguesTest {
 protected:
  void SetUp() override {
    TCataloguesTest::SetUp();
    print::ViewerScreen().Show.Set([this](std::string_view name) { viewed.emplace_back(name); });
    keptPrepare = print::ConditionsScreenHooks().Prepare;
    print::ConditionsScreenHooks().Prepare = [] {
      if (!print::ReadReportFormFile(1)) return false;
      print::ReportHeaderVariables("", "", "", "", "", "");
      print::ReportJob().PrepareRecordProc();
      return true;
    };
    shell::Naming().Folders.InsPathFrm = dir.path();
    print::testing::WriteWholeFile(Path("SESTAVA.F01"), "Faktury\r\nHLAVA @ST\r\n!\r\nPATA\r\n!\r\n");
  }
  void TearDown() override {
    print::EraseSortFile();
    print::GeneratorFreeWork();
    print::FreeReportGenerator();
    print::ConditionsScreenHooks().Prepare = keptPrepare;
    TCataloguesTest::TearDown();
  }
  std::function<bool()> keptPrepare;
  // A plain definition: no condensed or emphasised print, no subtotal of
  // single records.
  static print::TReportDefinition Definition(uint8_t code, std::vector<uint8_t> contents,
                                             std::vector<uint8_t> sortKey = {}, std::vector<uint8_t> sums = {},
                                             std::vector<uint8_t> conditions = {}) {
    print::TReportDefinition d = print::NewReportDefinition(code, 1);
    d.Options.Condensed = 0;
    d.Options.EmphasizedSubtotal = 0;
    d.Options.SingleSubtotal = 0;
    d.Options.MaxLineChars = 255;
    d.Options.MaxPageLines = 0;
    auto put = [&](print::TReportList list, const std::vector<uint8_t>& slots) {
      for (size_t i = 0; i < slots.size(); ++i) d.Lists[list][i] = slots[i];
    };
    put(print::rlContents, contents);
    put(print::rlSortKey, sortKey);
    put(print::rlRunningSums, sums);
    put(print::rlConditions, conditions);
    print::SetReportListCounts(d);
    return d;
  }
  // Both passes with the definition over the job the catalogue filled; the
  // conditions are set after the reset. The report's text.
  std::string Print(const print::TReportDefinition& d, const std::function<void()>& conditions = {}) {
    print::ReportJob().OutputFileName = Path("REPORT.TXT");
    print::ReportGen().CurrentDefinition = d;
    print::ReportJob().SetExtremeLimitsProc();
    if (conditions) conditions();
    print::GeneratorAllocateWork();
    if (!print::ConditionsScreenHooks().Prepare()) return "(no form)";
    if (!print::SortReportData()) return "(no sort)";
    print::PrintReportData();
    print::EraseSortFile();
    return orb::testing::ReadWholeFile(Path("REPORT.TXT"));
  }
  // The report's lines after the form's first line and the heading, up to
  // the form's foot "PATA".
  std::vector<std::string> Body(const print::TReportDefinition& d, const std::function<void()>& conditions = {}) {
    const std::string text = Print(d, conditions);
    std::vector<std::string> lines;
    size_t from = text.find("\r\n", text.find("\r\n") + 2) + 2;
    for (size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
      if (text.compare(from, end - from, "PATA") == 0) break;
      lines.push_back(text.substr(from, end - from));
    }
    return lines;
  }

  std::vector<std::string> viewed;
};

}  // namespace orb::catalogues::testing
