/*
 * Keeps the posting-rule code list of the small assets: its opening and closing, the search for
 * the rules of a movement, and the defaults, checks and texts for editing and listing them. One
 * shared table holds the open file, and the search answers false until it has been opened. Kinds
 * are compared as right-aligned texts of two characters, so text order equals numeric order.
 */
#include "smallassets/core/small_asset_posting_rules.h"

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "smallassets/core/small_asset_files.h"

namespace orb::smallassets {

namespace {

std::string Two(std::string_view t) {
  std::string s(t.substr(0, std::min<size_t>(t.size(), 2)));
  s.resize(2, ' ');
  return s;
}

}  // namespace

TSmallAssetTable<TSmallAssetPostingRule>& SmallAssetPostingRules() {
  static TSmallAssetTable<TSmallAssetPostingRule> t;
  return t;
}
TSmallAssetRuleNames& SmallAssetRuleNames() {
  static TSmallAssetRuleNames n;
  return n;
}

// Describes the file to the code-list engine. Opening and the import from the previous year both
// use this setup, so the two files are read with the same keys and record length.
void SetupSmallAssetPostingRuleFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  c.title = std::string("Zaúčtování pohybu drobného majetku"_kam);
  c.fileName = SmallAssetRulesFileName();
  c.initialOrder = 1;
  c.keyCount = 2;
  c.recordLength = kSmallAssetPostingRuleLength;
  c.keyBuilder = BuildSmallAssetPostingRuleKey;
  c.describeKeys = DescribeSmallAssetPostingRuleKeys;
  c.rowFilter = [](const uint8_t* r) { return codelists::RecordImageHasBrowseText(r, kSmallAssetPostingRuleLength); };
  c.accessCommand = kSmallAssetPostingRuleAccess;
  codelists::SetupCodeListFile(file, c);
}

bool OpenSmallAssetPostingRules() {
  TSmallAssetTable<TSmallAssetPostingRule>& t = SmallAssetPostingRules();
  // An open table is left as it is, so the names are reset and the previous year's rules imported
  // only on a real opening.
  if (t.IsOpen()) return true;
  SmallAssetRuleNames() = TSmallAssetRuleNames{};
  OpenSmallAssetTable(t, SetupSmallAssetPostingRuleFile);
  if (shell::UsesYearlyCodeLists()) codelists::ImportFromPreviousYear(t.File, SetupSmallAssetPostingRuleFile);
  return true;
}

void CloseSmallAssetPostingRules() { DisposeSmallAssetTable(SmallAssetPostingRules()); }

// Walks index 1, whose key starts with the movement kind, then the first and the last small-asset
// kind of the rule, two characters each. For kind "7" a rule " 0" to " 9" matches; for "12" it
// does not, because " 9" sorts before "12". Several rules may match, and proc is called for each
// in key order.
bool ForEachMatchingPostingRule(std::string_view dp, std::string_view kind,
                                const std::function<void(const TSmallAssetPostingRule&)>& proc) {
  recfile::TRecordFile* file = SmallAssetPostingRules().File;
  if (file == nullptr || !SmallAssetPostingRules().IsOpen()) return false;
  // Both kinds are right-aligned in two characters, so they compare as
  // numbers; blanks sort before digits.
  const std::string d = common::RightAlignNumber(dp, 2);
  const std::string k = common::RightAlignNumber(kind, 2);
  std::string key = d + "     ";
  int32_t number = 0;
  bool any = false;
  for (bool found = recfile::SearchKeyAtLeast(file, key, number, 1); found;
       found = recfile::NextKeyEntry(file, key, number, 1)) {
    // Keys are sorted by movement kind first, so the first different one ends the search.
    if (key.compare(0, 2, d) != 0) break;
    if (Two(key.substr(2, 2)) > k || Two(key.substr(4, 2)) < k) continue;
    TSmallAssetPostingRule r{};
    if (!recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&r), number)) continue;
    // The file's current record and key are set before the call, so proc finds the file positioned
    // on the rule it receives.
    file->CurrentRecord = number;
    file->CurrentKeyText = key;
    any = true;
    proc(r);
  }
  recfile::ResetEngineStatus();
  return any;
}

void NewSmallAssetPostingRuleDefaults(TSmallAssetPostingRule& r) {
  r = TSmallAssetPostingRule{};
  r.KindFrom = " 0";
  // The default range covers the one-digit kinds only; kind 10 needs a higher upper limit. With
  // paNone a new rule posts nothing until an amount is chosen.
  r.KindTo = " 9";
  r.Amount = paNone;
  r.Order = 1;
  NormaliseSmallAssetPostingRule(r);
}

// An empty text means the rule is valid; otherwise field receives the index of the entry to
// correct. Equal limits are accepted, while "12" to " 9" is refused.
std::string ValidateSmallAssetPostingRule(const TSmallAssetPostingRule& r, int& field) {
  if (common::IsBlankOrZero(r.DP.view())) {
    field = 0;
    return std::string("Druh pohybu nesmí být nulový."_kam);
  }
  if (Two(common::RightAlignNumber(r.KindFrom.view(), 2)) > Two(common::RightAlignNumber(r.KindTo.view(), 2))) {
    field = 2;
    return std::string("Druh drob.majetku [Od] je větší než drob.majetku [Do]."_kam);
  }
  return {};
}

std::string PostingAccountText(std::string_view account) {
  std::string a(account.substr(0, std::min<size_t>(account.size(), 6)));
  a.resize(6, ' ');
  // The placeholder is shown as a word of six characters, the same width as an account, so the
  // columns stay aligned.
  if (a == "999999") return std::string("ÚčetDM"_kam);
  return a;
}

// The widths must agree with SmallAssetPostingRuleHeading: the order number, padded to two
// characters, ends under the last letter of its heading.
std::string SmallAssetPostingRuleRow(const TSmallAssetPostingRule& r) {
  std::string order = std::to_string(r.Order);
  if (order.size() < 2) order.insert(0, 2 - order.size(), ' ');
  return " " + Two(r.DP.view()) + "  " + Two(r.KindFrom.view()) + ".." + Two(r.KindTo.view()) + "  " +
         PostingAccountText(r.AccountMD.view()) + "  " + PostingAccountText(r.AccountDAL.view()) + "      " + order +
         "  " + SmallAssetPostingAmountText(r.Amount);
}

std::string SmallAssetPostingRuleHeading() {
  return std::string(" DP  -Druh-  - MD -  - DAL-  POŘADÍ  ÚČTUJE SE              "_kam);
}

}  // namespace orb::smallassets
