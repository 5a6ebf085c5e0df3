/*
 * Prints an overview of receivables and payables with their overdue bands, followed by bank, cash
 * and stock figures. The command first lets the user edit the day bands kept in ORB.INI, then
 * walks the received and the issued invoices and sums what remains to be paid into one
 * TOverviewTotals. Only after both walks finish is the report opened and written. The bank and
 * cash sections add their balances to the same totals while printing, so the summary lines must
 * come after them. Bank accounts and stock are reached through hooks whose defaults log a line and
 * supply no data.
 */
#include "receivables/screens/receivables_overview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/chart_of_accounts.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "receivables/core/listing_text.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/trade/document_files.h"
#include "common/amount_pictures.h"
#include "common/dates.h"
#include "common/enum_names.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "base/progress.h"

namespace orb::receivables {

namespace {
// Makes an owned string of a converted literal, so that it can be joined with + to other strings.
std::string K(std::string_view text) { return std::string(text); }
}  // namespace

// The default returns no value rather than zero totals, and WriteStockSection then leaves its
// whole section out.
THook<std::optional<TStockTotals>()> StockTotalsHook{
    []() -> std::optional<TStockTotals> {
      WriteProgramLogLine(std::string(
          K("ReceivablesPayablesOverview - neprovedeno: stav zásob nebyl zjištěn, modul zásob není k dispozici"_kam)));
      return std::nullopt;
    },
    TStandIn{"StockTotalsHook", "stock"}};

// Calls visit for each slot from 1 up, with a null pointer for a slot that holds no usable
// invoice, so that the caller can count progress over all slots. False means that visit stopped
// the walk; a file that is not open counts as a finished walk.
bool VisitOverviewIssuedInvoices(const std::function<bool(const TOverviewInvoice*)>& visit) {
  recfile::TRecordFile* file = trade::CurrentTradeFiles().Header;
  if (file == nullptr) return true;
  const int32_t slots = recfile::FileSizeInRecords(file);
  trade::TTradeDocumentHeader h{};
  for (int32_t n = 1; n < slots; ++n) {
    // A deleted slot (its link set) is stepped over like an unreadable one.
    if (!recfile::ReadRecordAt(file, trade::HeaderBytes(h), n) || recfile::IsPointerSet(&h)) {
      // Clears the status a failed read leaves behind, before the walk goes on to the next slot.
      recfile::ResetEngineStatus();
      if (!visit(nullptr)) return false;
      continue;
    }
    // The invoice lives only for this call of visit; a visitor that needs it later must copy it.
    const TOverviewInvoice invoice{h.OBDOBI.str(), trade::InvoiceRemainingAmount(h), trade::InvoiceOverdueDays(h)};
    if (!visit(&invoice)) return false;
  }
  return true;
}

TOverviewSources::TOverviewSources()
    : bankAccounts(
          [] {
            WriteProgramLogLine(
                K("ReceivablesPayablesOverview - neprovedeno: bankovní účty nebyly čteny, modul není k dispozici"_kam));
            return std::vector<std::pair<std::string, double>>{};
          },
          TStandIn{"OverviewSources().bankAccounts", "bank"}) {}

// Created at the first call, so start-up code of another unit can set a source without depending
// on the order in which static objects are built.
TOverviewSources& OverviewSources() {
  static TOverviewSources sources;
  return sources;
}

namespace {

// The first day of each band, used for a key that ORB.INI does not have.
constexpr uint16_t kDefaultLimits[kOverdueLimits] = {1, 7, 14, 21, 30, 60, 90, 182, 365, 730};
constexpr uint8_t kAssetsListFileCode = 24;
constexpr uint8_t kPrint = 1, kConditions = 2, kBack = 3;

std::string SectionOf(bool payable) {
  return payable ? std::string(K("Výpis faktur, závazky"_kam)) : std::string(K("Výpis faktur, pohledávky"_kam));
}
char LetterOf(bool payable) { return payable ? 'Z' : 'P'; }

// Reads the keys of one side, P1, P2 and so on with PMax for receivables, Z1 and ZMax for
// payables. The first limit is forced to 1, since a band has to start with the first day overdue.
// NormalizeDayBands then sets count from the limits themselves, whatever the Max key held.
void ReadSide(common::TIniFile& ini, bool payable, TDayLimits& limits, uint8_t& count) {
  const std::string section = SectionOf(payable);
  for (int k = 0; k < kOverdueLimits; ++k) {
    const std::string text =
        common::ReadIniValue(ini, section, std::string(1, LetterOf(payable)) + std::to_string(k + 1),
                             std::to_string(kDefaultLimits[k]))
            .substr(0, 5);
    // Five characters can still exceed 16 bits: "99999" becomes 65535 here instead of wrapping
    // around in the cast.
    limits[size_t(k)] = uint16_t(std::clamp<int64_t>(common::TextToLongInt(common::TrimText(text)), 0, 65535));
  }
  count = uint8_t(std::clamp<int64_t>(
      common::TextToLongInt(common::ReadIniValue(ini, section, std::string(1, LetterOf(payable)) + "Max", "10")), 0,
      10));
  limits[0] = 1;
  NormalizeDayBands(limits, count);
}

void WriteSide(common::TIniFile& ini, bool payable, const TDayLimits& limits, uint8_t count) {
  const std::string section = SectionOf(payable);
  for (int k = 0; k < kOverdueLimits; ++k)
    common::WriteIniValue(ini, section, std::string(1, LetterOf(payable)) + std::to_string(k + 1),
                          std::to_string(limits[size_t(k)].Get()));
  common::WriteIniValue(ini, section, std::string(1, LetterOf(payable)) + "Max", std::to_string(count));
}

bool Interrupted() { return progress::Interrupted(); }

// The invoices of a header file whose period is not after the current one;
// false when the user stopped the walk.
template <typename THeader, typename TVisit>
bool WalkInvoiceHeaders(recfile::TRecordFile* file, uint32_t& progress, uint32_t total, TVisit visit) {
  // No file means nothing to walk, which is not an interruption, so the result is true.
  if (file == nullptr) return true;
  const std::string current = common::PeriodCodeText(common::PeriodSettings.ucetniObdobi);
  const int32_t slots = recfile::FileSizeInRecords(file);
  THeader h{};
  for (int32_t n = 1; n < slots; ++n) {
    // Stepped before any slot is skipped, so that the count agrees with the total computed from
    // the file sizes.
    progress::Step(progress, total);
    if (Interrupted()) return false;
    if (!recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&h), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    // A deleted slot keeps its old bytes behind the engine's link.
    if (recfile::IsPointerSet(&h)) continue;
    // The period codes are compared as texts; an invoice of the current period still counts, a
    // later one does not.
    if (common::PeriodCodeText(common::TrimText(h.OBDOBI.view())) > current) continue;
    visit(h);
  }
  return true;
}

void WriteOverviewHeader() {
  common::PrintPageHeader(K("ZÁVAZKY A POHLEDÁVKY"_kam), common::PeriodWithCentury(common::PeriodSettings.ucetniObdobi),
                          "", 80);
}

// Writes the total of one side, its split by due date and its bands; it only prints and changes no
// totals.
void WriteSideLines(std::string_view caption, double total, double within, double pastDue, const TDayLimits& limits,
                    uint8_t count, const TOverdueTotals& bands) {
  print::WriteReportLineEmphasized(std::string(caption) + ListingAmount(total) + " " + K("          Ve lhůtě : "_kam) +
                                   ListingAmount(within));
  print::WriteReportLine(std::string(44, ' ') + "     Po splatnosti : " + ListingAmount(pastDue));
  WriteOverdueBands(limits, count, bands);
  print::WriteReportLine(RepeatedText(K("─"_kam), 80));
}

void WriteBankSection(TOverviewTotals& t) {
  print::WriteReportLineEmphasized(K("Peněžní ústavy"_kam));
  for (const auto& [name, balance] : OverviewSources().bankAccounts()) {
    // Each balance is added, but a zero one gets no line. The command needs t.bank again for its
    // closing sums.
    t.bank += balance;
    if (balance != 0) print::WriteReportLine("  -" + name + std::string(6, ' ') + ListingAmount(balance));
  }
  print::WriteReportLine(RepeatedText(K("─"_kam), 80));
  print::WriteReportLineEmphasized(K("     Peněžní ústavy celkem : "_kam) + ListingAmount(t.bank));
  print::WriteReportLine("");
}

// Walks the general ledger by key 1 and takes the accounts that the chart marks as cash. The
// ledger and the chart are opened only when they are not open yet, and just what was opened here
// is closed. If the ledger cannot be opened, the section is still printed with the total as it
// stands.
void WriteCashSection(TOverviewTotals& t) {
  print::WriteReportLineEmphasized("Pokladny");
  ledger::TGeneralLedgerUnit& gl = ledger::GeneralLedger();
  const bool opened = gl.File == nullptr && ledger::OpenGeneralLedger();
  const bool chart = !codelists::IsChartOpen();
  if (chart) codelists::OpenChartOfAccounts();
  std::string key;
  int32_t number = 0;
  ledger::TLedgerRecord r{};
  if (gl.File != nullptr && recfile::ClearKeyPosition(gl.File, 1))
    while (recfile::ReadNextByKey(gl.File, reinterpret_cast<uint8_t*>(&r), 1, number, key)) {
      const std::string account = r.PS_UCET.str();
      if (!codelists::IsCashAccount(account)) continue;
      double md = 0, dal = 0;
      ledger::ComputeAccountBalance(r, md, dal);
      // Debit less credit: 5000 and 1200 add 3800 to the cash total.
      t.cash += md - dal;
      std::string name = codelists::GetAccountName(account);
      // Pads or cuts the name to 19 characters, so that the accounts and amounts stay in their
      // columns.
      name.resize(19, ' ');
      print::WriteReportLine("  -" + name + account + " " + ListingAmount(md - dal));
    }
  // The loop ends with a read that finds no further record; its status is cleared before other
  // files are used.
  recfile::ResetEngineStatus();
  if (chart) codelists::CloseChartOfAccounts();
  if (opened) ledger::CloseGeneralLedger();
  print::WriteReportLine(RepeatedText(K("─"_kam), 80));
  print::WriteReportLineEmphasized("           Pokladny celkem : " + ListingAmount(t.cash));
  print::WriteReportLine("");
}

void WriteStockSection() {
  const std::optional<TStockTotals> stock = StockTotalsHook();
  if (!stock) return;
  const double margin = stock->sale - stock->purchase;
  std::string marginText;
  // The margin is given in percent of the purchase value: purchase 200 and sale 250 give 50 and
  // 25.00%. With a purchase value of zero the percentage is left out, which avoids the division.
  if (stock->purchase != 0) {
    char b[32];
    std::snprintf(b, sizeof b, "%7.2f%%", margin * 100 / stock->purchase);
    marginText = std::string(" ->") + b;
  }
  print::WriteReportLine("");
  print::WriteReportLineEmphasized(K("     Stav zásob -            "_kam));
  print::WriteReportLine(K("     - v nákupních  cenách : "_kam) + ListingAmount(stock->purchase));
  print::WriteReportLine(K("     - v prodejních cenách : "_kam) + ListingAmount(stock->sale));
  print::WriteReportLine(K("           - celková marže : "_kam) + ListingAmount(margin) + marginText);
}

}  // namespace

std::string DayBandsFileName() { return shell::GetIniFolder() + "ORB.INI"; }

// Keeps the rising start of the limits and clears the rest: a limit not above its predecessor
// becomes 0, and a 0 clears the one after it. So 1, 7, 5, 21 becomes 1, 7, 0, 0, and count becomes
// 2. Equal limits break the rise as well.
void NormalizeDayBands(TDayLimits& limits, uint8_t& count) {
  for (int k = 0; k + 1 < kOverdueLimits; ++k)
    if (limits[size_t(k)] == 0 || limits[size_t(k)] >= limits[size_t(k + 1)]) limits[size_t(k + 1)] = 0;
  count = uint8_t(std::count_if(limits.begin(), limits.end(), [](const le16& v) { return v.Get() != 0; }));
}

// Gives the last day of each band for display. With limits 1, 7, 14 and count 3 the results are 6,
// 13 and 9999, and the unused bands get 0. The limits must be normalized first, because count
// marks the open last band.
std::array<uint16_t, kOverdueLimits> DayBandUpperLimits(const TDayLimits& limits, uint8_t count) {
  std::array<uint16_t, kOverdueLimits> upper{};
  for (int k = 1; k < kOverdueLimits; ++k) {
    const uint16_t next = limits[size_t(k)];
    upper[size_t(k - 1)] = k == count ? 9999 : next == 0 ? 0 : uint16_t(next - 1);
  }
  // The loop above never sets the last element, as no following limit exists; it is open-ended
  // when used and 0 otherwise.
  upper[kOverdueLimits - 1] = limits[kOverdueLimits - 1] != 0 ? 9999 : 0;
  return upper;
}

// Loading also writes: ORB.INI is saved again once both sides have been read.
TDayBandSettings LoadDayBands() {
  TDayBandSettings s;
  common::TIniFile ini;
  common::LoadIniFile(ini, DayBandsFileName());
  ReadSide(ini, false, s.receivableLimits, s.receivableBands);
  ReadSide(ini, true, s.payableLimits, s.payableBands);
  common::SaveIniFile(ini);
  return s;
}

// The file is loaded first, so that the two sections are changed within its present content.
void SaveDayBands(const TDayBandSettings& s) {
  common::TIniFile ini;
  common::LoadIniFile(ini, DayBandsFileName());
  WriteSide(ini, false, s.receivableLimits, s.receivableBands);
  WriteSide(ini, true, s.payableLimits, s.payableBands);
  common::SaveIniFile(ini);
}

// The fields edit plain 16-bit copies, while s holds the limits in their stored type. The result
// is assigned and the bands are saved only when the user goes on to print; otherwise result stays
// untouched.
bool EditDayBands(TDayBandSettings& result) {
  TDayBandSettings s = LoadDayBands();
  std::array<uint16_t, kOverdueLimits> receivable{}, payable{};
  for (int k = 0; k < kOverdueLimits; ++k) {
    receivable[size_t(k)] = s.receivableLimits[size_t(k)];
    payable[size_t(k)] = s.payableLimits[size_t(k)];
  }
  std::array<uint16_t, kOverdueLimits> receivableUpper{}, payableUpper{};
  // Takes the edited copies into s, normalizes both sides and copies them back, so that limits
  // cleared by the rule also vanish from the fields. The upper days are computed last, from the
  // normalized limits.
  auto normalise = [&] {
    for (int k = 0; k < kOverdueLimits; ++k) {
      s.receivableLimits[size_t(k)] = receivable[size_t(k)];
      s.payableLimits[size_t(k)] = payable[size_t(k)];
    }
    NormalizeDayBands(s.receivableLimits, s.receivableBands);
    NormalizeDayBands(s.payableLimits, s.payableBands);
    for (int k = 0; k < kOverdueLimits; ++k) {
      receivable[size_t(k)] = s.receivableLimits[size_t(k)];
      payable[size_t(k)] = s.payableLimits[size_t(k)];
    }
    receivableUpper = DayBandUpperLimits(s.receivableLimits, s.receivableBands);
    payableUpper = DayBandUpperLimits(s.payableLimits, s.payableBands);
  };
  normalise();
  // The fields of each row: receivable "od", its "až", payable "od", its "až".
  std::array<int, kOverdueLimits> receivableField{}, payableField{};
  // The first limit is fixed at 1 and cannot be edited. Any other one opens only when the limit
  // above it is set, so the bands can be filled only from the top without gaps.
  auto protect = [&](ui::TEntryScreen& sc) {
    for (int k = 0; k < kOverdueLimits; ++k) {
      ui::SetFieldProtection(sc, receivableField[size_t(k)], k == 0 || receivable[size_t(k - 1)] == 0);
      ui::SetFieldProtection(sc, payableField[size_t(k)], k == 0 || payable[size_t(k - 1)] == 0);
    }
  };
  // Reads the number through the pointer whenever the field is drawn, so a redraw shows newly
  // computed upper days.
  auto shown = [](void* var, int, int, std::string& text) {
    text = PadLeftWith(std::to_string(*static_cast<uint16_t*>(var)), 4);
  };
  auto caption = [](void* var, int, int, std::string& text) { text = *static_cast<const std::string*>(var); };
  std::string receivableTitle(K(" Pohledávky "_kam)), payableTitle(K(" Závazky "_kam));
  auto setup = [&](ui::TEntryScreen& sc, void*, int& column, int& row) {
    column = 3;
    row = 1;
    ui::AddCustomField(sc, "", 1, 3, std::string(20, 'X'), 1, 6, 0, 0, caption, &receivableTitle);
    ui::SetFieldProtection(sc, sc.last->number, true);
    ui::AddCustomField(sc, "", 1, 25, std::string(20, 'X'), 1, 26, 0, 0, caption, &payableTitle);
    ui::SetFieldProtection(sc, sc.last->number, true);
    for (int k = 0; k < kOverdueLimits; ++k) {
      const int r = k + 2;
      // The row's number and the receivable "od", the value after them.
      char number[12];
      std::snprintf(number, sizeof number, " %02d  od", k + 1);
      ui::AddWordField(sc, number, r, 1, "9999", r, 9, 0, 0, 9999, receivable[size_t(k)]);
      // The field numbers are noted while the fields are added, because protect needs them later
      // and display fields lie between the editable ones.
      receivableField[size_t(k)] = sc.last->number;
      ui::AddCustomField(sc, std::string_view(K("až"_kam)), r, 14, "9999", r, 17, 0, 0, shown,
                         &receivableUpper[size_t(k)]);
      ui::SetFieldProtection(sc, sc.last->number, true);
      ui::AddWordField(sc, "od", r, 24, "9999", r, 27, 0, 0, 9999, payable[size_t(k)]);
      payableField[size_t(k)] = sc.last->number;
      ui::AddCustomField(sc, std::string_view(K("až"_kam)), r, 32, "9999", r, 35, 0, 0, shown,
                         &payableUpper[size_t(k)]);
      ui::SetFieldProtection(sc, sc.last->number, true);
    }
    // The buttons on the row after the last band.
    row = kOverdueLimits + 2;
    protect(sc);
    // An edit can affect all the rows below it: lowering the third limit from 14 to 5 under a 7
    // clears it and those after it. Therefore the protection is set anew and the whole screen is
    // drawn again.
    ui::SetPostEditProc(sc, [&](ui::TEntryScreen& screen) {
      normalise();
      protect(screen);
      ui::DrawEntryScreen(screen);
    });
  };
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, "Tisk", kPrint);
  ui::AddButton(bar, count, K("Podmínky"_kam), kConditions);
  ui::AddButton(bar, count, K("Zpět"_kam), kBack);
  const bool confirmed = ui::RunDialog(nullptr, setup, bar, 45, 17, K("Dny překročení splatnosti"_kam));
  // Repeated after the dialog, so that the saved limits follow the rule and include the last state
  // of the fields.
  normalise();
  if (!confirmed || ui::LastEntryCommand() != 63) return false;
  SaveDayBands(s);
  result = s;
  return true;
}

// Band k - 1 runs from limits[k - 2] up to the day before limits[k - 1], and its sum is kept in
// totals[k - 1]. With limits 1, 7, 14 and count 3, 10 days go to totals[2], while 14 days match no
// band and go to the open one in totals[kOverdueLimits]. With fewer than two limits everything
// overdue goes there. An invoice due today or later is ignored.
void AddToOverdueBand(double amount, int32_t days, const TDayLimits& limits, uint8_t count, TOverdueTotals& totals) {
  if (days <= 0) return;
  for (int k = 2; k <= count; ++k)
    if (limits[size_t(k - 2)] <= days && days < limits[size_t(k - 1)]) {
      totals[size_t(k - 1)] += amount;
      return;
    }
  totals[kOverdueLimits] += amount;
}

// Uses the same indexes as AddToOverdueBand, so the two must be changed together. Limits 1, 7, 14
// print as "1 .. 6", "7 .. 13" and, for the open band, 14 and more.
void WriteOverdueBands(const TDayLimits& limits, uint8_t count, const TOverdueTotals& totals) {
  const std::string indent(45, ' ');
  for (int k = 2; k <= count; ++k)
    print::WriteReportLine(indent +
                           PadLeftWith(std::to_string(limits[size_t(k - 2)].Get()) + " .. " +
                                           std::to_string(limits[size_t(k - 1)].Get() - 1) + K(" dnů : "_kam),
                                       20) +
                           ListingAmount(totals[size_t(k - 1)]));
  // With count 0 the first element is taken, which keeps the index from falling below zero.
  const uint16_t last = limits[size_t(std::max(count, uint8_t(1)) - 1)];
  print::WriteReportLine(indent + PadLeftWith(std::to_string(last) + K(" a více dnů : "_kam), 20) +
                         ListingAmount(totals[kOverdueLimits]));
}

// Adds one invoice to the total of its side and to one of the parts within or past due, so the two
// parts make up the total. Zero days still count as within the term. A negative remaining amount
// is not dropped and lowers the sums.
void AddOverviewInvoice(TOverviewTotals& t, const TDayBandSettings& s, bool payable, double remaining, int32_t days) {
  if (remaining == 0) return;
  (payable ? t.payables : t.receivables) += remaining;
  if (days > 0) (payable ? t.payablesPastDue : t.receivablesPastDue) += remaining;
  else (payable ? t.payablesWithin : t.receivablesWithin) += remaining;
  if (payable) AddToOverdueBand(remaining, days, s.payableLimits, s.payableBands, t.payableBands);
  else AddToOverdueBand(remaining, days, s.receivableLimits, s.receivableBands, t.receivableBands);
}

void ReceivablesPayablesOverview() {
  TDayBandSettings s;
  if (!EditDayBands(s)) return;
  const bool receivedOpened = !invoices::AreReceivedInvoiceFilesOpen();
  if (receivedOpened)
    invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                       shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  // Taken only after the files were opened above.
  recfile::TRecordFile* received = invoices::ReceivedInvoiceFiles().Header;
  TOverviewTotals t;
  progress::Open(K("Probíhá zpracování závazků a pohledávek"_kam));
  uint32_t progress = 0;
  // Slot 0 holds no invoice, hence one less for each file; the maximum with 0 keeps an empty file
  // from turning the unsigned total into a huge number. The local variable progress does not hide
  // the namespace, since a name before :: is not looked up among variables.
  const uint32_t total = uint32_t(std::max(0, recfile::FileSizeInRecords(received) - 1) +
                                  std::max(0, recfile::FileSizeInRecords(trade::CurrentTradeFiles().Header) - 1));
  progress::SetLine2(K("Dodavatelé .."_kam));
  bool done = WalkInvoiceHeaders<invoices::TReceivedInvoiceHeader>(
      received, progress, total, [&](const invoices::TReceivedInvoiceHeader& h) {
        // Such an invoice is added here with its full amount and also goes through
        // AddOverviewInvoice below. The sum is printed only in the appendix and does not enter the
        // balance.
        if (h.FORMAUHR.str() == "P" && h.FAKTKCS.ToDouble() > 0 && h.UHRADKCS.IsZero() && h.DATPRIKA != 0)
          t.unrealisedOrders += h.FAKTKCS.ToDouble();
        AddOverviewInvoice(t, s, true, invoices::ReceivedInvoiceBalance(h),
                           common::ReceivedInvoiceOverdueDays(reinterpret_cast<const uint8_t*>(&h)));
      });
  if (done) {
    progress::SetLine2(K("Odběratelé .."_kam));
    const std::string current = common::PeriodCodeText(common::PeriodSettings.ucetniObdobi);
    done = VisitOverviewIssuedInvoices([&](const TOverviewInvoice* invoice) {
      progress::Step(progress, total);
      if (Interrupted()) return false;
      // Applies the period limit that WalkInvoiceHeaders applies to the received invoices; the
      // visitor for issued invoices does not filter by period itself.
      if (invoice != nullptr && common::PeriodCodeText(common::TrimText(invoice->period)) <= current)
        AddOverviewInvoice(t, s, false, invoice->remaining, invoice->days);
      return true;
    });
  }
  progress::Close();
  // Closed before the result is tested, so that an interrupted walk leaves no files open. After an
  // interruption no report is written.
  if (receivedOpened) invoices::CloseReceivedInvoiceFiles();
  if (!done) return;

  print::TReportOutputState& out = print::ReportOutput();
  out.ReportFileName = shell::GetListFolder() + shell::GetFileName(kAssetsListFileCode);
  out.AppendOutput = false;
  // A true result means that the output was not opened, and the command ends without a report.
  if (print::OpenReportOutput(WriteOverviewHeader)) return;
  WriteOverviewHeader();
  WriteSideLines(K("Pohledávky podniku celkem : "_kam), t.receivables, t.receivablesWithin, t.receivablesPastDue,
                 s.receivableLimits, s.receivableBands, t.receivableBands);
  WriteSideLines(K("Závazky podniku celkem    : "_kam), t.payables, t.payablesWithin, t.payablesPastDue,
                 s.payableLimits, s.payableBands, t.payableBands);
  print::WriteReportLineEmphasized(K("Pohledávky - závazky      :  "_kam) + ListingAmount(t.receivables - t.payables));
  print::WriteReportLine("");
  // These two sections have to run before the sums below, because t.bank and t.cash are filled
  // only while they print.
  WriteBankSection(t);
  WriteCashSection(t);
  print::WriteReportLineEmphasized(K(" Peněžní ústavy + pokladny : "_kam) + ListingAmount(t.bank + t.cash));
  print::WriteReportLine("");
  print::WriteReportLine(RepeatedText(K("═"_kam), 80));
  // Receivables 500, payables 300, cash 50 and bank 100 give 350. The stock value is not part of
  // this balance.
  print::WriteReportLineEmphasized(K("           Celková bilance : "_kam) +
                                   ListingAmount(t.receivables - t.payables + t.cash + t.bank));
  print::WriteReportLine("");
  print::WriteReportLineEmphasized("Dodatek ...");
  print::WriteReportLine(K("     Nerealizované příkazy : "_kam) + ListingAmount(t.unrealisedOrders));
  WriteStockSection();
  print::CloseReportOutput();
  print::ViewReport(out.ReportFileName);
}

}  // namespace orb::receivables
