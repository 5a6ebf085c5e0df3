/*
 * Prints the accounting journal from the linking file, one fixed-width line for each booking, or
 * for each gathered group, whose account is in the installation's account set. The body has the
 * bookings brought in key order into the shared link record, tests the account, adds up the
 * amounts and hands the record to the line builder, directly or through the booking group. The
 * same line builder serves the functions that give a single line as text. A prepared walk need
 * carry just the stretches listed here, so a field newly read by the body has to be added to them.
 */
#include "ledger/reports/journal.h"

#include <cstring>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "ledger/reports/account_cards.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "recfile/containers/copy_bytes.h"
#include "recfile/open_close.h"
#include "records/shell/install_record.h"
#include "common/amount_pictures.h"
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

// The line's bytes after the date: the fields, blanks and amounts of fixed
// widths.
constexpr size_t kJournalLineAfterDate = 2 + 6 + 2 + 3 + 1 + 10 + 1 + 6 + 1 + 15 + 1 + 15 + 2 + 6;

// Copies the whole array, since a record field has no terminator to drop; PutText takes a literal
// and leaves out its closing zero byte. Using one for the other shifts the columns that follow.
template <size_t N>
[[gnu::always_inline]] inline void PutBytes(char*& p, const char (&bytes)[N]) {
  std::memcpy(p, bytes, N);
  p += N;
}
template <size_t N>
[[gnu::always_inline]] inline void PutText(char*& p, const char (&text)[N]) {
  std::memcpy(p, text, N - 1);
  p += N - 1;
}
[[gnu::always_inline]] inline void PutAmount(char*& p, double amount) {
  common::FormatAmountForPrintTo(p, amount);
  p += common::kAmountPrintWidth;
}

// The two ways of building the line must give the same bytes: straight into the room the text
// offers, or piece by piece where Room gives null. With a date of 8 characters the room asked for
// is 1 + 8 + 71 = 80. A changed column has to be changed in both ways and in
// kJournalLineAfterDate.
void PutJournalLine(TLineText& text, const TLinkRecord& r) {
  const std::string_view date = BookingDateText(r.DATUM.Get());
  // The whole line at once where it fits, as the pieces below put it.
  if (char* p = text.Room(1 + date.size() + kJournalLineAfterDate)) {
    // The length above counts each amount as 15, so another print width must stop the build
    // instead of running past the room asked for.
    static_assert(common::kAmountPrintWidth == 15);
    *p++ = ' ';
    recfile::CopyBytes(p, date.data(), date.size());
    p += date.size();
    PutText(p, "  ");
    PutBytes(p, r.DOKLAD);
    PutText(p, "  ");
    PutBytes(p, r.TYP);
    *p++ = ' ';
    PutBytes(p, r.FAKTURA);
    *p++ = ' ';
    PutBytes(p, r.SUAU_R);
    *p++ = ' ';
    PutAmount(p, r.MD.ToDouble());
    *p++ = ' ';
    PutAmount(p, r.DAL.ToDouble());
    PutText(p, "  ");
    PutBytes(p, r.SUAU_S);
    text.Commit(p);
    return;
  }
  text.Char(' ').Text(date);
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

namespace {

// The date, the amounts, the accounts with the type and the document, the
// invoice.
constexpr TLinkStretch kJournalReads[] = {
    LinkStretch(offsetof(TLinkRecord, DATUM), offsetof(TLinkRecord, OBDOBI)),
    LinkStretch(offsetof(TLinkRecord, MD), offsetof(TLinkRecord, KUSY)),
    LinkStretch(offsetof(TLinkRecord, SUAU_R), offsetof(TLinkRecord, InvoiceShort)),
    LinkStretch(offsetof(TLinkRecord, FAKTURA), offsetof(TLinkRecord, QualityClass))};

}  // namespace

TLinkReads AccountingJournalReads() { return LinkReadsOf<kJournalReads>(); }

void PrintAccountingJournalBody(recfile::TRecordFile* linkFile, TLinkKeyWalk* walk) {
  if (ProcessingStopped()) return;
  TReportProgress progress(" Vytvoření sestavy deníku "_kam, "", "");
  // A negative count is raised to 0 before the cast, as -1 would become 4294967295.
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
  const auto visit = [&](std::string_view key) {
    progress.Step();
    const std::string_view account = LinkRecordFieldView(b, 1);
    bool natural = false;
    if (tests.InSet(account, natural)) {
      // Accounts the test reports as natural are printed but stay out of the MD and DAL totals.
      if (!natural) {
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
  // A journal the user broke off ends here, without the last group, the rule and the totals.
  if (ProcessingStopped()) return;
  // A cleared record with an empty key closes the last group, so that its line comes out before
  // the totals.
  ClearLinkRecord(b);
  if (summing) group.Add(b, {}, emit);
  print::WriteReportLine(std::string(81, '\xC4'));
  print::WriteReportLine(std::string(39, ' ') + FormatPrintedAmount(md) + " " + FormatPrintedAmount(dal));
  print::WriteReportLine("");
  print::WriteReportLine(std::string(" **** Za účty : "_kam) + common::TrimText(accounts));
}

}  // namespace orb::ledger
