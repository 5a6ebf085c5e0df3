// The VAT processing of commands 290 and 297: what each kind of document
// adds to which cell (both generations), one run over a received invoice,
// an issued invoice with zero-rate lines and a cash document with the
// stored return, the VAT report file and the marks, the cancelling, the
// range of months and quarters, the annual settlement with the next year's
// advance coefficient, the check protocol's lines, the sums of the report
// rows (gathered as they are written, or read) and the item list.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/group_totals.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/accounting_documents.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/vat/vat_report.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "vat/core/vat_processing.h"
#include "vat/core/vat_return_cells.h"
#include "vat/core/vat_return_check.h"
#include "vat/core/vat_return_settings.h"
#include "vat/vat_documents_util.h"
#include "vat/vat_fixture.h"

namespace orb::vat::test {
namespace {

using TCells = std::map<std::string, double>;

// The cells of a return that are not zero.
TCells NonZero(const TVatReturnDph2& r) {
  // Cell numbers run from 1 while the name table starts at 0, hence n - 1. The comparison with
  // zero is exact, so even a tiny remainder left in a cell shows up in the result.
  TCells out;
  for (int n = 1; n <= kDph2Cells; ++n)
    if (CellValue(r, n) != 0) out[kDph2CellNames[n - 1]] = CellValue(r, n);
  return out;
}
TCells NonZero(const TVatReturnPdph& r) {
  TCells out;
  for (int n = 1; n <= kPdphCells; ++n)
    if (CellValue(r, n) != 0) out[kPdphCellNames[n - 1]] = CellValue(r, n);
  return out;
}
// The map is sorted by cell name, so two texts can be compared whatever order the cells were
// filled or listed in. The stream prints six significant digits: 10500 and 0.7 come out whole, but
// a difference beyond the sixth digit is not seen.
std::string Text(const TCells& cells) {
  std::ostringstream s;
  for (const auto& [name, value] : cells) s << name << "=" << value << " ";
  return s.str();
}

invoices::TReceivedInvoiceHeader Received(uint8_t kind, bool declared = false) {
  invoices::TReceivedInvoiceHeader h{};
  h.TYPFAKT = kind;
  h.PRIZNATDPH = declared ? 1 : 0;
  return h;
}

// The arguments are the rate in per cent, the kind of the line and its amount. The last one sets
// the flag that leaves the line out of the coefficient, which moves the amount to other cells.
invoices::TDocumentLine Line(double rate, uint8_t kind, double amount, bool noCoefficient = false) {
  invoices::TDocumentLine l{};
  l.PROCDANE = rate;
  l.PRIZNAK = kind;
  l.KCS = amount;
  l.NEZADOKOEF = noCoefficient ? 1 : 0;
  return l;
}

TIssuedLineReader Lines(std::vector<invoices::TDocumentLine> lines) {
  // The reader numbers lines from 1 and answers false outside the range, so with two lines k = 0
  // and k = 3 both end the reading. The vector is captured by value, so a reader made from a
  // temporary list stays valid.
  return [lines](int k, invoices::TDocumentLine& line) {
    if (k < 1 || k > int(lines.size())) return false;
    line = lines[size_t(k - 1)];
    return true;
  };
}

trade::TTradeDocumentHeader Issued(std::vector<invoices::TDocumentLine> lines, uint8_t subject = 0) {
  trade::TTradeDocumentHeader h{};
  // The header keeps just the number of the lines, in one byte; the lines themselves reach the
  // code through the reader. Both must therefore come from the same list.
  h.POCRADK = uint8_t(lines.size());
  h.TYP_SUBJ = subject;
  return h;
}

TEST(VatCellRouting, EachDocumentReachesItsCellsInTheSecondGeneration) {
  struct Case {
    const char* what;
    std::function<void(TVatReturnDph2&, TVatReportRecord&)> add;
    TCells expected;
  };
  // The header is copied into the callback, so each case keeps the values it was made with, even
  // where several cases start from copies of one header.
  auto received = [](invoices::TReceivedInvoiceHeader h) {
    return [h](TVatReturnDph2& r, TVatReportRecord& row) { AddReceivedInvoiceToReturnDph2(h, r, row); };
  };
  auto issued = [](trade::TTradeDocumentHeader h, std::vector<invoices::TDocumentLine> lines) {
    // The headers of the cases are built without lines and would carry a count of 0, so the count
    // is set here from the lines of the case.
    h.POCRADK = uint8_t(lines.size());
    return
        [h, lines](TVatReturnDph2& r, TVatReportRecord& row) { AddIssuedInvoiceToReturnDph2(h, Lines(lines), r, row); };
  };
  auto document = [](ledger::TAccountingDocumentHeader h) {
    return [h](TVatReturnDph2& r, TVatReportRecord& row) { AddAccountingDocumentToReturnDph2(h, r, row); };
  };
  // Two rate groups meet in one row: the bases 1000 and 2000 add up to R310A = 3000, while the
  // taxes stay apart, 380 from HDPH_ZS_1 in R310B and 190 from CAST2DPH in R310C.
  invoices::TReceivedInvoiceHeader domestic = Received(1);
  domestic.ZAKL2DPH = 1000;
  domestic.CAST2DPH = 190;
  domestic.ZDPH_ZS_1 = 2000;
  domestic.HDPH_ZS_1 = 380;
  // A declared invoice of kind 2 is entered twice, as input in R340A and R340C and as output in
  // R260B and R260C, with the same 1000 and 190. The copy of kind 3 keeps the declared flag, yet
  // reaches the input cells alone.
  invoices::TReceivedInvoiceHeader import = Received(2, true);
  import.ZAKL2DPH = 1000;
  import.CAST2DPH = 190;
  invoices::TReceivedInvoiceHeader kind3 = import;
  kind3.TYPFAKT = 3;
  invoices::TReceivedInvoiceHeader eu = Received(4);
  eu.ZDPH_ZS_0 = 500;
  eu.HDPH_ZS_0 = 95;
  invoices::TReceivedInvoiceHeader nothing = Received(0);
  nothing.ZAKL2DPH = 1000;
  nothing.FAKTKCS = 1190;
  trade::TTradeDocumentHeader header = Issued({});
  header.ZAKL23PR = 10000;
  header.DPH_23PR = 1900;
  // Two headers that differ in one field each: with TYPDOKLDPH 6 neither the header nor the line
  // of 200 adds anything, with TYPFAKT 1 the header's 10000 and 1900 are taken and the line is
  // passed over.
  trade::TTradeDocumentHeader notVat = header;
  notVat.TYPDOKLDPH = 6;
  trade::TTradeDocumentHeader penalty = header;
  penalty.TYPFAKT = 1;
  // TYP_SUBJ decides where a line of kind 10 goes: 3 leads to R420C, 4 to R425C, and with 0 the
  // 700 is entered nowhere.
  trade::TTradeDocumentHeader subject3 = Issued({}, 3), subject4 = Issued({}, 4), subject0 = Issued({}, 0);
  ledger::TAccountingDocumentHeader cash{};
  // Of this document the 100 of tax goes to R600C. The base of 476 is filled in to show that it
  // reaches no cell.
  cash.TYPUNIVDOK = 7;
  cash.DPH_23 = 100;
  cash.ZAKL_DPH_2 = 476;
  ledger::TAccountingDocumentHeader output{};
  // The amount on the KC_MADATI side makes this an output document: 1260 = 1000 + 210 + 50. The 50
  // without tax follows PRIZNAKPLN 10 into R420C with no look at the customer, unlike an invoice
  // line of kind 10.
  output.KC_MADATI = 1260;
  output.ZAKL_DPH_2 = 1000;
  output.DPH_23 = 210;
  output.ZAKL_DPH_0 = 50;
  output.PRIZNAKPLN = 10;
  const Case cases[] = {
      {"received kind 1", received(domestic), {{"R310A", 3000}, {"R310B", 380}, {"R310C", 190}}},
      {"received kind 2 declared",
       received(import),
       {{"R340A", 1000}, {"R340C", 190}, {"R260B", 1000}, {"R260C", 190}}},
      {"received kind 3", received(kind3), {{"R340A", 1000}, {"R340C", 190}}},
      {"received kind 4: group 0 only in the output rows", received(eu), {{"R220B", 500}, {"R220C", 95}}},
      {"received kind 0", received(nothing), {}},
      {"taxed line left out of the coefficient", issued(Issued({}), {Line(21, 0, 300, true)}), {{"R520C", 300}}},
      {"zero line of kind 1 left out of the coefficient",
       issued(Issued({}), {Line(0, 1, 200, true)}),
       {{"R540C", 200}, {"R530C", 200}}},
      {"kind 10 to a registered EU customer", issued(subject3, {Line(0, 10, 700)}), {{"R420C", 700}}},
      {"kind 10 to an unregistered EU customer", issued(subject4, {Line(0, 10, 700)}), {{"R425C", 700}}},
      {"kind 10 to a domestic customer", issued(subject0, {Line(0, 10, 700)}), {}},
      {"a 0.5 % line is zero-rate", issued(Issued({}), {Line(0.5, 8, 500)}), {{"R410C", 500}}},
      {"kind 3 goes to R510X", issued(Issued({}), {Line(0, 3, 40)}), {{"R510X", 40}}},
      {"VAT document type 6", issued(notVat, {Line(0, 1, 200)}), {}},
      {"another document type: the header only",
       issued(penalty, {Line(0, 1, 200)}),
       {{"R210B", 10000}, {"R210C", 1900}}},
      {"cash document of kind 7", document(cash), {{"R600C", 100}}},
      {"output document, kind 10 always R420C", document(output), {{"R210B", 1000}, {"R210C", 210}, {"R420C", 50}}},
  };
  // Every case starts from an empty return and an empty row, and all non-zero cells are compared.
  // An amount entered in a cell the case does not list fails it just as a missing one does.
  for (const Case& c : cases) {
    TVatReturnDph2 r{};
    TVatReportRecord row{};
    c.add(r, row);
    EXPECT_EQ(Text(NonZero(r)), Text(c.expected)) << c.what;
  }
}

TEST(VatCellRouting, TheReportRowTakesTheCellsAndTheTaxableSum) {
  // Without an open report file the rows are cleared, not stored: the
  // received invoice's row is the caller's and keeps its amounts.
  invoices::TReceivedInvoiceHeader h = Received(1);
  h.ZAKL2DPH = 1000;
  h.CAST2DPH = 190;
  TVatReturnDph2 r{};
  TVatReportRecord row{};
  AddReceivedInvoiceToReturnDph2(h, r, row);
  // The row's amounts are indexed by the cell number itself, without the shift by one that the
  // name table needs.
  EXPECT_EQ(double(row.Amounts[Dph2CellNumber("R310A")]), 1000);
  EXPECT_EQ(double(row.Amounts[Dph2CellNumber("R310C")]), 190);
  // An accounting document's output side: R510C of the row, not of the return.
  ledger::TAccountingDocumentHeader d{};
  d.KC_MADATI = 1210;
  d.ZAKL_DPH_2 = 1000;
  d.DPH_23 = 210;
  TVatReportRecord docRow{};
  AddAccountingDocumentToReturnDph2(d, r, docRow);
  EXPECT_EQ(double(docRow.Amounts[Dph2CellNumber("R510C")]), 1000);
  // The return gets its R510C later in a full run, where it is the sum over the rows: the run over
  // the stored documents below has 10000 and 500 in two rows and 10500 in the return.
  EXPECT_EQ(CellValue(r, Dph2CellNumber("R510C")), 0);
}

TEST(VatCellRouting, TheFirstGenerationHasItsOwnRows) {
  TVatReturnPdph r{};
  invoices::TReceivedInvoiceHeader eu = Received(4);
  eu.ZAKL2DPH = 1000;
  eu.ZDPH_ZS_0 = 500;
  // The same return is used again for the accounting document below, so anything this invoice left
  // behind would also spoil that comparison.
  AddReceivedInvoiceToReturnPdph(eu, r);
  EXPECT_EQ(Text(NonZero(r)), "") << "an EU acquisition adds nothing here";
  ledger::TAccountingDocumentHeader d{};
  // TYPVSTDPH 4 chooses the rows R334 and R335: the base ZAKL_DPH_5 of 100 goes to R334A, and the
  // base 1000 with its tax 210 to R335A and R335B.
  d.TYPVSTDPH = 4;
  d.ZAKL_DPH_5 = 100;
  d.ZAKL_DPH_2 = 1000;
  d.DPH_23 = 210;
  AddAccountingDocumentToReturnPdph(d, r);
  EXPECT_EQ(Text(NonZero(r)), Text({{"R334A", 100}, {"R335A", 1000}, {"R335B", 210}}));
  TVatReturnPdph lines{};
  trade::TTradeDocumentHeader h{};
  h.POCRADK = 3;
  // The limit of a zero rate is tighter here than in the second generation. The line at 0.005 %
  // counts as zero-rate and gives R400A = 400, while the one at 0.5 % is left out and its 300
  // appears nowhere. The line of kind 7 has its own cell, R411A.
  AddIssuedInvoiceToReturnPdph(h, Lines({Line(0.005, 1, 400), Line(0.5, 1, 300), Line(0, 7, 20)}), lines);
  EXPECT_EQ(Text(NonZero(lines)), Text({{"R400A", 400}, {"R411A", 20}}));
}

class VatProcessingTest : public TVatTest {
 protected:
  void SetUp() override {
    TVatTest::SetUp();
    common::SetWorkingDate(D(20, 4, 2005));
    // With this setting a run writes its mark back into each document it has processed. AllMarks
    // reads those marks, so the tests that expect ones depend on it.
    shell::InstallationRecord().InsOznacVetyDphUza = 1;
    // The cash account of account set 15.
    common::CloseStringCache();
    // The account texts are kept in a cache shared by the whole program. It is closed first, so
    // that no text of an earlier test remains, and the replaced hooks then supply the one entry
    // used here, 211 under number 15.
    common::AccountSetHooks.Open.Set([] { return true; });
    common::AccountSetHooks.Load.Set([](bool) { common::StoreCachedString(15, "211"); });
    common::AccountSetHooks.Close.Set([] {});
    print::ViewerScreen().Show.Set([this](std::string_view name) { viewed.push_back(std::string(name)); });
  }
  void TearDown() override {
    // The tax records mode and the hooks are global and would change the tests that follow. The
    // report file is closed here because some tests end with it open, and the settings are saved
    // only if a test loaded them.
    shell::Naming().TaxRecordsMode = false;
    print::ViewerScreen().Show.Reset();
    CloseVatReportFile();
    if (CurrentVatReturnSettings() != nullptr) SaveVatReturnDph2Settings();
    common::CloseStringCache();
    common::ResetAccountSetHooks();
    TVatTest::TearDown();
  }

  // The documents of the whole path in the unit, in 03-05.
  static void StoreDocuments() { ASSERT_EQ(StoreVatPeriodDocuments(), ""); }

  static TVatProcessingOutcome Run(std::string from, std::string to, uint8_t mode = 0) {
    // The settings are loaded by the first run and stay loaded for later runs of the same test.
    // Mode 0 processes the documents, mode 1 cancels the processing.
    if (CurrentVatReturnSettings() == nullptr) LoadVatReturnDph2Settings();
    return RunVatProcessing(TVatGeneration::Dph2, mode, {from, to, true});
  }
  // A stored return of the second generation (period 0 the summary).
  static bool StoredReturn(int year, uint8_t period, TVatReturnDph2& r) {
    // The record serves as its own search key: it is filled with the year and period, looked up by
    // key 1 and overwritten by the record found. The engine status is then reset, so that a period
    // that is not there does not disturb the next call.
    r = Return<TVatReturnDph2>(year, period);
    int32_t n = 0;
    const bool found = recfile::ReadRecordByKeyRef(VatReturnFiles().Dph2, reinterpret_cast<uint8_t*>(&r), 1, n);
    recfile::ResetEngineStatus();
    return found;
  }
  static double Value(const TVatReturnDph2& r, const char* cell) { return CellValue(r, Dph2CellNumber(cell)); }
  // The rows of the report file of the current period.
  static std::vector<TVatReportRecord> ReportRows() {
    std::vector<TVatReportRecord> rows;
    // The function opens and closes the report file itself, so a caller must not have it open. The
    // file has no index, which leaves reading by record number as the way through it.
    OpenVatReportFile();
    recfile::TRecordFile* f = VatReportFile().File;
    EXPECT_EQ(f->IndexCount, 0);
    const int32_t slots = recfile::FileSizeInRecords(f);
    // The size in records counts slot 0 as well, which holds no row. With five rows the size is 6
    // and n goes from 1 to 5; slots that cannot be read as a record are skipped.
    for (int32_t n = 1; n < slots; ++n) {
      TVatReportRecord row{};
      if (recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&row), n)) rows.push_back(row);
    }
    recfile::ResetEngineStatus();
    CloseVatReportFile();
    return rows;
  }
  template <typename H>
  static std::vector<uint8_t> Marks(recfile::TRecordFile* file, size_t offset) {
    // The mark is taken as a single byte at a fixed offset in the raw record. The offsets passed
    // by AllMarks (247, 529 and 318) must follow any change in the layout of the three record
    // types.
    std::vector<uint8_t> marks;
    std::vector<uint8_t> buffer(sizeof(H));
    for (int32_t n = 1; n < recfile::FileSizeInRecords(file); ++n)
      if (recfile::ReadRecordAt(file, buffer.data(), n)) marks.push_back(buffer[offset]);
    recfile::ResetEngineStatus();
    return marks;
  }
  // The marks of the received invoices, the issued invoices and the
  // accounting documents of 03-05.
  static std::string AllMarks() {
    // The result has one digit per document and a slash between the three files: 11/11/1 stands
    // for two received invoices, two issued ones and one accounting document, all marked. The
    // files are opened here, so they must be closed when this is called.
    std::string out;
    recfile::PRecordFile received = nullptr;
    invoices::InitReceivedInvoiceHeaderFile(received, shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode));
    EXPECT_TRUE(recfile::OpenRecordFile(received));
    for (uint8_t m : Marks<invoices::TReceivedInvoiceHeader>(received, 247)) out += char('0' + m);
    recfile::CloseRecordFile(received);
    recfile::DisposeRecordFile(received);
    out += "/";
    trade::OpenIssuedInvoiceFiles(shell::GetFileName(69), shell::GetFileName(70));
    for (uint8_t m : Marks<trade::TTradeDocumentHeader>(trade::CurrentTradeFiles().Header, 529)) out += char('0' + m);
    trade::CloseIssuedInvoiceFiles();
    out += "/";
    EXPECT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
    for (uint8_t m : Marks<ledger::TAccountingDocumentHeader>(ledger::DocumentWorkArea().HeaderFile, 318))
      out += char('0' + m);
    ledger::CloseAccountingDocumentFiles();
    return out;
  }
  std::string IniText() const { return SettingsFileText(); }

  std::vector<std::string> viewed;
};

TEST_F(VatProcessingTest, OneRunFillsTheReturnWritesTheReportFileAndMarksTheDocuments) {
  StoreDocuments();
  const TVatProcessingOutcome out = Run("03-05", "03-05");
  EXPECT_EQ(out.returns, 1);
  // The count covers all three files, 2 + 2 + 1 documents, and agrees with the number of digits in
  // AllMarks.
  EXPECT_EQ(out.documents, 5);
  EXPECT_TRUE(out.markFailures.empty());
  // The return and the reports agree: the protocol has no line, no viewer.
  EXPECT_EQ(out.checkLines, 0);
  EXPECT_TRUE(viewed.empty());
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-05");
  TVatReturnDph2 r{};
  ASSERT_TRUE(StoredReturn(2005, 3, r));
  // The totals can be followed by hand: the input tax is 380 + 190 = 570, the output side 1900 -
  // 100 = 1800, and the liability 1800 - 570 = 1230. The coefficient in R550B is 1, so the 190 in
  // R310C is claimed whole in R550C.
  const TCells expected = {{"R310A", 3000},  {"R310B", 380}, {"R310C", 190},  {"R210B", 10000},
                           {"R210C", 1900},  {"R410C", 500}, {"R530C", 4500}, {"R600C", 100},
                           {"R510C", 10500}, {"R550C", 190}, {"R750B", 570},  {"R730C", 1800},
                           {"R753C", 1230},  {"R380C", 190}, {"R390B", 380},  {"R550B", 1}};
  EXPECT_EQ(Text(NonZero(r)), Text(expected));
  EXPECT_EQ(r.DAT_ZPRAC.Get(), D(20, 4, 2005));
  EXPECT_EQ(AllMarks(), "11/11/1");

  // The name is the month and then the year, without a separator: 03-05 gives DPH_0305.
  EXPECT_EQ(shell::GetVatDataFileName().substr(shell::GetVatFolder().size()), "DPH_0305");
  const std::vector<TVatReportRecord> rows = ReportRows();
  // The rows do not match the documents one to one. The issued invoices give three rows, because
  // zero-rate lines get rows of their own (FR01 and FR02), and only one of the received invoices
  // has a row.
  ASSERT_EQ(rows.size(), 5u);
  struct Row {
    std::string text;
    TCells amounts;
  };
  const Row want[] = {
      {"Material                  DOFA", {{"R310A", 3000}, {"R310B", 380}, {"R310C", 190}}},
      {"Prodej                    FAKT", {{"R210B", 10000}, {"R210C", 1900}, {"R510C", 10000}}},
      {"Zbozi do EU               FR01", {{"R410C", 500}, {"R510C", 500}}},
      {"Osvobozeno                FR02", {{"R530C", 4500}}},
      {"Hotovost                  POKL", {{"R600C", 100}}},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].POPIS.str(), want[i].text) << i;
    TCells amounts;
    for (int n = 0; n < kVatReportAmounts; ++n)
      if (double(rows[i].Amounts[n]) != 0) amounts[VatCellName(n)] = rows[i].Amounts[n];
    EXPECT_EQ(Text(amounts), Text(want[i].amounts)) << i;
  }
  EXPECT_EQ(rows[0].FAKTURA.str(), "       101");
  EXPECT_EQ(rows[0].DOKLAD.str(), "    41");
  EXPECT_EQ(rows[0].OBDOBI.str(), "03-05");
  EXPECT_EQ(rows[0].DATUM.Get(), D(10, 3, 2005));
  EXPECT_EQ(rows[2].FAKTURA.str(), "2005000001");
  EXPECT_EQ(rows[2].DOKLAD.str(), "   143");
  EXPECT_EQ(rows[4].DOKLAD.str(), "     7");
  // ReportRows has closed the file by now, so the count is obtained without the caller opening it.
  EXPECT_EQ(GetVatReportCount(), 5);

  // 297: the returns are stamped and keep their cells, the marks go.
  const TVatProcessingOutcome cancel = Run("03-05", "03-05", 1);
  EXPECT_EQ(cancel.documents, 5);
  TVatReturnDph2 cancelled{};
  ASSERT_TRUE(StoredReturn(2005, 3, cancelled));
  EXPECT_EQ(cancelled.DAT_STORNO.Get(), D(20, 4, 2005));
  EXPECT_EQ(Text(NonZero(cancelled)), Text(expected));
  EXPECT_EQ(AllMarks(), "00/00/0");
  // Processing again clears the stamp and gives the same cells.
  Run("03-05", "03-05");
  ASSERT_TRUE(StoredReturn(2005, 3, r));
  EXPECT_EQ(r.DAT_STORNO.Get(), 0);
  EXPECT_EQ(Text(NonZero(r)), Text(expected));
}

TEST_F(VatProcessingTest, WithoutTheWriteBackSettingTheMarksStayAsTheyWere) {
  StoreDocuments();
  // The setting governs the writing back into the documents and nothing else in this test: the
  // marks stay at zero, yet the return is stored with the same liability of 1230.
  shell::InstallationRecord().InsOznacVetyDphUza = 0;
  Run("03-05", "03-05");
  EXPECT_EQ(AllMarks(), "00/00/0");
  TVatReturnDph2 r{};
  ASSERT_TRUE(StoredReturn(2005, 3, r));
  EXPECT_EQ(Value(r, "R753C"), 1230);
}

TEST_F(VatProcessingTest, TheFirstGenerationFillsItsOwnReturnWithoutAReportFile) {
  StoreDocuments();
  // Run loads the settings of the second generation, so this test loads the ones of the first
  // itself, calls the processing directly and saves them at its end.
  LoadVatReturnPdphSettings();
  const TVatProcessingOutcome out = RunVatProcessing(TVatGeneration::Pdph, 0, {"03-05", "03-05", true});
  EXPECT_EQ(out.returns, 1);
  // The value -1 tells that no check was made, as opposed to 0, which means a check without
  // differences. There is no report file to compare with here.
  EXPECT_EQ(out.checkLines, -1);
  TVatReturnPdph r = Return<TVatReturnPdph>(2005, 3);
  int32_t n = 0;
  ASSERT_TRUE(recfile::ReadRecordByKeyRef(VatReturnFiles().Pdph, reinterpret_cast<uint8_t*>(&r), 1, n));
  const TCells all = NonZero(r);
  // Only the cells fed directly by documents are compared; the computed ones are left out. A cell
  // that is missing is not added, so it shows as a difference in the text instead of making at()
  // throw.
  TCells fed;
  for (const char* cell : {"R335A", "R335B", "R305A", "R305B", "R445A", "R445C", "R400A", "R535C"})
    if (all.count(cell)) fed[cell] = all.at(cell);
  EXPECT_EQ(Text(fed), Text({{"R335A", 1000},
                             {"R335B", 190},
                             {"R305A", 2000},
                             {"R305B", 380},
                             {"R445A", 10000},
                             {"R445C", 1900},
                             {"R400A", 4500},
                             {"R535C", 100}}));
  EXPECT_EQ(AllMarks(), "11/11/1");
  platform::TDosError e{};
  EXPECT_FALSE(platform::FileExists(shell::GetVatDataFileName() + ".DAT", e));
  SaveVatReturnPdphSettings();
}

TEST_F(VatProcessingTest, InTheTaxRecordsModeTheYearsDocumentsGoByTheirPeriod) {
  // The mode must be set before the document file is opened, because the file's name depends on
  // it: here one file holds the whole year 2005.
  shell::Naming().TaxRecordsMode = true;
  ASSERT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
  EXPECT_NE(ledger::DocumentWorkArea().HeaderFile->Name.find("DOK2005"), std::string::npos);
  // All three documents carry the same date, 1 March, so only their accounting period can tell
  // them apart. The third lies outside the range of the run, and its 7 must not be added to
  // April's 50.
  const std::pair<const char*, double> documents[] = {{"03-05", 100}, {"04-05", 50}, {"05-05", 7}};
  int number = 1;
  for (const auto& [period, vat] : documents) {
    ledger::TAccountingDocumentHeader d{};
    d.CISLOVETY = std::to_string(number);
    d.DOKLAD = std::to_string(number++);
    d.TYPUNIVDOK = 7;
    d.DPH_23 = vat;
    d.UCETOBDOBI = period;
    d.DATUSKUTZP = D(1, 3, 2005);
    ledger::NormalizeDocumentHeader(d);
    ASSERT_TRUE(Store(ledger::DocumentWorkArea().HeaderFile, &d));
  }
  ledger::CloseAccountingDocumentFiles();
  EXPECT_EQ(Run("03-05", "04-05").returns, 2);
  TVatReturnDph2 march{}, april{};
  ASSERT_TRUE(StoredReturn(2005, 3, march));
  ASSERT_TRUE(StoredReturn(2005, 4, april));
  EXPECT_EQ(Value(march, "R600C"), 100);
  EXPECT_EQ(Value(april, "R600C"), 50);
}

TEST_F(VatProcessingTest, TheRangeMakesMonthlyReturnsOrOneQuarter) {
  // The end is brought into the year of the start and keeps its month, so 02-06 becomes 02-05. An
  // end before the start, as in the next range, is raised to the start.
  TVatProcessingRange range{"01-05", "02-06", true};
  NormalizeVatProcessingRange(range);
  EXPECT_EQ(range.to, "02-05");
  range = {"03-05", "01-05", true};
  NormalizeVatProcessingRange(range);
  EXPECT_EQ(range.to, "03-05");
  // Both ends count for a monthly payer: from 01-05 to 03-05 makes 3 - 1 + 1 = 3 returns.
  EXPECT_EQ(VatProcessingReturnCount({"01-05", "03-05", true}), 3);
  EXPECT_EQ(VatProcessingReturnCount({"01-05", "12-05", true}), 12);
  StoreDocuments();
  const TVatProcessingOutcome out = Run("01-05", "03-05");
  EXPECT_EQ(out.returns, 3);
  TVatReturnDph2 january{}, march{};
  ASSERT_TRUE(StoredReturn(2005, 1, january));
  ASSERT_TRUE(StoredReturn(2005, 2, january));
  ASSERT_TRUE(StoredReturn(2005, 3, march));
  EXPECT_EQ(Value(january, "R753C"), 0);
  EXPECT_EQ(Value(march, "R753C"), 1230);
  SaveVatReturnDph2Settings();
  // A quarterly payer: one return for the quarter, its file named by it.
  SetQuarterly(true);
  // The period lies inside the quarter on purpose: the default range has to widen from February to
  // January through March. The same range that made three returns for a monthly payer now makes
  // one.
  SetPeriod("02-05");
  const TVatProcessingRange q = DefaultVatProcessingRange();
  EXPECT_EQ(q.from + ".." + q.to, "01-05..03-05");
  EXPECT_EQ(VatProcessingReturnCount(q), 1);
  EXPECT_EQ(Run(q.from, q.to).returns, 1);
  TVatReturnDph2 quarter{};
  // Period 1 means the first quarter here, where it meant January in the monthly run above. The
  // report file is named by the same number, hence DPH_0105 for all three months.
  ASSERT_TRUE(StoredReturn(2005, 1, quarter));
  EXPECT_EQ(Value(quarter, "R753C"), 1230);
  EXPECT_EQ(shell::GetVatDataFileName().substr(shell::GetVatFolder().size()), "DPH_0105");
  EXPECT_EQ(ReportRows().size(), 5u);
}

TEST_F(VatProcessingTest, TheAnnualSettlementSettlesTheCoefficientInDecember) {
  StoreDocuments();
  Run("03-05", "03-05");
  TVatReturnDph2 summary{};
  ASSERT_TRUE(StoredReturn(2005, 0, summary));
  // The note of the summary lists the months it was made from, each followed by a comma. The run
  // for December adds 12 to it although that month has no documents.
  EXPECT_EQ(common::TrimText(summary.POZN.view()), "Součet [2005] 3,"_kam);
  Run("12-05", "12-05");
  ASSERT_TRUE(StoredReturn(2005, 0, summary));
  EXPECT_EQ(summary.MESIC, 0);
  EXPECT_EQ(common::TrimText(summary.POZN.view()), "Součet [2005] 3,12,"_kam);
  // 10500 against 4500 (Python: Decimal(10500) / Decimal(15000) = 0.7).
  EXPECT_NEAR(Value(summary, "R550B"), 0.7, 1e-9);
  // The settlement takes the year's input tax once more with the final coefficient: 190 x 0.7 =
  // 133.
  EXPECT_EQ(Value(summary, "R550C"), 133);
  TVatReturnDph2 december{};
  ASSERT_TRUE(StoredReturn(2005, 12, december));
  EXPECT_NEAR(Value(december, "R560B"), 0.7, 1e-9);
  // December carries the difference to what was claimed during the year at the advance coefficient
  // of 1: 133 - 190 = -57.
  EXPECT_EQ(Value(december, "R560C"), -57);
  // The settled coefficient becomes next year's advance and is kept in the settings file under a
  // key with that year, written with four decimals.
  EXPECT_NE(IniText().find("KoefZal2006=0.7000"), std::string::npos) << IniText();
  // A run for another month must not move the user's accounting period: it is not left at 12-05.
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-05");
}

TEST_F(VatProcessingTest, ASettlementBeforeDecemberMakesOnlyTheSummary) {
  StoreDocuments();
  Run("03-05", "03-05");
  Run("11-05", "11-05");
  TVatReturnDph2 summary{}, november{};
  ASSERT_TRUE(StoredReturn(2005, 0, summary));
  EXPECT_EQ(common::TrimText(summary.POZN.view()), "Součet [2005] 3,11,"_kam);
  ASSERT_TRUE(StoredReturn(2005, 11, november));
  // The November run renews the summary, but the settlement waits for December: there is no
  // difference in R560C and no advance coefficient for the next year in the settings.
  EXPECT_EQ(Value(november, "R560C"), 0);
  EXPECT_EQ(IniText().find("KoefZal2006"), std::string::npos);
}

TEST(VatCheckProtocol, ALineForEachCellThatDiffers) {
  struct Case {
    const char* cell;
    double returned, reported;
    std::string line;
  } cases[] = {
      {"R210C", 1900, 1898.99, "R210C       1.900,--       1.898,99           1,01  [!]"},
      {"R310B", 380, 379, "R310B         380,--         379,--           1,-- [OK]"},
      {"R310A", 3000, 3000.009, ""},
  };
  // The mark depends on a difference of more than 1: 1900 - 1898.99 = 1.01 gives [!], while
  // exactly 1 is still [OK]. A difference of 0.009 is below a hundredth and gives an empty text,
  // so no line. Zero hundredths are printed as two dashes.
  for (const Case& c : cases) EXPECT_EQ(VatCheckProtocolLine(Dph2CellNumber(c.cell), c.returned, c.reported), c.line);
  // The names cover the cells 1 to 95. The slots 0 and 96 of a report row exist but have no cell,
  // so both answer with question marks.
  EXPECT_EQ(VatCellName(0), "???");
  EXPECT_EQ(VatCellName(96), "???");
}

TEST_F(VatProcessingTest, TheProtocolListsTheCellsThatDifferAndOpensOnlyThen) {
  TVatReturnDph2 r{};
  TVatReportRecord reports{};
  Cell(r, Dph2CellNumber("R210B")) = 10000.0;
  reports.Amounts[Dph2CellNumber("R210B")] = 10000;
  // The computed cells have no report values and are not compared.
  Cell(r, Dph2CellNumber("R753C")) = 1230.0;
  EXPECT_EQ(PrintVatReturnCheckProtocol(reports, r), 0);
  EXPECT_TRUE(viewed.empty());
  Cell(r, Dph2CellNumber("R210C")) = 1900.0;
  reports.Amounts[Dph2CellNumber("R210C")] = 1898.99;
  Cell(r, Dph2CellNumber("R310B")) = 380.0;
  reports.Amounts[Dph2CellNumber("R310B")] = 379;
  // The return value is the number of lines written: R210C and R310B differ, while R210B agrees
  // with 10000 on both sides and is not listed.
  EXPECT_EQ(PrintVatReturnCheckProtocol(reports, r), 2);
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(viewed[0], shell::GetListFolder() + "DPH_PROT" + shell::GetPeriodListExt());
  std::ifstream in(Native(viewed[0]), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  const size_t first = text.find("R210C       1.900,--       1.898,99           1,01  [!]\r\n");
  const size_t second = text.find("R310B         380,--         379,--           1,-- [OK]\r\n");
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_LT(first, second) << text;
  EXPECT_EQ(text.find("R210B "), std::string::npos);
  EXPECT_NE(text.find("*** POZNÁMKA: pouze rozdíly větší jak 1,- mohou být považovány za chybu ... ***"_kam),
            std::string::npos);
}

TEST(VatProcessingResult, TheClosingReportNamesTheMarksThatFailed) {
  const TVatProcessingRange range{"01-05", "03-05", true};
  TVatProcessingOutcome out;
  // The literal is cut after \x01 because a hexadecimal escape takes in every hexadecimal digit
  // that follows, so the 01 of 01-05 would become part of it. Before the closing bracket no cut is
  // needed.
  EXPECT_EQ(VatProcessingResultText(TVatGeneration::Dph2, 0, range, out),
            std::string("Bylo provedeno zpracování dokladů do~přiznání k dani z přidané hodnoty~"_kam) +
                std::string("za období od ["_kam) +
                "\x01"
                "01-05\x01] do [\x01"
                "03-05\x01]");
  // The length counts bytes. The text is in the Kamenicky code, one byte per character, so its 73
  // characters are 73 bytes; in UTF-8 the accented letters would take more.
  EXPECT_EQ(VatProcessingResultText(TVatGeneration::Pdph, 1, range, out).substr(0, 73),
            std::string("U všech dokladů bylo provedeno zrušení označení o provedení uzávěrky DPH "_kam));
  // Documents that could not be marked do not replace the message of success. They are added below
  // it, with their count first and then the numbers separated by commas.
  out.markFailures = {"101", "2005000001"};
  const std::string text = VatProcessingResultText(TVatGeneration::Dph2, 0, range, out);
  EXPECT_NE(text.find("Bylo provedeno zpracování"_kam), std::string::npos);
  EXPECT_NE(text.find(std::string("~~Označení se nepodařilo zapsat u dokladů: 2~101, 2005000001"_kam)),
            std::string::npos)
      << text;
}

TEST_F(VatProcessingTest, TheItemListLeavesOutRowsOfNoValue) {
  OpenOrCreateVatReportFile();
  TVatReportRecord& row = VatReportFile().Row;
  const int cell = Dph2CellNumber("R210B");
  const double values[] = {100, 0.009, 250.5};
  for (size_t i = 0; i < 3; ++i) {
    ClearVatReportRow(row);
    row.FAKTURA = std::to_string(i + 1);
    row.POPIS = "Radek " + std::to_string(i + 1);
    row.Amounts[cell] = values[i];
    // A second amount in each row makes sure that the row with 0.009 is stored as well, so that it
    // is the item list, and not the writing, that leaves it out.
    row.Amounts[Dph2CellNumber("R210C")] = 1;
    ASSERT_TRUE(WriteVatReportRow(row));
  }
  // A row of zeros is not stored.
  ClearVatReportRow(row);
  // Leaving out an empty row is not an error: the write answers true and the count stays at 3.
  ASSERT_TRUE(WriteVatReportRow(row));
  EXPECT_EQ(GetVatReportCount(), 3);
  // The sum rounds every row to hundredths first: 0.009 counts as 0.01.
  TVatReportRecord sums{};
  SumVatReportFile(sums);
  EXPECT_NEAR(double(sums.Amounts[cell]), 350.51, 1e-6);
  CloseVatReportFile();
  PrintVatCellItems(cell);
  ASSERT_EQ(viewed.size(), 1u);
  std::ifstream in(Native(viewed[0]), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  EXPECT_NE(text.find("Radek 1"), std::string::npos);
  EXPECT_EQ(text.find("Radek 2"), std::string::npos);
  EXPECT_NE(text.find("Radek 3"), std::string::npos);
  // The list totals only the rows it prints, 100 + 250.5 = 350.50. The sum of the file above is
  // 350.51, because there the row of 0.009 counts as 0.01.
  EXPECT_NE(text.find("CELKEM: " + std::string(21, ' ') + "        350,50"), std::string::npos) << text;
  // A cell no document feeds prints nothing.
  viewed.clear();
  PrintVatCellItems(Dph2CellNumber("R550B"));
  EXPECT_TRUE(viewed.empty());
}

// The sum of the rows of the open report file read one by one, as the check
// took it before the rows were summed while they were written.
TVatReportRecord SumReadBack() {
  // The report file must be open. The rows are added one by one in the order of the file, with
  // records that fail to read or are flagged by IsPointerSet passed over, which gives a reference
  // independent of any sums kept while writing.
  TVatReportRecord sum{}, row{};
  recfile::TRecordFile* f = VatReportFile().File;
  for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n)
    if (recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&row), n) && !recfile::IsPointerSet(&row))
      AddVatReportRow(sum, row);
  recfile::ResetEngineStatus();
  return sum;
}

std::string AmountBytes(const TVatReportRecord& r) {
  // The amounts are compared as raw bytes, so a difference in the last bit counts, which a
  // comparison with a tolerance would miss. The length is given because the bytes contain zeros.
  return std::string(reinterpret_cast<const char*>(r.Amounts), sizeof r.Amounts);
}

TEST_F(VatProcessingTest, TheSumsGatheredWhileWritingAreThoseOfTheFileRead) {
  // Rows of a few amounts anywhere among the 97 (the first and the last
  // too), of every size and sign, some of them between two hundredths, some
  // read as zero (below the amount tolerance, or a zero exponent byte over
  // other bytes); rows of nothing but such zeros are not stored.
  std::mt19937 random(20050331);
  OpenOrCreateVatReportFile();
  TVatReportRecord& row = VatReportFile().Row;
  int32_t stored = 0;
  for (int k = 0; k < 400; ++k) {
    ClearVatReportRow(row);
    // A row gets none to five amounts. Two of them may hit the same slot, and the later one then
    // replaces the earlier.
    const int amounts = int(random() % 6);
    for (int a = 0; a < amounts; ++a) {
      // One amount in four goes to slot 0 or 96, the two ends of the array, which an even draw
      // over all slots would seldom reach.
      const int at = random() % 4 == 0 ? int(random() % 2) * 96 : int(random() % kVatReportAmounts);
      const double scale[] = {1e-3, 1e-2, 1, 1e3, 1e7, 1e10};
      // The whole number from -1000000 to 1000000 is divided by 1000 and scaled, so the values
      // reach from millionths up to 1e13 in either direction.
      double value = double(int64_t(random() % 2000001) - 1000000) * scale[random() % 6] / 1000;
      // One value in five is replaced by 0.004 to 0.008, on both sides of the half hundredth where
      // rounding changes its result.
      if (random() % 5 == 0) value = 0.004 + double(random() % 5) / 1000;
      row.Amounts[at] = value;
      if (random() % 10 == 0) row.Amounts[at].b = {0, 0x55, 0, 0x13, 0, 0x80};
    }
    // Whether the row will be stored is worked out from its final content, since amounts may have
    // been overwritten above. The document number set below does not make a row of zeros worth
    // storing.
    bool any = false;
    for (const TReal48& a : row.Amounts) any = any || !common::IsZeroAmount(double(a));
    stored += any ? 1 : 0;
    row.DOKLAD = std::to_string(k);
    ASSERT_TRUE(WriteVatReportRow(row));
  }
  // Guards against an empty test: enough rows must have been stored for the comparison to mean
  // something, and for record 7, changed below, to exist.
  ASSERT_GT(stored, 100);
  EXPECT_EQ(GetVatReportCount(), stored);
  uint32_t shown = 0;
  // The calls of the progress hook show how the sums were obtained: one call when the gathered
  // sums are used, one per row when the file is read. The callback refers to a local variable, so
  // it is reset before the test ends.
  progress::Hooks().Show.Set([&](uint32_t, uint32_t) { ++shown; });
  TVatReportRecord sums{};
  SumVatReportFile(sums);
  EXPECT_EQ(AmountBytes(sums), AmountBytes(SumReadBack()));
  EXPECT_EQ(shown, 1u) << "the rows appended are not read again";
  // A row changed since is read with all the others.
  TVatReportRecord changed{};
  ASSERT_TRUE(recfile::ReadRecordAt(VatReportFile().File, reinterpret_cast<uint8_t*>(&changed), 7));
  changed.Amounts[3] = 12.345;
  // The record is written directly, past WriteVatReportRow, so the sums gathered so far no longer
  // describe the file and all the rows must be read again.
  ASSERT_TRUE(recfile::WriteRecordAt(VatReportFile().File, reinterpret_cast<const uint8_t*>(&changed), 7));
  shown = 0;
  SumVatReportFile(sums);
  EXPECT_EQ(AmountBytes(sums), AmountBytes(SumReadBack()));
  EXPECT_EQ(shown, uint32_t(stored));
  // So is a row added past the report's rows, and a file opened as it was.
  int32_t number = 0;
  ASSERT_TRUE(recfile::AddRecordOnly(VatReportFile().File, reinterpret_cast<const uint8_t*>(&changed), number));
  SumVatReportFile(sums);
  EXPECT_EQ(AmountBytes(sums), AmountBytes(SumReadBack()));
  CloseVatReportFile();
  OpenVatReportFile();
  shown = 0;
  SumVatReportFile(sums);
  EXPECT_EQ(AmountBytes(sums), AmountBytes(SumReadBack()));
  // After closing and opening the file nothing gathered may be relied on. The reading goes over
  // the stored rows and the one added directly, hence the + 1.
  EXPECT_EQ(shown, uint32_t(stored + 1));
  progress::Hooks().Show.Reset();
}

// The report file's writes of more than a row (the rows gathered) fail.
class TFailingGatheredRows : public platform::TFileSystem {
 public:
  ssize_t PWrite(int fd, const void* buf, size_t n, off_t pos) override {
    char link[64], path[4096] = {};
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // The descriptor is turned back into a path through /proc, so that only the report file is
    // hit. readlink writes no terminating zero, so the length it returns bounds the name.
    const ssize_t len = ::readlink(link, path, sizeof path - 1);
    // A write of exactly one record still goes through, as do writes to all other files. The
    // failure is returned as a negative error number.
    if (n > kVatReportRecordLength && len > 0 && std::string_view(path, size_t(len)).find("DPH_") != std::string::npos)
      return -EIO;
    return platform::TFileSystem::PWrite(fd, buf, n, pos);
  }
};

TEST_F(VatProcessingTest, RowsThatDidNotReachTheFileAreNotInTheSums) {
  OpenOrCreateVatReportFile();
  TVatReportRecord& row = VatReportFile().Row;
  const int cell = Dph2CellNumber("R210B");
  for (double value : {100.0, 250.5}) {
    ClearVatReportRow(row);
    row.Amounts[cell] = value;
    // Both writes answer true, because the rows are gathered in memory at first. The failure comes
    // when they go to the disk together, which happens within the sum below.
    ASSERT_TRUE(WriteVatReportRow(row));
  }
  TVatReportRecord sums{};
  {
    TFailingGatheredRows disk;
    // The scope is declared after the disk and so ends before it: the failing file system is no
    // longer in use when it is destroyed, and the reading back below works with the normal one.
    const platform::TFileSystemScope failing(disk);
    SumVatReportFile(sums);
  }
  EXPECT_EQ(AmountBytes(sums), AmountBytes(SumReadBack()));
  // Had the lost rows stayed in the gathered sums, the result would be 100 + 250.5 = 350.5,
  // although the file does not hold them both.
  EXPECT_NE(double(sums.Amounts[cell]), 350.5);
}

TEST(VatReportRecord, TheNumbersAreRightAlignedAsNumericKeys) {
  // The texts cover the edges of what counts as a number: empty and blank ones, zeros alone,
  // leading zeros, blanks before, after and inside, signs, letters, and lengths up to the full
  // width of a field.
  const char* texts[] = {"",    " ",   "   ",  "0",   "00", "000",    "  0",        "0  ", "12",  "0012", "12 ",
                         "1 2", "-5",  "-0",   "x",   "ab", "A1B2",   "1234567890", " 0 ", "10",  "100",  "0-",
                         "7",   "0 0", "00 1", " 00", "-",  "123456", "9 ",         "01",  "0x0", "x0"};
  for (const char* text : texts) {
    TVatReportRecord r{};
    r.FAKTURA = text;
    r.DOKLAD = text;
    NormalizeVatReportRecord(r);
    // The expected value is the text cut to the width of the field and then aligned. The cut
    // matters for the six characters of DOKLAD: 1234567890 is kept there as 123456, while FAKTURA
    // holds all ten.
    EXPECT_EQ(r.FAKTURA.view(), common::RightAlignNumber(std::string_view(text).substr(0, 10), 10)) << text;
    EXPECT_EQ(r.DOKLAD.view(), common::RightAlignNumber(std::string_view(text).substr(0, 6), 6)) << text;
  }
}

}  // namespace
}  // namespace orb::vat::test
