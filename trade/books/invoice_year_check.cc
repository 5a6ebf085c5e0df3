/*
 * Checks the documents of the current accounting year against their lines and the VAT rates of
 * their date, and writes each finding to a protocol. CheckPair opens a header and line pair under
 * its module code and hands over to CheckInvoicesOfYear, which walks the headers, completes
 * missing VAT amounts and calls CheckInvoiceLines to rebuild the sum and the bases on a working
 * image. For each document the VAT rates must be selected before anything is computed, because the
 * line check and the VAT computation use the rates selected last. A finding makes the result
 * false, and the protocol is then shown; after a run without findings it is deleted.
 */
#include "trade/books/invoice_year_check.h"

#include <cmath>
#include <string>
#include <string_view>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/num_picture.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/vat_settings.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/error_texts.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

namespace {

// Just under one hundredth: 0.01 is an amount, while a remainder such as 0.004 counts as zero.
constexpr double kMoneyZero = 0.0095;

std::string K(std::string_view kam) { return std::string(kam); }
bool IsZero(double v) { return std::fabs(v) <= kMoneyZero; }
void Protocol(std::string_view text) { print::WriteReportLine(text); }

void YearCheckPageHeader() { common::PrintPageHeaderNarrow("Protokol zpracování"_kam, "", ""); }

// The two year digits of a period "MM-RR".
std::string YearDigits(std::string_view period) {
  return period.size() >= 5 ? std::string(period.substr(3, 2)) : std::string();
}

// The module code is shared state, so it is set before the files are opened and put back after
// they are closed, whatever the check returned.
bool CheckPair(uint8_t headerCode, uint8_t lineCode, uint8_t moduleCode) {
  uint8_t& module = CurrentTradeModuleCode();
  const uint8_t keptModule = module;
  module = moduleCode;
  OpenIssuedInvoiceFiles(shell::GetFileName(headerCode), shell::GetFileName(lineCode));
  const bool clean = CheckInvoicesOfYear();
  CloseIssuedInvoiceFiles();
  module = keptModule;
  return clean;
}

}  // namespace

void CheckInvoiceLines(recfile::TRecordFile* lines, TTradeDocumentHeader& h, bool& errors) {
  // For TYPFAKT 2 the loop tests only that each line exists; the bases go back as they came.
  const bool keepBases = h.TYPFAKT == 2;
  double sum = 0, base0 = h.ZAKL00PR, base5 = h.ZAKL05PR, base23 = h.ZAKL23PR;
  if (!keepBases) base0 = base5 = base23 = 0;
  const double reduced = invoices::GetReducedVatRate(), basic = invoices::GetBasicVatRate();
  const std::string number = h.CISLOFA.str();
  for (int n = 1; n <= int(h.POCRADK); ++n) {
    TDocumentLine line{};
    int32_t record = 0;
    if (!recfile::FindKeyExact(lines, TradeDocumentLineKey(number, n), record, 1) ||
        !recfile::ReadRecordAt(lines, reinterpret_cast<uint8_t*>(&line), record)) {
      recfile::ResetEngineStatus();
      Protocol(K("Chybí řádek číslo ["_kam) + std::to_string(n) + K("], vystavené faktury  ["_kam) + number + "] ");
      errors = true;
      continue;
    }
    if (keepBases) continue;
    // Each line is rounded to hundredths before it is added, so the sum is one of rounded amounts.
    const double amount = invoices::Hundredths(double(line.FAKTMNOZ) * double(line.UPRJCENA));
    sum += amount;
    // With VYVOZ set the whole amount goes to the zero-rate base, and the line's rate is not
    // checked.
    if (h.VYVOZ != 0) {
      base0 += amount;
      continue;
    }
    const double rate = line.PROCDANE;
    if (rate != 0 && rate != reduced && rate != basic) {
      Protocol(K("Faktura : "_kam) + number + K(", řádek "_kam) + std::to_string(n) + K(", chybná sazba DPH "_kam) +
               common::FormatNumberPicture("##", rate) + "%");
      errors = true;
    }
    // The first rate whose whole part is the line's: zero, reduced, basic.
    const double whole = std::trunc(rate);
    // A reported rate can still find a base: with a reduced rate of 12, a line at 12.5 is reported
    // and then added to base5. A line at 7 would match no base and be counted in sum alone.
    if (whole == 0) base0 += amount;
    else if (whole == std::trunc(reduced)) base5 += amount;
    else if (whole == std::trunc(basic)) base23 += amount;
  }
  h.SUMATRZEB = sum;
  h.ZAKL00PR = base0;
  h.ZAKL05PR = base5;
  h.ZAKL23PR = base23;
}

bool CheckInvoicesOfYear() {
  TTradeDocumentFilePair& pair = CurrentTradeFiles();
  recfile::TRecordFile* header = pair.Header;
  if (header == nullptr || pair.Lines == nullptr) return false;
  const std::string year = YearDigits(common::PeriodSettings.ucetniObdobi);
  // The question comes before the protocol is opened, so a refusal changes nothing and returns
  // false.
  if (!WarningQuestionHook(BoxedLineHook("Dotaz") +
                           K("Tato akce provede kontrolu a případnou opravu faktur za rok "_kam) + year + ". ~" +
                           K("\x02Pokračovat  ve zpracování ?\x02"_kam)))
    return false;
  const std::string protocol = shell::GetErrorProtocolName();
  print::ReportOutput().ReportFileName = protocol;
  print::ReportOutput().AppendOutput = false;
  if (print::OpenReportOutput(YearCheckPageHeader)) return false;
  // Noted before the loop, where selecting rates may open the VAT settings; they are closed at the
  // end only if they were not open before.
  const bool vatWasOpen = invoices::IsVatSettingsFileOpen();
  progress::Open("Oprava");
  bool errors = false;
  const int32_t slots = recfile::FileSizeInRecords(header);
  for (int32_t i = 1; i < slots; ++i) {
    TTradeDocumentHeader read{};
    // A slot counts as live when it can be read and its pointer is not set. The status is cleared
    // either way, and the progress moves on for skipped slots too.
    const bool live = recfile::ReadRecordAt(header, HeaderBytes(read), i) && !recfile::IsPointerSet(&read);
    recfile::ResetEngineStatus();
    progress::Show(uint32_t(i), uint32_t(slots - 1));
    if (!live) continue;
    if (YearDigits(read.OBDOBI.view()) != year) continue;
    const std::string number = read.CISLOFA.str();
    // Three images are kept apart: read stays as it came from the file, h is recalculated and
    // never written back, and completed is what may be written.
    TTradeDocumentHeader h = read;
    // A missing DENPOVIN is replaced by DENODESL in h only, to choose the rates; the stored record
    // keeps its 0.
    if (h.DENPOVIN == 0) h.DENPOVIN = h.DENODESL;
    invoices::SelectVatRatesForDate(h.DENPOVIN);
    // The VAT amounts missing beside filled bases are completed in the
    // record as read, and only they are written.
    TTradeDocumentHeader completed = read;
    bool filled = false;
    if (!IsZero(completed.ZAKL05PR) && IsZero(completed.DPH_05PR)) {
      completed.DPH_05PR = invoices::ComputeVatForRateKind(completed.ZAKL05PR, 0);
      filled = true;
    }
    if (!IsZero(completed.ZAKL23PR) && IsZero(completed.DPH_23PR)) {
      completed.DPH_23PR = invoices::ComputeVatForRateKind(completed.ZAKL23PR, 1);
      filled = true;
    }
    if (filled) {
      Protocol(K("Faktura : "_kam) + number + K("oprava DPH "_kam));
      // A completed amount counts as a finding even when the write succeeds, so this run returns
      // false; a later run can then end without findings.
      errors = true;
      // Written over the image as read: a record another station changed
      // meanwhile is refused, and the refusal is in the protocol.
      if (!recfile::UpdateRecord(header, HeaderBytes(read), HeaderBytes(completed), i)) {
        Protocol(K("Faktura : "_kam) + number + K(", doplněné DPH nelze zapsat: "_kam) +
                 recfile::EngineErrorText(recfile::EngineStatus().error));
        recfile::ResetEngineStatus();
      }
    }
    CheckInvoiceLines(pair.Lines, h, errors);
    for (TReal48* a : {&h.ZAKL00PR, &h.SUMATRZEB, &h.ZAKL05PR, &h.ZAKL23PR}) *a = invoices::Hundredths(*a);
    // The VAT is computed afresh from the rebuilt bases, not taken from the record, so the
    // difference below tests the invoiced total against the lines. For a total of 1210.50, a sum
    // of 1000 and VAT of 210 it is 0.50, which passes.
    h.DPH_05PR = invoices::ComputeVatForRateKind(h.ZAKL05PR, 0);
    h.DPH_23PR = invoices::ComputeVatForRateKind(h.ZAKL23PR, 1);
    const double difference =
        invoices::Hundredths(double(h.FAKTUKCS) - double(h.SUMATRZEB) - double(h.DPH_05PR) - double(h.DPH_23PR));
    // In whole hundredths: 0.99 passes, 1.00 is reported.
    if (std::llround(std::fabs(difference) * 100) < 100) {
      h.ROZDILFAKT = difference;
    } else {
      Protocol(K("Faktura : "_kam) + number + K(", rozdíl mezi řádky a hlavičkou : "_kam) +
               common::FormatNumberPicture("########.##", difference));
      errors = true;
    }
  }
  recfile::ResetEngineStatus();
  if (!vatWasOpen) invoices::CloseVatSettingsFile();
  print::CloseReportOutput();
  progress::Close();
  // The output is already closed here, as the protocol is now either shown or deleted.
  if (errors) {
    recfile::ViewReportHook(protocol);
    WarningHook(BoxedLineHook("Chyba") + K("Opravte nesprávně zaúčtované faktury !"_kam));
    return false;
  }
  ReportHook("Kontrola faktur byla provedena bez závad"_kam);
  platform::DeleteFile(protocol);
  shell::InstallationRecord().UpravaVystFaktur01 = 1;
  return true;
}

bool CheckIssuedInvoicesOfYear() { return CheckPair(kFileFakturyH, kFileFakturyR, 0); }
bool CheckDeliveryNotesOfYear() { return CheckPair(kFileDodlistH, kFileDodlistR, 11); }

}  // namespace orb::trade
