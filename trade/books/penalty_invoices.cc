/*
 * Computes interest on invoices paid after their due date, picks the invoices it can be charged
 * for and fills the document that charges it. PenaltyInterest is the one formula behind the
 * filter, the mark check and the penalty line, so a change there moves all three. InvoiceGroupKey
 * and JoinsRunDocument decide which invoices share a document, PrepareRunDocumentHeader starts its
 * header from the first of them and BuildPenaltyLine fills a line for each one charged. Nothing
 * here writes to a file; the results stay in the records passed in.
 */
#include "trade/books/penalty_invoices.h"

#include <cmath>
#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "records/codelists/normalisers.h"
#include "records/shell/install_record.h"
#include "receivables/core/listing_text.h"
#include "trade/core/computed_values.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

namespace {
std::string LongDate(int32_t d) { return common::DateToText(common::LongDatePicture(), d); }
std::string ZeroFilledLeft(std::string_view text, size_t width) {
  // The cut takes the larger of the width and the trimmed length, so it drops nothing from a text
  // longer than the width.
  const std::string t = common::TrimText(text);
  return receivables::PadLeftWith(t, width, '0').substr(0, std::max(width, t.size()));
}
}  // namespace

// Simple interest on a daily percentage: 10000 at 0.05 for 30 days gives 10000 * 0.05 / 100 * 30 =
// 150.00. The days are subtracted in 64 bits so that dates far apart cannot overflow.
double PenaltyInterest(int32_t later, int32_t earlier, double amount, double rate) {
  if (rate == 0) rate = double(shell::InstallationRecord().PenaltyRatePerDay);
  if (later <= earlier) return 0;
  return receivables::RoundedToHundredths(amount * rate / 100 * double(int64_t(later) - earlier));
}

double InvoicePenaltyRate(const TTradeDocumentHeader& h) { return PenaltyInterestRate(h); }

bool PenaltyCandidateFilter(const TTradeDocumentHeader& h, const TUnpaidInvoiceConditions& c) {
  if (!InvoicePeriodInRange(h.OBDOBI.view(), c)) return false;
  if (h.DENPENAL > 0) return false;
  // A remainder from 0 up to, but not including, 1.00 counts as paid; an overpaid invoice has a
  // negative remainder and drops out.
  const double remaining = InvoiceRemainingAmount(h);
  if (remaining < 0 || remaining >= 1.00) return false;
  if (!(double(h.FAKTUKCS) > 0)) return false;
  if (!(PenaltyInterest(h.DATUHRAD, h.DENSPLAT, double(h.FAKTUKCS), InvoicePenaltyRate(h)) > c.MinimumPenalty))
    return false;
  // Strictly later than the allowance: due on day 100 with DaysPastDue 5, a payment on day 105
  // fails and one on day 106 passes.
  return int64_t(h.DENSPLAT) + c.DaysPastDue < h.DATUHRAD;
}

bool PenaltyDue(const TTradeDocumentHeader& h) { return h.DATUHRAD > h.DENSPLAT && h.DENPENAL <= 0 && h.TYPFAKT != 1; }

// Only the first reason found is reported. Refusals are settled before the note for TYPFAKT 1, so
// an unpaid penalty invoice is refused and not accepted with the note.
TPenaltyMarkCheck CheckPenaltyMark(const TTradeDocumentHeader& h) {
  const std::string heading = BoxedLineHook(std::string("Není splněna podmínka pro penalizaci"_kam));
  const std::string nbsp = "\xFE";
  std::string reason;
  const std::string tag = common::DifferenceTag(InvoicedAmount(h), InvoicePaidAmount(h));
  if (tag != "U " && tag != "u+") {
    reason = std::string("Faktura není ještě uhrazena !"_kam);
  } else if (h.DENPENAL > 0) {
    reason = std::string("K této faktuře už byla vystavena penalizační faktura číslo"_kam) + nbsp + "[\x01" +
             common::TrimText(h.CISPENFA.view()) + "\x01]" + nbsp + "!";
  } else if (PenaltyInterest(h.DATUHRAD, h.DENSPLAT, double(h.FAKTUKCS), double(h.PENALEPR)) < 1.00) {
    // Interest of exactly 1.00 is accepted. PENALEPR is passed as it stands, because
    // PenaltyInterest itself replaces a zero rate by the default.
    reason = std::string("Hodnota vytvořené penalizační faktury by byla menší než 1.00"_kam) + nbsp +
             common::CurrencyPrefix();
  }
  if (!reason.empty()) return {true, heading + reason};
  if (h.TYPFAKT == 1)
    return {false, heading + std::string("Penalizační fakturu nelze penalizovat, bude vybrána pouze pro tisk"_kam)};
  return {};
}

// Customer number 123 with IČ 456789 gives "000123" + "00456789", the 14 characters that
// JoinsRunDocument compares.
std::string InvoiceGroupKey(const TTradeDocumentHeader& h) {
  return ZeroFilledLeft(h.CISLODBE.view(), 6) + ZeroFilledLeft(h.ICOODBER.view(), 8);
}

bool JoinsRunDocument(std::string_view group, std::string_view key) {
  constexpr size_t kGroupWidth = 14;
  if (key.size() < kGroupWidth || key.substr(0, kGroupWidth) != group) return false;
  return group != std::string(kGroupWidth, '0');
}

void PrepareRunDocumentHeader(const TTradeDocumentHeader& invoice, TTradeDocumentHeader& h, uint8_t mode) {
  // The whole invoice is copied first, so whatever is not reset below, such as the customer's
  // data, carries over. A field that describes the payment, printing or identity of one invoice
  // needs its own reset here.
  h = invoice;
  h.CISPENFA = "";
  h.DENPENAL = 0;
  h.FORMAUHR = 0;
  h.LIKVI143 = 0;
  h.DATUZ143 = 0;
  h.CISUZ143 = 0;
  h.DATUZ147 = 0;
  h.CISUZ147 = 0;
  h.DATUHRAD = 0;
  h.UHRADKCS = 0.0;
  h.DATUPOMI = 0;
  h.PRIRAZKA = 0.0;
  h.UZAV_DPH = 0;
  h.PENALEPR = 0.0;
  h.DPH_05PR = 0.0;
  h.DPH_23PR = 0.0;
  h.SKLADOVAFA = 0;
  h.CISLCENIKU = 0;
  h.ZBYTEKRADO = 0;
  h.DENTISKU = 0;
  h.DENXPORT = 0;
  h.ID = 0;
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  h.KODBANKY = codelists::NormalizeBankCode(ins.KodBanky.view());
  h.UCTBANKY = codelists::FormatBankAccountNumber(ins.UcetDoda.view(), false);
  const int32_t today = common::WorkingDate();
  h.DENODESL = today;
  h.DENPOVIN = today;
  h.DENSPLAT = today + ins.PocDnuSplatPenalFak;
  h.DATVY143 = today;
  h.ZPUSDOPR = std::string("Poštou"_kam);
  if (mode != 1) {
    h.VARSYMB = invoice.CISLOFA;
    h.KONSTSYM = "   0";
    h.CISOBJ = std::string(16, ' ');
    h.TEXTFAKT = std::string(19, ' ');
  }
}

void ApplyPenaltyHeaderTexts(TTradeDocumentHeader& h) {
  // PENFACIS copies the current CISLOFA, so the new number must already be in the header; before
  // that CISLOFA still holds the number of the copied invoice.
  h.PENFACIS = h.CISLOFA;
  h.KONSTSYM = "  58";
  h.CISOBJ = std::string("Úrok z prodlení "_kam);
  h.TEXTFAKT = std::string("Úrok z prodlení    "_kam);
  h.TYPFAKT = 1;
}

void BuildPenaltyLine(const TTradeDocumentHeader& invoice, invoices::TDocumentLine& line) {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  const double rate = InvoicePenaltyRate(invoice);
  line.PRIZNAK = 3;
  line.PENALIFA = invoice.CISLOFA.view();
  line.FAKTMNOZ = double(int64_t(invoice.DATUHRAD) - invoice.DENSPLAT);
  const double daily = PenaltyInterest(2, 1, double(invoice.FAKTUKCS), rate);
  line.JEDNCENA = daily;
  line.UPRJCENA = daily;
  line.KCS = double(line.UPRJCENA) * double(line.FAKTMNOZ);
  char percent[32];
  std::snprintf(percent, sizeof percent, "%5.3f%%", rate);
  line.TEXRADKU = std::string(percent) + std::string(" - úrok z prodlení "_kam);
  char total[32];
  std::snprintf(total, sizeof total, "%12.2f", double(invoice.FAKTUKCS));
  line.DOPLUDAJ = std::string("k faktuře č."_kam) + common::TrimText(invoice.VARSYMB.view()) + " za " +
                  common::TrimText(total) + std::string(" splatné "_kam) + LongDate(invoice.DENSPLAT) +
                  std::string(" uhrazené "_kam) + LongDate(invoice.DATUHRAD);
  line.JEDNOTKA = std::string("dnů "_kam);
  line.VYKON = ins.VykonPenale.view();
  line.ZAVSTRED = ins.StrediskoPenale.view();
  line.SUAU = ins.SuAuPenale.view();
  line.CISLOPOL = "     0";
  line.JKPOV = std::string(12, ' ');
  line.ZAKAZKA = "   0";
  line.STROJ = "   0";
  line.POZSTAJ = "    0";
  line.SKLPOLOZ = "          0";
  line.JAKOST = "0";
  line.ODBCESTA = "0";
}

}  // namespace orb::trade
