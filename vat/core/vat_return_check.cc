/*
 * Writes two text reports on a VAT return, a protocol of differences and a list of the items
 * behind one cell, and shows them in the viewer. Both go the same way: OpenOutput names the file
 * and starts the output with a header routine, the body adds its lines, and the file name is kept
 * until the output is closed and the viewer takes it. The protocol gets both sides of the
 * comparison as arguments, while the item list reads the report file record by record.
 */
#include "vat/core/vat_return_check.h"

#include <cmath>
#include <string>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "vat/core/vat_return_forms.h"

namespace orb::vat {

namespace {

constexpr std::string_view kMoney = "###.###.###,&&";

std::string Money(double x) { return common::FormatNumberPicture(kMoney, x); }

std::string PeriodSubtitle() {
  return std::string(" za období ["_kam) + common::PeriodQuarterText(common::PeriodSettings.ucetniObdobi) + "]";
}

// The page headers take no arguments: the item list's cell is kept here.
int gItemCell = 0;

void ProtocolHeader() {
  common::PrintPageHeaderNarrow("Protokol - kontrola přiznání DPH na sestavy"_kam, PeriodSubtitle(), "");
  print::WriteReportLineEmphasized(" POLE  ÚDAJ PŘIZNÁNÍ   ÚDAJ SESTAVY         ROZDÍL STAV"_kam);
}

void ItemsHeader() {
  common::PrintPageHeaderNarrow("Výpis vstupních položek"_kam, VatCellName(gItemCell) + PeriodSubtitle(), "");
  print::WriteReportLineEmphasized("   FAKTURA DOKLAD  DATUM UZP        HODNOTA POPIS                     SOUB OBDOB");
}

// True when the output is open: a true result of OpenReportOutput counts as failure, hence the
// negation. The file name is set first, because the call itself gets only the header routine.
bool OpenOutput(std::string_view stem, print::TProc header) {
  print::ReportOutput().ReportFileName = shell::GetListFolder() + std::string(stem) + shell::GetPeriodListExt();
  return !print::OpenReportOutput(header);
}

std::string Line(char ch) { return std::string(80, ch); }

double Amount(const TVatReportRecord& r, int cell) { return double(r.Amounts[cell]); }

}  // namespace

std::string VatCellName(int cell) {
  if (cell < 1 || cell > kDph2Cells) return "???";
  return kDph2CellNames[cell - 1];
}

// The difference is the return less the reports, so it is positive when the return declares more.
// 1500 against 1499 gives 1 and ends in [OK]; 1500 against 1498.99 gives 1.01, that is 101
// hundredths, and ends in [!].
std::string VatCheckProtocolLine(int cell, double returnValue, double reportValue) {
  if (common::AmountsEqual(returnValue, reportValue)) return {};
  const double difference = returnValue - reportValue;
  // Compared in whole hundredths: a difference of exactly 1 is within.
  const bool within = std::llround(std::fabs(difference) * 100) <= 100;
  return VatCellName(cell) + " " + Money(returnValue) + " " + Money(reportValue) + " " + Money(difference) + " " +
         (within ? "[OK]" : " [!]");
}

// The result 0 means either that no cell differs or that the output could not be opened.
int PrintVatReturnCheckProtocol(const TVatReportRecord& reportValues, const TVatReturnDph2& r) {
  if (!OpenOutput("DPH_PROT", ProtocolHeader)) return 0;
  int written = 0;
  for (int cell = 1; cell <= kDph2Cells; ++cell) {
    if (!IsDocumentCell(cell)) continue;
    const std::string line = VatCheckProtocolLine(cell, CellValue(r, cell), Amount(reportValues, cell));
    if (line.empty()) continue;
    print::WriteReportLine(line);
    ++written;
  }
  print::WriteReportLine(Line(char(196)));
  print::WriteReportLine(
      std::string("*** POZNÁMKA: pouze rozdíly větší jak 1,- mohou být považovány za chybu ... ***"_kam));
  print::WriteReportLine(Line(char(196)));
  const std::string name = print::ReportOutput().ReportFileName;
  print::CloseReportOutput();
  // Without a difference the file is still written, with its heading and note, but the viewer
  // stays closed.
  if (written > 0) print::ViewReport(name);
  return written;
}

void PrintVatCellItems(int cell) {
  if (!IsDocumentCell(cell) || cell < 1 || cell > kDph2Cells) return;
  // Has to be set before OpenOutput, which is handed ItemsHeader, and that routine reads the cell
  // from here.
  gItemCell = cell;
  if (!OpenOutput("DPH_POLO", ItemsHeader)) return;
  // A report file that was already open is left open at the end; only one opened here is closed
  // here.
  const bool opened = !IsVatReportFileOpen();
  if (opened) OpenVatReportFile();
  recfile::TRecordFile* file = VatReportFile().File;
  progress::Open("Tisk detailu položky přiznání k DPH"_kam);
  const int32_t slots = recfile::FileSizeInRecords(file);
  double total = 0;
  TVatReportRecord row{};
  // Record 0 is not read: with 10 slots the loop visits 1 to 9.
  for (int32_t n = 1; n <= slots - 1; ++n) {
    progress::Show(uint32_t(n), uint32_t(slots - 1));
    if (!recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&row), n) || recfile::IsPointerSet(&row)) {
      // The status is reset so that a skipped record leaves no error behind for the next read.
      recfile::ResetEngineStatus();
      continue;
    }
    const double value = Amount(row, cell);
    // Rows that add nothing to this cell are not listed, and the total is the sum of the listed
    // values.
    if (common::IsZeroAmount(value)) continue;
    total += value;
    print::WriteReportLine(row.FAKTURA.str() + " " + row.DOKLAD.str() + " " +
                           common::DateToText(common::LongDatePicture(), row.DATUM) + " " + Money(value) + " " +
                           row.POPIS.str() + " " + row.OBDOBI.str());
  }
  recfile::ResetEngineStatus();
  print::WriteReportLine(Line(char(196)));
  print::WriteReportLineEmphasized("CELKEM: " + std::string(21, ' ') + Money(total));
  if (opened) CloseVatReportFile();
  progress::Close();
  print::WriteReportLine(Line('*'));
  const std::string name = print::ReportOutput().ReportFileName;
  print::CloseReportOutput();
  print::ViewReport(name);
}

}  // namespace orb::vat
