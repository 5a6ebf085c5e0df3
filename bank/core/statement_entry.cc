/*
 * Keeps one bank statement in memory while it is entered or edited: the header sits in the shared
 * bank context, the payment lines in one static entry object. StartStatement prepares both,
 * loading stored lines through LineToPaymentItem when an existing statement is opened;
 * PaymentItemToLine is the way back to records. Line amounts feed RecomputeStatementTotals, whose
 * header totals CheckStatementBeforeSave later relies on, so totals must be recomputed after a
 * line or the rate changes. For a foreign statement the plain amount fields hold the statement
 * currency and the CM fields the home currency while editing, the reverse of the stored layout.
 */
#include "bank/core/statement_entry.h"

#include <algorithm>
#include <cmath>

#include "bank/core/bank_settings.h"
#include "bank/core/exchange_differences.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "records/bank/record_text.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/exchange_rates.h"
#include "invoices/core/document_dates.h"
#include "ledger/core/account_links.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/command_line.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::bank {

namespace {

using codelists::Cut;
using codelists::Pad;

// Blank and all-zero text is replaced by a single "0" before aligning, so both give the same
// result and later comparisons need not tell them apart.
std::string RightOrZero(std::string_view s, int width) {
  return common::RightAlignNumberOrZero(common::IsBlankOrZero(s) ? std::string_view("0") : s, width);
}

std::string DimensionOrZero(std::string_view s, int width) { return RightOrZero(common::TrimText(s), width); }

const shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

}  // namespace

// The object is created on the first call and lives until the program ends. Every function here
// works on this one instance, so only one statement can be in entry at a time.
TStatementEntry& StatementEntry() {
  static TStatementEntry entry;
  return entry;
}

// Assigns a fresh value into the same object, so references already taken stay valid. Besides the
// lines it also drops the remembered bank account and the exchange posting defaults, which
// StartStatement leaves alone.
void ResetStatementEntry() { StatementEntry() = TStatementEntry{}; }

bool IsImportedStatement(const TBankDocumentHeader& h) { return !common::TrimText(h.IMPFNAME.view()).empty(); }

// A currency statement at a rate of exactly 1 gives false here, so its lines are not revalued.
// Code that only needs to know which field holds which currency tests CIZIMENA alone.
bool IsForeignCurrencyStatement(const TBankDocumentHeader& h) { return h.CIZIMENA != 0 && double(h.KURZMENY) != 1.0; }

// The swap is its own inverse: a second call restores the first layout. Call it once per change of
// layout, otherwise currency and home amounts end up in each other's fields.
void SwapStatementCurrencies(TBankDocumentHeader& h) {
  std::swap(h.CMSZUSTAT, h.SZUSTATEK);
  std::swap(h.CMDEBET, h.DEBET);
  std::swap(h.CMKREDIT, h.KREDIT);
  std::swap(h.CMZUSTAT, h.ZUSTATEK);
}

// Only lines of side 1 change, and a second call undoes the first. Callers depend on this pairing,
// so Side must not change between the two calls. The rates and ExchangeAmount are not touched.
void FlipPaymentItemSigns(TBankPaymentItem& item) {
  if (item.Side != 1) return;
  item.Amount = -item.Amount;
  item.SecondAmount = -item.SecondAmount;
  item.InvoiceForeign = -item.InvoiceForeign;
  item.PaidForeign = -item.PaidForeign;
}

// Brings typed or imported text to the widths of the line record, the same ones PaymentItemToLine
// cuts to: 10 for the symbols and invoice numbers, 20 for the text, 4 to 6 for the dimensions.
void NormalizePaymentItem(TBankPaymentItem& item) {
  item.VariableSymbol = RightOrZero(common::TrimText(item.VariableSymbol), 10);
  item.InvoiceNumber = RightOrZero(common::TrimText(item.InvoiceNumber), 10);
  item.AdvanceInvoice = RightOrZero(common::TrimText(item.AdvanceInvoice), 10);
  item.Account = codelists::NormalizeAccount(item.Account);
  item.StoredAccount = codelists::NormalizeAccount(item.StoredAccount);
  item.GainAccount = codelists::NormalizeAccount(item.GainAccount);
  item.LossAccount = codelists::NormalizeAccount(item.LossAccount);
  item.Text = Pad(Cut(item.Text, 20), 20);
  item.SecondText = Pad(Cut(item.SecondText, 20), 20);
  item.CostCentre = DimensionOrZero(item.CostCentre, 5);
  item.Performance = DimensionOrZero(item.Performance, 4);
  item.Order = DimensionOrZero(item.Order, 4);
  item.Machine = DimensionOrZero(item.Machine, 4);
  item.Plot = DimensionOrZero(item.Plot, 5);
  item.Oj2 = DimensionOrZero(item.Oj2, 6);
}

// Side and account carry over from the line just entered, so a run of similar payments needs less
// typing; everything else starts anew.
void NewPaymentItem() {
  TStatementEntry& e = StatementEntry();
  const uint8_t side = e.Current.Side;
  const std::string account = e.Current.Account;
  e.Current = TBankPaymentItem{};
  e.Current.Side = side;
  e.Current.Account = account;
  // Without open bank files the context is not consulted and the date stays 0, a value
  // CheckPaymentItemQuiet rejects.
  e.Current.PaymentDate = BankDocumentFilesOpen() ? GetBankContext().Header.DATZUST.Get() : 0;
  e.Current.VariableSymbol = "0";
  if (BankDocumentFilesOpen()) GetBankContext().LineEditorStartField = 0;
}

// The inverse of PaymentItemToLine, and both must be extended together when a field is added.
// SecondText, PartnerIco, InvoiceCurrency and ExchangeAmount are not filled from the record, so a
// loaded item has them at their initial values.
TBankPaymentItem LineToPaymentItem(const TBankDocumentHeader& h, const TBankDocumentLine& l) {
  TBankPaymentItem i;
  i.OrderNumber = l.INTDOKLAD.Get();
  i.Kind = l.DRUHUHRADY;
  i.Side = l.STRANA;
  i.VariableSymbol = l.VARSYMBOL.str();
  i.InvoiceNumber = l.FAKTURA.str();
  i.AdvanceInvoice = l.CISLOFAZAL.str();
  i.Account = l.SUAU.str();
  i.StoredAccount = i.Account;
  i.PaymentDate = l.DATUHRADY.Get();
  // Amount is in the statement's own currency and SecondAmount in the other one. A payment of 100
  // in a foreign currency at rate 25 is stored as CASTKACM 100 and CASTKA 2500, and becomes Amount
  // 100 and SecondAmount 2500.
  i.Amount = double(h.CIZIMENA ? l.CASTKACM : l.CASTKA);
  i.SecondAmount = double(h.CIZIMENA ? l.CASTKA : l.CASTKACM);
  i.Text = l.TEXTUHR.str();
  i.ImportRecord = l.IMPORTREC.Get();
  i.Rate1 = double(l.KURZMENY1);
  i.Rate2 = double(l.KURZMENY2);
  i.Rate3 = double(l.KURZMENY3);
  i.InvoiceForeign = double(l.HODNMENY1);
  i.PaidForeign = double(l.HODNMENY2);
  i.GainAccount = l.KRSUAUZISK.str();
  i.LossAccount = l.KRSUAUZTRA.str();
  i.CostCentre = l.CISSTRED.str();
  i.Performance = l.CISVYKON.str();
  i.Order = l.CISZAKAZ.str();
  i.Machine = l.CISSTROJ.str();
  i.Plot = l.CISPOZEM.str();
  i.Oj2 = l.OJ2.str();
  i.ThirdRate = l.TRETIKURZ != 0;
  // With this setting the editor shows side 1 with the opposite sign to the record: a stored -200
  // becomes 200. It must come after the amounts are filled, since the flip changes them in place.
  if (Ins().InsBankaTxtStrany) FlipPaymentItemSigns(i);
  return i;
}

void PaymentItemToLine(int n, const TBankDocumentHeader& h, TBankDocumentLine& l, const TBankPaymentItem& source) {
  // The flip back to the stored sign is done on a copy, so the caller's item keeps the sign the
  // editor shows.
  TBankPaymentItem i = source;
  if (Ins().InsBankaTxtStrany) FlipPaymentItemSigns(i);
  // Clearing the record first keeps values of a previously written line out of fields that are not
  // set below.
  l = TBankDocumentLine{};
  l.TYPDAT = 1;
  // The key joins the document number with the line position n, counted from 1 as LoadStatement
  // reads it. Moving a line in the list therefore changes its key.
  l.DOKLADPORADI = BankLineKey(h.DOKLAD.view(), n);
  l.INTDOKLAD = i.OrderNumber;
  l.DRUHUHRADY = i.Kind;
  l.STRANA = i.Side;
  l.VARSYMBOL = Cut(i.VariableSymbol, 10);
  l.FAKTURA = Cut(i.InvoiceNumber, 10);
  l.CISLOFAZAL = Cut(i.AdvanceInvoice, 10);
  l.SUAU = Cut(i.Account, 6);
  l.DATUHRADY = i.PaymentDate;
  l.CASTKA = h.CIZIMENA ? i.SecondAmount : i.Amount;
  l.CASTKACM = h.CIZIMENA ? i.Amount : i.SecondAmount;
  l.TEXTUHR = Cut(i.Text, 20);
  l.IMPORTREC = i.ImportRecord;
  l.KURZMENY1 = i.Rate1;
  l.KURZMENY2 = i.Rate2;
  l.KURZMENY3 = i.Rate3;
  l.HODNMENY1 = i.InvoiceForeign;
  l.HODNMENY2 = i.PaidForeign;
  l.KRSUAUZISK = Cut(i.GainAccount, 6);
  l.KRSUAUZTRA = Cut(i.LossAccount, 6);
  l.CISSTRED = Cut(i.CostCentre, 5);
  l.CISVYKON = Cut(i.Performance, 4);
  l.CISZAKAZ = Cut(i.Order, 4);
  l.CISSTROJ = Cut(i.Machine, 4);
  l.CISPOZEM = Cut(i.Plot, 5);
  l.OJ2 = Cut(i.Oj2, 6);
  l.TRETIKURZ = i.ThirdRate ? 1 : 0;
}

// Needs the header in the context with its currencies already swapped for editing, because the
// totals computed at the end add the line amounts to the opening balance in the same field layout.
void LoadStatement() {
  TBankContext& c = GetBankContext();
  TStatementEntry& e = StatementEntry();
  e.Items.clear();
  WaitBoxHook(std::string("Nahrávám banku z disku ..."_kam));
  const int count = c.Header.POCETVET.Get();
  for (int n = 1; n <= count; ++n) {
    TBankDocumentLine line{};
    line.DOKLADPORADI = BankLineKey(c.Header.DOKLAD.view(), n);
    int32_t record = 0;
    if (!recfile::ReadRecordByKeyRef(c.LineFile, reinterpret_cast<uint8_t*>(&line), 1, record)) {
      // The failed read must not leave its error status behind for the next file operation. The
      // missing line is logged and skipped, so Items can end up shorter than POCETVET and later
      // lines move up in position.
      recfile::ResetEngineStatus();
      ProgramLogHook(std::string("Nahrávám banku z disku: řádek ["_kam) + BankLineKey(c.Header.DOKLAD.view(), n) +
                     "] nenalezen");
      continue;
    }
    TBankPaymentItem item = LineToPaymentItem(c.Header, line);
    item.StoredAccount = item.Account;
    e.Items.push_back(item);
  }
  CloseWindowHook();
  RecomputeStatementTotals(c.Header);
}

// Kind 1 edits the statement whose header is already in the context; any other kind starts an
// empty one.
void StartStatement(uint8_t kind) {
  TBankContext& c = GetBankContext();
  TStatementEntry& e = StatementEntry();
  c.RecheckDate = true;
  // Emptied before NewPaymentItem runs below, which would otherwise carry the side and account of
  // the previous statement's last line into this one.
  e.Current = TBankPaymentItem{};
  c.CurrentLine = c.FirstLineShown = 1;
  c.LineCheckFailed = false;
  c.LineEditorStartField = 0;
  e.Items.clear();
  if (kind != 1) {
    c.Header = TBankDocumentHeader{};
    c.Header.OBDOBI = common::PeriodSettings.ucetniObdobi;
    c.Header.UCETBANKY = Cut(e.LastAccount, 16);
    c.Header.KODBANKY = Cut(e.LastBankCode, 4);
    c.Header.DATZUST = common::WorkingDate();
    e.Existing = false;
    c.ExistingLine = false;
    NormalizeBankDocumentHeader(c.Header);
  } else {
    e.Existing = true;
    // Taken before the swap, so the stored copy keeps the file's layout. CheckStatementNumber also
    // needs it to recognise the statement's own number.
    c.StoredHeader = c.Header;
    if (c.Header.CIZIMENA) SwapStatementCurrencies(c.Header);
    LoadStatement();
    c.ExistingLine = true;
  }
  RecomputeStatementTotals(c.Header);
  NewPaymentItem();
}

// Rebuilds the totals and closing balances from the whole list rather than adjusting them, so it
// can be repeated without drift. It may also change the lines, by revaluing them at the header's
// rate.
void RecomputeStatementTotals(TBankDocumentHeader& h) {
  TStatementEntry& e = StatementEntry();
  common::RoundToHundredths(h.SZUSTATEK);
  common::RoundToHundredths(h.CMSZUSTAT);
  double debit = 0, credit = 0, cmDebit = 0, cmCredit = 0;
  const bool bySide = Ins().SumBankaStrana != 0;
  const bool positiveSides = Ins().InsBankaTxtStrany != 0;
  const double rate = double(h.KURZMENY);
  for (TBankPaymentItem& item : e.Items) {
    // A changed header rate reaches the lines here. With Amount 100, going from rate 25 to 25.5
    // turns SecondAmount from 2500 into 2550. Lines already at this rate keep their second amount,
    // even one that was entered by hand.
    if (IsForeignCurrencyStatement(h) && item.Rate3 != rate) {
      item.Rate3 = rate;
      item.SecondAmount = RoundedAmount(item.Amount * rate);
    }
    bool toDebit = false;
    double sign = 1;
    if (bySide) {
      // When sums go by side, a line with a side other than 0 or 1 enters no total, though it has
      // been revalued above.
      if (item.Side != 0 && item.Side != 1) continue;
      toDebit = item.Side == 1;
      // Side 1 lines are positive in the editor under this setting, so the sign is turned to keep
      // the debit total negative.
      if (toDebit && positiveSides) sign = -1;
    } else {
      // Without sides the sign decides. A zero amount falls to debit, where it changes nothing.
      toDebit = !(item.Amount > 0);
    }
    if (toDebit) {
      debit = RoundedAmount(debit + sign * item.Amount);
      cmDebit = RoundedAmount(cmDebit + sign * item.SecondAmount);
    } else {
      credit = RoundedAmount(credit + item.Amount);
      cmCredit = RoundedAmount(cmCredit + item.SecondAmount);
    }
  }
  h.DEBET = debit;
  h.KREDIT = credit;
  h.CMDEBET = cmDebit;
  h.CMKREDIT = cmCredit;
  // A statement in a currency at a rate of exactly 1 is summed like any
  // other: its balance is the opening balance moved by its lines.
  if (!h.CIZIMENA) {
    h.CMDEBET = 0;
    h.CMKREDIT = 0;
    h.CMZUSTAT = 0;
  } else {
    // Holds the home currency value here, built from the second amounts. Debit is added, not
    // subtracted, because its total is already negative.
    h.CMZUSTAT = RoundedAmount(double(h.CMSZUSTAT) + cmCredit + cmDebit);
  }
  // Opening 1000 with lines of 500 and -200 gives KREDIT 500, DEBET -200 and a closing balance of
  // 1300.
  h.ZUSTATEK = RoundedAmount(double(h.SZUSTATEK) + credit + debit);
}

// Sets CIZIMENA, which decides the meaning of the amount fields, so call it before
// FillHeaderFromBankAccount, which picks the opening balances by that flag.
void SetStatementCurrencyFromAccount(std::string_view suau, TBankDocumentHeader& h) {
  // Without the account links every account is in the home currency.
  const ledger::TAccountCurrency c =
      ledger::AccountLinksOpen() ? ledger::LookupAccountCurrency(suau) : ledger::TAccountCurrency{};
  h.KODMENY = Cut(c.currency, 3);
  h.CISUCETX1 = Cut(c.controlling, 6);
  h.CISUCETX2 = Cut(c.contra, 6);
  h.CIZIMENA = c.currency != "CZK" ? 1 : 0;
}

void FillHeaderFromBankAccount(TBankDocumentHeader& h, const TBankAccountRecord& a, bool editing) {
  h.SUAU = a.SuAu;
  h.KODBANKY = a.KodBanky;
  h.UCETBANKY = a.CisloUctu;
  h.NAZEVUCTU = a.NazevUctu;
  h.NAZEVBANKY = a.NazevBanky;
  h.POBOCKA = a.Pobocka;
  // An existing statement takes over only the identity of the account. Its number, order and
  // opening balances belong to the document and must not be replaced by the account's latest
  // state.
  if (editing) return;
  h.SDOKLAD = a.PosledniDoklad;
  h.SDATZUST = a.DatumZustatku.Get();
  h.SPORADOVEC = a.PosledniVypis;
  // The balances of a foreign statement are edited in the currency.
  h.SZUSTATEK = h.CIZIMENA ? a.ZustatekCM : a.Zustatek;
  h.CMSZUSTAT = h.CIZIMENA ? a.Zustatek : a.ZustatekCM;
  // The order and document numbers offered for a new statement are the account's last ones
  // incremented, 4 and 6 digits wide.
  std::string next = common::RightAlignNumberOrZero(common::TrimText(a.PosledniVypis.view()), 4);
  common::IncrementDigitText(next, 4);
  h.PORADOVECI = Cut(common::TrimText(next), 4);
  std::string doc = RightOrZero(common::TrimText(a.PosledniDoklad.view()), 6);
  common::IncrementDigitText(doc, 6);
  h.DOKLAD = Cut(common::TrimText(doc), 6);
  NormalizeBankDocumentHeader(h);
}

// Does nothing without a company number, leaving the lines in entry order.
void SortPaymentItems(std::string_view ico) {
  if (common::IsBlankOrZero(ico)) return;
  // Sides are compared by the first character as unsigned bytes, so 0xFF puts side 1 last: sides
  // 1, 0, 2 come out as 0, 2, 1. Within a side the variable symbol and then the invoice number
  // decide, padded to 10 so that the fields line up.
  auto key = [](const TBankPaymentItem& i) {
    return std::string(1, i.Side == 1 ? '\xFF' : char('0' + i.Side % 10)) + Pad(i.VariableSymbol, 10) +
           Pad(i.InvoiceNumber, 10);
  };
  // The stable sort keeps lines with equal keys in their entry order.
  std::stable_sort(StatementEntry().Items.begin(), StatementEntry().Items.end(),
                   [&](const TBankPaymentItem& a, const TBankPaymentItem& b) { return key(a) < key(b); });
}

// Compares sizes only, so 100 and -100 count as equal. With a tolerance of 0.50, 100.00 against
// 99.50 still passes; the small addition keeps binary rounding from refusing a difference exactly
// at the limit.
bool WithinPaymentTolerance(double a, double b) {
  const double d = RoundedAmount(std::fabs(a) - std::fabs(b));
  return std::fabs(d) <= CurrentBankSettings().ToleranceUhradBanka + 1e-9;
}

// Reports only the first failure, in the order of the fields, and shows nothing itself. Field and
// message are set only when the result is false.
bool CheckPaymentItemQuiet(const TBankPaymentItem& item, const TBankDocumentHeader& h, int& field,
                           std::string& message) {
  // An invoice number is required only on accounts kept by open items; other accounts may leave it
  // zero.
  if (common::IsBlankOrZero(item.InvoiceNumber) && codelists::IsSaldokontoAccount(item.Account)) {
    field = 1;
    message = std::string("Číslo faktury nesmí být nulové !"_kam);
  } else if (item.PaymentDate <= 0) {
    field = 3;
    message = std::string("Datum úhrady nesmí být nulové !"_kam);
  } else if (common::IsBlankOrZero(item.Account)) {
    field = 4;
    message = std::string("Účet nesmí být nulový !"_kam);
  } else if (common::IsZeroAmount(item.Amount)) {
    field = 7;
    message = std::string("Hodnota měny ["_kam) + common::TrimText(h.KODMENY.view()) +
              std::string("] nesmí být nulová !"_kam);
  } else {
    return true;
  }
  return false;
}

bool CheckPaymentItem(int& field, const TBankPaymentItem& item) {
  TBankContext& c = GetBankContext();
  std::string message;
  const bool ok = CheckPaymentItemQuiet(item, c.Header, field, message);
  c.LineCheckFailed = !ok;
  if (!ok) WarningHook(BoxedLineHook(std::string("Chyba v řádku dokladu banky"_kam)) + message);
  return ok;
}

// False also when the account file is closed or the account is not found, so the offsetting rules
// then do not apply.
bool IsOffsettingStatement(const TBankDocumentHeader& h) {
  TBankAccountRecord a{};
  return IsBankAccountFileOpen() && FindBankAccount(h.KODBANKY.view(), h.UCETBANKY.view(), a) && a.Zapocet != 0;
}

// Both sides of an offset must belong to one company and one currency. A line that breaks this is
// warned about and emptied completely, so the caller must not go on using its former values.
bool CheckOffsettingItem(TBankPaymentItem& item, const TBankDocumentHeader& h) {
  if (!IsOffsettingStatement(h)) return true;
  const std::string ico = h.ICOZAPOCET.str();
  std::string warning;
  // A missing company number is compared as "0", so it is refused unless the header's number has
  // that normalised form as well.
  if (codelists::NormalizeCompanyId(item.PartnerIco.empty() ? "0" : item.PartnerIco) != ico)
    warning = BoxedLineHook(std::string("Zápočet pro IČ : "_kam) + ico) +
              std::string("Nelze vzájemně započítávat pohledávky a závazky pro firmy s rozdílným IČ : ["_kam) +
              item.PartnerIco + "]";
  else if (Pad(item.InvoiceCurrency, 3) != h.KODMENY.str())
    warning = BoxedLineHook(std::string("Zápočet pro měnu : "_kam) + h.KODMENY.str()) +
              std::string("Nelze vzájemně započítávat pohledávky a závazky v různé měně : ["_kam) +
              item.InvoiceCurrency + "]";
  if (warning.empty()) return true;
  WarningHook(warning);
  item = TBankPaymentItem{};
  NormalizePaymentItem(item);
  return false;
}

// Fills in a rate only for a currency statement that has none; a rate already entered is never
// overwritten.
void DefaultStatementRate(TBankDocumentHeader& h) {
  if (!h.CIZIMENA || !common::IsZeroReal(double(h.KURZMENY))) return;
  const codelists::TRateListKind kind = codelists::RateListOfDocumentType(codelists::rdBank);
  const bool wasOpen = codelists::IsRateListOpen(kind);
  // The list is opened only when closed, and closed again only in that case, so a caller already
  // working with it does not lose it.
  if (!wasOpen) codelists::OpenExchangeRateList(kind);
  h.KURZMENY = codelists::FindExchangeRate(kind, h.KODMENY.view(), h.DATZUST.Get());
  if (!wasOpen) codelists::CloseExchangeRateList(kind);
}

// A zero rate is refused outright, while one outside the tolerance is left to the user's answer.
bool CheckStatementRate(double rate, double averageRate) {
  if (common::IsZeroReal(rate)) {
    WarningHook(BoxedLineHook(std::string("Devizový účet "_kam)) + std::string("Kurz měny nesmí být nulový"_kam));
    return false;
  }
  const double t = double(Ins().RateTolerance);
  const double low = averageRate * (1 - t / 100), high = averageRate * (1 + t / 100);
  // The limits themselves lie outside: with an average of 25 and a tolerance of 5 percent, 23.75
  // and 26.25 both ask, while 26.24 passes silently.
  if (low + 1e-9 < rate && rate < high - 1e-9) return true;
  return QuestionHook(BoxedLineHook(std::string("Kurz měny je mimo povolenou toleranci ±"_kam) +
                                    common::TrimText(common::RealToDecimalText(t, 5, 2)) + "%") +
                      std::string("Kurz měny : ["_kam) + common::TrimText(common::RealToDecimalText(rate, 11, 8)) +
                      "]\n" + std::string("Průměrný kurz : ["_kam) +
                      common::TrimText(common::RealToDecimalText(averageRate, 11, 8)) + "]\n\n" +
                      std::string("Chcete tento kurz opravdu použít ?"_kam));
}

bool CheckStatementDate() {
  TBankContext& c = GetBankContext();
  if (!Ins().InsKontrBankyDatumObdobi) return true;
  // The statement date is the document's date: kind 2 compares it with the
  // period (the taxable-supply checks of kinds 0 and 1 do not apply).
  return invoices::CheckDocumentDates(c.Header.OBDOBI.view(), c.Header.DATZUST.Get(), c.Header.DATZUST.Get(), false, 2);
}

// With report off it only answers, which suits a silent test.
bool CheckStatementNumber(const TBankDocumentHeader& h, bool report) {
  TBankContext& c = GetBankContext();
  if (common::IsBlankOrZero(h.DOKLAD.view())) {
    if (report) WarningHook(std::string("Údaj nesmí být prázdný nebo nulový."_kam));
    return false;
  }
  const std::string key = common::RightAlignNumber(common::TrimText(h.DOKLAD.view()), 6);
  // An edited statement finds its own record in the file, so keeping the number it was stored
  // under must not count as a duplicate.
  if (StatementEntry().Existing && key == c.StoredHeader.DOKLAD.str()) return true;
  int32_t number = 0;
  if (!recfile::FindKeyExact(c.HeaderFile, key, number, 1)) return true;
  if (report) WarningHook(std::string("Záznam s tímto číslem už v souboru existuje, musíte použít jiné číslo."_kam));
  return false;
}

// Result 0 is not set here but left from the initial value; 1 means the header, 2 a line and 3 an
// unbalanced offset. The first three checks return at once, with Field telling the editor where to
// go.
TStatementCheck CheckStatementBeforeSave() {
  TBankContext& c = GetBankContext();
  TStatementCheck r;
  if (!CheckStatementDate()) {
    r.Result = 1;
    r.Field = 9;
    return r;
  }
  // The number must be in its normal form before it is searched for as a key.
  NormalizeBankDocumentHeader(c.Header);
  if (!CheckStatementNumber(c.Header, true)) {
    c.EditorState = 1;
    r.Result = 1;
    r.Field = 6;
    return r;
  }
  const std::vector<TBankPaymentItem>& items = StatementEntry().Items;
  for (size_t i = 0; i < items.size(); ++i) {
    int field = 0;
    if (!CheckPaymentItem(field, items[i])) {
      // The editor counts lines from 1, the list from 0.
      c.CurrentLine = uint16_t(i + 1);
      r.Result = 2;
      r.Field = field;
      r.Line = i + 1;
      return r;
    }
  }
  if (IsOffsettingStatement(c.Header)) {
    // The debit total is negative, so a balanced offset such as 500 and -500 adds up to zero.
    const double difference = double(c.Header.KREDIT) + double(c.Header.DEBET);
    if (!common::IsZeroAmount(difference)) {
      WarningHook(BoxedLineHook(std::string("Zápočet pro IČ : "_kam) + c.Header.ICOZAPOCET.str()) +
                  std::string("Nevyrovnaný zápočet, rozdíl stran : ["_kam) +
                  common::RealToDecimalText(difference, 1, 2) + "]\n" +
                  HighlightedLineHook(std::string("Doklad nelze uložit."_kam)));
      r.Result = 3;
    }
  }
  return r;
}

// Until another function is installed, it warns and returns false, so no document is made and the
// line stays as it was offered.
THook<bool(const TBankDocumentHeader&, const TBankPaymentItem&, std::string&)> NewAccountingDocumentForLineHook{
    [](const TBankDocumentHeader&, const TBankPaymentItem&, std::string&) {
      WarningHook(std::string("Pořízení a oprava dokladů zatím nejsou k dispozici."_kam));
      return false;
    }};

// True means the line needs no document, because of its account. Otherwise the result is false
// even after a document has been created; Kind 3 is what shows that it was.
bool OfferAccountingDocumentForLine(TBankPaymentItem& item) {
  if (codelists::IsCashAccount(item.Account) || codelists::IsProfitLossAccount(item.Account)) return true;
  // Only a line of kind 0 gets the question, so one already linked to a document is not asked
  // about again.
  if (item.Kind != 0) return false;
  if (!QuestionHook(std::string("Faktura nebyla nalezena.\n"_kam) +
                    std::string("Chcete pořídit nový účetní doklad ?"_kam)))
    return false;
  item.InvoiceNumber = common::RightAlignNumber(common::TrimText(item.InvoiceNumber), 10);
  std::string number;
  if (!NewAccountingDocumentForLineHook(GetBankContext().Header, item, number)) return false;
  // A single station numbers the line by the document in its variable
  // symbol, a network installation in its invoice number.
  const bool network = shell::StartOptions().NetworkKind != shell::nkNone;
  (network ? item.InvoiceNumber : item.VariableSymbol) = common::RightAlignNumber(common::TrimText(number), 10);
  item.Kind = 3;
  item.VariableSymbol = common::RightAlignNumber(common::TrimText(item.VariableSymbol), 10);
  item.InvoiceNumber = common::RightAlignNumber(common::TrimText(item.InvoiceNumber), 10);
  return false;
}

// A first rate of 0 or 1 leaves no exchange difference to edit, and true lets the caller carry on.
// False means the dialog was not accepted.
bool EditItemExchangeDifference(TBankPaymentItem& item, TBankDocumentHeader& h) {
  if (common::IsZeroReal(item.Rate1) || item.Rate1 == 1.0) return true;
  TStatementEntry& e = StatementEntry();
  const shell::TInstallationRecord& ins = Ins();
  // The installation's posting values are read once; afterwards the last accepted ones serve as
  // defaults for further lines.
  if (!e.DefaultsLoaded) {
    e.GainAccount = ins.SuAuKurzovniZisk.str();
    e.LossAccount = ins.SuAuKurzovniZtrata.str();
    e.CostCentre = ins.KurzStred.str();
    e.Performance = ins.KurzVykon.str();
    e.Order = ins.KurzZakazka.str();
    e.Machine = ins.KurzStroj.str();
    e.Plot = ins.KurzPozemStaj.str();
    e.Oj2 = ins.KurzOJ2.str();
    e.DefaultsLoaded = true;
  }
  // The calculation gets the same signs in both modes. Lines already turned on loading go in as
  // they are, the others are turned here and turned back at the end, also after a refusal.
  const bool flip = !ins.InsBankaTxtStrany;
  if (flip) FlipPaymentItemSigns(item);
  TExchangeDifferenceRecord r;
  r.Currency = h.KODMENY.str();
  // For kind 1 the line's account is debited and the bank account credited; for the other kinds it
  // is the other way round.
  r.DebitAccount = item.Kind == 1 ? item.Account : h.SUAU.str();
  r.CreditAccount = item.Kind == 1 ? h.SUAU.str() : item.Account;
  r.Side = item.Side;
  r.SeparatelyValued = item.ThirdRate;
  r.Stored = item.ExchangeAmount;
  r.K1 = item.Rate1;
  r.CM1 = item.InvoiceForeign;
  r.K2 = item.Rate2;
  r.CM2 = item.PaidForeign;
  const bool foreign = h.CIZIMENA != 0;
  // On a currency statement the payment rate is the header's, shared by all lines. On a home
  // currency statement each line has its own rate, and UB carries the amount in home currency.
  if (foreign) {
    r.SourceKind = 1;
    r.K3 = double(h.KURZMENY);
    r.CM3 = item.Amount;
    r.UB = 0;
  } else {
    r.SourceKind = 0;
    r.K3 = item.Rate3;
    r.CM3 = item.SecondAmount;
    r.UB = item.Amount;
  }
  auto orDefault = [](std::string& field, const std::string& def) {
    if (common::IsBlankOrZero(field)) field = def;
  };
  orDefault(item.GainAccount, e.GainAccount);
  orDefault(item.LossAccount, e.LossAccount);
  orDefault(item.CostCentre, e.CostCentre);
  orDefault(item.Performance, e.Performance);
  TExchangePosting p{item.GainAccount, item.LossAccount, item.CostCentre, item.Performance,
                     item.Order,       item.Machine,     item.Plot,       item.Oj2};
  const bool accepted =
      ComputeExchangeRateDifferences(h.SUAU.view(), "BANKA", GetBankContext().ExistingLine ? 1 : 0, r.SourceKind, r, p);
  if (accepted) {
    item.GainAccount = p.GainAccount;
    item.LossAccount = p.LossAccount;
    item.CostCentre = p.CostCentre;
    item.Performance = p.Performance;
    item.Order = p.Order;
    item.Machine = p.Machine;
    item.Plot = p.Plot;
    item.Oj2 = p.Oj2;
    e.GainAccount = p.GainAccount;
    e.LossAccount = p.LossAccount;
    e.CostCentre = p.CostCentre;
    e.Performance = p.Performance;
    e.Order = p.Order;
    e.Machine = p.Machine;
    e.Plot = p.Plot;
    e.Oj2 = p.Oj2;
    item.ExchangeAmount = r.Stored;
    item.Rate1 = r.K1;
    item.InvoiceForeign = r.CM1;
    item.Rate2 = r.K2;
    item.PaidForeign = r.CM2;
    item.ThirdRate = r.SeparatelyValued;
    if (foreign) {
      item.Amount = r.CM3;
      item.SecondAmount = r.C3;
      // The rate of the whole statement changes, so the other lines are out of step until
      // RecomputeStatementTotals revalues them.
      h.KURZMENY = r.K3;
      item.Rate3 = r.K3;
    } else {
      item.Amount = r.UB;
      item.SecondAmount = r.CM3;
      item.Rate3 = r.K3;
    }
  }
  if (flip) FlipPaymentItemSigns(item);
  return accepted;
}

}  // namespace orb::bank
