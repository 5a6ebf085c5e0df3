/*
 * Shows the account links as a list and edits one link in a form. The form's text fields work on
 * gForm, and LoadForm and StoreForm move the values between it and the shared record of
 * GetAccountLinks(). After each field that is not cancelled the values go to the record, are
 * normalised there and come back to the screen. BrowseAccountLinks hands the callbacks to the
 * common list browser, and BeforeLinkSave has the last word before a link is written.
 */
#include "ledger/screens/account_links_screen.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/normalisers.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/currencies.h"
#include "codelists/core/synthetic_accounts.h"
#include "ledger/core/account_links.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"
#include "codelists/currencies/currencies_screen.h"

namespace orb::ledger {

namespace {

using codelists::Cut;
using codelists::Pad;

uint8_t* Bytes(TAccountLink* r) { return reinterpret_cast<uint8_t*>(r); }
const TAccountLink& Rec(const uint8_t* p) { return *reinterpret_cast<const TAccountLink*>(p); }

// A missing file, or a key other than 2, counts as order 1, so callers need to tell only two
// orders apart.
int CurrentOrder(const recfile::TRecordFile* file) { return file != nullptr && file->CurrentKey == 2 ? 2 : 1; }

// The mark counter of the list, with the count on the frame while browsed.
void OnLinkMarked(bool marked) {
  CountAccountLinkMark(marked);
  // The count is kept in either case, but the context is read only once the links are known to be
  // open, and the frame is drawn only while a browse window exists.
  if (!AccountLinksOpen()) return;
  TAccountLinksContext& c = GetAccountLinks();
  if (c.File != nullptr && c.File->BrowseWindow != nullptr)
    ui::DrawBrowseFrameInfo(c.File, AccountLinkMarkCountText(c.MarkCount), c.MarkCount > 0);
}

}  // namespace

namespace {

// Editable copies of the record's fields. The search has an instance of its own, so typing a
// search text does not disturb the link in the form.
struct TLinkForm {
  uint8_t type = 0;
  std::string account, controlling, contra, currency, text;
};
TLinkForm gForm, gSearch;

void LoadForm(void*, uint8_t* record) {
  const TAccountLink& r = Rec(record);
  gForm.type = r.TYP_SUAU;
  gForm.account = r.SUAU.str();
  gForm.controlling = r.SUAU1.str();
  gForm.contra = r.SAUA2.str();
  gForm.currency = r.KODMENY.str();
  gForm.text = r.POPIS.str();
}

// Writes to the shared record, cutting each text to the length of its field and raising the
// currency to capitals. Normalising may change the values again, so a caller that goes on showing
// the form has to load it afterwards.
void StoreForm() {
  TAccountLink& r = GetAccountLinks().Record;
  r.TYP_SUAU = gForm.type;
  r.SUAU = Cut(gForm.account, 6);
  r.SUAU1 = Cut(gForm.controlling, 6);
  r.SAUA2 = Cut(gForm.contra, 6);
  r.KODMENY = Cut(common::KamUpCaseText(gForm.currency), 3);
  r.POPIS = Cut(gForm.text, 60);
  NormalizeAccountLink(r);
}

// The account class the pick list of fields 1 .. 3 is limited to.
void LimitAccountPick(int field) {
  // The limit depends on the link type. With type 0 the first account is free and the other two
  // come from the off-balance accounts; with another type the first is limited to allowances for
  // receivables, the second to costs and the third to revenues.
  const bool allowance = gForm.type != 0;
  if (field == 1 && allowance) codelists::SetAccountBrowseFilter(30, "SuAu - opravné položky k pohledávkám"_kam);
  else if (field == 2 || field == 3) {
    if (!allowance) codelists::SetAccountBrowseFilter(20, "SuAu - podrozvahové"_kam);
    else if (field == 2) codelists::SetAccountBrowseFilter(11, "SuAu - náklady"_kam);
    else codelists::SetAccountBrowseFilter(9, "SuAu - výnosy"_kam);
  }
}

// The hints stand in the order in which BuildLinkEntryScreen adds the fields; a field inserted
// there needs its hint at the same place here.
constexpr std::string_view kHints[] = {"Typ účtu - změna mezerníkem"_kam,
                                       "Číslo účtu - SuAu"_kam,
                                       "SuAu řídící"_kam,
                                       "SuAu souvztažný"_kam,
                                       "Kód měny"_kam,
                                       "Popis účtové vazby"_kam};

void BeforeLinkField(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int field = s.current->number - 1;
  if (field >= 0 && field < 6) MessageLineHook(std::string(kHints[field]));
  LimitAccountPick(field);
}

void AfterLinkField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  const int field = s.current != nullptr ? s.current->number - 1 : -1;
  // The filter belongs to the chart of accounts and not to this form, so it is lifted before the
  // cancel test; otherwise a cancelled field would leave the next pick list limited.
  if (field >= 1 && field <= 3) codelists::ClearAccountBrowseFilter();
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) return;
  StoreForm();
  TAccountLink& r = GetAccountLinks().Record;
  // The account's name is offered only while the text is blank, so a text typed by the user is
  // kept.
  if (field == 1 && common::TrimText(r.POPIS.view()).empty())
    r.POPIS = Pad(Cut(codelists::GetAccountName(r.SUAU.view()), 60), 60);
  LoadForm(nullptr, Bytes(&r));
  ui::DrawEntryScreen(s);
}

// Fields 2 and 3 must not stay zero, nor the currency of a type-0 link:
// the save warns, goes back to the field and is not written.
bool BeforeLinkSave(recfile::TRecordFile* table) {
  // The check reads the record, so the latest field values must be stored first.
  StoreForm();
  const TAccountLinkSaveFault fault = AccountLinkSaveFault(GetAccountLinks().Record);
  if (fault.field == 0) return true;
  WarningHook(BoxedLineHook(fault.title) + fault.message);
  table->FormCurrentField = int16_t(fault.field + 1);
  return false;
}

// Only a type-0 link has its currency looked up in the code list; for the other types any entry
// passes.
bool ValidateLinkCurrency(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return gForm.type != 0 ? true : codelists::ValidateCurrencyCode(field, code, message);
}

void BuildLinkEntryScreen(recfile::TRecordFile* table, int x1, int y1, int x2, int y2,
                          const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, std::string(" Účtová vazba "_kam), colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  // This default is not tied to a screen and applies to the fields added after it, so it is
  // switched off again below.
  ui::SetDefaultRequired(true);
  ui::AddCustomField(
      *s, "   Typ "_kam, 1, 1, std::string(60, 'X'), 1, 9, 0, 1,
      [](void* v, int, int step, std::string& text) {
        uint8_t& t = *static_cast<uint8_t*>(v);
        // Stepping forward runs 0, 1, 2, 3 and back to 0; stepping back from 0 gives 3. A stored
        // value above 3 is brought into range by the first step, to 0 forward or 3 back. Step 0
        // changes nothing and only supplies the text.
        if (step > 0) t = uint8_t(t >= 3 ? 0 : t + 1);
        else if (step < 0) t = uint8_t(t == 0 || t > 3 ? 3 : t - 1);
        text = AccountLinkTypeText(t);
      },
      &gForm.type);
  ui::AddStringField(*s, "  Účet "_kam, 2, 1, "999999", 2, 9, 6, 0, codelists::ValidateAccountCode, gForm.account);
  ui::AddStringField(*s, " ==> ", 2, 17, "999999", 2, 23, 6, 0, codelists::ValidateAccountCode, gForm.controlling);
  ui::AddStringField(*s, ",", 2, 30, "999999", 2, 32, 6, 0, codelists::ValidateAccountCode, gForm.contra);
  ui::AddStringField(*s, " Měna "_kam, 2, 59, "!!!", 2, 66, 3, 0, ValidateLinkCurrency, gForm.currency);
  ui::AddStringField(*s, "  Text ", 3, 1, std::string(60, 'X'), 3, 9, 60, 0, nullptr, gForm.text);
  ui::SetDefaultRequired(false);
  s->preEdit = BeforeLinkField;
  s->postEdit = AfterLinkField;
  table->Form = s;
  LoadForm(nullptr, Bytes(&GetAccountLinks().Record));
  ui::DrawEntryScreen(*s);
}

void OpenLinkForm(recfile::TRecordFile* table, bool paneMode) {
  // A form that exists is kept. In pane mode it is placed from row 18, below the list that ends at
  // row 16; otherwise it opens as a dialog over the middle rows.
  if (table->Form != nullptr) return;
  if (paneMode) {
    if (table->WindowHeight > 8) table->WindowHeight = 0;
    BuildLinkEntryScreen(table, 2, 18, 79, 23, ui::ColorSets().FormColors);
  } else {
    BuildLinkEntryScreen(table, 2, 8, 79, 13, ui::ColorSets().DialogColors);
  }
}

void NewLinkRecord() {
  ClearAccountLinkRecord();
  NormalizeAccountLink(GetAccountLinks().Record);
}

void ReadLinkForList(int32_t number) {
  codelists::ReadListRecordForForm(GetAccountLinks().File, Bytes(&GetAccountLinks().Record), number,
                                   [](ui::TEntryScreen&) { LoadForm(nullptr, Bytes(&GetAccountLinks().Record)); });
}

// Each search starts empty and offers just the field of the current order. BuildLinkSearchKey
// tests the order in the same way and so reads the field that was offered.
void BuildLinkSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  gSearch = TLinkForm{};
  if (CurrentOrder(table) == 2)
    ui::AddStringField(screen, "Název účtu : "_kam, 2, 3, std::string(60, 'X'), 2, 16, 25, 0, nullptr, gSearch.text);
  else ui::AddStringField(screen, "Účet : "_kam, 2, 3, "999999", 2, 10, 6, 0, nullptr, gSearch.account);
}

void BuildLinkSearchKey(std::string& key, int, recfile::TRecordFile* table) {
  if (CurrentOrder(table) == 2) key = common::MakeSortKey(common::TrimText(gSearch.text));
  else key = codelists::NormalizeAccount(gSearch.account);
}

void ToggleLinkOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  file->CurrentKey = file->CurrentKey == 2 ? 1 : 2;
  // The key text is rebuilt from the current record after the switch, so that it belongs to the
  // new order.
  BuildAccountLinkKey(file->CurrentKeyText, Bytes(&GetAccountLinks().Record), file->CurrentKey);
}

}  // namespace

bool BrowseAccountLinks(recfile::TRecordFile* file, bool selectMode) {
  // With nothing open there is nothing to browse, and the result is still true. The callbacks
  // below take file and record from GetAccountLinks(), so the parameter is expected to be that
  // same file.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic || !AccountLinksOpen()) return true;
  TAccountLinksContext& c = GetAccountLinks();
  file->PrepareForm = LoadForm;
  file->AfterMark = OnLinkMarked;
  gForm = TLinkForm{};
  c.MarkCount = 0;
  codelists::TListBrowse b;
  b.form = OpenLinkForm;
  b.left = 1, b.top = 2, b.right = 79, b.bottom = 16;
  b.rowText = [](const uint8_t* r, int order) { return FormatAccountLinkLine(Rec(r), order); };
  b.heading = [](int order) { return AccountLinkHeaderText(order); };
  b.currentRecord = ReadLinkForList;
  b.searchForm = BuildLinkSearchField;
  b.searchKey = BuildLinkSearchKey;
  b.newRecord = NewLinkRecord;
  b.sort = ToggleLinkOrder;
  b.markCount = &c.MarkCount;
  b.frameText = AccountLinkMarkCountText;
  // The save hook is shared by the record forms, so this check is in force only while the scope
  // lasts.
  THookScope<bool(recfile::TRecordFile*)> save(ui::BeforeSaveHook, BeforeLinkSave);
  return codelists::BrowseCodeList(file, selectMode, b, Bytes(&c.Saved), Bytes(&c.Record));
}

uint8_t EditAccountLinkRecord(recfile::TRecordFile* file, bool dialog, bool existing) {
  TAccountLinksContext& c = GetAccountLinks();
  file->PrepareForm = LoadForm;
  THookScope<bool(recfile::TRecordFile*)> save(ui::BeforeSaveHook, BeforeLinkSave);
  return ui::EditRecordForm(file, dialog, existing, NewLinkRecord, OpenLinkForm, Bytes(&c.Saved), Bytes(&c.Record));
}

void RunAccountLinksCommand() {
  // Closes the links only if they were opened here, so a caller that already had them open keeps
  // them.
  const bool opened = !AccountLinksOpen();
  if (opened) OpenAccountLinks();
  BrowseAccountLinks(GetAccountLinks().File, false);
  if (opened) CloseAccountLinks();
}

}  // namespace orb::ledger
