/*
 * Runs the checks of an accounting document in a fixed order and stops at the first failure, which
 * names the screen, field and line to return to. Currency and amount checks come first, then the
 * header account, then each posted line, and last the dates and the two questions put through the
 * ask callback. A default-constructed result means the document passed.
 */
#include "ledger/documents/document_validation.h"

#include <string>

#include "base/kamenicky.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/dimension_texts.h"
#include "ledger/documents/document_vat.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/enum_names.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

TDocumentCheck Fail(std::string message, TCheckScreen screen, int field, int line = 0) {
  TDocumentCheck c;
  c.ok = false;
  c.title = std::string("Chyba"_kam);
  c.message = std::move(message);
  c.screen = screen;
  c.field = field;
  c.line = line;
  return c;
}

TDocumentCheck Refused() {
  TDocumentCheck c;
  c.ok = false;
  return c;
}

}  // namespace

// A field counts as blank when it is blank or zero: the normalised header
// and lines, all the checks see, hold an empty code as "    0" and an empty
// account as "000000".
TDocumentCheck ValidateDocument(const TAccountingDocumentHeader& h, const TDocumentLines& lines,
                                std::string_view period, const TSaveQuestion& ask) {
  const auto& ins = shell::InstallationRecord();
  if (h.FAKTVRADKU && HasDocumentCurrency(h)) {
    TDocumentCheck c = Fail(std::string("Číslo faktury v řádku dokladu lze použít pouze pro tuzemské doklady."_kam),
                            TCheckScreen::None, -1);
    c.title = std::string("Cizí měna"_kam);
    return c;
  }
  if (h.CIZIMENA) {
    if (common::IsZeroReal(h.KURZMENY3)) {
      TDocumentCheck c = Fail(std::string("Pro současné zaúčtování cizí a účetní měny, musí být kurz nenulový. \n"
                                          "Pokud chcete účtovat pouze v účetní měně, zadejte kurz 1.00."_kam),
                              TCheckScreen::Header, 8);
      c.title = std::string("Hodnota kurzu je nulová !"_kam);
      return c;
    }
    // Reached only with a nonzero rate. This failure carries no text; exchangeTable marks it
    // instead.
    if (common::IsBlankOrZero(h.KRSUAUZISK.view()) || common::IsBlankOrZero(h.KRSUAUZTRA.view())) {
      TDocumentCheck c = Fail("", TCheckScreen::Header, 8);
      c.title.clear();
      c.exchangeTable = true;
      return c;
    }
  }
  // An amount on either side is enough; the check fails only when both are zero.
  if (common::IsZeroAmount(h.KC_MADATI) && common::IsZeroAmount(h.KC_DAL))
    return Fail(std::string("Chybí částka k zaúčtování !"_kam), TCheckScreen::Header, 10);
  // The switch ends the checks with a pass here, so the currency and amount checks above still
  // apply, while accounts, dates and both questions are skipped.
  if (ins.ZakazKontrolyUctovani) return {};
  if (common::IsBlankOrZero(h.SUAUR.view())) return Fail(std::string("  Chybí ÚČET ! "_kam), TCheckScreen::Header, 7);
  const bool noInvoice = common::IsBlankOrZero(h.CISLOFA.view());
  if (ins.InsSaldo && codelists::IsSaldokontoAccount(h.SUAUR.view()) && noInvoice)
    return Fail(std::string("Chybí číslo faktury !"_kam), TCheckScreen::Header, 4);
  if (!noInvoice && h.DATSPLAT == 0)
    return Fail(std::string("Chybí datum splatnosti nebo úhrady !"_kam), TCheckScreen::Header, 5);
  // Either mandatory dimension bars a profit/loss account from the header, because the dimension
  // checks below look only at the lines.
  if ((ins.PovinyVykon || ins.PovinyStred) && codelists::IsProfitLossAccount(h.SUAUR.view()))
    return Fail("<" + h.SUAUR.str() + ">\n" + std::string("Účet nesmí být výsledkový"_kam), TCheckScreen::Header, 7);
  for (int n = 1; n <= kMaxDocumentLines; ++n) {
    const TAccountingDocumentLine& l = lines[size_t(n - 1)];
    // A line without an amount is skipped, not treated as the end, so gaps are allowed and its
    // account is not checked.
    if (double(l.CASTKA) == 0) continue;
    const std::string_view account = l.SUAUS.view();
    if (common::IsBlankOrZero(account)) return Fail(std::string("  Chybí ÚČET ! "_kam), TCheckScreen::Lines, 0, n);
    const bool profitLoss = codelists::IsProfitLossAccount(account);
    if (n == 1 && !common::RealsEqual(h.KURZMENY1, h.KURZMENY3) && profitLoss)
      return Fail(std::string("Při automatickém zaúčtování kurzových rozdílů musí být v prvním řádku dokladu "
                              "použit saldokontní účet."_kam),
                  TCheckScreen::Lines, 0, n);
    // The line's own invoice number can replace the header's. When both are blank, the error
    // points to the header field, not to the line.
    if (ins.InsSaldo && codelists::IsSaldokontoAccount(account) && noInvoice &&
        common::IsBlankOrZero(l.RCISLOFA.view()))
      return Fail(std::string("Chybí číslo faktury !"_kam), TCheckScreen::Header, 4);
    if (common::IsDoubleEntry() && profitLoss) {
      if (ins.PovinyVykon && common::IsBlankOrZero(l.VYKON.view()))
        return Fail(codelists::MissingDimensionText(4), TCheckScreen::Lines, 6, n);
      if (ins.PovinyStred && common::IsBlankOrZero(l.ZAVSTRED.view()))
        return Fail(codelists::MissingDimensionText(3), TCheckScreen::Lines, 5, n);
    }
  }
  if (!CheckAccountingDocumentDates(period, h.DATVYST, h.DATUSKUTZP)) return Refused();
  // The question is asked only when something remains unposted; a yes goes on to the VAT check.
  if (!common::IsZeroAmount(RemainingAmount(h, lines)) &&
      !ask("Částka není správně zaúčtována"_kam, "Uložit doklad na disk?"_kam))
    return Refused();
  // A nonzero KURZMENY1 skips the VAT comparison altogether.
  if (common::IsZeroReal(h.KURZMENY1) && VatCheckDifference(h) != 0 &&
      !ask("Kontrola zaúčtování DPH"_kam,
           "V dokladu zjištěn rozdíl mezi tabulkou DPH a zúčtováním.\nUložit doklad na disk?"_kam))
    return Refused();
  return {};
}

}  // namespace orb::ledger
