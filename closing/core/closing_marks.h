// What the closing marks of a period share with the modules that mark their
// own documents: the work block of a pass, the marking of an invoice book,
// the closing protocol "\UZA_<MMRR>.TXT" (its existence blocks entry into
// the period) and the deletion of a period's accounting files. The run that
// stamps and cancels the marks is runs/closing_marks.h.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/period_checks.h"
#include "common/table_passes.h"
#include "recfile/record_file.h"
#include "records/ledger/accounting_documents.h"

namespace orb::closing {

inline constexpr uint8_t kClosedFlag = 255;

// The work block handed to every pass over records.
struct TClosingMarksWork {
  int32_t Changed = 0;          // records rewritten
  common::TDayNumber Date = 0;  // closing date to write (0 when cancelling)
  uint8_t Flag = 0;             // closing flag to write
  int16_t First = 0;            // the range as period numbers, both included
  int16_t Last = 0;
  bool Stopped = false;  // a pass was interrupted: later passes are skipped
  bool InRange(std::string_view period) const;
};

struct TClosingMarkHooks {
  // The range dialog of the cancelling (and of command 173), stored by the
  // screens; without one the range counts as cancelled.
  THook<bool(std::string_view title, common::TPeriodRange& range)> AskRange{
      [](std::string_view, common::TPeriodRange&) { return false; }};
};
extern TClosingMarkHooks ClosingMarkHooks;
void ResetClosingMarkHooks();

// The marks of an invoice book (the open header file): every header whose
// period lies in the work block's range gets its date and flag and is
// rewritten over the image read; the rewritten ones are counted. A header
// another station changed meanwhile keeps its marks and is named in the
// program log.
template <typename H, auto Period, auto Flag, auto Date, auto Number>
void MarkInvoiceHeaders(recfile::TRecordFile* headers, TClosingMarksWork& w) {
  w.Changed += common::RewriteRecords(
      headers, w.Stopped,
      [&w](uint8_t* record) {
        H& h = *reinterpret_cast<H*>(record);
        if (!w.InRange((h.*Period).view())) return false;
        // The header is packed: the date is copied, never stored through an
        // int32_t that may not be aligned.
        const int32_t date = w.Date;
        std::memcpy(&(h.*Date), &date, sizeof date);
        h.*Flag = w.Flag;
        return true;
      },
      [](const uint8_t* record) {
        return "faktura " + common::TrimText((reinterpret_cast<const H*>(record)->*Number).view());
      });
}

// Whether the data file of a document file code is there
// (records/ledger/accounting_documents.h).
using ledger::DocumentFileExists;

// The closing protocol's four lines for the current period, as written.
std::string ClosingProtocolText();
// Writes it anew; false (after the file-error box) when it cannot be made.
bool WriteClosingProtocol();
// The name the period checks test for a period closed by the accounting.
std::string AccountingClosingMarkerName();

// The files of the current period: ledger, saldokonto copy, saldokonto and
// linking file; its closing protocol when the period lies in the range or
// is 13 or 14; its processing protocol. Nothing is created on the way.
void DeletePeriodFiles(const TClosingMarksWork& work);
// From the current period on to 14: the files of every following period.
// The current period is left at 14.
void DeleteLaterPeriodFiles(const TClosingMarksWork& work);

// "Zrušení příznaku <name> provedeno pro [n] vět." when n > 0.
void ReportClearedFlags(int32_t counter, std::string_view name);

}  // namespace orb::closing
