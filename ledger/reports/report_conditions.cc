/*
 * Moves the bounds and set expressions of a report between memory and one section of an INI file
 * the caller hands in, and fills the gaps in them. The flags from LoadReportKeyFlags decide which
 * parts LoadKeyConditions and SaveKeyConditions touch; ResetUnflaggedKeyParts gives the other
 * parts their full range, and CompleteKeyRanges then fills blanks and aligns the texts. The
 * current month type steers the flags, the section name and the choice of extra keys, so it must
 * stay the same from one call to the next.
 */
#include "ledger/reports/report_conditions.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "records/ledger/link_record.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

// Indexed by TKeyPart. A width also sets the digits allowed in the part's set expression, its
// highest bound and its default set, so changing one shifts all of these together.
constexpr int kWidths[kKeyPartCount] = {2, 1, 5, 4, 4, 4, 5, 6};

// The INI keys of one part. The rows of kKeys are picked by the TKeyPart number, so their order
// must follow that enum.
struct TPartKeys {
  const char* from;
  const char* to;
  const char* set;
};
constexpr TPartKeys kKeys[kKeyPartCount] = {
    {"Zavod_Od", "Zavod_Do", "fZavod"},    {"SkStred_Od", "SkStred_Do", "fSkStred"},
    {"Stred_Od", "Stred_Do", "fZavStred"}, {"Vykon_Od", "Vykon_Do", "fVykon"},
    {"Zakaz_Od", "Zakaz_Do", "fZakaz"},    {"Stroj_Od", "Stroj_Do", "fStroj"},
    {"Pozem_Od", "Pozem_Do", "fPozem"},    {"OJ2_Od", "OJ2_Do", "fOj2"},
};

// Ties an INI key to a flag of TKeyConditionSets, so loading and saving run over one table and
// cannot drift apart. The default counts only on loading, when the key is missing.
struct TOptionKey {
  const char* key;
  bool TKeyConditionSets::*field;
  bool byDefault;
};
constexpr TOptionKey kOptions[] = {
    {"xOutLine", &TKeyConditionSets::individualAccounts, true},
    {"xSumX", &TKeyConditionSets::sumsByClass, true},
    {"xSumXX", &TKeyConditionSets::sumsByGroup, true},
    {"xSumXXX", &TKeyConditionSets::sumsBySynthetic, true},
    {"xNatural", &TKeyConditionSets::naturalAccounts, true},
    {"xVypisMdDal", &TKeyConditionSets::mdDalColumns, false},
    {"xRozborVysl", &TKeyConditionSets::analysisByKind, false},
    {"xPodmVypisu", &TKeyConditionSets::conditionsAtEnd, false},
};

// For the cost centre, width 5, this gives "99999", and DefaultSet gives "0..99999".
std::string Nines(int part) { return std::string(size_t(kWidths[part]), '9'); }
std::string DefaultSet(int part) { return "0.." + Nines(part); }
constexpr const char* kDefaultDocumentSet = "0..999999";

// A set expression of the file: kept when it passes the dialog's check,
// otherwise its default, with a line in the program log.
std::string CheckedSet(std::string_view section, std::string_view key, std::string value, int digits,
                       std::string_view fallback) {
  // The value comes back exactly as read when it passes; the message filled in by the check is not
  // used, as the log line names section, key and value itself.
  std::string message;
  if (codelists::CheckSetText(value, digits, message)) return value;
  WriteProgramLogLine(std::string("PODM_VYP.INI [") + std::string(section) + "] " + std::string(key) + " = " + value +
                      std::string(" - chybná množina, použito "_kam) + std::string(fallback));
  return std::string(fallback);
}

}  // namespace

// A part number outside 0 to 7 gives 0 instead of reading past the table.
int KeyPartWidth(int part) { return part >= 0 && part < kKeyPartCount ? kWidths[part] : 0; }

TKeyRange LowestKeyRange() {
  TKeyRange r;
  for (std::string& p : r.part) p = "0";
  NormalizeKeyRange(r);
  return r;
}

// Needs no normalising, since the nines already fill each width.
TKeyRange HighestKeyRange() {
  TKeyRange r;
  for (int i = 0; i < kKeyPartCount; ++i) r.part[size_t(i)] = Nines(i);
  return r;
}

// Clears all flags first, so a month type named nowhere below, such as 1, leaves every part
// unflagged.
void LoadReportKeyFlags(TKeyFlags& flags) {
  flags.fill(false);
  const int t = CurrentMonthType();
  if (t == 22) {
    const shell::TInstallationRecord& ins = shell::InstallationRecord();
    // Plant and cost centre hang on the same installation setting, so in type 22 they are switched
    // on or off together.
    flags[kpPlant] = flags[kpCostCentre] = ins.PovinyStred != 0;
    flags[kpGroup] = ins.InsVyslSkStred != 0;
    flags[kpPerformance] = ins.PovinyVykon != 0;
    flags[kpOrder] = ins.PovinyZakaz != 0;
    flags[kpMachine] = ins.PovinyStroj != 0;
    flags[kpPlot] = ins.PovinyPozem != 0;
    flags[kpOj2] = ins.PovinyOJ2 != 0;
    return;
  }
  auto in = [t](std::initializer_list<int> levels) {
    for (int l : levels)
      if (l == t) return true;
    return false;
  };
  // From here the month type is a ledger level that stands for a fixed combination of parts: 9,
  // for example, flags cost centre, performance and machine.
  flags[kpPlant] = t == 14;
  flags[kpGroup] = t == 16;
  flags[kpCostCentre] = in({2, 3, 8, 9, 10, 11, 12, 13});
  flags[kpPerformance] = in({3, 4, 9, 11, 13});
  flags[kpOrder] = in({5, 10, 11});
  flags[kpMachine] = in({6, 8, 9});
  flags[kpPlot] = in({7, 12, 13});
  flags[kpOj2] = t == 15;
}

// The group is left as it stands, blank included; CompleteKeyRanges therefore fills blanks before
// calling this.
void NormalizeKeyRange(TKeyRange& range) {
  for (int i = 0; i < kKeyPartCount; ++i)
    if (i != kpGroup) range.part[size_t(i)] = common::RightAlignNumberOrZero(range.part[size_t(i)], kWidths[i]);
}

// A report named "X" under month type 22 uses section "X22", so each month type remembers its own
// conditions.
std::string ReportConditionSection(std::string_view reportName) {
  return std::string(reportName) + std::to_string(int(CurrentMonthType()));
}

// Unflagged parts keep whatever the caller had in them. The bounds are taken as read, neither
// checked nor aligned, so CompleteKeyRanges has to follow before they are used as full-width
// texts.
void LoadKeyConditions(common::TIniFile& ini, std::string_view section, TKeyRange& from, TKeyRange& to,
                       uint8_t dialogType, const TKeyFlags& flags, TKeyConditionSets& sets) {
  for (int i = 0; i < kKeyPartCount; ++i) {
    if (!flags[size_t(i)]) continue;
    const TPartKeys& k = kKeys[i];
    from.part[size_t(i)] = common::ReadIniValue(ini, section, k.from, "0");
    to.part[size_t(i)] = common::ReadIniValue(ini, section, k.to, Nines(i));
    sets.part[size_t(i)] =
        CheckedSet(section, k.set, common::ReadIniValue(ini, section, k.set, DefaultSet(i)), kWidths[i], DefaultSet(i));
  }
  if (flags[kpGroup])
    sets.pageBreakOnCostCentre = common::IsYesText(common::ReadIniValue(ini, section, "SkStred_NP", "NE"));
  // When group and cost centre are both flagged, this second read decides. Saving writes the same
  // answer under both keys, so they agree in a section written here.
  if (flags[kpCostCentre])
    sets.pageBreakOnCostCentre = common::IsYesText(common::ReadIniValue(ini, section, "Stred_NP", "NE"));
  if (dialogType == 1) {
    const std::string t = common::ReadIniValue(ini, section, "TypUkZa", "0");
    // Only the first character counts: "27" gives '2', while an empty text or anything outside 0
    // to 3 falls back to '0', all orders.
    sets.orderState = !t.empty() && t[0] >= '0' && t[0] <= '3' ? t[0] : '0';
  }
  // Dialog types above 1 leave these fields as the caller set them. Month type 22 has document and
  // invoice sets, the others the layout options, never both.
  if (dialogType <= 1) {
    if (CurrentMonthType() == 22) {
      sets.documents =
          CheckedSet(section, "fDoklad", common::ReadIniValue(ini, section, "fDoklad", kDefaultDocumentSet), 6,
                     kDefaultDocumentSet);
      sets.invoices =
          CheckedSet(section, "fFaktura", common::ReadIniValue(ini, section, "fFaktura", kDefaultDocumentSet), 10,
                     kDefaultDocumentSet);
    } else {
      for (const TOptionKey& o : kOptions)
        sets.*o.field = common::IsYesText(common::ReadIniValue(ini, section, o.key, o.byDefault ? "ANO" : "NE"));
    }
  }
}

void SaveKeyConditions(common::TIniFile& ini, std::string_view section, const TKeyRange& from, const TKeyRange& to,
                       uint8_t dialogType, const TKeyFlags& flags, const TKeyConditionSets& sets) {
  for (int i = 0; i < kKeyPartCount; ++i) {
    if (!flags[size_t(i)]) continue;
    const TPartKeys& k = kKeys[i];
    // Stored without the alignment blanks, which is why loaded bounds need aligning again.
    common::WriteIniValue(ini, section, k.from, common::TrimText(from.part[size_t(i)]));
    common::WriteIniValue(ini, section, k.to, common::TrimText(to.part[size_t(i)]));
    common::WriteIniValue(ini, section, k.set, common::TrimText(sets.part[size_t(i)]));
  }
  // One field feeds both keys, whichever of the two parts is flagged.
  if (flags[kpGroup] || flags[kpCostCentre]) {
    const std::string yes = common::YesNoText(sets.pageBreakOnCostCentre);
    common::WriteIniValue(ini, section, "SkStred_NP", yes);
    common::WriteIniValue(ini, section, "Stred_NP", yes);
  }
  if (dialogType == 1) common::WriteIniValue(ini, section, "TypUkZa", std::string(1, sets.orderState));
  if (dialogType <= 1) {
    if (CurrentMonthType() == 22) {
      common::WriteIniValue(ini, section, "fDoklad", common::TrimText(sets.documents));
      common::WriteIniValue(ini, section, "fFaktura", common::TrimText(sets.invoices));
    } else {
      for (const TOptionKey& o : kOptions) common::WriteIniValue(ini, section, o.key, common::YesNoText(sets.*o.field));
    }
  }
}

// Touches only the bounds, not the set expressions. The "0" is not yet aligned; that is left to
// CompleteKeyRanges.
void ResetUnflaggedKeyParts(const TKeyFlags& flags, TKeyRange& from, TKeyRange& to) {
  for (int i = 0; i < kKeyPartCount; ++i)
    if (!flags[size_t(i)]) {
      from.part[size_t(i)] = "0";
      to.part[size_t(i)] = Nines(i);
    }
}

// Empty bounds take their ends of the range; both ranges are normalised.
void CompleteKeyRanges(TKeyRange& from, TKeyRange& to) {
  for (int i = 0; i < kKeyPartCount; ++i) {
    if (common::TrimText(from.part[size_t(i)]).empty()) from.part[size_t(i)] = "0";
    // Must come before the normalising, which turns an empty text into "0": an open upper bound
    // would then shrink the range to zero instead of reaching its end.
    if (common::TrimText(to.part[size_t(i)]).empty()) to.part[size_t(i)] = Nines(i);
  }
  NormalizeKeyRange(from);
  NormalizeKeyRange(to);
}

}  // namespace orb::ledger
