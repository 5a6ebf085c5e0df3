/*
 * Runs the list and form screens of two stock tables, the posting rules and the sales posting
 * groups. Each table has one global set of form texts: a Load function fills it from a record, the
 * entry fields edit it in place, and a Store function cuts it back to the record's widths,
 * normalises the record and loads it again. The list browser is driven by a TListBrowse filled
 * with callbacks, which reach the shared current record and the form texts through globals. Form
 * fields are addressed by number, so the order in which they are added must agree with the hint
 * and error tables.
 */
#include "stock/screens/posting_rules_screens.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/machines.h"
#include "codelists/core/orders.h"
#include "codelists/core/performances.h"
#include "codelists/core/plots.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/plots_screen.h"
#include "codelists/screens/material_groups_screens.h"
#include "codelists/screens/movement_kinds_screens.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/count_text.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "stock/core/posting_rules.h"
#include "stock/core/sales_posting_groups.h"
#include "stock/screens/performance_check.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/lists/browse_access.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/record_form.h"

namespace orb::stock {

namespace {

// Makes an owning string of a converted literal, so that it can be joined with + or passed where a
// std::string is wanted.
std::string S(std::string_view kam) { return std::string(kam); }

// ---- Posting rules ---------------------------------------------------------------

uint8_t* RuleBytes(TStockPostingRule& r) { return reinterpret_cast<uint8_t*>(&r); }
const TStockPostingRule& Rule(const uint8_t* p) { return *reinterpret_cast<const TStockPostingRule*>(p); }

// The entry fields are bound to these members, so the object has to outlive the screen, which is
// why there is one global instance. The search text is kept apart from kind, so that typing a
// search does not touch the form's own value.
struct TRuleForm {
  std::string kind, from, to, perfFrom, perfTo, md, dal;
  uint8_t type = 0, order = 0;
  std::string kindName, fromName, toName, mdName, dalName, typeName;
  std::string searchKind;
};
TRuleForm gRule;

// The material group placeholder account has no name in the chart and gets a fixed text. For other
// accounts the name is read from the chart's current record after the lookup, so calling this can
// change which account is current there.
std::string AccountName(std::string_view account) {
  if (account == kMaterialGroupAccount) return S("účet materiálové skupiny"_kam);
  codelists::GetAccountName(account);
  return codelists::Chart().Record.Name.str();
}

// Has the signature of the table's PrepareForm callback; the first argument is not used. The names
// are derived on each load and never stored back.
void LoadRuleForm(void*, uint8_t* record) {
  const TStockPostingRule& r = Rule(record);
  gRule.kind = r.CISDRPOH.str(), gRule.from = r.CISMASKUOD.str(), gRule.to = r.CISMASKUDO.str();
  gRule.perfFrom = r.CISVYKONOD.str(), gRule.perfTo = r.CISVYKONDO.str();
  gRule.md = r.SUAUMD.str(), gRule.dal = r.SUAUDAL.str();
  gRule.type = r.TYP, gRule.order = r.PORADI;
  gRule.kindName =
      common::IsBlankOrZero(r.CISDRPOH.view()) ? std::string() : codelists::GetMovementKindName(r.CISDRPOH.view());
  gRule.fromName = codelists::GetMaterialGroupName(r.CISMASKUOD.view());
  gRule.toName = codelists::GetMaterialGroupName(r.CISMASKUDO.view());
  gRule.mdName = AccountName(r.SUAUMD.view());
  gRule.dalName = AccountName(r.SUAUDAL.view());
  gRule.typeName = StockPostingTypeName(r.TYP);
}

void StoreRuleForm() {
  TStockPostingRule& r = StockPostingRules().Record;
  // The old accounts are kept before the form overwrites them, because the switch to quantity
  // depends on an account having changed. Comparing after normalisation keeps a mere difference in
  // padding from counting as a change.
  const std::string oldMd = r.SUAUMD.str(), oldDal = r.SUAUDAL.str();
  r.CISDRPOH = codelists::Cut(gRule.kind, 2), r.CISMASKUOD = codelists::Cut(gRule.from, 2);
  r.CISMASKUDO = codelists::Cut(gRule.to, 2), r.CISVYKONOD = codelists::Cut(gRule.perfFrom, 4);
  r.CISVYKONDO = codelists::Cut(gRule.perfTo, 4);
  r.SUAUMD = codelists::Cut(common::TrimText(gRule.md), 6), r.SUAUDAL = codelists::Cut(common::TrimText(gRule.dal), 6);
  r.TYP = gRule.type, r.PORADI = gRule.order;
  NormalizeStockPostingRule(r);
  // A natural account (quantities) posts the quantity.
  const bool mdChanged = r.SUAUMD.str() != oldMd, dalChanged = r.SUAUDAL.str() != oldDal;
  // Choosing a natural account turns type 1 into 2 once. If the user then sets the type back to 1
  // and leaves the accounts alone, neither flag is set on the next store and the 1 stays.
  if ((mdChanged && codelists::IsNaturalAccount(r.SUAUMD.view())) ||
      (dalChanged && codelists::IsNaturalAccount(r.SUAUDAL.view())))
    r.TYP = 2;
  // Brings the normalised codes, the names that belong to them and a type changed above back to
  // the screen.
  LoadRuleForm(nullptr, RuleBytes(r));
}

// Number of the posting type field in BuildRuleForm, counted from 0 with the name fields included:
// kind 0, groups 2 and 4, performances 6 and 7, accounts 8 and 10, type 12, order 14.
constexpr int kTypeField = 12;

// Offers a menu of the three types when the type field is left with another value, such as 0 or 7.
// Cancelling or leaving without storing skips the menu, so the user can get out of the form with a
// wrong type still in the field.
void ChooseTypeWhenOutOfRange(ui::TEntryScreen& sc) {
  if (sc.current == nullptr || sc.current->number != kTypeField) return;
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) return;
  if (gRule.type >= 1 && gRule.type <= 3) return;
  std::vector<std::string> items;
  for (uint8_t t = 1; t <= 3; ++t) items.push_back("  " + std::to_string(t) + ". " + StockPostingTypeName(t));
  const int chosen = codelists::ChooseFromMenu(30, 12, S(" Položky účtování "_kam), items, 1);
  // The menu counts from 1, as the types do, so the choice is the type itself.
  if (chosen > 0) gRule.type = uint8_t(chosen);
  else ui::LastEntryCommand() = 0;  // the form stays open on the field
}

const std::string_view kRuleHints[] = {"Druh pohybu [1..99]"_kam,
                                       "Materiálová skupina \"od\""_kam,
                                       "Materiálová skupina \"do\""_kam,
                                       "\"od\""_kam,
                                       "\"do\""_kam,
                                       "Účet MD , pro [999999] se účet doplní z MS"_kam,
                                       "Účet DAL, pro [999999] se účet doplní z MS"_kam,
                                       "Účtovaná položka [1]-Hodnota v Kč [2]-Množství [3]-Neúčtuje"_kam,
                                       "Pořadí zaúčtování položek <1..99>"_kam};

// Fields are numbered in the order of the calls below. Adding, removing or moving one also means
// changing kTypeField, the hint table in preEdit and the table in CheckRuleBeforeSave.
void BuildRuleForm(recfile::TRecordFile* table, int left, int top, int right, int bottom,
                   const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, left, top, right, bottom, S(" Předpis "_kam), colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  const std::string caption = codelists::GetDimensionColumn(4, 6);
  auto name = [&](int row, std::string& text) {
    ui::AddStringField(*s, "", row, 1, std::string(30, 'X'), row, 26, 28, 0, nullptr, text);
    // Protects the field just added, which is the screen's last one, so this must directly follow
    // its AddStringField.
    ui::SetFieldProtection(*s, s->last->number, true);
  };
  // Fields 0 .. 8 are the rule's, in the order of the hints; the names follow each.
  ui::AddStringField(*s, " Druh pohybu .. "_kam, 1, 1, "99", 1, 18, 2, 0, codelists::ValidateMovementKindCode,
                     gRule.kind);
  name(1, gRule.kindName);
  ui::AddStringField(*s, " MS (od) ...... "_kam, 2, 1, "99", 2, 18, 2, 0, codelists::ValidateMaterialGroupCode,
                     gRule.from);
  name(2, gRule.fromName);
  ui::AddStringField(*s, " MS (do) ...... "_kam, 3, 1, "99", 3, 18, 2, 0, codelists::ValidateMaterialGroupCode,
                     gRule.to);
  name(3, gRule.toName);
  ui::AddStringField(*s, caption + S(" (od) . "_kam), 4, 1, "9999", 4, 18, 4, 0, nullptr, gRule.perfFrom);
  ui::AddStringField(*s, caption + S(" (do) . "_kam), 5, 1, "9999", 5, 18, 4, 0, nullptr, gRule.perfTo);
  ui::AddStringField(*s, " Má dáti .. "_kam, 6, 1, "999999", 6, 18, 6, 0, codelists::ValidateAccountCode, gRule.md);
  name(6, gRule.mdName);
  ui::AddStringField(*s, " Dal ...... "_kam, 7, 1, "999999", 7, 18, 6, 0, codelists::ValidateAccountCode, gRule.dal);
  name(7, gRule.dalName);
  ui::AddByteField(*s, " Typ účtování . "_kam, 8, 1, "99", 8, 18, 0, 0, 255, gRule.type);
  name(8, gRule.typeName);
  ui::AddByteField(*s, " Pořadí ....... "_kam, 9, 1, "99", 9, 18, 0, 0, 99, gRule.order);
  s->preEdit = [](ui::TEntryScreen& sc) {
    // Maps a field number to its hint, with -1 for the protected names. Field 8, the debit
    // account, gives hint 5; field 9, its name, gives none.
    static constexpr int kHintOf[] = {0, -1, 1, -1, 2, -1, 3, 4, 5, -1, 6, -1, 7, -1, 8};
    if (sc.current == nullptr) return;
    const int f = sc.current->number;
    const int hint = f >= 0 && f < 15 ? kHintOf[f] : -1;
    if (hint >= 0) codelists::ShowListFieldHint(sc, kRuleHints[hint]);
  };
  s->postEdit = [](ui::TEntryScreen& sc) {
    // The type is settled first, so that the store in the next call already takes the one chosen
    // from the menu.
    ChooseTypeWhenOutOfRange(sc);
    codelists::CompleteListField(sc, StoreRuleForm);
  };
  table->Form = s;
  // The fields show what gRule holds, so it is filled from the current record before the screen is
  // drawn.
  LoadRuleForm(nullptr, RuleBytes(StockPostingRules().Record));
  ui::DrawEntryScreen(*s);
}

void OpenRuleForm(recfile::TRecordFile* table, bool paneMode) {
  // An open form is reused and not built a second time; in pane mode none is opened here.
  if (table->Form != nullptr || paneMode) return;
  BuildRuleForm(table, 12, 8, 67, 18, ui::ColorSets().DialogColors);
}

void NewRule() {
  TStockPostingRuleState& s = StockPostingRules();
  NewStockPostingRule(s.Record);
  if (s.File != nullptr) s.File->UpdateMode = 0;
  codelists::GetMaterialGroupName("");
}

// The hook is shared by all tables, so a save of any other table passes straight through. For a
// rule that fails the check the user gets the message, the form's current field is moved to the
// one at fault and false is returned.
bool CheckRuleBeforeSave(recfile::TRecordFile* table) {
  if (table != StockPostingRules().File) return true;
  std::string message;
  int field = 0;
  if (CheckStockPostingRule(StockPostingRules().Record, message, field)) return true;
  WarningHook(message);
  // The form's field numbers: the rule's fields with a name after some.
  static constexpr int kFieldOf[] = {0, 0, 2, 4, 6, 7};
  // The check numbers the rule's own fields from 1, while the form counts the names too: 3, the
  // upper material group, becomes form field 4, and 5, the upper performance, becomes 7.
  table->FormCurrentField = int16_t(kFieldOf[field]);
  return false;
}

// ---- Sales posting groups ------------------------------------------------------------

uint8_t* GroupBytes(TStockSalesPostingGroup& g) { return reinterpret_cast<uint8_t*>(&g); }
const TStockSalesPostingGroup& Group(const uint8_t* p) { return *reinterpret_cast<const TStockSalesPostingGroup*>(p); }

// The sales group counterpart of TRuleForm, bound to its entry fields in the same way. The two
// search texts serve the list's two orders.
struct TGroupForm {
  std::string number, name, account, centre, performance, order, machine, plot;
  std::string accountName, centreName, performanceName, orderName, machineName, plotName;
  std::string searchNumber, searchName;
};
TGroupForm gGroup;

void LoadGroupForm(void*, uint8_t* record) {
  const TStockSalesPostingGroup& g = Group(record);
  gGroup.number = g.CISUCTSKUP.str(), gGroup.name = g.NAZUCTSKUP.str(), gGroup.account = g.SUAU.str();
  gGroup.centre = g.CISSTRED.str(), gGroup.performance = g.CISVYKON.str(), gGroup.order = g.CISZAKAZ.str();
  gGroup.machine = g.CISSTROJ.str(), gGroup.plot = g.CISPOZEM.str();
  gGroup.accountName = common::IsBlankOrZero(g.SUAU.view()) ? std::string() : AccountName(g.SUAU.view());
  // The names of the group's dimensions beside their codes.
  auto named = [](std::string_view code, std::string (*name)(std::string_view)) {
    // A group need not have every dimension; a blank or zero code gives an empty name without a
    // lookup.
    return common::IsBlankOrZero(code) ? std::string() : name(code);
  };
  gGroup.centreName = named(g.CISSTRED.view(), codelists::GetCostCentreName);
  gGroup.performanceName = named(g.CISVYKON.view(), codelists::GetPerformanceName);
  gGroup.orderName = named(g.CISZAKAZ.view(), codelists::GetOrderName);
  gGroup.machineName = named(g.CISSTROJ.view(), codelists::GetMachineName);
  gGroup.plotName = named(g.CISPOZEM.view(), codelists::GetPlotName);
}

// The widths passed to Cut are those of the form's pictures, for example 5 for the cost centre and
// the plot and 4 for the other dimensions.
void StoreGroupForm() {
  TStockSalesPostingGroup& g = StockSalesGroups().Record;
  g.CISUCTSKUP = codelists::Cut(gGroup.number, 6), g.NAZUCTSKUP = codelists::Cut(gGroup.name, 30);
  g.SUAU = codelists::Cut(common::TrimText(gGroup.account), 6), g.CISSTRED = codelists::Cut(gGroup.centre, 5);
  g.CISVYKON = codelists::Cut(gGroup.performance, 4), g.CISZAKAZ = codelists::Cut(gGroup.order, 4);
  g.CISSTROJ = codelists::Cut(gGroup.machine, 4), g.CISPOZEM = codelists::Cut(gGroup.plot, 5);
  NormalizeStockSalesPostingGroup(g);
  LoadGroupForm(nullptr, GroupBytes(g));
}

void BuildGroupForm(recfile::TRecordFile* table, int left, int top, int right, int bottom,
                    const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, left, top, right, bottom, " US ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::AddStringField(*s, " Číslo .. "_kam, 1, 1, "999999", 1, 12, 6, 0, nullptr, gGroup.number);
  ui::AddStringField(*s, "", 1, 1, std::string(30, 'X'), 1, 21, 30, 0, nullptr, gGroup.name);
  ui::AddStringField(*s, " Účet ... "_kam, 2, 1, "999999", 2, 12, 6, 0, codelists::ValidateAccountCode, gGroup.account);
  ui::AddStringField(*s, "", 2, 1, std::string(30, 'X'), 2, 21, 30, 0, nullptr, gGroup.accountName);
  ui::SetFieldProtection(*s, s->last->number, true);
  // The dimensions, each checked against its code list, its name beside it.
  struct TDimension {
    std::string_view prompt, picture;
    // The 4-character codes start one column further right than the 5-character ones, so that all
    // end in the same column: 12 + 5 and 13 + 4 are both 17.
    int column;
    ui::TFieldValidateProc check;
    // References, not copies: AddStringField must get the members of gGroup themselves, because
    // this table is gone once the form is built.
    std::string& code;
    std::string& name;
    int nameWidth;
  };
  const TDimension dimensions[] = {
      {" Středisko "_kam, "99999", 12, codelists::ValidateCostCentreCode, gGroup.centre, gGroup.centreName, 30},
      {" Výkon .... "_kam, "9999", 13, ValidatePerformanceCode, gGroup.performance, gGroup.performanceName, 20},
      {" Zakázka .. "_kam, "9999", 13, codelists::ValidateOrderCode, gGroup.order, gGroup.orderName, 20},
      {" Stroj .... "_kam, "9999", 13, codelists::ValidateMachineCode, gGroup.machine, gGroup.machineName, 20},
      {" Pozemek . "_kam, "99999", 12, codelists::ValidatePlotCode, gGroup.plot, gGroup.plotName, 20}};
  int row = 3;
  for (const TDimension& d : dimensions) {
    ui::AddStringField(*s, d.prompt, row, 1, std::string(d.picture), row, d.column, int(d.picture.size()), 0, d.check,
                       d.code);
    ui::AddStringField(*s, "", row, 1, std::string(size_t(d.nameWidth), 'X'), row, 21, d.nameWidth, 0, nullptr, d.name);
    ui::SetFieldProtection(*s, s->last->number, true);
    ++row;
  }
  s->preEdit = [](ui::TEntryScreen& sc) {
    static const std::string_view kHints[] = {"Číslo účtování v rozsahu [1..999999]"_kam, "Název účtování"_kam,
                                              "Účet"_kam};
    // Only fields 0 to 2, the number, name and account, have a hint here; field 3 is the account's
    // name and the dimensions follow from 4.
    if (sc.current != nullptr && sc.current->number < 3) codelists::ShowListFieldHint(sc, kHints[sc.current->number]);
  };
  s->postEdit = [](ui::TEntryScreen& sc) { codelists::CompleteListField(sc, StoreGroupForm); };
  table->Form = s;
  LoadGroupForm(nullptr, GroupBytes(StockSalesGroups().Record));
  ui::DrawEntryScreen(*s);
}

void OpenGroupForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr || paneMode) return;
  BuildGroupForm(table, 14, 9, 66, 17, ui::ColorSets().DialogColors);
}

void NewGroup() {
  TStockSalesGroupState& s = StockSalesGroups();
  NewStockSalesPostingGroup(s.Record);
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// Edits a group outside the list browser and serves as the edit callback of the code lookup below.
// PrepareForm is set here because no StartListBrowse has run on this path.
uint8_t EditGroupRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TStockSalesGroupState& s = StockSalesGroups();
  file->PrepareForm = LoadGroupForm;
  return ui::EditRecordForm(file, separateWindow, existing, NewGroup, OpenGroupForm, GroupBytes(s.Search),
                            GroupBytes(s.Record));
}

}  // namespace

bool StockPostingRulePicker(recfile::TRecordFile* file, bool selectMode) {
  TStockPostingRuleState& s = StockPostingRules();
  // A browse that cannot start counts as handled and returns true, before the description or any
  // hook has been touched.
  if (!codelists::StartListBrowse(file, LoadRuleForm, s.MarkCount)) return true;
  // Drops texts left by an earlier browse, including the last search.
  gRule = TRuleForm{};
  const std::string kept = file->Description;
  codelists::TListBrowse b;
  b.form = OpenRuleForm;
  b.left = 4, b.top = 3, b.right = 76, b.bottom = 20;
  b.rowText = [](const uint8_t* r, int) { return StockPostingRuleListLine(Rule(r)); };
  b.heading = [](int) { return StockPostingRuleListHeader(); };
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(
        StockPostingRules().File, RuleBytes(StockPostingRules().Record), number,
        [](ui::TEntryScreen&) { LoadRuleForm(nullptr, RuleBytes(StockPostingRules().Record)); });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile*, bool) {
    gRule.searchKind.clear();
    ui::AddStringField(screen, "Druh pohybu : "_kam, 2, 3, "99", 2, 17, 2, 0, nullptr, gRule.searchKind);
  };
  b.searchKey = [](std::string& key, int, recfile::TRecordFile*) {
    // Builds a 16-character key: the kind in 2, then 12 blanks and " 0". Blanks sort below digits,
    // so a search for kind 5 lands on the first rule of that kind, whatever its groups and
    // performances are.
    key = common::RightAlignNumber(gRule.searchKind, 2) + std::string(12, ' ') + " 0";
  };
  b.newRecord = NewRule;
  b.markCount = &s.MarkCount;
  b.frameText = common::BracketedCountText;
  // The title of this list is its own, not the file's description.
  file->Description = S("Účtovací přepis zásob"_kam);
  // Both hook scopes are named locals so that they last through BrowseCodeList below; as
  // temporaries they would end at once.
  THookScope<bool(recfile::TRecordFile*)> save(ui::BeforeSaveHook, CheckRuleBeforeSave);
  // The rules have one order only: no sort key on the hint line.
  THookScope<void(recfile::TRecordFile*, bool)> hints(ui::BrowseHintHook, [](recfile::TRecordFile*, bool select) {
    ui::ShowKeyHints(ui::BrowseHintsWithout(select, {"F7"}));
  });
  const bool result = codelists::BrowseCodeList(file, selectMode, b, RuleBytes(s.Search), RuleBytes(s.Record));
  // The description belongs to the shared file object, so the caller's text is put back once the
  // list closes.
  file->Description = kept;
  return result;
}

// Narrows the rules file to one movement kind through its key bounds, makes sure there is
// something to list and then opens the picker. The bounds are shared state of the file, so every
// path after they are set must run down to the lines that restore them.
void BrowseStockPostingRulesOfKind(std::string_view kind) {
  TStockPostingRuleState& s = StockPostingRules();
  if (!StockPostingRulesOpen()) return;
  // The kind has to be in its stored 2-character form, since it is used as a key prefix and
  // written into a new rule.
  const std::string k = common::RightAlignNumber(kind, 2);
  recfile::TRecordFile* f = s.File;
  // Only the rules of the kind: key 1 begins with it.
  const std::string low = f->LowKey, high = f->HighKey;
  f->LowKey = k;
  // Fourteen 0xFF bytes fill the key up to its 16 characters and sort above any text, so all rules
  // of the kind fall below the bound.
  f->HighKey = k + std::string(14, char(0xFF));
  int32_t number = 0;
  std::string first = k;
  // The search gives the first key at or above the prefix, which may belong to a later kind:
  // looking for 5 where only 7 exists would find 7. The first two characters of the key found
  // decide.
  const bool any = recfile::SearchKeyAtLeast(f, first, number, 1) && first.compare(0, 2, k) == 0;
  // Finding nothing is an ordinary result here, so its status must not linger into the calls that
  // follow.
  recfile::ResetEngineStatus();
  // No rule of the kind yet: the list offers a new one, the kind filled in,
  // and lists the kind's rules once it is stored.
  bool list = any;
  if (!any && ui::MayAddRecords(f) && ui::AskNewRecords(f)) {
    NewRule();
    s.Record.CISDRPOH = k;
    NormalizeStockPostingRule(s.Record);
    f->PrepareForm = LoadRuleForm;
    // The picker sets this hook for itself, but here the form is opened without it, so the check
    // has to be installed for the new rule as well.
    THookScope<bool(recfile::TRecordFile*)> save(ui::BeforeSaveHook, CheckRuleBeforeSave);
    ui::RecordFormState.ClearNewRecord = false;  // the new rule keeps its kind
    // Only a result of 0 leads on to the list; with any other the function just restores the
    // bounds.
    list = ui::EditRecordForm(f, true, false, NewRule, OpenRuleForm, RuleBytes(s.Search), RuleBytes(s.Record)) == 0;
    ui::RecordFormState.ClearNewRecord = true;
  } else if (!any) {
    // Also shown when the user may add records but has declined the offer.
    ReportHook(S("V souboru nejsou žádné záznamy"_kam));
  }
  if (list) StockPostingRulePicker(f, true);
  f->LowKey = low;
  f->HighKey = high;
}

// Unlike the rules, this list has two orders, 1 by number and 2 by name. The rows, heading, search
// field and search key all follow the order in force, and a value other than 2 is shown as order
// 1.
bool BrowseStockSalesPostingGroups(recfile::TRecordFile* file, bool selectMode) {
  TStockSalesGroupState& s = StockSalesGroups();
  if (!codelists::StartListBrowse(file, LoadGroupForm, s.MarkCount)) return true;
  gGroup = TGroupForm{};
  codelists::TListBrowse b;
  b.form = OpenGroupForm;
  b.left = 1, b.top = 3, b.right = 80, b.bottom = 20;
  b.rowText = [](const uint8_t* r, int order) { return StockSalesGroupListLine(Group(r), order == 2 ? 2 : 1); };
  b.heading = [](int order) { return StockSalesGroupListHeader(order == 2 ? 2 : 1); };
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(
        StockSalesGroups().File, GroupBytes(StockSalesGroups().Record), number,
        [](ui::TEntryScreen&) { LoadGroupForm(nullptr, GroupBytes(StockSalesGroups().Record)); });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    // Both texts are cleared although only one field is shown, so that a search left from the
    // other order cannot get into the key.
    gGroup.searchNumber.clear();
    gGroup.searchName.clear();
    if (codelists::ListOrder(table) == 1)
      ui::AddStringField(screen, "Číslo : "_kam, 2, 3, "999999", 2, 11, 6, 0, nullptr, gGroup.searchNumber);
    else
      ui::AddStringField(screen, "Název : "_kam, 2, 3, std::string(30, 'X'), 2, 11, 30, 0, nullptr, gGroup.searchName);
  };
  b.searchKey = [](std::string& key, int, recfile::TRecordFile* table) {
    // The typed text goes through a scratch record that is normalised like a stored one, so that
    // the key has the same padding as the keys in the file. The shared current record stays
    // untouched.
    TStockSalesPostingGroup g{};
    g.CISUCTSKUP = codelists::Cut(gGroup.searchNumber, 6);
    g.NAZUCTSKUP = codelists::Cut(gGroup.searchName, 30);
    NormalizeStockSalesPostingGroup(g);
    BuildStockSalesGroupKey(key, GroupBytes(g), codelists::ListOrder(table));
  };
  b.newRecord = NewGroup;
  b.sort = [](recfile::TRecordFile* table) {
    codelists::ToggleListOrder(table, GroupBytes(StockSalesGroups().Record));
  };
  b.markCount = &s.MarkCount;
  b.frameText = StockSalesGroupMarkFrameText;
  return codelists::BrowseCodeList(file, selectMode, b, GroupBytes(s.Search), GroupBytes(s.Record));
}

// Lets entry fields of other screens take a sales posting group number. The lookup works on the
// shared current group record, and it is given the list to pick from and the form for editing a
// group.
bool ValidateStockSalesPostingGroupCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  codelists::TListLookup l;
  l.file = StockSalesGroups().File;
  l.record = GroupBytes(StockSalesGroups().Record);
  l.setKey = [](std::string_view value, uint8_t* record) {
    auto& g = *reinterpret_cast<TStockSalesPostingGroup*>(record);
    // The record is reset first, so that nothing of the previously current group stays beside the
    // new number. The number is then right-aligned to 6, so 15 is looked up with four characters
    // of padding before it.
    NewStockSalesPostingGroup(g);
    g.CISUCTSKUP = common::RightAlignNumber(codelists::Cut(value, 6), 6);
  };
  l.keyText = [](const uint8_t* record) { return Group(record).CISUCTSKUP.str(); };
  l.browse = BrowseStockSalesPostingGroups;
  l.edit = EditGroupRecord;
  return codelists::ValidateListCode(field, code, message, l);
}

}  // namespace orb::stock
