// What the ledger reports (general ledger, account cards, journal) share
// around their bodies: the report file of a file-name entry opened with the
// report's page header, the amount formats of the lists and a walk over an
// index of a record file. The end of a run on the screen is in
// ledger_report_finish.h.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "records/ledger/link_record.h"
#include "print/core/report_output.h"
#include "recfile/record_file.h"

namespace orb::ledger {

// The current time of day in seconds (for the processing times).
uint32_t ReportClockSeconds();

// The report file of the file-name entry, opened with the page header;
// false (after the output has reported it) when it cannot be opened.
bool OpenLedgerReport(uint8_t fileCode, print::TProc header);

// An amount by the printed-amount picture (15 characters).
std::string FormatPrintedAmount(double amount);
// The same 15 characters after the line's.
void AppendPrintedAmount(std::string& line, double amount);
// A report line put together in place, up to kRoom bytes (a longer one is
// cut there): characters, texts, a record's fields at their known widths
// and printed amounts.
class TLineText {
 public:
  static constexpr size_t kRoom = 512;
  TLineText& Char(char c) {
    if (n_ < kRoom) b_[n_++] = c;
    return *this;
  }
  TLineText& Text(std::string_view s) {
    const size_t k = std::min(s.size(), kRoom - n_);
    std::memcpy(b_ + n_, s.data(), k);
    n_ += k;
    return *this;
  }
  template <size_t N>
  TLineText& Field(const char (&field)[N]) {
    if (n_ + N > kRoom) return Text(std::string_view(field, N));
    std::memcpy(b_ + n_, field, N);
    n_ += N;
    return *this;
  }
  TLineText& Amount(double amount);
  // Room for `n` more bytes written straight in, nullptr where the line
  // has not that much room left; Commit then takes the line up to `end`.
  char* Room(size_t n) { return n <= kRoom - n_ ? b_ + n_ : nullptr; }
  void Commit(const char* end) { n_ = size_t(end - b_); }
  size_t size() const { return n_; }
  std::string_view View() const { return {b_, n_}; }

 private:
  char b_[kRoom];
  size_t n_ = 0;
};
// FiscalYearCaption, remembered for the current period and balance-sheet
// month it was made of (it takes nothing else): a report's page headers
// each print it.
std::string ReportFiscalYearCaption();
// The short date text of a day (DateToText by ShortDatePicture) and the
// period text "MM-YYYY" of a period number (PeriodWithCentury of
// PeriodNumberToText), remembered for the days and periods met last: a
// report's lines repeat a few of them. The text stays until the next call.
std::string_view BookingDateText(int32_t day);
std::string_view BookingPeriodText(int period);
// The amount by the picture with its leading blanks, from the second one up
// to the last before the number, replaced by the fill character.
std::string FormatAmountFilled(char fill, double amount);
// The same 15 characters after the line's.
void AppendAmountFilled(std::string& line, char fill, double amount);
// The text cut to width or padded with blanks to it.
std::string PadRight(std::string_view text, size_t width);
std::string PadLeft(std::string_view text, size_t width, char fill = ' ');

// The account tests of a report's pass, remembered by account: whether an
// account is in the report's account set (AccountMatchesSet) and whether it
// is a natural one (IsNaturalAccount). Neither the set nor the account
// kinds change while a report runs. Accounts of six digits are remembered
// (a byte for each such account, made at the first test), any other is
// tested each time.
class TReportAccountTests {
 public:
  explicit TReportAccountTests(std::string set) : set_(std::move(set)) {}
  bool InSet(std::string_view account);
  // Both tests at once: whether the account is in the set, and in `natural`
  // whether it is a natural one.
  bool InSet(std::string_view account, bool& natural);
  bool Natural(std::string_view account);

 private:
  enum : uint8_t { kSetKnown = 1, kInSet = 2, kNaturalKnown = 4, kNatural = 8 };
  uint8_t* Known(std::string_view account);
  std::string set_;
  std::vector<uint8_t> known_;
  uint64_t lastWord_ = 0;  // the six bytes of the account tested last
  uint8_t* last_ = nullptr;
};

// Walks index `key` of the file from its start; the visitor answers false
// to stop. The engine status is reset afterwards.
void ForEachByKey(recfile::TRecordFile* file, int key, uint8_t* buffer,
                  const std::function<bool(const std::string& key)>& visit);

// The account's name from the chart of accounts (trimmed); false when the
// account is not there or the chart is closed.
bool ReadChartAccountName(std::string_view account, std::string& name);

// Opens the chart of accounts (and the synthetic accounts) for a report
// unless they are open already, and closes only what it opened.
class TChartScope {
 public:
  explicit TChartScope(bool withSynthetic);
  ~TChartScope();
  TChartScope(const TChartScope&) = delete;
  TChartScope& operator=(const TChartScope&) = delete;

 private:
  bool chart_ = false, synthetic_ = false;
};

// Consecutive bookings with the same sort key summed into one: a booking
// of another key first hands the finished group to emit (when it holds a
// booking) and then starts the next group.
struct TBookingGroup {
  int32_t count = 0;
  std::string key;
  TLinkRecord record{};
  bool rounded = false;  // the sums rounded to hundredths (when rounding is on)
  void Add(const TLinkRecord& booking, std::string_view bookingKey,
           const std::function<void(const TLinkRecord&)>& emit);
};

// The progress window of a report pass with its three lines; closed when
// the pass ends.
class TReportProgress {
 public:
  TReportProgress(std::string_view title, std::string_view line2, std::string_view line3);
  ~TReportProgress();
  TReportProgress(const TReportProgress&) = delete;
  TReportProgress& operator=(const TReportProgress&) = delete;
  // Advances; sets the stop flag of the processing when the user interrupts.
  void Step();
  uint32_t total = 0;

 private:
  uint32_t counter_ = 0;
};

// The installation-record fields of the ledger reports without a name of
// their own (the conditions dialogs edit them).
uint8_t& LedgerNamesOfSums();        // "Vypisovat názvy k součtům"
uint8_t& LedgerFreeLineAfterSum();   // "Volný řádek za součtem"
uint8_t& CardForeignCurrencyLine();  // "Výpis cizí měny"

}  // namespace orb::ledger
