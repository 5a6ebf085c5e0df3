/*
 * Fills and adjusts the header of a received invoice: its numbers, the start values of a new,
 * following or copied one, the values of its kind, and the rules for single fields. The three
 * preparing functions share AssignReceivedInvoiceNumber, which also overwrites kind and claim, so
 * those that keep either save it first and put it back. They end with
 * NormalizeReceivedInvoiceHeader, once the other fields are set. StoreReceivedInvoiceNumberSeries
 * writes the used numbers back for the next invoice.
 */
#include "invoices/screens/received_invoice_rules.h"

#include <cmath>

#include "codelists/core/code_list.h"
#include "codelists/core/currencies.h"
#include "codelists/core/exchange_rates.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/screens/received_invoice_access.h"
#include "invoices/core/received_invoice_lines.h"
#include "invoices/core/received_invoice_payment.h"
#include "invoices/screens/received_invoice_posting.h"
#include "invoices/core/received_invoice_vat.h"
#include "invoices/core/received_supplies.h"
#include "invoices/core/vat_settings.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "ui/lists/table_passes.h"
#include "codelists/currencies/exchange_rates_screen.h"

namespace orb::invoices {

namespace {

using codelists::Pad;

const shell::TInstallationRecord& Ir() { return shell::InstallationRecord(); }
bool Blank(std::string_view t) { return common::IsBlankOrZero(common::TrimText(t)); }

std::string CurrentPeriod() { return common::PeriodSettings.ucetniObdobi; }

}  // namespace

// Tells whether the series held a kind; without one DRUHFAKT stays "000". A last invoice 1041
// proposes 1042. Where the posting number follows the invoice number, it is taken after
// CheckNumberInSeries, from the number finally used.
bool AssignReceivedInvoiceNumber(TReceivedInvoiceHeader& h, recfile::TRecordFile* headerTable, bool newRecord) {
  h.DOKLA141 = "     1";
  h.CISLOFA = "         1";
  h.DRUHFAKT = "000";
  const TReceivedInvoiceSeries s = ReadReceivedInvoiceSeries();
  std::string number = NextSeriesNumber(s.LastInvoice);
  h.DOKLA141 = LastSixOfNumber(NextSeriesNumber(s.LastPosting));
  bool kind = false;
  if (!Blank(s.Kind)) {
    h.DRUHFAKT = common::RightAlignNumberOrZero(s.Kind, 3);
    kind = true;
  }
  h.NAROKDPH = s.ClaimKind <= 2 ? s.ClaimKind : 0;
  if (headerTable != nullptr) ui::CheckNumberInSeries(1, number, nullptr, headerTable);
  h.CISLOFA = common::RightAlignNumberOrZero(common::TrimText(number), 10);
  if (Ir().CisFaDoLikvidace != 0 && newRecord) h.DOKLA141 = LastSixOfNumber(h.CISLOFA.view());
  return kind;
}

void StoreReceivedInvoiceNumberSeries(const TReceivedInvoiceHeader& h) {
  TReceivedInvoiceSeries s;
  s.LastInvoice = common::TrimText(h.CISLOFA.view());
  s.LastPosting = common::TrimText(h.DOKLA141.view());
  s.Kind = common::TrimText(h.DRUHFAKT.view());
  // An empty kind would keep the old one in the series. "0" is written instead and counts as blank
  // when read, so the next invoice gets no kind.
  if (s.Kind.empty()) s.Kind = "0";
  s.ClaimKind = h.NAROKDPH;
  WriteReceivedInvoiceSeries(s);
}

void PrepareNewReceivedInvoice(TReceivedInvoiceHeader& h, recfile::TRecordFile* headerTable) {
  h = TReceivedInvoiceHeader{};
  const int32_t today = common::TodayDate();
  h.DATPORIZ = h.DENVYSTA = h.DATUSKUT = today;
  h.DATMENY = 0;
  h.OBDOBI = CurrentPeriod();
  h.OBDOBI_DPH = CurrentPeriod();
  h.UCETVRUB = Ir().CisUctuVrub;
  h.KODVRUB = Ir().KodBankyVrub;
  h.UCTBANKY = "0";
  h.KODBANKY = "0000";
  h.SPECSYMB = "0";
  h.CISPRAC = "0";
  h.HSTRED = "0";
  h.ODKAZFA = "0";
  h.STORNOFA = "0";
  h.ZEME = "000";
  h.CISLOBJE = "0";
  h.KODMENY = "0";
  h.VERZE = 1;
  h.TYPFAKT = 1;
  h.FORMAUHR = "P";
  const bool kind = AssignReceivedInvoiceNumber(h, headerTable, true);
  if (ReceivedInvoiceFiles().Summary) ReceivedInvoiceFiles().Summary->KindWithSeries = kind;
  if (TReceivedInvoiceLines* a = ReceivedInvoiceLineArray()) ClearReceivedInvoiceLines(*a);
  NormalizeReceivedInvoiceHeader(h);
}

void PrepareNextReceivedInvoice(TReceivedInvoiceHeader& h, recfile::TRecordFile* headerTable) {
  if (headerTable != nullptr) headerTable->UpdateMode = 0;
  // Numbering puts the series' kind into DRUHFAKT, so the invoice's own kind is kept aside and put
  // back. The claim kind is taken from the series.
  const std::string kind = h.DRUHFAKT.str();
  AssignReceivedInvoiceNumber(h, headerTable, true);
  h.DRUHFAKT = kind;
  LoadReceivedInvoiceKind(kind);
  if (TReceivedInvoiceLines* a = ReceivedInvoiceLineArray()) ClearReceivedInvoiceLines(*a);
  NormalizeReceivedInvoiceHeader(h);
}

void PrepareReceivedInvoiceCopy(TReceivedInvoiceHeader& h, recfile::TRecordFile* headerTable) {
  const int32_t today = common::TodayDate();
  h.OBDOBI = CurrentPeriod();
  h.DENVYSTA = h.DATPORIZ = h.DATUSKUT = today;
  // Zero counts as missing in AfterReceivedInvoiceIssueDate, which then works out a new due date.
  h.DENSPLAT = 0;
  h.FORMAUHR = "P";
  h.DATPREVZ = h.DATVRACE = 0;
  h.UZAV_DPH = 0;
  h.DATEXPRT = 0;
  h.UHRADKCS = 0.0;
  h.DATLIKVI = h.DATPRIKA = h.DATVYRAZ = h.DATUHRAD = h.DATLI147 = 0;
  h.CISUZ141 = h.CISUZ147 = 0;
  h.DATUZ141 = h.DATUZ147 = 0;
  h.Reserved328 = 0;
  const std::string kind = h.DRUHFAKT.str();
  // Kind and claim both survive the numbering, since the copied VAT amounts belong to the set of
  // the copied claim. The line array is not cleared here.
  const uint8_t claim = h.NAROKDPH;
  AssignReceivedInvoiceNumber(h, headerTable, true);
  h.DRUHFAKT = kind;
  h.NAROKDPH = claim;
  NormalizeReceivedInvoiceHeader(h);
}

void ApplyKindToReceivedInvoice(const TReceivedInvoiceKind& k, TReceivedInvoiceHeader& h) {
  h.TYPFAKT = k.VatClass;
  h.VARSYMB = k.VarSymbol;
  h.FORMAUHR = k.PaymentForm;
  h.KONSTSYM = k.ConstSymbol;
  h.UCTBANKY = k.Account;
  h.KODBANKY = k.BankCode;
  h.SPECSYMB = k.SpecSymbol;
  h.TEXTFAKT = k.Text;
  h.KODMENY = k.Currency;
  // The own account and its bank code change together; as with the credit account below, a blank
  // in the kind keeps the header's value.
  if (!Blank(k.OwnAccount.view())) {
    h.UCETVRUB = k.OwnAccount;
    h.KODVRUB = k.OwnBankCode;
  }
  if (!Blank(k.CreditAccount.view())) h.SUAUDODA = k.CreditAccount;
  h.FAKTKCS = k.Amount;
  h.ZAKL0DPH = k.NoDeduction;
  h.NAROKDPH = k.DeductionType <= 2 ? k.DeductionType : 0;
  // NAROKDPH has to be set before this loop. With claim 1 the kind's amounts go into set 1 while
  // sets 0 and 2 are zeroed, so no amounts of an earlier claim remain.
  for (int claim = 0; claim < 3; ++claim) {
    const TVatClaimSet s = VatClaimSet(h, claim);
    const bool own = claim == h.NAROKDPH;
    *s.ReducedBase = own ? double(k.ReducedBase) : 0.0;
    *s.ReducedVat = own ? double(k.ReducedVat) : 0.0;
    *s.BasicBase = own ? double(k.BasicBase) : 0.0;
    *s.BasicVat = own ? double(k.BasicVat) : 0.0;
  }
}

bool RefreshReceivedInvoiceRate(TReceivedInvoiceHeader& h) {
  if (!common::IsForeignCurrency(h.KODMENY)) return false;
  const std::string code = common::TrimText(h.KODMENY.view());
  const codelists::TRateListKind list = codelists::RateListOfDocumentType(codelists::rdReceivedInvoices);
  double rate = codelists::FindExchangeRate(list, code, h.DATMENY);
  // The user is asked only when the header has a rate and the list has none or a different one. A
  // refusal leaves the list's rate in force below.
  if (rate == 0 || (double(h.KURZ) != 0 && std::fabs(double(h.KURZ) - rate) > 1e-9)) {
    if (double(h.KURZ) != 0 && codelists::AskAddExchangeRate(code, h.DATMENY, double(h.KURZ)))
      rate = codelists::FindExchangeRate(list, code, h.DATMENY);
  }
  h.KURZ = rate;
  double quantity = 0, coefficient = 0;
  if (codelists::FindCurrency(code, quantity, coefficient)) {
    // With a EUR rate of 25 and a coefficient of 2 the rate becomes 12.5, if the setting asks for
    // it. A currency without a coefficient goes the other way: 25 / 12.5 = 2.
    if (coefficient != 0) {
      if (Ir().InsPrepEuroKoef != 0)
        h.KURZ = DivideOrZero(codelists::FindExchangeRate(list, "EUR", h.DATMENY), coefficient);
      h.KOEFEURO = coefficient;
    } else if (double(h.KURZ) != 0) {
      h.KOEFEURO = DivideOrZero(codelists::FindExchangeRate(list, "EUR", h.DATMENY), double(h.KURZ));
    }
  }
  return true;
}

void ReceivedInvoiceOriginStamp(TReceivedInvoiceHeader& h) {
  h.PUVOD = shell::StationNumber();
  h.OPERATOR = int32_t(shell::Naming().CurrentUserNumber);
}

void RefreshReceivedInvoiceVatSettings(const TReceivedInvoiceHeader& h) {
  SelectVatRatesForDate(h.DATUSKUT > 0 ? h.DATUSKUT : common::TodayDate());
  ReceivedSuppliesState().AfterEuAccession = AfterEuAccession();
  SetAllowedSupplyClasses(h.H_KOD_ZEME.view(), h.TYPSUBJDPH);
}

// Form "D" goes with a negative amount: 500 becomes -500, and an amount already negative is left
// alone. AfterReceivedInvoiceAmount keeps the same pairing from the other side.
void AfterReceivedInvoicePaymentForm(TReceivedInvoiceHeader& h) {
  h.FORMAUHR = common::KamUpCaseText(Pad(h.FORMAUHR.view(), 1));
  if (h.FORMAUHR.view() == "D" && double(h.FAKTKCS) > 0) h.FAKTKCS = -double(h.FAKTKCS);
}

void AfterReceivedInvoiceAmount(TReceivedInvoiceHeader& h) {
  if (double(h.FAKTKCS) < 0) h.FORMAUHR = "D";
}

// Dates are day numbers, so the days are simply added. A due date already entered survives unless
// the issue date changed.
void AfterReceivedInvoiceIssueDate(TReceivedInvoiceHeader& h, bool changed) {
  if (changed || h.DENSPLAT <= 0) h.DENSPLAT = h.DENVYSTA + Ir().PocetDniSplatnostiDofa;
}

}  // namespace orb::invoices
