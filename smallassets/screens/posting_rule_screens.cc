// The posting-rule code list " Zaúčtování pohybu drobného majetku " with its
// form " Předpis " (command 278, and from the save check of a document).
#include <algorithm>

#include "assets/core/asset_code_lists.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/count_text.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "records/smallassets/small_asset_records.h"
#include "smallassets/core/small_asset_posting_rules.h"
#include "smallassets/core/small_asset_tables.h"
#include "smallassets/screens/card_register_screens.h"
#include "smallassets/screens/movement_document_screens.h"
#include "smallassets/screens/movement_kind_screens.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "recfile/record_ops.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::smallassets {

namespace {

auto& T() { return SmallAssetPostingRules(); }
TSmallAssetPostingRule& Rule() { return T().Record; }
// The names beside the codes live outside the record: they are shown in the form but are not part
// of the saved rule.
TSmallAssetRuleNames& N() { return SmallAssetRuleNames(); }

// Editable copies of the rule's fields; the entry fields of the form are bound to them.
struct TForm {
  std::string dp, from, to, md, dal;
  uint8_t amount = 0, order = 1;
};
TForm gForm;

// 37 is the width of the name fields in the form.
std::string Cut37(std::string t) {
  if (t.size() > 37) t.resize(37);
  return t;
}

// Takes its codes from the rule buffer, not from the form. It therefore has to run again whenever
// the buffer changes, or the form shows the names of the previous rule.
void LookUpNames() {
  const TSmallAssetPostingRule& r = Rule();
  N().MovementKind = Cut37(SmallAssetMovementKindName(r.DP.view()));
  N().KindFrom = Cut37(assets::SmallAssetKindName(r.KindFrom.view()));
  N().KindTo = Cut37(assets::SmallAssetKindName(r.KindTo.view()));
  N().AccountMD = Cut37(codelists::GetAccountName(r.AccountMD.view()));
  N().AccountDAL = Cut37(codelists::GetAccountName(r.AccountDAL.view()));
  N().Amount = Cut37(SmallAssetPostingAmountText(r.Amount));
}

// Copies the codes and numbers only. The names come from LookUpNames, which the callers run
// separately when the rule has changed.
void LoadForm(void*, uint8_t* record) {
  const auto& r = *reinterpret_cast<const TSmallAssetPostingRule*>(record);
  gForm.dp = r.DP.str();
  gForm.from = r.KindFrom.str();
  gForm.to = r.KindTo.str();
  gForm.md = r.AccountMD.str();
  gForm.dal = r.AccountDAL.str();
  gForm.amount = r.Amount;
  gForm.order = r.Order;
}

// The order matters: the rule is normalised first, the names are then looked up by the normalised
// codes, and the form is reloaded last so that it shows what will be saved.
void StoreForm() {
  TSmallAssetPostingRule& r = Rule();
  r.DP = codelists::Cut(gForm.dp, 2);
  r.KindFrom = codelists::Cut(gForm.from, 2);
  r.KindTo = codelists::Cut(gForm.to, 2);
  r.AccountMD = codelists::Cut(gForm.md, 6);
  r.AccountDAL = codelists::Cut(gForm.dal, 6);
  r.Amount = gForm.amount;
  r.Order = gForm.order;
  NormaliseSmallAssetPostingRule(r);
  LookUpNames();
  LoadForm(nullptr, T().Bytes());
}

// One entry per field number. The even numbers are the fields the user fills in; the odd ones are
// the protected names and have no hint.
constexpr std::string_view kHints[13] = {"Druh pohybu [1..99]",
                                         "",
                                         "Druh drobného majetku \"od\""_kam,
                                         "",
                                         "Druh drobného majetku \"do\""_kam,
                                         "",
                                         "Účet MD "_kam,
                                         "",
                                         "Účet DAL"_kam,
                                         "",
                                         "Účtovaná položka "_kam,
                                         "",
                                         "Pořadí zaúčtování položek <1..99>"_kam};

// A rule's account is checked against the chart of accounts; "999999"
// stands for the account of the card's small-asset kind.
bool ValidateRuleAccount(ui::TEntryField& field, uint8_t& code, std::string& message) {
  if (common::TrimText(field.text) == "999999") return true;
  return codelists::ValidateAccountCodeIfGiven(field, code, message);
}

// Builds 13 fields numbered 0 to 12 in the order of the Add calls, each code followed by its name
// up to the posted amount, with the posting order last. The hints, the protection, the amount
// check and the field number set by BeforeSave depend on this order.
void BuildForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 6, top, 74, bottom, " Předpis "_kam, colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', s->promptColor, s->promptColor);
  ui::SetDefaultRequired(true);
  // The rule's movement kind is one of the list's (the movement kinds are
  // open around the rules).
  ui::AddStringField(*s, " Druh pohybu           ", 1, 1, "99", 1, 24, 2, 0, LookupSmallAssetMovementKind, gForm.dp);
  ui::AddStringField(*s, "", 1, 29, std::string(37, 'X'), 1, 29, 37, 0, nullptr, N().MovementKind);
  // The two asset kinds have no check of their own on the field; the looked-up name beside them
  // shows what the code means.
  ui::AddStringField(*s, " Druh dr.majetku (od)  ", 2, 1, "99", 2, 24, 2, 0, nullptr, gForm.from);
  ui::AddStringField(*s, "", 2, 29, std::string(37, 'X'), 2, 29, 37, 0, nullptr, N().KindFrom);
  ui::AddStringField(*s, " Druh dr.majetku (do)  ", 3, 1, "99", 3, 24, 2, 0, nullptr, gForm.to);
  ui::AddStringField(*s, "", 3, 29, std::string(37, 'X'), 3, 29, 37, 0, nullptr, N().KindTo);
  ui::AddStringField(*s, " Má dáti              "_kam, 4, 1, "999999", 4, 20, 6, 0, ValidateRuleAccount, gForm.md);
  ui::AddStringField(*s, "", 4, 29, std::string(37, 'X'), 4, 29, 37, 0, nullptr, N().AccountMD);
  ui::AddStringField(*s, " Dal                  ", 5, 1, "999999", 5, 20, 6, 0, ValidateRuleAccount, gForm.dal);
  ui::AddStringField(*s, "", 5, 29, std::string(37, 'X'), 5, 29, 37, 0, nullptr, N().AccountDAL);
  ui::AddByteField(*s, " Druh účtování        "_kam, 6, 1, "99", 6, 24, 0, 0, 99, gForm.amount);
  ui::AddStringField(*s, "", 6, 29, std::string(37, 'X'), 6, 29, 37, 0, nullptr, N().Amount);
  ui::AddByteField(*s, " Pořadí               "_kam, 7, 1, "99", 7, 24, 0, 0, 99, gForm.order);
  ui::SetDefaultRequired(false);
  // The names follow from the codes, so the cursor must not be able to change them.
  for (int n : {1, 3, 5, 7, 9, 11}) ui::SetFieldProtection(*s, n, true);
  // Field 10 is the posted amount.
  ui::SetFieldValidateProc(*s, 10, [](ui::TEntryField& field, uint8_t& code, std::string& message) {
    return CheckSmallAssetPostingAmount(field, code, message);
  });
  s->preEdit = [](ui::TEntryScreen& sc) {
    const int n = sc.current != nullptr ? sc.current->number : -1;
    if (n >= 0 && n < 13) codelists::ShowListFieldHint(sc, kHints[n]);
  };
  // Stores after each field, which also refreshes the name beside the code just typed.
  s->postEdit = [](ui::TEntryScreen& sc) { codelists::CompleteListField(sc, StoreForm); };
  table->Form = s;
  LoadForm(nullptr, T().Bytes());
  ui::DrawEntryScreen(*s);
}

// Stores the form first, so the check sees the values as they would be saved. On an error the
// message is shown, the form is pointed at the field in question, and false refuses the save.
bool BeforeSave(recfile::TRecordFile* table) {
  StoreForm();
  int field = 0;
  const std::string message = ValidateSmallAssetPostingRule(Rule(), field);
  if (message.empty()) return true;
  WarningHook(message);
  table->FormCurrentField = int16_t(field);
  return false;
}

bool PrintLine(recfile::TRecordFile*, const uint8_t* record) {
  common::WriteReportLine(SmallAssetPostingRuleRow(*reinterpret_cast<const TSmallAssetPostingRule*>(record)));
  return true;
}

// Text typed in the search box, kept here because the lambdas that fill and read it capture
// nothing.
std::string gFilterDp;

// Movement kind to which the list is limited, empty for the whole list. The browse filter and the
// defaults of a new rule both read it.
std::string gOnlyDp;

}  // namespace

// Rows 14 to 22 lie directly below the list, which ends at row 13. A form already open is left as
// it is.
void OpenSmallAssetPostingRuleForm(recfile::TRecordFile* table) {
  if (table->Form == nullptr) BuildForm(table, 14, 22, ui::ColorSets().FormColors);
}

void SmallAssetPostingRulesCommand() { SmallAssetPostingRulesOfKind(""); }

// Opens the files it needs, installs the hooks, decides whether the kind filter applies, runs the
// browse and then undoes these settings. An empty argument gives all rules.
void SmallAssetPostingRulesOfKind(std::string_view dp) {
  // Aligned to two characters as the stored codes are, since it is compared with them directly and
  // used as the start of a key.
  gOnlyDp = dp.empty() ? std::string() : common::RightAlignNumber(dp, 2);
  // Must be read before the opening call. Rules already open mean that the caller looks after them
  // and the two code lists, so this function neither opens those lists nor closes anything at the
  // end.
  const bool wasOpen = T().IsOpen();
  OpenSmallAssetPostingRules();
  if (!wasOpen) {
    OpenSmallAssetMovementKinds();
    assets::OpenAssetList(assets::TAssetListId::Kinds);
  }
  // The rules' accounts are checked against the chart and named from it.
  const codelists::TChartOpenScope chart;
  recfile::TRecordFile* file = T().File;
  file->ListPageHeader = [] {
    codelists::PrintListHeader(" *** ÚČTOVÝ PŘEDPIS PRO DR.MAJETEK ***"_kam, 80, SmallAssetPostingRuleHeading());
  };
  file->ListPrintRecord = PrintLine;
  file->PrepareForm = LoadForm;
  // Keeps the count of marks in step with each single mark and shows it in the frame while it is
  // above zero.
  file->AfterMark = [](bool marked) {
    T().MarkCount += marked ? 1 : -1;
    codelists::ShowBrowseFrameInfo(T().File, common::BracketedCountText(T().MarkCount), T().MarkCount > 0);
  };
  // The check holds only while this function runs; the scope object puts the former hook back on
  // return.
  THookScope<bool(recfile::TRecordFile*)> save(ui::BeforeSaveHook, BeforeSave);
  // The rules of one movement kind only, when one is asked for and it has
  // any. A kind without rules gets the whole list instead (an empty list
  // offers new records), so the missing rule can be added; a new rule is
  // one of the kind.
  bool kindHasRules = false;
  if (!gOnlyDp.empty()) {
    std::string key = gOnlyDp;
    int32_t number = 0;
    // The search finds the first key not below the kind, so the start of the key must still be
    // compared. With rules for 11 and 13 only, a search for 12 lands on 13, the comparison fails,
    // and the whole list is shown.
    kindHasRules = recfile::SearchKeyAtLeast(file, key, number, 1) && key.compare(0, gOnlyDp.size(), gOnlyDp) == 0;
    // Finding nothing is an ordinary result here, so its status must not reach the operations that
    // follow.
    recfile::ResetEngineStatus();
  }
  if (kindHasRules) {
    ui::BrowseLoopState.BrowseStartStandard = false;
    ui::SetBrowseFilterMode(true, [](recfile::TFileBlock*, int, int32_t number, const std::string&) {
      // Reads into a local record, because the filter runs during the browse and must not
      // overwrite the rule shown in the form. A record that cannot be read is let through.
      TSmallAssetPostingRule r{};
      if (!recfile::ReadRecordAt(T().File, reinterpret_cast<uint8_t*>(&r), number)) return true;
      return r.DP.view() == gOnlyDp;
    });
  }
  codelists::TListBrowse b;
  b.form = [](recfile::TRecordFile* table, bool) { OpenSmallAssetPostingRuleForm(table); };
  b.left = 1, b.top = 2, b.right = 80, b.bottom = 13;
  b.rowText = [](const uint8_t* r, int) {
    return SmallAssetPostingRuleRow(*reinterpret_cast<const TSmallAssetPostingRule*>(r));
  };
  b.heading = [](int) { return SmallAssetPostingRuleHeading(); };
  b.currentRecord = [](int32_t number) {
    // The names are looked up from the rule just read, before the form is drawn with them.
    codelists::ReadListRecordForForm(T().File, T().Bytes(), number, [](ui::TEntryScreen&) {
      LookUpNames();
      LoadForm(nullptr, T().Bytes());
    });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile*, bool) {
    gFilterDp.clear();
    ui::AddStringField(screen, " Druh pohybu : ", 2, 2, "99", 2, 17, 2, 0, nullptr, gFilterDp);
  };
  // The zero asset kinds stand at the low end of their range, so the search starts at the first
  // rules of the typed movement kind. The key is built for the order in use at the moment.
  b.searchKey = [](std::string& key, int, recfile::TRecordFile* table) {
    TSmallAssetPostingRule r{};
    r.DP = common::RightAlignNumber(gFilterDp, 2);
    r.KindFrom = "00";
    r.KindTo = "00";
    BuildSmallAssetPostingRuleKey(key, reinterpret_cast<const uint8_t*>(&r), table->CurrentKey);
  };
  b.newRecord = [] {
    NewSmallAssetPostingRuleDefaults(Rule());
    // Comes after the defaults, which would otherwise overwrite the kind asked for.
    if (!gOnlyDp.empty()) Rule().DP = gOnlyDp;
    LookUpNames();
  };
  b.sort = [](recfile::TRecordFile* table) {
    const int chosen = codelists::ChooseFromMenu(
        25, 6, " Třídění "_kam, {std::string("1. DP + DruhOD + Pořadí "_kam), std::string("2. DP + Pořadí "_kam)},
        table->CurrentKey);
    // Esc keeps the present order.
    if (chosen <= 0) return;
    table->CurrentKey = uint16_t(chosen);
    // The key text is rebuilt from the rule in the buffer, so the list stays on that rule when the
    // order changes.
    BuildSmallAssetPostingRuleKey(table->CurrentKeyText, T().Bytes(), chosen);
  };
  b.markCount = &T().MarkCount;
  b.frameText = common::BracketedCountText;
  codelists::BrowseCodeList(file, false, b, T().SavedBytes(), T().Bytes());
  // Undone only if it was set above. Left in place, the filter would go on hiding records in the
  // lists opened later.
  if (kindHasRules) {
    ui::BrowseLoopState.BrowseStartStandard = true;
    ui::UseStandardBrowseFilter();
  }
  // Closes in the reverse order of opening, and only what this call opened.
  if (!wasOpen) {
    assets::CloseAssetList(assets::TAssetListId::Kinds);
    CloseSmallAssetMovementKinds();
    CloseSmallAssetPostingRules();
  }
}

}  // namespace orb::smallassets
