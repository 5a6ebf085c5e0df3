/*
 * Shows the exchange-rate lists, edits their records and offers to add a missing rate. The menu
 * opens a list and hands its file to the browse, which is driven by callbacks for rows, searching,
 * sorting, new records and the form. Data moves between the list's current record and the static
 * gForm: LoadForm fills the form, and StoreForm writes it back and normalizes the record. The home
 * currency is shown under its own code but saved as the balance-day marker with a zero rate. The
 * browse and the form work on the list that is current in ExchangeRates(), so that list has to be
 * open first.
 */
#include "codelists/currencies/exchange_rates_screen.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/core/currencies.h"
#include "codelists/core/units.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/currencies/currencies_screen.h"
#include "common/codepage.h"
#include "common/count_text.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/record_access.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/record_ops.h"
#include "shell/users/access_rights.h"
#include "shell/users/users.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

uint8_t* Bytes(TExchangeRateRecord* r) { return reinterpret_cast<uint8_t*>(r); }
const TExchangeRateRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TExchangeRateRecord*>(p); }

// The kind is used directly as an index into the state's Files, so a number outside the lists has
// to be refused before anything is opened.
bool ValidKind(int kind) { return kind >= 0 && kind < kRateListCount; }

// Brings a code to its stored width: "eu" becomes "EU" with one blank behind it, and a longer text
// loses what follows its third character.
std::string UpperCode(std::string_view code) { return Pad(common::KamUpCaseText(Cut(code, 3)), 3); }

bool IsMarkerCode(std::string_view code) { return code == kBalanceDayMarkerCode; }

}  // namespace

// ---- The form -------------------------------------------------------------------

namespace {

struct TRateForm {
  int32_t date = 0, stop = 0;
  std::string code;
  TReal48 rate;
};
// The entry fields edit these statics directly, so they have to live as long as the screens do.
// The search has its own copy, which keeps a search from overwriting the values of the record
// shown in the form.
TRateForm gForm, gSearch;

bool IsHomeCode(std::string_view code) {
  TStr<3> c(Cut(code, 3));
  return !common::IsForeignCurrency(c);
}

// The marker code is replaced by the home currency's code, so the user sees a real currency.
// StoreForm turns it back when the form is saved.
void LoadForm(void*, uint8_t* record) {
  const TExchangeRateRecord& r = Rec(record);
  gForm.date = r.Datum;
  gForm.code = IsMarkerCode(r.Kod.view()) ? common::CurrencyState().homeCurrencyCode.str() : r.Kod.str();
  gForm.rate = r.Kurz;
  gForm.stop = r.Stop;
}

// Two things lock a record: the read-only state of the whole list, or a nonzero lock date in the
// record itself. Without a record only the state of the list counts.
bool RecordLocked() {
  const TExchangeRateState& s = ExchangeRates();
  return s.ReadOnly || (s.Record != nullptr && s.Record->Stop != 0);
}

// The form's fields, numbered from 0.
enum : int { kDateField = 0, kCodeField = 1, kRateField = 2, kStopField = 3 };

// A locked record or a read-only list protects every field (the form is
// then left at once, as read only); the date is fixed in the balance-day
// list, the rate while the code is the home currency, the lock date always.
void ApplyProtection(ui::TEntryScreen& s) {
  TExchangeRateState& st = ExchangeRates();
  const bool locked = RecordLocked();
  recfile::TRecordFile* f = st.Files[st.Current];
  // One file object serves all the records of the list, so the access area is set in both
  // directions. Otherwise the view-only command of a locked record would stay in force for the
  // next, unlocked one.
  if (f != nullptr) f->AccessArea = locked ? uint16_t(kViewOnlyAccessCommand) : kExchangeRateAccessCommand;
  const bool balance = st.Current == kBalanceDayRateList;
  ui::SetFieldProtection(s, kDateField, locked || balance);
  ui::SetFieldProtection(s, kCodeField, locked);
  ui::SetFieldProtection(s, kRateField, locked || IsHomeCode(gForm.code));
  // The lock-date field is built for the balance-day list only, so the other lists have no field
  // of this number to protect.
  if (balance) ui::SetFieldProtection(s, kStopField, true);
}

// Writes date, code and rate back to the record; the lock date is left out because its field is
// always protected. With home currency CZK, a typed "czk" and rate 5 become rate 0 and, when
// saving, the marker code. While editing goes on the record keeps "CZK", so the form can still
// show it.
void StoreForm(bool saving) {
  TExchangeRateRecord& r = *ExchangeRates().Record;
  r.Datum = gForm.date;
  r.Kod = Cut(common::KamUpCaseText(gForm.code), 3);
  r.Kurz = gForm.rate;
  if (IsHomeCode(r.Kod.view())) {
    r.Kurz = 0.0;
    r.Kod = saving ? std::string(kBalanceDayMarkerCode) : common::CurrencyState().homeCurrencyCode.str();
  }
  NormalizeExchangeRateRecord(r);
}

// Runs before a field is edited. The protection is worked out again first, because the code
// entered in the previous field decides whether the rate may be changed.
void ShowRateFieldHint(ui::TEntryScreen& s) {
  ApplyProtection(s);
  if (s.current == nullptr) return;
  static constexpr std::string_view kHints[4] = {"Datum platnosti kurzu (od:)"_kam, "Kód měny"_kam, "Hodnota kurzu"_kam,
                                                 "Datum uzamčení záznamu"_kam};
  const int n = s.current->number;
  if (n >= kDateField && n <= kStopField) MessageLineHook(std::string(kHints[n]));
}

void CompleteRateField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  // After a cancel, after leaving without storing, or on a locked record, the typed values stay in
  // gForm and the record is not touched.
  if (cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore && !RecordLocked()) {
    // The form's save commands (F2 and its variant) store a home-currency
    // code as the balance-day marker.
    const bool saving = cmd == 38 || cmd == 48;
    StoreForm(saving);
    // Reads the stored values back, so the form shows what the record really holds, such as the
    // code in capitals or the rate cleared for the home currency.
    if (!saving) LoadForm(nullptr, Bytes(ExchangeRates().Record));
  }
  ApplyProtection(s);
  ui::DrawEntryScreen(s);
}

void BuildRateEntryScreen(recfile::TRecordFile* table, int x1, int y1, int x2, int y2,
                          const ui::TDialogColors& colours) {
  const int kind = ExchangeRates().Current;
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(
      table, x1, y1, x2, y2, std::string(" Kurzový lístek ("_kam) + std::to_string(kind) + ") ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  // The default applies to the fields added after it: date, code and rate must be filled in, while
  // the lock date added below may stay empty. The date's lower limit of 1 also refuses the empty
  // date 0, whereas the lock date accepts it.
  ui::SetDefaultRequired(true);
  ui::AddDateField(*s, " Datum : ", 1, 1, common::LongDatePicture(), 1, 10, 0, 1, 0x7fffffff, gForm.date);
  ui::AddStringField(*s, "  Měna : "_kam, 2, 1, "AAA", 2, 10, 3, 0, ValidateCurrencyCode, gForm.code);
  ui::AddRealField(*s, "  Kurz : ", 3, 1, "99.99999999", 3, 10, 0, 0, 99.99999999, 8, gForm.rate);
  ui::SetDefaultRequired(false);
  if (kind == kBalanceDayRateList)
    ui::AddDateField(*s, "  Stop : ", 4, 1, common::LongDatePicture(), 4, 10, 0, 0, 0x7fffffff, gForm.stop);
  s->preEdit = ShowRateFieldHint;
  s->postEdit = CompleteRateField;
  table->Form = s;
  // The record is loaded before the protection is set, because ApplyProtection looks at the code
  // in gForm to decide on the rate field.
  LoadForm(nullptr, Bytes(ExchangeRates().Record));
  ApplyProtection(*s);
  ui::DrawEntryScreen(*s);
}

void OpenRateForm(recfile::TRecordFile* table, bool paneMode) {
  // An open form is reused, so moving between records does not build a second screen over the
  // first.
  if (table->Form != nullptr) return;
  if (paneMode) {
    if (table->WindowHeight > 8) table->WindowHeight = 0;
    // In the browse the list ends at row 16, so the pane begins at row 17 with the same columns,
    // 24 to 56. If the list's window is moved, these numbers have to follow.
    BuildRateEntryScreen(table, 24, 17, 56, 23, ui::ColorSets().FormColors);
  } else {
    BuildRateEntryScreen(table, 24, 9, 56, 15, ui::ColorSets().DialogColors);
  }
}

void LoadAndProtect(ui::TEntryScreen& s) {
  LoadForm(nullptr, Bytes(ExchangeRates().Record));
  ApplyProtection(s);
}

void NewRateRecord() {
  TExchangeRateState& s = ExchangeRates();
  if (s.Record == nullptr) return;
  *s.Record = TExchangeRateRecord{};
  // A new record takes the working date. In the balance-day list the date from the list's mark
  // record replaces it when that record can be read, because the date field is protected there and
  // the user could not enter it.
  s.Record->Datum = common::WorkingDate();
  NormalizeExchangeRateRecord(*s.Record);
  if (s.Current == kBalanceDayRateList) {
    common::TDayNumber marker = 0;
    if (ReadRateListMarkRecord(marker)) s.Record->Datum = marker;
  }
  recfile::TRecordFile* f = s.Files[s.Current];
  if (f != nullptr) f->UpdateMode = 0;
}

void ReadRateForList(int32_t number) {
  TExchangeRateState& s = ExchangeRates();
  // Protection depends on the lock date of the single record, so it is renewed after each read
  // along with the form's values.
  ReadListRecordForForm(s.Files[s.Current], Bytes(s.Record), number, LoadAndProtect);
}

void BuildRateSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  gSearch = TRateForm{};
  if (table != nullptr && table->CurrentKey == 2)
    ui::AddStringField(screen, "Kód měny : "_kam, 2, 3, "XXX", 2, 14, 3, 0, nullptr, gSearch.code);
  else ui::AddDateField(screen, "Datum : ", 2, 3, common::ShortDatePicture(), 2, 11, 0, 0, 0x7fffffff, gSearch.date);
}

// The test of the order has to match the one in BuildRateSearchField, since only the field offered
// there was filled in. The code is trimmed, so a partial "eu" searches with the key "EU".
void BuildRateSearchKey(std::string& key, int, recfile::TRecordFile* table) {
  if (table != nullptr && table->CurrentKey == 2) key = common::KamUpCaseText(common::TrimText(gSearch.code));
  else key = recfile::LongKey(gSearch.date);
}

void ToggleRateOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  file->CurrentKey = file->CurrentKey == 1 ? 2 : 1;
  // The key text still belongs to the former order after the switch. It is built again from the
  // current record, so the position is expressed in the new one.
  if (ExchangeRates().Record != nullptr)
    BuildExchangeRateKey(file->CurrentKeyText, Bytes(ExchangeRates().Record), file->CurrentKey);
}

}  // namespace

bool BrowseExchangeRates(recfile::TRecordFile* file, bool selectMode) {
  TExchangeRateState& s = ExchangeRates();
  // A file that is not open, or a state without a record buffer, ends the browse at once with
  // true.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic || s.Record == nullptr) return true;
  file->PrepareForm = LoadForm;
  gForm = TRateForm{};
  s.MarkCount = 0;
  const int kind = s.Current;
  TListBrowse b;
  b.form = OpenRateForm;
  b.left = 24, b.top = 3, b.right = 56, b.bottom = 16;
  b.rowText = [](const uint8_t* r, int order) { return FormatExchangeRateListLine(Rec(r), order == 2 ? 2 : 1); };
  b.heading = [](int order) { return ExchangeRateListHeaderText(order == 2 ? 2 : 1); };
  b.currentRecord = ReadRateForList;
  b.searchForm = BuildRateSearchField;
  b.searchKey = BuildRateSearchKey;
  b.newRecord = NewRateRecord;
  b.sort = ToggleRateOrder;
  // The browse counts marks straight into the shared state, which is why the count is cleared
  // above before each run.
  b.markCount = &s.MarkCount;
  b.frameText = common::BracketedCountText;
  file->Description = " " + RateListTitle(kind) + " (" + std::to_string(kind) + ") ";
  return BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
}

uint8_t EditExchangeRateRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TExchangeRateState& s = ExchangeRates();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, NewRateRecord, OpenRateForm, Bytes(s.Saved),
                            Bytes(s.Record));
}

bool AskAddExchangeRate(std::string_view code, common::TDayNumber date, double rate) {
  const std::string question = BoxedLineHook(std::string("Kurz není definován"_kam)) + "\x01" +
                               std::string("Měna : "_kam) + "\x01" + std::string(code) + "~" +
                               std::string("Chcete zapsat novou hodnotu do kurzového lístku ?"_kam);
  if (!QuestionHook(question)) return false;
  TExchangeRateState& s = ExchangeRates();
  recfile::TRecordFile* file = s.Files[s.Current];
  if (file == nullptr || s.Record == nullptr) return false;
  *s.Record = TExchangeRateRecord{};
  s.Record->Datum = date;
  s.Record->Kod = UpperCode(code);
  s.Record->Kurz = rate;
  *s.Saved = *s.Record;
  // A record of that day and currency is edited as it is stored.
  TExchangeRateRecord stored = *s.Record;
  int32_t number = 0;
  const bool existing = recfile::ReadRecordByKeyRef(file, Bytes(&stored), 1, number);
  // Finding no such record is an ordinary result here, so the status left by the search is cleared
  // before the form uses the file.
  recfile::ResetEngineStatus();
  if (existing) {
    *s.Record = *s.Saved = stored;
    file->CurrentRecord = number;
  }
  // The new record keeps the values offered: the form does not clear it.
  ui::RecordFormState.ClearNewRecord = false;
  const uint8_t result = EditExchangeRateRecord(file, true, existing);
  // The flag is shared by all record forms. Left at false, it would make the next new record start
  // with the values of this one.
  ui::RecordFormState.ClearNewRecord = true;
  ui::LastEntryCommand() = 0;
  return result == 0;
}

// The numbers run on over the blank entry. With document lists 0 and 2 in use, the items are 1 and
// 2, then the blank with kind -1, then 3 for the balance days and 4 for Intrastat.
std::vector<std::pair<std::string, int>> ExchangeRateMenuItems() {
  std::vector<std::pair<std::string, int>> items;
  const std::string list = std::string("Kurzový lístek"_kam);
  int n = 1;
  for (int k = 0; k <= 5; ++k)
    if (IsRateListUsed(k)) items.emplace_back(std::to_string(n++) + ". " + list + " " + RateListName(k), k);
  items.emplace_back(std::string(), -1);
  items.emplace_back(std::to_string(n++) + ". " + list + std::string(" pro rozvahové dny"_kam), kBalanceDayRateList);
  items.emplace_back(std::to_string(n) + ". " + list + " pro Intrastat", kIntrastatRateList);
  return items;
}

void RunExchangeRateList(int kind) {
  if (!ValidKind(kind)) return;
  TExchangeRateState& s = ExchangeRates();
  s.ReadOnly = kind == kBalanceDayRateList;
  OpenExchangeRateList(TRateListKind(kind));
  // Set again after the open, so the browse starts with the value of this kind whatever the
  // opening did to the shared state.
  s.ReadOnly = kind == kBalanceDayRateList;
  // The code field's check needs the currencies. They are closed at the end only if they were
  // opened here, so a caller that already had them open keeps them.
  const bool currencies = !IsCurrencyListOpen();
  if (currencies) OpenCurrencies();
  BrowseExchangeRates(s.Files[kind], false);
  CloseExchangeRateList(TRateListKind(kind));
  if (currencies) CloseCurrencies();
}

void ExchangeRateListMenu() {
  // The empty entry is a blank row between the document lists and the two
  // special ones, not an item of the menu.
  std::vector<std::pair<std::string, int>> items;
  std::vector<std::string> texts;
  std::vector<int> rows;
  int row = 0;
  // Items, texts and rows grow together and must stay parallel. In a menu of two document lists
  // the rows are 1, 2, 4 and 5; choosing the third item gives items[2], the balance-day list,
  // although it stands on row 4.
  for (const auto& [text, kind] : ExchangeRateMenuItems()) {
    ++row;
    if (kind < 0) continue;
    items.emplace_back(text, kind);
    texts.push_back(text);
    rows.push_back(row);
  }
  ui::ShowKeyHintsAlt(std::string("\x01") + "Enter" + "\x02" + std::string("-Potvrzení "_kam) + "\x01" + "ESC" +
                      "\x02" + std::string("-Únik beze změny"_kam));
  int current = 1;
  for (;;) {
    const int chosen = ChooseFromMenu(20, 6, std::string(" Kurzový lístek "_kam), texts, current, {}, rows);
    if (chosen <= 0) return;
    current = chosen;
    const int kind = items[size_t(chosen - 1)].second;
    // The balance-day list is only viewed from this menu, so it asks for the viewing right and the
    // others for the editing right. A refusal returns to the menu.
    if (shell::GetAccessRight(kind == kBalanceDayRateList ? kViewOnlyAccessCommand : kExchangeRateAccessCommand) ==
        255) {
      common::ReportAccessDenied();
      continue;
    }
    RunExchangeRateList(kind);
  }
}

void StoreExchangeRateHooks() {
  BalanceDayImportPasswordHook.Set([] { return shell::AskAdminPassword(); });
}

}  // namespace orb::codelists
