/*
 * Drives six code lists with one set of templates and a table of their differences. Opening a list
 * sets up its record file with callbacks compiled for that list; browsing, editing, searching,
 * printing and importing then work through them. Records travel between the file and the entry
 * form through the shared buffers Record and Saved of each list and the form texts in gForm, with
 * normalisation after each change of fields. The field checks use the same browse and edit code to
 * look up or pick a code, and leave the list open or closed as they found it.
 */
#include "vat/screens/intrastat_code_lists.h"

#include <array>
#include <cstring>
#include <fstream>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/material_groups.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/intrastat_lists.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/codepage.h"
#include "common/document_services.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/dbf_settings.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"
#include "vat/core/intrastat_code_files.h"
#include "vat/core/intrastat_import.h"

namespace orb::vat {

using codelists::Cut;
using codelists::Pad;

namespace {

constexpr int kOpenFailedHalt = 501;

// What the form shows of a text field of the record (the list's layout,
// field by field).
struct TListField {
  // An empty picture stands for free text: the form then builds one of X characters as long as the
  // record's field.
  std::string_view picture, prompt, hint;
  int shown;  // the width shown in the form
};

// What tells the lists apart.
struct TListKind {
  TIntrastatList list;
  // Handed to the code list set-up together with the file's other properties.
  uint16_t accessCommand;
  std::vector<TListField> fields;  // as the layout's fields
  int initialOrder;
  // The interactive import reads textFile, the unattended one unattendedFile. The strings from and
  // to are the starting limits of the codes to import.
  std::string_view title, printTitle, textFile, unattendedFile, from, to;
  // For the goods codes {0, 2, 1} puts the second word of a line into field 2, the unit, and the
  // third into field 1, the text. The import takes the first words as the code, so the code fields
  // must come first.
  std::vector<size_t> wordFields;    // the field each word of a text line fills
  size_t rowWidth;                   // the name's characters in a row
  // Index 0 serves order 1 (code first), index 1 serves order 2 (name first).
  std::string_view lead[2], mid[2];  // the row's texts by order
  std::string_view head1, head2;     // the headings' fixed parts
  size_t head1Width, head2Width;
  std::string_view orderItems[2], searchPrompts[2];
  int left, right;  // the columns of the list and its form
  // When set, the marker or a blank takes the place of the lead text in both orders.
  bool unitMarker;  // goods codes: marker 255 for "ZZZ"
};

// Declared ahead because the helpers and templates below need it, while the table itself stands
// after them.
const TListKind& Kind(TIntrastatList l);

// The record's layout (vat/core/intrastat_code_files.h).
const TIntrastatListLayout& Rec(const TListKind& k) { return IntrastatListLayout(k.list); }
const TIntrastatField& FieldOf(const TListKind& k, size_t i) { return Rec(k).fields[i]; }
std::string Text(const TListKind& k, size_t i, const uint8_t* r) { return IntrastatFieldText(FieldOf(k, i), r); }
void SetText(const TListKind& k, size_t i, uint8_t* r, std::string_view text) {
  SetIntrastatFieldText(FieldOf(k, i), r, text);
}

// The record file's callbacks get no argument that tells the list, so the list is a template
// argument here and in the callbacks below.
template <TIntrastatList L>
void BuildKey(std::string& result, const uint8_t* record, int keyNumber) {
  result = IntrastatListKey(L, record, keyNumber);
}
// Key 1 is as long as the code fields together and allows duplicates unless the layout calls it
// unique. Key 2 has 30 characters and always allows duplicates, since two codes may share a name.
// A change of a code field's width changes key 1 as well.
template <TIntrastatList L>
void DescribeKeys(recfile::TKeyDescriptors& keys) {
  const TIntrastatListLayout& k = IntrastatListLayout(L);
  size_t length = 0;
  for (size_t i = 0; i < k.codeFields; ++i) length += k.fields[i].width;
  keys[1] = {uint8_t(length), uint8_t(k.uniqueKey ? 0 : 1), 1, 0};
  keys[2] = {30, 1, 1, 0};
}
// Keeps the running count of marked records. The frame is redrawn only while the list has a
// window, as marks can also change without one.
template <TIntrastatList L>
void OnMarked(bool marked) {
  TIntrastatCodeList& s = IntrastatCodeList(L);
  s.MarkCount += marked ? 1 : -1;
  if (s.File != nullptr && s.File->BrowseWindow != nullptr)
    ui::DrawBrowseFrameInfo(s.File, codelists::MaterialGroupMarkFrameText(s.MarkCount), s.MarkCount > 0);
}
template <TIntrastatList L>
void OnSelectionReset() {
  IntrastatCodeList(L).MarkCount = 0;
}
// A record that CopyListRecord refuses is reported as not converted. One that was copied is
// normalised, so that it has the same form as records saved from the entry form.
template <TIntrastatList L>
bool Convert(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, IntrastatListLayout(L).recordLength)) return false;
  NormalizeIntrastatListRecord(L, newImage);
  return true;
}

// The name is cut and padded to rowWidth, so the code after it stays in one column under order 2.
// Any order other than 2 gives the row with the code first.
std::string Row(const TListKind& k, const uint8_t* r, int order) {
  const std::string name = Pad(Cut(IntrastatListName(k.list, r), k.rowWidth), k.rowWidth);
  const std::string code = IntrastatListCode(k.list, r, " ");
  const size_t o = order == 2 ? 1 : 0;
  std::string lead(k.lead[o]);
  if (k.unitMarker) lead = Text(k, 2, r) == "ZZZ" ? "\xFF" : " ";
  return order == 2 ? lead + name + std::string(k.mid[o]) + code : lead + code + std::string(k.mid[o]) + name;
}
// Must stay in step with Row: the fixed parts and widths in the table place the headings over its
// columns.
std::string Heading(const TListKind& k, int order) {
  if (order == 2) return Pad(" POPIS", k.head2Width) + std::string(k.head2);
  return std::string(k.head1) + Pad("POPIS", k.head1Width);
}

// The order is read from the file, as PrintLine does, so the heading matches the printed rows.
template <TIntrastatList L>
void PrintHeader() {
  common::PrintPageHeader(Kind(L).printTitle, "", "", 80);
  common::WriteReportTitleLine(Heading(Kind(L), codelists::ListOrder(IntrastatCodeList(L).File)));
}
template <TIntrastatList L>
bool PrintLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(Row(Kind(L), record, codelists::ListOrder(file)));
  return true;
}
template <TIntrastatList L>
void ImportProc(recfile::TRecordFile* file) {
  ImportIntrastatListTxt(L, file);
}

// Fills the set-up from the table and the layout. The import is attached last, because file may be
// dereferenced only after SetupCodeListFile has set it up.
template <TIntrastatList L>
void Setup(recfile::PRecordFile& file) {
  const TListKind& k = Kind(L);
  codelists::TCodeListSetup c;
  c.title = std::string(k.title);
  c.fileName = shell::CopyWorkingFolder() + std::string(Rec(k).fileStem);
  c.initialOrder = uint16_t(k.initialOrder);
  c.keyCount = 2;
  c.recordLength = Rec(k).recordLength;
  c.keyBuilder = BuildKey<L>;
  c.describeKeys = DescribeKeys<L>;
  c.markCounter = OnMarked<L>;
  c.markCounterReset = OnSelectionReset<L>;
  c.printHeader = PrintHeader<L>;
  c.printLine = PrintLine<L>;
  c.convert = Convert<L>;
  c.accessCommand = k.accessCommand;
  codelists::SetupCodeListFile(file, c);
  file->Procedure51 = ImportProc<L>;
  file->Caption51 = "Import v TXT tvaru";
}

using TSetupProc = void (*)(recfile::PRecordFile&);
// Indexed by the list's enum value, so the entries must keep the order of TIntrastatList.
constexpr std::array<TSetupProc, ilListCount> kSetups{Setup<ilGoodsCodes>,     Setup<ilDeliveryTerms>,
                                                      Setup<ilTransportKinds>, Setup<ilAdditionalGoodsCodes>,
                                                      Setup<ilMovementCodes>,  Setup<ilTransactions>};

// ---- The text import ----------------------------------------------------------

void Import(TIntrastatList l, recfile::TRecordFile* file) {
  const TListKind& k = Kind(l);
  TIntrastatImportCounts& counts = LastIntrastatImportCounts();
  // Cleared before the checks, so an import that ends early shows zeros and not the counts of the
  // run before.
  counts = TIntrastatImportCounts{};
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return;
  const bool unattended = codelists::UnattendedCodeListImport;
  std::string from(k.from), to(k.to);
  const std::string fileName(unattended ? k.unattendedFile : k.textFile);
  common::TCodePage codePage = common::cpWindows;
  std::ifstream in;
  // Nothing is imported when the text file is not opened; the counts then stay at zero.
  if (!codelists::OpenCodeListTextFile(file, fileName, k.fields[0].picture, from, to, in, codePage)) return;
  const TIntrastatListLayout& layout = Rec(k);
  std::vector<uint8_t> work(layout.recordLength), stored(layout.recordLength);
  std::vector<int> refused;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    // Counted for each line read, including refused ones, so the reported numbers match the lines
    // of the text file, starting at 1.
    ++lineNumber;
    const TIntrastatImportLine words = SplitIntrastatImportLine(line, k.wordFields.size());
    // A shifted line would put its words into the wrong fields, so it is left out whole and only
    // its number is kept for the message.
    if (words.shifted) {
      refused.push_back(lineNumber);
      continue;
    }
    // The buffer is reused and may hold the previous line's record, so it is cleared before the
    // code goes in.
    std::fill(work.begin(), work.end(), 0);
    // Only the code is filled in at first; it is enough to build key 1 and look for an existing
    // record.
    for (size_t i = 0; i < layout.codeFields; ++i) SetText(k, k.wordFields[i], work.data(), words.fields[i]);
    NormalizeIntrastatListRecord(l, work.data());
    const std::string code = Text(k, 0, work.data());
    // The limits are compared as text with the first field only. For transport kinds they are "0"
    // and "9", so "5" passes and "A", which sorts after "9", is skipped. For additional goods
    // codes the goods code alone decides.
    if (code < from || code > to) {
      ++counts.skipped;
      continue;
    }
    const std::string key = IntrastatListKey(l, work.data(), 1);
    // A record counts as found only when its key exists and the record could also be read.
    int32_t number = 0;
    const bool found =
        recfile::FindKeyExact(file, key, number, 1) && recfile::ReadRecordAt(file, stored.data(), number);
    // A code not yet in the list is an ordinary case here, so the status left by the lookup must
    // not reach the next operation.
    recfile::ResetEngineStatus();
    // Starting from the stored record keeps the values that the text file does not supply. The
    // stored image stays unchanged, as UpdateRecord needs it beside the new one.
    if (found) work = stored;
    for (size_t i = layout.codeFields; i < k.wordFields.size(); ++i) {
      const TIntrastatField& f = layout.fields[k.wordFields[i]];
      std::string value = Cut(words.fields[i], f.width);
      // Only the name is converted from the file's code page. It is cut again afterwards, so the
      // converted text still fits the field.
      if (k.wordFields[i] == layout.nameField)
        value = Cut(common::ConvertForFileOutput(value, codePage, false), f.width);
      SetIntrastatFieldText(f, work.data(), value);
    }
    NormalizeIntrastatListRecord(l, work.data());
    const bool ok = found ? recfile::UpdateRecord(file, stored.data(), work.data(), number)
                          : recfile::AddRecordWithKeys(file, work.data());
    recfile::ResetEngineStatus();
    // A failed write counts as skipped, like a code outside the limits, and does not stop the
    // import.
    if (!ok) ++counts.skipped;
    else if (found) ++counts.replaced;
    else ++counts.added;
  }
  counts.refused = int(refused.size());
  // The log joins the two reasons for leaving a line out: 3 skipped and 2 refused lines are logged
  // as 5. An interactive run writes no such line.
  if (unattended)
    WriteProgramLogLine(fileName + std::string(": přidáno "_kam) + std::to_string(counts.added) +
                        std::string(", přepsáno "_kam) + std::to_string(counts.replaced) +
                        std::string(", vynecháno "_kam) + std::to_string(counts.skipped + counts.refused));
  // The refused lines are reported even when other lines were imported, to the log or in a warning
  // box according to the mode.
  if (!refused.empty()) {
    const std::string text = RefusedImportLinesText(fileName, refused);
    if (unattended) WriteProgramLogLine(text);
    else WarningHook(BoxedLineHook(file->Description) + text);
  }
}

// ---- The screens ----------------------------------------------------------------

struct TListForm {
  // Three is the largest number of fields in the table of lists. A list with a fourth field needs
  // a larger array, because the loops over the fields index it without a check.
  std::string values[3];
  std::string unitName;  // goods codes: the name of the supplementary unit
};
// One pair serves all the lists. The entry fields are bound to these strings, and the search has
// its own set so that typing a search text does not change the form.
TListForm gForm, gSearch;
void Clear(TListForm& f) {
  for (std::string& v : f.values) v.clear();
  f.unitName.clear();
}

void LoadForm(TIntrastatList l, const uint8_t* record) {
  const TListKind& k = Kind(l);
  for (size_t i = 0; i < k.fields.size(); ++i) gForm.values[i] = Text(k, i, record);
  // The name is looked up again for each record loaded, but only while the list of units is open;
  // otherwise the old text stays.
  if (l == ilGoodsCodes && codelists::IsIntrastatUnitListOpen())
    gForm.unitName = codelists::GetIntrastatUnitName(Text(k, 2, record));
}

// Writes the form into the record and loads it back, so the form shows the normalised values and
// the unit name follows a changed unit code.
void StoreForm(TIntrastatList l) {
  const TListKind& k = Kind(l);
  uint8_t* r = IntrastatCodeList(l).Record;
  for (size_t i = 0; i < k.fields.size(); ++i) SetText(k, i, r, gForm.values[i]);
  NormalizeIntrastatListRecord(l, r);
  LoadForm(l, r);
}

template <TIntrastatList L>
void PrepareForm(void*, uint8_t* record) {
  LoadForm(L, record);
}

// Each field takes one row: field i has its prompt in row i + 1 and its value from column 10. The
// strings of gForm are bound first and filled by LoadForm just before the drawing.
template <TIntrastatList L>
void BuildForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  const TListKind& k = Kind(L);
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, k.left, top, k.right, bottom, " " + std::string(k.printTitle) + " ", colours, 1);
  ui::SetDefaultRequired(false);
  for (size_t i = 0; i < k.fields.size(); ++i) {
    const TListField& f = k.fields[i];
    // The picture covers the whole field even where the shown width is smaller.
    const std::string picture = f.picture.empty() ? std::string(FieldOf(k, i).width, 'X') : std::string(f.picture);
    ui::AddStringField(*s, f.prompt, int(i) + 1, 1, picture, int(i) + 1, 10, f.shown, 0, nullptr, gForm.values[i]);
  }
  // The unit name stands in row 3, beside the unit code. With the list's columns 2 and 78 there is
  // room for 78 - 2 - 15 = 61 characters, so the limit of 50 applies.
  if (L == ilGoodsCodes && codelists::IsIntrastatUnitListOpen()) {
    ui::AddStringField(*s, "", 3, 13, std::string(50, 'X'), 3, 14, std::min(50, k.right - k.left - 15), 0, nullptr,
                       gForm.unitName);
    // Field 3, counted from 0, is the unit name just added. It is protected because it comes from
    // the list of units and is not part of this record.
    ui::SetFieldProtection(*s, 3, true);
  }
  s->preEdit = [](ui::TEntryScreen& sc) {
    // The unit name has a field number but no entry in the table, so without this test the hint
    // would be read past the end of the fields.
    if (sc.current == nullptr || sc.current->number >= int(Kind(L).fields.size())) return;
    const std::string_view hint = Kind(L).fields[size_t(sc.current->number)].hint;
    if (!hint.empty()) codelists::ShowListFieldHint(sc, hint, false);
  };
  // The lambdas capture nothing: the list comes from the template argument, so they do not depend
  // on locals of this function.
  s->postEdit = [](ui::TEntryScreen& sc) { codelists::CompleteListField(sc, [] { StoreForm(L); }); };
  table->Form = s;
  LoadForm(L, IntrastatCodeList(L).Record);
  ui::DrawEntryScreen(*s);
}

// A form that exists is kept. In a window of its own the form runs from row 9 to 9 + rows + 1:
// three fields give 6 rows and a bottom at 16, two fields a bottom at 15.
template <TIntrastatList L>
void OpenForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  const int rows = int(Kind(L).fields.size()) + 3;
  if (paneMode) BuildForm<L>(table, codelists::PaneFormTop(table, 16), 21, ui::ColorSets().FormColors);
  else BuildForm<L>(table, 9, 9 + rows + 1, ui::ColorSets().DialogColors);
}

// PrepareForm is set here too, because the field check can start an edit without passing through
// Browse.
template <TIntrastatList L>
uint8_t Edit(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TIntrastatCodeList& s = IntrastatCodeList(L);
  file->PrepareForm = PrepareForm<L>;
  return ui::EditRecordForm(
      file, separateWindow, existing, [] { ClearIntrastatListRecord(L); }, OpenForm<L>, s.Saved, s.Record);
}

template <TIntrastatList L>
bool Browse(recfile::TRecordFile* file, bool selectMode) {
  const TListKind& k = Kind(L);
  TIntrastatCodeList& s = IntrastatCodeList(L);
  // A file that is not open is not browsed, and the result is still true.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  file->PrepareForm = PrepareForm<L>;
  Clear(gForm);
  // Marks are counted anew for each browse; the count of an earlier one must not appear in the
  // frame.
  s.MarkCount = 0;
  codelists::TListBrowse b;
  b.form = OpenForm<L>;
  b.left = uint8_t(k.left), b.top = 2, b.right = uint8_t(k.right), b.bottom = 15;
  b.rowText = [](const uint8_t* r, int order) { return Row(Kind(L), r, order == 2 ? 2 : 1); };
  b.heading = [](int order) { return Heading(Kind(L), order == 2 ? 2 : 1); };
  // Reads the record under the cursor into the shared buffer and refreshes the form from it.
  b.currentRecord = [](int32_t number) {
    TIntrastatCodeList& st = IntrastatCodeList(L);
    codelists::ReadListRecordForForm(st.File, st.Record, number,
                                     [](ui::TEntryScreen&) { LoadForm(L, IntrastatCodeList(L).Record); });
  };
  // Both buffers are zeroed, so nothing of the last record gets into the search key. The order
  // decides whether a code or a name is asked for, and the text is kept under its field's own
  // index, where searchKey expects it.
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    TIntrastatCodeList& st = IntrastatCodeList(L);
    std::memset(st.Record, 0, sizeof st.Record);
    std::memset(st.Saved, 0, sizeof st.Saved);
    Clear(gSearch);
    const TListKind& kk = Kind(L);
    if (codelists::ListOrder(table) == 1)
      ui::AddStringField(screen, kk.searchPrompts[0], 2, 3, kk.fields[0].picture, 2,
                         3 + int(kk.searchPrompts[0].size()), int(FieldOf(kk, 0).width), 0, nullptr, gSearch.values[0]);
    else
      ui::AddStringField(screen, kk.searchPrompts[1], 2, 3, std::string(FieldOf(kk, Rec(kk).nameField).width, 'X'), 2,
                         3 + int(kk.searchPrompts[1].size()), 50, 0, nullptr, gSearch.values[Rec(kk).nameField]);
  };
  // With which equal to 0 the key comes from the typed text, otherwise from Saved, which
  // searchForm zeroed. Both are normalised first, because the keys in the file are built from
  // normalised records.
  b.searchKey = [](std::string& key, int which, recfile::TRecordFile* table) {
    TIntrastatCodeList& st = IntrastatCodeList(L);
    const TListKind& kk = Kind(L);
    for (size_t i = 0; i < kk.fields.size(); ++i) SetText(kk, i, st.Record, gSearch.values[i]);
    NormalizeIntrastatListRecord(L, st.Record);
    NormalizeIntrastatListRecord(L, st.Saved);
    key = IntrastatListKey(L, which == 0 ? st.Record : st.Saved, codelists::ListOrder(table));
  };
  b.newRecord = [] {
    ClearIntrastatListRecord(L);
    // The unit name is not part of the record, so clearing the record leaves it behind.
    gForm.unitName.clear();
  };
  b.sort = [](recfile::TRecordFile* table) {
    codelists::ChooseListOrder(table, IntrastatCodeList(L).Record,
                               {std::string(Kind(L).orderItems[0]), std::string(Kind(L).orderItems[1])});
  };
  // The browser gets the address of the counter that OnMarked changes, so it sees the current
  // number.
  b.markCount = &s.MarkCount;
  b.frameText = codelists::MaterialGroupMarkFrameText;
  return codelists::BrowseCodeList(file, selectMode, b, s.Saved, s.Record);
}

template <TIntrastatList L>
bool Validate(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // Remembered so that a list already in use, for example one being browsed, is not closed by the
  // check.
  const bool wasOpen = IsIntrastatListOpen(L);
  if (!wasOpen) OpenIntrastatList(L);
  // The goods code form shows unit names, so the units are opened for the check too, and closed
  // later only if they were opened here.
  const bool unitsOpened = L == ilGoodsCodes && !codelists::IsIntrastatUnitListOpen();
  if (unitsOpened) codelists::OpenIntrastatUnits();
  recfile::TRecordFile* file = IntrastatCodeList(L).File;
  // The pick list of additional codes shows those of the current goods code.
  // The range is one of key 1 (goods code + additional code): the list,
  // opened in the order of its texts, is browsed under key 1 meanwhile.
  const bool ranged = L == ilAdditionalGoodsCodes && !CurrentAdditionalGoodsCode().empty();
  // Kept so that the list returns to its own order after the range has been browsed.
  const uint16_t keptKey = file->CurrentKey;
  if (ranged) {
    // The goods code gets the key's form, upper case and 8 characters. For 01012100 the limits
    // enclose keys such as 0101210010, where 10 is the additional code, and leave out those of
    // other goods codes.
    const std::string goods = common::KamUpCaseText(Pad(CurrentAdditionalGoodsCode(), 8));
    file->CurrentKey = 1;
    ui::SetBrowseKeyRange(file, goods + std::string(1, '\0'), goods + std::string(1, '\xFF'));
  }
  codelists::TListLookup l;
  l.file = file;
  l.record = IntrastatCodeList(L).Record;
  // Turns the typed text into a record whose key can be looked up. The caller's buffer may be the
  // list's own Record, in which case the copy is not needed.
  l.setKey = [](std::string_view text, uint8_t* record) {
    const TListKind& k = Kind(L);
    ClearIntrastatListRecord(L);
    if (record != IntrastatCodeList(L).Record)
      std::memcpy(record, IntrastatCodeList(L).Record, IntrastatListLayout(L).recordLength);
    if (L == ilAdditionalGoodsCodes) {
      // The field on the screen holds only the additional code, so the goods code comes from the
      // current one.
      SetText(k, 0, record, CurrentAdditionalGoodsCode());
      SetText(k, 1, record, text);
    } else if (L == ilGoodsCodes) {
      // Goods codes are stored with leading zeros: a typed 1012100 is looked up as 01012100.
      SetText(k, 0, record, common::ZeroPadNumber(Cut(text, 8), 8));
    } else {
      SetText(k, 0, record, text);
    }
    NormalizeIntrastatListRecord(L, record);
  };
  // Gives the text that goes back into the entry field: the second code field for additional
  // codes, the first for the other lists.
  l.keyText = [](const uint8_t* record) {
    const TListKind& k = Kind(L);
    if (L == ilAdditionalGoodsCodes) {
      // A pick of another goods code's record makes that code the current one.
      CurrentAdditionalGoodsCode() = Text(k, 0, record);
      return Text(k, 1, record);
    }
    return Text(k, 0, record);
  };
  l.browse = Browse<L>;
  l.edit = Edit<L>;
  const bool ok = codelists::ValidateListCode(field, code, message, l);
  // Undone while the file is still open, as closing it comes after.
  if (ranged) {
    ui::ClearBrowseKeyRange(file);
    file->CurrentKey = keptKey;
  }
  if (unitsOpened) codelists::CloseIntrastatUnits();
  if (!wasOpen) CloseIntrastatList(L);
  return ok;
}

// Indexed by the enum value like kSetups and in the same order.
constexpr std::array<bool (*)(recfile::TRecordFile*, bool), ilListCount> kBrowses{
    Browse<ilGoodsCodes>,           Browse<ilDeliveryTerms>, Browse<ilTransportKinds>,
    Browse<ilAdditionalGoodsCodes>, Browse<ilMovementCodes>, Browse<ilTransactions>};

// The table is built on the first call and lives until the program ends, so the references and
// string views taken from it stay valid.
const TListKind& Kind(TIntrastatList l) {
  static const std::array<TListKind, ilListCount> kinds{{
      {ilGoodsCodes,
       940,
       {{"99999999", " Kód   : "_kam, "Kód zboží (číselný, 8 znaků)"_kam, 8},
        {"", " Popis : ", "Popis zboží"_kam, 65},
        {"!!!", " D-MJ  : ", "Kód doplňkové měrné jednotky (písmena)"_kam, 3}},
       2,
       "Kódy zboží"_kam,
       "Kódy zboží"_kam,
       "CIS_KN8.TXT",
       "CIS_KN8.TXT",
       "00000000",
       "99999999",
       {0, 2, 1},
       65,
       {" ", " "},
       {" ", " "},
       " KÓD      "_kam,
       " KÓD       "_kam,
       65,
       65,
       {"1. Kód zboží   "_kam, "2. Popis zboží  "_kam},
       {"    Kód zboží : "_kam, " Popis zboží : "_kam},
       2,
       78,
       true},
      {ilDeliveryTerms,
       945,
       {{"!!!", " Kód   : "_kam, "Kód dodací podmínky (alfabetický tři místa)"_kam, 3},
        {"", " Název : "_kam, "Název dodací podmínky"_kam, 50}},
       1,
       "Dodací podmínky"_kam,
       "Kódy dodacích podmínek"_kam,
       "CIS_DODP.TXT",
       "CIS_DODP.TXT",
       "AAA",
       "ZZZ",
       {0, 1},
       50,
       {" ", " "},
       {"  ", "  "},
       " KÓD  "_kam,
       "KÓD "_kam,
       50,
       53,
       {"1. Kód dodací podmínky "_kam, "2. Název dodací podmínky "_kam},
       {"   Kód : "_kam, " Název : "_kam},
       8,
       72,
       false},
      {ilTransportKinds,
       946,
       {{"9", " Kód   : "_kam, "Kód druhu dopravy (číselný na jedno místo)"_kam, 1},
        {"", " Název : "_kam, "Název druhu dopravy"_kam, 40}},
       2,
       "Druhy dopravy",
       "Kódy druhů dopravy"_kam,
       "CIS_DR~1.TXT",
       "CIS_DRUDO.TXT",
       "0",
       "9",
       {0, 1},
       40,
       {"   ", " "},
       {" ", "   "},
       " KÓD "_kam,
       "KÓD "_kam,
       40,
       44,
       {"1. Kód druhu dopravy "_kam, "2. Název druhu dopravy "_kam},
       {"   Kód : "_kam, " Název : "_kam},
       14,
       66,
       false},
      {ilAdditionalGoodsCodes,
       947,
       {{"99999999", " Kód   : "_kam, "Kód zboží (číselný)"_kam, 8},
        {"99", " Třída : "_kam, "Kód zboží přídavný (číselný)"_kam, 2},
        {"", " Popis : ", "Popis zboží"_kam, 65}},
       2,
       "Kódy zboží přídavné"_kam,
       "Kódy zboží přídavné"_kam,
       "CIS_ST~1.TXT",
       "CIS_STATZNAK.TXT",
       "00000000",
       "99999999",
       {0, 1, 2},
       65,
       {" ", " "},
       {" ", " "},
       " KÓD      XX "_kam,
       " KÓD      XX "_kam,
       65,
       66,
       {"1. Kód zboží   "_kam, "2. Popis zboží "_kam},
       {"    Kód zboží : "_kam, " Popis zboží : "_kam},
       1,
       80,
       false},
      {ilMovementCodes,
       948,
       {{"!!", " Kód   : "_kam, "Kód pohybu (znakový na dvě místa)"_kam, 2},
        {"", " Název : "_kam, "Název pohybu"_kam, 40}},
       1,
       "Pohyby",
       "Kódy pohybů"_kam,
       "CIS_KO~1.TXT",
       "CIS_KODPOHYBU.TXT",
       "  ",
       "ZZ",
       {0, 1},
       40,
       {" ", " "},
       {"  ", "  "},
       " KÓD "_kam,
       "KÓD "_kam,
       40,
       42,
       {"1. Kód pohybu     "_kam, "2. Název pohybu "_kam},
       {"   Kód : "_kam, " Název : "_kam},
       14,
       66,
       false},
      {ilTransactions,
       944,
       {{"99", " Kód   : "_kam, "Kód transakce (číselný na dvě místa)"_kam, 2},
        {"", " Název : "_kam, "Název transakce"_kam, 50}},
       2,
       "Transkace",
       "Kódy transakcí"_kam,
       "CIS_TR~1.TXT",
       "CIS_TRANS.TXT",
       " 0",
       "99",
       {0, 1},
       53,
       {" ", " "},
       {"  ", "  "},
       " KÓD "_kam,
       "KÓD "_kam,
       53,
       55,
       {"1. Kód transkace     "_kam, "2. Název transakce "_kam},
       {"   Kód : "_kam, " Název : "_kam},
       8,
       72,
       false},
  }};
  // The enum value is the index, so an entry must stand at the position of the list it names.
  return kinds[l];
}

}  // namespace

// An open list is left alone with its buffers. Otherwise a description left from an earlier use is
// disposed of first, so that the set-up does not lose it, and the buffers start empty.
void OpenIntrastatList(TIntrastatList list) {
  TIntrastatCodeList& s = IntrastatCodeList(list);
  if (IsIntrastatListOpen(list)) return;
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  std::memset(s.Record, 0, sizeof s.Record);
  std::memset(s.Saved, 0, sizeof s.Saved);
  kSetups[list](s.File);
  // A failed open ends the program, so callers may use the file without a test of their own.
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
}

std::string IntrastatListRow(TIntrastatList list, const uint8_t* record, int order) {
  return Row(Kind(list), record, order);
}
std::string IntrastatListHeading(TIntrastatList list, int order) { return Heading(Kind(list), order); }
bool BrowseIntrastatList(TIntrastatList list, recfile::TRecordFile* file, bool selectMode) {
  return kBrowses[list](file, selectMode);
}
void ImportIntrastatListTxt(TIntrastatList list, recfile::TRecordFile* file) { Import(list, file); }

// The units are opened before the goods codes because the form adds the unit name only when it
// finds them open. They are closed after the list that uses them.
void RunIntrastatListCommand(TIntrastatList list) {
  const bool units = list == ilGoodsCodes;
  if (units) codelists::OpenIntrastatUnits();
  OpenIntrastatList(list);
  BrowseIntrastatList(list, IntrastatCodeList(list).File, false);
  CloseIntrastatList(list);
  if (units) codelists::CloseIntrastatUnits();
}

// This and the functions below give each list a field check with the plain signature that the
// entry screens use.
bool PickGoodsCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return Validate<ilGoodsCodes>(field, code, message);
}
bool ValidateDeliveryTermsCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return Validate<ilDeliveryTerms>(field, code, message);
}
bool ValidateTransportKindCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return Validate<ilTransportKinds>(field, code, message);
}
bool ValidateAdditionalGoodsCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return Validate<ilAdditionalGoodsCodes>(field, code, message);
}
bool ValidateMovementCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return Validate<ilMovementCodes>(field, code, message);
}
bool ValidateTransactionCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return Validate<ilTransactions>(field, code, message);
}

}  // namespace orb::vat
