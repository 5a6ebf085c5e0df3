/*
 * Prints the accounting journal from a linking file. PrintAccountingJournal takes the conditions,
 * opens the report and the file and sorts it; PrintAccountingJournalBody then walks the bookings
 * in key order and writes them singly or summed into groups. The bookings pass through the shared
 * LinkFiles().Record, and the shared ProcessingStopped() flag ends the walk early.
 */
#include "ledger/journal.h"

#include "base/kamenicky.h"
#include "codelists/account_kinds.h"
#include "codelists/account_set_expr.h"
#include "ledger/account_cards.h"
#include "ledger/ledger_posting.h"
#include "ledger/ledger_report_run.h"
#include "ledger/link_fields.h"
#include "ledger/link_files.h"
#include "ledger/report_conditions_dialogs.h"
#include "recfile/open_close.h"
#include "records/shell/install_record.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "ui/entry/progress.h"
#include "ui/lists/group_totals.h"

namespace orb::ledger {

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

void JournalPageHeader() {
  common::PrintPageHeader("", common::FiscalYearCaption() + " " + std::string("ÚČETNÍ DENÍK"_kam),
                      std::string(" Za období ["_kam) + FormatPeriodLabel(ReportLinkFileKind()) + "]", 81);
  // The headings stand over the fields in the order FormatJournalLine writes them, so the two must
  // change together.
  print::WriteReportTitleLine(" "
                              "   DATUM"
                              "  DOKLAD TYP     FAKTURA SUAUr            MD --          DAL --  SUAUs");
}

}  // namespace

std::string FormatJournalLine(const TLinkRecord& r) {
  return " " + common::DateToText(common::ShortDatePicture(), r.DATUM.Get()) + "  " + GetLinkRecordField(r, 4) + "  " +
         GetLinkRecordField(r, 3) + " " + GetLinkRecordField(r, 17) + " " + GetLinkRecordField(r, 1) + " " +
         FormatPrintedAmount(r.MD.ToDouble()) + " " + FormatPrintedAmount(r.DAL.ToDouble()) + "  " +
         GetLinkRecordField(r, 2);
}

void PrintAccountingJournalBody(recfile::TRecordFile* linkFile) {
  if (ProcessingStopped()) return;
  TReportProgress progress(" Vytvoření sestavy deníku "_kam, "", "");
  // A negative count is raised to 0 before the cast; -1 would otherwise become 4294967295 steps.
  progress.total = uint32_t(std::max(recfile::UsedRecordCount(linkFile), 0));
  double md = 0, dal = 0;
  TBookingGroup group;
  const std::string accounts = Ins().UctyKartyADenik.str();
  const bool summing = Ins().InsSouctovatDenik != 0;
  auto emit = [](const TLinkRecord& b) { print::WriteReportLine(FormatJournalLine(b)); };
  TLinkRecord& b = LinkFiles().Record;
  ClearLinkRecord(b);
  ForEachByKey(linkFile, 1, LinkBytes(b), [&](const std::string& key) {
    progress.Step();
    const std::string account = GetLinkRecordField(b, 1);
    if (codelists::AccountMatchesSet(account, accounts)) {
      // Bookings on natural accounts are printed but stay out of both totals.
      if (!codelists::IsNaturalAccount(account)) {
        md += b.MD.ToDouble();
        dal += b.DAL.ToDouble();
      }
      if (summing) group.Add(b, key, emit);
      else emit(b);
    }
    return !ProcessingStopped();
  });
  // A stopped run ends here, without the last group and the totals.
  if (ProcessingStopped()) return;
  ClearLinkRecord(b);
  // The cleared record with an empty key closes the last group, which no following booking would
  // push out.
  if (summing) group.Add(b, std::string(), emit);
  print::WriteReportLine(std::string(81, '\xC4'));
  print::WriteReportLine(std::string(39, ' ') + FormatPrintedAmount(md) + " " + FormatPrintedAmount(dal));
  print::WriteReportLine("");
  print::WriteReportLine(std::string(" **** Za účty : "_kam) + common::TrimText(accounts));
}

void PrintAccountingJournal(uint8_t kind) {
  if (!EditJournalReportConditions()) return;
  ClearLinkRecord(LinkFiles().Record);
  // A flag left set by an earlier run would make the body return at once.
  ProcessingStopped() = false;
  // Set before the report opens, because JournalPageHeader takes its period label from this kind.
  ReportLinkFileKind() = kind;
  if (!OpenLedgerReport(47, JournalPageHeader)) return;
  ui::OpenRangeProgressWindow();
  const uint32_t start = ReportClockSeconds();
  recfile::PRecordFile link = nullptr;
  int32_t count = 0;
  SetCurrentMonthType(21);
  ui::OpenStringCache();
  if (OpenLinkFile(link, kind)) {
    count = std::max(recfile::UsedRecordCount(link), 0);
    // The body walks index 1, so it runs only after a successful sort; the file is closed either
    // way.
    if (SortLinkFile(link)) {
      const uint32_t sorted = ReportClockSeconds();
      PrintAccountingJournalBody(link);
      ui::ShowTotalTime("Vytvoření sestavy"_kam, sorted, false);
    }
    CloseLinkFile(link);
  }
  // Counts the whole file, bookings outside the account set included, and shows 0 when the file
  // did not open.
  print::WriteReportLine(std::string(" Celkem záznamů v souboru : "_kam) + std::to_string(count));
  FinishLedgerReport(start);
  ui::CloseStringCache();
}

}  // namespace orb::ledger
