// The cash journal ("Peněžní deník"): every money movement in date order,
// grouped by statement or cash document and by day, each split into the tax
// columns, with the states of the cash and bank accounts, month and final
// totals, the cross-checks and the recapitulation, in the detailed or the
// simplified layout.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/chart_of_accounts.h"
#include "records/ledger/general_ledger.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/core/tax_records.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"

namespace orb::ledger {

namespace {

// Prints the cash journal as the walk over the entries feeds it, in a detailed or a simplified
// layout chosen by JU_Special. OpenCashJournalOutput must come first, as it sets whether the
// report starts in January, which governs the account states and month totals. For each entry
// CashJournalGroupingStep closes finished groups, days and months and starts the entry's line, the
// part printers continue it, and CheckPostingDifference compares the result.
// FinishCashJournalOutput adds the totals and shows or deletes the report. The sums and keys are
// kept in TaxWork(), so the printing functions also change state.
shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }
bool Simplified() { return Ins().JU_Special != 0; }
std::string Repeat(char c, size_t n) { return std::string(n, c); }
std::string DateText(std::string_view picture, int32_t date) { return common::DateToText(picture, date); }
std::string Fit(std::string_view text, size_t width) { return PadRight(text, width); }

std::string SubtitleText() {
  return std::string("za období od "_kam) + common::TrimText(DateText("dd.mm.rr", Ins().ReportDateFrom.Get())) +
         " do " + common::TrimText(DateText("dd.mm.rr", Ins().ReportDateTo.Get()));
}

}  // namespace

// The width is a minimum: 3.14159 with width 10 and 2 decimals gives six spaces and 3.14, while a
// longer number pushes the column out. The buffer limits the text to 63 characters.
std::string FixedText(double v, int width, int decimals) {
  char b[64];
  std::snprintf(b, sizeof b, "%*.*f", width, decimals, v);
  return b;
}

std::string TaxPeriodYear() { return common::PeriodYearText(common::PeriodSettings.ucetniObdobi); }

std::string FormatAmount14(double v) { return common::FormatNumberPicture(common::AmountPrintPictureWidth(13), v); }
std::string FormatAmount16(double v) { return common::FormatNumberPicture(common::AmountPrintPicture(), v); }
std::string FormatAmount16Hash(double v) { return common::FormatNumberPicture("#" + common::AmountPrintPicture(), v); }

// The first four columns are differences and the last two are plain sums: 500 in and 200 out of
// the cash box show as 300. The order has to match the simplified column headings.
std::string FormatTaxColumns(const TTaxColumns& b) {
  return FormatAmount16(b(tcCashIn) - b(tcCashOut)) + FormatAmount16(b(tcBankIn) - b(tcBankOut)) +
         FormatAmount16(b(tcPP) - b(tcPV)) + FormatAmount16(b(tcPN) - b(tcVN)) + FormatAmount16(b(tcPZ)) +
         FormatAmount16(b(tcVZ));
}

// Builds the name, a space, the letter when there is one, and up to six characters of the account.
// An account missing from the chart, or a chart that is not open, gets a placeholder text of the
// same width, so the columns stay aligned.
std::string FormatAccountCaption(std::string_view account, char letter) {
  std::string name;
  codelists::TChartState& chart = codelists::Chart();
  codelists::TAccountRecord r{};
  r.SuAu = account;
  if (chart.File != nullptr && recfile::ReadRecordByMainKey(chart.File, reinterpret_cast<uint8_t*>(&r))) {
    name = Fit(r.Name.view().substr(0, 25), 25);
  } else {
    recfile::ResetEngineStatus();
    name = Fit("[?] účet není v číselníku ..."_kam, 25);
  }
  std::string text = name + " ";
  if (letter != 0) text += letter;
  return text + std::string(account.substr(0, 6));
}

// ---- Output ----------------------------------------------------------------------

bool OpenCashJournalOutput() {
  TTaxJournalWork& w = TaxWork();
  print::ReportOutput().ReportFileName = shell::GetTaxRecordsExportName(1);
  // OpenReportOutput returns true when it fails, hence the turned result. The page header function
  // is passed in so that the output can print it on new pages.
  if (print::OpenReportOutput(PrintCashJournalPageHeader)) return false;
  print::SetCondenseCode(true);
  const int year = std::atoi(TaxPeriodYear().c_str());
  // Account states and month totals are printed just for a report that begins on 1 January of the
  // accounting year, because the balances are built from the ledger's opening amounts plus the
  // turnovers of the walk. A report from 1 February would lack January's movements.
  w.startsJanuary = Ins().ReportDateFrom.Get() == common::DMYToDate(1, 1, int16_t(year));
  return true;
}

// The totals are printed even after an interruption, but the file is then deleted instead of being
// shown. The file name is copied before the output is closed, for use afterwards.
void FinishCashJournalOutput() {
  TTaxJournalWork& w = TaxWork();
  PrintCashJournalTotals();
  print::SetCondenseCode(false);
  const std::string name = print::ReportOutput().ReportFileName;
  print::CloseReportOutput();
  if (w.abort) platform::DeleteFile(name);
  else print::ViewReport(name);
}

// The two layouts have fixed texts whose spacing follows the widths used by FormatTaxColumns and
// FormatCashJournalEntryLine; a changed width there needs a change here too.
void PrintCashJournalColumnHeadings() {
  if (Simplified()) {
    print::WriteReportLineEmphasized(
        "                                                   Pohyby         Pohyby       Průběžné       Nedaňové  "
        "       Daňové         Daňové"_kam);
    print::WriteReportLineEmphasized(
        "Datum    Doklad    Faktura Popis platby    {+/-} Pokladna    {+/-} Banka  {+/-} polozky   {+/-} pohyby  "
        "       Příjmy         Výdaje"_kam);
  } else {
    print::WriteReportTitleLine(
        "Datum    Doklad    Faktura Text             Obraty za             Příjem        Výdaj Z toho na rozčlenění "
        "příjmů a výdajů      Účet"_kam);
  }
}

void PrintCashJournalPageHeader() {
  const std::string year = TaxPeriodYear();
  common::PrintPageHeaderWide(std::string("Peněžní deník za rok ["_kam) + year + "]", SubtitleText(), "");
  // The header can be asked for when the work area does not exist, so its allocation is tested
  // before the flag is read. ProcessTaxJournalEntries turns the flag on after the opening states.
  if (TaxWorkAllocated() && TaxWork().headings) PrintCashJournalColumnHeadings();
}

// Kind 0 prints the opening states, 1 the states after a month and 2 those at the end of the
// report. An opening of 1000 with 300 received and 120 paid out since the start shows as 1180 in
// kinds 1 and 2.
void PrintCashAccountStates(int kind) {
  TTaxJournalWork& w = TaxWork();
  recfile::TRecordFile* ledger = GeneralLedger().File;
  if (ledger == nullptr) return;
  // The opening states start the turnovers again from nothing; the later kinds rely on what has
  // been gathered since then.
  if (kind == 0) w.turnovers.clear();
  struct TState {
    std::string account;
    double value;
  };
  std::vector<TState> states;
  TLedgerRecord r{};
  ForEachByKey(ledger, 1, LedgerBytes(r), [&](const std::string&) {
    const std::string account = r.PS_UCET.str();
    if (!codelists::IsCashAccount(account) && !codelists::IsBankAccount(account)) return true;
    double value = r.PS_MADATI.ToDouble() - r.PS_DAL.ToDouble();
    if (kind == 0) {
      // Accounts with a zero opening are left out of the opening list. The later lists keep zero
      // balances, so an account emptied during the year still appears.
      if (common::IsZeroAmount(value)) return true;
    } else {
      const auto t = w.turnovers.find(account);
      if (t != w.turnovers.end()) value += t->second.first - t->second.second;
    }
    states.push_back({account, value});
    return true;
  });
  if (states.empty()) return;
  print::TReportOutputState& out = print::ReportOutput();
  if (out.LineCounter > 7) print::WriteReportLine("");
  // Keeps the table in one piece. With a PageLength of 60 and five accounts, a new page starts
  // once the line counter is above 47.
  if (out.LineCounter + states.size() + 4 > size_t(out.PageLength) - 4) print::NewPage();
  print::WriteReportLineEmphasized(std::string("Účet   Název účtu             "_kam) +
                                   (kind == 0 ? std::string("Počáteční stav"_kam) : std::string("      Zůstatek"_kam)));
  double sum = 0;
  for (const TState& s : states) {
    sum += s.value;
    print::WriteReportLine(s.account + " " + Fit(codelists::GetAccountName(s.account).substr(0, 20), 20) + " " +
                           FormatAmount16Hash(s.value));
  }
  // With a single account the sum would just repeat its line.
  if (states.size() > 1) {
    print::WriteReportLine(Repeat('-', 44));
    print::WriteReportLineEmphasized("                    Celkem :" + FormatAmount16Hash(sum));
  }
  print::WriteReportLine(Repeat('=', 44));
  print::WriteReportLine("");
  // The journal's lines go on below the opening and month states, so their headings are repeated;
  // after the closing states no entries follow.
  if (kind == 0 || kind == 1) PrintCashJournalColumnHeadings();
}

// ---- The walk's grouping and lines -------------------------------------------

void CashJournalGroupingStep() {
  // Compares the entry with the remembered document and date and closes what has ended, from the
  // smallest unit up: document, day, month. The entry's own line is started last, so that the
  // totals stand above it.
  TTaxJournalWork& w = TaxWork();
  const TTaxEntryLine& e = w.entry.Line;
  const double amount = e.CASTKA.ToDouble();
  const double income = e.STRANA == 0 ? amount : 0, expense = e.STRANA == 1 ? -amount : 0;
  const std::string doklad = w.entry.Header.DOKLAD.str();
  if (doklad != w.groupKey) {
    PrintDocumentGroupTotal();
    // Raised before the date is compared, so the first document of a new day is counted in the old
    // day's number. A day with documents A and B followed by C reaches 2 and prints its total; a
    // day with A alone reaches 1 and prints none, as the document total already says the same.
    ++w.groupCounter;
    w.groupIncome = income;
    w.groupExpense = expense;
    w.groupKey = doklad;
  } else {
    w.groupIncome += income;
    w.groupExpense += expense;
  }
  const int32_t date = e.DATUHRADY.Get();
  const std::string dateKey = recfile::LongKey(date);
  if (dateKey != w.dateKey) {
    if (w.groupCounter > 1) PrintDayTotal();
    w.groupCounter = 0;
    if (w.startsJanuary) {
      int16_t d = 0, m = 0, y = 0;
      common::DateToDMY(date, d, m, y);
      if (m != w.rememberedMonth) {
        // The remembered month is 0 at the start, so the first entry closes no month.
        if (w.rememberedMonth > 0) {
          PrintMonthTotal();
          PrintCashAccountStates(1);
        }
        w.rememberedMonth = m;
      }
    }
    // A new day starts its own sums (the day line shows this day alone).
    w.dayBlock.Clear();
    w.dayIncome = income;
    w.dayExpense = expense;
    w.dateKey = dateKey;
    // Set after the day and month totals are printed, because both take the date they show from
    // here and must still find the finished day.
    w.dateOfKey = date;
    // Written without a line end: the amount and account of the first part continue on the same
    // line.
    print::WriteReportText(FormatCashJournalEntryLine(true));
  } else {
    print::WriteReportText(FormatCashJournalEntryLine(false));
    w.dayIncome += income;
    w.dayExpense += expense;
  }
}

// Does more than format: it adds the entry to the income or expense total, notes its signed amount
// and resets the classified amount. It must therefore run exactly once per entry and before the
// classification, also in the simplified layout, where the returned text is empty.
std::string FormatCashJournalEntryLine(bool withDate) {
  TTaxJournalWork& w = TaxWork();
  const TTaxJournalEntry& e = w.entry;
  const std::string account = e.Header.SUAU.str();
  // With a six-character account the cut to 16 leaves room for eight characters of the name.
  const std::string accountText = (" " + account + " " + FormatAccountCaption(account, 0)).substr(0, 16);
  const double amount = e.Line.CASTKA.ToDouble();
  std::string incomeColumn, expenseColumn;
  if (e.Line.STRANA == 1) {
    // Outgoing amounts are held with a minus and printed as positive: -250 appears as 250 in the
    // expense column and raises expenseTotal by 250.
    expenseColumn = FormatAmount14(-amount);
    incomeColumn = FormatAmount14(0);
    w.expenseTotal -= amount;
    w.signedAmount = -amount;
  } else {
    incomeColumn = FormatAmount14(amount);
    expenseColumn = FormatAmount14(0);
    w.incomeTotal += amount;
    w.signedAmount = amount;
  }
  w.classifiedAmount = 0;
  if (Simplified()) return {};
  const std::string date = withDate ? DateText("dd.mm.rr", e.Line.DATUHRADY.Get()) : std::string(8, ' ');
  return Fit(date, 9) + " " + e.Line.DOKLADPORADI.str().substr(0, 6) + " " + Fit(e.Line.FAKTURA.view(), 10) + " " +
         Fit(e.Line.TEXTUHR.view().substr(0, 16), 16) + Fit(accountText, 16) + incomeColumn + expenseColumn;
}

// The first part printed continues the entry's text, so it has no indent; later parts begin a line
// of their own and are moved under the same column. When earlier payments covered part 1,
// firstPart is 2 and part 2 takes that place.
void PrintPartAmount(int part, double amount) {
  if (Simplified()) return;
  const std::string indent = part == TaxWork().firstPart ? std::string() : std::string(85, ' ');
  print::WriteReportText(indent + FormatAmount14(amount));
}

// Ends the line that PrintPartAmount began, so the two have to be called as a pair.
void PrintPartAccount(std::string_view account, char letter) {
  if (Simplified()) return;
  print::WriteReportLine(" " + FormatAccountCaption(account, letter));
}

// Needs the entry's finished columns, so it is called after the classification, unlike the
// detailed line, which is started before it. The "$" marks an entry that moved no money.
void PrintSimplifiedEntryLine() {
  const TTaxJournalWork& w = TaxWork();
  const TTaxJournalEntry& e = w.entry;
  print::WriteReportLine(DateText("dd.mm.rr", e.Line.DATUHRADY.Get()) + " " + e.Line.DOKLADPORADI.str().substr(0, 6) +
                         " " + Fit(e.Line.FAKTURA.view(), 10) + (e.NoMoney ? "$" : " ") +
                         Fit(e.Line.TEXTUHR.view().substr(0, 15), 15) + FormatTaxColumns(w.current));
}

// Does nothing before the first document, while the key is still empty. The simplified layout
// clears its block here; the detailed one prints groupIncome and groupExpense, which the grouping
// step sets anew for the next document.
void PrintDocumentGroupTotal() {
  TTaxJournalWork& w = TaxWork();
  if (w.groupKey.empty()) return;
  const std::string key = "[" + w.groupKey + "]";
  if (Simplified()) {
    print::WriteReportLineEmphasized(Repeat('.', 8) + key + Repeat('.', 25) + " " + FormatTaxColumns(w.groupBlock));
    w.groupBlock.Clear();
  } else {
    print::WriteReportLineEmphasized(Repeat('-', 8) + key + Repeat('-', 43) + FormatAmount14(w.groupIncome) +
                                     FormatAmount14(w.groupExpense) + " " + Repeat('-', 46));
  }
}

void PrintDayTotal() {
  TTaxJournalWork& w = TaxWork();
  // The date comes from the stored day and not from the entry, which at this moment may already
  // belong to the next day.
  const std::string day = DateText(common::LongDatePicture(), w.dateOfKey);
  if (Simplified()) {
    print::WriteReportLineEmphasized(Repeat(' ', 30) + day + " :" + FormatTaxColumns(w.dayBlock));
    w.dayBlock.Clear();
  } else {
    print::WriteReportLineEmphasized(Repeat(' ', 47) + day + " :" + FormatAmount14(w.dayIncome) +
                                     FormatAmount14(w.dayExpense) + " " + Repeat(' ', 46));
  }
  print::WriteReportLine("");
}

// The detailed layout gets just a blank line, as it shows no sums by month.
void PrintMonthTotal() {
  TTaxJournalWork& w = TaxWork();
  if (Simplified()) {
    // Takes seven characters from the fourth on, so a picture such as dd.mm.rrrr is reduced to the
    // month and year.
    const std::string picture = common::LongDatePicture().substr(3, 7);
    print::WriteReportLineEmphasized(Repeat(' ', 30) + "za " + DateText(picture, w.dateOfKey) + " :" +
                                     FormatTaxColumns(w.monthBlock));
    w.monthBlock.Clear();
  }
  print::WriteReportLine("");
}

// Compares the movement with the sum of its classified parts. The limit lies just under a
// hundredth, so a difference of 0.01 is printed while the noise of floating-point sums is not. A
// movement of 1000 whose parts give 900 prints 100.00.
void CheckPostingDifference() {
  const TTaxJournalWork& w = TaxWork();
  const double d = w.signedAmount - w.classifiedAmount;
  if (std::fabs(d) <= 0.009) return;
  print::WriteReportLine("");
  print::WriteReportLine(std::string("[!] Chyba účtování, rozdíl stran : "_kam) + FixedText(d, 10, 2) + " [!]");
  print::WriteReportLine("");
}

// Expects the walk to be finished and must run once, because it changes the income and expense
// totals in place.
void PrintCashJournalTotals() {
  TTaxJournalWork& w = TaxWork();
  const TTaxColumns& t = w.totals;
  // The grouping step prints a month when the next one begins, so the last month is closed here.
  if (w.startsJanuary) PrintMonthTotal();
  // Transfers on internal settlement accounts are neither income nor expense, so they are taken
  // out before the comparison below. An income total of 5000 with 800 in tcPP leaves 4200, which
  // should equal tcPZ plus tcPN.
  w.incomeTotal -= t(tcPP);
  w.expenseTotal -= t(tcPV);
  if (Simplified()) {
    print::WriteReportLineEmphasized(std::string("== Celkem za výpis "_kam) + Repeat('=', 22) + " " +
                                     FormatTaxColumns(w.grand));
  } else {
    print::WriteReportLine(Repeat('*', 34) + std::string(" Průběžné položky celkem:"_kam) + FormatAmount14(t(tcPP)) +
                           FormatAmount14(t(tcPV)) + " " + Repeat('*', 20) + std::string("> Zůstatek : "_kam) +
                           FormatAmount14(t(tcPP) - t(tcPV)));
    print::WriteReportLine(Repeat('=', 59) + FormatAmount14(w.incomeTotal) + FormatAmount14(w.expenseTotal) + " " +
                           Repeat('=', 9) + std::string("> Příjmy mínus výdaje : "_kam) +
                           FormatAmount14(w.incomeTotal - w.expenseTotal));
  }
  if (w.startsJanuary) PrintCashAccountStates(2);
  // An amount on an account without a column is in the expense total but in none of the columns,
  // so it appears here even though the check after the entry passed. The same holds for the income
  // below.
  const double expenseDifference = w.expenseTotal - (t(tcVZ) + t(tcVN));
  if (std::fabs(expenseDifference) > 0.01)
    ReportHook(BoxedLineHook(common::TrimText(FormatAmount14(expenseDifference))) +
               std::string("Výdaje celkem jsou jiné než součet výdajů"_kam) +
               std::string(" zahrnovaných a nezahrnovaných do základu daně."_kam));
  const double incomeDifference = w.incomeTotal - (t(tcPZ) + t(tcPN));
  if (std::fabs(incomeDifference) > 0.01)
    ReportHook(BoxedLineHook(common::TrimText(FormatAmount14(incomeDifference))) +
               std::string("Příjmy celkem jsou jiné než součet příjmů"_kam) +
               std::string(" zahrnovaných a nezahrnovaných do základu daně."_kam));
  if (Simplified()) {
    // The recapitulation uses grand, because the cash and bank columns are filled there and not in
    // totals.
    const TTaxColumns& g = w.grand;
    print::WriteReportLineEmphasized("Rekapitulace  :         Příjmy         Výdaje         Rozdíl"_kam);
    print::WriteReportLine(Repeat('*', 60));
    auto row = [](std::string_view label, double in, double out) {
      print::WriteReportLine(std::string(label) + FormatAmount16(in) + FormatAmount16(out) + FormatAmount16(in - out));
    };
    row("Pokladna      :", g(tcCashIn), g(tcCashOut));
    row("Banka         :", g(tcBankIn), g(tcBankOut));
    row("Průbežné pol. :"_kam, g(tcPP), g(tcPV));
    row("Nedaňové      :"_kam, g(tcPN), g(tcVN));
    row("Daňové        :"_kam, g(tcPZ), g(tcVZ));
    print::WriteReportLine(Repeat('*', 60));
    return;
  }
  print::WriteReportLine(" ");
  // The detailed recapitulation stands on a page of its own and is built from the tax columns
  // alone.
  print::NewPage();
  print::WriteReportLine("");
  print::WriteReportLine("");
  const std::string indent(30, ' ');
  auto line = [&indent](std::string_view text) { print::WriteReportLine(indent + std::string(text)); };
  auto amount = [&line](std::string_view label, double v) { line(std::string(label) + FormatAmount16(v) + "     "); };
  line(Repeat('#', 60));
  line("  Příjmy"_kam);
  amount("   - PZ - zahrnované   do základu daně :"_kam, t(tcPZ));
  amount("   - PN - nezahrnované do základu daně :"_kam, t(tcPN));
  amount("                         Příjmy celkem :"_kam, t(tcPZ) + t(tcPN));
  line("  Výdaje"_kam);
  amount("   - VZ - zahrnované   do základu daně :"_kam, t(tcVZ));
  amount("   - VN - nezahrnované do základu daně :"_kam, t(tcVN));
  amount("                         Výdaje celkem :"_kam, t(tcVZ) + t(tcVN));
  line("  Průběžné položky"_kam);
  amount("   - PP - průběžné položky .... příjem :"_kam, t(tcPP));
  amount("   - PV - průběžné položky ..... výdej :"_kam, t(tcPV));
  amount("               Průběžné položky rozdíl :"_kam, t(tcPP) - t(tcPV));
  line("----------------------------------------------------------");
  // Counts just the amounts that enter the tax base: 4000 in tcPZ and 2500 in tcVZ give 1500,
  // whatever the non-tax columns hold. The similar line above the recapitulation includes the
  // non-tax amounts, so the two can differ.
  amount("                 * Příjmy mínus výdaje :"_kam, t(tcPZ) - t(tcVZ));
  line(Repeat('#', 60));
}

}  // namespace orb::ledger
