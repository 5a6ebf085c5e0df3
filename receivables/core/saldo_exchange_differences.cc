/*
 * Computes the exchange differences of foreign-currency balances for a balance day, or just checks
 * those balances. WalkSaldoCurrencyGroups reads the saldokonto by key 1, sums the entries of one
 * account and invoice into a group and evaluates it when the next group begins. With a target file
 * the evaluation adds R entries there, and PostExchangeDifferences carries them on into the
 * saldokonto and the accounting links; without one, as in CheckSaldoForeignCurrency, it reports
 * findings. The zeroing methods take a period's differences out again, so that a repeated closing
 * does not count them twice.
 */
#include "receivables/core/saldo_exchange_differences.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/closing_marks.h"
#include "closing/core/monthly_processing.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/currencies.h"
#include "codelists/core/exchange_rates.h"
#include "print/core/report_output.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/micro_saldo.h"
#include "receivables/core/invoice_books.h"
#include "receivables/core/micro_saldo_fill.h"
#include "receivables/core/micro_saldo_update.h"
#include "receivables/core/saldo_checks.h"
#include "receivables/core/saldo_link_entry.h"
#include "records/receivables/saldo_files.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/shell_values.h"
#include "base/progress.h"

namespace orb::receivables {
namespace {

// The account kind sets that choose the invoice book when the caller names none: 23 leads to kind
// 2, the received invoices, and 24 to kind 1, the issued ones.
constexpr int kSuppliersSet = 23;
constexpr int kCustomersSet = 24;
// In percent of the balance-day rate; taken when the setting is empty or out of its range.
constexpr double kDefaultRateTolerance = 50;
// The status flag of a currency-code finding while posting.
constexpr uint8_t kCurrencyCodeStatus = 2;

// Goes to the program log and not to the report, and leaves the error flag as it is.
void LogNotDone(std::string_view what) {
  WriteProgramLogLine(std::string(what) + std::string(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
}

std::string K(std::string_view text) { return std::string(text); }

bool IsForeign(std::string_view code) { return common::IsForeignCurrencyCode(code); }

// One report item: the invoice line emphasised, the item's lines and an
// empty line; the error flag is set.
void ReportItem(const TSaldoRecord& entry, std::initializer_list<std::string> lines) {
  print::WriteReportLineEmphasized(SaldoInvoiceLine(entry));
  for (const std::string& l : lines) print::WriteReportLine(l);
  print::WriteReportLine("");
  SaldoChecks().ErrorFlag = true;
}

std::string LongDate(int32_t day) { return common::DateToText(common::LongDatePicture(), day); }

// RoundToHundredths changes its argument, so the rounding is done on the copy and the caller's
// value stays as it was.
double Round2(double x) {
  common::RoundToHundredths(x);
  return x;
}

// The group being summed: a copy of its first entry holding the sums, the
// number of entries and the two counters.
struct TCurrencyGroup {
  TSaldoRecord Sum{};
  int32_t Count = 0;
  uint16_t CurrencyConflicts = 0;  // entries in another foreign currency than the group's
  uint16_t HomePayments = 0;       // bank or cash entries in the home currency
};

// The settings of one walk, the same for all its groups. A null Target turns the walk into a pure
// check, in which nothing is written to a file.
struct TWalkContext {
  recfile::TRecordFile* Target = nullptr;  // posting when given
  int32_t BalanceDay = 0;
  std::string Period;
  double RateTolerance = 0;
  bool ToleranceCheck = false;
  std::string Document;
  // Groups whose invoice could not be looked up (the invoice books closed).
  mutable int32_t InvoicesNotChecked = 0;
};

// The currency checks of a group whose invoice was found; true when a
// finding ends the group.
bool CurrencyFindings(const TCurrencyGroup& g, const TInvoiceForeignData& invoice, const TWalkContext& c) {
  // The findings are tried in a fixed order and the first one ends the group, so a group gets one
  // report item at most from here. False lets the evaluation go on to the balances.
  const TSaldoRecord& a = g.Sum;
  const std::string mixed = K("  --- rozdílný kód měny: pro <SuAu+Faktura> nelze účtovat ve více měnách ... "_kam);
  if (g.CurrencyConflicts > 0) {
    ReportItem(a, {K("= nalezeny různé měny: "_kam) + std::to_string(g.CurrencyConflicts) + "x.", mixed});
    return true;
  }
  if (g.HomePayments > 0) {
    ReportItem(a, {K("= u záznamů banky nebo poklady chybí cizí měna: "_kam) + std::to_string(g.HomePayments) + "x.",
                   K("  --- u tohoto případu je úhrady nutno účtovat v cizí měně ... "_kam)});
    return true;
  }
  // The invoice's code is first brought to the one valid in the period: a converted code gives its
  // target, a code that needs no conversion stays. When the conversion fails the group's own code
  // is taken, so the comparison further down finds no difference.
  const std::string group = a.CM_KOD.str(), own = invoice.Currency.str();
  double coefficient = 0;
  std::string target;
  const auto ownResult = codelists::ConvertCurrencyCode(own, coefficient, target, c.Period);
  const std::string effective = ownResult == codelists::crConverted ? target
                                : (ownResult == codelists::crNotConverted || ownResult == codelists::crStillValid)
                                    ? own
                                    : group;
  // Overwrites target, so the effective code of the invoice had to be settled before this call.
  const auto groupResult = codelists::ConvertCurrencyCode(group, coefficient, target, c.Period);
  const bool posting = c.Target != nullptr;
  // The entries' own code converts to another one in this period, so they were posted in a
  // currency that is no longer valid. While posting, the finding also goes into the status flags.
  if (groupResult == codelists::crConverted) {
    ReportItem(a, {K("= záznam saldokonta obsahuje neplatnou měnu - {"_kam) + own + "}.",
                   K("  --- v číselníku měn je možno nastavit datum platnosti měny ... "_kam)});
    if (posting) SaldoChecks().StatusFlags |= kCurrencyCodeStatus;
    return true;
  }
  // Relies on the order of the result values: crMissingCurrency and those after it are treated as
  // failures.
  if (groupResult >= codelists::crMissingCurrency) {
    ReportItem(
        a, {K("= převod měny ["_kam) + group + "-->" + target + "] : " + codelists::CurrencyConversionText(groupResult),
            K("  --- je třeba zkontrolovat číselníku měn ... "_kam)});
    return true;
  }
  // An invoice in the home currency is not compared. Both codes are trimmed, so padding does not
  // count as a difference.
  if (IsForeign(own) && common::TrimText(effective) != common::TrimText(group)) {
    ReportItem(
        a, {K("= měna v saldokontu   ["_kam) + group + "]", K("- měna v knize faktur ["_kam) + effective + "]", mixed});
    if (posting) SaldoChecks().StatusFlags |= kCurrencyCodeStatus;
    return true;
  }
  return false;
}

// Runs from the cheap refusals over the invoice and balance checks to the new R entry, and leaves
// at the first obstacle, so that a difference is computed just for a group without findings.
void EvaluateSaldoCurrencyGroup(const TCurrencyGroup& g, const TWalkContext& c) {
  const TSaldoRecord& a = g.Sum;
  // Count is 0 for the empty group at the start of a walk. The group's currency is the last
  // foreign code met in it, so a group wholly in the home currency ends here.
  if (g.Count == 0 || !codelists::IsForeignCurrencySaldoAccount(a.SuAu.view()) || !IsForeign(a.CM_KOD.view())) return;
  const bool posting = c.Target != nullptr;
  const double md = a.MD, dal = a.DAL, fMd = a.CM_MADATI, fDal = a.CM_DAL;
  bool onMd = true;
  // The home balance is taken on its larger side and the foreign one on the same side: MD 1000 and
  // DAL 400 with CM_MADATI 40 and CM_DAL 16 give home 600 and foreign 24.
  double home = 0, foreign = fMd - fDal;
  if (md > dal) {
    home = md - dal;
  } else if (dal > md) {
    onMd = false;
    home = dal - md;
    foreign = fDal - fMd;
  } else if (posting) {
    // Equal sides leave nothing to revalue. A check goes on with home 0, so that a foreign
    // remainder is still found below.
    return;
  }
  if (posting && common::IsZeroAmount(home)) return;

  TInvoiceForeignData invoice{};
  // TYP is that of the group's first entry, as the summing leaves it alone: D looks among the
  // received invoices, O among the issued ones. A group that starts with another type has no
  // invoice to compare.
  const uint8_t found = a.TYP == 'D'   ? FindInvoiceForeignData(a, invoice, 2)
                        : a.TYP == 'O' ? FindInvoiceForeignData(a, invoice, 1)
                                       : uint8_t(ilNotForeign);
  // Closed books are no finding: the group is counted for the log line at the end of the walk, and
  // its balances are evaluated without the currency checks.
  if (found == ilBooksClosed) ++c.InvoicesNotChecked;
  if (found == ilMissingIssued || found == ilMissingReceived) {
    ReportItem(a, {K("= faktura nebyla nalezena v knize faktur."_kam),
                   K("  --- není možno zkontrolovat údaje cizí měny ... "_kam)});
    return;
  }
  if ((found == ilFoundIssued || found == ilFoundReceived) && CurrencyFindings(g, invoice, c)) return;

  const std::string currency = a.CM_KOD.str();
  const bool homeZero = common::IsZeroAmount(home), foreignZero = common::IsZeroAmount(foreign);
  // One balance is settled and the other is not, for example 0 in the home currency and 5 in the
  // foreign one.
  if (homeZero != foreignZero) {
    ReportItem(a, {K("= zůstatek v účetní měně : "_kam) + CheckAmountText(home) + " " + std::string(kHomeCurrency),
                   K("= zůstatek v cizí měně   : "_kam) + CheckAmountText(foreign) + " " + currency,
                   K("  --- pravděpodobně chybí účtování kurzových rozdílů nebo haléře ..."_kam)});
    return;
  }
  // A check ends here for all groups. When posting goes on, both balances are known not to be 0,
  // so the ratio below can divide by foreign.
  if (homeZero || !posting) return;

  // Copied from the group so that the new entry keeps its account, invoice and partner; the sums,
  // dates, type and document are then replaced by its own.
  TSaldoRecord r = a;
  r.MD = 0;
  r.DAL = 0;
  r.CM_MADATI = 0;
  r.CM_DAL = 0;
  r.OBDOBI = c.Period;
  r.TYP = 'R';
  r.DOKLAD = c.Document;
  r.DATUM = c.BalanceDay;
  r.DATUM_EVID = c.BalanceDay;
  const double rate = codelists::GetBalanceDayRate(currency, c.BalanceDay);
  r.CM_KURZ = rate;
  // With a rate of 0 the whole balance would be written off as a difference, so the group is
  // reported instead.
  if (rate == 0) {
    ReportItem(a, {K("= kurz {"_kam) + currency + K("} pro rozvahový den ["_kam) + LongDate(c.BalanceDay) +
                       K("] je nulový."_kam),
                   K("  --- doplňte kurzový lístek pro konec rozvahového dne ... "_kam)});
    return;
  }
  if (c.ToleranceCheck && c.RateTolerance > 0) {
    // The cap keeps the lower bound above 0. With a rate of 25 and a tolerance of 10 the bounds
    // are 22.5 and 27.5; a home balance of 600 against 24 foreign units gives 25 and passes.
    const double tolerance = std::min(c.RateTolerance, 99.99);
    const double ratio = std::fabs(home) / std::fabs(foreign);
    const double lower = rate * (1 - tolerance / 100), upper = rate * (1 + tolerance / 100);
    // Bounds included, allowing for the representation of the reals.
    if (ratio < lower - common::kRealTolerance || ratio > upper + common::kRealTolerance) {
      ReportItem(a, {K("= Měna {"_kam) + currency + K("} - rozvahový kurz {"_kam) +
                         common::FormatNumberPicture("##.########", rate) + "}",
                     K("= Podíl účetní a cizí měny = "_kam) + common::FormatNumberPicture("#######.######", ratio) +
                         K(" je mimo toleranci od ["_kam) + common::FormatNumberPicture("####.##", lower) + "] do [" +
                         common::FormatNumberPicture("####.##", upper) + "].",
                     K("  --- prověřte tento účetní případ ... "_kam)});
      return;
    }
  }
  // The foreign balance at the balance-day rate less the home balance. For home 600 and foreign 24
  // a rate of 26 gives 624 - 600 = 24, and a rate of 24 gives 576 - 600 = -24. The amount goes to
  // the side of the balance with its sign, so a decrease is a negative amount there and not an
  // amount on the other side.
  const double difference = Round2(Round2(rate * foreign) - home);
  if (onMd) r.MD = difference;
  else r.DAL = difference;
  r.Prenos = 0;
  r.TEXT = K("Kurzové rozdíly k rozvahovému dni "_kam) + LongDate(c.BalanceDay);
  NormalizeSaldoRecord(r);
  // The group's copy brought along the link and marks of its first entry, which do not belong to a
  // new record; a set link would make the posting pass skip it as a free slot.
  std::fill(std::begin(r.Link), std::end(r.Link), uint8_t(0));
  r.EntryCount = 0;
  r.Correction = 0;
  r.Corrected = 0;
  r.CM_ZDOKL = 0;
  if (!common::IsZeroAmount(difference)) recfile::AddRecordWithKeys(c.Target, SaldoBytes(r));
}

// The check of one entry by itself: its rate times its foreign net must be
// its home net within 0.99.
void CheckEntryRate(const TSaldoRecord& e) {
  const double rate = e.CM_KURZ, foreign = double(e.CM_MADATI) - double(e.CM_DAL);
  // Entries without a rate or without a foreign amount have nothing to compare. Otherwise, at a
  // rate of 25 and 100 foreign units, a home net of 2500.50 passes and 2505 is reported with the
  // difference 5.
  if (rate == 0 || common::IsZeroAmount(foreign)) return;
  const double home = double(e.MD) - double(e.DAL);
  if (common::AmountsEqualWithin(home, rate * foreign, 0.99)) return;
  ReportItem(e, {K("= cizí měna * kurz <> účetní měna, rozdíl "_kam) +
                     common::FormatNumberPicture("###,###,###.##", home - rate * foreign),
                 K("  --- hodnota účetní měny by měla být násobkem cizí měny a kurzu ..."_kam)});
}

// Entries must come sorted by account and invoice, because a change of that key closes the group:
// it is evaluated and the new entry starts the next one. The rate check follows for each entry,
// whichever way it was taken.
void AccumulateSaldoCurrencyGroup(TCurrencyGroup& g, const TSaldoRecord& e, const TWalkContext& c) {
  if (g.Count == 0 || SaldoAccountInvoiceKey(e) != SaldoAccountInvoiceKey(g.Sum)) {
    EvaluateSaldoCurrencyGroup(g, c);
    g = TCurrencyGroup{};
    g.Sum = e;
    g.Count = 1;
  } else {
    const bool entryForeign = IsForeign(e.CM_KOD.view());
    // Compared before the group takes over the entry's code below, so the count is of changes from
    // one foreign code to the next: EUR, USD, EUR gives 2.
    if (entryForeign && IsForeign(g.Sum.CM_KOD.view()) && e.CM_KOD.view() != g.Sum.CM_KOD.view()) ++g.CurrencyConflicts;
    if (!entryForeign && (e.TYP == 'B' || e.TYP == 'P')) ++g.HomePayments;
    AddRoundedAmount(g.Sum.MD, e.MD);
    AddRoundedAmount(g.Sum.DAL, e.DAL);
    AddRoundedAmount(g.Sum.CM_MADATI, e.CM_MADATI);
    AddRoundedAmount(g.Sum.CM_DAL, e.CM_DAL);
    ++g.Count;
    // A group opened by an entry in the home currency gets its foreign code here; without it the
    // evaluation would pass the group over.
    if (entryForeign) g.Sum.CM_KOD = e.CM_KOD;
  }
  CheckEntryRate(e);
}

TWalkContext MakeContext(recfile::TRecordFile* target, int32_t balanceDay) {
  TWalkContext c;
  c.Target = target;
  c.BalanceDay = balanceDay;
  c.Period = CurrentPeriod();
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  c.Document = ins.ClosingAccount928.str();
  // The tolerance is read for posting alone, so a check neither uses it nor logs a wrong setting.
  if (target != nullptr) {
    c.ToleranceCheck = ins.Setting957 != 0;
    c.RateTolerance = SaldoRateTolerance();
  }
  return c;
}

TExchangePostingParams MakePostingParams() {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  TExchangePostingParams p{};
  // A dimension that is switched off is posted as 0 whatever the installation record holds. The
  // value is right-aligned to the width given for its field.
  auto aligned = [](int dimension, std::string_view value, int width) {
    return common::RightAlignNumber(common::DimensionSwitchHook(dimension) ? value : std::string_view("0"), width);
  };
  p.Document = ins.ClosingAccount928.view();
  p.GainAccount = ins.ClosingAccount935.view();
  p.LossAccount = ins.ClosingAccount942.view();
  p.TransferAccount = ins.ClosingAccount949.view();
  p.CostCentre = aligned(0, ins.KurzStred.view(), 5);
  p.Performance = aligned(1, ins.KurzVykon.view(), 4);
  p.Order = aligned(2, ins.KurzZakazka.view(), 4);
  p.Machine = aligned(3, ins.KurzStroj.view(), 4);
  p.Plot = aligned(4, ins.KurzPozemStaj.view(), 5);
  p.Oj2 = aligned(5, ins.KurzOJ2.view(), 6);
  return p;
}

// The write sections of the processing's exclusive access, ended at the end
// of the scope.
struct TWriteSections {
  // Stays empty when the network switch is off, so the destructor then ends nothing. It ends
  // exactly the sections the constructor began, even if the setting changes in between.
  std::vector<recfile::TRecordFile*> files;
  explicit TWriteSections(std::initializer_list<recfile::TRecordFile*> list) {
    if (!shell::GlobalSwitch("SitoveProstredi", "Net_VyhradniPristupPriZpracovaniDat")) return;
    files = list;
    for (recfile::TRecordFile* f : files) recfile::BeginRecordFileWrite(f);
  }
  ~TWriteSections() {
    for (recfile::TRecordFile* f : files) recfile::EndRecordFileWrite(f);
  }
};

}  // namespace

// Kinds 1 and 2 are taken as given; another value is replaced by the one that follows from the
// account, and an account in neither set gives ilNotForeign. The caller's data is written just for
// a found foreign invoice with a rate and keeps its contents on each other result.
uint8_t FindInvoiceForeignData(const TSaldoRecord& entry, TInvoiceForeignData& data, uint8_t kind) {
  if (kind != 1 && kind != 2) {
    if (codelists::AccountInKindSet(entry.SuAu.view(), kSuppliersSet)) kind = 2;
    else if (codelists::AccountInKindSet(entry.SuAu.view(), kCustomersSet)) kind = 1;
    else return ilNotForeign;
  }
  TInvoiceForeignData found{};
  const uint8_t result = FindInvoiceBookForeignData(kind, entry, found);
  if (result != ilFoundIssued && result != ilFoundReceived) return result;
  // Only an invoice in a foreign currency with a rate gives its data.
  if (!IsForeign(found.Currency.view()) || double(found.Rate) == 0) return ilNotForeign;
  data = found;
  return result;
}

std::string SaldoAccountInvoiceKey(const TSaldoRecord& entry) { return entry.SuAu.str() + entry.FAKT.str(); }

// An empty setting gives 50 without a message, while 120, for example, is logged and gives 50 too.
// A setting of 0 is accepted, and since the evaluation wants a tolerance above 0, it switches the
// check off.
double SaldoRateTolerance() {
  const std::string text = common::TrimText(shell::GlobalText("Ucetnictvi", "Saldo_ToleranceKurzMeny"));
  if (text.empty()) return kDefaultRateTolerance;
  const double t = common::DecimalTextToReal(text);
  if (t >= 0 && t <= 99.99) return t;
  WriteProgramLogLine(K("Saldo_ToleranceKurzMeny = "_kam) + text + K(" je mimo rozsah 0 až 99.99, použito 50"_kam));
  return kDefaultRateTolerance;
}

std::string SaldoInvoiceLine(const TSaldoRecord& entry) {
  return K("Saldokonto ──> faktura : {"_kam) + entry.FAKT.str() + "},  SuAu : {" + entry.SuAu.str() + "} [!]";
}

// Used both for posting and for checking, as target decides. The saldo file must be open, and the
// group in progress lives in a local variable, so separate walks do not affect each other.
void WalkSaldoCurrencyGroups(recfile::TRecordFile* saldo, recfile::TRecordFile* target, int32_t balanceDay) {
  // The invoices of the D groups, looked up for their currency.
  const TReceivedInvoiceBooks books;
  const TWalkContext c = MakeContext(target, balanceDay);
  TCurrencyGroup g;
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::UsedRecordCount(saldo), 0));
  uint32_t done = 0;
  std::string key;
  int32_t number = 0;
  TSaldoRecord e;
  if (recfile::ClearKeyPosition(saldo, 1))
    while (!progress::Interrupted() && recfile::NextKeyEntry(saldo, key, number, 1) &&
           recfile::ReadRecordAt(saldo, SaldoBytes(e), number)) {
      AccumulateSaldoCurrencyGroup(g, e, c);
      progress::Show(++done, total);
    }
  recfile::ResetEngineStatus();
  ClearSaldoRecord(e);
  // The cleared entry has another key than the last group and so pushes that group through its
  // evaluation; without this call the last account and invoice would be left out.
  AccumulateSaldoCurrencyGroup(g, e, c);
  if (c.InvoicesNotChecked > 0)
    LogNotDone(K("Kontrola měny faktur (knihy faktur nejsou otevřeny, skupin: "_kam) +
               std::to_string(c.InvoicesNotChecked) + ")");
}

// Works in two passes. The first collects the differences in a file of their own, the second
// copies them into the saldokonto and posts them, so the saldokonto's index does not change while
// it is being walked by key 1.
void PostExchangeDifferences() {
  common::TDayNumber marker = 0;
  if (!codelists::ReadRateListMarkRecord(marker)) return;
  const std::string period = CurrentPeriod();
  const int32_t balanceDay = common::PeriodEndDate(period);
  recfile::PRecordFile differences = nullptr, saldo = nullptr;
  // A failure to open either file ends the posting before anything is written; the one opened
  // first is closed again.
  if (!OpenSaldoFileIn(differences, shell::GetSaldoKName(), false)) return;
  if (!OpenSaldoFileIn(saldo, shell::GetPeriodSaldoName(), false)) {
    CloseSaldoFileIn(differences, false);
    return;
  }
  const bool currenciesOpened = !codelists::IsCurrencyListOpen();
  if (currenciesOpened) codelists::OpenCurrencies();
  {
    // The block around this object matters: it ends the write sections before the two files are
    // closed at the end of the method.
    TWriteSections sections{differences, saldo};
    OpenSaldoProgress("Výpočet kurzových rozdílů"_kam);
    WalkSaldoCurrencyGroups(saldo, differences, balanceDay);
    recfile::FlushRecordFile(differences);
    progress::Close();

    const TExchangePostingParams params = MakePostingParams();
    OpenSaldoProgress("Účtování kurzových rozdílů"_kam);
    // The slot count includes the header slot 0: the records are 1 ... count - 1.
    const int32_t last = recfile::FileSizeInRecords(differences) - 1;
    TSaldoRecord r;
    for (int32_t n = 1; n <= last && !progress::Interrupted(); ++n) {
      progress::Show(uint32_t(n), uint32_t(last));
      // An unreadable slot is passed over, and the engine's status is reset so that the next read
      // starts fresh.
      if (!recfile::ReadRecordAt(differences, SaldoBytes(r), n)) {
        recfile::ResetEngineStatus();
        continue;
      }
      // Skips free slots, accounts not kept in a foreign currency and the entries of other
      // periods, so that differences of earlier periods in this file are not posted again.
      if (recfile::IsPointerSet(r.Link) || !codelists::IsForeignCurrencySaldoAccount(r.SuAu.view()) ||
          r.OBDOBI.view() != period)
        continue;
      recfile::AddRecordWithKeys(saldo, SaldoBytes(r));
      // The R entry posted as "Kurzový zisk" or "Kurzová ztráta".
      closing::PostBalanceDayExchangeDifferences(SaldoLinkEntryOf(r), BalanceDayParamsOf(params));
    }
  }
  progress::Close();
  std::string rule;
  for (int i = 0; i < 47; ++i) rule += "─"_kam;
  print::WriteReportLine(rule);
  print::WriteReportLine("");
  if (currenciesOpened) codelists::CloseCurrencies();
  CloseSaldoFileIn(saldo, false);
  CloseSaldoFileIn(differences, false);
}

// Removes the entries whose key 5 starts with the period's code, working from a list of record
// numbers. With no such entry, no file or a stopped processing it leaves without opening the
// progress box.
void ZeroSaldoExchangeDifferences(recfile::TRecordFile* file, std::string_view period, bool stopped) {
  if (stopped || file == nullptr) return;
  const std::string code = common::PeriodCodeText(period);
  std::string key = code + "   ";
  int32_t number = 0;
  // The search lands on the first key at or after the one wanted, which may belong to a later
  // period, so the prefix is compared before the entry is accepted.
  if (!recfile::SearchKeyAtLeast(file, key, number, 5) || key.compare(0, code.size(), code) != 0) {
    recfile::ResetEngineStatus();
    return;
  }
  OpenSaldoProgress("Nulování - kurzových rozdílů"_kam);
  progress::SetLine3(period);
  // The record numbers first: deleting moves the index under the walk.
  std::vector<int32_t> numbers;
  do numbers.push_back(number);
  while (recfile::NextKeyEntry(file, key, number, 5) && key.compare(0, code.size(), code) == 0);
  recfile::ResetEngineStatus();
  const bool microSaldo = shell::InstallationRecord().InsMSaldo != 0;
  TSaldoRecord r;
  for (int32_t n : numbers) {
    if (!recfile::ReadRecordAt(file, SaldoBytes(r), n)) continue;
    // The invoice's stored difference is reset after a successful deletion, from the image read
    // before it, and just while the mikrosaldo is not kept.
    if (recfile::DeleteRecordWithKeys(file, SaldoBytes(r), n) && !microSaldo) ResetInvoiceExchangeDifference(r);
  }
  recfile::ResetEngineStatus();
  recfile::FlushRecordFile(file);
  progress::Close();
}

void CheckSaldoForeignCurrency() {
  const bool currenciesOpened = !codelists::IsCurrencyListOpen();
  if (currenciesOpened) codelists::OpenCurrencies();
  const bool saldoOpened = !IsSaldoOpen();
  // The period's file is looked for before it is opened, and without it the check ends quietly.
  // The currency list is closed on this way out as well, if it was opened here.
  if (saldoOpened && !(BookFileExists(shell::GetPeriodSaldoName()) && OpenSaldo())) {
    if (currenciesOpened) codelists::CloseCurrencies();
    return;
  }
  OpenSaldoProgress("Kontrola cizí měny"_kam);
  print::WriteReportLine("=== Kontrola // saldokonta : cizí měna //"_kam);
  // The null target makes this a check: findings go to the report, and no entry is added.
  WalkSaldoCurrencyGroups(SaldoFiles().File, nullptr, common::PeriodEndDate(CurrentPeriod()));
  print::WriteReportLine("");
  progress::Close();
  if (saldoOpened) CloseSaldo();
  if (currenciesOpened) codelists::CloseCurrencies();
}

// Opens the file of balance-day differences for itself and clears the current accounting period in
// it. Under exclusive access the deletions run inside one write section, which is ended just while
// the file still counts one as open.
void ClearBalanceDayDifferences(bool stopped) {
  recfile::PRecordFile file = nullptr;
  if (!OpenSaldoFileIn(file, shell::GetSaldoKName(), false)) return;
  const bool section = closing::ExclusiveProcessingAccess();
  if (section) recfile::BeginRecordFileWrite(file);
  ZeroSaldoExchangeDifferences(file, common::PeriodSettings.ucetniObdobi, stopped);
  if (section && file->WriteNesting > 0) recfile::EndRecordFileWrite(file);
  CloseSaldoFileIn(file, false);
}

// Cancelling a closing: the current period's balance-day differences leave
// the mikrosaldo (while it is kept) and the saldokonto opening state, so
// that the next closing and processing add them only once. The received
// and issued invoices are open around it, for the balances refreshed on the
// way.
void ZeroBalanceDayDifferencesOfPeriod() {
  // Held by reference, so a stop recorded during the mikrosaldo step is seen when the second step
  // is called.
  bool& stopped = closing::MonthlyRun().ProcessingInterrupted;
  const bool invoicesOpened =
      !invoices::AreReceivedInvoiceFilesOpen() && closing::DocumentFileExists(invoices::kReceivedInvoiceHeaderFileCode);
  if (invoicesOpened)
    invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                       shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  constexpr uint8_t kIssuedInvoiceHeaderFileCode = 69;
  const bool issuedOpened = IssuedInvoiceBooks().Header() == nullptr &&
                            closing::DocumentFileExists(kIssuedInvoiceHeaderFileCode) && IssuedInvoiceBooks().Open();
  // The mikrosaldo is cleared first, and opened just when the caller does not have it open
  // already.
  if (shell::InstallationRecord().InsMSaldo) {
    const bool opened = !ledger::IsMicroSaldoOpen();
    if (opened) ledger::OpenMicroSaldoFile();
    ZeroMicroSaldoExchangeDifferences(common::PeriodSettings.ucetniObdobi, stopped);
    if (opened) ledger::CloseMicroSaldoFile();
  }
  ClearBalanceDayDifferences(stopped);
  // Closes what this call opened, in reverse order; books that the caller had open stay open.
  if (issuedOpened) IssuedInvoiceBooks().Close();
  if (invoicesOpened) invoices::CloseReceivedInvoiceFiles();
}

}  // namespace orb::receivables
