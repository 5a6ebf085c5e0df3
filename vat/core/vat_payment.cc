/*
 * Turns a stored VAT return and the payment template of the settings into a bank payment order.
 * CheckVatPayment belongs before CreateVatPaymentOrder; both go through BuildVatPaymentOrder, so
 * the order that is tested and the order that is added are filled by the same steps. HeadOf keeps
 * the two record layouts away from the rest of the code. NormalizeVatPaymentTemplate works on the
 * template alone and brings its texts to the widths the order takes.
 */
#include "vat/core/vat_payment.h"

#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "bank/core/payment_orders.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/codelists/normalisers.h"
#include "records/shell/install_record.h"
#include "vat/core/vat_return_forms.h"
#include "vat/core/vat_return_settings.h"

namespace orb::vat {

namespace {

template <size_t N>
void Put(TStr<N>& field, std::string_view text) {
  field = PaymentTemplateText(text, N);
}

struct TReturnHead {
  int year = 0;
  uint8_t period = 0;
  int32_t orderDate = 0;
  double liability = 0;
};

// The bytes are read as the layout g names, so g must match the record. The liability sits in cell
// 58 of one generation and in cell 90 of the other.
TReturnHead HeadOf(TVatGeneration g, const uint8_t* record) {
  TReturnHead h;
  if (g == TVatGeneration::Pdph) {
    const auto& r = *reinterpret_cast<const TVatReturnPdph*>(record);
    h = {r.ROK, r.MESIC, r.DAT_PRIKAZ, CellValue(r, 58)};
  } else {
    const auto& r = *reinterpret_cast<const TVatReturnDph2*>(record);
    h = {r.ROK, r.MESIC, r.DAT_PRIKAZ, CellValue(r, 90)};
  }
  return h;
}

}  // namespace

std::string PaymentTemplateText(std::string_view text, size_t width) {
  std::string out;
  // Unwanted characters go before the cut, so they use up none of the width: a code 2 followed by
  // "12345" at width 4 gives "1234". The cast keeps accented letters above 127, which a signed
  // char would show as negative.
  for (char c : text)
    if (uint8_t(c) >= 32) out += c;
  if (out.size() > width) out.resize(width);
  return out;
}

bool BuildVatPaymentOrder(TVatGeneration g, const uint8_t* record, const TVatReturnSettings& s,
                          bank::TPaymentOrderRecord& order, bool checkOnly) {
  recfile::TRecordFile* file = bank::GetPaymentOrderFile();
  if (file == nullptr) return false;
  const TReturnHead h = HeadOf(g, record);
  order = bank::TPaymentOrderRecord{};
  order.INTDOKLAD = bank::NextPaymentOrderInternalNumber(file);
  order.SOUBOR = 4;
  order.CASTKAN = h.liability;
  order.CASTKA = h.liability;
  order.CASTKAF = h.liability;
  const bank::TPaymentOrderContext& c = bank::PaymentOrderContext();
  Put(order.DOKLAD, c.DocumentNumber);
  order.DATSPLAT = c.PaymentDate;
  order.DATVYST = c.IssueDate;
  Put(order.CISUCTUV, s.CisUctuV);
  Put(order.KODBANKYV, s.KodBankyV);
  Put(order.UCETBANKY, s.UcetBanky);
  Put(order.KODBANKY, s.KodBanky);
  Put(order.VARSYMB, s.VarSymb);
  Put(order.KONSTSYMB, s.KonstSymb);
  // Right-aligned by hand: "308" becomes seven blanks and "308". The text is cut to 10 beforehand,
  // so the unsigned subtraction below cannot wrap round.
  std::string special = common::TrimText(PaymentTemplateText(s.SpecSymb, 10));
  special.insert(0, 10 - special.size(), ' ');
  order.SPECSYMB = special;
  Put(order.SUBJPLATBY, s.SubjPlatby);
  Put(order.TEXTPLATBY, s.TextPlatby);
  // The account and the invoice number may carry date letters: the
  // period's last day fills them in.
  const int32_t end = VatReturnPeriodEndDate(h.year, h.period, shell::InstallationRecord().CtvrtletniZO != 0);
  Put(order.SUAU, common::DateToText(PaymentTemplateText(s.SuAu, 6), end));
  Put(order.CISFAKT, common::DateToText(PaymentTemplateText(s.CisFakt10, 10), end));
  // Normalising comes before the check and before the return to the caller, because
  // CheckVatPayment uses this same record as its search key.
  bank::NormalizePaymentOrderRecord(order);
  recfile::ResetEngineStatus();
  int field = 0;
  if (!bank::CheckPaymentOrder(order, field)) return false;
  if (checkOnly) return true;
  return recfile::AddRecordWithKeys(file, reinterpret_cast<const uint8_t*>(&order));
}

// The message is passed without its full stop, which is added here; a caller may append a question
// after the result, as CheckVatPayment does.
std::string VatPaymentMessage(TVatGeneration g, int year, uint8_t period, std::string_view message) {
  return BoxedLineHook("Úhrada daňové povinnosti"_kam) +
         (g == TVatGeneration::Pdph ? std::string("Přiznání K DPH za : ["_kam)
                                    : std::string("Přiznání K Dph za : ["_kam)) +
         std::to_string(year) + "-" + common::IntToText2ZeroPad(period) + "]~~\x02" + std::string(message) + ".\x02";
}

// The tests run from the final to the negotiable: no liability, a refused template and an existing
// order end the matter, while a noted order date only asks the user.
bool CheckVatPayment(TVatGeneration g, const uint8_t* record, TVatReturnSettings& s) {
  const TReturnHead h = HeadOf(g, record);
  if (common::IsZeroAmount(h.liability)) {
    WarningHook(VatPaymentMessage(g, h.year, h.period, "Daňová povinnost je nulová"_kam));
    return false;
  }
  // A trial order, built but not added; it also supplies the key fields for the search below.
  bank::TPaymentOrderRecord order{};
  if (!BuildVatPaymentOrder(g, record, s, order, true)) {
    s.OpenSettingsAfterOrders = true;
    return false;
  }
  int32_t number = 0;
  const bool exists =
      recfile::FindRecordByKey(bank::GetPaymentOrderFile(), reinterpret_cast<const uint8_t*>(&order), number, 6);
  recfile::ResetEngineStatus();
  if (exists) {
    WarningHook(VatPaymentMessage(g, h.year, h.period, "Z přiznání byl už příkaz k úhradě vytvořen"_kam));
    return false;
  }
  // The date can be set although no matching order was found, for instance after the order was
  // deleted, so the user decides.
  if (h.orderDate != 0 &&
      !WarningQuestionHook(VatPaymentMessage(g, h.year, h.period, "Datum vytvoření příkazu k úhradě je nenulové"_kam) +
                           std::string("~~Pokračovat v akci?"_kam)))
    return false;
  return true;
}

bool CreateVatPaymentOrder(TVatGeneration g, uint8_t* record, int32_t number, recfile::TRecordFile* returns,
                           const TVatReturnSettings& s) {
  bank::TPaymentOrderRecord order{};
  if (!BuildVatPaymentOrder(g, record, s, order, false)) return false;
  // Only a return whose order was added notes the day of the order.
  const size_t length = g == TVatGeneration::Pdph ? kVatReturnPdphLength : kVatReturnDph2Length;
  // The image from before the date is changed; the update takes both the old and the new bytes.
  // With no returns file given, the date changes only in the caller's buffer.
  std::vector<uint8_t> old(record, record + length);
  if (g == TVatGeneration::Pdph) reinterpret_cast<TVatReturnPdph*>(record)->DAT_PRIKAZ = common::WorkingDate();
  else reinterpret_cast<TVatReturnDph2*>(record)->DAT_PRIKAZ = common::WorkingDate();
  if (returns != nullptr) recfile::UpdateRecord(returns, old.data(), record, number);
  return true;
}

}  // namespace orb::vat

namespace orb::vat {

void NormalizeVatPaymentTemplate(TVatReturnSettings& s) {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  // The installation's values are filled in before the formatting below, so they are normalised
  // like typed ones.
  if (common::IsBlankOrZero(s.CisUctuV)) s.CisUctuV = common::TrimText(ins.CisUctuVrub.view());
  if (common::IsBlankOrZero(s.KodBankyV)) s.KodBankyV = common::TrimText(ins.KodBankyVrub.view());
  s.CisUctuV = codelists::FormatBankAccountNumber(s.CisUctuV, true);
  s.UcetBanky = codelists::FormatBankAccountNumber(s.UcetBanky, true);
  s.KodBankyV = codelists::NormalizeBankCode(s.KodBankyV);
  s.KodBanky = codelists::NormalizeBankCode(s.KodBanky);
  auto symbol = [](std::string& v, int width) {
    v = common::RightAlignNumberOrZero(common::IsBlankOrZero(v) ? std::string_view("0") : std::string_view(v), width);
  };
  symbol(s.VarSymb, 10);
  symbol(s.KonstSymb, 4);
  symbol(s.SpecSymb, 10);
  // The resize both pads and cuts: 12 characters gain 28 blanks, 45 lose the last 5.
  s.SubjPlatby.resize(40, ' ');
  s.TextPlatby.resize(40, ' ');
  // Trimmed and cut first, so that the padding count stays between 0 and 10: "DPH1" becomes six
  // blanks and "DPH1".
  std::string invoice = common::TrimText(s.CisFakt10);
  if (invoice.size() > 10) invoice.resize(10);
  s.CisFakt10 = std::string(10 - invoice.size(), ' ') + invoice;
  s.SuAu = codelists::NormalizeAccount(s.SuAu);
}

}  // namespace orb::vat
