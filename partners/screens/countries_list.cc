// The country list on screen: the browse with its four orders, the card,
// the print, the entry-field checks by code and by number, and menu
// command 417.
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/currencies.h"
#include "codelists/currencies/currencies_screen.h"
#include "partners/core/countries.h"
#include "partners/core/price_corrections.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"

namespace orb::partners {

namespace {

using codelists::Cut;
using codelists::Pad;

uint8_t* Bytes(TCountryRecord& r) { return RecordBytes(r); }
const TCountryRecord& Rec(const uint8_t* p) { return RecordAt<TCountryRecord>(p); }

// The card's and the search form's variables. The entry fields are bound to these members, so both
// instances live at file level and outlast any screen built on them.
struct TCountryForm {
  std::string code, number, name1, name2, currency;
  bool eu = false;
  TReal48 limit;
};
TCountryForm gForm, gSearch;

// Fills gForm from whichever record it is given, so it serves both as the table's PrepareForm
// callback and as a direct refresh from the current record. The first argument is not used.
void LoadForm(void*, uint8_t* record) {
  const TCountryRecord& r = Rec(record);
  gForm.code = r.Kod.str();
  gForm.number = r.Cislo.str();
  gForm.name1 = r.Nazev1.str();
  gForm.name2 = r.Nazev2.str();
  gForm.currency = r.Mena.str();
  gForm.eu = r.Eu != 0;
  gForm.limit = r.Limit;
}

// The way back from the form, but always into the current record of the country file. Texts are
// cut to the stored widths first, and the normalising comes last so that it sees the complete
// record.
void StoreForm() {
  TCountryRecord& r = CountryFile().Record;
  r.Kod = Cut(gForm.code, 2);
  r.Cislo = Cut(gForm.number, 3);
  r.Nazev1 = Cut(gForm.name1, 30);
  r.Nazev2 = Cut(gForm.name2, 30);
  r.Mena = Cut(gForm.currency, 3);
  r.Eu = gForm.eu ? 1 : 0;
  r.Limit = gForm.limit;
  NormalizeCountryRecord(r);
}

// Indexed by the field number, so the order must match the order in which BuildCountryCard adds
// the fields: code, EU flag, number, limit, two names, currency. A field inserted there needs its
// hint at the same place here.
const std::string_view kHints[7] = {
    "Kód země - pouze písmena [XX]"_kam,
    "Stát Evropské unie"_kam,
    "Kód země - pouze čísla [XXX]"_kam,
    "Limit pro dodání zboží formou zásilkového prodeje osobám neregistrovaným k DPH"_kam,
    "Název země"_kam,
    "Název země"_kam,
    "Kód měny - písmena"_kam};

void ShowCountryHint(ui::TEntryScreen& s) {
  if (s.current == nullptr || s.current->number > 6) return;
  MessageLineHook(std::string(kHints[s.current->number]));
}

// Runs after each field. Storing and loading straight back shows the user the normalised form of
// what was typed. Cancel and leave-without-storing skip both steps, so the current record keeps
// its values.
void CompleteCountryField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore) {
    StoreForm();
    LoadForm(nullptr, Bytes(CountryFile().Record));
  }
  ui::DrawEntryScreen(s);
}

// The EU flag: "X" or blank; a step toggles it.
void EuFlagText(void* variable, int, int step, std::string& text) {
  // Step 0 asks for the text alone; any other step flips the flag first, whichever direction it
  // has.
  bool& on = *static_cast<bool*>(variable);
  if (step != 0) on = !on;
  text = on ? "X" : " ";
}

// Builds the card's fields on the given window, attaches the screen to the table and shows the
// current record. Field order matters here: kHints is read by field number.
void BuildCountryCard(recfile::TRecordFile* table, int x1, int y1, int x2, int y2, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, std::string(" Země "_kam), colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::AddStringField(*s, "    Kód země : "_kam, 1, 2, "!!", 1, 18, 2, 0, nullptr, gForm.code);
  ui::AddCustomField(*s, "Patří do evropské unie"_kam, 1, 27, "X", 1, 24, 0, 1, EuFlagText, &gForm.eu);
  ui::AddStringField(*s, "  Číslo země : "_kam, 2, 2, "999", 2, 18, 3, 0, nullptr, gForm.number);
  ui::AddRealField(*s, "Reg.limit EUR", 2, 27, "#######", 2, 41, 0, -1e12, 1e12, 0, gForm.limit);
  // A default that holds for the fields added after it: the two names and the currency become
  // required. It is switched off again below, otherwise it would carry over to the next form
  // built.
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "1.Název země : "_kam, 3, 2, std::string(30, 'X'), 3, 18, 30, 0, nullptr, gForm.name1);
  ui::AddStringField(*s, "2.Název země : "_kam, 4, 2, std::string(30, 'X'), 4, 18, 30, 0, nullptr, gForm.name2);
  ui::AddStringField(*s, "    Kód měny : "_kam, 5, 2, "!AA", 5, 18, 3, 0, codelists::ValidateCurrencyCode,
                     gForm.currency);
  ui::SetDefaultRequired(false);
  s->preEdit = ShowCountryHint;
  s->postEdit = CompleteCountryField;
  table->Form = s;
  LoadForm(nullptr, Bytes(CountryFile().Record));
  ui::DrawEntryScreen(*s);
}

// Does nothing when a card is already attached, so it can be called repeatedly. In pane mode the
// top row comes from WindowHeight: 8 gives rows 8 to 21, while a height above 8 is reset to 0 and
// gives rows 16 to 21.
void OpenCountryCard(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  if (paneMode) {
    if (table->WindowHeight > 8) table->WindowHeight = 0;
    BuildCountryCard(table, 15, 16 - int(table->WindowHeight), 65, 21, ui::ColorSets().FormColors);
  } else {
    BuildCountryCard(table, 15, 9, 65, 15, ui::ColorSets().DialogColors);
  }
}

// Reads a list row into the current record; the callback then refreshes gForm, so that an attached
// card follows the list.
void ReadCountryForList(int32_t number) {
  TCountryFileState& s = CountryFile();
  codelists::ReadListRecordForForm(s.File, Bytes(s.Record), number,
                                   [](ui::TEntryScreen&) { LoadForm(nullptr, Bytes(CountryFile().Record)); });
}

void BuildCountrySearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  // Cleared each time so that a search does not start with the text of the previous one.
  gSearch = TCountryForm{};
  switch (CountryListOrder(table)) {
    case 1: ui::AddStringField(screen, "  Kód země : "_kam, 2, 3, "!!", 2, 16, 2, 0, nullptr, gSearch.code); break;
    case 3: ui::AddStringField(screen, "Číslo země : "_kam, 2, 3, "999", 2, 16, 3, 0, nullptr, gSearch.number); break;
    case 4:
      ui::AddStringField(screen, "Název země : "_kam, 2, 3, std::string(30, '!'), 2, 16, 30, 0, nullptr, gSearch.name1);
      break;
    // Order 2, the EU countries by code, gets no search field.
    default: break;
  }
}

// Puts the searched values into an otherwise blank record and lets BuildCountryKey make the key,
// so a search key has the same form as the stored keys of orders 1 to 3.
void BuildCountrySearchKey(std::string& key, int, recfile::TRecordFile* table) {
  TCountryRecord r{};
  r.Kod = Cut(gSearch.code, 2);
  r.Cislo = Cut(gSearch.number, 3);
  r.Nazev1 = Cut(gSearch.name1, 30);
  NormalizeCountryRecord(r);
  key.clear();
  BuildCountryKey(key, Bytes(r), CountryListOrder(table));
  // A name is searched by its beginning: the padding is not part of it.
  if (CountryListOrder(table) == 4) key = common::MakeSortKey(common::TrimText(gSearch.name1));
}

// The order menu: the two code orders, a blank row, the number and the name.
void ChooseCountryOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  // The last list gives the rows of the four items: row 3 stays blank, so item 3 stands on row 4
  // and item 4 on row 5. The result is used as the item number, which is also the key number.
  const int chosen =
      codelists::ChooseFromMenu(25, 8, " Klíč třídění "_kam,
                                {std::string("1. Kód - všechny země"_kam), std::string("2. Kód - pouze země EU"_kam),
                                 std::string("3. Číslo země"_kam), std::string("4. Název země"_kam)},
                                CountryListOrder(file), {}, {1, 2, 4, 5});
  // Anything outside 1 to 4, such as a menu left without a choice, keeps the present order.
  if (chosen < 1 || chosen > 4) return;
  file->CurrentKey = uint16_t(chosen);
  // The key text must belong to the key number just set; built from the current record, it keeps
  // the list's position at the same country.
  BuildCountryKey(file->CurrentKeyText, Bytes(CountryFile().Record), file->CurrentKey);
}

// An empty code order shows the names instead.
void CheckEmptyOrder(recfile::TRecordFile* file) {
  // Probes order 1 alone; the other orders are left as they are.
  if (CountryListOrder(file) != 1) return;
  recfile::ClearKeyPosition(file, 1);
  std::string key;
  int32_t n = 0;
  const bool any = recfile::NextKeyEntry(file, key, n, 1);
  // The probe's outcome is already in any; an end-of-key status left behind would look like an
  // error to the next engine call.
  recfile::ResetEngineStatus();
  if (any) return;
  file->CurrentKey = 4;
  file->BrowseCommand = 0;
  ReportHook(BoxedLineHook("Změna třídění"_kam) +
             std::string("Vybraný klíč třídění s filtrem neobsahuje žádné údaje."_kam) + "~\x01" +
             std::string(" Bude nastaveno třídění podle názvu země."_kam) + "\x01");
}

}  // namespace

// Sets up the callbacks and runs the shared code-list browse over this table's buffers. A null or
// unopened file returns true at once, with nothing shown. The order check comes before the browse
// because it may change CurrentKey.
bool BrowseCountries(recfile::TRecordFile* file, bool selectMode) {
  TCountryFileState& s = CountryFile();
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  file->PrepareForm = LoadForm;
  gForm = TCountryForm{};
  s.MarkCount = 0;
  CheckEmptyOrder(file);
  codelists::TListBrowse b;
  b.form = OpenCountryCard;
  b.left = 15, b.top = 2, b.right = 65, b.bottom = 15;
  b.rowText = [](const uint8_t* r, int order) { return CountryListRow(Rec(r), order); };
  b.heading = [](int order) { return CountryListHeader(order); };
  b.currentRecord = ReadCountryForList;
  b.searchForm = BuildCountrySearchField;
  b.searchKey = BuildCountrySearchKey;
  b.newRecord = NewCountryRecord;
  b.sort = ChooseCountryOrder;
  // The browse gets the address of the shared counter, which is why it is set to zero above before
  // the list starts.
  b.markCount = &s.MarkCount;
  b.frameText = MarkedRecordsFrameText;
  return codelists::BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
}

uint8_t EditCountryRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TCountryFileState& s = CountryFile();
  // Set here too, because the lookup can open this form without the list having run first.
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, NewCountryRecord, OpenCountryCard, Bytes(s.Saved),
                            Bytes(s.Record));
}

namespace {
// The common body of both field checks; index is the key number, 1 for the code and 3 for the
// number. It opens the currencies and the countries only if they are closed and closes just what
// it opened, so a caller that has them open keeps them.
bool PickCountryBy(int index, ui::TEntryField& field, uint8_t& code, std::string& message) {
  const bool openedList = !IsCountryFileOpen();
  const bool openedCurrencies = !codelists::IsCurrencyListOpen();
  if (openedCurrencies) codelists::OpenCurrencies();
  if (openedList) OpenCountryFile();
  const bool keptClear = ui::BrowseLoopState.BrowseMarksAllowed;
  // No marking while a value is being picked for a field; the caller's setting is put back
  // afterwards.
  ui::BrowseLoopState.BrowseMarksAllowed = false;
  TCountryFileState& s = CountryFile();
  // The lookup reads by the key of the field: the code or the number.
  const ui::TCodeLookupState keptLookup = ui::CodeLookup;
  // The lookup state is global, so the whole of it is saved above and restored after the call; an
  // outer lookup would otherwise continue with this key number.
  ui::CodeLookup.LookupKeyNumber = uint16_t(index);
  const bool ok = ui::LookupCodeValue(
      s.File, Bytes(s.Record),
      [index](std::string_view value, uint8_t* record) {
        // NewCountryRecord prepares the file's current record, so when the lookup passes another
        // buffer the new record is copied there before the typed value is put in.
        NewCountryRecord();
        auto& r = *reinterpret_cast<TCountryRecord*>(record);
        if (record != Bytes(CountryFile().Record)) r = CountryFile().Record;
        if (index == 1) r.Kod = Cut(value, 2);
        else r.Cislo = Cut(value, 3);
        NormalizeCountryRecord(r);
      },
      [index](std::string& text, const uint8_t* record) {
        text = index == 1 ? Rec(record).Kod.str() : Rec(record).Cislo.str();
      },
      [](recfile::TRecordFile* list, bool select) { return BrowseCountries(list, select); },
      [](recfile::TRecordFile* list, bool dialog, bool existing) { return EditCountryRecord(list, dialog, existing); },
      field, code, message);
  // There is no return between the saving and this point, so found, refused and cancelled lookups
  // all restore the state.
  ui::CodeLookup = keptLookup;
  ui::BrowseLoopState.BrowseMarksAllowed = keptClear;
  if (openedList) CloseCountryFile();
  if (openedCurrencies) codelists::CloseCurrencies();
  return ok;
}
}  // namespace

bool PickCountry(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return PickCountryBy(1, field, code, message);
}

bool PickCountryByNumber(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return PickCountryBy(3, field, code, message);
}

// Opens nothing itself: with the country file closed, BrowseCountries returns at once.
void RunCountriesCommand() { BrowseCountries(CountryFile().File, false); }

}  // namespace orb::partners
