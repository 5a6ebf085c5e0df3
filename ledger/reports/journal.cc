#include "ledger/reports/journal.h"

#include "base/kamenicky.h"
#include "base/progress.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "ledger/reports/account_cards.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "recfile/open_close.h"
#include "records/shell/install_record.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "common/group_totals.h"

namespace orb::ledger {

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

}  // namespace

void JournalPageHeader() {
  common::PrintPageHeader("", ReportFiscalYearCaption() + " " + std::string("ÚČETNÍ DENÍK"_kam),
                          std::string(" Za období ["_kam) + FormatPeriodLabel(ReportLinkFileKind()) + "]", 81);
  print::WriteReportTitleLine(
      " "
      "   DATUM"
      "  DOKLAD TYP     FAKTURA SUAUr            MD --          DAL --  SUAUs");
}

namespace {

void PutJournalLine(TLineText& text, const TLinkRecord& r) {
  text.Char(' ').Text(BookingDateText(r.DATUM.Get()));
  text.Text("  ").Field(r.DOKLAD).Text("  ").Field(r.TYP);
  text.Char(' ').Field(r.FAKTURA).Char(' ').Field(r.SUAU_R);
  text.Char(' ').Amount(r.MD.ToDouble()).Char(' ').Amount(r.DAL.ToDouble());
  text.Text("  ").Field(r.SUAU_S);
}

}  // namespace

void AppendJournalLine(std::string& line, const TLinkRecord& r) {
  TLineText text;
  PutJournalLine(text, r);
  line.append(text.View());
}

std::string FormatJournalLine(const TLinkRecord& r) {
  std::string line;
  line.reserve(96);
  AppendJournalLine(line, r);
  return line;
}

std::vector<TLinkStretch> AccountingJournalReads() {
  // The date, the amounts, the accounts with the type and the document, the
  // invoice.
  return {LinkStretch(offsetof(TLinkRecord, DATUM), offsetof(TLinkRecord, OBDOBI)),
          LinkStretch(offsetof(TLinkRecord, MD), offsetof(TLinkRecord, KUSY)),
          LinkStretch(offsetof(TLinkRecord, SUAU_R), offsetof(TLinkRecord, InvoiceShort)),
          LinkStretch(offsetof(TLinkRecord, FAKTURA), offsetof(TLinkRecord, QualityClass))};
}

void PrintAccountingJournalBody(recfile::TRecordFile* linkFile, TLinkKeyWalk* walk) {
  if (ProcessingStopped()) return;
  TReportProgress progress(" Vytvoření sestavy deníku "_kam, "", "");
  progress.total = uint32_t(std::max(recfile::UsedRecordCount(linkFile), 0));
  double md = 0, dal = 0;
  TBookingGroup group;
  const std::string accounts = Ins().UctyKartyADenik.str();
  const bool summing = Ins().InsSouctovatDenik != 0;
  TReportAccountTests tests(accounts);
  auto emit = [](const TLinkRecord& b) {
    TLineText line;
    PutJournalLine(line, b);
    print::WriteReportLine(line.View());
  };
  TLinkRecord& b = LinkFiles().Record;
  ClearLinkRecord(b);
  const std::function<bool(std::string_view)> visit = [&](std::string_view key) {
    progress.Step();
    const std::string_view account = LinkRecordFieldView(b, 1);
    if (tests.InSet(account)) {
      if (!tests.Natural(account)) {
        md += b.MD.ToDouble();
        dal += b.DAL.ToDouble();
      }
      if (summing) group.Add(b, key, emit);
      else emit(b);
    }
    return !ProcessingStopped();
  };
  if (walk != nullptr) walk->Walk(b, visit);
  else ForEachByKey(linkFile, 1, LinkBytes(b), [&](const std::string& key) { return visit(key); });
  if (ProcessingStopped()) return;
  ClearLinkRecord(b);
  if (summing) group.Add(b, {}, emit);
  print::WriteReportLine(std::string(81, '\xC4'));
  print::WriteReportLine(std::string(39, ' ') + FormatPrintedAmount(md) + " " + FormatPrintedAmount(dal));
  print::WriteReportLine("");
  print::WriteReportLine(std::string(" **** Za účty : "_kam) + common::TrimText(accounts));
}

}  // namespace orb::ledger
