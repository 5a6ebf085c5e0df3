/*
 * Lets the user browse, edit, copy, mark, delete and choose stored report definitions, and carries
 * marked ones between the program's file and an exchange file. ReportDefinitionList loads rows
 * from the open record file, acts on one key and reloads the rows after a change; Enter in a job's
 * list leaves the choice in ReportGen().CurrentDefinition. EditReportDefinition is the dialog
 * behind it and runs the column picker and the options dialog on the same definition.
 * CurrentDefinition is shared state: the dialogs swap in the definition being edited around column
 * calls and then put the old one back.
 */
#include "print/screens/report_def_list.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "base/stand_ins.h"
#include "exchange/core/dbf_settings.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "print/core/report_cond.h"
#include "print/core/report_files.h"
#include "print/core/viewer.h"
#include "records/shell/folders.h"
#include "print/screens/form_files.h"
#include "print/screens/report_files_screen.h"
#include "print/core/report_gen.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/lists/browse_access.h"
#include "ui/kit/character_table.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "records/shell/paths.h"
#include "base/progress.h"

namespace orb::print {

namespace {

// The vector is built on the first call, so code that registers a catalogue during static
// initialisation finds it ready whatever the order of the source files.
std::vector<TReportCatalogue>& Catalogues() {
  static std::vector<TReportCatalogue> c;
  return c;
}

// Gives exactly n bytes, cut or filled with blanks, so that a redrawn row covers what stood there
// before.
std::string Pad(std::string_view s, size_t n) {
  std::string r(s.substr(0, n));
  r.resize(n, ' ');
  return r;
}

// The record functions read and write a definition as raw bytes, so the struct's layout is the
// layout of the record in the file. A changed, added or reordered member changes the file format.
uint8_t* Bytes(TReportDefinition& d) { return reinterpret_cast<uint8_t*>(&d); }

// A window on the kit's stack for the time of a dialog.
struct TWindowScope {
  ui::TWindow* w = nullptr;
  TWindowScope(int left, int top, int right, int bottom, std::string_view title, uint8_t attr) {
    // The window may come back null, hence the checks before it is displayed or activated.
    w = ui::MakeWindow(left, top, right, bottom, true, true, true, attr, attr, attr, title);
    if (w) ui::DisplayWindow(w);
  }
  // Closing in the destructor covers each return and continue. When two scopes are open, the one
  // declared later closes first, as a window stack needs.
  ~TWindowScope() { CloseDialogWindow(w); }
  // Drawing goes to the current window, so with two windows open, or after a nested dialog, this
  // has to run before the next output.
  void Activate() const {
    if (w) ui::SetCurrentWindow(w->Inner());
  }
};

// A colour of 0 counts as not set and gives way to the fixed attribute.
uint8_t NormalAttr() { return ui::ColorSets().BrowseColors[0] ? ui::ColorSets().BrowseColors[0] : 0x1F; }
uint8_t BarAttr() { return ui::ColorSets().BrowseColors[1] ? ui::ColorSets().BrowseColors[1] : 0x70; }

// A row list in the current window: rows drawn from first, the current one
// in the bar colour.
void DrawRows(const std::vector<std::string>& rows, int first, int current, int height, int width) {
  for (int r = 0; r < height; ++r) {
    // Rows past the end of the list are written as blanks, which wipes out entries left from a
    // longer list. A current of -1 matches no row, so no bar is drawn; the right pane of the
    // column picker uses that.
    const int i = first + r;
    const std::string text = i < int(rows.size()) ? rows[size_t(i)] : std::string();
    ui::WriteInWindow(1, r + 1, Pad(text, size_t(width)), i == current ? BarAttr() : NormalAttr());
  }
}

// Moves the cursor by a navigation key; false for other keys.
bool Navigate(uint16_t key, int count, int height, int& current, int& first) {
  switch (key) {
    case platform::kKeyUp: --current; break;
    case platform::kKeyDown: ++current; break;
    case platform::kKeyPgUp: current -= height; break;
    case platform::kKeyPgDn: current += height; break;
    case platform::kKeyHome: current = 0; break;
    case platform::kKeyEnd: current = count - 1; break;
    default: return false;
  }
  // Clamps first, then scrolls just enough to keep the cursor visible. With 10 rows, a height of
  // 4, first 0 and the cursor on 3, Down gives current 4 and first 4 - 4 + 1 = 1. An empty list
  // leaves the cursor at 0. True comes back even if the cursor could not move.
  current = std::clamp(current, 0, std::max(count - 1, 0));
  if (current < first) first = current;
  if (current >= first + height) first = current - height + 1;
  return true;
}

// A definition together with its record number in the file. The copy is as old as the last
// LoadRows, so the list reloads after a change; the number is what updates and deletes go by.
struct TListRow {
  int32_t number = 0;
  TReportDefinition def{};
};

const std::string kEnterGlyph = "\x11\xD9";

// True for the export and the import list, which show definitions of different sources side by
// side and work with marks. Other codes mean the list of one source, from which a report is
// chosen.
bool Modes(uint8_t code) { return code == kExportSourceCode || code == kImportSourceCode; }

// Reads the definitions for a list by walking a key index from its start. The export and import
// lists take index 1 with no filter on the source; a job's list takes index 2 and keeps the keys
// that begin with its source's prefix.
std::vector<TListRow> LoadRows(recfile::TRecordFile* file, uint8_t code) {
  std::vector<TListRow> rows;
  const int index = Modes(code) ? 1 : 2;
  const std::string prefix = ReportDefinitionKey(code, 0).substr(0, 2);
  // The status is put back at the end, so whatever the scan leaves there, such as running off the
  // end of the index, is not taken by the caller for a failure of its own.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  std::string key;
  int32_t number = 0;
  if (recfile::ClearKeyPosition(file, index)) {
    while (recfile::NextKeyEntry(file, key, number, index)) {
      // Keys of other sources are skipped and the walk goes on to the end of the index, so the
      // result does not depend on the keys of one source lying together.
      if (!Modes(code) && key.compare(0, 2, prefix) != 0) continue;
      TListRow r;
      r.number = number;
      // A record that cannot be read, or whose Link is not zero, is left out of the list.
      if (recfile::ReadRecordAt(file, Bytes(r.def), number) && GetLE32(r.def.Link) == 0) rows.push_back(r);
    }
  }
  recfile::EngineStatus() = kept;
  return rows;
}

std::string RowText(const TListRow& r, uint8_t code) {
  // One blank and 50 characters of name make 51 columns. The export and import lists add a blank,
  // 18 of source name and 2 for the mark, which gives 72 and fits the 74 columns drawn there.
  std::string t = " " + Pad(r.def.Name.view(), 50);
  if (Modes(code))
    t += " " + Pad(ReportDataSourceName(DefinitionSourceCode(r.def)), 18) + (r.def.ExportMark ? " *" : "  ");
  return t;
}

const TReportCatalogue* CatalogueFor(uint8_t code) {
  // Returns a pointer into the vector, so it holds only until the next registration or clearing.
  // Null means that no catalogue has this code.
  for (const TReportCatalogue& c : Catalogues())
    if (c.code == code) return &c;
  return nullptr;
}

void ShowListHints(uint8_t code) {
  if (code == kExportSourceCode || code == kImportSourceCode)
    ui::ShowKeyHints(std::string(code == kExportSourceCode ? "\x01"
                                                             "F6\x02-Export "_kam
                                                           : "\x01"
                                                             "F6\x02-Import "_kam) +
                     std::string("\x01"
                                 "F8\x02-Zrušení \x01"_kam) +
                     kEnterGlyph +
                     std::string("\x02,\x01+\x02,\x01-\x02 Výběr \x01"
                                 "ESC\x02-Návrat"_kam));
  else
    ui::ShowKeyHints(std::string("\x01"
                                 "F3\x02-Nová \x01"
                                 "F4\x02-Oprava \x01"
                                 "F5\x02-Kopie \x01"
                                 "F8\x02-Zrušení \x01"_kam) +
                     kEnterGlyph +
                     std::string("\x02 Tisk sestavy \x01"
                                 "ESC\x02-Návrat"_kam));
}

// Compares the whole array, including the bytes behind the last column. This works as a test for
// changes because the picker keeps that tail at zero when it removes a column.
bool EqualLists(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, kReportListSize) == 0; }

}  // namespace

void RegisterReportCatalogue(TReportCatalogue catalogue) {
  // A code is held once: registering it again replaces the entry in its place, so the order of the
  // others, and with it which catalogue counts as the first, stays the same.
  for (TReportCatalogue& c : Catalogues())
    if (c.code == catalogue.code) {
      c = std::move(catalogue);
      return;
    }
  Catalogues().push_back(std::move(catalogue));
}
const std::vector<TReportCatalogue>& ReportCatalogues() { return Catalogues(); }
void ClearReportCatalogues() { Catalogues().clear(); }

// ---- The list ------------------------------------------------------------

bool ReportDefinitionList(std::string_view title, uint8_t code, std::string_view exchangeFolder) {
  // Runs the list until Esc or a choice. True comes back only when Enter picked a report in a
  // job's list; the export and import lists return false however they end.
  TReportGenState& g = ReportGen();
  const bool modes = Modes(code);
  const std::string programFolder = shell::ProgramDirectory();
  recfile::PRecordFile file = nullptr;
  // The exchange lists use the number that ExportReportDefinitions or ImportReportDefinitions set
  // just before the call. A job's list takes the job's own number, or 0 when there is no job.
  const uint16_t action = modes ? g.ExchangeActionNumber : g.Job ? g.Job->AccessActionNumber : 0;
  // Import shows the file in the exchange folder, since its marks say what to fetch. Export and a
  // job's list both show the program's own file.
  const bool opened = code == kImportSourceCode
                          ? OpenReportDefinitionFile(file, exchangeFolder, kExchangeFileName, action)
                          : OpenReportDefinitionFile(file, programFolder, kDefinitionFileName, action);
  if (!opened) return false;
  std::vector<TListRow> rows = LoadRows(file, code);
  if (rows.empty()) {
    // An empty exchange list is still worth opening if a catalogue is registered, because F3 can
    // then add a definition. Without one the user gets a warning and the list does not open.
    const bool canAdd = modes ? CatalogueFor(code) != nullptr || !Catalogues().empty() : true;
    if (modes && !canAdd) {
      WarningHook("[" + file->Name + "]" + std::string("V souboru nejsou žádné záznamy"_kam));
      CloseReportDefinitionFile(file);
      return false;
    }
    if (!modes) {
      // An empty list of a job leads straight to a new definition. If the user declines, may not
      // add records, or leaves the dialog without storing anything, the file is closed and the
      // result is false.
      if (!ui::AskNewRecords(file) || !common::NewRecordAllowed(file)) {
        CloseReportDefinitionFile(file);
        return false;
      }
      TReportDefinition d = NewReportDefinition(code, 0);
      EditReportDefinition(file, d, true);
      rows = LoadRows(file, code);
      if (rows.empty()) {
        CloseReportDefinitionFile(file);
        return false;
      }
    }
  }
  const int width = modes ? 76 : 55;
  const int screenRows = platform::ScreenRows();
  // One row more than there are definitions, but at least 4 and at most 70; the exchange lists
  // have a fixed height.
  int height = modes ? 20 : std::clamp(int(rows.size()) + 1, 4, 70);
  int left = 0, top = 0, right = 0, bottom = 0;
  ui::CenterBox(width, height, left, top, right, bottom);
  if (bottom > screenRows - 5) {
    // Moves the box up so that it ends five rows above the bottom. On 25 rows a bottom of 23 is 3
    // too low and becomes 20. The top stops at 1, so a tall box gets shorter instead.
    const int shift = bottom - (screenRows - 5);
    bottom -= shift;
    top = std::max(1, top - shift);
  }
  TWindowScope window(left, top, right, bottom, " " + std::string(title.substr(0, 60)) + " ", NormalAttr());
  // Counted from the final box without its two border rows, so paging and scrolling agree with
  // what is visible after the move above.
  const int listRows = std::max(1, bottom - top - 1);
  int current = 0, first = 0;
  bool chosen = false;
  for (;;) {
    window.Activate();
    std::vector<std::string> texts;
    for (const TListRow& r : rows) texts.push_back(RowText(r, code));
    // A delete may have taken away the last row, so the cursor is brought back into range before
    // it is used as an index.
    current = std::clamp(current, 0, std::max(int(rows.size()) - 1, 0));
    DrawRows(texts, first, current, listRows, width - 2);
    ShowListHints(code);
    if (!rows.empty()) {
      // The highlighted definition becomes the current one on each turn, so the heading preview
      // below belongs to it. CurrentRecord must follow as well, because EditReportDefinition
      // updates the record found there.
      g.CurrentDefinition = g.SavedDefinition = rows[size_t(current)].def;
      file->CurrentRecord = rows[size_t(current)].number;
      if (!modes) BottomLineHook(ColumnHeadingsText(platform::ScreenColumns()));
    }
    const uint16_t key = ui::ReadEntryKey();
    // A cursor move changes nothing in the file, so it skips the reload at the end of the loop.
    if (Navigate(key, int(rows.size()), listRows, current, first)) continue;
    const uint8_t ch = uint8_t(key & 0xFF);
    // Points into rows and is valid until they are reloaded at the end of this turn. It is null
    // for an empty list, which disables the keys that need a row.
    TListRow* row = rows.empty() ? nullptr : &rows[size_t(current)];
    if (key == platform::kKeyEsc) break;
    if (key == platform::kKeyEnter && row != nullptr) {
      if (!modes) {
        // The counts are set before the copy, so the definition handed to the caller already has
        // them.
        SetReportListCounts(row->def);
        g.CurrentDefinition = row->def;
        chosen = true;
        break;
      }
      // Enter only flips the mark here. UpdateRecord gets the old and the new image of the record,
      // so the change is made on a copy and row->def stays as it was read.
      TReportDefinition changed = row->def;
      changed.ExportMark = changed.ExportMark ? 0 : 1;
      recfile::UpdateRecord(file, Bytes(row->def), Bytes(changed), row->number);
    } else if (modes && (ch == '+' || ch == '-')) {
      OpenReportProgress(std::string("Výběr"_kam), "", "");
      MarkAllDefinitions(file, ch == '+');
      progress::Close();
    } else if (key == platform::KeyF(3) || key == platform::kKeyIns) {
      // In the two modes a new definition is offered for a registered
      // catalogue: the current row's source, else the first one.
      uint8_t source = code;
      if (modes) {
        const TReportCatalogue* c = row ? CatalogueFor(DefinitionSourceCode(row->def)) : nullptr;
        if (c == nullptr && !Catalogues().empty()) c = &Catalogues().front();
        if (c == nullptr) continue;
        source = c->code;
        // Registers the source's columns before the dialog opens, because the column picker offers
        // what is registered in ReportGen().Columns.
        if (c->registerColumns) c->registerColumns();
      }
      if (!common::NewRecordAllowed(file)) continue;
      TReportDefinition d = NewReportDefinition(source, 0);
      EditReportDefinition(file, d, true);
    } else if (key == platform::KeyF(4) && row != nullptr && !modes) {
      TReportDefinition d = row->def;
      EditReportDefinition(file, d, false);
    } else if (key == platform::KeyF(5) && row != nullptr) {
      if (!common::NewRecordAllowed(file)) continue;
      TReportDefinition copy = row->def;
      // A copy starts unmarked, so it does not go along with the next export unless the user picks
      // it.
      copy.ExportMark = 0;
      AddReportDefinition(file, copy);
      recfile::FlushRecordFile(file);
    } else if (key == platform::KeyF(8) && row != nullptr) {
      file->CurrentRecord = row->number;
      TReportDefinition buffer = row->def;
      common::DeleteRecordAllowed(file, Bytes(buffer));
      recfile::ResetEngineStatus();
    } else if (key == platform::KeyF(6) && modes) {
      // The exchange opens the definition files itself, so this list's handle is closed first and
      // opened again afterwards. If that fails there is no file left to show and the list ends.
      CloseReportDefinitionFile(file);
      ExchangeReportDefinitions(programFolder, exchangeFolder, code == kExportSourceCode);
      const bool again = code == kImportSourceCode
                             ? OpenReportDefinitionFile(file, exchangeFolder, kExchangeFileName, action)
                             : OpenReportDefinitionFile(file, programFolder, kDefinitionFileName, action);
      if (!again) return false;
    } else {
      // An unknown key leaves the file alone, so the rows are not read again.
      continue;
    }
    // Reached after an action that may have written to the file. An error left by the action is
    // cleared first, and the fresh rows replace the copies that are now out of date.
    recfile::ResetEngineStatus();
    rows = LoadRows(file, code);
  }
  BottomLineHook("");
  CloseReportDefinitionFile(file);
  return chosen;
}

// ---- Export and import ---------------------------------------------------

int ExchangeReportDefinitions(std::string_view programFolder, std::string_view exchangeFolder, bool exporting) {
  // Copies the marked definitions one way or the other. Returns -1 when a file cannot be opened or
  // created, 0 when the target disk is not ready or an export has nothing marked, and otherwise
  // the result of the transfer.
  recfile::PRecordFile program = nullptr, exchange = nullptr;
  const std::string title = exporting ? std::string("Export sestav"_kam) : std::string("Import sestav"_kam);
  if (!OpenReportDefinitionFile(program, programFolder, kDefinitionFileName, 0)) return -1;
  // A removable drive: the user is asked for a disk first.
  if (!exchange::PrepareTargetDiskHook(FolderWithSeparator(exchangeFolder) + std::string(kExchangeFileName))) {
    CloseReportDefinitionFile(program);
    return 0;
  }
  bool ok = false;
  if (exporting) {
    // The exchange file is made anew only when something is marked, so an
    // empty choice leaves an earlier one in place.
    bool any = false;
    // The export code makes LoadRows return the definitions of all sources, so a mark on any of
    // them counts.
    for (const TListRow& r : LoadRows(program, kExportSourceCode)) any = any || r.def.ExportMark != 0;
    if (!any) {
      WarningHook(BoxedLineHook(title) + std::string("Nebyla vybrána žádná sestava !"_kam));
      CloseReportDefinitionFile(program);
      return 0;
    }
    ok = CreateReportDefinitionFile(exchange, exchangeFolder, kExchangeFileName);
  } else {
    ok = OpenReportDefinitionFile(exchange, exchangeFolder, kExchangeFileName, 0);
  }
  if (!ok) {
    CloseReportDefinitionFile(program);
    return -1;
  }
  OpenReportProgress(title, "", "");
  // The first argument is the source and the second the target, so import is the same transfer
  // with the two files swapped.
  const int moved =
      exporting ? TransferMarkedDefinitions(program, exchange) : TransferMarkedDefinitions(exchange, program);
  progress::Close();
  // Both files are written out before they are closed, the source included.
  recfile::FlushRecordFile(program);
  recfile::FlushRecordFile(exchange);
  CloseReportDefinitionFile(exchange);
  CloseReportDefinitionFile(program);
  // An import is not checked for marks beforehand, so this is where the user learns that nothing
  // was marked.
  if (moved == 0) WarningHook(BoxedLineHook(title) + std::string("Nebyla vybrána žádná sestava !"_kam));
  return moved;
}

namespace {

// The window "Sestavy" with " Adresář : "; false on Esc.
bool AskExchangeFolder(std::string& folder) {
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::TWindow* window = OpenDialogScreen(s, 48, 3, " Sestavy ");
  ui::SetWrapMode(s, 2);
  // The field edits a copy, so a cancelled dialog leaves the caller's folder as it was. The
  // confirmed text is trimmed before it goes back.
  std::string text = folder;
  ui::AddStringField(s, " Adresář : "_kam, 1, 1, std::string(30, 'X'), 1, 12, 30, 0, nullptr, text);
  const uint8_t cmd = ui::EditEntryScreen(s, 0, false);
  ui::DisposeEntryScreen(s);
  CloseDialogWindow(window);
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) return false;
  folder = common::TrimText(text);
  return true;
}

void RunExchangeList(std::string& folder, bool exporting) {
  // folder is a reference to the caller's string, so the confirmed entry is kept there and comes
  // up as the preset if the same string is passed again.
  if (!AskExchangeFolder(folder)) return;
  const std::string program = FolderWithSeparator(shell::ProgramDirectory());
  const std::string other = FolderWithSeparator(folder);
  const std::string title = exporting ? " Export sestav [" + program + "GENER_S --> " + other + "GENER_SX] "
                                      : " Import sestav [" + other + "GENER_SX --> " + program + "GENER_S] ";
  ReportDefinitionList(title, exporting ? kExportSourceCode : kImportSourceCode, folder);
}

}  // namespace

void ExportReportDefinitions(std::string& folder) {
  // Has to be set before the list opens, as ReportDefinitionList reads it to open the file.
  ReportGen().ExchangeActionNumber = 691;
  RunExchangeList(folder, true);
}
void ImportReportDefinitions(std::string& folder) {
  ReportGen().ExchangeActionNumber = 692;
  RunExchangeList(folder, false);
}

// ---- Column lists --------------------------------------------------------

namespace {

std::string ListTitle(TReportList l) {
  // Indexed by the enum value, so the titles must stay in the order of TReportList. The buttons of
  // the definition dialog use another order, with paging ahead of the conditions.
  static constexpr std::string_view kTitles[] = {" Obsah sestavy  "_kam, "Klíč pro třídění"_kam, "Průběžné součty "_kam,
                                                 "Podmínky výpisu "_kam, "  Stránkování   "_kam};
  return std::string(kTitles[l]);
}

// The columns a list may take.
std::vector<uint8_t> Selectable(const TReportDefinition& d, TReportList list) {
  std::vector<uint8_t> out;
  // Contents and conditions may take any registered column. Slot 0 is left out because a zero byte
  // ends a list.
  if (list == rlContents || list == rlConditions) {
    for (int s = 1; s < kReportColumnSlots; ++s)
      if (ReportGen().Columns[size_t(s)]) out.push_back(uint8_t(s));
    return out;
  }
  // The lists build on one another: the sort key takes its columns from the contents, while
  // running sums and paging take theirs from the sort key. With an empty sort key there is nothing
  // to offer for them.
  const TReportList from = list == rlSortKey ? rlContents : rlSortKey;
  for (int i = 0; i < ReportListCount(d, from); ++i) out.push_back(d.Lists[from][i]);
  return out;
}

}  // namespace

bool SelectReportColumns(TReportDefinition& d, TReportList list) {
  TReportGenState& g = ReportGen();
  // Lets the user put together one list of columns. The choice grows in work, and d changes only
  // through store; the result says whether that happened. CurrentDefinition is borrowed for the
  // column calls and put back at the end.
  const TReportDefinition keptCurrent = g.CurrentDefinition;
  uint8_t work[kReportListSize];
  std::memcpy(work, d.Lists[list], kReportListSize);
  const std::vector<uint8_t> choices = Selectable(d, list);
  const int screenRows = platform::ScreenRows();
  TWindowScope leftWindow(1, 3, 38, screenRows - 2, " Seznam údajů "_kam, NormalAttr());
  TWindowScope rightWindow(41, 3, 78, screenRows - 2, ListTitle(list), NormalAttr());
  // The rows inside the border: on a 25-row screen the windows run from 3 to 23, which leaves 23 -
  // 3 - 1 = 19.
  const int height = std::max(1, screenRows - 2 - 3 - 1);
  int current = 0, first = 0;
  bool stored = false;
  // The first zero byte ends the list; a completely full list has none, so the size is checked as
  // well.
  auto count = [&] {
    int n = 0;
    while (n < kReportListSize && work[n] != 0) ++n;
    return n;
  };
  auto has = [&](uint8_t slot) { return std::find(work, work + count(), slot) != work + count(); };
  auto store = [&](bool emptyOthers) {
    // Storing the contents with emptyOthers also empties the lists from rlSortKey on. The sort key
    // draws on the contents, and running sums and paging on the sort key, so they could otherwise
    // name columns that are no longer printed.
    std::memcpy(d.Lists[list], work, kReportListSize);
    if (emptyOthers && list == rlContents)
      for (int l = rlSortKey; l < kReportListCount; ++l) std::memset(d.Lists[l], 0, kReportListSize);
    stored = true;
  };
  for (;;) {
    // Refreshed on each turn with the unsaved selection in place, so the line length shown at the
    // bottom follows the choice at once.
    g.CurrentDefinition = d;
    std::memcpy(g.CurrentDefinition.Lists[list], work, kReportListSize);
    std::vector<std::string> left, right;
    for (size_t i = 0; i < choices.size(); ++i) {
      const bool isContents = list == rlContents || list == rlConditions;
      // Contents and conditions show the column's slot number, the other lists its position among
      // the choices. It is filled to three digits, so 7 becomes 007. With the dot, the blank, the
      // two marker columns and 29 of description the row is exactly the 36 columns inside the
      // window.
      std::string n = std::to_string(isContents ? choices[i] : i + 1);
      n.insert(0, 3 - std::min<size_t>(3, n.size()), '0');
      const std::string desc = Pad(CallColumn(choices[i], crDescription), 29);
      left.push_back(n + ". " + (has(choices[i]) ? ">" + desc + "<" : " " + desc + " "));
    }
    const int n = count();
    for (int i = 0; i < n; ++i) right.push_back(std::to_string(i + 1) + ". " + CallColumn(work[i], crDescription));
    // The row after the last chosen column shows where the next one will go.
    right.push_back(std::to_string(n + 1) + ". ?");
    leftWindow.Activate();
    DrawRows(left, first, current, height, 36);
    rightWindow.Activate();
    DrawRows(right, 0, -1, height, 36);
    std::string bottom;
    if (list == rlContents) {
      bottom = std::string("■ Délka řádku :"_kam) + "[" +
               std::to_string(BuildColumnLine(rlContents, crHeading).size()) + "] Max:[" +
               std::to_string(d.Options.MaxLineChars) + "]";
    } else if (list == rlSortKey) {
      std::string key;
      // The lengths of the chosen columns' key texts add up to the figure shown next to the limit.
      for (int i = 0; i < n; ++i) key += CallColumn(work[i], crSortKey);
      bottom = std::string("Klíč"_kam) + std::to_string(key.size()) + "/Max 68 !";
    }
    BottomLineHook(bottom);
    ui::ShowKeyHints(std::string("\x01"
                                 "F2\x02-Potvrzení výběru \x01"
                                 "F3\x02-Původní \x01"_kam) +
                     kEnterGlyph +
                     std::string("\x02 Výběr \x01<->\x02 Zruš \x01"
                                 "ESC\x02-Návrat"_kam));
    const uint16_t key = ui::ReadEntryKey();
    if (Navigate(key, int(choices.size()), height, current, first)) continue;
    const uint8_t ch = uint8_t(key & 0xFF);
    if (key == platform::kKeyEnter && !choices.empty()) {
      const uint8_t slot = choices[size_t(current)];
      // Enter is a toggle, so a column cannot appear twice in a list. A new one goes to the end,
      // which makes the order of choosing the order in the list.
      if (has(slot)) {
        uint8_t* end = work + count();
        // Closes the gap and then clears the last used place. Taking 5 out of 3, 5, 7 first gives
        // 3, 7, 7 and then 3, 7, 0, so the list still ends in zeros.
        std::remove(work, end, slot);
        *(end - 1) = 0;
      } else if (n < kReportListSize) {
        work[n] = slot;
      }
      // The cursor steps on after each choice, so repeated Enter picks neighbouring columns;
      // behind the last one it returns to the top and the scroll position follows.
      current = current + 1 >= int(choices.size()) ? 0 : current + 1;
      if (current < first) first = current;
      if (current >= first + height) first = current - height + 1;
    } else if (key == platform::KeyF(2)) {
      store(true);
      break;
    } else if (key == platform::KeyF(3)) {
      // Goes back to the list as it was when the picker opened, since d is untouched until the
      // choice is stored.
      std::memcpy(work, d.Lists[list], kReportListSize);
    } else if (ch == '+') {
      std::memset(work, 0, kReportListSize);
      // Takes the choices in the order shown, replacing the earlier selection, and stops when the
      // list is full.
      for (size_t i = 0; i < choices.size() && i < size_t(kReportListSize); ++i) work[i] = choices[i];
    } else if (ch == '-') {
      std::memset(work, 0, kReportListSize);
    } else if (key == platform::kKeyEsc) {
      // The question comes only if something differs. Without a change, or on a no, d keeps its
      // list.
      if (!EqualLists(work, d.Lists[list]) &&
          QuestionHook(std::string("Obsah sestavy byl upraven"_kam) + "~" + std::string("Uložit změny?"_kam)))
        store(false);
      break;
    }
  }
  BottomLineHook("");
  g.CurrentDefinition = keptCurrent;
  return stored;
}

// ---- Options -------------------------------------------------------------

std::vector<std::string> OptionsSampleLines(const TReportDefinition& d) {
  const char sub = char(d.Options.SubtotalFill), total = char(d.Options.TotalFill), mark = char(d.Options.MarkChar);
  auto fill = [](char c, size_t n) { return std::string(n, c); };
  return {
      "+" + fill('-', 22) + "+",
      "| " + std::string("Uživatel"_kam) + "  01.01.2004 |",
      "+" + fill('-', 22) + "+",
      std::string("Skupina    Částka"_kam),
      "A             10.00",
      "A             20.00",
      std::string(1, mark) + "A" + std::string(1, mark) + fill(sub, 8) + " 30.00",
      "B              5.00",
      "B              7.00",
      std::string(1, mark) + "B" + std::string(1, mark) + fill(sub, 8) + " 12.00",
      fill(total, 11) + " 42.00",
      "",
      "",
  };
}

namespace {

constexpr uint8_t kEntryF3 = 39;  // the entry screens' command of F3

// The prompts of the options, in the order of their rows.
constexpr std::string_view kOptionPrompts[13] = {
    "Zakázat vypisování nadpisů u položek  : "_kam, "Znak pro vyplnění řádku mezisoučtu    : "_kam,
    "Znak pro vyplnění řádku celk.součtu   : "_kam, "Znak pro označení položky mezisoučtu  : "_kam,
    "Počet vložených řádků tisku           : "_kam, "Zvyrazněný tisk mezisoučtu            : "_kam,
    "Maximální počet znaků na řádek        : "_kam, "Maximální počet řádků na stránku      : "_kam,
    "Číslo formuláře hlavičky sestavy      : "_kam, "Nastavit kondezované písmo            : "_kam,
    "Tisk mezisoučtu i pro jednu položku   : "_kam, "Volný řádek za každým mezisoučtem     : "_kam,
    "Podtržené písmo pro řádek mezisoučtu  : "_kam};

// The options in the order of their rows, each as its prompt and the value
// in brackets (yes/no as "A"/"N").
std::vector<std::string> OptionsPanelLines(const TReportOptions& o) {
  auto yn = [](bool on) { return std::string(on ? "A" : "N"); };
  auto ch = [](uint8_t c) { return std::string(1, char(c)); };
  // The values must stay in the order of kOptionPrompts, because the two are joined by index
  // below. The fields of EditReportOptions follow the same order.
  const std::string values[13] = {yn(o.NoHeadings),
                                  ch(o.SubtotalFill),
                                  ch(o.TotalFill),
                                  ch(o.MarkChar),
                                  std::to_string(o.InsertedLines),
                                  yn(o.EmphasizedSubtotal),
                                  std::to_string(o.MaxLineChars),
                                  std::to_string(o.MaxPageLines),
                                  std::to_string(o.HeaderForm),
                                  yn(o.Condensed),
                                  yn(o.SingleSubtotal),
                                  yn(o.EmptyAfterSubtotal),
                                  yn(o.UnderlineSubtotal)};
  std::vector<std::string> lines;
  for (int i = 0; i < 13; ++i) lines.push_back(std::string(kOptionPrompts[i]) + "[" + values[i] + "]");
  return lines;
}

// Writes lines into a screen rectangle, each padded or cut to its width;
// the rows marked in highlighted take the second attribute.
void DrawPanelLines(int left, int top, int right, int bottom, const std::vector<std::string>& lines, uint8_t attr,
                    uint8_t highlightAttr = 0, const std::vector<int>& highlighted = {}) {
  // Works in screen coordinates, not in those of the current window. Rows without a line are
  // written as blanks, so a shorter text wipes out the longer one shown before it.
  const size_t width = size_t(right - left + 1);
  for (int r = top; r <= bottom; ++r) {
    const size_t i = size_t(r - top);
    const bool lit = std::find(highlighted.begin(), highlighted.end(), int(i)) != highlighted.end();
    platform::FastWrite(left, r, common::ScreenCodePage(Pad(i < lines.size() ? lines[i] : std::string(), width)),
                        lit ? highlightAttr : attr);
  }
}

}  // namespace

void EditReportOptions(TReportDefinition& d) {
  TReportOptions& o = d.Options;
  // The fields edit local copies, which reach d only after a confirmed end. Bit-sized or byte
  // options become bool, char and byte variables of the types the fields need.
  bool noHeadings = o.NoHeadings, emphasised = o.EmphasizedSubtotal, condensed = o.Condensed, single = o.SingleSubtotal,
       emptyAfter = o.EmptyAfterSubtotal, underline = o.UnderlineSubtotal;
  char subFill = char(o.SubtotalFill), totalFill = char(o.TotalFill), mark = char(o.MarkChar);
  // Brings stored values into the range of their fields before editing. A definition with 0 page
  // lines starts at 10, and a header form of 0 starts at 1, the same form PrepareReportPrint uses
  // for 0.
  uint8_t inserted = o.InsertedLines, maxChars = std::max<uint8_t>(o.MaxLineChars, 10),
          maxLines = std::clamp<uint8_t>(o.MaxPageLines, 10, 70), form = std::clamp<uint8_t>(o.HeaderForm, 1, 99);
  TWindowScope panel(31, 9, 76, 23, "", NormalAttr());
  // Read while the panel is the current window; the sample window opened further down would give
  // another area.
  const ui::TWindowArea area = ui::CurrentWindow();
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, ui::ColorSets().DialogColors);
  ui::SetEntryWindow(s, area.left, area.top, area.right, area.bottom, 0, NormalAttr(), NormalAttr());
  // One row per option, in the order of kOptionPrompts. The code below finds a field by its number
  // from 0 to 12: 1 to 3 are the characters and 8 is the header form. A field inserted here shifts
  // the hints, the highlights and the F3 actions.
  int row = 1;
  ui::AddYesNoField(s, kOptionPrompts[0], row, 1, "!", row, 42, 0, noHeadings), ++row;
  ui::AddCharField(s, kOptionPrompts[1], row, 1, "X", row, 42, 0, char(0), char(0xFF), subFill), ++row;
  ui::AddCharField(s, kOptionPrompts[2], row, 1, "X", row, 42, 0, char(0), char(0xFF), totalFill), ++row;
  ui::AddCharField(s, kOptionPrompts[3], row, 1, "X", row, 42, 0, char(0), char(0xFF), mark), ++row;
  ui::AddByteField(s, kOptionPrompts[4], row, 1, "9", row, 42, 0, 0, 4, inserted), ++row;
  ui::AddYesNoField(s, kOptionPrompts[5], row, 1, "!", row, 42, 0, emphasised), ++row;
  ui::AddByteField(s, kOptionPrompts[6], row, 1, "999", row, 42, 0, 10, 255, maxChars), ++row;
  ui::AddByteField(s, kOptionPrompts[7], row, 1, "99", row, 42, 0, 10, 70, maxLines), ++row;
  ui::AddByteField(s, kOptionPrompts[8], row, 1, "99", row, 42, 0, 1, 99, form), ++row;
  ui::AddYesNoField(s, kOptionPrompts[9], row, 1, "!", row, 42, 0, condensed), ++row;
  ui::AddYesNoField(s, kOptionPrompts[10], row, 1, "!", row, 42, 0, single), ++row;
  ui::AddYesNoField(s, kOptionPrompts[11], row, 1, "!", row, 42, 0, emptyAfter), ++row;
  ui::AddYesNoField(s, kOptionPrompts[12], row, 1, "!", row, 42, 0, underline), ++row;
  // The sample report beside the options, drawn with the characters being
  // edited; the lines the focused character affects stand out.
  TWindowScope sample(3, 8, 28, 22, "Vzor", NormalAttr());
  panel.Activate();
  static constexpr std::string_view kRowHints[13] = {"│ Vypisovat jednotlivé nadpisy u položek?"_kam,
                                                     "",
                                                     "",
                                                     "",
                                                     "│ Počet vložených prázdných řádků do tisku"_kam,
                                                     "│ Zvýraznit řádky mezisoučtu?"_kam,
                                                     "│ Text nad maximální délku řádku bude ignorován "_kam,
                                                     "│ Počet řádků na stránku"_kam,
                                                     "",
                                                     "│ Nastavit kondezované písmo tisk celé sestavy ? "_kam,
                                                     "│ Tisknout mezisoučet i za jeden řádek v součtu ?"_kam,
                                                     "│ Vložit jeden prázdný řádek po tisku mezisoučtu ?"_kam,
                                                     "│ Nastavit podtržené písmo pro tisku řádku mezisoučtu ?"_kam};
  s.preEdit = [&](ui::TEntryScreen& sc) {
    const int focused = sc.current ? sc.current->number : -1;
    if (focused == 1 || focused == 2 || focused == 3)
      ui::ShowKeyHints(
          "\x01"
          "F3\x02-Tabulka znaků"_kam);
    else if (focused == 8)
      ui::ShowKeyHints(
          "\x01"
          "F3\x02-Seznam formulářů"_kam);
    else if (focused >= 0 && focused < 13) ui::ShowKeyHints(std::string(kRowHints[focused]));
    // The sample is drawn from a copy, so the characters being tried do not get into d before the
    // dialog is confirmed.
    TReportDefinition shown = d;
    shown.Options.SubtotalFill = uint8_t(subFill);
    shown.Options.TotalFill = uint8_t(totalFill);
    shown.Options.MarkChar = uint8_t(mark);
    std::vector<int> lit;
    if (focused == 1 || focused == 3) lit = {6, 9};  // the subtotal lines: their fill, their marker
    if (focused == 2) lit = {10};                    // the total line
    DrawPanelLines(4, 9, 27, 21, OptionsSampleLines(shown), NormalAttr(), BarAttr(), lit);
  };
  uint8_t cmd = 0;
  int start = 0;
  for (;;) {
    // Comes back on any closing command. F3 opens a helper for the focused field and the loop then
    // resumes on that field; other commands end the editing.
    cmd = ui::EditEntryScreen(s, start, false);
    if (cmd != kEntryF3 || s.current == nullptr) break;
    start = s.current->number;
    if (start >= 1 && start <= 3) {
      char* target = start == 1 ? &subFill : start == 2 ? &totalFill : &mark;
      // The table works on a copy, so leaving it without a choice keeps the character.
      char chosen = *target;
      if (ui::CharacterTable(1, 255, chosen)) *target = chosen;
    } else if (start == 8) {
      // The header forms SESTAVA.F?? of the forms folder.
      const int n = PickForm(FolderWithSeparator(shell::GetFormsFolder()) + "SESTAVA.F??", "Seznam formulářů"_kam);
      // Takes only numbers the field accepts, so a picker left without a valid form changes
      // nothing.
      if (n >= 1 && n <= 99) form = uint8_t(n);
    }
    // The helper may have made another window current, so the panel is selected again before the
    // fields are drawn.
    panel.Activate();
  }
  ui::DisposeEntryScreen(s);
  // Nothing has been written to d up to here, so returning is all a cancel needs.
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) return;
  o.NoHeadings = noHeadings, o.EmphasizedSubtotal = emphasised, o.Condensed = condensed, o.SingleSubtotal = single;
  o.EmptyAfterSubtotal = emptyAfter, o.UnderlineSubtotal = underline;
  o.SubtotalFill = uint8_t(subFill), o.TotalFill = uint8_t(totalFill), o.MarkChar = uint8_t(mark);
  o.InsertedLines = inserted, o.MaxLineChars = maxChars, o.MaxPageLines = maxLines, o.HeaderForm = form;
}

// ---- The definition dialog -------------------------------------------------

bool EditReportDefinition(recfile::TRecordFile* file, TReportDefinition& d, bool isNew) {
  // Remembered because d is replaced by a blank definition of the same source after each new one
  // is stored.
  const uint8_t source = DefinitionSourceCode(d);
  // The state to return to on cancel, as the dialog and its sub-dialogs write straight into d.
  const TReportDefinition stored = d;
  // With isNew several definitions can be stored in one visit. This tells the caller on the final
  // Esc whether at least one was.
  bool any = false;
  int startField = 0;
  for (;;) {
    // Window and fields are built anew on each turn, so they show what a sub-dialog changed in d.
    TWindowScope window(2, 3, 78, 23, isNew ? " Nová sestava "_kam : " Oprava sestavy "_kam, NormalAttr());
    const ui::TWindowArea area = ui::CurrentWindow();
    ui::TEntryScreen s;
    ui::InitEntryScreen(s);
    ui::ApplyEntryColors(s, ui::ColorSets().DialogColors);
    ui::SetEntryWindow(s, area.left, area.top, area.right, area.bottom, 0, NormalAttr(), NormalAttr());
    std::string name = common::TrimText(d.Name.view());
    bool totalsOnly = d.TotalsOnly != 0, conditionsList = d.Options.ConditionsList != 0;
    ui::AddStringField(s, "    Název sestavy :"_kam, 1, 1, std::string(50, 'X'), 1, 22, 50, 0, nullptr, name);
    int column = 4, row = 3;
    ui::AddCheckBoxField(s, "Pouze součty"_kam, column, row, totalsOnly);
    ui::AddCheckBoxField(s, "Výpis podmínek tisku"_kam, column, row, conditionsList);
    static constexpr std::string_view kButtons[] = {
        " Obsah sestavy  "_kam, "Klíč pro třídění"_kam, "Průběžné součty "_kam, "  Stránkování   "_kam,
        "Podmínky výpisu "_kam, "Doplňující údaje"_kam, " Uložit sestavu "_kam};
    // The name and the two check boxes are fields 0 to 2, so the buttons are fields 3 to 9. The
    // tag is set on s.last and must therefore directly follow the adding of its button.
    for (int i = 0; i < 7; ++i) {
      ui::AddButtonField(s, kButtons[i], 6 + 2 * i, 3, 0, true);
      s.last->tag = uint16_t(i + 1);
    }
    ui::SetWrapMode(s, 1);
    // The panel beside the buttons follows the focus: the headings of a
    // list's columns, the options, or nothing; the hint line explains the
    // field.
    static constexpr std::string_view kFieldHints[10] = {"Text nabídky v seznamu sestav"_kam,
                                                         "Tisk součtů za položky , změna mezerníkem"_kam,
                                                         "Výpis podmínek tisku, změna mezerníkem"_kam,
                                                         "Definice řádku sestavy"_kam,
                                                         "Podmínky třídění"_kam,
                                                         "Průběžné součty"_kam,
                                                         "Stránkování po součtu"_kam,
                                                         "Parametry vypisu",
                                                         "Doplňující údaje"_kam,
                                                         "Uložení sestavy na disk"_kam};
    s.preEdit = [&](ui::TEntryScreen& sc) {
      const int focused = sc.current ? sc.current->number : -1;
      const int tag = focused >= 3 && sc.current ? sc.current->tag : 0;
      std::string hint(
          "\x01"
          "F2\x02-Uložit \x01"
          "ESC\x02-Návrat"_kam);
      if (focused >= 0 && focused < 10) hint += std::string(" \x02│ "_kam) + std::string(kFieldHints[focused]);
      ui::ShowKeyHints(hint);
      std::vector<std::string> lines;
      // In the order of the buttons, tags 1 to 5, and not in that of the enum. kButtonLists below
      // has to match it, or the panel would show one list and the button open another.
      static const TReportList kLists[] = {rlContents, rlSortKey, rlRunningSums, rlPaging, rlConditions};
      if (tag >= 1 && tag <= 5) {
        const TReportList list = kLists[tag - 1];
        // The headings should come from the definition being edited, so it stands in as the
        // current one during the calls.
        const TReportDefinition kept = ReportGen().CurrentDefinition;
        ReportGen().CurrentDefinition = d;
        for (int i = 0; i < ReportListCount(d, list); ++i) lines.push_back(CallColumn(d.Lists[list][i], crHeading));
        ReportGen().CurrentDefinition = kept;
        // Marks a list with no columns yet, to tell it from fields such as the name, for which the
        // panel stays blank.
        if (lines.empty()) lines.push_back("   ???");
      } else if (tag == 6) {
        lines = OptionsPanelLines(d.Options);
      }
      DrawPanelLines(31, 9, 76, 21, lines, NormalAttr());
    };
    const uint8_t cmd = ui::EditEntryScreen(s, startField, false);
    // The focus and the pressed button's tag are read before the screen is disposed. The next turn
    // starts on the same field, so the user returns to the button just used.
    const int focused = s.current ? s.current->number : 0;
    const int pressed = cmd == 35 && s.current ? s.current->tag : 0;
    startField = focused;
    ui::DisposeEntryScreen(s);
    name.resize(std::max<size_t>(name.size(), 30), ' ');
    // The fields go into d before the command is looked at. A sub-dialog then works with the typed
    // values, and a user who decides not to quit finds them still there; a real cancel restores
    // stored instead.
    d.Name = Pad(name, 50);
    d.TotalsOnly = totalsOnly;
    d.Options.ConditionsList = conditionsList;
    if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) {
      // When no more keys can come, the dialog ends without the question, as nobody could answer
      // it and the loop would open the dialog again.
      if (platform::KeyInputEnded() || QuestionHook(std::string("Ukončit pořizování údajů sestavy ?"_kam))) {
        d = stored;
        return any;
      }
      continue;
    }
    // The buttons carry their number 1..7 as their tag; F2 stores.
    const int button = cmd == 38 ? 10 : pressed;
    static const TReportList kButtonLists[] = {rlContents, rlSortKey, rlRunningSums, rlPaging, rlConditions};
    if (button >= 1 && button <= 5) {
      SelectReportColumns(d, kButtonLists[button - 1]);
    } else if (button == 6) {
      EditReportOptions(d);
    } else if (button == 7 || button == 10) {
      if (!common::SaveRecordAllowed(file)) continue;
      // Contents, sort key and conditions must each have a column. Running sums and paging may
      // stay empty. A missing list leads back to the dialog with the entries kept.
      if (ReportListCount(d, rlContents) == 0) {
        WarningHook(std::string("Vyberte údaje, které má sestava obsahovat !"_kam));
        continue;
      }
      if (ReportListCount(d, rlSortKey) == 0) {
        WarningHook(std::string("Vyberte údaje, podle kterých se má sestava třídit !"_kam));
        continue;
      }
      if (ReportListCount(d, rlConditions) == 0) {
        WarningHook(std::string("Vyberte podmínky výpisu !"_kam));
        continue;
      }
      bool ok = false;
      if (isNew) {
        ok = AddReportDefinition(file, d);
      } else {
        TReportDefinition old{};
        // A change needs the record's old image, which is read afresh from CurrentRecord. The
        // caller must have set that to the edited definition, as ReportDefinitionList does on each
        // turn. If the read fails, the update is not tried.
        ok = recfile::ReadRecordAt(file, Bytes(old), file->CurrentRecord) &&
             recfile::UpdateRecord(file, Bytes(old), Bytes(d), file->CurrentRecord);
      }
      recfile::FlushRecordFile(file);
      if (!ok) {
        // The error is cleared and the dialog opens again with d unchanged, so the user can try
        // once more or cancel.
        recfile::ResetEngineStatus();
        continue;
      }
      any = true;
      TReportDefinition keptCurrent = ReportGen().CurrentDefinition;
      ReportGen().CurrentDefinition = d;
      // The saved condition values are matched to the fields by position, and the conditions may
      // just have changed, so the old file is dropped. Its name depends on the definition's key,
      // hence the swap of the current definition around this call.
      platform::DeleteFile(ConditionValuesFileName());
      ReportGen().CurrentDefinition = keptCurrent;
      // An edit ends after one store. With a new definition the dialog goes on with a blank one,
      // from the first field, until the user cancels.
      if (!isNew) return true;
      d = NewReportDefinition(source, 0);
      startField = 0;
    }
  }
}

// No column catalogue of the report generator is registered: a source's list opens only through its
// catalogue's launcher.
const TStandInNote kRegisterReportCatalogueStandIn{TStandIn{"RegisterReportCatalogue", "catalogues"},
                                                   [] { return Catalogues().empty(); }};

}  // namespace orb::print
