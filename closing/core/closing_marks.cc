#include "closing/core/closing_marks.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "closing/core/monthly_processing.h"
#include "closing/core/period_closing.h"
#include "codelists/core/exchange_rates.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/link_fields.h"
#include "platform/file.h"
#include "recfile/open_close.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/date_text.h"
#include "common/periods.h"
#include "common/document_services.h"
#include "common/table_passes.h"
#include "common/period_checks.h"

namespace orb::closing {
namespace {

void LogNotDone(std::string_view what) {
  WriteProgramLogLine(std::string(what) + std::string(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
}
template <typename... A>
auto NotBuilt(std::string_view what) {
  return [w = std::string(what)](A...) { LogNotDone(w); };
}

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }
const std::string& Current() { return common::PeriodSettings.ucetniObdobi; }
bool DeleteDescendants() { return shell::GlobalSwitch("Ucetnictvi", "NulovatPotomky"); }

bool Exists(const std::string& name) {
  platform::TDosError e{};
  return !name.empty() && platform::FileExists(name, e);
}

// Runs the step for each period of the table from the last position down to
// the first, each made current for the time of its step. A last position
// of 0 visits nothing; a first of 0 runs down to the year's first period.
template <typename F>
void VisitPositions(const ledger::TPeriodTable& table, int first, int last, F&& step) {
  if (last <= 0) return;
  for (int pos = last; pos >= std::max(first, 1); --pos) {
    shell::TPeriodScope scope(table[size_t(pos - 1)].Period.view());
    step();
  }
}

std::string InFolder(std::string folder, std::string_view name) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + std::string(name);
}

// The accounting documents of the current period: every header gets the
// work block's date and flag. A period whose documents are gone keeps
// nothing to mark; the log names it.
void MarkAccountingDocuments(TClosingMarksWork& w) {
  if (w.Stopped || !common::IsOrdinaryPeriod()) return;
  if (!DocumentFileExists(ledger::kDocumentHeaderFileCode) || ledger::OpenAccountingDocumentFiles() != 0) {
    ledger::CloseAccountingDocumentFiles();
    WriteProgramLogLine(std::string("Příznak uzávěrky účetních dokladů nezměněn, doklady období nelze otevřít: "_kam) +
                        Current());
    return;
  }
  common::ProcessAllRecords(ledger::DocumentWorkArea().HeaderFile, &w, w.Stopped, [](uint8_t* record, void* data) {
    auto& work = *static_cast<TClosingMarksWork*>(data);
    auto& h = *reinterpret_cast<ledger::TAccountingDocumentHeader*>(record);
    h.DATUZA = work.Date;
    h.CISUZA = work.Flag;
    ++work.Changed;
    return true;
  });
  ledger::CloseAccountingDocumentFiles();
}

void EraseSet(const std::string& name) {
  if (!name.empty()) recfile::EraseRecordFileSet(name);
}

}  // namespace

bool DocumentFileExists(uint8_t code) {
  const std::string bare = ledger::DocumentFileBareName(code) + ".DAT";
  return shell::FileExists(InFolder(shell::GetWorkingFolder(), bare)) ||
         shell::FileExists(InFolder(shell::GetArchiveFolder(), bare));
}

bool TClosingMarksWork::InRange(std::string_view period) const {
  const int16_t n = common::PeriodNumber(period);
  return n >= First && n <= Last;
}

TClosingMarkHooks::TClosingMarkHooks()
    : AskRange([](std::string_view, common::TPeriodRange&) { return false; }),
      MarkReceivedInvoices(NotBuilt<TClosingMarksWork&>("Příznak uzávěrky přijatých faktur"_kam),
                           TStandIn{"ClosingMarkHooks.MarkReceivedInvoices", "invoices"}),
      MarkIssuedInvoices(NotBuilt<TClosingMarksWork&>("Příznak uzávěrky vydaných faktur"_kam),
                         TStandIn{"ClosingMarkHooks.MarkIssuedInvoices", "trade-documents"}),
      MarkBankDocuments(NotBuilt<TClosingMarksWork&>("Příznak uzávěrky bankovních dokladů"_kam),
                        TStandIn{"ClosingMarkHooks.MarkBankDocuments", "bank"}),
      MarkStockMovements(NotBuilt<TClosingMarksWork&>("Příznak uzávěrky skladových pohybů"_kam),
                         TStandIn{"ClosingMarkHooks.MarkStockMovements", "stock"}),
      SetStockExportDates(NotBuilt<TClosingMarksWork&, bool>("Příznak exportu skladových pohybů"_kam),
                          TStandIn{"ClosingMarkHooks.SetStockExportDates", "stock"}),
      CancelAssetClosingFlag(NotBuilt<const TClosingMarksWork&>("Zrušení uzávěrky majetku"_kam),
                             TStandIn{"ClosingMarkHooks.CancelAssetClosingFlag", "assets"}),
      CancelSmallAssetClosingFlag(
          [](const TClosingMarksWork&) {
            LogNotDone("Zrušení uzávěrky drobného majetku"_kam);
            return true;
          },
          TStandIn{"ClosingMarkHooks.CancelSmallAssetClosingFlag", "smallassets"}),
      ZeroBalanceDayDifferences(NotBuilt<>("Výmaz kurzových rozdílů saldokonta"_kam),
                                TStandIn{"ClosingMarkHooks.ZeroBalanceDayDifferences", "receivables"}) {}

TClosingMarkHooks ClosingMarkHooks;
void ResetClosingMarkHooks() { ClosingMarkHooks = TClosingMarkHooks(); }

std::string ClosingProtocolText() {
  const std::string& p = Current();
  std::string t =
      common::DateToText("dd.mm.rr", common::WorkingDate()) + "  " + common::CurrentTimeText("hh:mm:ss") + "\r\n";
  t += p.substr(0, 5) + "\r\n\r\n";
  t += std::string("Tento soubor blokuje pořizování dat do již uzavřeného období."_kam) + "\r\n";
  return t;
}

bool WriteClosingProtocol() {
  const std::string name = shell::GetPeriodClosingProtocolName();
  platform::TDosError e = platform::dePathNotFound;
  if (shell::EnsurePeriodDataFolder()) e = platform::ReplaceFileContents(name, ClosingProtocolText());
  if (e == 0) return true;
  common::SmallDialogSources().reportFileError("Zrušení uzávěrky"_kam, name, int(e));
  return false;
}

std::string AccountingClosingMarkerName() {
  // The period checks ask for the station's period, which file names follow
  // only inside a scope.
  shell::TPeriodScope scope(Current());
  return shell::GetPeriodClosingProtocolName();
}

void DeletePeriodFiles(const TClosingMarksWork& work) {
  // A period that never had a folder has no files; asking for the names
  // would make its folders.
  if (!Exists(shell::GetPeriodDataFolder())) {
    platform::DeleteFile(shell::GetNumberedProtocolName(100));
    return;
  }
  EraseSet(shell::GetPeriodLedgerName());
  if (Exists(shell::GetPeriodBackupFolder())) EraseSet(shell::GetPeriodSaldoCopyName());
  EraseSet(shell::GetPeriodSaldoName());
  EraseSet(shell::GetPeriodLinkFileName());
  if (work.InRange(Current()) || !common::IsOrdinaryPeriod())
    platform::DeleteFile(shell::GetPeriodClosingProtocolName());
  platform::DeleteFile(shell::GetNumberedProtocolName(100));
}

void DeleteLaterPeriodFiles(const TClosingMarksWork& work) {
  if (!DeleteDescendants()) return;
  while (!common::IsPeriod14()) {
    SetCurrentPeriod(common::NextPeriodWithClosing(Current()));
    DeletePeriodFiles(work);
  }
}

void ReportClearedFlags(int32_t counter, std::string_view name) {
  if (counter <= 0) return;
  ReportHook(BoxedLineHook("Hotovo") + std::string("Zrušení příznaku "_kam) + std::string(name) +
             std::string(" provedeno pro [\x01"_kam) + std::to_string(counter) + std::string("\x01] vět."_kam));
}

bool UpdateClosingMarks(bool cancel, bool stayInPeriod) {
  const std::string remembered = Current();
  MonthlyRun().ProcessingInterrupted = false;
  TClosingMarksWork w;
  common::TPeriodRange range;
  range.first = range.last = remembered;
  ledger::TPeriodTable table;
  ledger::ListPeriodsForMerge(table);
  int firstPos = 0, lastPos = 0;
  if (cancel) {
    if (!ClosingMarkHooks.AskRange("Zrušení uzávěrky"_kam, range)) return false;
    SetCurrentPeriod(range.first);
    if (DeleteDescendants() && !common::IsPeriod14()) {
      const std::string p = Current();
      const std::string question =
          BoxedLineHook("Zrušení uzávěrky"_kam) + "[" + common::FiscalYearText(p) + "]~" +
          std::string("~Program provede obnovení počátečního stavu účetních souborů za [\x03"_kam) + p + "\x03].~~" +
          std::string(
              "\x01Účetní soubory všech následujících měsíců budou zrušeny (HK,SALDO,SPOJ), neúčetní "
              "opravy ponechány.\x01"_kam) +
          "~~\x03" + std::string("Pokračovat?"_kam) + "\x03";
      if (!WarningQuestionHook(question)) {
        SetCurrentPeriod(remembered);
        return false;
      }
    }
    firstPos = ledger::FindPeriodInList(table, range.first);
    lastPos = ledger::FindPeriodInList(table, range.last);
  } else {
    w.Date = common::WorkingDate();
    w.Flag = kClosedFlag;
    firstPos = lastPos = ledger::FindPeriodInList(table, remembered);
  }
  w.First = common::PeriodNumber(range.first);
  w.Last = common::PeriodNumber(range.last);

  if (common::IsOrdinaryPeriod()) {
    if (BalanceDayDifferencesActive()) {
      VisitPositions(table, firstPos, lastPos, [&] {
        common::TDayNumber mark = 0;
        if (!common::IsOrdinaryPeriod() || !codelists::ReadRateListMarkRecord(mark)) return;
        codelists::WriteClosingToRateLists(mark, cancel ? 0 : common::WorkingDate());
        if (cancel) ClosingMarkHooks.ZeroBalanceDayDifferences();
      });
    }
    if (Ins().UctovatDofa && !w.Stopped) ClosingMarkHooks.MarkReceivedInvoices(w);
    if (Ins().UctovatOdFa && !w.Stopped) ClosingMarkHooks.MarkIssuedInvoices(w);
    if (Ins().UctovatUcetDokl) VisitPositions(table, firstPos, lastPos, [&] { MarkAccountingDocuments(w); });
    if (Ins().UctovatBanka) {
      VisitPositions(table, firstPos, lastPos, [&] {
        if (!w.Stopped && common::IsOrdinaryPeriod()) ClosingMarkHooks.MarkBankDocuments(w);
      });
    }
    if (Ins().UctovatSklady && !w.Stopped) ClosingMarkHooks.MarkStockMovements(w);
    if (cancel && Ins().UctovatMajetek) ClosingMarkHooks.CancelAssetClosingFlag(w);
    if (cancel && Ins().UctovatDKP && !ClosingMarkHooks.CancelSmallAssetClosingFlag(w))
      WriteProgramLogLine(
          "Zrušení uzávěrky drobného majetku neprovedeno: následující období drobného majetku je uzavřeno"_kam);
  }

  SetCurrentPeriod(range.first);
  if (cancel) {
    DeletePeriodFiles(w);
    Ins().PoslUzaObdobi = common::PreviousPeriodToMonth14(range.first);
    if (DeleteDescendants() && !common::IsPeriod14()) DeleteLaterPeriodFiles(w);
    if (!stayInPeriod) {
      // The period before the range is closed again: its closing builds the
      // opening state of the range's first period and leaves that current.
      SetCurrentPeriod(common::PreviousPeriodWithClosing(range.first));
      if (!ClosePeriodStep(true)) SetCurrentPeriod(range.first);
    } else {
      SetCurrentPeriod(remembered);
    }
    ReportClearedFlags(w.Changed, "uzávěrky"_kam);
    return true;
  }
  WriteClosingProtocol();
  if (!stayInPeriod) {
    const bool was14 = common::IsPeriod14();
    SetCurrentPeriod(common::NextPeriodWithClosing(Current()));
    platform::DeleteFile(shell::GetPeriodClosingProtocolName());
    if (DeleteDescendants() && !was14) DeleteLaterPeriodFiles(w);
  }
  SetCurrentPeriod(remembered);
  return true;
}

void ClearClosingFlag() {
  common::TPeriodRange range;
  range.first = range.last = Current();
  if (!ClosingMarkHooks.AskRange("Zrušit příznak uzávěrky"_kam, range)) return;
  TClosingMarksWork w;
  w.First = common::PeriodNumber(range.first);
  w.Last = common::PeriodNumber(range.last);
  ClosingMarkHooks.MarkStockMovements(w);
  ReportClearedFlags(w.Changed, "uzávěrky"_kam);
}

void ClearExportFlag(bool set) {
  TClosingMarksWork w;
  w.Date = set ? common::WorkingDate() : 0;
  ClosingMarkHooks.SetStockExportDates(w, set);
  if (!set) ReportClearedFlags(w.Changed, "exportu"_kam);
}

}  // namespace orb::closing
