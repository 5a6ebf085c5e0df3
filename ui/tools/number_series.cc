/*
 * Keeps a file of number series, each with a key, station, owner, index, description and four
 * numbers, and runs the list in which they are chosen and edited. NumberSeriesState holds the open
 * table, the work and search records and the filter; station, owner and administrator rights come
 * from NumberSeriesHooks. Records are normalized before they are written, because keys are
 * compared byte by byte. ChooseNumberSeries lends its filter, form and callbacks to the browse
 * loop and then restores the table's settings. In the form, values pass from the record to gForm
 * as text and back into the work record.
 */
#include "ui/tools/number_series.h"

#include <cstring>
#include <new>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "platform/console.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/hint_lines.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/lists/record_form.h"
#include "ui/kit/status_line.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browse_access.h"
#include "recfile/marks.h"
#include "ui/kit/kit_menu.h"
#include "common/number_text.h"
#include "common/paths.h"

namespace orb::ui {
using namespace orb::common;

using namespace orb::recfile;

TNumberSeriesState NumberSeriesState;
TNumberSeriesHooks NumberSeriesHooks;

// This only overwrites the pointers. An open file has to be closed with CloseNumberSeriesFile
// first, or the table and both records are lost.
void ResetNumberSeriesState() { NumberSeriesState = TNumberSeriesState{}; }
void ResetNumberSeriesHooks() { NumberSeriesHooks = TNumberSeriesHooks{}; }

namespace {

// The record layer works on raw bytes, so the struct's layout must be exactly that of the stored
// record.
uint8_t* Bytes(TNumberSeries& r) { return reinterpret_cast<uint8_t*>(&r); }

void NumberSeriesDescriptors(TKeyDescriptors& d) {
  d = TKeyDescriptors{};
  // The lengths match NumberSeriesKeys: 6 + 2 + 4 + 4 = 16 bytes for key 1 and 40 for the
  // description.
  d[1] = {16, 0, 1, 0};
  d[2] = {40, 1, 1, 0};
}

std::string Padded(std::string_view text, size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

// Any key other than 2, or no table at all, counts as order 1, so heading and rows agree on the
// columns.
int CurrentKeyOrder() {
  const TRecordFile* t = NumberSeriesState.File;
  return t != nullptr && t->CurrentKey == 2 ? 2 : 1;
}

// The printed list: the page header, then the column heading in emphasis.
void NumberSeriesPageHeader() {
  PrintPageHeaderNarrow("číselné řady"_kam, "", "");
  SetEmphasis(true);
  WriteReportLine(NumberSeriesHeading(CurrentKeyOrder()));
  SetEmphasis(false);
}

// The bytes are copied into a local record, so the raw buffer needs no particular alignment.
bool NumberSeriesPrintRecord(TRecordFile*, const uint8_t* record) {
  TNumberSeries r;
  std::memcpy(&r, record, sizeof r);
  WriteReportLine(NumberSeriesRowText(r, CurrentKeyOrder()));
  return true;
}

}  // namespace

std::string NumberSeriesFileName() { return JoinPath(ProgramDirectory(), "CIS_RADY"); }

bool IsNumberSeriesOpen() {
  return NumberSeriesState.File != nullptr && NumberSeriesState.Work != nullptr &&
         NumberSeriesState.File->Magic == RecordFileOpenMagic;
}

// A file that is already open is closed first. Index 0 opens the file without a limit to one
// index; see NumberSeriesPassesFilter.
void OpenNumberSeriesFile(int32_t index) {
  auto& s = NumberSeriesState;
  if (s.File != nullptr) CloseNumberSeriesFile();
  s.Work = new (std::nothrow) TNumberSeries{};
  s.Search = new (std::nothrow) TNumberSeries{};
  if (s.Work == nullptr || s.Search == nullptr) Halt(8);
  InitRecordFile(s.File);
  s.File->Description = std::string("číselné řady"_kam);
  s.File->Name = NumberSeriesFileName();
  s.File->IndexCount = 2;
  s.File->RecordLength = kNumberSeriesLength;
  s.File->CurrentKey = 1;
  s.File->KeyBuilder = NumberSeriesKeys;
  s.File->DescribeKeys = NumberSeriesDescriptors;
  s.File->ConvertRecord = ConvertNumberSeries;
  s.File->ListPageHeader = NumberSeriesPageHeader;
  s.File->ListPrintRecord = NumberSeriesPrintRecord;
  if (!OpenRecordFile(s.File)) {
    CloseNumberSeriesFile();  // nothing is left allocated on the way out
    Halt(kNumberSeriesHalt);
  }
  // Set last, because CloseNumberSeriesFile resets it to 0.
  s.OpenIndex = index;
}

// Also works on a half-opened state: the file is closed only if its mark says it is open, and
// deleting a null record does nothing. Afterwards IsNumberSeriesOpen returns false.
void CloseNumberSeriesFile() {
  auto& s = NumberSeriesState;
  if (s.File != nullptr) {
    if (s.File->Magic == RecordFileOpenMagic) CloseRecordFile(s.File);
    DisposeRecordFile(s.File);
  }
  delete s.Work;
  delete s.Search;
  s.Work = nullptr;
  s.Search = nullptr;
  s.OpenIndex = 0;
}

// The new record takes the open index and the current station and owner, so it belongs to the
// series that filter mode 0 shows. Without an open file nothing happens.
void NewNumberSeriesRecord() {
  auto& s = NumberSeriesState;
  if (!IsNumberSeriesOpen()) return;
  *s.Work = TNumberSeries{};
  s.Work->index = s.OpenIndex;
  s.Work->station = NumberSeriesHooks.Station();
  s.Work->owner = NumberSeriesHooks.Owner();
  s.File->UpdateMode = 0;
}

// Gives key, description and numbers their stored form. It has to run before a key is built:
// NumberSeriesKeys only pads with spaces, so a raw "12" would be looked up as "12" and four
// spaces.
void NormalizeNumberSeries(TNumberSeries& rec) {
  rec.key = ZeroPadNumber(rec.key.view(), 6);
  rec.description = Padded(rec.description.view(), 40);
  for (auto& series : rec.series) {
    std::string text(series.view());
    // A blank number and a zero are stored alike, as a right-aligned "0".
    if (IsBlankOrZero(text)) text = "0";
    series = RightAlignNumber(text, 10);
  }
}

// Key 1 joins key, station, owner and index, so the same key can exist once for each station,
// owner and index. Key 2 sorts by description through MakeSortKey. Any other number gives an empty
// key.
void NumberSeriesKeys(std::string& result, const uint8_t* record, int keyNumber) {
  TNumberSeries r;
  std::memcpy(&r, record, sizeof r);
  switch (keyNumber) {
    case 1: result = Padded(r.key.view(), 6) + Padded(r.station.view(), 2) + LongKey(r.owner) + LongKey(r.index); break;
    case 2: result = Padded(MakeSortKey(Padded(r.description.view(), 40)), 40); break;
    default: result.clear();
  }
}

bool WriteNumberSeries(TNumberSeries& rec) {
  if (!IsNumberSeriesOpen()) return false;
  TRecordFile* t = NumberSeriesState.File;
  NormalizeNumberSeries(rec);
  // The copy serves as the search key and then receives the stored image, which UpdateRecord needs
  // beside the new one.
  TNumberSeries stored = rec;
  int32_t number = 0;
  if (ReadRecordByKeyRef(t, Bytes(stored), 1, number)) return UpdateRecord(t, Bytes(stored), Bytes(rec), number);
  // The failed lookup is expected for a new series, so its status is cleared before the record is
  // added.
  ResetEngineStatus();
  return AddRecordWithKeys(t, Bytes(rec));
}

// For an existing series the caller's record only supplies key 1: the stored record replaces it
// before the change is applied, so other values set by the caller are dropped. For a new series
// the change starts from the caller's record. In both cases rec holds the resulting contents
// afterwards.
bool UpdateNumberSeries(TNumberSeries& rec, TNumberSeriesChange change, void* arg) {
  if (!IsNumberSeriesOpen()) return false;
  TRecordFile* t = NumberSeriesState.File;
  NormalizeNumberSeries(rec);
  TNumberSeries stored = rec;
  int32_t number = 0;
  bool ok;
  if (ReadRecordByKeyRef(t, Bytes(stored), 1, number)) {
    rec = stored;
    if (change != nullptr) change(rec, arg);
    // Normalized again, since the change may have left a number or the key unpadded.
    NormalizeNumberSeries(rec);
    ok = UpdateRecord(t, Bytes(stored), Bytes(rec), number);
  } else {
    ResetEngineStatus();
    if (change != nullptr) change(rec, arg);
    NormalizeNumberSeries(rec);
    ok = AddRecordWithKeys(t, Bytes(rec));
  }
  // The flush stands first so that it runs even when the write failed; with the operands swapped
  // it would be skipped.
  return FlushRecordFile(t) && ok;
}

// Brings an old image of another length to the current layout. A shorter image leaves the
// remaining fields zero before they are normalized, and a longer one is cut. The local copy also
// allows both pointers to name the same buffer.
bool ConvertNumberSeries(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (IsPointerSet(oldImage)) return false;
  TNumberSeries r{};
  std::memcpy(&r, oldImage, std::min<size_t>(length, sizeof r));
  NormalizeNumberSeries(r);
  std::memcpy(newImage, &r, sizeof r);
  length = kNumberSeriesLength;
  return true;
}

std::string MaskedOwnerText(int32_t) { return "******"; }

// The rights are checked at each use and the stored mode is not changed. Stored mode 2 acts as 1
// for an ordinary user and as 2 for an administrator; larger values act as 2 for the
// administrator.
uint8_t EffectiveFilterMode() {
  const uint8_t mode = NumberSeriesState.FilterMode;
  if (mode >= 2 && !NumberSeriesHooks.IsAdministrator()) return 1;
  return mode > 2 ? 2 : mode;
}

bool NumberSeriesPassesFilter(const TNumberSeries& rec) {
  const auto& s = NumberSeriesState;
  // The index limit comes before the mode, so it also holds for an administrator who sees all
  // owners.
  if (s.OpenIndex != 0 && int32_t(rec.index) != s.OpenIndex) return false;
  switch (EffectiveFilterMode()) {
    case 0: return rec.station.view() == NumberSeriesHooks.Station() && int32_t(rec.owner) == NumberSeriesHooks.Owner();
    case 1: return int32_t(rec.owner) == NumberSeriesHooks.Owner();
    default: return true;
  }
}

// With the switch on, the filter mode decides. Otherwise the search text is looked for in the raw
// record bytes, without folding case.
bool NumberSeriesRowPasses(const TNumberSeries& rec, bool filterSwitchOn) {
  if (filterSwitchOn) return NumberSeriesPassesFilter(rec);
  const std::string_view image(reinterpret_cast<const char*>(&rec), sizeof rec);
  return image.find(BrowseRowsState().TextFilterSearch) != std::string_view::npos;
}

namespace {
std::string RightAligned(int32_t v, size_t width) {
  std::string t = std::to_string(v);
  return t.size() >= width ? t : std::string(width - t.size(), ' ') + t;
}
}  // namespace

// The description is cut to 27 columns here, though 40 are stored. Both orders give 46 columns as
// long as the index fits its 8.
std::string NumberSeriesRowText(const TNumberSeries& rec, int keyOrder) {
  const std::string key = Padded(rec.key.view(), 6), station = Padded(rec.station.view(), 2);
  const std::string description = Padded(rec.description.view(), 27);
  const std::string index = RightAligned(rec.index, 8);
  if (keyOrder == 2) return " " + description + " " + key + " " + station + index;
  return " " + key + " " + station + " " + description + index;
}

void BuildNumberSeriesRow(TBrowseRow& row, const uint8_t* buffer, int keyOrder) {
  // This test has to come before the copy below, as the buffer does not belong to this row.
  if (row.record == -1) {  // the record is locked by another user: its image was not read
    FormatBrowseRowText(row, "", nullptr);
    return;
  }
  TNumberSeries rec;
  std::memcpy(&rec, buffer, sizeof rec);
  row.text = NumberSeriesRowText(rec, keyOrder);
}

std::string NumberSeriesHeading(int keyOrder) {
  if (keyOrder == 2) return " POPIS " + std::string(24, ' ') + std::string("KLÍČ   "_kam) + "ST " + "INDEX ";
  return std::string(" KLÍČ   ST POPIS "_kam) + std::string(24, ' ') + "INDEX ";
}

// With nothing marked the text is empty; 12 marked rows give the number in a field of four
// columns.
std::string NumberSeriesMarkedText(int32_t count) {
  if (count <= 0) return "";
  return std::string(" Vybráno : "_kam) + RightAligned(count, 4);
}

std::string_view NumberSeriesHints() {
  // The text is static, so the returned view stays valid. Byte 1 stands before each key name and
  // byte 2 before its description.
  static constexpr std::string_view kHints =
      "\x01"
      "F2\x02-Filtr \x01\x11─┘\x02-Převzít údaj \x01"
      "F3\x02-Nový \x01"
      "F4\x02-Oprava \x01"
      "F7\x02-Třídění \x01"
      "F8\x02-Zruš \x01"
      "ESC\x02-Únik"_kam;
  return kHints;
}

// The items are built on each call because the first one contains the current station. Item
// numbers are one above the filter modes.
std::array<std::string, 3> NumberSeriesFilterMenuItems() {
  return {
      std::string("1. Aktuální stanice ["_kam) + NumberSeriesHooks.Station() + std::string("] + aktuální heslo"_kam),
      std::string("2. Všechny stanice + aktuální heslo"_kam), std::string("3. Všechny stanice a všechna hesla"_kam)};
}

// False means only that an ordinary user asked for all owners. A choice outside 1 to 3, such as a
// cancelled menu, keeps the mode and returns true; choice 2 sets mode 1.
bool ChooseNumberSeriesFilter(int choice) {
  if (choice < 1 || choice > 3) return true;
  if (choice == 3 && !NumberSeriesHooks.IsAdministrator()) return false;
  NumberSeriesState.FilterMode = uint8_t(choice - 1);
  return true;
}

namespace {

uint32_t RunSmallMenu(std::string_view title, const std::string* items, int count, int position) {
  TMenu m;
  InitMenu(m, 30, 8, false, true);
  m.root.title = std::string(title);
  m.colors = ColorSets().MenuColors;
  // Items get the numbers from 1, so callers can compare the menu's result directly with an item's
  // position.
  for (int i = 0; i < count; ++i) AddMenuItem(m, items[i], uint32_t(i + 1), 1, uint32_t(i + 1));
  SetMenuPosition(m, position);
  uint8_t exitCommand = 0;
  return RunMenu(m, exitCommand);
}

void NumberSeriesSortChoice(TRecordFile* t) {
  const std::string items[2] = {std::string("1. Klíč"_kam), "2. Popis"};
  const uint32_t chosen = RunSmallMenu(" Třídění "_kam, items, 2, t->CurrentKey == 2 ? 2 : 1);
  if (chosen != 1 && chosen != 2) return;
  t->CurrentKey = uint16_t(chosen);
  // The current key text must be rebuilt together with the key number, since the two keys differ
  // in length and content. It is made from the work record, which gives the place in the new
  // order.
  NumberSeriesKeys(t->CurrentKeyText, Bytes(*NumberSeriesState.Work), int(chosen));
}

void NumberSeriesFilterChoice() {
  const auto items = NumberSeriesFilterMenuItems();
  const uint32_t chosen = RunSmallMenu(" Filtr ", items.data(), 3, NumberSeriesState.FilterMode + 1);
  ChooseNumberSeriesFilter(int(chosen));  // Esc keeps the mode; all users only for an administrator
}

// These values outlive the callback that adds the search field, as a later callback builds the
// search key from them.
struct TSearchValues {
  std::string key, description;
} gSearch;

struct TFormValues {
  std::string key, index, description, series[4];
} gForm;

void LoadNumberSeriesForm(void*, uint8_t* record) {
  TNumberSeries r;
  std::memcpy(&r, record, sizeof r);
  gForm.key = std::string(r.key.view());
  gForm.index = std::to_string(int32_t(r.index));
  gForm.description = std::string(r.description.view());
  for (int i = 0; i < 4; ++i) gForm.series[i] = std::string(r.series[i].view());
}

// Station and owner are not on the form, so the work record keeps its own. The final normalization
// gives the typed values their stored form.
void StoreNumberSeriesForm() {
  TNumberSeries& r = *NumberSeriesState.Work;
  r.key = gForm.key;
  std::string digits;
  for (char c : gForm.index)
    if (c >= '0' && c <= '9') digits += c;
  // Only digits count and at most 8 are used, so the value stays within 32 bits: "1 23" gives 123,
  // and a field without digits gives 0.
  r.index = digits.empty() ? 0 : int32_t(std::stol(digits.substr(0, 8)));
  r.description = gForm.description;
  for (int i = 0; i < 4; ++i) r.series[i] = gForm.series[i];
  NormalizeNumberSeries(r);
}

// The list's window: column 14, row 3, 66 columns wide and 18 rows high.
constexpr int kListLeft = 14, kListTop = 3, kListRight = kListLeft + 66 - 1, kListBottom = kListTop + 18 - 1;
// The form: columns 14 to 66; six rows of fields inside its frame. As a
// dialog over the list it takes rows 5 to 10; below the list it ends at
// row 23 and its top follows the list's height.
constexpr int kFormLeft = 14, kFormRight = 66, kFormRows = 6;
constexpr int kDialogTop = 5, kDialogBottom = 10, kBelowBottom = 23;

// The form window's corners for the loop's start (create) or for a dialog;
// false when the form does not stand below the list (the dialog is used).
bool NumberSeriesFormRows(TRecordFile* table, bool create, int& top, int& bottom) {
  if (!create) {
    top = kDialogTop;
    bottom = kDialogBottom;
    return true;
  }
  if (!NumberSeriesState.FormBelowList) {
    // Height 0 drops a height left from an earlier run with the form below the list.
    table->WindowHeight = 0;
    return false;
  }
  // The list gives up the rows the framed form needs above row 23, unless a
  // height was set for it already.
  if (table->WindowHeight == 0) table->WindowHeight = uint16_t(kListBottom - (kBelowBottom - kFormRows - 2));
  // The default height above is 20 - (23 - 6 - 2) = 5. If the list then ends at row 15, the form
  // takes rows 16 to 23: two frame rows and six field rows. A result of 0 means no form below the
  // list.
  int listBottom = 0, lastRow = 0;
  if (FitBrowseToScreen(table, kListBottom, listBottom, lastRow, platform::ScreenRows()) == 0) return false;
  top = listBottom + 1;
  bottom = kBelowBottom;
  return true;
}

// The form procedure. With create (the loop's start) the form is built
// below the list and stays there, showing the series under the cursor;
// otherwise it is built for one edit as a dialog over the list.
void BuildNumberSeriesForm(TRecordFile* table, bool create) {
  // A form that already stands is kept, so the one below the list also serves later edits.
  if (table->Form != nullptr) return;
  int top = 0, bottom = 0;
  if (!NumberSeriesFormRows(table, create, top, bottom)) return;
  const TDialogColors& colours = create ? ColorSets().FormColors : ColorSets().DialogColors;
  TEntryScreen* s = OpenRecordFormScreen(table, kFormLeft, top, kFormRight, bottom, " číselné řady "_kam, colours,
                                         kEntryOwnWrap, false);
  AddStringField(*s, " Klíč   : "_kam, 1, 1, "999999", 1, 11, 6, 0, nullptr, gForm.key);
  AddStringField(*s, "Index : ", 1, 20, "99999999", 1, 28, 8, 0, nullptr, gForm.index);
  AddStringField(*s, " Popis  : ", 2, 1, std::string(40, 'X'), 2, 11, 40, 0, nullptr, gForm.description);
  for (int i = 0; i < 4; ++i)
    AddStringField(*s, std::string(" Řada "_kam) + std::to_string(i + 1) + " : ", 3 + i, 1, "9999999999", 3 + i, 11, 10,
                   0, nullptr, gForm.series[i]);
  // After commands 64 and 66 the work record is left alone. Otherwise the values are stored,
  // normalized and loaded back, so that the redraw shows them in their stored form; 23 and 24 skip
  // only the redraw.
  s->postEdit = [](TEntryScreen& sc) {
    if (LastEntryCommand() == 64 || LastEntryCommand() == 66) return;
    StoreNumberSeriesForm();
    LoadNumberSeriesForm(nullptr, Bytes(*NumberSeriesState.Work));
    if (LastEntryCommand() != 23 && LastEntryCommand() != 24) DrawEntryScreen(sc);
  };
  table->Form = s;
  if (create) {
    // Below the list the form shows the work record until the list's cursor
    // lands on a series.
    LoadNumberSeriesForm(nullptr, Bytes(*NumberSeriesState.Work));
    DrawEntryScreen(*s);
  }
}

// F2 chooses the filter mode instead of the text filter; every other
// command is the loop's (new, edit and copy run in the form below the list,
// or as a dialog when the form does not stand there).
bool NumberSeriesCommand(TRecordFile* t) {
  // True leaves the command to the loop.
  if (t->BrowseCommand != 34) return true;
  NumberSeriesFilterChoice();
  t->BrowseCommand = bcRefresh;  // the browse again, redrawn under the new filter
  return false;
}

}  // namespace

bool ChooseNumberSeries(bool selectMode) {
  auto& s = NumberSeriesState;
  if (!IsNumberSeriesOpen()) return false;
  TRecordFile* t = s.File;
  // The table outlives this call, so its test, callbacks and switch are remembered here and put
  // back after the loop.
  const TRecordTestProc oldTest = t->MarkTest;
  const TAfterMarkProc oldAfterMark = t->AfterMark;
  t->AfterMark = [](bool marked) { NumberSeriesState.MarkedCount += marked ? 1 : -1; };
  BrowseHintHook.Set([](TRecordFile*, bool) { ShowKeyHints(NumberSeriesHints()); });
  const uint8_t oldOnly = t->SelectionOnly;
  // The test reads the switch anew for each record, so changing SelectionOnly during the browse
  // moves it between filter mode and text search.
  t->MarkTest = [](const uint8_t* r) {
    TNumberSeries rec;
    std::memcpy(&rec, r, sizeof rec);
    return NumberSeriesRowPasses(rec, NumberSeriesState.File->SelectionOnly == 1);
  };
  t->SelectionOnly = 1;  // the filter switch: the list shows what the filter mode lets through
  s.MarkedCount = 0;
  const std::string title = " " + t->Description + " ";
  const TNewRecordProc newRecord = [] { NewNumberSeriesRecord(); };
  BrowseCommandHook.Set(NumberSeriesCommand);
  const TPrepareFormProc oldPrepare = t->PrepareForm;
  t->PrepareForm = LoadNumberSeriesForm;
  const bool ended = BrowseLoop(
      t, selectMode, BuildNumberSeriesForm, kListLeft, kListTop, kListRight, kListBottom, title,
      [t](TBrowseRow& row, int, uint8_t* buffer, uint16_t) {
        BuildNumberSeriesRow(row, buffer, t->CurrentKey == 2 ? 2 : 1);
      },
      [t](TBrowseRow& row, int index, int rowNumber, int firstRow, bool isCurrent, int16_t& offset) {
        DrawBrowseRow(t, NumberSeriesHeading(t->CurrentKey == 2 ? 2 : 1), row, index, rowNumber, firstRow, isCurrent,
                      offset);
      },
      [t](int32_t number) { ShowRecordInForm(t, Bytes(*NumberSeriesState.Work), number); },
      [](TRecordFile* table) {
        DrawBrowseFrameInfo(table, NumberSeriesMarkedText(NumberSeriesState.MarkedCount),
                            NumberSeriesState.MarkedCount > 0);
      },
      [](TEntryScreen& screen, TRecordFile* table, bool) {
        // Both values are cleared, because only the field for the current key is shown and the
        // other must not keep an earlier search.
        gSearch = TSearchValues{};
        if (table->CurrentKey == 2)
          AddStringField(screen, "Popis : ", 2, 3, std::string(40, 'X'), 2, 11, 40, 0, nullptr, gSearch.description);
        else AddStringField(screen, "Klíč : "_kam, 2, 3, "999999", 2, 10, 6, 0, nullptr, gSearch.key);
      },
      [](std::string& key, int, TRecordFile* table) {
        // Station "00" with owner and index 0 makes key 1 start at the lowest entry of the typed
        // number. Normalizing gives that number the same form as in the stored keys.
        TNumberSeries probe{};
        probe.key = gSearch.key;
        probe.station = "00";
        probe.description = gSearch.description;
        NormalizeNumberSeries(probe);
        NumberSeriesKeys(key, Bytes(probe), table->CurrentKey == 2 ? 2 : 1);
      },
      nullptr, newRecord, NumberSeriesSortChoice, Bytes(*s.Search), Bytes(*s.Work));
  t->MarkTest = oldTest;
  t->AfterMark = oldAfterMark;
  t->PrepareForm = oldPrepare;
  // The form goes with the list, so the next call builds it anew to fit the height it then finds.
  CloseRecordFormWindow(t);
  DisposeRecordForm(t);
  t->SelectionOnly = oldOnly;  // the loop has put the earlier browse filter back
  // The loop returns false when a row was chosen, so true here means a choice made in select mode.
  return selectMode && !ended;
}

}  // namespace orb::ui
