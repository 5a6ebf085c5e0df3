/*
 * Turns an analytic level into the pieces the statements need: the group part of a ledger key, its
 * heading and names, the test of a record against the listing conditions and the state of an order
 * group. The table kParts ties these together, since headings and names cut the group key by its
 * widths. Several functions take the level from CurrentMonthType and others as an argument, and
 * the two must agree within one walk. The period, the company-number range and the ledger buffer
 * are shared state that some functions here change or read.
 */
#include "ledger/reports/result_statement_levels.h"

#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/machines.h"
#include "codelists/core/oj2_units.h"
#include "codelists/core/orders.h"
#include "codelists/core/performances.h"
#include "codelists/core/plots.h"
#include "ledger/core/document_services.h"
#include "ledger/core/ledger_posting.h"
#include "records/ledger/link_record.h"
#include "print/core/variables_file.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/periods.h"
#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

// The parts of a group key in key order: which part and its width.
struct TGroupPart {
  TKeyPart part;
  uint8_t width;
};
// The first count entries of parts are in use, in the order in which their codes stand in the
// group key.
struct TLevelParts {
  uint8_t count;
  TGroupPart parts[6];
};
// Indexed by the level itself, so entry 0 is a filler and level 1, the whole company, has no
// parts. The order and widths must match the ledger key of the level: level 9 is 5 + 4 + 4 = 13
// characters of group key. A wrong width would shift each code after it in the headings.
constexpr TLevelParts kParts[kLedgerLevels + 1] = {
    {0, {}},
    {0, {}},
    {1, {{kpCostCentre, 5}}},
    {2, {{kpCostCentre, 5}, {kpPerformance, 4}}},
    {1, {{kpPerformance, 4}}},
    {1, {{kpOrder, 4}}},
    {1, {{kpMachine, 4}}},
    {1, {{kpPlot, 5}}},
    {2, {{kpCostCentre, 5}, {kpMachine, 4}}},
    {3, {{kpCostCentre, 5}, {kpPerformance, 4}, {kpMachine, 4}}},
    {2, {{kpCostCentre, 5}, {kpOrder, 4}}},
    {3, {{kpCostCentre, 5}, {kpPerformance, 4}, {kpOrder, 4}}},
    {2, {{kpCostCentre, 5}, {kpPlot, 5}}},
    {3, {{kpCostCentre, 5}, {kpPlot, 5}, {kpPerformance, 4}}},
    {1, {{kpPlant, 2}}},
    {1, {{kpOj2, 6}}},
    {1, {{kpGroup, 1}}},
    {0, {}},  // the complete key has no heading
};

bool ValidLevel(int level) { return level >= 1 && level <= kLedgerLevels; }

// The dimension level (3..8 of the dimension texts) of a part, for its
// caption: cost centre 3, performance 4, order 5, machine 6, plot 7, OJ2 8.
std::string PartCaption(TKeyPart part) {
  // These are caption numbers as GetCaptionByNumber takes them, not ledger levels: the order is
  // caption 6 here but level 5 in kParts.
  switch (part) {
    case kpCostCentre: return GetCaptionByNumber(3);
    case kpPerformance: return GetCaptionByNumber(4);
    case kpOrder: return GetCaptionByNumber(6);
    case kpMachine: return GetCaptionByNumber(9);
    case kpPlot: return GetCaptionByNumber(12);
    case kpOj2: return GetCaptionByNumber(15);
    case kpPlant: return GetCaptionByNumber(1);
    case kpGroup: return GetCaptionByNumber(2);
  }
  return {};
}

// An order's name is joined with its description, and a centre group has no name at all. With
// trimmed false the name keeps its padding.
std::string PartName(TKeyPart part, std::string_view code, bool trimmed) {
  std::string name;
  switch (part) {
    case kpCostCentre: name = codelists::GetCostCentreName(code); break;
    case kpPerformance: name = codelists::GetPerformanceName(code); break;
    case kpOrder:
      name = codelists::GetOrderName(code) + " " + common::TrimText(codelists::GetOrderDescription(code));
      break;
    case kpMachine: name = codelists::GetMachineName(code); break;
    case kpPlot: name = codelists::GetPlotName(code); break;
    case kpOj2: name = codelists::GetOj2Name(code); break;
    case kpPlant: name = DocumentServices.GetPlantName(code); break;
    case kpGroup: return {};
  }
  return trimmed ? common::TrimText(name) : name;
}

// Plant and centre group have no field of their own and give an empty view;
// RecordPassesListingConditions cuts them from the cost centre. The view points into the record
// and changes with it.
std::string_view RecordPart(const TLedgerRecord& r, TKeyPart part) {
  switch (part) {
    case kpCostCentre: return r.XZAVSTRED.view();
    case kpPerformance: return r.XVYKON.view();
    case kpOrder: return r.XZAKAZ.view();
    case kpMachine: return r.XSTROJ.view();
    case kpPlot: return r.XPOZEM.view();
    case kpOj2: return r.XOJ2.view();
    default: return {};
  }
}

// The whole number of a trimmed code; 0 when it is not a number.
long CodeValue(std::string_view text) {
  const std::string t = common::TrimText(text);
  // Nine digits still fit a 32-bit long; longer codes count as 0, like blank ones and those with a
  // letter.
  if (t.empty() || t.size() > 9) return 0;
  long v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}

template <size_t N>
void AlignInPlace(TStr<N>& part) {
  part = common::RightAlignNumber(part.view(), int(N));
}

double StartMd(const TLedgerRecord& r) { return r.PSR_MADATI.ToDouble() + r.PS_MADATI.ToDouble(); }
double StartDal(const TLedgerRecord& r) { return r.PSR_DAL.ToDouble() + r.PS_DAL.ToDouble(); }

// Works on its own copy, because RoundToHundredths changes its argument.
double RoundedHundredths(double x) {
  common::RoundToHundredths(x);
  return x;
}

}  // namespace

// The period is held in two places, and both must change together or screens and file names would
// disagree. Anything after the fifth character is cut off.
void SetStationPeriod(std::string_view period) {
  const std::string p(period.substr(0, 5));
  common::PeriodSettings.ucetniObdobi = p;
  shell::Naming().UcetniObdobi = p;
}

void SetCurrentPeriodMonth(int month) {
  std::string p = common::PeriodSettings.ucetniObdobi;
  common::SetPeriodMonth(month, p);
  SetStationPeriod(p);
}

// The widths are those of kParts, so a normalized key lines up with the codes in the ledger keys.
void NormalizePostingKey(TPostingKey& key) {
  if (common::IsBlankOrZero(key.stred)) key.stred = "0";
  key.stred = common::RightAlignNumberOrZero(key.stred, 5);
  key.vykon = common::RightAlignNumberOrZero(key.vykon, 4);
  key.zakaz = common::RightAlignNumberOrZero(key.zakaz, 4);
  key.stroj = common::RightAlignNumberOrZero(key.stroj, 4);
  key.pozem = common::RightAlignNumberOrZero(key.pozem, 5);
  key.oj2 = common::RightAlignNumberOrZero(key.oj2, 6);
}

void NormalizeEightCharRange() {
  shell::TInstallationRecord& ins = Ins();
  // Equal width makes the text comparison below a numeric one: "25" would sort after "100", but
  // "00000025" sorts before "00000100".
  auto bound = [](const TStr<8>& text, char empty) {
    if (common::IsBlankOrZero(text.view())) return std::string(8, empty);
    return common::ZeroPadNumber(common::TrimText(text.view()), 8);
  };
  const std::string from = bound(ins.InsIcoOd, '0');
  std::string to = bound(ins.InsIcoDo, '9');
  if (from > to) to = from;
  ins.InsIcoOd = from;
  ins.InsIcoDo = to;
}

int LevelKeyLength(int level) { return LedgerKeyLength(level); }

std::string GroupKeyOf(std::string_view key, int level) {
  // The last seven bytes of a key are six for the account and one for the level, as the search key
  // in IsOrderGroupCompleted shows. A level out of range has length 0 and gives -7, which must not
  // reach the cast to size_t.
  const int n = LevelKeyLength(level) - 7;
  if (n <= 0) return {};
  return std::string(key.substr(0, size_t(n)));
}

std::string CurrentGroupKey(std::string_view key) { return GroupKeyOf(key, CurrentMonthType()); }

std::string CentrePageKey(std::string_view groupKey, int level) {
  // All these levels have the cost centre as their first part, so its code is the first five
  // characters.
  if (level == 2 || level == 3 || (level >= 8 && level <= 13)) return std::string(groupKey.substr(0, 5));
  if (level == 16) return std::string(groupKey);
  return {};
}

bool LevelHasOrders(int level) { return level == 5 || level == 10 || level == 11; }

std::string GetCaptionByNumber(int number) {
  std::string out;
  if (number >= 0 && number <= 15)
    print::SetVariableValue(out, print::PjVariableName(number),
                            codelists::CapitalizeFirst(codelists::GetDimensionText(number)), 0, 3);
  else print::SetVariableValue(out, "??????????", codelists::CapitalizeFirst(codelists::GetDimensionText(16)), 0, 3);
  return out;
}

std::string GetLevelCaption(int level) {
  if (level == 1) return GetCaptionByNumber(0);
  // Caption 16 lies outside the numbered captions and takes the fallback branch of
  // GetCaptionByNumber.
  if (level == 17) return GetCaptionByNumber(16);
  return GetCaptionByNumber(MonthTypeToColumn(level));
}

std::string BuildGroupHeading(std::string_view groupKey) { return BuildGroupHeadingAt(groupKey, CurrentMonthType()); }

std::string BuildGroupHeadingAt(std::string_view groupKey, int level) {
  if (level == 1) return GetCaptionByNumber(0);
  if (!ValidLevel(level) || level == 17) return {};
  const TLevelParts& l = kParts[level];
  std::string text;
  size_t at = 0;
  for (int i = 0; i < l.count; ++i) {
    const TGroupPart& p = l.parts[i];
    // A level 3 key "  123  45" is cut into "  123" and "  45". The min keeps substr from throwing
    // on a key that is too short; the parts beyond its end get an empty code.
    const std::string code(groupKey.substr(std::min(at, groupKey.size()), p.width));
    at += p.width;
    if (i > 0) text += ", ";
    text += PartCaption(p.part) + " [" + code + "] ";
    // A heading of one centre keeps the name at its full width.
    text += PartName(p.part, code, !(level == 2));
  }
  return codelists::CapitalizeFirst(text);
}

std::string GroupDimensionName(int level, std::string_view groupKey) {
  if (!ValidLevel(level) || level == 1 || level == 17) return {};
  const TLevelParts& l = kParts[level];
  // Level 16 also has one part but still yields an empty name, because PartName has none for a
  // centre group.
  if (l.count != 1) return {};
  return PartName(l.parts[0].part, groupKey.substr(0, l.parts[0].width), true);
}

bool RecordPassesListingConditions(TLedgerRecord& record, const TKeyRange& from, const TKeyRange& to,
                                   const TKeyFlags& flags, const TKeyConditionSets& sets) {
  // The company level has no codes to test, and its record is returned without being aligned.
  if (CurrentMonthType() == 1) return true;
  const std::string centre = record.XZAVSTRED.str();
  // Plant and group are positions in the centre code as stored, so they must be cut before the
  // alignment moves its characters: "12345" gives plant "12" and group "3", whereas "123  " would
  // by then have become "  123".
  const std::string plant = centre.substr(0, 2);
  const std::string group = centre.size() > 2 ? centre.substr(2, 1) : std::string();
  AlignInPlace(record.XZAVSTRED);
  AlignInPlace(record.XVYKON);
  AlignInPlace(record.XZAKAZ);
  AlignInPlace(record.XSTROJ);
  AlignInPlace(record.XPOZEM);
  const bool bySets = Ins().InsPodmVyslMnoziny != 0;
  for (int i = 0; i < kKeyPartCount; ++i) {
    // Each flagged part has to pass; a part without a flag is not looked at.
    if (!flags[size_t(i)]) continue;
    const TKeyPart part = TKeyPart(i);
    const std::string code = part == kpPlant ? plant : part == kpGroup ? group : std::string(RecordPart(record, part));
    if (bySets) {
      // A blank expression sets no condition and lets every code through.
      const std::string& expression = sets.part[size_t(i)];
      if (!common::TrimText(expression).empty() &&
          !codelists::AccountInSetExpression(common::TrimText(code), expression))
        return false;
    } else {
      // Both bounds are inclusive and compared as numbers. A code that is not a number counts as 0
      // and so passes only when the lower bound is 0 too.
      const long v = CodeValue(code);
      if (v < CodeValue(from.part[size_t(i)]) || v > CodeValue(to.part[size_t(i)])) return false;
    }
  }
  return true;
}

bool IsOrderGroupCompleted(recfile::TRecordFile* file, const TLedgerRecord& record, int level, bool justInPeriod,
                           bool byDocument) {
  TLedgerRecord work = record;
  work.PS_UCET = Ins().InsSuAuUkonceniZakaz.view();
  // Built from the record and not from work, whose account has just been replaced; this is the key
  // the walk returns to at the end.
  const std::string walkKey = BuildLedgerKey(record, level);
  bool completed = false;
  TLedgerRecord r{};
  if (byDocument) {
    const std::string key = BuildLedgerKey(work, level);
    int32_t number = 0;
    // A group without a record on the completion account is not completed.
    if (recfile::FindKeyExact(file, key, number, level) && recfile::ReadRecordAt(file, LedgerBytes(r), number)) {
      if (justInPeriod) completed = !common::IsZeroAmount(r.MO_MADATI) || !common::IsZeroAmount(r.MO_DAL);
      else
        completed = !common::IsZeroAmount(r.PS_MADATI.ToDouble() + r.MO_MADATI.ToDouble() + r.PSR_MADATI.ToDouble()) ||
                    !common::IsZeroAmount(r.PS_DAL.ToDouble() + r.MO_DAL.ToDouble() + r.PSR_DAL.ToDouble());
    }
  } else {
    const std::string group = GroupKeyOf(walkKey, level);
    // Six zero bytes in place of the account sort before every real account, so the search lands
    // on the first record of the group.
    std::string key = group + std::string(6, '\0') + recfile::ByteKey(uint8_t(level));
    double totalMd = 0, totalDal = 0, startMd = 0, startDal = 0;
    int32_t number = 0;
    bool found = recfile::SearchKeyAtLeast(file, key, number, level);
    // The group's records are adjacent in the index, so the first key with another prefix ends the
    // sum.
    while (found && key.compare(0, group.size(), group) == 0) {
      if (recfile::ReadRecordAt(file, LedgerBytes(r), number) && codelists::IsProfitLossAccount(r.PS_UCET.view())) {
        totalMd += StartMd(r) + r.MO_MADATI.ToDouble();
        totalDal += StartDal(r) + r.MO_DAL.ToDouble();
        startMd += StartMd(r);
        startDal += StartDal(r);
      }
      found = recfile::NextKeyEntry(file, key, number, level);
    }
    // Without a completion posting, an order counts as completed once its credit covers its debit.
    // Rounding keeps a tiny negative remainder from hiding an even result. For the period alone
    // the opening result must not have been positive: opening 100 debit and 80 credit with 30
    // credit in the month goes from -20 to 10 and passes. A group with no profit or loss records
    // has 0 in both and passes as well.
    completed = RoundedHundredths(totalDal - totalMd) >= 0;
    if (justInPeriod) completed = completed && RoundedHundredths(startDal - startMd) <= 0;
  }
  // A search that found nothing or ran off the index must not leave its status for the next file
  // operation.
  recfile::ResetEngineStatus();
  // Back on the statement's record, so that its walk goes on from there.
  std::string key = walkKey;
  int32_t number = 0;
  recfile::SearchKeyAtLeast(file, key, number, level);
  recfile::ResetEngineStatus();
  return completed;
}

// The mo kinds take the month alone, the co kinds add the opening amounts, which are summed here
// and not read from the CO_ fields. With PS_MADATI 100, MO_MADATI 20 and MO_DAL 50, moMdDal is -30
// and coMdDal is 70; the other two have the opposite sign.
double TurnoverBySumKind(const TLedgerRecord& r, TypSouctu kind) {
  const double coMd = StartMd(r) + r.MO_MADATI.ToDouble();
  const double coDal = StartDal(r) + r.MO_DAL.ToDouble();
  switch (kind) {
    case moMdDal: return r.MO_MADATI.ToDouble() - r.MO_DAL.ToDouble();
    case moDalMd: return r.MO_DAL.ToDouble() - r.MO_MADATI.ToDouble();
    case coMdDal: return coMd - coDal;
    case coDalMd: return coDal - coMd;
  }
  return 0;
}

void AddTurnoverBySumKind(TReal48& sum, TypSouctu kind) {
  // The ledger buffer must already hold the record to add. The sum goes back to a six-byte real
  // after each addition, so long sums gather small rounding errors.
  sum = sum.ToDouble() + TurnoverBySumKind(GeneralLedger().Record, kind);
}

}  // namespace orb::ledger
