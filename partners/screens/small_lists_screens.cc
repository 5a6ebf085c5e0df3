// The workers, postal codes and plants on screen: one list of two columns
// (a code and a name) with its card below or in a dialog, the search fields
// of its two orders and the entry-field checks by code.
#include <algorithm>
#include <cstring>
#include <functional>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/normalisers.h"
#include "partners/screens/small_lists.h"
#include "records/shell/install_record.h"
#include "shell/main/main_loop.h"
#include "common/count_text.h"
#include "common/number_text.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"

namespace orb::partners {

namespace {

constexpr int kListClosedHalt = 502;

using codelists::Cut;

// One field of a card or of the search line.
struct TFieldLayout {
  // Prompt and hint are views and must point at text that lives as long as the list; the picture
  // owns its text, since some pictures are built at run time.
  std::string_view prompt;
  int promptColumn;
  int fieldColumn;
  int width;
  std::string picture;
  uint16_t help;
  std::string_view hint;
};

// What differs between the three lists; the code and the name of the
// current record go through the form's two texts.
struct TTwoColumnList {
  // Functions, not stored pointers: the file handle belongs to the list's state and is asked for
  // at each use, so PickCode can open the file first and read the handle afterwards.
  recfile::TRecordFile* (*file)();
  uint8_t* (*record)();
  uint8_t* (*saved)();
  int32_t* markCount;
  std::function<void(const uint8_t* record, std::string& code, std::string& name)> load;
  // Puts the form's texts into the current record and normalises it.
  std::function<void(const std::string& code, const std::string& name)> store;
  // The code a check looks up (and a new record takes); empty: as store.
  std::function<void(std::string_view code)> storeLookupCode;
  std::function<std::string(const uint8_t* record, int order)> row;
  std::function<std::string(int order)> heading;
  void (*newRecord)();
  void (*buildKey)(std::string&, const uint8_t*, int);
  uint8_t left, top, right, bottom;                                   // the list
  // paneTop is the card's top row for a window height of zero; OpenCard subtracts the height from
  // it. The dialog uses cardTop and cardBottom, the pane paneTop and paneBottom, and both share
  // the columns.
  int cardLeft, cardTop, cardRight, cardBottom, paneBottom, paneTop;  // the card
  std::string cardTitle;
  TFieldLayout card[2];
  TFieldLayout search[2];                         // by order 1 and 2
  std::function<std::string(int32_t)> frameText;  // empty: the count centred in 4
};

// The texts the entry fields edit. The fields are given these strings by reference, so the form
// has to stay at one address while a card or search line is open.
struct TTwoColumnForm {
  std::string code, name;
  std::string searchCode, searchName;
  const TTwoColumnList* list = nullptr;
};
// One form serves all three lists. Browse and Edit therefore save it and put it back, so a list
// opened from another one's card does not leave its own texts behind.
TTwoColumnForm gForm;

// Installed as the file's PrepareForm and not taken off again by Browse or Edit, so it must cope
// with a form that has no list; it then does nothing.
void LoadForm(void*, uint8_t* record) {
  if (gForm.list != nullptr) gForm.list->load(record, gForm.code, gForm.name);
}

void ShowHint(ui::TEntryScreen& s) {
  if (s.current == nullptr || gForm.list == nullptr || s.current->number > 1) return;
  MessageLineHook(gForm.list->card[s.current->number].hint);
}

// Runs after each field of the card, not only at its end: both texts go into the current record. A
// cancelled field, or one left without storing, changes nothing in the record but is still
// redrawn.
void CompleteField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  if (gForm.list != nullptr && cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore) {
    gForm.list->store(gForm.code, gForm.name);
    // Storing cuts and normalises, so the texts are read back from the record; otherwise the card
    // would go on showing what was typed and not what the record holds.
    LoadForm(nullptr, gForm.list->record());
  }
  ui::DrawEntryScreen(s);
}

void BuildCard(recfile::TRecordFile* table, int x1, int y1, int x2, int y2, const ui::TDialogColors& colours) {
  const TTwoColumnList& l = *gForm.list;
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, l.cardTitle, colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  // The setting is shared by the field builders: it is switched on for the two fields and off
  // again below, so that forms built later do not inherit it.
  ui::SetDefaultRequired(true);
  std::string* values[2] = {&gForm.code, &gForm.name};
  for (int i = 0; i < 2; ++i) {
    const TFieldLayout& f = l.card[i];
    ui::AddStringField(*s, f.prompt, i + 1, f.promptColumn, f.picture, i + 1, f.fieldColumn, f.width, f.help, nullptr,
                       *values[i]);
  }
  ui::SetDefaultRequired(false);
  s->preEdit = ShowHint;
  s->postEdit = CompleteField;
  table->Form = s;
  LoadForm(nullptr, l.record());
  ui::DrawEntryScreen(*s);
}

// Opens the card as a pane below the list or as a dialog. A form that is already open is left as
// it is, so repeated calls do not stack a second card.
void OpenCard(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr || gForm.list == nullptr) return;
  const TTwoColumnList& l = *gForm.list;
  if (paneMode) {
    // A height above 8 counts as none. For the workers, whose paneTop is 18, a height of 5 gives a
    // card from row 13 to 21, while a height of 9 becomes 0 and gives rows 18 to 21.
    if (table->WindowHeight > 8) table->WindowHeight = 0;
    BuildCard(table, l.cardLeft, l.paneTop - int(table->WindowHeight), l.cardRight, l.paneBottom,
              ui::ColorSets().FormColors);
  } else {
    BuildCard(table, l.cardLeft, l.cardTop, l.cardRight, l.cardBottom, ui::ColorSets().DialogColors);
  }
}

// Any key but 2, and a missing table, counts as order 1, so the order less one is a valid index of
// the two search layouts.
int Order(const recfile::TRecordFile* table) { return table != nullptr && table->CurrentKey == 2 ? 2 : 1; }

bool Browse(const TTwoColumnList& l, recfile::TRecordFile* file, bool selectMode) {
  // A closed list is not an error here: the call returns true and shows nothing.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  const TTwoColumnForm kept = gForm;
  gForm = TTwoColumnForm{};
  gForm.list = &l;
  file->PrepareForm = LoadForm;
  *l.markCount = 0;
  codelists::TListBrowse b;
  b.form = OpenCard;
  b.left = l.left, b.top = l.top, b.right = l.right, b.bottom = l.bottom;
  b.rowText = l.row;
  b.heading = l.heading;
  b.currentRecord = [&l](int32_t number) {
    codelists::ReadListRecordForForm(l.file(), l.record(), number,
                                     [&l](ui::TEntryScreen&) { LoadForm(nullptr, l.record()); });
  };
  b.searchForm = [&l](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    gForm.searchCode.clear();
    gForm.searchName.clear();
    const int order = Order(table);
    const TFieldLayout& f = l.search[order - 1];
    ui::AddStringField(screen, f.prompt, 2, 3, f.picture, 2, f.fieldColumn, f.width, 0, nullptr,
                       order == 1 ? gForm.searchCode : gForm.searchName);
  };
  b.searchKey = [&l](std::string& key, int, recfile::TRecordFile* table) {
    // The key is built in the list's own record buffer: a new record comes first so that nothing
    // of the current one gets into the key, then the typed text is stored and normalised just as
    // in the card. The record that was there is overwritten.
    l.newRecord();
    l.store(gForm.searchCode, gForm.searchName);
    key.clear();
    l.buildKey(key, l.record(), Order(table));
    // A name is searched by its beginning: the padding is not part of it
    // (both name keys keep one character a character).
    if (Order(table) == 2) key.resize(std::min(key.size(), common::TrimText(gForm.searchName).size()));
  };
  b.newRecord = l.newRecord;
  // Switches between the two orders and builds the key text anew from the current record; the old
  // text belongs to the other index and would not find the same place.
  b.sort = [&l](recfile::TRecordFile* table) {
    table->CurrentKey = table->CurrentKey == 1 ? 2 : 1;
    l.buildKey(table->CurrentKeyText, l.record(), table->CurrentKey);
  };
  b.markCount = l.markCount;
  b.frameText = l.frameText;
  const bool result = codelists::BrowseCodeList(file, selectMode, b, l.saved(), l.record());
  gForm = kept;
  return result;
}

// Unlike Browse it keeps the form's texts and changes only the list, and it needs a file that is
// not null. The texts are loaded from the record when OpenCard builds the card.
uint8_t Edit(const TTwoColumnList& l, recfile::TRecordFile* file, bool separateWindow, bool existing) {
  const TTwoColumnForm kept = gForm;
  gForm.list = &l;
  file->PrepareForm = LoadForm;
  const uint8_t result =
      ui::EditRecordForm(file, separateWindow, existing, l.newRecord, OpenCard, l.saved(), l.record());
  gForm = kept;
  return result;
}

// Built once, on the first call, and kept to the end of the program: the callbacks in Browse and
// PickCode hold references to it.
const TTwoColumnList& Workers() {
  static const TTwoColumnList l = [] {
    TTwoColumnList w;
    w.file = [] { return WorkerList().File; };
    w.record = [] { return reinterpret_cast<uint8_t*>(&WorkerList().Record); };
    w.saved = [] { return reinterpret_cast<uint8_t*>(&WorkerList().Saved); };
    w.markCount = &WorkerList().MarkCount;
    w.load = [](const uint8_t* p, std::string& code, std::string& name) {
      const auto& r = *reinterpret_cast<const TWorkerRecord*>(p);
      code = r.Cislo.str();
      name = r.Nazev.str();
    };
    // The cuts to 6 and 20 characters match the widths of the card's two fields; normalising comes
    // last because it works on the finished record.
    w.store = [](const std::string& code, const std::string& name) {
      TWorkerRecord& r = WorkerList().Record;
      r.Cislo = Cut(code, 6);
      r.Nazev = Cut(name, 20);
      NormalizeWorkerRecord(r);
    };
    w.row = [](const uint8_t* p, int order) {
      return WorkerListRow(*reinterpret_cast<const TWorkerRecord*>(p), order == 2 ? 2 : 1);
    };
    w.heading = [](int order) { return WorkerListHeader(order == 2 ? 2 : 1); };
    w.newRecord = NewWorkerRecord;
    w.buildKey = BuildWorkerKey;
    w.left = 22, w.top = 4, w.right = 58, w.bottom = 17;
    w.cardLeft = 22, w.cardTop = 9, w.cardRight = 58, w.cardBottom = 12, w.paneBottom = 21, w.paneTop = 18;
    w.cardTitle = std::string(" Pracovník "_kam);
    w.card[0] = {" Číslo : "_kam, 2, 12, 6, "999999", 408, " Číslo pracovníka "_kam};
    w.card[1] = {" Název : "_kam, 2, 12, 20, std::string(20, 'X'), 409, " Příjmení , jméno, titul ...."_kam};
    w.search[0] = {"Číslo : "_kam, 3, 11, 6, "999999", 0, ""};
    w.search[1] = {"Jméno : "_kam, 3, 11, 20, std::string(20, 'X'), 0, ""};
    w.frameText = common::BracketedCountText;
    return w;
  }();
  return l;
}

// Of the three lists this one alone sets storeLookupCode: a code typed in its card and one looked
// up from another form are prepared in different ways.
const TTwoColumnList& PostalCodes() {
  static const TTwoColumnList l = [] {
    TTwoColumnList w;
    w.file = [] { return PostalCodeList().File; };
    w.record = [] { return reinterpret_cast<uint8_t*>(&PostalCodeList().Record); };
    w.saved = [] { return reinterpret_cast<uint8_t*>(&PostalCodeList().Saved); };
    w.markCount = &PostalCodeList().MarkCount;
    w.load = [](const uint8_t* p, std::string& code, std::string& name) {
      const auto& r = *reinterpret_cast<const TPostalCodeRecord*>(p);
      code = r.Psc.str();
      name = r.Obec.str();
    };
    w.store = [](const std::string& code, const std::string& name) {
      TPostalCodeRecord& r = PostalCodeList().Record;
      r.Psc = codelists::NormalizePostalCode(code);
      r.Obec = Cut(name, 30);
      NormalizePostalCodeRecord(r);
    };
    // A code checked in a partner's card is zero-padded on the left.
    w.storeLookupCode = [](std::string_view code) {
      TPostalCodeRecord& r = PostalCodeList().Record;
      // Only the code is set: the town stays as newRecord left it, since PickCode makes a new
      // record just before.
      r.Psc = Cut(common::TrimText(code), 5);
      NormalizePostalCodeRecord(r);
    };
    w.row = [](const uint8_t* p, int order) {
      return PostalCodeListRow(*reinterpret_cast<const TPostalCodeRecord*>(p), order == 2 ? 2 : 1);
    };
    w.heading = [](int order) { return PostalCodeListHeader(order == 2 ? 2 : 1); };
    w.newRecord = NewPostalCodeRecord;
    w.buildKey = BuildPostalCodeKey;
    w.left = 18, w.top = 2, w.right = 61, w.bottom = 18;
    w.cardLeft = 18, w.cardTop = 11, w.cardRight = 61, w.cardBottom = 14, w.paneBottom = 22, w.paneTop = 19;
    w.cardTitle = std::string(" PSČ "_kam);
    w.card[0] = {" PSČ : "_kam, 2, 11, 5, "99999", 0, "Poštovní směrovací číslo"_kam};
    w.card[1] = {" Obec : ", 2, 11, 30, std::string(30, 'X'), 0, "Název obce"_kam};
    w.search[0] = {"PSČ : "_kam, 3, 9, 5, "99999", 0, ""};
    w.search[1] = {"Obec : ", 3, 10, 30, std::string(30, 'X'), 0, ""};
    w.frameText = common::BracketedCountText;
    return w;
  }();
  return l;
}

// The list is static but not constant, as its title is set again on each call. Callers hold a
// reference to this one object, so a caption changed in the settings shows the next time the list
// is fetched.
const TTwoColumnList& Plants() {
  static TTwoColumnList l = [] {
    TTwoColumnList w;
    w.file = [] { return PlantList().File; };
    w.record = [] { return reinterpret_cast<uint8_t*>(&PlantList().Record); };
    w.saved = [] { return reinterpret_cast<uint8_t*>(&PlantList().Saved); };
    w.markCount = &PlantList().MarkCount;
    w.load = [](const uint8_t* p, std::string& code, std::string& name) {
      const auto& r = *reinterpret_cast<const TPlantRecord*>(p);
      code = r.Cislo.str();
      name = r.Nazev.str();
    };
    w.store = [](const std::string& code, const std::string& name) {
      TPlantRecord& r = PlantList().Record;
      r.Cislo = Cut(code, 2);
      r.Nazev = Cut(name, 30);
      NormalizePlantRecord(r);
    };
    w.row = [](const uint8_t* p, int order) {
      return PlantListRow(*reinterpret_cast<const TPlantRecord*>(p), order == 2 ? 2 : 1);
    };
    w.heading = [](int order) { return PlantListHeader(order == 2 ? 2 : 1); };
    w.newRecord = NewPlantRecord;
    w.buildKey = BuildPlantKey;
    w.left = 18, w.top = 5, w.right = 62, w.bottom = 16;
    w.cardLeft = 18, w.cardTop = 9, w.cardRight = 62, w.cardBottom = 15, w.paneBottom = 21, w.paneTop = 17;
    w.card[0] = {"   Kód : "_kam, 2, 12, 2, "##", 0, "Číslo závodu"_kam};
    w.card[1] = {" Název : "_kam, 2, 12, 30, std::string(30, 'X'), 0, "Název závodu"_kam};
    w.search[0] = {"Číslo : "_kam, 3, 11, 2, "##", 0, ""};
    w.search[1] = {"Název : "_kam, 3, 11, 30, std::string(30, '!'), 0, ""};
    return w;
  }();
  // The caption of dimension level 1 may change with the settings.
  l.cardTitle = " " + codelists::CapitalizeFirst(common::TrimText(codelists::GetDimensionCaption(1))) + " ";
  return l;
}

// The entry-field check of a code by key 1 in a list (opened and closed
// around the check when it is not open).
bool PickCode(const TTwoColumnList& l, void (*open)(), void (*close)(), bool (*isOpen)(),
              bool (*browse)(recfile::TRecordFile*, bool), uint8_t (*edit)(recfile::TRecordFile*, bool, bool),
              bool closeAfter, ui::TEntryField& field, uint8_t& code, std::string& message) {
  // Remembered so that a list some other command has open stays open and only one opened here is
  // closed.
  const bool opened = !isOpen();
  if (opened) open();
  const bool ok = ui::LookupCodeValue(
      l.file(), l.record(),
      [&l](std::string_view value, uint8_t* record) {
        // Prepares the record to search by: a new one with just the code, so that a record created
        // from the check does not begin with the name of the one last read.
        l.newRecord();
        if (l.storeLookupCode) l.storeLookupCode(value);
        else l.store(std::string(value), std::string());
        // newRecord and store work on the list's own buffer; when the lookup passes another one,
        // the finished record is copied into it, over the full record length.
        if (record != l.record()) std::memcpy(record, l.record(), l.file()->RecordLength);
      },
      [&l](std::string& text, const uint8_t* record) {
        std::string name;
        l.load(record, text, name);
      },
      browse, edit, field, code, message);
  if (opened && closeAfter) close();
  return ok;
}

}  // namespace

bool BrowseWorkers(recfile::TRecordFile* file, bool selectMode) {
  // No timed diary reminder interrupts the workers list.
  const bool kept = shell::DiaryCheckSuppressed();
  // The switch is set through the returned reference and later put back to its former value, not
  // to false, so a caller who had already suppressed the check keeps it suppressed.
  shell::DiaryCheckSuppressed() = true;
  const bool result = Browse(Workers(), file, selectMode);
  shell::DiaryCheckSuppressed() = kept;
  return result;
}
bool BrowsePostalCodes(recfile::TRecordFile* file, bool selectMode) { return Browse(PostalCodes(), file, selectMode); }
bool BrowsePlants(recfile::TRecordFile* file, bool selectMode) {
  // Where the other two lists return quietly, a closed plant list ends the program. The test has
  // to come before Browse, which would answer true and hide the state.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) Halt(kListClosedHalt);
  return Browse(Plants(), file, selectMode);
}

uint8_t EditWorkerRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  return Edit(Workers(), file, separateWindow, existing);
}
uint8_t EditPostalCodeRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  return Edit(PostalCodes(), file, separateWindow, existing);
}

bool PickWorker(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return PickCode(Workers(), OpenWorkerFile, CloseWorkerFile, IsWorkerFileOpen, BrowseWorkers, EditWorkerRecord, true,
                  field, code, message);
}

bool PickPostalCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // With the setting off the postal-code list is neither opened nor read, so its buffer need not
  // match the typed code.
  if (shell::InstallationRecord().PovinyPSC == 0) return true;
  // The found record stays in the buffer for the card that copies its town:
  // the list stays open until its owner closes it.
  return PickCode(PostalCodes(), OpenPostalCodeFile, ClosePostalCodeFile, IsPostalCodeFileOpen, BrowsePostalCodes,
                  EditPostalCodeRecord, false, field, code, message);
}

}  // namespace orb::partners
