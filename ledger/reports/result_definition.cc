/*
 * Supplies the texts and default values of a statement definition and opens the file that stores
 * the definitions. RefreshDefinitionDefaults derives blank fields from the level, variant and
 * kind, and the default second heading it writes carries the placeholders that
 * FillHeadingPlaceholders later replaces with the period and the comparison. The period comes from
 * the shared period settings, so the current period must be set before the headings are filled.
 * Captions go through the variables file, with the texts given here as defaults.
 */
#include "ledger/reports/result_definition.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/ledger/link_record.h"
#include "ledger/reports/result_statement_levels.h"
#include "print/core/variables_file.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/codepage.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::ledger {

namespace {

// Keeps the last two digits: 7 gives "07" and 123 gives "23". The number must not be negative, or
// the characters are no digits.
std::string TwoDigits(int n) { return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10); }

// Replaces the first occurrence of what in text.
void ReplaceFirst(std::string& text, std::string_view what, std::string_view with) {
  // Without the check for npos, replace would throw when the text has no such placeholder.
  const size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
}

}  // namespace

std::string OutputKindText(int kind) {
  switch (kind) {
    case 1: return std::string("Celý rok po měsících (zaokrouhleno na tisíce)"_kam);
    case 2: return std::string("Celý rok ve dvou řádcích (1/2 roku) pod sebou "_kam);
    case 3: return std::string("Celý rok, výpis po čtvrtletích, součtový"_kam);
    case 4: return std::string("První pololetí"_kam);
    case 5: return std::string("Druhé pololetí"_kam);
    case 6: return std::string("První čtvrtletí"_kam);
    case 7: return std::string("Druhé čtvrtletí"_kam);
    case 8: return std::string("Třetí čtvrtletí"_kam);
    case 9: return std::string("Čtvrté čtvrtletí"_kam);
    case 10: return std::string("Měsíční výpis"_kam);
    default: return {};
  }
}

std::string OutputKindMenuText(int kind) {
  if (kind >= 1 && kind <= 3) return std::string("Výpis za celý rok"_kam);
  if (kind == 4 || kind == 5) return std::string("Výpis za vybraná pololetí"_kam);
  if (kind >= 6 && kind <= 9) return std::string("Výpis za vybraná čtvrtletí"_kam);
  if (kind == 10) return std::string("Výpis za vybrané měsíce"_kam);
  return {};
}

std::string ComparisonText(int comparison) {
  switch (comparison) {
    case 0: return std::string("se neprovádí"_kam);
    case 1: return std::string("se skutečností minulého roku"_kam);
    case 2: return std::string("s plánem"_kam);
    default: return {};
  }
}

std::string TextSizeText(int size) {
  switch (size) {
    case 0: return std::string("minimální"_kam);
    case 1: return std::string("střední   "_kam);
    case 2: return std::string("maximální"_kam);
    default: return {};
  }
}

std::string YearMonthCaption(int month) {
  std::string caption;
  print::SetVariableValue(caption, "VyNazMes" + TwoDigits(month), common::MonthName(month), 8, 0);
  return common::TrimText(caption);
}

bool KindAllowsComparison(int kind) { return kind == 3 || (kind >= 6 && kind <= 10); }

std::string StatementDefinitionsName() { return shell::GetWorkingFolder() + "INI_KNIH"; }

// On success the caller owns the open file and has to close and dispose of it; on failure it is
// already disposed of here.
bool OpenStatementDefinitions(recfile::PRecordFile& file) {
  SetupStatementDefinitionsFile(file, StatementDefinitionsName());
  const bool ok = recfile::OpenRecordFile(file);
  if (!ok) recfile::DisposeRecordFile(file);
  return ok;
}

// The kind text is rewritten on every call and has to come first, because heading 3 and the name
// copy it. The other fields change only while they are blank, so a default filled in earlier stays
// as it was when the level or kind is changed later.
void RefreshDefinitionDefaults(TStatementDefinition& d) {
  d.KindText = OutputKindText(d.Kind);
  const std::string caption = GetLevelCaption(d.Level);
  auto blank = [](std::string_view s) { return common::TrimText(s).empty(); };
  if (blank(d.Heading1.view())) d.Heading1 = std::string("VÝSLEDEK HOSPODAŘENÍ - "_kam) + caption;
  if (blank(d.Heading2.view())) d.Heading2 = std::string("ZA OBDOBÍ [@OBDOBI] @POROVNEJ"_kam);
  if (blank(d.Heading3.view())) d.Heading3 = d.KindText.view();
  if (blank(d.Name.view())) d.Name = caption + " - " + d.KindText.str();
  if (blank(d.ExportFolder.view())) d.ExportFolder = "\\EXP";
  // Level 3, variant 1 and kind 6 give "ES030106", which fits a file name of eight characters.
  if (blank(d.ExportName.view())) d.ExportName = "ES" + TwoDigits(d.Level) + TwoDigits(d.Variant) + TwoDigits(d.Kind);
  if (blank(d.ExportExt.view())) d.ExportExt = "TXT";
}

std::string KindPeriodPrefix(const TStatementDefinition& d) {
  static constexpr const char* kPrefixes[] = {"1/2-", "2/2-", "1Q-", "2Q-", "3Q-", "4Q-"};
  // Kinds 4 to 9 index the table from 0: kind 7 takes entry 3, "2Q-". Kinds 1 to 3 cover the whole
  // year and get no prefix.
  if (d.Kind >= 4 && d.Kind <= 9) return kPrefixes[d.Kind - 4];
  if (d.Kind == 10) return TwoDigits(d.Month) + "-";
  return {};
}

// Overwrites the headings in the definition itself, so a caller that wants to keep the
// placeholders for another period must pass a copy.
void FillHeadingPlaceholders(TStatementDefinition& d) {
  const std::string period = KindPeriodPrefix(d) + common::PeriodYearText(common::PeriodSettings.ucetniObdobi);
  // Stays empty without a comparison, so that "@POROVNEJ" is then removed from the heading.
  std::string compare;
  if (d.Comparison == 1) {
    std::string caption;
    print::SetVariableValue(caption, "VyPrvMinu", "porovnání se skutečností minulého roku"_kam, 50, 2);
    compare = "- " + common::TrimText(caption);
  } else if (d.Comparison == 2) {
    std::string caption;
    print::SetVariableValue(caption, "VyPrvPlan", "porovnání s plánem"_kam, 50, 2);
    compare = "- " + common::TrimText(caption);
  }
  for (TStr<90>* h : {&d.Heading1, &d.Heading2, &d.Heading3}) {
    std::string text = h->str();
    ReplaceFirst(text, "@OBDOBI", period);
    ReplaceFirst(text, "@POROVNEJ", compare);
    *h = text;
  }
}

// The list area has 2 to 18 rows, and two more are added around it: 0 definitions give 4, 5 give 7
// and 40 give 20.
int StoredListWindowHeight(int count) { return std::clamp(count, 2, kStoredListMaxRows) + 2; }

}  // namespace orb::ledger
