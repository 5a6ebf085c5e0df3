// The list "Nastavení DPH" with its entry form " DPH ".
#include <cmath>
#include <cstdio>
#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/code_list_browse.h"
#include "platform/console.h"
#include "invoices/screens/rounding_dialog.h"
#include "invoices/core/vat_settings.h"
#include "invoices/screens/vat_settings_list.h"

#include "partners/screens/countries_list.h"
#include "recfile/key_encoders.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/record_form.h"

namespace orb::invoices {

namespace {

using codelists::Cut;
using codelists::Pad;

uint8_t* Bytes(TVatSettingsRecord* r) { return reinterpret_cast<uint8_t*>(r); }
const TVatSettingsRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TVatSettingsRecord*>(p); }

// The eight accounts in the order of the form's fields 4 .. 11.
TStr<6> TVatSettingsRecord::*const kAccountFields[8] = {
    &TVatSettingsRecord::InputReduced, &TVatSettingsRecord::InputBasic,    &TVatSettingsRecord::OutputReduced,
    &TVatSettingsRecord::OutputBasic,  &TVatSettingsRecord::ImportReduced, &TVatSettingsRecord::ImportBasic,
    &TVatSettingsRecord::BuyerReduced, &TVatSettingsRecord::BuyerBasic,
};
// Field row and column of each account field.
constexpr int kAccountPlaces[8][2] = {{6, 9}, {7, 9}, {6, 16}, {7, 16}, {6, 32}, {7, 32}, {6, 48}, {7, 48}};
// Fields are numbered from 0 in the order they are added: country, date and the two rates take 0
// to 3, so account i is field 4 + i.
constexpr int kFirstAccountField = 4, kLastAccountField = 11;

// The form's working copy of one record. LoadForm fills it from the packed record and StoreForm
// writes it back, so the entry fields edit ordinary strings instead of the fixed-length ones.
struct TVatSettingsForm {
  std::string country;
  int32_t validFrom = 0;
  TReal48 reduced, basic;
  std::string accounts[8];
  uint8_t roundingOn = 0, roundingUnit = 0, roundingDirection = 0;
};
TVatSettingsForm gForm;
// The image of the record before it is edited.
TVatSettingsRecord gSaved;
std::string gSearchCountry;

// Has the signature of the file's PrepareForm hook and is also called directly with a null first
// argument, which it ignores. It fills gForm but draws nothing, so a caller that wants the change
// seen must redraw afterwards.
void LoadForm(void*, uint8_t* record) {
  const TVatSettingsRecord& r = Rec(record);
  gForm.country = r.Country.str();
  gForm.validFrom = r.ValidFrom;
  gForm.reduced = r.ReducedRate;
  gForm.basic = r.BasicRate;
  for (int i = 0; i < 8; ++i) gForm.accounts[i] = (r.*kAccountFields[i]).str();
  gForm.roundingOn = r.RoundingOn;
  gForm.roundingUnit = r.RoundingUnit;
  gForm.roundingDirection = r.RoundingDirection;
}

// Writes to the shared record buffer, which must exist; BrowseVatSettings refuses to start without
// it. The country is put in upper case and cut to two characters because it leads the file key:
// "cz" is stored as "CZ".
void StoreForm() {
  TVatSettingsRecord& r = *VatSettings().Record;
  r.Country = Cut(common::KamUpCaseText(gForm.country), 2);
  r.ValidFrom = gForm.validFrom;
  r.ReducedRate = gForm.reduced;
  r.BasicRate = gForm.basic;
  for (int i = 0; i < 8; ++i) r.*kAccountFields[i] = Cut(common::TrimText(gForm.accounts[i]), 6);
  r.RoundingOn = gForm.roundingOn;
  r.RoundingUnit = gForm.roundingUnit;
  r.RoundingDirection = gForm.roundingDirection;
}

// lround takes halves away from zero, and width 2 keeps the column aligned: 5 gives " 5%", 19
// gives "19%" and 12.5 gives "13%".
std::string RateColumn(double rate) {
  char b[16];
  std::snprintf(b, sizeof b, "%2ld%%", std::lround(rate));
  return b;
}

// Boxes, the column headings and the read-only copies of the two rates at
// the left of each account group (window-relative places of the form).
void DrawFormDecorations(const ui::TEntryScreen& s) {
  const ui::TDialogColors& c = ui::ColorSets().DialogColors;
  const uint8_t attr = s.promptColor;
  auto box = [&](int left, int top, int right, int bottom, std::string_view title) {
    ui::DrawFrame(s.windowLeft + left, s.windowTop + top, s.windowLeft + right, s.windowTop + bottom, ui::kSingleFrame,
                  attr, attr, title);
  };
  auto text = [&](int col, int row, std::string_view t, uint8_t a) {
    platform::FastWrite(s.windowLeft + col, s.windowTop + row, t, a);
  };
  box(24, 1, 55, 3, " Sazba ");
  box(1, 4, 23, 8, " Tuzemsko ");
  box(24, 4, 39, 8, " Dovoz ");
  box(40, 4, 55, 8, " Přiznat daň"_kam);
  for (int left : {2, 25, 41}) {
    text(left, 5, "Sazba", attr);
    text(left, 6, "S " + RateColumn(gForm.reduced), c[0]);
    text(left, 7, "Z " + RateColumn(gForm.basic), c[0]);
  }
  for (int col : {9, 32, 48}) text(col - 1, 5, " Vstup", attr);
  text(16, 5, "Výstup"_kam, attr);
}

// An account is checked against the chart; "000000" and an empty field
// stand for no account.
bool ValidateVatAccount(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return codelists::ValidateAccountCodeIfGiven(field, code, message);
}

// Runs after editing. Storing and loading back makes the form show what the record really holds,
// for example "CZ" after typing "cz". On the two commands tested here the record keeps its former
// values.
void CompleteVatField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore) {
    StoreForm();
    LoadForm(nullptr, Bytes(VatSettings().Record));
  }
  // The rate copies beside the accounts belong to no field, so they are drawn again after the
  // screen to follow a rate just changed.
  ui::DrawEntryScreen(s);
  DrawFormDecorations(s);
}

// Runs before editing and names the current field's account on the message line: field 7 reads
// gForm.accounts[3], the basic output account. Other fields, or a closed chart, clear the line.
void ShowAccountHint(ui::TEntryScreen& s) {
  const int n = s.current != nullptr ? s.current->number : -1;
  if (n >= kFirstAccountField && n <= kLastAccountField && codelists::IsChartOpen())
    MessageLineHook(codelists::GetAccountName(common::TrimText(gForm.accounts[n - kFirstAccountField])));
  else MessageLineHook("");
}

void BuildVatSettingsForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 12, top, 68, bottom, " DPH ", colours, 1);
  ui::SetDefaultRequired(false);
  ui::AddStringField(*s, " Země :"_kam, 1, 2, "!!", 1, 9, 2, 0, partners::PickCountry, gForm.country);
  ui::AddDateField(*s, " Datum od :", 2, 2, common::LongDatePicture(), 2, 13, 0, 0, 0x7fffffff, gForm.validFrom);
  ui::AddRealField(*s, " Snížená: "_kam, 2, 25, "##%", 2, 35, 0, 0, 99, 0, gForm.reduced);
  ui::AddRealField(*s, " Základní: "_kam, 2, 40, "##%", 2, 51, 0, 0, 99, 0, gForm.basic);
  // The order of adding must match kAccountFields and kAccountPlaces, because ShowAccountHint
  // turns a field number back into an index into accounts.
  for (int i = 0; i < 8; ++i)
    ui::AddStringField(*s, "", kAccountPlaces[i][0], kAccountPlaces[i][1], codelists::MaxAccount(),
                       kAccountPlaces[i][0], kAccountPlaces[i][1], 6, 0, ValidateVatAccount, gForm.accounts[i]);
  ui::AddCustomField(
      *s, " Zaokrouhlení "_kam, 9, 2, "XXX", 9, 16, 0, 1,
      [](void*, int, int step, std::string& text) {
        // Step 0 merely asks for the text. Another step opens the dialog, whose answer can be
        // ignored because it leaves the three values alone unless confirmed; they reach the record
        // through StoreForm.
        if (step != 0)
          RoundingSettingsDialog("Zaokrouhlení DPH"_kam, gForm.roundingOn, gForm.roundingUnit, gForm.roundingDirection);
        text = "[ ]";
      },
      &gForm.roundingOn);
  s->preEdit = ShowAccountHint;
  s->postEdit = CompleteVatField;
  table->Form = s;
  LoadForm(nullptr, Bytes(VatSettings().Record));
  ui::DrawEntryScreen(*s);
  DrawFormDecorations(*s);
}

// An existing form is kept whatever position is asked for; both positions give it the same 11
// rows, 12 to 22 or 9 to 19.
void OpenVatSettingsForm(recfile::TRecordFile* table, bool lower) {
  if (table->Form != nullptr) return;
  if (lower) BuildVatSettingsForm(table, 12, 22, ui::ColorSets().FormColors);
  else BuildVatSettingsForm(table, 9, 19, ui::ColorSets().DialogColors);
}

void ClearVatSettingsRecord() {
  TVatSettingsState& s = VatSettings();
  if (s.Record == nullptr) return;
  *s.Record = TVatSettingsRecord{};
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

void ReadVatSettingForList(int32_t number) {
  // The callback must fill gForm first, as the decorations take their two rates from it.
  codelists::ReadListRecordForForm(VatSettings().File, Bytes(VatSettings().Record), number, [](ui::TEntryScreen& s) {
    LoadForm(nullptr, Bytes(VatSettings().Record));
    DrawFormDecorations(s);
  });
}

void BuildVatSettingsSearchField(ui::TEntryScreen& screen, recfile::TRecordFile*, bool) {
  gSearchCountry.clear();
  ui::AddStringField(screen, "Kód země : "_kam, 2, 3, "!!", 2, 14, 2, 0, nullptr, gSearchCountry);
}

// Builds just the country part of the key, which is country (2) + date (4), in upper case as
// StoreForm saves it.
void BuildVatSettingsSearchKey(std::string& key, int, recfile::TRecordFile*) {
  key = common::KamUpCaseText(common::TrimText(gSearchCountry));
}

// The one sort order, offered in the sort menu.
void ChooseVatSettingsOrder(recfile::TRecordFile* file) {
  if (codelists::ChooseFromMenu(20, 6, std::string(" Klíč třídění "_kam),
                                {std::string("1. kód země  + datum <OD>"_kam)}, 1) == 1)
    file->CurrentKey = 1;
}

}  // namespace

// Ties the list to its form, search and record buffers and hands them to the common browse. A
// missing or closed file, or a missing record buffer, ends it at once with true, the same answer
// as when no record was chosen.
bool BrowseVatSettings(recfile::TRecordFile* file, bool selectMode) {
  TVatSettingsState& s = VatSettings();
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic || s.Record == nullptr) return true;
  file->PrepareForm = LoadForm;
  // Assigned in place, so the form fields that were given members of gForm keep working on the
  // same object.
  gForm = TVatSettingsForm{};
  s.MarkCount = 0;
  codelists::TListBrowse b;
  b.form = OpenVatSettingsForm;
  // The list leaves rows 12 to 22 to the form in its lower position.
  b.left = 1, b.top = 2, b.right = 79, b.bottom = 11;
  b.rowText = [](const uint8_t* r, int) { return VatSettingsListLine(Rec(r)); };
  b.heading = [](int) { return VatSettingsListHeading(); };
  b.currentRecord = ReadVatSettingForList;
  b.searchForm = BuildVatSettingsSearchField;
  b.searchKey = BuildVatSettingsSearchKey;
  b.newRecord = ClearVatSettingsRecord;
  b.sort = ChooseVatSettingsOrder;
  b.markCount = &s.MarkCount;
  b.frameText = VatSettingsMarkCountText;
  return codelists::BrowseCodeList(file, selectMode, b, Bytes(&gSaved), Bytes(s.Record));
}

// The file pointer is read after the opening, which is what sets it. Select mode is off, so the
// answer of the browse is dropped.
void RunVatSettingsCommand() {
  OpenVatSettingsFile();
  BrowseVatSettings(VatSettings().File, false);
  CloseVatSettingsFile();
}

}  // namespace orb::invoices
