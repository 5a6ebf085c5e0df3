/*
 * Holds the phrase file in the single state behind PhraseBook() and runs the shared browse over
 * it, either for maintenance or to pick a phrase whose text is then typed. InitPhraseFile hangs
 * the callbacks for keys, marks and printing on the table, while PhraseBrowse hands those for
 * rows, form, search and sorting to the browse loop. Values from the form and the search pass
 * through gForm and gSearch into the Edited record, where they are normalised. OpenPhraseBook has
 * to succeed before BrowsePhraseBook or AddPhrase can work, and ClosePhraseBook ends the run.
 */
#include "shell/main/phrase_book.h"

#include <cstring>
#include <functional>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "recfile/engine_status.h"
#include "recfile/file_block.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "shell/main/dispatcher.h"
#include "records/shell/file_names.h"
#include "records/shell/services.h"
#include "recfile/marks.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/entry/dialogs.h"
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
#include "common/table_passes.h"

namespace orb::shell {
namespace {

constexpr int32_t kFileNotFound = 9903;
constexpr uint16_t kPhraseAccessCommand = 806;

std::string Cut(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }
// Cuts as well as pads, so the result has exactly n characters.
std::string Pad(std::string_view s, size_t n) {
  std::string r(s.substr(0, n));
  r.resize(n, ' ');
  return r;
}

// The 6 and 30 are the lengths of the code and of the text prefix that PhraseKeyBuilder turns into
// keys, so both places have to change together.
void DescribePhraseKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 1, 0};
  keys[2] = {30, 1, 1, 0};
}

// Any key number but 2, and a null table too, counts as key 1, so callers get a layout that
// exists.
int CurrentKeyOf(const recfile::TRecordFile* t) { return t != nullptr && t->CurrentKey == 2 ? 2 : 1; }

// The count may change while no browse window exists; it is then kept but not drawn.
void DrawSelectionCount() {
  TPhraseBookState& s = PhraseBook();
  if (s.File != nullptr && s.File->BrowseWindow != nullptr)
    ui::DrawBrowseFrameInfo(s.File, PhraseSelectionText(s.SelectionCount), s.SelectionCount > 0);
}

void PhraseAfterMark(bool marked) {
  PhraseBook().SelectionCount += marked ? 1 : -1;
  DrawSelectionCount();
}

// The browse's reset of the marks.
void PhraseSelectionReset() {
  PhraseBook().SelectionCount = 0;
  DrawSelectionCount();
}

// The full-text filter: the filter's text (upper-cased by the filter
// dialog) anywhere in the record's 193 bytes, letter case ignored.
bool PhraseMatchesFilterText(const uint8_t* record) {
  const TPhraseBookState& s = PhraseBook();
  if (s.File == nullptr || s.File->Magic != recfile::RecordFileOpenMagic || record == nullptr) return false;
  // Built with an explicit length, so zero bytes inside the record do not end the image early.
  // Both sides go through the same upper-casing, which lets accented letters compare alike.
  const std::string image =
      common::KamUpCaseText(std::string(reinterpret_cast<const char*>(record), kPhraseRecordLength));
  return image.find(common::KamUpCaseText(ui::BrowseRowsState().TextFilterSearch)) != std::string::npos;
}

void PhraseListPageHeader() {
  common::PrintPageHeaderNarrow("Fráze"_kam, "", "");
  const int key = CurrentKeyOf(PhraseBook().File);
  common::SetEmphasis(true);
  common::WriteReportLine(PhraseColumnHeader(key));
  common::SetEmphasis(false);
}

// The column order follows the current key, as in PhraseListPageHeader, so the printed lines stay
// under their headings.
bool PhraseListPrintRecord(recfile::TRecordFile* table, const uint8_t* record) {
  common::WriteReportLine(PhraseListLine(*reinterpret_cast<const TPhraseRecord*>(record), CurrentKeyOf(table)));
  return true;
}

}  // namespace

TPhraseBookState& PhraseBook() {
  static TPhraseBookState s;
  return s;
}

void ResetPhraseBook() {
  ClosePhraseBook();
  PhraseBook() = TPhraseBookState{};
}

// The record must have the packed layout of TPhraseRecord. The result is cleared first, so an
// unknown key number yields an empty key and not the caller's old text.
void PhraseKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& r = *reinterpret_cast<const TPhraseRecord*>(record);
  result.clear();
  if (keyNumber == 1) result = r.Code.str();
  else if (keyNumber == 2) result = common::MakeSortKey(Cut(r.Text.view(), 30));
}

// Has to run before the file is opened, since the name, record length and key set-up are given
// here. AfterMark and Refresh are the two hooks that keep SelectionCount in step with the marks.
void InitPhraseFile(recfile::PRecordFile& table) {
  recfile::InitRecordFile(table);
  table->Name = GetFileName(88);
  table->Description = std::string("Fráze"_kam);
  table->RecordLength = kPhraseRecordLength;
  table->IndexCount = 2;
  table->CurrentKey = 1;
  table->AccessArea = kPhraseAccessCommand;
  table->KeyBuilder = PhraseKeyBuilder;
  table->DescribeKeys = DescribePhraseKeys;
  table->KeepPlace = 1;  // the browse comes back to the phrase it was on
  table->Colours = ui::ColorSets().BrowseColors;
  table->AfterMark = PhraseAfterMark;
  table->Refresh = PhraseSelectionReset;
  table->MarkTest = PhraseMatchesFilterText;
  table->ListPageHeader = PhraseListPageHeader;
  table->ListPrintRecord = PhraseListPrintRecord;
}

// Code "42" becomes four blanks and "42", so stored codes sort by value and a typed number equals
// the stored key. Running it again on a normalised text changes nothing.
void NormalisePhrase(TPhraseRecord& r) {
  r.Code = common::RightAlignNumber(r.Code.view(), 6);
  r.Text = Pad(r.Text.view(), 80);
}

// Both layouts are 50 characters wide: three parts of 1, 6 and 1 plus 42 of text. This relies on a
// text padded by NormalisePhrase; a shorter one would shift the code column of key 2.
std::string PhraseListLine(const TPhraseRecord& r, int key) {
  if (key == 2) return " " + Cut(r.Text.view(), 42) + " " + r.Code.str();
  return " " + r.Code.str() + " " + Cut(r.Text.view(), 42);
}

// Matches PhraseListLine column for column. For key 1, 13 characters and 37 blanks make 50, with
// the text heading at offset 8 where the text starts; for key 2 it is 6 + 37 + 3 + 4.
std::string PhraseColumnHeader(int key) {
  if (key == 2) return std::string(" FRÁZE"_kam) + std::string(37, ' ') + "   " + std::string("KÓD "_kam);
  return std::string("    KÓD FRÁZE"_kam) + std::string(37, ' ');
}

std::string PhraseSelectionText(int32_t count) {
  if (count <= 0) return {};
  std::string n = std::to_string(count);
  if (n.size() < 4) n.resize(4, ' ');
  // Czech plural: 1 gives "věta", 2 to 4 give "věty", 5 and more give "vět" and a blank. With the
  // number padded to four places, counts from 1 to 9999 all give 20 characters, so a shorter count
  // leaves no remains on the screen.
  const char* ending = count == 1 ? "a" : (count <= 4 ? "y" : " ");
  return std::string(" Vybráno : "_kam) + n + std::string(" vět"_kam) + ending;
}

std::string PhraseTextToType(const TPhraseRecord& r) { return common::TrimText(r.Text.view()); }

// The records and the count are reset even when the file is already open. A table left from an
// open that did not complete is disposed of and set up anew.
bool OpenPhraseBook() {
  TPhraseBookState& s = PhraseBook();
  s.Edited = TPhraseRecord{};
  s.Second = TPhraseRecord{};
  s.SelectionCount = 0;
  if (s.File && s.File->Magic == recfile::RecordFileOpenMagic) return true;
  if (s.File) recfile::DisposeRecordFile(s.File);
  InitPhraseFile(s.File);
  // A first open that reports instead of stopping: a file that exists but
  // cannot be opened (another station holds it exclusively, no access) is
  // shown and the phrase book returns. A missing file is created by the
  // ordinary open below.
  recfile::ResetEngineStatus();
  recfile::LocateAndOpenFileBlock(s.File);
  if (recfile::EngineStatus().ok) {
    // This open was only a trial, so the block is closed again before OpenRecordFile opens the
    // file properly.
    recfile::EngineCloseFileBlock(s.File->Block);
  } else if (recfile::EngineStatus().error != kFileNotFound) {
    // The error is reported while the table and the engine status still hold it; both are cleared
    // afterwards, so the caller does not inherit the failure.
    recfile::ReportRecordFileError(s.File);
    recfile::DisposeRecordFile(s.File);
    recfile::ResetEngineStatus();
    return false;
  }
  // Drops a "not found" status left by the trial, so that it is not taken for a failure of the
  // open that follows.
  recfile::ResetEngineStatus();
  return recfile::OpenRecordFile(s.File);
}

// May be called when nothing is open. A table that was set up but not opened is disposed of
// without being closed.
void ClosePhraseBook() {
  TPhraseBookState& s = PhraseBook();
  if (!s.File) return;
  if (s.File->Magic == recfile::RecordFileOpenMagic) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
}

// Works only on a file that is already open. The emptiness test trims first, because a normalised
// blank text is 80 blanks and not an empty string.
bool AddPhrase(std::string_view code, std::string_view text) {
  TPhraseBookState& s = PhraseBook();
  if (!s.File || s.File->Magic != recfile::RecordFileOpenMagic) return false;
  TPhraseRecord r{};
  r.Code = code;
  r.Text = text;
  NormalisePhrase(r);
  if (common::TrimText(r.Code.view()).empty() || common::TrimText(r.Text.view()).empty()) return false;
  return recfile::AddRecordWithKeys(s.File, reinterpret_cast<const uint8_t*>(&r));
}

namespace {

uint8_t* Bytes(TPhraseRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

// The entry form's and the search form's values.
struct TPhraseForm {
  std::string code, text;
};
// The entry fields are built on these strings, so they live at file level and outlast the calls
// that build the screens.
TPhraseForm gForm, gSearch;
// The last key the entry screens read while the phrase list runs.
uint16_t gLastEntryKey = 0;

bool RequiredBlank(uint8_t& code, std::string& message) {
  code = 6;
  message = std::string("Vyplnění tohoto údaje je povinné."_kam);
  return false;
}

// Both fields must hold a value before the phrase is stored: the entry
// screens check a required field only when it is left by moving, so a save
// key in the code field checks the text too.
bool CheckPhraseCode(ui::TEntryField& f, uint8_t& code, std::string& message) {
  // With code 12 entered and the text still blank, F2 or Ctrl+F2 is refused here, while a plain
  // move to the text field passes.
  if (common::TrimText(f.text).empty()) return RequiredBlank(code, message);
  const bool save = gLastEntryKey == platform::KeyF(2) || gLastEntryKey == platform::KeyCtrlF(2);
  if (save && common::TrimText(gForm.text).empty()) return RequiredBlank(code, message);
  return true;
}

bool CheckPhraseText(ui::TEntryField& f, uint8_t& code, std::string& message) {
  if (common::TrimText(f.text).empty()) return RequiredBlank(code, message);
  return true;
}

void LoadPhraseForm(void*, uint8_t* record) {
  const auto& r = *reinterpret_cast<const TPhraseRecord*>(record);
  gForm.code = r.Code.str();
  gForm.text = r.Text.str();
}

// Overwrites just Code and Text, so the link bytes that were read with the record stay in Edited.
void StorePhraseForm() {
  TPhraseRecord& r = PhraseBook().Edited;
  r.Code = gForm.code;
  r.Text = gForm.text;
  NormalisePhrase(r);
}

// The message line and the highlighted prompt of the field about to be
// edited; the prompt's own colour once it was edited.
void PhrasePreEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  MessageLineHook(s.current->number == 1 ? std::string("Číslo fráze"_kam) : std::string("Název"_kam));
  // A screen without a highlight colour of its own gets the inverted prompt colour.
  const uint8_t highlight = s.highlightColor != 0 ? s.highlightColor : ui::InvertAttr(s.promptColor);
  ui::SetPromptAttr(s, s.current->number, highlight);
  ui::DrawEntryScreen(s);
}

// Runs after a field was edited. Leaving without storing keeps Edited as it was; otherwise the
// values are stored and loaded back, so the form shows the normalised code and text.
void PhrasePostEdit(ui::TEntryScreen& s) {
  if (s.current != nullptr) ui::SetPromptAttr(s, s.current->number, s.promptColor);
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) {
    ui::DrawEntryScreen(s);
    return;
  }
  StorePhraseForm();
  LoadPhraseForm(nullptr, Bytes(PhraseBook().Edited));
  ui::DrawEntryScreen(s);
}

// The form " Fráze ": below the list (rows 19 - n .. 22, n the rows the list
// gave up) or over the list (rows 3 .. 22), each in its own colours.
void BuildPhraseForm(recfile::TRecordFile* table, bool lower) {
  // The form is built once for a table; later calls leave the existing one alone.
  if (table->Form != nullptr) return;
  const ui::TDialogColors& colours = lower ? ui::ColorSets().FormColors : ui::ColorSets().DialogColors;
  // A list given up to its smallest (three rows) leaves the form 11 rows
  // more; a remembered height beyond that gives the rows back to the list.
  if (lower && table->WindowHeight > 11) table->WindowHeight = 0;
  // With no rows given up the form starts at row 19, with 11 at row 8; 12 has just been set back
  // to 0 and so gives row 19 again.
  const int top = lower ? 19 - int(table->WindowHeight) : 3;
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 14, top, 66, 22, " Fráze "_kam, colours, 0);
  // The default applies to fields added after it, so it is switched back once both are in;
  // otherwise screens built later would inherit it.
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, " Kód   : "_kam, 1, 1, "999999", 1, 10, 6, 0, CheckPhraseCode, gForm.code);
  ui::AddStringField(*s, " Fráze : "_kam, 2, 1, std::string(80, 'X'), 2, 10, 42, 0, CheckPhraseText, gForm.text);
  ui::SetDefaultRequired(false);
  s->preEdit = PhrasePreEdit;
  s->postEdit = PhrasePostEdit;
  table->Form = s;
  LoadPhraseForm(nullptr, Bytes(PhraseBook().Edited));
  ui::DrawEntryScreen(*s);
}

void RedrawPhraseForm(recfile::TRecordFile* table) {
  ui::TEntryScreen* s = ui::RecordFormScreen(table);
  auto* w = static_cast<ui::TWindow*>(table->FormWindow);
  if (s == nullptr || w == nullptr) return;
  // Drawing goes to the current window, which during browsing need not be the form's, so it is
  // switched and put back afterwards.
  const ui::TWindowArea kept = ui::CurrentWindow();
  ui::SetCurrentWindow(w->Inner());
  LoadPhraseForm(nullptr, Bytes(PhraseBook().Edited));
  ui::DrawEntryScreen(*s);
  ui::SetCurrentWindow(kept);
}

// Going to a record: it becomes the current one and the form shows it.
void GoToPhrase(int32_t number) {
  TPhraseBookState& st = PhraseBook();
  if (number <= 0 || st.File == nullptr) return;
  st.File->CurrentRecord = number;
  // The engine status is kept across the read, so showing a record in the form does not change the
  // status the browse sees. If the read fails the form is not redrawn.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  if (recfile::ReadRecordAt(st.File, Bytes(st.Edited), number)) RedrawPhraseForm(st.File);
  recfile::EngineStatus() = kept;
}

// Starts from an empty record, so nothing of the phrase shown before is carried over, and proposes
// the next free number as its code.
void NewPhraseRecord() {
  TPhraseBookState& st = PhraseBook();
  st.Edited = TPhraseRecord{};
  std::string next;
  common::NextFreeNumberText(next, st.File);
  st.Edited.Code = next;
  // Normalised at once, so a new phrase left untouched is not taken for an
  // edit to be dropped.
  NormalisePhrase(st.Edited);
  if (st.File != nullptr) st.File->UpdateMode = 0;
}

void PhraseSortMenu(recfile::TRecordFile* table) {
  ui::TMenu m;
  ui::InitMenu(m, 22, 8, false, true);
  m.root.title = std::string(" Třídění "_kam);
  m.colors = ui::ColorSets().MenuColors;
  ui::AddMenuItem(m, "1. Kód fráze  "_kam, 1, 1, 1);
  ui::AddMenuItem(m, "2. Text fráze "_kam, 2, 1, 2);
  ui::SetMenuPosition(m, uint32_t(CurrentKeyOf(table)));
  uint8_t exitCommand = 0;
  const uint32_t chosen = ui::RunMenu(m, exitCommand);
  // Leaving the menu without choosing keeps the current order.
  if (chosen != 1 && chosen != 2) return;
  table->CurrentKey = uint16_t(chosen);
  // The key text has to belong to the new key, so it is rebuilt from the phrase in Edited.
  PhraseKeyBuilder(table->CurrentKeyText, Bytes(PhraseBook().Edited), int(chosen));
}

// Offers just the field of the current key. Clearing gSearch keeps an earlier search from filling
// the field that is not shown.
void PhraseSearchForm(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  TPhraseBookState& st = PhraseBook();
  st.Edited = TPhraseRecord{};
  st.Second = TPhraseRecord{};
  gSearch = TPhraseForm{};
  if (CurrentKeyOf(table) == 2)
    ui::AddStringField(screen, "Text fráze : "_kam, 2, 3, std::string(80, 'X'), 2, 16, 30, 0, nullptr, gSearch.text);
  else ui::AddStringField(screen, "Kód fráze : "_kam, 2, 3, "999999", 2, 15, 6, 0, nullptr, gSearch.code);
}

// The key to search for, from the edited record (0) or the second one (1).
void PhraseSearchKey(std::string& key, int which, recfile::TRecordFile* table) {
  TPhraseBookState& st = PhraseBook();
  st.Edited.Code = gSearch.code;
  st.Edited.Text = gSearch.text;
  NormalisePhrase(st.Edited);
  NormalisePhrase(st.Second);
  key.clear();
  if (which == 0) PhraseKeyBuilder(key, Bytes(st.Edited), CurrentKeyOf(table));
  else if (which == 1) PhraseKeyBuilder(key, Bytes(st.Second), CurrentKeyOf(table));
}

// Returns -1 when the file is not open or BrowseLoop returns true, and 0 when it returns false,
// which TypePhrase takes as a phrase chosen.
int PhraseBrowse(recfile::TRecordFile* file, bool selectMode) {
  TPhraseBookState& st = PhraseBook();
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return -1;
  file->PrepareForm = LoadPhraseForm;
  gForm = TPhraseForm{};
  const std::function<uint16_t()> keptReader = ui::EntryState().keyReader;
  // The wrapper passes each key on unchanged and notes it for CheckPhraseCode. The earlier reader
  // is put back after the loop, as is the marks setting.
  ui::SetEntryKeyReader([keptReader] {
    gLastEntryKey = keptReader ? keptReader() : platform::ReadKeyWord();
    return gLastEntryKey;
  });
  const bool keptMarks = ui::BrowseRowsState().ShowMarks;
  ui::BrowseRowsState().ShowMarks = true;  // marked phrases carry the marker
  const bool browsed = ui::BrowseLoop(
      file, selectMode, BuildPhraseForm, 14, 3, 66, 18, " " + file->Description + " ",
      [file](ui::TBrowseRow& row, int, uint8_t* buffer, uint16_t) {
        std::string text;
        if (row.record != -1)
          text = PhraseListLine(*reinterpret_cast<const TPhraseRecord*>(buffer), CurrentKeyOf(file));
        ui::FormatBrowseRowText(row, text, recfile::SelectionState.Selection);
      },
      [file](ui::TBrowseRow& row, int index, int rowNumber, int firstRow, bool isCurrent, int16_t& offset) {
        ui::DrawBrowseRow(file, PhraseColumnHeader(CurrentKeyOf(file)), row, index, rowNumber, firstRow, isCurrent,
                          offset);
      },
      GoToPhrase, [](recfile::TRecordFile*) { DrawSelectionCount(); }, PhraseSearchForm, PhraseSearchKey, nullptr,
      NewPhraseRecord, PhraseSortMenu, Bytes(st.Second), Bytes(st.Edited));
  ui::SetEntryKeyReader(keptReader);
  ui::BrowseRowsState().ShowMarks = keptMarks;
  gLastEntryKey = 0;
  MessageLineHook("");
  return browsed ? -1 : 0;
}

}  // namespace

THook<int(recfile::TRecordFile*, bool)> PhraseBrowseHook(PhraseBrowse);

THook<void(std::string_view)> PlayKeyStringHook([](std::string_view keys) {
  // Typed into a field, the phrase stops at the field's end: it never spills
  // into the next field.
  const int room = ui::EntryState().typedTextRoom;
  // A negative room sets no limit. With room 5, "Dobrý den" is typed as "Dobrý"; with room 0
  // nothing is typed.
  if (room >= 0 && size_t(room) < keys.size()) keys = keys.substr(0, size_t(room));
  for (size_t i = 0; i < keys.size(); ++i) {
    // The cast keeps character codes above 127 from turning negative. Once the buffer is full the
    // keys already in it stay and the rest is dropped.
    if (!platform::StuffKey(uint8_t(keys[i]))) {
      WriteProgramLogLine(std::string("Fráze zkrácena: plná vyrovnávací paměť klávesnice"_kam));
      return;
    }
  }
});

int BrowsePhraseBook(bool selectMode) {
  TPhraseBookState& s = PhraseBook();
  s.SelectionCount = 0;
  return PhraseBrowseHook(s.File, selectMode);
}

void RunPhraseBookCommand() {
  if (!OpenPhraseBook()) return;
  BrowsePhraseBook(false);
  ClosePhraseBook();
}

// The text is copied before the file is closed, and the keys are sent only after the browse has
// ended, so the browse cannot read them itself.
void TypePhrase() {
  if (!OpenPhraseBook()) return;
  if (BrowsePhraseBook(true) == 0) {
    const std::string text = PhraseTextToType(PhraseBook().Edited);
    ClosePhraseBook();
    PlayKeyStringHook(text);
    return;
  }
  ClosePhraseBook();
}

void RegisterPhraseBook() {
  RegisterModuleEntry("BrowsePhraseBook", [](const TCommandCall&) { RunPhraseBookCommand(); });
  RegisterModuleEntry("TypePhrase", [](const TCommandCall&) { TypePhrase(); });
}

}  // namespace orb::shell
