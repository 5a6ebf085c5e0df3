/*
 * Prepares the exchange-rate difference of a statement line and judges it before it is saved.
 * ComputeExchangeRateDifference copies rates and amounts into a record with signs evened out and
 * lets ComputeExchangeDifferenceCore work out the result, which the transfer and
 * MicroSaldoBankLineDifference use. CheckExchangeDifferenceForSave tests such a record in a fixed
 * order and may ask about the rate and change the record. ExchangeSaveCheckMessage then turns its
 * answer into a text and a field.
 */
#include "bank/core/exchange_differences.h"

#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::bank {

namespace {

// Rates carry eight decimals: the tolerance band is compared at that
// precision, so a rate typed on a bound is on it.
double RoundedRate(double x) { return std::round(x * 1e8) / 1e8; }

// Gives 1 to adjust the valuation and 0 to keep it. A first refusal brings a stronger warning with
// the same question, so it takes two refusals to keep the rate.
uint8_t AskRateTolerance(double k1, double k2, double percent) {
  const std::string title = std::string("Rozdíl kurzů > "_kam) + common::RealToDecimalText(percent, 2, 0) + "%";
  const std::string rates = std::string("Kurz při vystavení faktury : ["_kam) + common::RealToDecimalText(k1, 2, 8) +
                            "]\n" + std::string("Kurz při úhradě faktury    : ["_kam) +
                            common::RealToDecimalText(k2, 2, 8) + "]";
  const std::string question = std::string("Chcete upravit ocenění úhrady faktury?"_kam);
  if (QuestionHook(BoxedLineHook(title) + rates + "\n\n" + HighlightedLineHook(question))) return 1;
  const std::string warning =
      std::string("Faktura byla oceněna kurzem, který se liší od kurzu použitého při úhradě faktury. "_kam) + "\n\n" +
      HighlightedLineHook(std::string(
          "Jestliže byla pro úhradu použita jiná měna a nebude ocenění opraveno, bude kurzový rozdíl zaúčtován v nesprávné výši."_kam)) +
      "\n\n" + question;
  return WarningQuestionHook(BoxedLineHook(title) + warning) ? 1 : 0;
}

}  // namespace

// The dialog is a screen: the bank module's start-up stores
// RunExchangeDifferenceDialog (bank_init.cc); without it nothing is accepted.
THook<bool(std::string_view, std::string_view, uint8_t, uint8_t, TExchangeDifferenceRecord&, TExchangePosting&)>
    ComputeExchangeRateDifferences{[](std::string_view, std::string_view, uint8_t, uint8_t, TExchangeDifferenceRecord&,
                                      TExchangePosting&) { return false; }};

double ExchangeRateTolerance() { return double(shell::InstallationRecord().RateTolerance); }

void ComputeExchangeRateDifference(TExchangeDifferenceRecord& r, const TBankDocumentHeader& header,
                                   const TBankDocumentLine& line) {
  // Cleared first, so a line with a zero rate or amount returns an empty record and nothing left
  // from an earlier line.
  r = TExchangeDifferenceRecord{};
  if (common::IsZeroReal(double(line.KURZMENY1)) || common::IsZeroReal(double(line.KURZMENY2)) ||
      common::IsZeroAmount(double(line.CASTKACM)))
    return;
  r.Side = line.STRANA;
  r.SeparatelyValued = line.TRETIKURZ != 0;
  r.K1 = double(line.KURZMENY1);
  r.K2 = double(line.KURZMENY2);
  // A foreign-currency statement has one rate for all its lines and passes no paid amount;
  // otherwise the line's own rate and its amount in CASTKA are used.
  if (header.CIZIMENA) {
    r.SourceKind = 1;
    r.K3 = double(header.KURZMENY);
    r.UB = 0;
  } else {
    r.SourceKind = 0;
    r.K3 = double(line.KURZMENY3);
    r.UB = double(line.CASTKA);
  }
  r.CM1 = double(line.HODNMENY1);
  r.CM2 = double(line.HODNMENY2);
  r.CM3 = double(line.CASTKACM);
  // Lines paying out are stored negative; turned round here, -100 enters the computation as 100
  // and Side alone keeps the direction.
  if (r.Side == 1) {
    r.CM1 = -r.CM1;
    r.CM2 = -r.CM2;
    r.CM3 = -r.CM3;
    r.UB = -r.UB;
  }
  ComputeExchangeDifferenceCore(r);
}

receivables::TMicroSaldoExchangeDifference MicroSaldoBankLineDifference(const TBankDocumentHeader& header,
                                                                        const TBankDocumentLine& line) {
  TExchangeDifferenceRecord r;
  ComputeExchangeRateDifference(r, header, line);
  return {r.Side, r.Result, r.KR};
}

bool RateWithinTolerance(double k1, double k2, double percent) {
  // Without an invoice rate there is nothing to compare with, so no question is raised.
  if (common::IsZeroReal(k1)) return true;
  const double low = RoundedRate(k1 * (1 - percent / 100)), high = RoundedRate(k1 * (1 + percent / 100));
  const double k = RoundedRate(k2);
  // The bounds themselves are outside: for 25 and 10 percent the band is 22.5 to 27.5, so 27.49
  // passes and 27.5 does not. Unrounded, the upper bound could come out a hair above 27.5 and let
  // it in.
  return low < k && k < high;
}

TExchangeSaveCheck CheckExchangeDifferenceForSave(TExchangeDifferenceRecord& r, double tolerancePercent) {
  // A difference of exactly 1.00 passes, the small addition absorbing binary remainders. A zero K2
  // is let through here so that it gets its own answer on the next line.
  if (std::fabs(r.C3 - r.UB) > 1.00 + 1e-9 && r.K2 > 0) return escTooLargeValuationDifference;
  if (common::IsZeroReal(r.K2)) return escZeroRate;
  if (common::IsZeroAmount(r.CM2)) return escZeroAmount;
  // Kind 2 is accepted without the tolerance question or the size test;
  // ComputeExchangeRateDifference sets only 0 and 1.
  if (r.SourceKind == 2) return escAccepted;
  if (!RateWithinTolerance(r.K1, r.K2, tolerancePercent)) {
    const uint8_t answer = AskRateTolerance(r.K1, r.K2, tolerancePercent);
    if (answer == 1) {
      // The valuation is emptied and the record computed again, so that its results match the
      // cleared rate. The caller's record is changed, and escAdjust sends the user back to enter a
      // new rate.
      r.K2 = r.CM2 = r.C2 = 0;
      r.SeparatelyValued = true;
      ComputeExchangeDifferenceCore(r);
      return escAdjust;
    }
    if (answer == 2) return escCancelled;
  }
  // Absolute values are compared, so a loss is held to the same limit as a gain.
  if (std::fabs(r.KR) > std::fabs(r.C3)) return escDifferenceOverPayment;
  return escAccepted;
}

std::string ExchangeSaveCheckMessage(TExchangeSaveCheck check, const TExchangeDifferenceRecord& r, int& field) {
  // -1 means that no field is singled out; 3 goes with the rate and 4 with the amount. escAdjust
  // gives a field with an empty text, so an empty message alone does not mean acceptance.
  field = -1;
  switch (check) {
    case escTooLargeValuationDifference:
      return std::string(
          std::string("Rozdíl mezi uhrazenou částkou a oceněním úhrady podle platného kurzu je větší než 1.00"_kam));
    case escZeroRate: field = 3; return std::string("Kurz pro ocenění úhrady faktury nesmí být nulový."_kam);
    case escZeroAmount: field = 4; return std::string("Hodnota pro ocenění úhrady faktury nesmí být nulová."_kam);
    case escAdjust: field = 3; return "";
    case escDifferenceOverPayment:
      field = 4;
      return HighlightedLineHook(std::string("Příliš velký kurzový rozdíl."_kam)) + " " +
             common::RealToDecimalText(r.KR, 1, 2) + "\xFF>\xFF" + common::RealToDecimalText(r.C3, 1, 2) + "\n" +
             std::string("Kurzový rozdíl je větší, než uhrazená částka přepočtená do účetní měny."_kam);
    default: return "";
  }
}

}  // namespace orb::bank
