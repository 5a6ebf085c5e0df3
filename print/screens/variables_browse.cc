/*
 * Browses the variables files and edits their records, driving the shared list browse and record
 * form through callbacks. The record being worked on sits in Edited(): the form loads it into
 * gForm, the fields change gForm, and after a field is left the values go back into the record,
 * are normalised and shown again. A choice in select mode is handed over in that same record, from
 * which the reference text is built. Because leaving the key field can open a second browse inside
 * the first, the browsed file, the selection count and gForm are saved and put back around each
 * browse.
 */
#include "print/screens/variables_browse.h"

#include <functional>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/keys.h"
#include "print/core/variables_text_io.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/kit/colors.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_window.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "ui/lists/record_form.h"
#include "common/report_hooks.h"
#include "ui/kit/status_line.h"

namespace orb::print {
namespace {

std::string Pad(std::string_view s, size_t n) { return PadToWidth(s, n); }

// The record engine and the browse pass records as plain bytes, so these casts depend on
// TVariableRecord having exactly the layout of the file's record.
uint8_t* Bytes(TVariableRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TVariableRecord& AsRecord(const uint8_t* p) { return *reinterpret_cast<const TVariableRecord*>(p); }

// A missing table and any key number other than 2 or 3 count as key 1, so callers can use the
// result without a check of their own.
int CurrentKeyOf(const recfile::TRecordFile* t) {
  return t != nullptr && (t->CurrentKey == 2 || t->CurrentKey == 3) ? t->CurrentKey : 1;
}

// Allocated at the first call and then shared through VariablesFiles(): the form, the browse, the
// search and a nested browse all write to this one record. Copy it before starting anything that
// may browse.
TVariableRecord& Edited() {
  TVariablesFilesState& s = VariablesFiles();
  if (s.Edited == nullptr) s.Edited = new TVariableRecord{};
  return *s.Edited;
}
// The upper end of a search range; the lower end is built in Edited().
TVariableRecord& UpperBound() {
  TVariablesFilesState& s = VariablesFiles();
  if (s.UpperBound == nullptr) s.UpperBound = new TVariableRecord{};
  return *s.UpperBound;
}

// The entry form's values.
struct TVariableForm {
  // The form's fields edit these members directly, so the object must outlive every form built on
  // it.
  std::string key, popis, hodnota;
  uint8_t type = 0;
  int32_t width = 0;
};
TVariableForm gForm;
struct TSearchForm {
  std::string low, high;
} gSearch;

void LoadVariableForm(void*, uint8_t* record) {
  const TVariableRecord& r = AsRecord(record);
  gForm.key = r.KLIC.str();
  gForm.popis = r.POPIS.str();
  gForm.hodnota = r.HODNOTA.str();
  gForm.type = r.TYP;
  gForm.width = VariableWidth(r);
}

// The reverse of LoadVariableForm. Normalising comes last because it has to see the complete
// record.
void StoreVariableForm() {
  TVariableRecord& r = Edited();
  r.KLIC = gForm.key;
  r.POPIS = gForm.popis;
  r.HODNOTA = gForm.hodnota;
  r.TYP = gForm.type;
  SetVariableWidth(r, gForm.width);
  NormaliseVariableRecord(r);
}

// Marks can change while no browse window is up, hence the check. At a count of 0 the text is
// empty and the last argument false.
void DrawSelectionCount() {
  TVariablesFilesState& s = VariablesFiles();
  if (s.Browsed != nullptr && s.Browsed->BrowseWindow != nullptr)
    ui::DrawBrowseFrameInfo(s.Browsed, VariableSelectionText(s.SelectionCount), s.SelectionCount > 0);
}

// Keeps a running count instead of counting the marks again, so it must run exactly once for each
// mark set or removed.
void VariableAfterMark(bool marked) {
  VariablesFiles().SelectionCount += marked ? 1 : -1;
  DrawSelectionCount();
}

void VariableSelectionReset() {
  VariablesFiles().SelectionCount = 0;
  DrawSelectionCount();
}

// The hook gets no table and finds the file through Browsed, which BrowseVariables has set.
// Emphasis is switched off again before the record lines follow.
void VariableListPageHeader() {
  recfile::TRecordFile* f = VariablesFiles().Browsed;
  common::PrintPageHeaderWide(f != nullptr ? f->Description : std::string(), "", "");
  common::SetEmphasis(true);
  common::WriteReportLine(VariableColumnHeader(CurrentKeyOf(f)));
  common::SetEmphasis(false);
}

bool VariableListPrintRecord(recfile::TRecordFile* table, const uint8_t* record) {
  common::WriteReportLine(VariableListLine(AsRecord(record), CurrentKeyOf(table)));
  return true;
}

// The type field: each press moves to the next type 1..10 (backwards
// likewise) with the wrap, showing the caption.
void TypeFieldText(void* variable, int, int step, std::string& text) {
  // Step 0 changes nothing and only yields the caption. A type of 0 lies outside the cycle: a step
  // forwards makes it 1, a step backwards kLastVariableType.
  uint8_t& type = *static_cast<uint8_t*>(variable);
  if (step > 0) type = type >= kLastVariableType ? 1 : uint8_t(type + 1);
  else if (step < 0) type = type <= 1 ? kLastVariableType : uint8_t(type - 1);
  text = VariableTypeCaption(type);
}

bool IsUserFile(const recfile::TRecordFile* table) { return table == VariablesFiles().UserVariablesFile; }

// Marks the prompt of the field being entered; VariablePostEdit puts the normal colour back. A
// highlight colour of 0 means none was set, and the prompt colour is inverted instead.
void VariablePreEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const uint8_t highlight = s.highlightColor != 0 ? s.highlightColor : ui::InvertAttr(s.promptColor);
  ui::SetPromptAttr(s, s.current->number, highlight);
  ui::DrawEntryScreen(s);
}

void VariablePostEdit(recfile::TRecordFile* table, ui::TEntryScreen& s) {
  if (s.current != nullptr) ui::SetPromptAttr(s, s.current->number, s.promptColor);
  const uint8_t cmd = ui::LastEntryCommand();
  // On these two commands the typed values stay in gForm only; the record is not touched.
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) {
    ui::DrawEntryScreen(s);
    return;
  }
  // Number 0 is the key, the first field added by BuildVariablesForm. Adding a field before it
  // would break this test.
  const bool keyField = s.current != nullptr && s.current->number == 0;
  StoreVariableForm();
  // A user variable left without a key is taken from the distribution file.
  if (keyField && IsUserFile(table) && common::TrimText(gForm.key).empty()) {
    // The nested browse uses the same edit record, so the user's entries are copied first. A
    // choice (result 0) leaves the distribution record there, which replaces description, type and
    // value as well as the key; any other result brings the copy back.
    const TVariableRecord kept = Edited();
    recfile::TRecordFile* browsed = VariablesFiles().Browsed;
    const int chosen = BrowseVariables(VariablesFiles().DistributionVariablesFile, true);
    VariablesFiles().Browsed = browsed;
    if (chosen != 0) Edited() = kept;
    // The nested browse worked in its own window; without this the form would be drawn in the
    // wrong place.
    ui::SetCurrentWindow(static_cast<ui::TWindow*>(table->FormWindow)->Inner());
  }
  // Brings the normalised or newly chosen values back into the fields.
  LoadVariableForm(nullptr, Bytes(Edited()));
  ui::DrawEntryScreen(s);
}

// The entry form: columns 2..77 on rows 6..10, or at the bottom of the
// screen when the browse asks for the lower position.
void BuildVariablesForm(recfile::TRecordFile* table, bool lower) {
  // A form that already exists is kept, so this can be called again for the same table.
  if (table->Form != nullptr) return;
  const ui::TDialogColors& colours = lower ? ui::ColorSets().FormColors : ui::ColorSets().DialogColors;
  // The form is five rows high: rows 6 to 10, or 19 to 23 in the lower position.
  const int top = lower ? 19 : 6;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 2, top, 77, top + 4, " " + table->Description + " ", colours, 0);
  const bool foreign = shell::Naming().ForeignLanguageMode;
  // The setting applies to the fields added after it, so the order matters: the key follows its
  // own rule, type and width are locked in the foreign-language mode, description and value stay
  // open.
  ui::SetDefaultProtected(VariableKeyFieldProtected(foreign, shell::InstallationRecord().UserLevel));
  ui::AddStringField(*s, " Klíč    : "_kam, 1, 1, std::string(kVariableKeyLength, 'X'), 1, 12, 20, 0, nullptr,
                     gForm.key);
  ui::SetDefaultProtected(foreign);
  if (foreign) gForm.type = 0;
  ui::AddCustomField(*s, " Typ : ", 1, 32, std::string(20, 'X'), 1, 39, 0, 1, TypeFieldText, &gForm.type);
  ui::AddLongIntField(*s, " Délka : "_kam, 1, 60, "999", 1, 69, 0, 0, 250, gForm.width);
  ui::SetDefaultProtected(false);
  // Both texts are longer than their place on the screen: 80 and 250 characters seen through 60
  // columns.
  ui::AddStringField(*s, " Popis   : ", 2, 1, std::string(80, 'X'), 2, 12, 60, 0, nullptr, gForm.popis);
  ui::AddStringField(*s, " Hodnota : ", 3, 1, std::string(250, 'X'), 3, 12, 60, 0, nullptr, gForm.hodnota);
  s->preEdit = VariablePreEdit;
  s->postEdit = [table](ui::TEntryScreen& sc) { VariablePostEdit(table, sc); };
  table->Form = s;
  LoadVariableForm(nullptr, Bytes(Edited()));
  ui::DrawEntryScreen(*s);
}

// Does nothing while no form is up. The browse goes on in its own window afterwards, so the
// current window is put back.
void RedrawVariablesForm(recfile::TRecordFile* table) {
  ui::TEntryScreen* s = ui::RecordFormScreen(table);
  auto* w = static_cast<ui::TWindow*>(table->FormWindow);
  if (s == nullptr || w == nullptr) return;
  const ui::TWindowArea kept = ui::CurrentWindow();
  ui::SetCurrentWindow(w->Inner());
  LoadVariableForm(nullptr, Bytes(Edited()));
  ui::DrawEntryScreen(*s);
  ui::SetCurrentWindow(kept);
}

void GoToVariable(recfile::TRecordFile* file, int32_t number) {
  if (number <= 0 || file == nullptr) return;
  file->CurrentRecord = number;
  // The read here only serves the display; its status must not replace the one the caller may
  // still look at.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  if (recfile::ReadRecordAt(file, Bytes(Edited()), number)) RedrawVariablesForm(file);
  recfile::EngineStatus() = kept;
}

// Update mode 0 stands for adding a record, 1 for changing one, as EditOneVariable sets it.
void NewVariableRecord(recfile::TRecordFile* file) {
  Edited() = TVariableRecord{};
  NormaliseVariableRecord(Edited());
  if (file != nullptr) file->UpdateMode = 0;
}

void VariablesSortMenu(recfile::TRecordFile* table) {
  ui::TMenu m;
  ui::InitMenu(m, 22, 8, false, true);
  m.root.title = std::string(" Třídění "_kam);
  m.colors = ui::ColorSets().MenuColors;
  ui::AddMenuItem(m, "1. Klíč"_kam, 1, 1, 1);
  ui::AddMenuItem(m, "2. Popis", 2, 1, 2);
  ui::AddMenuItem(m, "3. Hodnota", 3, 1, 3);
  ui::SetMenuPosition(m, uint32_t(CurrentKeyOf(table)));
  uint8_t exitCommand = 0;
  const uint32_t chosen = ui::RunMenu(m, exitCommand);
  // Leaving the menu without a choice keeps the order as it was.
  if (chosen < 1 || chosen > 3) return;
  table->CurrentKey = uint16_t(chosen);
  // The key text has to belong to the new key. Building it from the edit record keeps the list at
  // the same variable after the order changes.
  VariableKeyBuilder(table->CurrentKeyText, Bytes(Edited()), int(chosen));
}

// Row 2 takes the lower bound and row 3 the upper one, both for the field of the current key.
// Records and texts are emptied first so that nothing of an earlier search remains; this also
// overwrites the edit record.
void VariablesSearchForm(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  Edited() = TVariableRecord{};
  UpperBound() = TVariableRecord{};
  gSearch = TSearchForm{};
  switch (CurrentKeyOf(table)) {
    case 2:
      ui::AddStringField(screen, "Popis : ", 2, 3, std::string(80, 'X'), 2, 14, 30, 0, nullptr, gSearch.low);
      ui::AddStringField(screen, "Popis : ", 3, 3, std::string(80, 'X'), 3, 14, 30, 0, nullptr, gSearch.high);
      break;
    case 3:
      ui::AddStringField(screen, "Hodnota : ", 2, 3, std::string(250, 'X'), 2, 14, 30, 0, nullptr, gSearch.low);
      ui::AddStringField(screen, "Hodnota : ", 3, 3, std::string(250, 'X'), 3, 14, 30, 0, nullptr, gSearch.high);
      break;
    default:
      ui::AddStringField(screen, "Klíč : "_kam, 2, 3, std::string(20, 'X'), 2, 14, 20, 0, nullptr, gSearch.low);
      ui::AddStringField(screen, "Klíč : "_kam, 3, 3, std::string(20, 'X'), 3, 14, 20, 0, nullptr, gSearch.high);
      break;
  }
}

// A bound's key text is built like the key.
void VariablesSearchKey(std::string& key, int which, recfile::TRecordFile* table) {
  const int k = CurrentKeyOf(table);
  TVariableRecord& r = which == 0 ? Edited() : UpperBound();
  const std::string& text = which == 0 ? gSearch.low : gSearch.high;
  // Only the field of the current key is filled. Normalising the record and using the same key
  // builder makes a bound comparable with the keys of the file. For a number other than 0 or 1 the
  // key stays empty.
  r = TVariableRecord{};
  if (k == 2) r.POPIS = text;
  else if (k == 3) r.HODNOTA = text;
  else r.KLIC = text;
  NormaliseVariableRecord(r);
  key.clear();
  if (which == 0 || which == 1) VariableKeyBuilder(key, Bytes(r), k);
}

}  // namespace

// The field sorted by comes first. A change of widths or order here must be made in
// VariableColumnHeader too.
std::string VariableListLine(const TVariableRecord& r, int key) {
  const std::string klic = Pad(r.KLIC.view(), kVariableKeyLength);
  if (key == 2) return " " + Pad(r.POPIS.view(), 60) + " " + klic;
  if (key == 3) return " " + Pad(r.HODNOTA.view(), 60) + " " + klic;
  return " " + klic + " " + Pad(r.POPIS.view(), 60);
}

std::string VariableColumnHeader(int key) {
  if (key == 2 || key == 3)
    return " " + Pad(key == 2 ? "POPIS" : "HODNOTA", 60) + " " + Pad("KLÍČ"_kam, kVariableKeyLength);
  // Laid out for a key of 20 characters: a blank, 20 columns, a blank, then POPIS with 55 blanks
  // to fill the 60 columns of the description.
  return std::string(" KLÍČ                 POPIS"_kam) + std::string(55, ' ');
}

std::string VariableSelectionText(int32_t count) {
  // The count is padded so that the text keeps its length up to 9999: 7 becomes "7" and three
  // blanks.
  if (count <= 0) return {};
  return std::string(" Vybráno : "_kam) + Pad(std::to_string(count), 4) + std::string(" vět "_kam);
}

int BrowseVariables(recfile::TRecordFile* file, bool selectMode) {
  // A file that is not open gives -1, the same result as a browse left without a choice.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return -1;
  TVariablesFilesState& st = VariablesFiles();
  // This call may run inside another browse, started from the key field of its form, so the outer
  // values are put back at the end.
  recfile::TRecordFile* const outer = st.Browsed;
  const int32_t outerCount = st.SelectionCount;
  st.Browsed = file;
  st.SelectionCount = 0;
  file->PrepareForm = LoadVariableForm;
  file->AfterMark = VariableAfterMark;
  file->Refresh = VariableSelectionReset;
  file->ListPageHeader = VariableListPageHeader;
  file->ListPrintRecord = VariableListPrintRecord;
  file->Colours = ui::ColorSets().BrowseColors;
  // Both forms share gForm; the inner one starts empty and must not leave its values in the outer
  // one.
  const TVariableForm keptForm = gForm;
  gForm = TVariableForm{};
  const bool keptMarks = ui::BrowseRowsState().ShowMarks;
  ui::BrowseRowsState().ShowMarks = true;
  TVariableRecord saved{};
  const bool browsed = ui::BrowseLoop(
      file, selectMode, BuildVariablesForm, 2, 3, 78, 20, " " + file->Description + " ",
      [file](ui::TBrowseRow& row, int, uint8_t* buffer, uint16_t) {
        std::string text;
        // Record -1 marks a row without a record: its buffer is not read and the text stays empty.
        if (row.record != -1) text = VariableListLine(AsRecord(buffer), CurrentKeyOf(file));
        ui::FormatBrowseRowText(row, text, recfile::SelectionState.Selection);
      },
      [file](ui::TBrowseRow& row, int index, int rowNumber, int firstRow, bool isCurrent, int16_t& offset) {
        ui::DrawBrowseRow(file, VariableColumnHeader(CurrentKeyOf(file)), row, index, rowNumber, firstRow, isCurrent,
                          offset);
      },
      [file](int32_t number) { GoToVariable(file, number); }, [](recfile::TRecordFile*) { DrawSelectionCount(); },
      VariablesSearchForm, VariablesSearchKey, nullptr, [file] { NewVariableRecord(file); }, VariablesSortMenu,
      Bytes(saved), Bytes(Edited()));
  ui::BrowseRowsState().ShowMarks = keptMarks;
  // After a choice the values are not restored, since the result is in Edited() and
  // VariablePostEdit reloads the form from there.
  if (!selectMode || browsed) gForm = keptForm;
  st.Browsed = outer;
  st.SelectionCount = outerCount;
  MessageLineHook("");
  return browsed ? -1 : 0;
}

namespace {

// The entry form on one record (EditVariableByKey): true when it was saved.
bool EditOneVariable(recfile::TRecordFile* file, TVariableRecord& record, bool isNew) {
  TVariablesFilesState& st = VariablesFiles();
  recfile::TRecordFile* const outer = st.Browsed;
  st.Browsed = file;
  Edited() = record;
  TVariableRecord saved = record;
  int32_t number = 0;
  if (!isNew) {
    // The lookup reads into a copy, leaving the caller's record as it was; only the record number
    // is wanted.
    TVariableRecord probe = record;
    recfile::ReadRecordByMainKeyRef(file, Bytes(probe), number);
    file->CurrentRecord = number;
  }
  file->UpdateMode = isNew ? 0 : 1;
  file->PrepareForm = LoadVariableForm;
  const uint8_t result = ui::EditRecordForm(
      file, true, !isNew, [file] { NewVariableRecord(file); }, BuildVariablesForm, Bytes(saved), Bytes(Edited()));
  // The form serves this one call. The window is closed first, then the form itself is given up.
  ui::CloseRecordFormWindow(file);
  ui::DisposeRecordForm(file);
  st.Browsed = outer;
  if (result != 0) return false;
  record = Edited();
  TVariableRecord stored{};
  // Confirming the form is not enough: the result is true only if the record can be read back from
  // the file under its final key, which may differ from the one passed in.
  return ReadVariable(file, record.KLIC.view(), stored);
}

}  // namespace

void EditVariablesFile(int which, bool openAndClose) {
  if (openAndClose) OpenVariablesFiles();
  TVariablesFilesState& s = VariablesFiles();
  // Any number but 1 means the distribution file. If it did not open, BrowseVariables returns at
  // once and the closing below still takes place.
  recfile::TRecordFile* file = which == 1 ? s.UserVariablesFile : s.DistributionVariablesFile;
  BrowseVariables(file, false);
  if (openAndClose) CloseVariablesFiles();
}

std::string PickVariableReference(int kind, std::string_view startName) {
  TVariablesFilesState& s = VariablesFiles();
  recfile::TRecordFile* file = kind == 0 ? s.DistributionVariablesFile : s.UserVariablesFile;
  if (file == nullptr) return {};
  TVariableRecord start{};
  int32_t number = 0;
  if (ReadVariable(file, startName, start)) {
    // Keys are stored without the reference prefix, so it is stripped before the search. The
    // browse then starts at this record in key order; an unknown name leaves the file's position
    // and order as they were.
    start = MakeVariableRecord(StripVariablePrefix(startName));
    recfile::ReadRecordByMainKeyRef(file, Bytes(start), number);
    file->CurrentRecord = number;
    file->CurrentKey = 1;
    VariableKeyBuilder(file->CurrentKeyText, Bytes(start), 1);
  }
  // Clears what the lookup left in the engine status before the browse begins.
  recfile::ResetEngineStatus();
  if (BrowseVariables(file, true) != 0) return {};
  // Key ABC gives "&ABC" or "@&ABC". With at most 20 characters of the key, the longest reference
  // has 22.
  return std::string(kind == 0 ? "&" : "@&") + common::TrimText(Edited().KLIC.view()).substr(0, 20);
}

std::string EditVariableByKey(int kind, std::string_view name) {
  TVariablesFilesState& s = VariablesFiles();
  recfile::TRecordFile* file = kind == 0 ? s.DistributionVariablesFile : s.UserVariablesFile;
  if (file == nullptr) return {};
  TVariableRecord r{};
  const bool exists = ReadVariable(file, name, r);
  if (!exists) r = MakeVariableRecord(StripVariablePrefix(name));
  const bool saved = EditOneVariable(file, r, !exists);
  // An existing variable returns nothing even when it was changed, as its reference does not need
  // inserting. For a new one the key comes from the saved record, so a key altered in the form is
  // the one returned.
  if (exists || !saved) return {};
  return std::string(kind == 0 ? "&" : "@&") + common::TrimText(r.KLIC.view());
}

bool VariableKeyFieldProtected(bool foreignLanguageMode, int userLevel) { return foreignLanguageMode && userLevel < 3; }

void InstallVariablesScreens() {
  // A function is stored, not the text, so each use sees the filter text of that moment.
  VariablesSources().FilterSearchText.Set([] { return ui::BrowseRowsState().TextFilterSearch; });
}

}  // namespace orb::print
