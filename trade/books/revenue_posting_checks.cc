/*
 * Decides whether the posting and the dates of an issued invoice allow it to be saved.
 * CheckIssuedInvoicePosting stops at the first failure and returns its line, field and message,
 * which CheckIssuedInvoiceBeforePosting shows and passes on to the caller. The check also changes
 * the document: it sets LIKVI143 and right-aligns the codes on the lines, and these changes stay
 * even when it fails.
 */
#include "trade/books/revenue_posting_checks.h"

#include <cmath>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/normalisers.h"
#include "invoices/core/document_dates.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "trade/core/document_header.h"
#include "common/num_picture.h"
#include "common/number_text.h"

namespace orb::trade {

namespace {

// A code made only of zeros counts as missing, like an empty one.
bool Blank(std::string_view t) { return common::IsBlankOrZero(common::TrimText(t)); }

template <size_t N>
void RightAlign(TStr<N>& field) {
  field = common::RightAlignNumber(common::TrimText(field.view()), int(N));
}

}  // namespace

// With the setting at 1 an amount of 0.005 counts as carried, otherwise it does not; 0.01 counts
// either way. The sign is ignored, so negative amounts count too.
bool PostingAmountCarried(double amount) {
  if (shell::GlobalNumber("FGlobal", "NulovaTrzba_RadkuFa") == 1) return std::fabs(amount) >= 0.00001;
  return std::fabs(amount) > 0.0095;
}

TRevenuePostingCheck CheckIssuedInvoicePosting(invoices::TOpenTradeDocument& doc, uint8_t moduleCode,
                                               bool fromPostingForm, bool existingInvoice) {
  TRevenuePostingCheck c;
  const shell::TInstallationRecord& ir = shell::InstallationRecord();
  // These modules, and the setting on the next line, pass before the document is touched, so
  // neither the mark nor the codes change.
  if (moduleCode == kModuleCashSales || moduleCode == kModuleOffers || moduleCode == kModuleCosting) return c;
  if (ir.ZakazKontrolyUctovani != 0) return c;
  TTradeDocumentHeader& h = HeaderOf(doc.Header);
  // A header failure (line 0) returns to the header's customer account
  // (field -1) or to the amount of line 1.
  auto fail = [&c](int line, int column, std::string message) {
    c.ok = false;
    c.line = line;
    c.field = column < 0 ? -1 : PostingLineFieldNumber(line > 0 ? line : 1, column);
    c.message = std::move(message);
    return c;
  };
  // The posting module always needs the customer account; the issued invoices need it only when
  // AutUctovatVystFakt is set.
  if (moduleCode == kModuleRevenuePosting || (moduleCode == kModuleIssuedInvoices && ir.AutUctovatVystFakt != 0)) {
    if (Blank(h.SUAUODBE.view())) return fail(0, -1, std::string("Údaj <\x01SuAu\x01> odběratele je povinný !"_kam));
  }
  h.LIKVI143 = PostingAmountCarried(double(doc.Lines[0].KCS)) ? 1 : 0;
  // Runs over the whole line buffer, so an amount beyond POCRADK needs an account as well.
  for (int n = 1; n <= invoices::kMaxDocumentLines; ++n) {
    invoices::TDocumentLine& l = doc.Lines[size_t(n - 1)];
    RightAlign(l.ZAKAZKA);
    RightAlign(l.POZSTAJ);
    RightAlign(l.STROJ);
    RightAlign(l.ZAVSTRED);
    RightAlign(l.VYKON);
    if (PostingAmountCarried(double(l.KCS))) {
      if (Blank(l.SUAU.view())) return fail(n, rpAccount, std::string("  Chybí ÚČET ! "_kam));
      // The checks are on here (step 1 passed every document otherwise).
      if (codelists::IsProfitLossAccount(codelists::NormalizeAccount(l.SUAU.view()))) {
        if (ir.PovinyStred != 0 && Blank(l.ZAVSTRED.view()))
          return fail(n, rpCentre, codelists::MissingDimensionText(3));
        if (ir.PovinyVykon != 0 && Blank(l.VYKON.view()))
          return fail(n, rpPerformance, codelists::MissingDimensionText(4));
      }
    } else if (fromPostingForm && existingInvoice && h.TYPFAKT == 0 && n <= h.POCRADK) {
      // A line brought from the trade documents must keep its amount.
      return fail(n, rpAmount, std::string("Chybí zaúčtovávaná částka."_kam));
    }
  }
  // Compared last, so a missing account or amount on a line is reported before the difference it
  // may cause.
  const double difference = invoices::InvoiceHeaderLineDifference(doc);
  if (difference != 0) {
    return fail(0, rpAmount,
                std::string("Částka není správně zaúčtována"_kam) + ". " +
                    std::string("Rozdíl mezi součtem za řádky a hlavičkou dokladu je ["_kam) + "\x01" +
                    common::TrimText(common::FormatNumberPicture("##########.##", difference)) + "\x01" + "].");
  }
  return c;
}

bool CheckIssuedInvoiceBeforePosting(invoices::TOpenTradeDocument& doc, int& field, bool fromPostingForm, int& line,
                                     bool existingInvoice) {
  const TRevenuePostingCheck c = CheckIssuedInvoicePosting(doc, doc.ModuleCode, fromPostingForm, existingInvoice);
  if (c.ok) return true;
  // Field and line are written only on failure; on success the caller's values stay.
  field = c.field;
  line = c.line;
  WarningHook(BoxedLineHook(std::string("Doklad nelze uložit"_kam)) + c.message);
  return false;
}

bool CheckIssuedInvoiceDates(invoices::TOpenTradeDocument& doc, uint8_t moduleCode) {
  // Cash sales are included here although the posting check lets them pass.
  if (moduleCode != kModuleIssuedInvoices && moduleCode != kModuleRevenuePosting && moduleCode != kModuleCashSales)
    return true;
  if (shell::InstallationRecord().KontrolaObdobiFA == 0) return true;
  const TTradeDocumentHeader& h = HeaderOf(doc.Header);
  return invoices::CheckDocumentDates(h.OBDOBI.view(), h.DENODESL, h.DENPOVIN, true, 0);
}

}  // namespace orb::trade
