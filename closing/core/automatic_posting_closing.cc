// Closing inputs of posting forms: the balances of the level-17 ledger
// records an input selects go into the opening-state linking file of the
// first period of the next fiscal year, optionally onto other accounts and
// shifted dimension values.
#include <cctype>
#include <cmath>

#include "base/kamenicky.h"
#include "closing/core/automatic_posting.h"
#include "closing/core/period_closing.h"
#include "closing/core/posting_bases.h"
#include "closing/core/posting_conditions.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/normalisers.h"
#include "records/ledger/general_ledger.h"
#include "ledger/core/link_files.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::closing {
namespace {

std::string S(std::string_view kam) { return std::string(kam); }

// The number the leading digits form, after leading blanks, at most width.
long LeadingNumber(std::string_view text, size_t width) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // Only digits count towards width, not the blanks before them. Reading stops at the first other
  // character, so "100-199" gives 100, and "A12" gives 0, which ShiftDimensionValue takes as no
  // number.
  long n = 0;
  for (size_t k = 0; i < text.size() && k < width && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i, ++k)
    n = n * 10 + (text[i] - '0');
  return n;
}

std::string RightAligned(std::string_view text, size_t width) {
  // Cutting to width first keeps the blank count below from going under zero and wrapping as an
  // unsigned size.
  std::string s(text.substr(0, width));
  return std::string(width - s.size(), ' ') + s;
}

}  // namespace

void ShiftDimensionValue(std::string& value, size_t width, std::string_view fSet, std::string_view uSet) {
  // With width 5, value "  105", F set "100" and U set "300" the result is 105 - 100 + 300, stored
  // as "  305". With F "200" and U "90" it would be -5, so the value stays as it is.
  const long d = LeadingNumber(value, width), f = LeadingNumber(fSet, width), u = LeadingNumber(uSet, width);
  if (d == 0 || f == 0 || u == 0) return;
  const long shifted = d - f + u;
  if (shifted > 0) value = RightAligned(std::to_string(shifted), width);
}

// False comes only from a condition that cannot be evaluated or a record that cannot be appended.
// An input with no ledger records to read, or whose condition does not hold, ends with true and
// leaves the opening-state file untouched.
bool RunClosingInput(TFormContext& c, const TInputDefinition& D, int inputNumber) {
  recfile::TRecordFile* ledgerFile = ledger::GeneralLedger().File;
  if (ledgerFile == nullptr || recfile::KeyCount(ledgerFile, 17) <= 0) return true;
  const TPostingProtocol& p = c.Protocol;
  const std::string label = InputLabel(c, inputNumber);
  WriteDetailLine(p, "");
  if (PostingProtocolOn()) WriteProtocolBox(p, "Vstup" + label);
  WriteProtocolField(p, " I.Text      ", common::TrimText(D.ITEXT.view()));
  WriteProtocolField(p, " I.Podm      ", D.IPODM.view());
  double condition = 0;
  // This condition decides about the whole input before any ledger record is read, so it is
  // evaluated with an empty base item. The condition IPODMU further down gets the item of each
  // record.
  if (!EvaluatePlainCondition(p, c.Globals, TBaseItem{}, D.IPODM.view(), condition)) return false;
  if (!ConditionHolds(condition)) {
    WriteDetailLine(p, S("Podmínka pro provedení uzávěrky nebyla splněna ..."_kam));
    return true;
  }
  WriteProtocolField(p, "   SuauF     ", D.ISUAUF.view());
  WriteProtocolField(p, S("┌─ SuAu1xU   "_kam), D.ISUAU1XU.view());
  WriteProtocolField(p, S("└> SuAu1yU   "_kam), D.ISUAU1YU.view());
  WriteProtocolField(p, S("┌─ SuAu2xU   "_kam), D.ISUAU2XU.view());
  WriteProtocolField(p, S("└> SuAu2yU   "_kam), D.ISUAU2YU.view());
  WriteProtocolRule(p);
  WriteProtocolField(p, S(" U.Podmínka  "_kam), D.IPODMU.view());
  // The F set and the U set of each dimension, in the order of the sets.
  static constexpr std::string_view kSetNames[kFormDimensions] = {"Středisko"_kam, "Výkon"_kam,   "Zakázka"_kam,
                                                                  "Stroj"_kam,     "Pozemek"_kam, "OJ2"_kam};
  for (int d = 0; d < kFormDimensions; ++d) {
    std::string name = S(kSetNames[d]);
    // Kamenický is a single-byte encoding, so resizing in bytes pads the name to 11 characters and
    // keeps the values aligned.
    name.resize(11, ' ');
    WriteProtocolField(p, S("┌─ "_kam) + name, D.F[size_t(d)].view());
    WriteProtocolField(p, S("└> "_kam) + name, D.U[size_t(d)].view());
  }
  WriteProtocolRule(p);
  // The opening-state file of the next fiscal year's first period.
  const std::string current = common::PeriodSettings.ucetniObdobi;
  // The link file functions take no period, so the current period is switched around the opening.
  // It is put back before the result is tested, which restores it on both paths. The constant
  // above must be a copy: a reference would change with the switch and lose the period to return
  // to.
  SetCurrentPeriod(common::NextFiscalYearFirstPeriod(current));
  recfile::PRecordFile out = nullptr;
  // Only the first successful closing input creates the file; later ones append, or they would
  // lose the records already closed.
  const bool created = !AutomaticPostingFlags().ClosingFileCreated;
  const bool opened = created ? ledger::CreateAndOpenLinkFile(out, ledger::lfOpeningState)
                              : ledger::OpenLinkFile(out, ledger::lfOpeningState);
  SetCurrentPeriod(current);
  if (!opened) {
    WriteProtocolLine(p, "");
    return true;
  }
  const std::string x1 = common::TrimText(D.ISUAU1XU.view()), y1 = common::TrimText(D.ISUAU1YU.view());
  const std::string x2 = common::TrimText(D.ISUAU2XU.view()), y2 = common::TrimText(D.ISUAU2YU.view());
  bool ok = true;
  int written = 0;
  recfile::ClearKeyPosition(ledgerFile, 17);
  ledger::TLedgerRecord r;
  int32_t number = 0;
  std::string key;
  while (ok && recfile::ReadNextByKey(ledgerFile, ledger::LedgerBytes(r), 17, number, key)) {
    if (r.TYPMATSOUB != 17 || !LedgerRecordPasses(r, D.ISUAUF.view(), D.F)) continue;
    const double db = double(r.PSR_MADATI) + double(r.PS_MADATI) + double(r.MO_MADATI);
    const double cb = double(r.PSR_DAL) + double(r.PS_DAL) + double(r.MO_DAL);
    const std::string account = r.PS_UCET.str();
    // The U condition is asked for revenue, cost and natural accounts alone. Other accounts are
    // closed without it, and the same flag is later stored in field 3.
    const bool result = codelists::IsRevenueAccount(account) || codelists::IsCostAccount(account) ||
                        codelists::IsNaturalAccount(account);
    if (result && !common::TrimText(D.IPODMU.view()).empty()) {
      double u = 0;
      if (!EvaluatePlainCondition(p, c.Globals, BaseItemFromLedgerRecord(r), D.IPODMU.view(), u)) {
        ok = false;
        break;
      }
      if (!ConditionHolds(u)) continue;
    }
    double a = db - cb;
    common::RoundToHundredths(a);
    if (std::fabs(a) < 0.005 && common::IsZeroAmount(db) && common::IsZeroAmount(cb)) continue;
    // Debit and credit that cancel, such as 1500.00 against 1500.00, leave nothing to carry, so no
    // record is written and the running number does not move.
    if (std::fabs(a) < 0.005) continue;
    TBaseItem dims = BaseItemFromLedgerRecord(r);
    std::string values[kFormDimensions];
    static constexpr size_t kWidths[kFormDimensions] = {5, 4, 4, 4, 5, 6};
    for (int d = 0; d < kFormDimensions; ++d) {
      values[d] = BaseItemDimension(dims, d);
      const std::string_view f = D.F[size_t(d)].view(), u = D.U[size_t(d)].view();
      if (!common::TrimText(f).empty() && !common::TrimText(u).empty())
        ShiftDimensionValue(values[d], kWidths[d], f, u);
    }
    // Both pairs are compared with the ledger account, never with a target already replaced, so
    // they do not chain. With 710100 to 701100 and 701100 to 702100, account 710100 ends at
    // 701100. If both pairs name the same account, the second wins.
    std::string target = account;
    if (!x1.empty() && !y1.empty() && account == codelists::NormalizeAccount(x1))
      target = codelists::NormalizeAccount(y1);
    if (!x2.empty() && !y2.empty() && account == codelists::NormalizeAccount(x2))
      target = codelists::NormalizeAccount(y2);
    ledger::TLinkRecord l;
    ledger::ClearLinkRecord(l);
    l.DATUM = common::WorkingDate();
    // The record lies in the next year's file but carries the number of the period being closed.
    l.OBDOBI = uint16_t(common::PeriodNumber(current));
    l.DENSPLAT = 0;
    l.KUSY = 0.0;
    l.MNOZSTVI = 0.0;
    // The balance goes to one side as a positive amount: debit 1500.00 and credit 2000.00 give a =
    // -500.00, so MD is 0 and DAL is 500.00.
    l.MD = a > 0 ? a : 0.0;
    l.DAL = a > 0 ? 0.0 : -a;
    ledger::SetLinkRecordField(l, 1, target);
    ledger::SetLinkRecordField(l, 2, account);
    ledger::SetLinkRecordField(l, 3, result ? "ANO" : "---");
    // The number starts at 1 for each input, since written counts only this call and is raised
    // after a successful append.
    ledger::SetLinkRecordField(l, 4, RightAligned(std::to_string(written + 1), 6));
    std::string text = S("Uzávěrka MS-KK"_kam);
    text.resize(50, ' ');
    ledger::SetLinkRecordField(l, 15, text);
    // Field numbers follow the dimension order of kSetNames and kWidths, not the record's order.
    // The three tables must be changed together, or values land in the wrong field.
    static constexpr int kFields[kFormDimensions] = {10, 8, 6, 7, 9, 11};
    for (int d = 0; d < kFormDimensions; ++d) ledger::SetLinkRecordField(l, kFields[d], values[d]);
    if (!ledger::AppendLinkRecord(out, l)) {
      ok = false;
      break;
    }
    ++written;
  }
  recfile::ResetEngineStatus();
  if (ok) {
    WriteProtocolLine(p, S("Pro provedení uzávěrky byl spojovací soubor "_kam) +
                             (created ? S("založen nový."_kam) : S("otevřen pro přidávání vět."_kam)));
    WriteProtocolLine(p, " === " + std::to_string(written) + S(" vět uloženo do souboru : "_kam) + out->Name);
    // Set only when the whole input succeeded; it makes the next closing input open the file
    // instead of creating it.
    AutomaticPostingFlags().ClosingFileCreated = true;
  }
  WriteProtocolLine(p, "");
  ledger::CloseLinkFile(out);
  return ok;
}

}  // namespace orb::closing
