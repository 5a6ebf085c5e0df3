/*
 * Supplies the parts a ledger report run is put together from: the output file, fixed-width
 * amounts, remembered texts and account tests, an index walk and the summing of bookings.
 * TBookingGroup merges only neighbours, so it needs its bookings in key order, the order in which
 * ForEachByKey delivers records. The chart and progress objects tie opening and closing to a
 * scope. The remembered texts are function statics shared by all callers and held without a lock,
 * while remembered account tests belong to one object. A user's interruption travels through the
 * ProcessingStopped flag, not through a return value.
 */
#include "ledger/core/ledger_report_run.h"

#include <cstring>

#include "records/shell/install_record.h"

#include "base/kamenicky.h"
#include "base/progress.h"
#include "codelists/core/chart_of_accounts.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/synthetic_accounts.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/periods.h"
#include "common/number_text.h"
#include "ledger/core/ledger_posting.h"
#include "platform/clock.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "common/amount_pictures.h"
#include "common/num_picture.h"

namespace orb::ledger {

uint32_t ReportClockSeconds() { return platform::TimeOfDayMs(platform::Clock().Now()) / 1000; }

bool OpenLedgerReport(uint8_t fileCode, print::TProc header) {
  // The name has to be in place before the open. OpenReportOutput answers true on failure, hence
  // the negation.
  print::ReportOutput().ReportFileName = shell::GetFileName(fileCode);
  return !print::OpenReportOutput(header);
}

std::string FormatPrintedAmount(double amount) { return common::FormatAmountForPrint(amount); }

TLineText& TLineText::Amount(double amount) {
  // Too near the end for a whole amount, it goes through Text, which cuts it: at n_ = 505 only 7
  // of the 15 characters are kept.
  if (n_ + common::kAmountPrintWidth > kRoom) return Text(FormatPrintedAmount(amount));
  common::FormatAmountForPrintTo(b_ + n_, amount);
  n_ += common::kAmountPrintWidth;
  return *this;
}

void AppendPrintedAmount(std::string& line, double amount) {
  // Kept as an offset, not a pointer, because the resize may move the line's storage.
  const size_t at = line.size();
  line.resize(at + common::kAmountPrintWidth);
  common::FormatAmountForPrintTo(line.data() + at, amount);
}

namespace {

// Texts by a whole number, a slot for each of 256 numbers (by their lowest
// byte), each slot the number it holds, the form (the setting that chose
// its picture) it was made in and its text.
struct TTextMemo {
  struct TSlot {
    bool filled = false;
    int32_t number = 0;
    int form = 0;
    std::string text;
  };
  TSlot slots[256];
  template <typename TMake>
  std::string_view Get(int32_t number, int form, TMake&& make) {
    // The unsigned cast keeps negative numbers within 0 to 255. Numbers 256 apart share a slot and
    // displace each other: 300 lands in slot 44.
    TSlot& s = slots[uint32_t(number) & 255u];
    if (!s.filled || s.number != number || s.form != form) {
      s.text = make();
      s.number = number;
      s.form = form;
      s.filled = true;
    }
    // A view into the slot, not a copy: it holds only until another number or form refills that
    // slot.
    return s.text;
  }
};

}  // namespace

std::string ReportFiscalYearCaption() {
  static std::string period, balanceMonth, caption;
  static bool made = false;
  const common::TPeriodSettings& p = common::PeriodSettings;
  // Both settings are compared on each call, so a change of period or balance-sheet month rebuilds
  // the caption.
  if (!made || period != p.ucetniObdobi || balanceMonth != p.rozvahovyMesic) {
    caption = common::FiscalYearCaption();
    period = p.ucetniObdobi;
    balanceMonth = p.rozvahovyMesic;
    made = true;
  }
  return caption;
}

std::string_view BookingDateText(int32_t day) {
  static TTextMemo memo;
  // The short date picture is that of the date format setting.
  return memo.Get(day, common::DateTextSettings.formatDatumu,
                  [&] { return common::DateToText(common::ShortDatePicture(), day); });
}

std::string_view BookingPeriodText(int period) {
  // Kept apart from the memo of the days, since the same number there stands for another text. The
  // form is a constant 0, so a text once made is replaced only by another period.
  static TTextMemo memo;
  return memo.Get(period, 0, [&] { return common::PeriodWithCentury(common::PeriodNumberToText(period)); });
}

namespace {

// The printed amount at s (kAmountPrintWidth bytes) with the fill.
void PutAmountFilled(char* s, char fill, double amount) {
  common::FormatAmountForPrintTo(s, amount);
  // With the number starting at index 7, indexes 1 to 5 take the fill while 0 and 6 stay blank.
  // Writing the bound as i + 1 < first avoids an unsigned wrap when first is 0.
  size_t first = 0;
  while (first < common::kAmountPrintWidth && s[first] == ' ') ++first;
  // Positions 2 .. first - 1 (1-based) take the fill; the last blank before
  // the number and the first position stay blanks.
  for (size_t i = 1; i + 1 < first; ++i) s[i] = fill;
}

}  // namespace

std::string FormatAmountFilled(char fill, double amount) {
  std::string s(common::kAmountPrintWidth, ' ');
  PutAmountFilled(s.data(), fill, amount);
  return s;
}

void AppendAmountFilled(std::string& line, char fill, double amount) {
  const size_t at = line.size();
  line.resize(at + common::kAmountPrintWidth);
  PutAmountFilled(line.data() + at, fill, amount);
}

std::string PadRight(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

std::string PadLeft(std::string_view text, size_t width, char fill) {
  // Unlike PadRight, a longer text comes back whole, so the result can exceed width.
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), fill) + std::string(text);
}

// Gives the byte holding the account's remembered answers, or nullptr for anything but six digits,
// where the callers run the test directly. A refused account leaves last_ and lastWord_ as they
// were, still a matching pair.
uint8_t* TReportAccountTests::Known(std::string_view account) {
  if (account.size() != 6) return nullptr;
  // Bookings of one account mostly follow each other.
  uint64_t word = 0;
  std::memcpy(&word, account.data(), 6);
  if (last_ != nullptr && word == lastWord_) return last_;
  // Six digits, told of the six bytes at once: a byte below '0' wraps on
  // subtracting 0x30, one above '9' reaches the top bit on adding 0x46.
  constexpr uint64_t kLow = 0x0000FFFFFFFFFFFFULL;
  if ((((word - (0x3030303030303030ULL & kLow)) | (word + (0x4646464646464646ULL & kLow)) | word) &
       (0x8080808080808080ULL & kLow)) != 0)
    return nullptr;
  // The digit pairs in three 16-bit lanes (the first digit the lowest
  // byte), then the number.
  const uint64_t d = word - (0x3030303030303030ULL & kLow);
  // For "311200" the lanes become 31, 12 and 0, and the next line makes 31 * 10000 + 12 * 100 + 0
  // = 311200. A lane never exceeds 99, so none carries into its neighbour.
  const uint64_t pairs = (d & 0x00000F000F000FULL) * 10 + ((d >> 8) & 0x00000F000F000FULL);
  const uint32_t n = uint32_t(pairs & 0xFFFF) * 10000 + uint32_t((pairs >> 16) & 0xFFFF) * 100 + uint32_t(pairs >> 32);
  // Sized once for 000000 to 999999 and never resized, which keeps the pointer in last_ valid.
  if (known_.empty()) known_.assign(1000000, 0);
  lastWord_ = word;
  return last_ = &known_[n];
}

bool TReportAccountTests::InSet(std::string_view account) {
  uint8_t* k = Known(account);
  if (k == nullptr) return codelists::AccountMatchesSet(account, set_);
  // A separate "known" bit lets a negative answer be remembered too, as a zero byte alone means
  // not yet tested.
  if (!(*k & kSetKnown)) *k |= uint8_t(kSetKnown | (codelists::AccountMatchesSet(account, set_) ? kInSet : 0));
  return (*k & kInSet) != 0;
}

bool TReportAccountTests::InSet(std::string_view account, bool& natural) {
  uint8_t* k = Known(account);
  if (k == nullptr) {
    natural = codelists::IsNaturalAccount(account);
    return codelists::AccountMatchesSet(account, set_);
  }
  // One mask comparison covers the usual case of both answers known; otherwise just the missing
  // test is run, as InSet or Natural may have stored the other.
  if ((*k & (kSetKnown | kNaturalKnown)) != (kSetKnown | kNaturalKnown)) {
    if (!(*k & kSetKnown)) *k |= uint8_t(kSetKnown | (codelists::AccountMatchesSet(account, set_) ? kInSet : 0));
    if (!(*k & kNaturalKnown)) *k |= uint8_t(kNaturalKnown | (codelists::IsNaturalAccount(account) ? kNatural : 0));
  }
  natural = (*k & kNatural) != 0;
  return (*k & kInSet) != 0;
}

bool TReportAccountTests::Natural(std::string_view account) {
  uint8_t* k = Known(account);
  if (k == nullptr) return codelists::IsNaturalAccount(account);
  if (!(*k & kNaturalKnown)) *k |= uint8_t(kNaturalKnown | (codelists::IsNaturalAccount(account) ? kNatural : 0));
  return (*k & kNatural) != 0;
}

void ForEachByKey(recfile::TRecordFile* file, int key, uint8_t* buffer,
                  const std::function<bool(const std::string& key)>& visit) {
  std::string k;
  int32_t number = 0;
  if (file != nullptr && recfile::ClearKeyPosition(file, key)) {
    while (recfile::ReadNextByKey(file, buffer, key, number, k))
      if (!visit(k)) break;
  }
  // Runs on every way out, including a null file. The caller is not told whether the walk ended at
  // the last record, on a failed read or by the visitor.
  recfile::ResetEngineStatus();
}

bool ReadChartAccountName(std::string_view account, std::string& name) {
  codelists::TChartState& s = codelists::Chart();
  if (!codelists::IsChartOpen()) return false;
  // Lookup goes through the chart's shared record, so whatever the caller had there is
  // overwritten, even when the account is not found; name is set only on success.
  s.Record = codelists::TAccountRecord{};
  s.Record.SuAu = account.substr(0, 6);
  if (!recfile::ReadRecordByMainKey(s.File, reinterpret_cast<uint8_t*>(&s.Record))) {
    recfile::ResetEngineStatus();
    return false;
  }
  name = common::TrimText(s.Record.Name.view());
  return true;
}

// The last group is never emitted here: after the final booking the caller must hand out record
// itself if count > 0. With MD 10 and 5 under key A, then 7 under B, the third call emits 15 and
// leaves 7 waiting.
void TBookingGroup::Add(const TLinkRecord& booking, std::string_view bookingKey,
                        const std::function<void(const TLinkRecord&)>& emit) {
  if (count == 0 || bookingKey != key) {
    // Emitted before the fields are replaced, so the visitor still sees the old group's key and
    // count.
    if (count > 0) emit(record);
    count = 1;
    key = bookingKey;
    // The whole first booking is copied; later ones change only MD and DAL, so the other fields
    // stay those of the first.
    record = booking;
    return;
  }
  double md = record.MD.ToDouble() + booking.MD.ToDouble();
  double dal = record.DAL.ToDouble() + booking.DAL.ToDouble();
  // Rounding follows each addition, not just the final sum, and a group of one booking keeps its
  // amounts unrounded.
  if (rounded) {
    common::RoundToHundredthsIfOn(md);
    common::RoundToHundredthsIfOn(dal);
  }
  record.MD = md;
  record.DAL = dal;
  ++count;
}

TChartScope::TChartScope(bool withSynthetic) {
  if (!codelists::IsChartOpen()) {
    codelists::OpenChartOfAccounts();
    // Marks the chart as this scope's to close. A scope nested in another finds it open and leaves
    // it so.
    chart_ = true;
  }
  if (withSynthetic && !codelists::IsSyntheticListOpen()) {
    codelists::OpenSyntheticAccounts();
    synthetic_ = true;
  }
}

TChartScope::~TChartScope() {
  if (synthetic_) codelists::CloseSyntheticAccounts();
  if (chart_) codelists::CloseChartOfAccounts();
}

TReportProgress::TReportProgress(std::string_view title, std::string_view line2, std::string_view line3) {
  progress::Open(title);
  progress::SetLine2(line2);
  progress::SetLine3(line3);
}

TReportProgress::~TReportProgress() { progress::Close(); }

void TReportProgress::Step() {
  progress::Step(counter_, total);
  // The flag is only set here, never cleared, and Step returns nothing, so the pass must look at
  // ProcessingStopped itself to end early.
  if (progress::Interrupted()) ProcessingStopped() = true;
}

// These three return references into the installation record, so assigning through them changes it
// in memory at once.
uint8_t& LedgerNamesOfSums() { return shell::InstallationRecord().Settings1009[1]; }
uint8_t& LedgerFreeLineAfterSum() { return shell::InstallationRecord().Settings1009[2]; }
uint8_t& CardForeignCurrencyLine() { return shell::InstallationRecord().Reserved956[0]; }

}  // namespace orb::ledger
