/*
 * Runs the saldokonto browse: list lines, sorting, search, mark totals, the entry form and the
 * rules for what may be changed in each kind of file. An entry point sets the kind in
 * SaldoFiles(), opens the file and calls BrowseSaldo, which hangs its callbacks on the table and
 * the ui hooks, runs the loop and then clears the table's edit and command callbacks. The form
 * works on gBrowse.form: values are loaded from the shared current record, stored back after a
 * field is edited, put through the netting and currency rules and loaded again. Saving checks the
 * record, and in the corrections kind each real change is also passed to TransferSaldoCorrection.
 * The kind must therefore be set before the browse starts, and the record buffers must exist.
 */
#include "receivables/screens/saldo_browse.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/core/currencies.h"
#include "codelists/currencies/currencies_screen.h"
#include "codelists/core/synthetic_accounts.h"
#include "closing/core/link_export.h"
#include "ledger/core/link_files.h"
#include "receivables/core/saldo_dbf.h"
#include "receivables/screens/period_check_screen.h"
#include "receivables/core/saldo_fill.h"
#include "receivables/core/saldo_processing.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "common/period_checks.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_menu.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::receivables {

namespace {

constexpr std::string_view kAmountPicture = "###,###,###.##";
constexpr uint8_t kHardBlank = 255;
constexpr uint8_t kCorrectionMark = 254;

std::string Amount(double x) { return common::FormatNumberPicture(kAmountPicture, x); }

// A blank currency code counts as home currency, so entries that never had a currency filled in
// follow the home rules too.
bool IsHome(const TSaldoRecord& r) {
  const std::string_view c = r.CM_KOD.view();
  return common::TrimText(c).empty() || c == kHomeCurrency;
}

bool IsForeignAccount(const TSaldoRecord& r) { return codelists::AccountInKindSet(r.SuAu.view(), 32); }

// Amounts are kept to hundredths, so anything under half a hundredth is noise from the floating
// point: 0.004 is zero, 0.01 is not.
bool IsZero(double x) { return std::fabs(x) < 0.005; }

// Goes through a double because the rounding works on one in place, while the record holds the
// six-byte real.
void Round2(TReal48& x) {
  double v = double(x);
  common::RoundToHundredths(v);
  x = v;
}

std::string Boxed(std::string_view title) { return BoxedLineHook(std::string(title)); }

}  // namespace

// ---- Running totals ----

TSaldoMarkTotals& SaldoMarkTotals() {
  static TSaldoMarkTotals t;
  return t;
}

void ResetSaldoMarkTotals() { SaldoMarkTotals() = TSaldoMarkTotals{}; }

// Called with marked = false when a mark is taken off, so the same amounts are subtracted again. A
// record of MD 100 marked and then unmarked leaves count and sums where they were.
void CountSaldoMark(const TSaldoRecord& r, bool marked) {
  TSaldoMarkTotals& t = SaldoMarkTotals();
  const int sign = marked ? 1 : -1;
  t.Count += sign;
  t.Md += sign * double(r.MD);
  t.Dal += sign * double(r.DAL);
}

std::string SaldoMarkTotalsText() {
  const TSaldoMarkTotals& t = SaldoMarkTotals();
  return common::RightAlignNumber(std::to_string(t.Count), 3) + "x " + Amount(t.Md) + "MD" + Amount(t.Dal) + "DAL ";
}

// ---- List ----

std::string SaldoListLine(const TSaldoRecord& r, int key) {
  std::string prefix;
  const std::string account = r.SuAu.str() + " ", invoice = r.FAKT.str() + " ", document = r.DOKLAD.str() + " ";
  switch (key) {
    case 1: prefix = account + invoice + document; break;
    case 2: prefix = invoice + account + document; break;
    case 4: prefix = r.ICO.str() + " " + account + invoice + document; break;
    case 7: prefix = r.CM_KOD.str() + " " + account + invoice + document; break;
    default: break;
  }
  // The three tests run from weakest to strongest and the last one wins: a correction entry shows
  // its own mark even when Corrected is also set, and '*' hides whether the entry was carried
  // over.
  char mark = r.Prenos != 0 ? ' ' : char(kHardBlank);
  if (r.Corrected != 0) mark = '*';
  if (r.Correction != 0) mark = char(kCorrectionMark);
  // A type that was never filled in, zero or a space, shows as a dot so that the column is not
  // empty.
  const char type = r.TYP == 0 || r.TYP == ' ' ? '.' : r.TYP;
  std::string line = prefix + mark + type + " " + common::DateToText(common::ShortDatePicture(), r.DATUM.Get()) +
                     Amount(double(r.MD)) + Amount(double(r.DAL)) + " " + r.TEXT.str();
  // Lines are cut at 132 characters, the width to which SaldoColumnHeader pads its heading.
  if (line.size() > 132) line.resize(132);
  return line;
}

std::string SaldoColumnHeader(int key) {
  std::string h;
  const std::string tail("    DATUM       Má dáti           Dal T e x t"_kam);
  switch (key) {
    case 1: h = "   SUAU    FAKTURA DOKLAD T" + tail; break;
    case 2: h = "    FAKTURA   SUAU DOKLAD T" + tail; break;
    case 4: h = std::string("       IČ   SUAU    FAKTURA DOKLAD T"_kam) + tail; break;
    case 7: h = std::string(" KÓD   SUAU    FAKTURA DOKLAD T"_kam) + tail; break;
    default: h = " T" + tail; break;
  }
  if (h.size() < 132) h.append(132 - h.size(), ' ');
  return h;
}

// Translates the position in the sort menu to the index number, which differ: item 2 gives key 4
// and item 3 gives key 2. Anything outside 1 to 4, such as the 0 of a menu left without a choice,
// gives 0, which SortMenu takes as no change.
int SaldoSortKeyOfItem(int item) {
  static constexpr int kKeys[] = {0, 1, 4, 2, 7};
  return item >= 1 && item <= 4 ? kKeys[item] : 0;
}

// ---- Entry form rules ----

bool IsSaldoEntryLocked(const TSaldoRecord& r, uint8_t kind) {
  return kind == sfkCorrections && r.Prenos == 0 && r.Correction == 0;
}

// True means the field cannot be entered. The result depends on the record's present contents, so
// it has to be worked out again after each edit, which PostEdit does through ApplyProtection.
TSaldoProtection SaldoFieldProtection(const TSaldoRecord& r, uint8_t kind) {
  TSaldoProtection p{};
  const bool locked = IsSaldoEntryLocked(r, kind);
  const bool home = IsHome(r);
  for (int f : {sffAccount, sffPeriod, sffInvoice, sffVarSymbol, sffDocument, sffRegistered, sffDue, sffText, sffMd,
                sffDal, sffCompanyId, sffType})
    p[size_t(f)] = locked;
  // These three are display only in each kind; StoreForm never writes them back.
  p[sffAccountName] = p[sffCurrencyShown] = p[sffHome] = true;
  p[sffCarried] = locked || kind == sfkCorrections;
  // An entry uses one side only. With DAL 500 and MD 0 the foreign MD field is closed, so that a
  // foreign amount cannot land on the side opposite to the home amount. While both sides are
  // empty, neither test holds and both foreign fields stay open.
  const bool dalEntry =
      (!IsZero(double(r.DAL)) && IsZero(double(r.MD))) || (!IsZero(double(r.CM_DAL)) && IsZero(double(r.CM_MADATI)));
  const bool mdEntry =
      (!IsZero(double(r.MD)) && IsZero(double(r.DAL))) || (!IsZero(double(r.CM_MADATI)) && IsZero(double(r.CM_DAL)));
  const bool foreignBase = home || r.TYP == 'R' || r.CM_ZDOKL != 0 || locked;
  p[sffForeignMd] = foreignBase || dalEntry;
  p[sffForeignDal] = foreignBase || mdEntry;
  const bool rateBase = r.CM_ZDOKL != 0 || locked || !IsForeignAccount(r);
  // The rate is closed for the home currency but the currency code is not: were it closed too, a
  // home entry could never be switched to a foreign currency.
  p[sffRate] = home || rateBase;
  p[sffCurrency] = rateBase;
  return p;
}

// Does nothing for a foreign currency. For the home currency, rate and foreign amounts have no
// meaning and must not stay behind after the currency code is changed.
void ClearHomeCurrencyForeignData(TSaldoRecord& r) {
  if (!IsHome(r)) return;
  // Only what is not zero yet: an unchanged record keeps its bytes.
  for (TReal48* x : {&r.CM_KURZ, &r.CM_MADATI, &r.CM_DAL})
    if (double(*x) != 0.0) *x = 0.0;
}

// Works on the record after StoreForm has filled it. The netting runs on each call, the conversion
// only when the field was really changed, so stepping through the form does not recalculate
// amounts.
void ApplySaldoFieldEdit(TSaldoRecord& r, int field, bool changed) {
  // 1. The two sides are netted. With both home amounts still zero there is
  // nothing to net, and the foreign amount just typed stays.
  const double md = double(r.MD), dal = double(r.DAL);
  if (IsZero(md) && IsZero(dal)) {
  } else if (std::fabs(md) > std::fabs(dal)) {
    // Only the larger side survives, with the difference: MD 100 and DAL 30 become MD 70 and DAL
    // 0. The foreign amount of the emptied side is cleared with it, while that of the surviving
    // side is kept.
    r.MD = md - dal;
    r.DAL = 0.0;
    r.CM_DAL = 0.0;
  } else {
    // Equal sides also come here: MD 50 and DAL 50 leave both at zero, and CheckSaldoEntry then
    // refuses the entry.
    r.DAL = dal - md;
    r.MD = 0.0;
    r.CM_MADATI = 0.0;
  }
  // 2. The missing amount of the used side from the rate.
  const double rate = double(r.CM_KURZ);
  // The rate has eight decimals, so it is scaled before the zero test. The smallest rate the form
  // can hold, 0.00000001, becomes 1 and passes, whereas unscaled it would count as zero. A true
  // zero must stop here because of the divisions below.
  if (!shell::GlobalSwitch("Ucetnictvi", "Saldo_PrepocitatMeny") || IsHome(r) || r.TYP == 'R' || !changed ||
      IsZero(rate * 100000000.0))
    return;
  // The used side; an entry without home amounts yet takes the side of the
  // field, or of the foreign amount already typed.
  bool mdSide = !IsZero(double(r.MD)) && IsZero(double(r.DAL));
  // With no home amounts to decide, an edited amount field names its own side. For any other
  // field, such as the rate, a foreign DAL already typed selects DAL, and otherwise MD is taken.
  if (IsZero(double(r.MD)) && IsZero(double(r.DAL))) {
    if (field == sffMd || field == sffForeignMd) mdSide = true;
    else if (field == sffDal || field == sffForeignDal) mdSide = false;
    else mdSide = IsZero(double(r.CM_DAL));
  }
  // References into the record, so the assignments and the rounding below change the chosen side
  // directly and leave the other side alone.
  TReal48& home = mdSide ? r.MD : r.DAL;
  TReal48& foreign = mdSide ? r.CM_MADATI : r.CM_DAL;
  // A new rate only fills the amount that is missing: rate 25 with foreign 10 and no home amount
  // gives home 250, and home 250 with no foreign amount gives foreign 10. When both are present
  // neither is recalculated.
  if (field == sffRate) {
    if (IsZero(double(home))) home = rate * double(foreign);
    else if (IsZero(double(foreign))) foreign = double(home) / rate;
  } else if (field == sffForeignMd || field == sffForeignDal) {
    // A typed foreign amount never overwrites an existing home amount; it only supplies one where
    // there is none.
    if (IsZero(double(home))) home = rate * double(foreign);
  } else if (field == sffMd || field == sffDal) {
    // The home amount is the leading one: changing it replaces the foreign amount even if that was
    // filled in. Home 500 at rate 25 sets foreign 20.
    foreign = double(home) / rate;
  }
  Round2(home);
  Round2(foreign);
}

// Returns the number of the first field that fails, so that the form can put the cursor there, or
// -1 with an empty message when the entry may be saved. The order follows the form from the top.
int CheckSaldoEntry(const TSaldoRecord& r, std::string& message) {
  auto blank = [](std::string_view name) {
    return std::string("Údaj ["_kam) + std::string(name) + std::string("] nesmí být nulový."_kam);
  };
  const std::string account = common::TrimText(r.SuAu.view());
  if (account.empty()) {
    message = blank("SuAu");
    return sffAccount;
  }
  // Comes after the blank test so that a missing account gets the message about a missing value
  // and not the one about the wrong kind of account.
  if (!codelists::IsSaldokontoAccount(r.SuAu.view())) {
    message = std::string("Účet ["_kam) + r.SuAu.str() + std::string("] nusí být saldokontní."_kam);
    return sffAccount;
  }
  if (common::TrimText(r.FAKT.view()).empty()) {
    message = blank("Faktura");
    return sffInvoice;
  }
  if (common::TrimText(r.DOKLAD.view()).empty()) {
    message = blank("Doklad");
    return sffDocument;
  }
  // Only the home amounts count here: an entry with nothing but a foreign amount is refused.
  if (IsZero(double(r.MD)) && IsZero(double(r.DAL))) {
    message = blank("MD-DAL");
    return sffMd;
  }
  message.clear();
  return -1;
}

namespace {

void ClearNewEntryFlags(TSaldoRecord& r, uint8_t kind) {
  r.Prenos = 0;
  r.Corrected = 0;
  r.Correction = kind == sfkCorrections ? 1 : 0;
  r.CM_ZDOKL = 0;
  r.Prenos = 1;
}

}  // namespace

// Clearing has to come first because it wipes the record; the flags, the current period and the
// working date are then put on top. Normalising comes last so that it sees the finished contents.
void PrepareNewSaldoEntry(TSaldoRecord& r, uint8_t kind) {
  ClearSaldoRecord(r);
  ClearNewEntryFlags(r, kind);
  r.OBDOBI.Assign(CurrentPeriod());
  r.DATUM = common::WorkingDate();
  r.DATUM_EVID = common::WorkingDate();
  NormalizeSaldoRecord(r);
}

// ---- Commands ----

namespace {

bool FileOfNameExists(const std::string& name) {
  platform::TDosError err = platform::deNone;
  return !name.empty() && platform::FileExists(name + ".DAT", err);
}

// The monthly data: once per open, when the period's initial state exists.
void ShowOverwriteWarning() {
  TSaldoFilesState& s = SaldoFiles();
  if (!s.BrowseWarningArmed) return;
  // Disarmed before the file test, so a missing period copy is not looked for again on the next
  // change.
  s.BrowseWarningArmed = false;
  if (!FileOfNameExists(shell::GetPeriodSaldoCopyName())) return;
  const std::string name = s.File != nullptr ? s.File->Name : shell::GetPeriodSaldoName();
  ReportHook(std::string("Soubor <") + name + std::string(">, který je právě otevřen bude zpracováním přepsán. "_kam) +
             std::string("Chcete-li úpravy zachovat, musíte je provést "_kam) +
             std::string("v minulém období a potom spustit uzávěrku."_kam) + "~~" +
             std::string("Úpravy salda provádějte raději v nabídce <"_kam) +
             HighlightedLineHook(std::string("Saldokonto-Neúčetní opravy"_kam)) + ">.");
}

bool IsChangeCommand(uint8_t command) { return command == 35 || command == 36 || command == 37 || command == 40; }

}  // namespace

// Answers whether a browse command may run and reports the reason when it may not. Monthly data
// allows everything, at most with a warning; exchange differences refuse all changes; corrections
// depend on the period and on the current record.
bool SaldoCommandAllowed(uint8_t kind, uint8_t command, const TSaldoRecord& current) {
  const std::string title = std::string("Úpravy saldokonta"_kam);
  if (kind == sfkMonthlyData) {
    if (IsChangeCommand(command)) ShowOverwriteWarning();
    return true;
  }
  if (kind == sfkExchangeDiffs) {
    // Command 48 is the DBF import and 51 the completion from invoices. Both write entries, so
    // they are refused together with the editing commands.
    if (!IsChangeCommand(command) && command != 48 && command != 51) return true;
    ReportHook(Boxed(title) + std::string("Nelze upravovat záznamy kurzových rozdílů."_kam));
    return false;
  }
  if (!IsChangeCommand(command) && command != 48 && command != 51) return true;
  if (common::PeriodCheckState().CurrentPeriodClosedByAccounting) {
    const std::string period = CurrentPeriod();
    // Widens a five-character period for display: "03-24" is shown as "03-2024". Any other length
    // is shown as it is.
    const std::string shown = period.size() == 5 ? period.substr(0, 3) + "20" + period.substr(3) : period;
    ReportHook(Boxed(title) + std::string("Období ["_kam) + shown + std::string("] je uzavřeno."_kam) + "~" +
               std::string("Musíte nejdříve provést zrušení uzávěrky."_kam));
    return false;
  }
  // Command 35 is missing here on purpose of the rule: it does not act on the current record, so
  // that record's origin does not matter.
  if ((command == 36 || command == 37 || command == 40) && current.Prenos == 0 && current.Correction == 0) {
    ReportHook(Boxed(title) + std::string("Nelze upravovat záznamy z aktuálního období."_kam));
    return false;
  }
  return true;
}

// The first four bytes are left out of the comparison, so a record differing only there counts as
// unchanged and nothing is transferred. The last argument tells the kind of change: 0 for a new
// entry, 1 for an edited one; Deleted passes 2.
void RecordSavedSaldoCorrection(const TSaldoRecord& unedited, const TSaldoRecord& saved, bool wasNew) {
  if (std::memcmp(SaldoBytes(unedited) + 4, SaldoBytes(saved) + 4, kSaldoRecordLength - 4) == 0) return;
  TransferSaldoCorrection(unedited, saved, wasNew ? 0 : 1);
}

// ---- The browse ----

namespace {

// The form's fields are bound by reference to these members, so they must outlive the entry
// screen; this is why the form sits in the static gBrowse and not in a local variable.
struct TSaldoForm {
  std::string account, accountName, period, invoice, varSymbol, document, text, currency, currencyShown, home,
      companyId;
  int32_t registered = 0, due = 0;
  TReal48 rate, foreignMd, md, foreignDal, dal;
  char type = ' ';
  bool carried = false;
};

struct TSaldoBrowseState {
  TSaldoForm form;
  // The record as it was before editing. AfterSave compares the saved one with it to decide
  // whether a correction has to be recorded.
  TSaldoRecord unedited{};
  bool wasNew = false;
  // Set by CommandCheck for a copy and consumed by the next PrepareForm.
  bool copying = false;
  struct {
    std::string account, invoice, companyId, currency;
  } search;
};
TSaldoBrowseState gBrowse;

uint8_t Kind() { return SaldoFiles().Kind; }
// Dereferences the record without a test; BrowseSaldo refuses to start while there is none.
TSaldoRecord& Current() { return *SaldoFiles().Record; }

int Key(const recfile::TRecordFile* t) { return t != nullptr ? t->CurrentKey : 1; }

// Fills the form from the record, including the display-only values: the account name is looked up
// and cut to the 26 characters of its field, and the currency is held twice, once for entry and
// once for showing beside the amounts.
void LoadForm(const TSaldoRecord& r) {
  TSaldoForm& f = gBrowse.form;
  f.account = r.SuAu.str();
  f.accountName = common::TrimText(codelists::GetAccountName(r.SuAu.view())).substr(0, 26);
  f.period = r.OBDOBI.str();
  f.invoice = r.FAKT.str();
  f.varSymbol = r.VARSYMBOL.str();
  f.document = r.DOKLAD.str();
  f.registered = r.DATUM_EVID.Get();
  f.due = r.DATUM.Get();
  f.text = r.TEXT.str();
  f.currency = r.CM_KOD.str();
  f.rate = r.CM_KURZ;
  f.foreignMd = r.CM_MADATI;
  f.md = r.MD;
  f.foreignDal = r.CM_DAL;
  f.dal = r.DAL;
  f.currencyShown = r.CM_KOD.str();
  f.home = std::string(kHomeCurrency);
  f.companyId = r.ICO.str();
  f.type = r.TYP;
  f.carried = r.Prenos != 0;
}

// The reverse of LoadForm without the display-only values. The currency code is upper-cased here,
// so "eur" is compared and stored as "EUR".
void StoreForm(TSaldoRecord& r) {
  const TSaldoForm& f = gBrowse.form;
  r.SuAu.Assign(f.account);
  r.OBDOBI.Assign(f.period);
  r.FAKT.Assign(f.invoice);
  r.VARSYMBOL.Assign(f.varSymbol);
  r.DOKLAD.Assign(f.document);
  r.DATUM_EVID = f.registered;
  r.DATUM = f.due;
  r.TEXT.Assign(f.text);
  r.CM_KOD.Assign(common::KamUpCaseText(f.currency));
  r.CM_KURZ = f.rate;
  r.CM_MADATI = f.foreignMd;
  r.MD = f.md;
  r.CM_DAL = f.foreignDal;
  r.DAL = f.dal;
  r.ICO.Assign(f.companyId);
  r.TYP = f.type;
  r.Prenos = f.carried ? 1 : 0;
}

// Clears the record's foreign data first, so the protection is judged on the values that remain.
// It changes the record itself: BeforeSave calls it last, so an entry in the home currency is
// saved without rate and foreign amounts.
void ApplyProtection(ui::TEntryScreen& s, TSaldoRecord& r) {
  ClearHomeCurrencyForeignData(r);
  const TSaldoProtection p = SaldoFieldProtection(r, Kind());
  for (int i = 0; i < kSaldoFormFieldCount; ++i) ui::SetFieldProtection(s, i, p[size_t(i)]);
}

// Indexed by field number, so the order must match the order in which BuildForm adds the fields.
// The empty texts belong to the display-only fields.
constexpr std::string_view kHints[kSaldoFormFieldCount] = {
    " Číslo účtu"_kam,
    "",
    "Období"_kam,
    " Číslo faktury"_kam,
    " Číslo variabilního symbolu"_kam,
    " Číslo dokladu"_kam,
    "Datum vystavení (předpis), účtování (úhrada)"_kam,
    "Datum splatnosti (předpis) - datum úhrady (úhrada)"_kam,
    "Textové označení saldokontního zápisu"_kam,
    "Kód měny"_kam,
    "Kurz měny"_kam,
    "Má dáti v cizí měně"_kam,
    "Má dáti"_kam,
    "Dal v cizí měně"_kam,
    "Dal"_kam,
    "",
    "",
    "Idetifikační číslo subjektu"_kam,
    "Typ (označení původu dokladu) - písmeno"_kam,
    "[A]-Převod z minulého období, počáteční stav , [N]-Měsíční obraty"_kam,
};

void PreEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int n = s.current->number;
  MessageLineHook(n >= 0 && n < kSaldoFormFieldCount ? std::string(kHints[n]) : std::string());
}

// Runs after a field is left: store, apply the rules, load back, protect, redraw. Loading back is
// what makes netted and converted amounts appear in the other fields. On cancel nothing is stored,
// so the record keeps its state.
void PostEdit(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore || s.current == nullptr) return;
  TSaldoRecord& r = Current();
  const int field = s.current->number;
  const bool changed = (s.current->flags & ui::effChanged) != 0;
  StoreForm(r);
  ApplySaldoFieldEdit(r, field, changed);
  LoadForm(r);
  ApplyProtection(s, r);
  ui::DrawEntryScreen(s);
}

// The confirm of the form: the checks, then the entry's marks.
bool BeforeSave(recfile::TRecordFile* table) {
  // Answering false keeps the entry from being saved. The form is stored once more, so the checks
  // see the latest field values.
  TSaldoRecord& r = Current();
  const uint8_t kind = Kind();
  if (kind == sfkMonthlyData) ShowOverwriteWarning();
  StoreForm(r);
  if (kind == sfkCorrections && gBrowse.wasNew) {
    r.Prenos = 0;
    r.Correction = 1;
  }
  std::string message;
  const int field = CheckSaldoEntry(r, message);
  if (field >= 0) {
    WarningHook(Boxed("Záznam nelze uložit"_kam) + message);
    // Points the form at the field that failed the check, so the user returns to it.
    table->FormCurrentField = int16_t(field);
    LoadForm(r);
    return false;
  }
  NormalizeSaldoRecord(r);
  // Looks at the copy from before the edit, since the current Prenos of a new entry has just been
  // cleared above. An entry that was carried over is thereby marked as changed and gets '*' in the
  // list.
  if (kind == sfkCorrections && gBrowse.unedited.Prenos != 0) r.Corrected = 1;
  LoadForm(r);
  if (ui::TEntryScreen* s = ui::RecordFormScreen(table)) {
    ApplyProtection(*s, r);
    ui::DrawEntryScreen(*s);
  }
  return true;
}

// The transfer must come before the copy is replaced, as it needs the old and new state.
// Afterwards the saved record becomes the starting point, so saving again without leaving the form
// is recorded as an edit and not as a second new entry.
bool AfterSave(recfile::TRecordFile*) {
  if (Kind() == sfkCorrections) RecordSavedSaldoCorrection(gBrowse.unedited, Current(), gBrowse.wasNew);
  gBrowse.unedited = Current();
  gBrowse.wasNew = false;
  return true;
}

// The table reports its changes here, but saves are already handled by AfterSave, so only
// deletions pass. A deleted record has no new state, hence the same record for both.
void Deleted(const uint8_t* record, uint8_t, uint16_t action) {
  if (action != recfile::kChangeDeleted || Kind() != sfkCorrections) return;
  const TSaldoRecord& r = AsSaldoRecord(record);
  TransferSaldoCorrection(r, r, 2);
}

// Repairing the period and resetting a copy's flags come before the unedited copy is taken, so
// these automatic changes do not look like edits by the user when AfterSave compares.
void PrepareForm(void* screen, uint8_t* image) {
  TSaldoRecord& r = *reinterpret_cast<TSaldoRecord*>(image);
  recfile::TRecordFile* table = SaldoFiles().File;
  RepairSaldoPeriod(r);
  if (gBrowse.copying) {
    ClearNewEntryFlags(r, Kind());
    gBrowse.copying = false;
  }
  gBrowse.unedited = r;
  // UpdateMode 0 means an entry being added, the value NewRecord sets; without a table the entry
  // also counts as new.
  gBrowse.wasNew = table == nullptr || table->UpdateMode == 0;
  LoadForm(r);
  if (screen != nullptr) {
    ApplyProtection(*static_cast<ui::TEntryScreen*>(screen), r);
    ui::DrawEntryScreen(*static_cast<ui::TEntryScreen*>(screen));
  }
}

// Builds the screen once and leaves an existing one alone. Fields are added in the order of their
// numbers, because hints, protection and the checks address them by number; a field inserted in
// the middle shifts all that follow. The required setting applies to the fields added after it,
// which is why it is switched on and off between them.
void BuildForm(recfile::TRecordFile* table, bool create) {
  if (create || table->Form != nullptr) return;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 3, 5, 78, 22, " Počáteční stav salda "_kam, ui::ColorSets().DialogColors, 1);
  TSaldoForm& f = gBrowse.form;
  const std::string amount(kAmountPicture);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "     Účet : "_kam, 1, 3, "999999", 1, 15, 6, 0, codelists::ValidateAccountCode, f.account);
  ui::SetDefaultRequired(false);
  std::string rule;
  for (int i = 0; i < 26; ++i) rule += char(0xC4);
  ui::AddStringField(*s, rule, 6, 36, std::string(26, 'X'), 1, 24, 26, 0, nullptr, f.accountName);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "   Období : "_kam, 2, 3, "99-99", 2, 15, 5, 0, nullptr, f.period);
  ui::AddStringField(*s, "  Faktura : "_kam, 3, 3, "9999999999", 3, 15, 10, 0, nullptr, f.invoice);
  ui::AddStringField(*s, "VarSymbol : "_kam, 4, 3, "9999999999", 4, 15, 10, 0, nullptr, f.varSymbol);
  ui::AddStringField(*s, "   Doklad : "_kam, 5, 3, "999999", 5, 15, 6, 0, nullptr, f.document);
  ui::AddDateField(*s, "Vystaveno : "_kam, 6, 3, common::LongDatePicture(), 6, 15, 0, 1, 0x7fffffff, f.registered);
  ui::AddDateField(*s, "  Splatno : "_kam, 7, 3, common::LongDatePicture(), 7, 15, 0, 1, 0x7fffffff, f.due);
  ui::SetDefaultRequired(false);
  ui::AddStringField(*s, "     Text : "_kam, 8, 3, std::string(50, 'X'), 8, 15, 50, 0, nullptr, f.text);
  ui::AddStringField(*s, "Měna : "_kam, 1, 62, "AAA", 1, 70, 3, 0, codelists::ValidateCurrencyCode, f.currency);
  ui::AddRealField(*s, "Kurz :", 2, 54, "99.99999999", 2, 62, 0, 0, 99.99999999, 8, f.rate);
  const std::string mdRule("──── Má dáti ───"_kam), dalRule("────── Dal ─────"_kam);
  ui::AddRealField(*s, mdRule, 3, 36, amount, 4, 37, 0, -1e12, 1e12, 2, f.foreignMd);
  ui::AddRealField(*s, mdRule, 3, 36, amount, 5, 37, 0, -1e12, 1e12, 2, f.md);
  ui::AddRealField(*s, dalRule, 3, 53, amount, 4, 54, 0, -1e12, 1e12, 2, f.foreignDal);
  ui::AddRealField(*s, dalRule, 3, 53, amount, 5, 54, 0, -1e12, 1e12, 2, f.dal);
  const std::string shortRule("───"_kam);
  ui::AddStringField(*s, shortRule, 3, 70, "XXX", 4, 70, 3, 0, nullptr, f.currencyShown);
  ui::AddStringField(*s, shortRule, 6, 70, "XXX", 5, 70, 3, 0, nullptr, f.home);
  ui::AddStringField(*s, "IČ :"_kam, 7, 36, "99999999", 7, 42, 8, 0, nullptr, f.companyId);
  ui::AddCharField(*s, "Typ :", 7, 52, "!", 7, 59, 0, ' ', char(255), f.type);
  // Must follow directly on the type field, since it is attached to whichever field was added
  // last. An unknown letter opens the list of types, and the chosen letter is written straight
  // into the form.
  ui::SetFieldValidateProc(*s, s->last->number, [&f](ui::TEntryField&, uint8_t&, std::string&) {
    return PickSaldoSourceKindLetter(f.type);
  });
  ui::AddYesNoField(*s, "Přenos :"_kam, 7, 62, "!", 7, 72, 0, f.carried);
  s->preEdit = PreEdit;
  s->postEdit = PostEdit;
  table->Form = s;
  PrepareForm(s, SaldoBytes(Current()));
}

void NewRecord() {
  PrepareNewSaldoEntry(Current(), Kind());
  if (SaldoFiles().File != nullptr) SaldoFiles().File->UpdateMode = 0;
}

void DrawTotals(recfile::TRecordFile* t) {
  if (t != nullptr && t->BrowseWindow != nullptr)
    ui::DrawBrowseFrameInfo(t, SaldoMarkTotalsText(), SaldoMarkTotals().Count > 0);
}

// Reads the marked record into a buffer of its own, so the current record and an edit in progress
// stay untouched. If the read fails the totals do not change. The engine status is put back so
// that the browse does not see the result of this extra read.
void AfterMark(bool marked) {
  recfile::TRecordFile* t = SaldoFiles().File;
  if (t == nullptr) return;
  TSaldoRecord r;
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  if (recfile::ReadRecordAt(t, SaldoBytes(r), t->CurrentRecord)) CountSaldoMark(r, marked);
  recfile::EngineStatus() = kept;
  DrawTotals(t);
}

// The text search: anywhere in the record's bytes, letters of either case.
bool RowPasses(const uint8_t* record) {
  const std::string& filter = ui::BrowseRowsState().TextFilterSearch;
  if (filter.empty()) return true;
  const std::string image =
      common::KamUpCaseText(std::string_view(reinterpret_cast<const char*>(record), kSaldoRecordLength));
  return image.find(common::KamUpCaseText(filter)) != std::string::npos;
}

void PageHeader() {
  common::PrintPageHeaderWide("SALDOKONTO - POČÁTEČNÍ STAV"_kam, CurrentPeriod(), "");
  common::SetEmphasis(true);
  common::WriteReportLine(SaldoColumnHeader(Key(SaldoFiles().File)));
  common::SetEmphasis(false);
}

bool PrintRecord(recfile::TRecordFile* t, const uint8_t* image) {
  common::WriteReportLine(SaldoListLine(AsSaldoRecord(image), Key(t)));
  return true;
}

// Goes to the start of the index and tries to fetch one entry. Failing to find one is an expected
// answer here, so the engine status is reset and not left as an error for the caller.
bool IndexEmpty(recfile::TRecordFile* t, int key) {
  std::string text;
  int32_t n = 0;
  const bool any = recfile::ClearKeyPosition(t, key) && recfile::NextKeyEntry(t, text, n, key);
  recfile::ResetEngineStatus();
  return !any;
}

void SortMenu(recfile::TRecordFile* table) {
  ui::TMenu m;
  ui::InitMenu(m, 24, 8, false, true);
  m.root.title = std::string(" Klíč třídění "_kam);
  m.colors = ui::ColorSets().MenuColors;
  ui::AddMenuItem(m, "1. SuAu + Faktura", 1, 1, 1);
  ui::AddMenuItem(m, "2. IČ + SuAu + Faktura"_kam, 2, 1, 2);
  ui::AddMenuItem(m, "3. Faktura + SuAu", 3, 1, 3);
  ui::AddMenuItem(m, "4. Měna + SuAu + Faktura"_kam, 4, 1, 4);
  int current = 1;
  // Finds the menu item belonging to the present key by trying them all, so the menu opens on the
  // sorting in use.
  for (int i = 1; i <= 4; ++i)
    if (SaldoSortKeyOfItem(i) == table->CurrentKey) current = i;
  ui::SetMenuPosition(m, uint32_t(current));
  uint8_t exitCommand = 0;
  const int key = SaldoSortKeyOfItem(int(ui::RunMenu(m, exitCommand)));
  if (key == 0) return;
  table->CurrentKey = uint16_t(key);
  // The position text is rebuilt from the current record under the new key, so the list stays at
  // the same entry after resorting.
  table->CurrentKeyText = SaldoKey(Current(), key);
  // Of the keys this menu offers only 7 meets the condition. If that index has no entries while
  // key 1 has some, the list returns to key 1 and drops the command; if key 1 is empty too, the
  // choice stands.
  if (key == 3 || key >= 5) {
    if (IndexEmpty(table, key) && !IndexEmpty(table, 1)) {
      table->CurrentKey = 1;
      table->CurrentKeyText = SaldoKey(Current(), 1);
      table->BrowseCommand = 0;
      ReportHook(Boxed("Změna třídění"_kam) +
                 std::string("Vybraný klíč třídění s filtrem neobsahuje žádné údaje."_kam) + "~" +
                 std::string("Bude nastaveno standardní třídění."_kam));
    }
  }
}

// Offers the leading parts of the current sort key in their order, as only these can place the
// list. Earlier input is cleared first, so a value typed under another sorting cannot slip into
// the key.
void SearchForm(ui::TEntryScreen& s, recfile::TRecordFile* table, bool) {
  gBrowse.search = {};
  auto& v = gBrowse.search;
  switch (Key(table)) {
    case 1:
      ui::AddStringField(s, "SuAu : ", 2, 4, "999999", 2, 14, 6, 0, nullptr, v.account);
      ui::AddStringField(s, "Faktura : ", 3, 4, "9999999999", 3, 14, 10, 0, nullptr, v.invoice);
      break;
    case 2:
      ui::AddStringField(s, "Faktura : ", 2, 4, "9999999999", 2, 14, 10, 0, nullptr, v.invoice);
      ui::AddStringField(s, "SuAu : ", 3, 4, "999999", 3, 14, 6, 0, nullptr, v.account);
      break;
    case 4: ui::AddStringField(s, "IČ : "_kam, 2, 4, "99999999", 2, 14, 8, 0, nullptr, v.companyId); break;
    case 7: ui::AddStringField(s, "Měna : "_kam, 2, 4, "!!!", 2, 14, 3, 0, nullptr, v.currency); break;
    default: break;
  }
}

// Builds the key from a blank record holding only the typed values, normalised like a stored entry
// so that both compare alike. This overwrites the shared current record, which ShowCurrent reads
// again for the row the list lands on.
void SearchKey(std::string& key, int, recfile::TRecordFile* table) {
  TSaldoRecord& r = Current();
  ClearSaldoRecord(r);
  ClearSaldoRecord(*SaldoFiles().Old);
  const auto& v = gBrowse.search;
  r.SuAu.Assign(v.account);
  r.FAKT.Assign(v.invoice);
  r.ICO.Assign(v.companyId);
  r.CM_KOD.Assign(common::KamUpCaseText(v.currency));
  NormalizeSaldoRecord(r);
  BuildSaldoKey(key, SaldoBytes(r), Key(table));
}

void ShowCurrent(int32_t number) {
  TSaldoFilesState& s = SaldoFiles();
  if (number <= 0 || s.File == nullptr) return;
  s.File->CurrentRecord = number;
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  if (recfile::ReadRecordAt(s.File, SaldoBytes(*s.Record), number)) RepairSaldoPeriod(*s.Record);
  recfile::EngineStatus() = kept;
}

// Judges the command on the record as it is in the file, not on the shared buffer, which may hold
// other contents. Without a current record, or when the read fails, a cleared record is judged
// instead. A refused command is set to 0 so that the loop has nothing to carry out.
bool CommandCheck(recfile::TRecordFile* table) {
  const uint8_t command = table->BrowseCommand;
  TSaldoRecord current;
  ClearSaldoRecord(current);
  if (table->CurrentRecord > 0) {
    const recfile::TEngineStatus kept = recfile::EngineStatus();
    if (!recfile::ReadRecordAt(table, SaldoBytes(current), table->CurrentRecord)) ClearSaldoRecord(current);
    recfile::EngineStatus() = kept;
  }
  if (!SaldoCommandAllowed(Kind(), command, current)) {
    table->BrowseCommand = 0;
    return false;
  }
  // Set only once the command is allowed; a refused copy would otherwise leave the flag up and
  // reset the flags of the next record opened in the form.
  if (command == 37) gBrowse.copying = true;
  return true;
}

void InstallBrowseHooks(recfile::TRecordFile* t) {
  t->AfterMark = AfterMark;
  t->MarkTest = RowPasses;
  t->ListPageHeader = PageHeader;
  t->ListPrintRecord = PrintRecord;
  t->PrepareForm = PrepareForm;
  t->ChangeNotify = Deleted;
  // A refresh of the browse starts the mark totals from zero again.
  t->Refresh = [] { ResetSaldoMarkTotals(); };
  t->Colours = ui::ColorSets().BrowseColors;
  // Every kind offers the import; the command check refuses it where the
  // file is read-only.
  t->Procedure48 = ImportSaldoDbf;
  t->Procedure49 = ExportSaldoDbf;
  // The list commands of every saldokonto file: the export of the open
  // correction linking file (nothing while none is open), the period check
  // of the books over the open saldokonto and the completion from the
  // invoice books (refused by the command check in the read-only kind).
  t->Procedure38 = [](recfile::TRecordFile*) { closing::ExportOpenLinkFileDbf(); };
  t->Caption38 = std::string("Export oprav do DBF  "_kam);
  t->Procedure50 = [](recfile::TRecordFile*) { PeriodCheckOfBooks(); };
  t->Caption50 = std::string("Kontrola SALDO-KNIHA "_kam);
  t->Procedure51 = [](recfile::TRecordFile*) { FillSaldoFromInvoicesCommand(); };
  t->Caption51 = std::string("Doplnění z faktur    "_kam);
}

void RemoveBrowseHooks(recfile::TRecordFile* t) {
  // A table that has been closed in the meantime is left alone; the magic value tells whether it
  // is still open.
  if (t == nullptr || t->Magic != recfile::RecordFileOpenMagic) return;
  t->AfterMark = nullptr;
  t->MarkTest = nullptr;
  t->PrepareForm = nullptr;
  t->ChangeNotify = nullptr;
  t->Refresh = nullptr;
  t->Procedure48 = nullptr;
  t->Procedure49 = nullptr;
  t->Procedure38 = nullptr;
  t->Caption38.clear();
  t->Procedure50 = nullptr;
  t->Caption50.clear();
  t->Procedure51 = nullptr;
  t->Caption51.clear();
}

}  // namespace

// Needs an open table and the shared record buffers, and otherwise returns true without showing
// anything. The state of an earlier browse is dropped first, so no pending copy or old search
// values carry over.
bool BrowseSaldo(recfile::TRecordFile* t, bool selectMode) {
  if (t == nullptr || t->Magic != recfile::RecordFileOpenMagic || !SaldoFiles().Record) return true;
  TSaldoFilesState& s = SaldoFiles();
  gBrowse = TSaldoBrowseState{};
  ResetSaldoMarkTotals();
  InstallBrowseHooks(t);
  ui::BrowseCommandHook.Set(CommandCheck);
  ui::BeforeSaveHook.Set(BeforeSave);
  ui::AfterSaveHook.Set(AfterSave);
  const bool result = ui::BrowseLoop(
      t, selectMode, BuildForm, 3, 3, 80, 15, " " + t->Description + " ",
      [t](ui::TBrowseRow& row, int, uint8_t* buffer, uint16_t) {
        // Rows below the last entry carry record number -1 and are drawn empty; their buffer is
        // not read.
        const std::string text = row.record != -1 ? SaldoListLine(AsSaldoRecord(buffer), Key(t)) : std::string();
        ui::FormatBrowseRowText(row, text, recfile::SelectionState.Selection);
      },
      [t](ui::TBrowseRow& row, int index, int rowNumber, int firstRow, bool isCurrent, int16_t& offset) {
        ui::DrawBrowseRow(t, SaldoColumnHeader(Key(t)), row, index, rowNumber, firstRow, isCurrent, offset);
      },
      ShowCurrent, DrawTotals, SearchForm, SearchKey, nullptr, NewRecord, SortMenu, SaldoBytes(*s.Old),
      SaldoBytes(*s.Record));
  MessageLineHook("");
  ui::BeforeSaveHook.Reset();
  ui::AfterSaveHook.Reset();
  ResetSaldoMarkTotals();
  RemoveBrowseHooks(t);
  return result;
}

namespace {

// The kind is set before opening because the browse reads it from the shared state. When opening
// fails it goes back to monthly data, so a refused correction run does not leave its rules behind.
void BrowseOpenSaldo(uint8_t kind) {
  SaldoFiles().Kind = kind;
  if (!OpenSaldo()) {
    SaldoFiles().Kind = sfkMonthlyData;
    return;
  }
  SaldoFiles().File->Description = SaldoFileDescription(kind);
  BrowseSaldo(SaldoFiles().File, false);
  CloseSaldo();
}

}  // namespace

void EditSaldo() { BrowseOpenSaldo(sfkMonthlyData); }

void EditSaldoCorrections() { BrowseOpenSaldo(sfkCorrections); }

// Corrections need the chart of accounts, the synthetic accounts and a linking file open for the
// whole browse, and they are closed in reverse order.
void ShowSaldoCorrections() {
  codelists::OpenChartOfAccounts();
  codelists::OpenSyntheticAccounts();
  ledger::SetCurrentMonthType(kSaldoMonthType);
  ledger::TLinkFilesState& links = ledger::LinkFiles();
  // The shared link file slot is borrowed: a file already in it is set aside, the correction file
  // is opened there, or created if opening fails, and the former file is put back in either case.
  // If neither works, the browse is skipped.
  recfile::PRecordFile kept = links.File;
  links.File = nullptr;
  if (ledger::OpenLinkFile(links.File, ledger::lfSaldoCorrections) ||
      ledger::CreateAndOpenLinkFile(links.File, ledger::lfSaldoCorrections)) {
    EditSaldoCorrections();
    ledger::CloseLinkFile(links.File);
  }
  links.File = kept;
  codelists::CloseSyntheticAccounts();
  codelists::CloseChartOfAccounts();
}

void EditBalanceDayExchangeDifferences() {
  TSaldoFilesState& s = SaldoFiles();
  // Uses the same shared slot as the other saldokonto browses, so it does nothing while a file is
  // open there.
  if (s.File != nullptr) return;
  s.Kind = sfkExchangeDiffs;
  if (!OpenSaldoFileIn(s.File, shell::GetSaldoKName(), true)) {
    s.Kind = sfkMonthlyData;
    return;
  }
  BrowseSaldo(s.File, false);
  CloseSaldoFileIn(s.File, true);
}

// A letter that already has a name is accepted without a menu. Otherwise the menu decides; leaving
// it without a choice returns false and keeps the letter as it was.
bool PickSaldoSourceKindLetter(char& letter) {
  if (!SaldoSourceKindName(letter).empty()) return true;
  // The letters in the order of the list.
  static constexpr char kLetters[] = "MSEZDOBPUXGKRQ";
  ui::TMenu m;
  ui::InitMenu(m, 30, 4, false, true);
  m.root.title = std::string(" Typ dokladu ");
  m.colors = ui::ColorSets().MenuColors;
  for (int i = 0; kLetters[i] != 0; ++i)
    ui::AddMenuItem(m, std::string(" <") + kLetters[i] + "> " + SaldoSourceKindName(kLetters[i]) + " ", i + 1, 1,
                    uint32_t(i + 1));
  uint8_t exitCommand = 0;
  const uint32_t chosen = ui::RunMenu(m, exitCommand);
  // Menu numbers start at 1 and the letters at 0, so choice 3 gives 'E'. The terminating zero of
  // the string is taken off the size, which makes 14 the highest valid choice.
  if (chosen == 0 || chosen > sizeof kLetters - 1) return false;
  letter = kLetters[chosen - 1];
  return true;
}

}  // namespace orb::receivables
