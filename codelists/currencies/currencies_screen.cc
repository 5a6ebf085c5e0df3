/*
 * Shows, edits and looks up currencies by giving the general list browser, record form and code
 * lookup a set of callbacks. The entry fields are bound to the shared gForm and not to the record:
 * LoadForm copies a record into it, and StoreForm writes it back to CurrencyList().Record and
 * normalizes the result. Search input has its own buffer, gSearch. Since these buffers and the
 * record are shared, the code serves one currency form at a time.
 */
#include "codelists/currencies/currencies_screen.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/exchange_rates.h"
#include "codelists/screens/code_list_browse.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_editor.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

uint8_t* Bytes(TCurrencyRecord* r) { return reinterpret_cast<uint8_t*>(r); }
const TCurrencyRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TCurrencyRecord*>(p); }

// Orders 1 to 3 are code, number and name; a null file or another key counts as order 1.
int CurrentOrder(const recfile::TRecordFile* file) {
  return file != nullptr && file->CurrentKey >= 1 && file->CurrentKey <= 3 ? file->CurrentKey : 1;
}

}  // namespace

// ---- The form -------------------------------------------------------------------

namespace {

// Holds the form's values in the types the entry fields need. The note is left out because its
// editor works on the record directly.
struct TCurrencyForm {
  std::string code, number, name, target;
  TReal48 quantity, coefficient;
  int32_t validTo = 0;
};
// The entry fields are bound to members of these objects, so they have to outlive the screens.
TCurrencyForm gForm, gSearch;

void LoadForm(void*, uint8_t* record) {
  const TCurrencyRecord& r = Rec(record);
  gForm.code = r.Kod.str();
  gForm.number = r.CiselnyKod.str();
  gForm.name = r.Nazev.str();
  gForm.quantity = r.Mnozstvi;
  gForm.validTo = r.PlatiDo;
  gForm.target = r.PrevestNa.str();
  gForm.coefficient = r.Koeficient;
}

// Texts are cut to the record's field lengths, and both currency codes are put in upper case.
// Poznamka is not touched, so storing the form cannot overwrite an edited note.
void StoreForm() {
  TCurrencyRecord& r = *CurrencyList().Record;
  r.Kod = Cut(common::KamUpCaseText(gForm.code), 3);
  r.CiselnyKod = Cut(gForm.number, 3);
  r.Nazev = Cut(gForm.name, 40);
  r.Mnozstvi = gForm.quantity;
  r.PlatiDo = gForm.validTo;
  r.PrevestNa = Cut(common::KamUpCaseText(gForm.target), 3);
  r.Koeficient = gForm.coefficient;
  NormalizeCurrencyRecord(r);
}

// The form's fields are numbered from 0: the target currency is field 5,
// the coefficient field 6, the note's action field 7.
constexpr int kTargetField = 5;
constexpr int kCoefficientField = 6;
constexpr int kNoteField = 7;

// The note of the currency in its own window over the form: the memo
// editor on the record's 512 bytes (the text up to the first byte 26, the
// rest filled with it). A note never edited (a zero-filled record) holds no
// text; the record changes only when the text does.
void EditCurrencyNote() {
  TCurrencyRecord& r = *CurrencyList().Record;
  constexpr size_t kSize = sizeof r.Poznamka;
  char buffer[kSize];
  std::memcpy(buffer, r.Poznamka, kSize);
  auto text = [](const char* b) {
    const std::string_view all(b, kSize);
    // Byte 26 is sought first, and a zero byte ends the text only when there is none. With
    // neither, end is npos and min limits the text to the whole buffer.
    size_t end = all.find('\x1A');
    if (end == std::string_view::npos) end = all.find('\0');
    return std::string(all.substr(0, std::min(end, all.size())));
  };
  const std::string before = text(buffer);
  // Gives the editor a uniform tail: a zero-filled note becomes 512 bytes of 26, and a text of 5
  // characters is followed by 507 of them.
  std::memset(buffer + before.size(), 0x1A, kSize - before.size());
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TWindow* w =
      ui::MakeWindow(15, 5, 65, 15, true, true, true, colours[0], colours[1], colours[2], " Poznámka "_kam);
  // A window that cannot be made or shown ends in OutOfMemoryHalt; the code below relies on w.
  if (w == nullptr || !ui::DisplayWindow(w)) {
    ui::DisposeWindow(w);
    ui::OutOfMemoryHalt();
  }
  ui::ShowKeyHints(
      "\x01"
      "F2\x02-" +
      std::string("Uložit"_kam) +
      " \x01"
      "ESC\x02-" +
      std::string("Únik"_kam));
  ui::EditMemo(buffer, kSize, 16, 6, 64, 14, colours[0]);
  ui::EraseTopWindow();
  ui::DisposeWindow(w);
  ui::ShowKeyHints("");
  // Compares the texts and not the bytes. Opening an empty, zero-filled note and leaving it as it
  // was therefore keeps the zeros, and the record does not look changed.
  if (text(buffer) != before) std::memcpy(r.Poznamka, buffer, kSize);
}

// The coefficient can be entered only when there is a target currency. The test reads the record
// and not gForm, so the form has to be stored or loaded before this call.
void ProtectCoefficient(ui::TEntryScreen& s) {
  ui::SetFieldProtection(s, kCoefficientField, common::IsBlankOrZero(CurrencyList().Record->PrevestNa.view()));
}

void CompleteCurrencyField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore) {
    // Storing and loading again brings the normalized values back to the screen, so a code typed
    // as "eur" shows as "EUR". After a cancel or a leave without storing, the record stays as it
    // was.
    StoreForm();
    LoadForm(nullptr, Bytes(CurrencyList().Record));
  }
  // The note opens only from its own field and not on a read-only screen. The form has been stored
  // by then, so the note joins a current record.
  if (cmd == 35 && s.current != nullptr && s.current->number == kNoteField && !s.readOnly) EditCurrencyNote();
  ProtectCoefficient(s);
  ui::DrawEntryScreen(s);
}

void BuildCurrencyEntryScreen(recfile::TRecordFile* table, int x1, int y1, int x2, int y2,
                              const ui::TDialogColors& colours, bool paneMode) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, std::string(" Typ měny "_kam), colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  // Applies to the fields added after it: code, number and name are required, and the fields after
  // the second call may stay empty.
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "       Měna : "_kam, 1, 1, "!AA", 1, 15, 3, 0, nullptr, gForm.code);
  // Here s->last is the code field just added, so this line must stay directly behind it.
  if (!paneMode) ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, "Číselný kód : "_kam, 2, 1, "###", 2, 15, 3, 0, nullptr, gForm.number);
  ui::AddStringField(*s, " Název měny : "_kam, 3, 1, std::string(40, 'X'), 3, 15, 30, 0, nullptr, gForm.name);
  ui::SetDefaultRequired(false);
  ui::AddRealField(*s, "   Množství : "_kam, 4, 1, "####", 4, 15, 0, 0, 9999, 0, gForm.quantity);
  ui::AddDateField(*s, "   Platí do : "_kam, 5, 1, common::LongDatePicture(), 5, 15, 0, 0, 0x7fffffff, gForm.validTo);
  ui::AddStringField(*s, " Převést na : "_kam, 6, 1, "!AA", 6, 15, 3, 0, nullptr, gForm.target);
  ui::AddRealField(*s, " Koeficient : "_kam, 7, 1, "9999.999999", 7, 15, 0, 0, 9999.999999, 6, gForm.coefficient);
  ui::AddActionField(*s, "   Poznámka : "_kam, 8, 1, "#", 8, 15, 1, 0);
  s->postEdit = CompleteCurrencyField;
  s->preEdit = [](ui::TEntryScreen& sc) {
    if (sc.current != nullptr && sc.current->number == kTargetField)
      MessageLineHook(std::string("Měna státu, patřícího k Evropské unii * EU"_kam));
  };
  // OpenCurrencyForm takes a set Form as the sign that the screen exists and does not build a
  // second one.
  table->Form = s;
  // The values are loaded and the coefficient's protection is set before the first drawing, so the
  // screen starts in its proper state.
  LoadForm(nullptr, Bytes(CurrencyList().Record));
  ProtectCoefficient(*s);
  ui::DrawEntryScreen(*s);
}

void OpenCurrencyForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  if (paneMode) {
    if (table->WindowHeight > 8) table->WindowHeight = 0;
    BuildCurrencyEntryScreen(table, 14, 14, 66, 23, ui::ColorSets().FormColors, true);
  } else {
    BuildCurrencyEntryScreen(table, 14, 8, 66, 17, ui::ColorSets().DialogColors, false);
  }
}

// Run after a list row's record has been read, so the form and the coefficient's protection follow
// the selected row.
void LoadAndProtect(ui::TEntryScreen& s) {
  LoadForm(nullptr, Bytes(CurrencyList().Record));
  ProtectCoefficient(s);
}

// Does nothing without a record buffer. Normalizing comes right after the wipe, so the form gets
// an empty record in its regular shape.
void ClearCurrencyRecord() {
  TCurrencyListState& s = CurrencyList();
  if (s.Record == nullptr) return;
  *s.Record = TCurrencyRecord{};
  NormalizeCurrencyRecord(*s.Record);
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

void ReadCurrencyForList(int32_t number) {
  ReadListRecordForForm(CurrencyList().File, Bytes(CurrencyList().Record), number, LoadAndProtect);
}

void BuildCurrencySearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  // Clears the last search, so the field starts empty.
  gSearch = TCurrencyForm{};
  const int order = CurrentOrder(table);
  if (order == 2) ui::AddStringField(screen, "Kód měny : "_kam, 2, 3, "999", 2, 14, 3, 0, nullptr, gSearch.number);
  else if (order == 3)
    ui::AddStringField(screen, "Název měny : "_kam, 2, 3, std::string(40, 'X'), 2, 16, 20, 0, nullptr, gSearch.name);
  else ui::AddStringField(screen, "Měna : "_kam, 2, 3, "!AA", 2, 10, 3, 0, nullptr, gSearch.code);
}

// Must choose by the same order as BuildCurrencySearchField, since only that order's field was
// filled. The input takes the form of the key: "36" becomes "036", a name becomes its sort key and
// "eur" becomes "EUR".
void BuildCurrencySearchKey(std::string& key, int, recfile::TRecordFile* table) {
  const int order = CurrentOrder(table);
  if (order == 2) key = common::ZeroPadNumber(common::TrimText(gSearch.number), 3);
  else if (order == 3) key = common::MakeSortKey(common::TrimText(gSearch.name));
  else key = common::KamUpCaseText(common::TrimText(gSearch.code));
}

void SetCurrencyLookupKey(std::string_view value, uint8_t* record) {
  auto& r = *reinterpret_cast<TCurrencyRecord*>(record);
  r = TCurrencyRecord{};
  // Padded to the full three characters, so a shorter input such as "eu" is sought as "EU ".
  r.Kod = Pad(common::KamUpCaseText(Cut(value, 3)), 3);
  NormalizeCurrencyRecord(r);
}

}  // namespace

bool BrowseCurrencies(recfile::TRecordFile* file, bool selectMode) {
  TCurrencyListState& s = CurrencyList();
  // Returns true at once, showing nothing, when the list is not open or has no record buffer.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic || s.Record == nullptr) return true;
  file->PrepareForm = LoadForm;
  gForm = TCurrencyForm{};
  // Each browse starts with no marks counted; the browser then changes this same variable through
  // the pointer set below.
  s.MarkCount = 0;
  TListBrowse b;
  b.form = OpenCurrencyForm;
  b.left = 1, b.top = 2, b.right = 79, b.bottom = 13;
  b.rowText = [](const uint8_t* r, int order) { return FormatCurrencyListLine(Rec(r), order); };
  b.heading = [](int order) { return CurrencyListHeaderText(order); };
  b.currentRecord = ReadCurrencyForList;
  b.searchForm = BuildCurrencySearchField;
  b.searchKey = BuildCurrencySearchKey;
  b.newRecord = ClearCurrencyRecord;
  b.sort = CycleCurrencyOrder;
  b.markCount = &s.MarkCount;
  b.frameText = CurrencyMarkCountText;  // as the mark shows it
  return BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
}

uint8_t EditCurrencyRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TCurrencyListState& s = CurrencyList();
  // Set here as well as in BrowseCurrencies, because the code lookup can open the form without
  // browsing first.
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, ClearCurrencyRecord, OpenCurrencyForm, Bytes(s.Saved),
                            Bytes(s.Record));
}

bool ValidateCurrencyCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // Remembers whether this call opened the list, so that a list already in use elsewhere stays
  // open afterwards.
  const bool opened = !IsCurrencyListOpen();
  if (opened) OpenCurrencies();
  TCurrencyListState& s = CurrencyList();
  // Passes on how to make a key from the typed text, how to take the code from a record, and how
  // to browse or edit the list. The field, the error code and the message go through unchanged.
  const bool ok = ui::LookupCodeValue(
      s.File, Bytes(s.Record), SetCurrencyLookupKey,
      [](std::string& text, const uint8_t* record) { text = Rec(record).Kod.str(); },
      [](recfile::TRecordFile* list, bool select) { return BrowseCurrencies(list, select); },
      [](recfile::TRecordFile* list, bool dialog, bool existing) { return EditCurrencyRecord(list, dialog, existing); },
      field, code, message);
  if (opened) CloseCurrencies();
  return ok;
}

void RunCurrencyListCommand() {
  // The dispatcher's table set may have opened the list already.
  const bool opened = !IsCurrencyListOpen();
  if (opened) OpenCurrencies();
  // The used rate lists are opened before the browse, so they are at hand as long as it runs.
  OpenUsedRateLists();
  BrowseCurrencies(CurrencyList().File, false);
  if (opened) CloseCurrencies();
  CloseAllRateLists();
}

}  // namespace orb::codelists
