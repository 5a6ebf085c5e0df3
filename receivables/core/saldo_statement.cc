// The saldokonto statement: the settings, the currency work file, the two
// passes, the item lines, the level totals and the currency analysis.
#include "receivables/core/saldo_statement.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/currencies.h"
#include "codelists/core/synthetic_accounts.h"
#include "partners/core/customers.h"
#include "partners/core/suppliers.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "receivables/core/invoice_books.h"
#include "records/receivables/saldo_files.h"
#include "receivables/core/saldo_fill.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/key_order_reads.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "base/progress.h"

namespace orb::receivables {

namespace {

// The output of the statement: data-file code 48, the saldokonto listing
// in the list folder.
constexpr uint8_t kStatementFileCode = 48;
// WriteLine and WriteEmphasized cut their text to this width. A total line takes 50 characters for
// its head, 45 for three amounts and one blank, which leaves 132 - 96 = 36 for a name.
constexpr size_t kLineWidth = 132;
// The engine's answer to a step past the last key of an index.
constexpr int32_t kEndOfIndex = 10250;

std::string Cut(std::string_view s, size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }
std::string Trim(std::string_view s) { return common::TrimText(s); }
std::string Repeat(char c, size_t n) { return std::string(n, c); }
// Only lengthens: a text of n or more characters comes back whole, so a caller that needs an exact
// width cuts the result, as the partner's total line does.
std::string PadWith(std::string s, size_t n, char fill) {
  if (s.size() < n) s.append(n - s.size(), fill);
  return s;
}

// An amount in 15 characters (RealToDecimalText(x, 15, 2)), its leading
// blanks filled, appended to out.
void AppendAmount15(std::string& out, double x, char fill) {
  // The filling starts where this amount begins, so blanks already in the line stay, and it stops
  // at the first character that is not a blank: eight blanks before 1234.50 become eight fill
  // characters.
  const size_t at = out.size();
  common::AppendDecimalText(out, x, 15, 2);
  for (size_t i = at; i < out.size() && out[i] == ' '; ++i) out[i] = fill;
}

std::string Amount15(double x, char fill) {
  std::string t;
  AppendAmount15(t, x, fill);
  return t;
}

// MD, DAL and MD minus DAL in 15 characters each, appended to out.
void AppendTotalAmounts(std::string& out, double md, double dal, char fill) {
  AppendAmount15(out, md, fill);
  AppendAmount15(out, dal, fill);
  AppendAmount15(out, md - dal, fill);
}

}  // namespace

// Takes a copy of the settings, so the run reads its own options from here on. The IČ switch has
// to be set in the installation record before the call, as CreateSaldoReport does.
TSaldoStatementOptions SaldoStatementOptionsFromInstallation() {
  const shell::TInstallationRecord& r = shell::InstallationRecord();
  TSaldoStatementOptions o;
  o.byIco = r.InsSaldoPodleICO != 0;
  o.accounts = r.UctySaldo.str();
  o.invoiceFrom = r.VyberFakt_Od10.str();
  o.invoiceTo = r.VyberFakt_Do10.str();
  o.icoFrom = r.InsSA_IcoOd.str();
  o.icoTo = r.InsSA_IcoDo.str();
  o.kind = r.SaldoDruh_Vy;
  o.maxDifference = shell::SaldoDifferenceLimitReal(r).ToDouble();
  o.pairTotals = r.InsSumSA_SuAuFa != 0;
  o.accountTotals = r.InsSumSA_SuAu != 0;
  o.syntheticTotals = r.InsSumSA_XXX != 0;
  o.groupTotals = r.InsSumSA_XX != 0;
  o.classTotals = r.InsSumSA_X != 0;
  o.grandTotal = r.InsSumSA_Total != 0;
  o.oneLineTotals = r.ReportSwitches1535[0] != 0;
  o.blankAfterTotal = r.ReportSwitches1535[1] != 0;
  o.newPageAfterSynthetic = r.SuNovaStranka != 0;
  o.itemLines = r.InsSumSA_Line != 0;
  o.currencyAnalysis = r.InsSaCM != 0;
  o.foreignOnly = r.Settings2847[1] != 0;
  o.homeInAnalysis = r.InsVypisCZK != 0;
  // 1538 ... 1544: the brackets, then the pairing, account, synthetic,
  // total and group characters; 1772 the foreign-sum character.
  o.left = r.ReportChars[0];
  o.right = r.ReportChars[1];
  o.pairChar = r.ReportChars[2];
  o.accountChar = r.ReportChars[3];
  o.syntheticChar = r.ReportChars[4];
  o.totalChar = r.ReportChars[5];
  o.groupChar = r.ReportChars[6];
  o.foreignChar = r.Setting1772;
  return o;
}

// The key is a group part of 16 characters and the currency in the last three. For account 311100,
// invoice 0000000123 and EUR, level 1 gives 3111000000000123EUR, level 2 has 311100 and ten blanks
// before EUR, level 3 has 311 and 13 blanks, and level 6 has 16 blanks. An unknown level gives an
// empty key.
std::string SaldoCurrencyTotalKey(int level, std::string_view suau, std::string_view invoice,
                                  std::string_view currency) {
  const std::string s = Cut(suau, 6), f = Cut(invoice, 10), c = Cut(currency, 3);
  std::string part;
  switch (level) {
    case 1: part = s + f; break;
    case 2: part = s + Repeat(' ', 10); break;
    case 3: part = PadWith(Cut(s, 3), 16, ' '); break;
    case 4: part = PadWith(Cut(s, 2), 16, ' '); break;
    case 5: part = PadWith(Cut(s, 1), 16, ' '); break;
    case 6: part = Repeat(' ', 16); break;
    default: return "";
  }
  return Cut(part + c, 19);
}

namespace {

// The group key into `key`, whose room the passes keep from entry to entry.
void MakeGroupKey(std::string& key, const TSaldoRecord& r, bool byIco) {
  // Both passes build their keys here, so a key stored in index 8 by the first is found again by
  // the second. The fields are joined without separators, the IČ in front when the statement goes
  // by partner.
  key.clear();
  if (byIco) key.append(r.ICO.view());
  key.append(r.SuAu.view()).append(r.FAKT.view());
  if (key.size() > 68) key.resize(68);
}

}  // namespace

std::string SaldoStatementGroupKey(const TSaldoRecord& r, bool byIco) {
  std::string key;
  MakeGroupKey(key, r, byIco);
  return key;
}

namespace {

// The entry's invoice (and IČ) within the statement's ranges.
bool InSelectedRanges(const TSaldoRecord& r, const TSaldoStatementOptions& o) {
  const std::string_view invoice = r.FAKT.view();
  // The bounds are inclusive and compared as text, not as numbers: "9" sorts after "10". They have
  // to be in the same width and alignment as the stored fields, and an empty upper bound lets no
  // filled invoice through.
  if (o.invoiceFrom > invoice || invoice > o.invoiceTo) return false;
  if (o.byIco) {
    const std::string_view ico = r.ICO.view();
    if (o.icoFrom > ico || ico > o.icoTo) return false;
  }
  return true;
}

}  // namespace

// The first pass makes the same two tests itself in order to remember the answer for the account,
// so a change of the selection rule has to be made there too.
bool SaldoStatementRecordSelected(const TSaldoRecord& r, const TSaldoStatementOptions& o) {
  return codelists::AccountMatchesSet(r.SuAu.view(), o.accounts) && InSelectedRanges(r, o);
}

std::string FormatSaldoTotalAmounts(double md, double dal, char fill) {
  std::string t;
  t.reserve(45);
  AppendTotalAmounts(t, md, dal, fill);
  return t;
}

std::string SaldoItemDaysText(int64_t days) {
  // Up to four characters: the number right-aligned in four, as
  // RightAlignNumber gives it; a longer one as RightAlignNumber cuts it.
  if (days < -999 || days > 9999) return common::RightAlignNumber(std::to_string(days), 4);
  // Digits are written from the right end: 35 gives two blanks and 35, and 0 still gives one digit
  // because the loop runs at least once. The limits above make sure that the sign has room: -999
  // fills all four characters.
  char buffer[4] = {' ', ' ', ' ', ' '};
  const bool minus = days < 0;
  uint32_t n = uint32_t(minus ? -days : days);
  int at = 4;
  do {
    buffer[--at] = char('0' + n % 10);
    n /= 10;
  } while (n != 0);
  if (minus) buffer[--at] = '-';
  return std::string(buffer, 4);
}

std::string SaldoRateText(double rate) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%11.8f", rate);
  std::string t = buffer;
  // Trailing zeros go, but one decimal always stays: 25 is first written as 25.00000000 and ends
  // as 25.0, while 30.126 keeps its three decimals.
  const size_t point = t.find('.');
  if (point != std::string::npos)
    while (t.size() > point + 2 && t.back() == '0') t.pop_back();
  return Trim(t);
}

namespace {

// The levels of the statement, in the order in which they are closed.
enum TLevel : int { lvPairing, lvAccount, lvSynthetic, lvGroup, lvClass, lvPartner, lvGrand, kLevels };

// The group a level is summing at the moment. A count of 0 means that no group was begun, and
// PrintLevelTotal then prints nothing. suau holds just as much of the account as the level
// compares, such as 311, 31 or 3.
struct TLevelTotal {
  int32_t count = 0;
  std::string suau, ico, invoice, currency;
  double md = 0, dal = 0, foreignMd = 0, foreignDal = 0;
};

// One run's work area.
struct TWork {
  TSaldoStatementOptions o;
  recfile::PRecordFile currencyFile = nullptr;
  // read receives what NextSaldoCurrencyTotal finds, entry carries the amounts handed to
  // AddSaldoCurrencyTotals.
  TSaldoCurrencyTotal read{}, entry{};
  // invalidForeign is set by a missing invoice or a failed currency conversion and is passed on to
  // the result. hasForeign opens the printing of currency totals once an entry in a foreign
  // currency was met.
  bool invalidForeign = false, hasForeign = false;
  std::string currentCurrency;
  TLevelTotal levels[kLevels];
  bool newPagePending = false, blankPending = false, cancelled = false;
  // Entries handed to the second pass's printing, including those that give no line of their own;
  // the closing call is not counted.
  int32_t printed = 0;
  uint32_t progressTotal = 0, progressCounter = 0;
  std::string lastGroupKey, groupKey;
  double groupMd = 0, groupDal = 0;
  // The last account asked about in the first pass and whether the
  // statement's accounts take it: the walk meets an account's entries one
  // after another.
  std::string selectedAccount;
  // accountAsked distinguishes "nothing asked yet" from an account whose text is empty, which
  // would equal the initial selectedAccount.
  bool accountAsked = false, accountSelected = false;
  // The item lines' date texts of the run under the picture they were made
  // with: a period's entries share a few dozen dates.
  std::string datePicture;
  std::array<int32_t, 128> dateOf{};
  std::array<bool, 128> dateKnown{};
  std::array<std::string, 128> dateText;
  // The room of the line being built, kept from line to line.
  std::string itemLine, totalLine;
};
// Set only while CreateSaldoReport runs: the page header is called back by the report output
// without arguments and finds its options through this pointer.
TWork* gWork = nullptr;
TSaldoStatementResult gResult;

// ---- The currency work file ----

void CurrencyKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  result = keyNumber == 1 ? reinterpret_cast<const TSaldoCurrencyTotal*>(record)->Key.str() : std::string();
}
// 19 is the length to which SaldoCurrencyTotalKey cuts its keys, 16 for the group and 3 for the
// currency.
void DescribeCurrencyKeys(recfile::TKeyDescriptors& keys) { keys[1] = {19, 0, 1, 0}; }

void EraseCurrencyFile(TWork& w) {
  if (w.currencyFile != nullptr) {
    // Closed only if it is open, then disposed of, and the files on disk are erased last, when
    // nothing holds them any more.
    if (w.currencyFile->Magic == recfile::RecordFileOpenMagic) recfile::CloseRecordFile(w.currencyFile);
    recfile::DisposeRecordFile(w.currencyFile);
  }
  recfile::EraseRecordFileSet(shell::GetSortWorkFileName());
  recfile::ResetEngineStatus();
}

bool CreateCurrencyFile(TWork& w) {
  // Files left under the same name are removed first, and the status this leaves is cleared before
  // the new file is set up.
  recfile::EraseRecordFileSet(shell::GetSortWorkFileName());
  recfile::ResetEngineStatus();
  recfile::InitRecordFile(w.currencyFile);
  w.currencyFile->Name = shell::GetSortWorkFileName();
  w.currencyFile->Description = std::string("Soubor pro třídění záznamů;"_kam);
  w.currencyFile->RecordLength = sizeof(TSaldoCurrencyTotal);
  w.currencyFile->IndexCount = 1;
  w.currencyFile->Temporary = 1;
  w.currencyFile->Shared = 0;
  w.currencyFile->KeyBuilder = CurrencyKeyBuilder;
  w.currencyFile->DescribeKeys = DescribeCurrencyKeys;
  if (recfile::CreateAndOpenRecordFile(w.currencyFile)) return true;
  // The error is reported while the file object still exists; only then is it disposed of.
  recfile::ReportRecordFileError(w.currencyFile);
  recfile::DisposeRecordFile(w.currencyFile);
  recfile::ResetEngineStatus();
  return false;
}

uint8_t* Bytes(TSaldoCurrencyTotal& t) { return reinterpret_cast<uint8_t*>(&t); }

// The entry added to the totals of its six levels.
void AddSaldoCurrencyTotals(TWork& w, TSaldoCurrencyTotal& e) {
  recfile::TRecordFile* f = w.currencyFile;
  // One entry touches six records, one for each level from the single invoice up to the whole
  // statement. An error at one level is reported and the next level is still tried.
  for (int level = 1; level <= 6; ++level) {
    const std::string key = SaldoCurrencyTotalKey(level, e.SuAu.view(), e.Invoice.view(), e.Currency.view());
    int32_t number = 0;
    if (!recfile::FindKeyExact(f, key, number, 1)) {
      recfile::ResetEngineStatus();
      // The first entry of a group and currency is itself stored as the total, so its amounts
      // start the sum. That is why e is changed here, with a new level and key on each round.
      e.Level = uint8_t(level);
      e.Key = key;
      if (!recfile::AddRecordWithKeys(f, Bytes(e))) {
        recfile::ReportRecordFileError(f);
        recfile::ResetEngineStatus();
      }
      continue;
    }
    TSaldoCurrencyTotal t{};
    if (!recfile::ReadRecordAt(f, Bytes(t), number)) {
      recfile::ReportRecordFileError(f);
      recfile::ResetEngineStatus();
      continue;
    }
    // Only the amounts change and the key stays the same, so the record is rewritten in its place
    // without touching the index.
    t.MD = TReal48(t.MD.ToDouble() + e.MD.ToDouble());
    t.DAL = TReal48(t.DAL.ToDouble() + e.DAL.ToDouble());
    if (!recfile::WriteRecordAt(f, Bytes(t), number)) {
      recfile::ReportRecordFileError(f);
      recfile::ResetEngineStatus();
    }
  }
}

// The next currency total of a level's group, into w.read; the currency is
// in and out (empty before the first call).
bool NextSaldoCurrencyTotal(TWork& w, int level, std::string_view suau, std::string_view invoice,
                            std::string& currency) {
  recfile::TRecordFile* f = w.currencyFile;
  const bool first = currency.empty();
  std::string key;
  int32_t number = 0;
  bool found;
  if (first) {
    // Three blanks sort before the currency codes, so the search lands on the group's first
    // currency. Later calls only step on from there, so the position in this index must not be
    // moved between the calls of one group.
    currency = "   ";
    key = SaldoCurrencyTotalKey(level, suau, invoice, currency);
    found = recfile::SearchKeyAtLeast(f, key, number, 1);
  } else {
    found = recfile::NextKeyEntry(f, key, number, 1);
  }
  // Running past the end or into a record of another level ends the group; the status is cleared
  // so that the caller does not meet it as an error.
  if (!found || !recfile::ReadRecordAt(f, Bytes(w.read), number) || w.read.Level != level) {
    recfile::ResetEngineStatus();
    return false;
  }
  // At the pairing level the entry's side takes three blanks on the first
  // call and its own currency later, so a pairing yields its first
  // currency only; the other levels compare under the passed currency.
  const std::string own = level != 1 ? currency : first ? std::string("   ") : w.read.Currency.str();
  if (SaldoCurrencyTotalKey(level, w.read.SuAu.view(), w.read.Invoice.view(), own) !=
      SaldoCurrencyTotalKey(level, suau, invoice, currency))
    return false;
  // Handed back for the next call, where a filled currency means stepping on instead of searching
  // anew.
  currency = w.read.Currency.str();
  return true;
}

// ---- Output helpers ----

void WriteLine(std::string_view text) { print::WriteReportLine(text.substr(0, kLineWidth)); }
void WriteEmphasized(std::string_view text) { print::WriteReportLineEmphasized(text.substr(0, kLineWidth)); }

// The currency totals under a total line.
void PrintCurrencyTotals(TWork& w, int level, const TLevelTotal& t) {
  const TSaldoStatementOptions& o = w.o;
  // An empty currency makes the first call of the loop search for the start of this group.
  w.currentCurrency.clear();
  while (NextSaldoCurrencyTotal(w, level, t.suau, t.invoice, w.currentCurrency)) {
    const std::string cur = w.read.Currency.str();
    const double md = w.read.MD.ToDouble(), dal = w.read.DAL.ToDouble();
    std::string head;
    char fill = o.foreignChar;
    const std::string a(1, o.accountChar), l(1, o.left), r(1, o.right);
    // Each head is 50 characters wide, so the amounts stand in the same columns as in the total
    // line above. At level 2 that is 1 + 1 + 6 + 1 + 3 + 1 + 37, and a shorter account part is
    // made up by more fill characters.
    switch (level) {
      case 1: head = a + l + t.suau + r + l + t.invoice + "-" + cur + r + Repeat(o.foreignChar, 25); break;
      case 2: head = a + l + t.suau + "-" + cur + r + Repeat(o.foreignChar, 37); break;
      case 3: head = a + l + Cut(t.suau, 3) + "-" + cur + r + Repeat(o.foreignChar, 40); break;
      case 4: head = a + l + Cut(t.suau, 2) + "-" + cur + r + Repeat(o.foreignChar, 41); break;
      case 5: head = a + l + Cut(t.suau, 1) + "-" + cur + r + Repeat(o.foreignChar, 42); break;
      default:
        head = Repeat(' ', 50);
        fill = ' ';
        break;
    }
    WriteLine(head + FormatSaldoTotalAmounts(md, dal, fill) + " " + cur);
  }
}

// The partner's name by IČ: a customer's, else a supplier's, else empty.
std::string PartnerName(std::string_view ico) {
  using namespace partners;
  // The lookups below change the engine's status, so it is saved here and put back at the end; the
  // passes go on as if no partner had been read.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  std::string name;
  if (IsCustomerFileOpen()) {
    TCustomerRecord c{};
    // The search record is normalised before reading, so that its IČ has the form in which the key
    // was stored.
    c.IcoOdber = Cut(ico, 8);
    NormalizeCustomerRecord(c);
    if (recfile::ReadRecordByKey(CustomerFile().File, reinterpret_cast<uint8_t*>(&c), 2))
      name = Trim(c.NazOdbe1.view()) + " " + Trim(c.Adresa2.view());
  }
  // A customer that was found wins even with blank texts, because the blank joined between name
  // and address already makes the result non-empty.
  if (name.empty() && IsSupplierFileOpen()) {
    TSupplierRecord s{};
    s.IcoDoda = Cut(ico, 8);
    NormalizeSupplierRecord(s);
    if (recfile::ReadRecordByKey(SupplierFile().File, reinterpret_cast<uint8_t*>(&s), 4))
      name = Trim(s.NazDoda1.view()) + " " + Trim(s.Adresa2.view());
  }
  recfile::EngineStatus() = kept;
  return name;
}

// The partner total has no switch of its own. The grand total answers false because it is printed
// by PrintGrandTotal and not by PrintLevelTotal.
bool LevelSettingOn(const TSaldoStatementOptions& o, int level) {
  switch (level) {
    case lvPairing: return o.pairTotals;
    case lvAccount: return o.accountTotals;
    case lvSynthetic: return o.syntheticTotals;
    case lvGroup: return o.groupTotals;
    case lvClass: return o.classTotals;
    case lvPartner: return true;
    default: return false;
  }
}

void PrintLevelTotal(TWork& w, int level) {
  const TSaldoStatementOptions& o = w.o;
  const TLevelTotal& t = w.levels[level];
  // A level that has not begun a group has nothing to print and asks for no blank line or new page
  // either.
  if (t.count == 0) return;
  if (LevelSettingOn(o, level)) {
    std::string& line = w.totalLine;
    line.clear();
    // A level's line: its character, the bracketed group, its character
    // repeated, the amounts filled with it and the name.
    const auto head = [&](char c, size_t repeat) {
      line.append(1, c).append(1, o.left).append(t.suau).append(1, o.right).append(repeat, c);
      AppendTotalAmounts(line, t.md, t.dal, c);
      line.append(" ");
    };
    switch (level) {
      case lvPairing:
        // The head is again 50 characters: 1 + 8 for the bracketed account, 12 for the bracketed
        // invoice and 29 fill characters.
        line.append(1, o.pairChar).append(1, o.left).append(t.suau).append(1, o.right);
        line.append(1, o.left).append(t.invoice).append(1, o.right).append(29, o.pairChar);
        AppendTotalAmounts(line, t.md, t.dal, o.pairChar);
        line.append(" ");
        break;
      case lvAccount:
        head(o.accountChar, 41);
        line.append(Cut(codelists::GetAccountName(t.suau), 56));
        break;
      case lvSynthetic:
        head(o.syntheticChar, 44);
        line.append(Cut(codelists::GetSyntheticAccountName(t.suau), 56));
        break;
      case lvGroup:
        head(o.groupChar, 45);
        line.append(Cut(codelists::GetSyntheticAccountName(t.suau), 56));
        break;
      case lvClass:
        head(o.totalChar, 46);
        line.append(Cut(codelists::GetSyntheticAccountName(t.suau), 56));
        break;
      case lvPartner: {
        const std::string l(1, o.left), r(1, o.right);
        // With an IČ of eight characters the head is 11 + 10 + 1 + 28 = 50, so the name is padded
        // and then cut to exactly 28 to keep the amounts in their columns.
        line = std::string("****  IČ : "_kam) + l + t.ico + r + " " + Cut(PadWith(PartnerName(t.ico), 28, '-'), 28) +
               FormatSaldoTotalAmounts(t.md, t.dal, '-') + " ";
        break;
      }
      default: break;
    }
    if (level == lvPartner || !o.ForeignOnlyMode()) WriteEmphasized(line);
    // The levels from pairing to class are numbered from 0 here and from 1 in the currency keys,
    // hence level + 1. The partner level has no counterpart among those keys: its number plus one
    // would read the totals of the whole statement.
    if (level != lvPartner && o.currencyAnalysis && w.hasForeign) PrintCurrencyTotals(w, level + 1, t);
  }
  // Both requests are only noted here and carried out by PrintSaldoStatementItem before the next
  // entry. They stand outside the test of the level's switch, so they do not depend on the total
  // line being printed.
  if (level == lvSynthetic && o.newPageAfterSynthetic) w.newPagePending = true;
  if (o.blankAfterTotal && !o.ForeignOnlyMode()) w.blankPending = true;
}

bool SameGroup(const TSaldoStatementOptions& o, int level, const TLevelTotal& t, const TSaldoRecord& r) {
  const std::string_view suau = r.SuAu.view();
  switch (level) {
    case lvPairing: return t.suau == suau && t.invoice == r.FAKT.view();
    // By partner, the same account under another IČ is a new group, otherwise two partners'
    // amounts would run into one account total.
    case lvAccount: return t.suau == suau && (!o.byIco || t.ico == r.ICO.view());
    case lvSynthetic: return t.suau == suau.substr(0, 3);
    case lvGroup: return t.suau == suau.substr(0, 2);
    case lvClass: return t.suau == suau.substr(0, 1);
    case lvPartner: return t.ico == r.ICO.view();
    default: return false;
  }
}

// The level's group begun by the entry; the texts are assigned in place, so
// that a group that follows another reuses their room.
void StartGroup(int level, TLevelTotal& t, const TSaldoRecord& r) {
  // The entry is already the group's first member: its amounts replace the sums and the count
  // starts at 1, so the caller must not add it again.
  const std::string_view suau = r.SuAu.view();
  t.ico.assign(r.ICO.view());
  t.suau.clear();
  t.invoice.clear();
  t.currency.clear();
  t.foreignMd = t.foreignDal = 0;
  switch (level) {
    case lvPairing: {
      t.suau.assign(suau);
      t.invoice.assign(r.FAKT.view());
      if (!common::IsBlankOrZero(r.CM_KOD.view())) t.currency.assign(r.CM_KOD.view());
      t.foreignMd = r.CM_MADATI.ToDouble();
      t.foreignDal = r.CM_DAL.ToDouble();
      break;
    }
    case lvAccount: t.suau.assign(suau); break;
    case lvSynthetic: t.suau.assign(suau.substr(0, 3)); break;
    case lvGroup: t.suau.assign(suau.substr(0, 2)); break;
    case lvClass: t.suau.assign(suau.substr(0, 1)); break;
    case lvPartner:
      t.suau.assign(suau);
      t.invoice.assign(r.FAKT.view());
      break;
    default: break;
  }
  t.md = r.MD.ToDouble();
  t.dal = r.DAL.ToDouble();
  t.count = 1;
}

// The level totals are only printed, never stored: they are summed in double,
// rounded to hundredths as the stored sums are, so that they stay exact to the
// cent far beyond what a 6-byte amount holds.
void AddToSum(double& sum, double add) {
  sum += add;
  common::RoundToHundredthsIfOn(sum);
}

void ContinueOrCloseLevel(TWork& w, int level, const TSaldoRecord& r) {
  TLevelTotal& t = w.levels[level];
  // An entry of the same group is only added; any other entry first closes the group and then
  // begins its own.
  if (t.count > 0 && SameGroup(w.o, level, t, r)) {
    AddToSum(t.md, r.MD.ToDouble());
    AddToSum(t.dal, r.DAL.ToDouble());
    ++t.count;
    return;
  }
  // A group of one entry would repeat its item line, so its total is printed only with
  // oneLineTotals. A pairing is also closed this way under the currency analysis, since its
  // currency totals hang on the total line. Nothing is printed before the first entry.
  if (w.printed > 0 &&
      (t.count > 1 || (t.count == 1 && w.o.oneLineTotals) || (level == lvPairing && w.o.currencyAnalysis)))
    PrintLevelTotal(w, level);
  StartGroup(level, t, r);
}

void PrintGrandTotal(TWork& w) {
  const TSaldoStatementOptions& o = w.o;
  // The grand level is summed directly by PrintSaldoStatementItem and never closed as a group;
  // this is called once the closing record arrives.
  if (!o.grandTotal) return;
  const TLevelTotal& t = w.levels[lvGrand];
  WriteLine(Repeat(o.totalChar, kLineWidth));
  if (!o.ForeignOnlyMode())
    WriteEmphasized(std::string(" Za výpis celkem : "_kam) + Repeat(' ', 31) +
                    FormatSaldoTotalAmounts(t.md, t.dal, ' '));
  if (o.currencyAnalysis && w.hasForeign) PrintCurrencyTotals(w, 6, t);
  if (w.invalidForeign) WriteEmphasized("[!] Výpisy v cizích měnách nejsou platné - chybí některé faktury [!]"_kam);
}

// The foreign-currency processing of an entry after its item line.
void ProcessForeignItem(TWork& w, const TSaldoRecord& r) {
  const TSaldoStatementOptions& o = w.o;
  // Accounts not kept in foreign currency take no part in the analysis, even if the entry carries
  // a currency.
  if (!codelists::IsForeignCurrencySaldoAccount(r.SuAu.view())) return;
  const std::string currency = r.CM_KOD.str();
  const double rate = r.CM_KURZ.ToDouble();
  // A rate of 0 is treated as home currency. Such an entry counts in the analysis only when
  // homeInAnalysis asks for it, and it leaves hasForeign alone, so home amounts by themselves
  // bring out no currency totals.
  if (currency == kHomeCurrency || rate == 0) {
    if (!o.homeInAnalysis) return;
    w.entry = TSaldoCurrencyTotal{};
    w.entry.Currency = kHomeCurrency;
    w.entry.Invoice = r.FAKT.view();
    w.entry.SuAu = r.SuAu.view();
    w.entry.MD = r.MD;
    w.entry.DAL = r.DAL;
    AddSaldoCurrencyTotals(w, w.entry);
    return;
  }
  const std::string l(1, o.left), rb(1, o.right);
  const std::string invoice = r.FAKT.str(), document = r.DOKLAD.str();
  if (r.TYP == 'D' || r.TYP == 'O') {
    // For the types D and O the invoice itself is looked up, because its currency may be one that
    // has since been converted into another.
    const std::optional<TSaldoInvoiceData> found = FindSaldoInvoice(r.TYP, invoice);
    if (!found) {
      // A missing invoice does not stop the entry: it is reported in the listing, the analysis is
      // marked as not valid, and the entry's own foreign amounts are still printed and added
      // below.
      w.invalidForeign = true;
      WriteEmphasized(
          std::string(" Faktura ["_kam) + invoice +
          std::string(r.TYP == 'O' ? "] nenalezena - odběratelé [!]"_kam : "] nenalezena - dodavatelé [!]"_kam));
    } else if (!found->Currency.empty() && found->Rate != 0) {
      double coefficient = 0;
      std::string target;
      const codelists::TConversionResult code =
          codelists::ConvertCurrencyCode(found->Currency, coefficient, target, CurrentPeriod());
      // Results from crMissingCurrency upwards are treated as failures and reported; below that
      // only crConverted gives a line, any other result needs none.
      if (code >= codelists::crMissingCurrency) {
        WriteLine(std::string("[!] - převod měny ["_kam) + currency + "-->" + found->Currency +
                  "] : " + codelists::CurrencyConversionText(code));
        w.invalidForeign = true;
      } else if (code == codelists::crConverted) {
        // The amount in the invoice's old currency is the home amount divided by the invoice's
        // rate, to hundredths: 1000.00 at a rate of 30.126 gives 33.19. It is only printed and
        // does not enter the currency totals.
        const double md = std::round(r.MD.ToDouble() / found->Rate * 100) / 100;
        const double dal = std::round(r.DAL.ToDouble() / found->Rate * 100) / 100;
        WriteEmphasized(" >>> " + found->Currency + " " + l + invoice + " " + document + rb + " " +
                        PadWith(SaldoRateText(found->Rate) + " ", 21, o.foreignChar) + Amount15(md, o.foreignChar) +
                        Amount15(dal, o.foreignChar) + " " + found->Currency + std::string(" převedeno do ["_kam) +
                        target + "]");
        w.hasForeign = true;
      }
    }
  }
  const double foreignMd = r.CM_MADATI.ToDouble(), foreignDal = r.CM_DAL.ToDouble();
  const std::string head = " *** " + currency + " " + l + invoice + " " + document + rb + " ";
  if (o.ForeignOnlyMode()) {
    // Only the line is left out when the foreign amounts add up to zero; the entry is still added
    // to the totals below.
    if (!common::IsZeroReal(foreignMd + foreignDal))
      WriteEmphasized(head + PadWith(SaldoRateText(rate), 11, ' ') + r.VARSYMBOL.str() + Amount15(foreignMd, ' ') +
                      Amount15(foreignDal, ' ') + Repeat(' ', 16) + r.TEXT.str());
  } else {
    WriteEmphasized(head + PadWith(SaldoRateText(rate) + " ", 21, o.foreignChar) + Amount15(foreignMd, o.foreignChar) +
                    Amount15(foreignDal, o.foreignChar) + " " + currency);
  }
  // Emptied first, because AddSaldoCurrencyTotals wrote a level and key into the entry used
  // before.
  w.entry = TSaldoCurrencyTotal{};
  w.entry.Invoice = r.FAKT.view();
  w.entry.Currency = r.CM_KOD.view();
  w.entry.SuAu = r.SuAu.view();
  w.entry.MD = r.CM_MADATI;
  w.entry.DAL = r.CM_DAL;
  AddSaldoCurrencyTotals(w, w.entry);
  w.hasForeign = true;
}

// The date's text under the short date picture, made once per date and
// picture in a run.
const std::string& ItemDateText(TWork& w, int32_t date) {
  const std::string picture = common::ShortDatePicture();
  if (picture != w.datePicture) {
    w.datePicture = picture;
    w.dateKnown.fill(false);
  }
  // Each date has one possible slot, its number modulo 128: the dates 45000 and 45128 both fall on
  // slot 72 and replace one another. The unsigned conversion keeps the slot in range for a
  // negative date too.
  const size_t i = uint32_t(date) % w.dateOf.size();
  // dateKnown is needed besides the comparison, because an unused slot holds date 0 and would
  // otherwise pass for a finished text of that date.
  if (!w.dateKnown[i] || w.dateOf[i] != date) {
    w.dateText[i] = common::DateToText(picture, date);
    w.dateOf[i] = date;
    w.dateKnown[i] = true;
  }
  return w.dateText[i];
}

// One entry of the second pass (or the zero-filled closing call).
void PrintSaldoStatementItem(TWork& w, TSaldoRecord r) {
  const TSaldoStatementOptions& o = w.o;
  // The levels are closed from the narrowest to the widest, so a pairing's total stands above that
  // of its account, and that one above the synthetic total. All of this comes before the entry's
  // own line, because the totals belong to the entries already printed.
  ContinueOrCloseLevel(w, lvPairing, r);
  ContinueOrCloseLevel(w, lvAccount, r);
  // The two sets of levels exclude each other: by partner the entries come in the order of IČ,
  // where one synthetic account turns up again under each partner.
  if (!o.byIco) {
    ContinueOrCloseLevel(w, lvSynthetic, r);
    ContinueOrCloseLevel(w, lvGroup, r);
    ContinueOrCloseLevel(w, lvClass, r);
  } else {
    ContinueOrCloseLevel(w, lvPartner, r);
  }
  // The empty invoice of the closing record is the sign to print the grand total; an entry with an
  // invoice is added to it.
  if (!r.FAKT.view().empty()) {
    AddToSum(w.levels[lvGrand].md, r.MD.ToDouble());
    AddToSum(w.levels[lvGrand].dal, r.DAL.ToDouble());
    ++w.levels[lvGrand].count;
  } else {
    PrintGrandTotal(w);
  }
  const int32_t date = r.DATUM;
  const std::string days = date != 0 ? SaldoItemDaysText(common::WorkingDate() - date) : "   -";
  // The record was taken by value, so the repaired period reaches this line only and neither the
  // caller's record nor the file.
  RepairSaldoPeriod(r);
  if (w.newPagePending) {
    w.newPagePending = false;
    print::ReportOutput().LineCounter = 1;
  }
  // An entry without amounts has been counted in its groups but gets no line. The closing record
  // ends here too, which leaves a pending blank line unwritten after the last total.
  if (r.MD.ToDouble() == 0 && r.DAL.ToDouble() == 0) return;
  if (w.blankPending) {
    WriteLine("");
    w.blankPending = false;
  }
  if (!o.itemLines) return;
  if (o.byIco) WriteLine(r.ICO.str() + " *" + r.VARSYMBOL.str());
  std::string& line = w.itemLine;
  line.clear();
  line += char(r.TYP);
  line.append(" ").append(r.SuAu.view()).append("  ").append(r.FAKT.view()).append(" ").append(r.DOKLAD.view());
  line.append("  ").append(ItemDateText(w, date)).append("  ").append(r.OBDOBI.view());
  line.append(" ").append(days).append(" ");
  AppendAmount15(line, r.MD.ToDouble(), ' ');
  AppendAmount15(line, r.DAL.ToDouble(), ' ');
  line.append(" ").append(r.TEXT.view());
  if (!o.ForeignOnlyMode()) WriteLine(line);
  if (o.currencyAnalysis) ProcessForeignItem(w, r);
}

// The index decides which entries stand side by side. The passes sum and mark only neighbouring
// entries as one group, so the order has to begin with the same fields as MakeGroupKey: with the
// IČ when going by partner, otherwise with the account.
int WalkIndex(const TSaldoStatementOptions& o) { return o.byIco ? 4 : 1; }

bool Interrupted(TWork& w) {
  // A key pressed in the progress window asks whether to interrupt.
  if (progress::AskInterruptOnKey()) {
    w.cancelled = true;
    return true;
  }
  return false;
}

bool GroupQualifies(const TWork& w) {
  // Amounts have two decimals but are summed as doubles, so a group counts as settled up to
  // 0.0095: 100.00 against 100.00 passes despite a tiny remainder, a difference of 0.01 does not.
  // Kind 2 also has an upper limit and leaves out differences above maxDifference.
  const double difference = std::fabs(w.groupMd - w.groupDal);
  switch (w.o.kind) {
    case 0: return true;
    case 1: return difference <= 0.0095;
    case 2: return difference > 0.0095 && difference <= w.o.maxDifference;
    default: return false;
  }
}

void EvaluateGroup(TWork& w, recfile::TRecordFile* f, const TSaldoRecord& r, int32_t lastNumber) {
  std::string& key = w.groupKey;
  MakeGroupKey(key, r, w.o.byIco);
  // The second test keeps an empty key from continuing a group; the zero-filled closing record
  // relies on this to end the last one.
  if (key == w.lastGroupKey && !key.empty()) {
    w.groupMd += r.MD.ToDouble();
    w.groupDal += r.DAL.ToDouble();
    return;
  }
  // A new key means that the previous group is complete, so it is judged now. Its key goes into
  // index 8 with the number of its last entry, which is why the caller updates lastNumber only
  // after this call.
  if (!w.lastGroupKey.empty() && GroupQualifies(w)) {
    if (!recfile::AddKeyEntry(f, w.lastGroupKey, lastNumber, 8)) {
      recfile::ReportRecordFileError(f);
      recfile::ResetEngineStatus();
    }
  }
  // Swapped and not copied: w.groupKey keeps the old string's room and is built anew on the next
  // call.
  w.lastGroupKey.swap(key);
  w.groupMd = r.MD.ToDouble();
  w.groupDal = r.DAL.ToDouble();
}

// The first pass: the qualifying groups' keys into index 8.
bool SelectSaldoStatementGroups(TWork& w) {
  recfile::TRecordFile* f = SaldoFiles().File;
  w.progressCounter = 0;
  w.groupMd = w.groupDal = 0;
  w.lastGroupKey.clear();
  w.progressTotal = uint32_t(std::max<int32_t>(0, recfile::UsedRecordCount(f)));
  recfile::ResetEngineStatus();
  // Index 8 still holds the groups chosen by an earlier run; without an empty index their entries
  // would be printed again.
  if (!recfile::ClearIndex(f, 8)) {
    recfile::ResetEngineStatus();
    return false;
  }
  const int index = WalkIndex(w.o);
  recfile::ClearKeyPosition(f, index);
  TSaldoRecord r{};
  int32_t number = 0, lastNumber = 0;
  std::string key;
  recfile::TKeyOrderReader walk(f, index);
  while (!w.cancelled && walk.ReadNext(SaldoBytes(r), number, key)) {
    progress::Step(w.progressCounter, w.progressTotal);
    // The account set is evaluated only when the account changes; a run of entries of one account
    // reuses the answer.
    if (!w.accountAsked || w.selectedAccount != r.SuAu.view()) {
      w.selectedAccount = r.SuAu.view();
      w.accountSelected = codelists::AccountMatchesSet(r.SuAu.view(), w.o.accounts);
      w.accountAsked = true;
    }
    // Account, invoice and IČ are all part of the group key where they are tested, so a group is
    // selected or left out as a whole. The second pass can therefore rely on the mark alone and
    // tests no ranges.
    if (w.accountSelected && InSelectedRanges(r, w.o)) {
      EvaluateGroup(w, f, r, lastNumber);
      lastNumber = number;
    }
    // Leaves without judging the group in progress; the result is false and the second pass does
    // not run.
    if (Interrupted(w)) return false;
  }
  recfile::ResetEngineStatus();
  // An empty record after the last entry closes the last group in the same way as a change of key
  // does.
  TSaldoRecord closing{};
  EvaluateGroup(w, f, closing, lastNumber);
  return true;
}

// The second pass: every entry of a qualifying group.
void PrintSaldoStatementItems(TWork& w) {
  recfile::TRecordFile* f = SaldoFiles().File;
  // The sums of the levels start empty, so the first entry begins a group on each level it
  // reaches.
  for (TLevelTotal& t : w.levels) t = TLevelTotal{};
  w.progressCounter = 0;
  w.blankPending = false;
  w.printed = 0;
  w.groupMd = w.groupDal = 0;
  w.lastGroupKey.clear();
  recfile::ResetEngineStatus();
  const int index = WalkIndex(w.o);
  recfile::ClearKeyPosition(f, 8);
  recfile::ClearKeyPosition(f, index);
  TSaldoRecord r{};
  int32_t number = 0;
  std::string key;
  // The entries of a group follow one another in the walk: index 8 is asked
  // once for each group, its answer kept for the entries after the first.
  // The groups come in the order of their keys as long as the walk's keys
  // begin with the group's fields at their whole width: while they do, and
  // this station holds the saldokonto alone, index 8 is walked beside the
  // saldokonto instead of searched for each group. A group key below the
  // one before, or a step of index 8 that fails, turns to the search for
  // the rest of the pass.
  std::string group, lastGroup, markKey;
  bool asked = false, marked = false;
  // On a file shared with other stations the walk beside the saldokonto is not used and each group
  // is searched for.
  bool walkMarks = !recfile::IsRecordFileShared(f), markLoaded = false, marksEnded = false;
  recfile::TKeyOrderReader walk(f, index);
  while (!w.cancelled && walk.ReadNext(SaldoBytes(r), number, key)) {
    MakeGroupKey(group, r, w.o.byIco);
    if (!asked || group != lastGroup) {
      // A key lower than the one before shows that the walk does not follow the order of index 8;
      // the stepping could already be past this group's mark.
      if (asked && group < lastGroup) walkMarks = false;
      int32_t found = 0;
      // Steps index 8 up to the first mark not below the group. With marks A and C and the groups
      // A, B, C, group B moves on to mark C and is not marked, and group C then finds it already
      // loaded.
      while (walkMarks && !marksEnded && (!markLoaded || markKey < group)) {
        if (recfile::NextKeyEntry(f, markKey, found, 8)) {
          markLoaded = true;
        } else if (recfile::EngineStatus().error == kEndOfIndex) {
          marksEnded = true;
        } else {
          walkMarks = false;
        }
        recfile::ResetEngineStatus();
      }
      // walkMarks is tested again here, so a group at which the stepping failed is at once looked
      // up by the search and not lost.
      if (walkMarks) marked = !marksEnded && markKey == group;
      else marked = recfile::FindKeyExact(f, group, found, 8);
      recfile::ResetEngineStatus();
      lastGroup.swap(group);
      asked = true;
    }
    // Entries of unmarked groups are passed over, but they still move the progress and can be
    // interrupted.
    if (marked) {
      PrintSaldoStatementItem(w, r);
      ++w.printed;
    }
    recfile::ResetEngineStatus();
    progress::Step(w.progressCounter, w.progressTotal);
    // No closing call follows an interruption, so the open totals are not printed;
    // CreateSaldoReport deletes the output in that case.
    if (Interrupted(w)) return;
  }
  recfile::ResetEngineStatus();
  // The zero-filled record belongs to no open group: it closes the levels one after another and
  // brings the grand total.
  PrintSaldoStatementItem(w, TSaldoRecord{});
}

std::string KindText(uint8_t kind) {
  switch (kind) {
    case 0: return std::string("Všechny "_kam);
    case 1: return std::string("Vyrovnané "_kam);
    case 2: return std::string("Nevyrovnané "_kam);
    default: return "???";
  }
}

}  // namespace

void PrintSaldoStatementHeader() {
  // Outside a run there are no options to print from.
  if (gWork == nullptr) return;
  const TSaldoStatementOptions& o = gWork->o;
  std::string conditions = std::string("Za účty ["_kam) + Trim(o.accounts) + "], faktury od [" + Trim(o.invoiceFrom) +
                           "] do [" + Trim(o.invoiceTo) + "]";
  if (o.byIco) conditions += Cut(std::string(" ,  IČ od ["_kam) + o.icoFrom + "] do [" + o.icoTo + "].", 40);
  common::PrintPageHeaderWide(std::string("*** SALDOKONTO - období ["_kam) + CurrentPeriod() + "] ***",
                              KindText(o.kind) + std::string("položky"_kam), conditions);
  // In the foreign-only mode the rate and the variable symbol take the place of date, period and
  // days, as in the lines which ProcessForeignItem prints in that mode.
  const std::string heading =
      std::string(o.byIco ? " IČ/"_kam : std::string_view("    ")) + "SUAU  " + (o.byIco ? "VS/" : "   ") +
      "FAKTURA DOKLAD " +
      std::string(o.ForeignOnlyMode() ? " KURZ       VARIABILNÍ"_kam : "  DATUM   OBDOBÍ  DNY "_kam) +
      std::string("             MD            DAL         ROZDÍL Text - poznámka"_kam);
  WriteEmphasized(heading);
}

void CreateSaldoReport(uint8_t byIco) {
  // Cleared first, so that a run that ends early does not leave the previous run's result behind.
  gResult = TSaldoStatementResult{};
  // Written into the installation record before the options are read from it; in the other order
  // the run would use the previous setting.
  shell::InstallationRecord().InsSaldoPodleICO = byIco;
  // The invoices of the D entries, looked up for their currency.
  const TReceivedInvoiceBooks books;
  auto work = std::make_unique<TWork>();
  TWork& w = *work;
  w.o = SaldoStatementOptionsFromInstallation();
  // A work file that cannot be made ends the statement after the record
  // layer's message; the program goes on.
  if (!CreateCurrencyFile(w)) return;
  // Set before the output is opened, because PrintSaldoStatementHeader is handed over there and
  // needs it.
  gWork = &w;
  const uint32_t started = uint32_t(common::CurrentTime());
  print::TReportOutputState& out = print::ReportOutput();
  const std::string output = shell::GetFileName(kStatementFileCode);
  out.ReportFileName = output;
  // A true answer means that the statement cannot go on: the work file is erased, the pointer
  // cleared, and no other file has been opened yet.
  if (print::OpenReportOutput(PrintSaldoStatementHeader)) {
    EraseCurrencyFile(w);
    gWork = nullptr;
    return;
  }
  print::SetCondenseCode(true);
  print::WriteReportCode16();
  w.newPagePending = false;

  // Each flag notes that the file was not open before. Only those files are opened here and closed
  // again below, so files the caller was using stay open.
  const bool saldoOpened = !IsSaldoOpen();
  if (saldoOpened) OpenSaldo();
  const bool currencies = !codelists::IsCurrencyListOpen(), chart = !codelists::IsChartOpen(),
             synthetic = !codelists::IsSyntheticListOpen();
  if (currencies) codelists::OpenCurrencies();
  if (chart) codelists::OpenChartOfAccounts();
  if (synthetic) codelists::OpenSyntheticAccounts();
  const bool customers = w.o.byIco && !partners::IsCustomerFileOpen(),
             suppliers = w.o.byIco && !partners::IsSupplierFileOpen();
  if (customers) partners::OpenCustomerFile();
  if (suppliers) partners::OpenSupplierFile();

  bool completed = false;
  if (IsSaldoOpen()) {
    recfile::TRecordFile* f = SaldoFiles().File;
    // The first pass rewrites index 8: under a write section, so that two
    // stations running the statement never mix their keys.
    recfile::BeginRecordFileWrite(f);
    // If the write section was not obtained, neither pass runs: the error is reported, completed
    // stays false and the closing steps below still follow.
    if (recfile::EngineStatus().ok) {
      OpenSaldoProgress("Třídění záznamů saldokonta"_kam);
      completed = SelectSaldoStatementGroups(w);
      progress::Close();
      recfile::EndRecordFileWrite(f);
    } else {
      recfile::ReportRecordFileError(f);
    }
    recfile::ResetEngineStatus();
    // The second pass needs the complete marks of the first, so it runs only when that one got
    // through to its end.
    if (completed) {
      OpenSaldoProgress("Vytváření sestavy saldokonta"_kam);
      PrintSaldoStatementItems(w);
      progress::Close();
    }
  }

  // Closed in the reverse order of opening, also when the passes were interrupted or never ran.
  if (suppliers) partners::CloseSupplierFile();
  if (customers) partners::CloseCustomerFile();
  if (synthetic) codelists::CloseSyntheticAccounts();
  if (chart) codelists::CloseChartOfAccounts();
  if (currencies) codelists::CloseCurrencies();
  if (saldoOpened) CloseSaldo();

  progress::ShowTotalTime("Vytvoření sestavy saldokonta "_kam, started, true);
  print::SetCondenseCode(false);
  // Has to come before the output is closed, since the note is part of the listing.
  if (w.printed == 0) print::PrintEmptyReportNote();
  print::CloseReportOutput();
  // completed tells only that the first pass got through; an interruption of the second shows in
  // the cancelled value.
  gResult = {w.printed, w.cancelled, w.invalidForeign, completed};
  // An interrupted listing lacks its remaining entries and totals, so its file is deleted and not
  // shown.
  if (w.cancelled) platform::DeleteFile(output);
  else recfile::ViewReportHook(output);
  // The work area is still needed here for the file object. gWork is cleared afterwards, before
  // the work area is released at the end of the method.
  EraseCurrencyFile(w);
  gWork = nullptr;
}

const TSaldoStatementResult& LastSaldoStatementResult() { return gResult; }

}  // namespace orb::receivables
