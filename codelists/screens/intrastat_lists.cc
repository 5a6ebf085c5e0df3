/*
 * Keeps two small code lists, measure units and regions, on one shared implementation that opens,
 * browses, edits, validates and imports them. What differs stands in two constant TIntrastatKind
 * tables, which reach the functions as an argument, or as a template parameter where a callback
 * has no place for one. Each list has a single state with its file, working record and saved
 * record; lookup, form, search and validation all write to that working record, so a call to one
 * of them replaces what another left there. The form texts gForm and gSearch are shared by both
 * lists. A list must be open before it is browsed or imported, and on a closed one these calls
 * return at once.
 */
#include "codelists/screens/intrastat_lists.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/material_groups.h"
#include "codelists/screens/stock_list_screens.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/dbf_settings.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "common/document_services.h"
#include "common/typed_file_names.h"
#include "ui/kit/colors.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

constexpr int kOpenFailedHalt = 501;
// Offset of the code's length byte; the characters follow from 6. The name's length byte comes
// right after the code, at 5 + 1 + 3 = 9 for units and 5 + 1 + 2 = 8 for regions.
constexpr size_t kCodeAt = 5;
constexpr size_t kLineLimit = 255;

// What tells the two lists apart; everything else they share.
struct TIntrastatKind {
  // A function and not a pointer to the state, so the table can be built without the state
  // existing yet.
  TIntrastatListState& (*state)();
  size_t codeLength, nameLength;
  uint16_t recordLength, accessCommand;
  // The flag also decides the width of the name column, the shape of an imported code and the code
  // given to a new record.
  bool numericCode;  // regions: digits right-aligned
  // The fields from and to are the code range an import starts with; codePicture is the entry
  // picture of the code in the form, the search and the import settings.
  std::string_view title, printTitle, fileStem, textFile, from, to, codePicture;
  std::string_view formTitle;
  int left, right;  // the columns of the browse and the form
  std::string_view codeHint, nameHint, codeOrderItem, nameOrderItem;
};

// Declared ahead because the key builders and templates below name them before the tables are
// defined.
const TIntrastatKind& UnitsKind();
const TIntrastatKind& RegionsKind();

std::string CodeOf(const TIntrastatKind& k, const uint8_t* r) {
  // The length byte is capped at the width of the field, so a damaged record cannot make the read
  // run into the name: a length of 200 in a unit still gives 3 characters.
  return std::string(reinterpret_cast<const char*>(r + kCodeAt + 1), std::min<size_t>(r[kCodeAt], k.codeLength));
}
size_t NameAt(const TIntrastatKind& k) { return kCodeAt + 1 + k.codeLength; }
std::string NameOf(const TIntrastatKind& k, const uint8_t* r) {
  const size_t at = NameAt(k);
  return std::string(reinterpret_cast<const char*>(r + at + 1), std::min<size_t>(r[at], k.nameLength));
}
// Writes a length byte and then exactly limit bytes, cutting longer text and filling the rest with
// zeros so that nothing of a longer old text remains. The field is cleared before the copy, so
// text must not point into the same field; CodeOf and NameOf return copies, which is why Normalize
// can feed their results back.
void SetShort(uint8_t* r, size_t at, std::string_view text, size_t limit) {
  const size_t n = std::min(text.size(), limit);
  r[at] = uint8_t(n);
  std::memset(r + at + 1, 0, limit);
  std::memcpy(r + at + 1, text.data(), n);
}
void SetCode(const TIntrastatKind& k, uint8_t* r, std::string_view code) { SetShort(r, kCodeAt, code, k.codeLength); }
void SetName(const TIntrastatKind& k, uint8_t* r, std::string_view name) { SetShort(r, NameAt(k), name, k.nameLength); }

// Gives the one form in which codes are stored and searched. The unit "KG" becomes "KG " with a
// blank at the end, while the region "7" is aligned to the right in two places.
std::string NormalCode(const TIntrastatKind& k, std::string_view code) {
  const std::string cut = Cut(code, k.codeLength);
  return k.numericCode ? common::RightAlignNumber(cut, int(k.codeLength)) : Pad(cut, k.codeLength);
}
// Has to run before a key is built from typed or imported text, because keys are compared as text
// and "KG" would not match a stored "KG ".
void Normalize(const TIntrastatKind& k, uint8_t* r) {
  SetCode(k, r, NormalCode(k, CodeOf(k, r)));
  SetName(k, r, Pad(NameOf(k, r), k.nameLength));
}

// Key 1 is the code, key 2 the sort form of the first 30 characters of the name, so names that
// differ only later get equal keys. Any other key number leaves the result empty.
void BuildKey(const TIntrastatKind& k, std::string& result, const uint8_t* record, int keyNumber) {
  result.clear();
  if (keyNumber == 1) result = k.numericCode ? common::KamUpCaseText(CodeOf(k, record)) : CodeOf(k, record);
  else if (keyNumber == 2) result = common::MakeSortKey(Cut(NameOf(k, record), 30));
}
// The engine calls a key builder without saying which list it is for, so each list has a wrapper
// that adds its table.
void BuildUnitKey(std::string& result, const uint8_t* record, int keyNumber) {
  BuildKey(UnitsKind(), result, record, keyNumber);
}
void BuildRegionKey(std::string& result, const uint8_t* record, int keyNumber) {
  BuildKey(RegionsKind(), result, record, keyNumber);
}
void DescribeUnitKeys(recfile::TKeyDescriptors& keys) {
  // The leading 3 and 30 agree with the code length and with the cut that BuildKey makes in the
  // name; a change on one side needs the same change on the other.
  keys[1] = {3, 0, 1, 0};
  keys[2] = {30, 1, 1, 0};
}
void DescribeRegionKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {2, 1, 1, 0};
  keys[2] = {30, 1, 1, 0};
}

template <const TIntrastatKind& (*K)()>
void OnMarked(bool marked) {
  TIntrastatListState& s = K().state();
  // The counter follows every mark and unmark by one, even with no window on the screen; the frame
  // is redrawn only when there is one.
  s.MarkCount += marked ? 1 : -1;
  if (s.File != nullptr && s.File->BrowseWindow != nullptr)
    ui::DrawBrowseFrameInfo(s.File, MaterialGroupMarkFrameText(s.MarkCount), s.MarkCount > 0);
}
template <const TIntrastatKind& (*K)()>
void OnSelectionReset() {
  K().state().MarkCount = 0;
}
template <const TIntrastatKind& (*K)()>
bool Convert(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  // An image that CopyListRecord refuses is not touched further. An accepted one is normalized, so
  // that converted records give the same keys as newly stored ones.
  if (!CopyListRecord(oldImage, newImage, length, K().recordLength)) return false;
  Normalize(K(), newImage);
  return true;
}

// Order 1 puts the code first, any other order the name. A region's name is cut to 30 characters
// here although 40 are stored; a unit's is shown in full at 50.
std::string RowText(const TIntrastatKind& k, const uint8_t* r, int order) {
  const std::string name = Pad(Cut(NameOf(k, r), k.numericCode ? 30 : 50), k.numericCode ? 30 : 50);
  const std::string code = CodeOf(k, r);
  return order == 1 ? " " + code + "  " + name : " " + name + "  " + code;
}
std::string Heading(const TIntrastatKind& k, int order) {
  const size_t width = k.numericCode ? 30 : 50;
  // The caption is as wide as what stands before the name in RowText: one blank, the code and two
  // blanks, so 6 characters for units and 5 for regions.
  if (order == 1) return std::string(k.numericCode ? " KÓD "_kam : " KÓD  "_kam) + Pad("POPIS", width);
  return Pad(" POPIS", width + 2) + std::string("KÓD "_kam);
}

template <const TIntrastatKind& (*K)()>
void PrintHeader() {
  const TIntrastatListState& s = K().state();
  common::PrintPageHeader(K().printTitle, "", "", 80);
  // Header and lines both take the order from ListOrder, so the printed captions match the columns
  // below them.
  common::WriteReportTitleLine(Heading(K(), ListOrder(s.File)));
}
template <const TIntrastatKind& (*K)()>
bool PrintLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(RowText(K(), record, ListOrder(file)));
  return true;
}

// Declared ahead for the two wrappers, which have the one-argument shape that Setup stores in the
// file.
void ImportText(const TIntrastatKind& k, recfile::TRecordFile* file);
void ImportUnitsProc(recfile::TRecordFile* file) { ImportText(UnitsKind(), file); }
void ImportRegionsProc(recfile::TRecordFile* file) { ImportText(RegionsKind(), file); }

template <const TIntrastatKind& (*K)()>
void Setup(recfile::PRecordFile& file, recfile::TKeyBuilderProc keys, recfile::TDescribeKeysProc describe,
           recfile::TTableProc import) {
  const TIntrastatKind& k = K();
  TCodeListSetup c;
  c.title = std::string(k.title);
  c.fileName = shell::CopyWorkingFolder() + std::string(k.fileStem);
  // The list starts in the order of names.
  c.initialOrder = 2;
  c.keyCount = 2;
  c.recordLength = k.recordLength;
  c.keyBuilder = keys;
  c.describeKeys = describe;
  c.markCounter = OnMarked<K>;
  c.markCounterReset = OnSelectionReset<K>;
  c.printHeader = PrintHeader<K>;
  c.printLine = PrintLine<K>;
  c.convert = Convert<K>;
  c.accessCommand = k.accessCommand;
  SetupCodeListFile(file, c);
  // Set on the file itself and not through the setup record, so it has to come after
  // SetupCodeListFile has prepared the file.
  file->Procedure51 = import;
  file->Caption51 = "Import v TXT tvaru";
}

bool IsOpen(const TIntrastatKind& k) {
  const TIntrastatListState& s = k.state();
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

// Does nothing for a list that is already open. A file object left over without being open is
// disposed of before a new one is set up, and both record buffers start from zeros. There is no
// result to test, because a failed opening goes to Halt.
void Open(const TIntrastatKind& k, void (*setup)(recfile::PRecordFile&)) {
  TIntrastatListState& s = k.state();
  if (IsOpen(k)) return;
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  std::memset(s.Record, 0, sizeof s.Record);
  std::memset(s.Saved, 0, sizeof s.Saved);
  setup(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
}

void Close(const TIntrastatKind& k) {
  TIntrastatListState& s = k.state();
  if (s.File == nullptr) return;
  // The file is closed before its object is disposed of; one that is already closed is still
  // disposed of.
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  std::memset(s.Record, 0, sizeof s.Record);
  std::memset(s.Saved, 0, sizeof s.Saved);
}

std::string NameLookup(const TIntrastatKind& k, std::string_view code) {
  TIntrastatListState& s = k.state();
  // The answer for a missing code is padded to the full name length like a real name, so columns
  // built from it keep their width.
  const std::string missing = Pad("???", k.nameLength);
  // A closed list answers like a missing code.
  if (!IsOpen(k)) return missing;
  std::memset(s.Record, 0, sizeof s.Record);
  SetCode(k, s.Record, Cut(code, k.codeLength));
  // The code must have its stored form before the key is built, so a caller may pass "KG" and
  // still find "KG ". After a hit the working record holds the record found.
  Normalize(k, s.Record);
  std::string key;
  s.File->KeyBuilder(key, s.Record, 1);
  int32_t number = 0;
  if (recfile::FindKeyExact(s.File, key, number, 1) && recfile::ReadRecordAt(s.File, s.Record, number))
    return Pad(NameOf(k, s.Record), k.nameLength);
  // A missing code is an ordinary answer here, so the status of the failed search must not stay
  // behind for later calls.
  recfile::ResetEngineStatus();
  return missing;
}

// Leaves a record that holds nothing but the given code, neither normalized nor stored. The file
// may still be null, in which case just the buffer is prepared.
void ClearRecord(const TIntrastatKind& k, std::string_view code) {
  TIntrastatListState& s = k.state();
  std::memset(s.Record, 0, sizeof s.Record);
  SetCode(k, s.Record, code);
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// ---- The text import -------------------------------------------------------

bool HasCodeShape(const TIntrastatKind& k, std::string_view code) {
  // A region passes with one or two digits, since it is aligned later. A unit needs exactly three
  // capitals from A to Z: "KGM" passes, "KG" and "kgm" do not.
  if (code.empty() || code.size() > k.codeLength) return false;
  if (!k.numericCode && code.size() != k.codeLength) return false;
  for (char c : code)
    if (k.numericCode ? (c < '0' || c > '9') : (c < 'A' || c > 'Z')) return false;
  return true;
}

// Takes the code from the first word of each line and the name from the second. A code already in
// the list gets the new name, an unknown one becomes a new record, and each line read raises one
// of the three counters.
void ImportText(const TIntrastatKind& k, recfile::TRecordFile* file) {
  TCodeListImportCounts& counts = LastCodeListImportCounts();
  // Cleared before the first return, so an import that cannot start reports zeros and not the
  // numbers of the previous one.
  counts = TCodeListImportCounts{};
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return;
  std::string from(k.from), to(k.to);
  common::TCodePage codePage = common::cpWindows;
  std::ifstream in;
  if (!OpenCodeListTextFile(file, k.textFile, k.codePicture, from, to, in, codePage)) return;
  std::vector<uint8_t> work(file->RecordLength), stored(file->RecordLength);
  std::string line;
  while (std::getline(in, line)) {
    // The file is opened in binary mode, so the carriage return of a Windows line end is still
    // there and would become part of the name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = Cut(line, kLineLimit) + "|";
    // The buffer is reused and may hold the stored record of the previous line; without the
    // clearing its bytes would pass into a new record.
    std::fill(work.begin(), work.end(), 0);
    const std::string code = Cut(CodeListWord(line, 1), k.codeLength);
    SetCode(k, work.data(), code);
    // A unit is padded before the range test, a region is compared as it stands in the file. An
    // empty line gives a unit code of three blanks, which sorts below "AAA" and is counted as
    // skipped.
    if (!k.numericCode) Normalize(k, work.data());
    const std::string compared = k.numericCode ? code : CodeOf(k, work.data());
    const std::string word2 = CodeListWord(line, 2);
    // Downloaded lists are taken only in their exact shape.
    const bool malformed = UnattendedCodeListImport && (!HasCodeShape(k, code) || word2.size() > k.nameLength);
    if (compared < from || compared > to || malformed) {
      ++counts.skipped;
      continue;
    }
    // Every path forms a region code the same way: right-aligned to 2.
    if (k.numericCode) Normalize(k, work.data());
    std::string key;
    file->KeyBuilder(key, work.data(), 1);
    int32_t number = 0;
    const bool found =
        recfile::FindKeyExact(file, key, number, 1) && recfile::ReadRecordAt(file, stored.data(), number);
    // Not finding the code is the normal case for a new record, so its status is dropped before
    // the write.
    recfile::ResetEngineStatus();
    // The stored record is the base of the change, so that only its name is replaced. The variable
    // stored itself stays untouched, because UpdateRecord needs the old image beside the new one.
    if (found) work = stored;
    // The second cut keeps the name within its field even if the conversion changes the length.
    const std::string name = Cut(common::ConvertForFileOutput(Cut(word2, k.nameLength), codePage, false), k.nameLength);
    SetName(k, work.data(), name);
    Normalize(k, work.data());
    const bool ok = found ? recfile::UpdateRecord(file, stored.data(), work.data(), number)
                          : recfile::AddRecordWithKeys(file, work.data());
    // The status is cleared so that one failed write, counted as skipped, does not affect the
    // following lines.
    recfile::ResetEngineStatus();
    if (!ok) ++counts.skipped;
    else if (found) ++counts.replaced;
    else ++counts.added;
  }
  if (UnattendedCodeListImport)
    WriteProgramLogLine(std::string(k.textFile) + std::string(": přidáno "_kam) + std::to_string(counts.added) +
                        std::string(", přepsáno "_kam) + std::to_string(counts.replaced) +
                        std::string(", vynecháno "_kam) + std::to_string(counts.skipped));
}

// ---- The screens ------------------------------------------------------------

struct TIntrastatForm {
  std::string code, name;
};
// One pair for both lists, so the texts belong to whichever list loaded them last; Browse and the
// search form empty them before use.
TIntrastatForm gForm, gSearch;

void LoadForm(const TIntrastatKind& k, const uint8_t* record) {
  gForm.code = CodeOf(k, record);
  gForm.name = NameOf(k, record);
}

// The texts are loaded back after normalizing, so the form shows the code as stored, for example
// "KG " after "KG" was typed.
void StoreForm(const TIntrastatKind& k) {
  uint8_t* r = k.state().Record;
  SetCode(k, r, gForm.code);
  SetName(k, r, gForm.name);
  Normalize(k, r);
  LoadForm(k, r);
}

template <const TIntrastatKind& (*K)()>
void PrepareForm(void*, uint8_t* record) {
  LoadForm(K(), record);
}

template <const TIntrastatKind& (*K)()>
void BuildForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  const TIntrastatKind& k = K();
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, k.left, top, k.right, bottom, k.formTitle, colours, 1);
  ui::SetDefaultRequired(false);
  // The fields follow their prompts; a name wider than the window scrolls
  // in the width that is left.
  const int nameWidth = std::min(int(k.nameLength), k.right - k.left - 1 - 9);
  // The width left for the name is the smaller of its length and the room in the window: min(50,
  // 70 - 10 - 1 - 9) = 50 for units, but min(40, 60 - 20 - 1 - 9) = 30 for regions, whose names
  // therefore scroll.
  ui::AddStringField(*s, " Kód   : "_kam, 1, 1, k.codePicture, 1, 10, int(k.codeLength), 0, nullptr, gForm.code);
  ui::AddStringField(*s, " Název : "_kam, 2, 1, std::string(k.nameLength, 'X'), 2, 10, nameWidth, 0, nullptr,
                     gForm.name);
  s->preEdit = [](ui::TEntryScreen& sc) {
    if (sc.current == nullptr) return;
    // Field 0 is the code, being the first one added. The units have an empty code hint, so
    // nothing is shown for that field.
    const std::string_view hint = sc.current->number == 0 ? K().codeHint : K().nameHint;
    if (!hint.empty()) ShowListFieldHint(sc, hint, false);
  };
  s->postEdit = [](ui::TEntryScreen& sc) { CompleteListField(sc, [] { StoreForm(K()); }); };
  table->Form = s;
  // Loading comes before drawing, otherwise the form would appear with the previous contents of
  // gForm.
  LoadForm(k, k.state().Record);
  ui::DrawEntryScreen(*s);
}

template <const TIntrastatKind& (*K)()>
void OpenForm(recfile::TRecordFile* table, bool paneMode) {
  // A form that exists is kept, whichever mode it was built for.
  if (table->Form != nullptr) return;
  if (paneMode) BuildForm<K>(table, PaneFormTop(table, 16), 21, ui::ColorSets().FormColors);
  else BuildForm<K>(table, 9, 15, ui::ColorSets().DialogColors);
}

template <const TIntrastatKind& (*K)()>
bool Browse(recfile::TRecordFile* file, bool selectMode) {
  const TIntrastatKind& k = K();
  TIntrastatListState& s = k.state();
  // A null or closed file ends the browse with true before any state is changed.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  file->PrepareForm = PrepareForm<K>;
  gForm = TIntrastatForm{};
  s.MarkCount = 0;
  TListBrowse b;
  b.form = OpenForm<K>;
  b.left = uint8_t(k.left), b.top = 2, b.right = uint8_t(k.right), b.bottom = 15;
  // Any order other than 2 is shown as order 1, in the rows and the heading alike.
  b.rowText = [](const uint8_t* r, int order) { return RowText(K(), r, order == 2 ? 2 : 1); };
  b.heading = [](int order) { return Heading(K(), order == 2 ? 2 : 1); };
  b.currentRecord = [](int32_t number) {
    TIntrastatListState& st = K().state();
    // The working record is read for the row under the cursor, and the callback then brings gForm
    // in line with it.
    ReadListRecordForForm(st.File, st.Record, number, [](ui::TEntryScreen&) { LoadForm(K(), K().state().Record); });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    TIntrastatListState& st = K().state();
    // Both buffers are cleared because the key callback below reads either of them. Only the field
    // of the current order is offered, so the other text in gSearch stays empty.
    std::memset(st.Record, 0, sizeof st.Record);
    std::memset(st.Saved, 0, sizeof st.Saved);
    gSearch = TIntrastatForm{};
    if (ListOrder(table) == 1)
      ui::AddStringField(screen, "   Kód : "_kam, 2, 3, K().codePicture, 2, 11, int(K().codeLength), 0, nullptr,
                         gSearch.code);
    else
      ui::AddStringField(screen, " Název : "_kam, 2, 3, std::string(K().nameLength, 'X'), 2, 11, int(K().nameLength), 0,
                         nullptr, gSearch.name);
  };
  b.searchKey = [](std::string& key, int which, recfile::TRecordFile* table) {
    TIntrastatListState& st = K().state();
    SetCode(K(), st.Record, gSearch.code);
    SetName(K(), st.Record, gSearch.name);
    Normalize(K(), st.Record);
    Normalize(K(), st.Saved);
    // With which at 0 the key comes from the typed texts, otherwise from the cleared Saved record.
    // Both were normalized above, so the code part has its stored width.
    BuildKey(K(), key, which == 0 ? st.Record : st.Saved, ListOrder(table));
  };
  b.newRecord = [] { ClearRecord(K(), K().numericCode ? "00" : "ZZZ"); };
  b.sort = [](recfile::TRecordFile* table) {
    ChooseListOrder(table, K().state().Record, {std::string(K().codeOrderItem), std::string(K().nameOrderItem)});
  };
  b.markCount = &s.MarkCount;
  b.frameText = MaterialGroupMarkFrameText;
  return BrowseCodeList(file, selectMode, b, s.Saved, s.Record);
}

template <const TIntrastatKind& (*K)()>
uint8_t Edit(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TIntrastatListState& s = K().state();
  // Set here as well as in Browse, because a record can be edited without the browse having run.
  file->PrepareForm = PrepareForm<K>;
  return ui::EditRecordForm(
      file, separateWindow, existing, [] { ClearRecord(K(), K().numericCode ? "00" : "ZZZ"); }, OpenForm<K>, s.Saved,
      s.Record);
}

// Checks a code typed into a field of some other form. The list is opened for the check if
// necessary, and closed again only in that case, so a caller who has it open keeps it open.
template <const TIntrastatKind& (*K)()>
bool Validate(ui::TEntryField& field, uint8_t& code, std::string& message, void (*open)(), void (*close)()) {
  const bool wasOpen = IsOpen(K());
  if (!wasOpen) open();
  TListLookup l;
  l.file = K().state().File;
  l.record = K().state().Record;
  l.setKey = [](std::string_view text, uint8_t* record) {
    ClearRecord(K(), K().numericCode ? "00" : "ZZZ");
    // ClearRecord works on the list's own record; when the lookup passes another buffer, the
    // cleared image is copied there first, so that no old bytes stay around the code.
    if (record != K().state().Record) std::memcpy(record, K().state().Record, K().recordLength);
    SetCode(K(), record, NormalCode(K(), text));
  };
  l.keyText = [](const uint8_t* record) { return CodeOf(K(), record); };
  l.browse = Browse<K>;
  l.edit = Edit<K>;
  // The lookup holds pointers to the file and to the working record, so the list must stay open
  // until this call has returned.
  const bool ok = ValidateListCode(field, code, message, l);
  if (!wasOpen) close();
  return ok;
}

void SetupUnits(recfile::PRecordFile& file) { Setup<UnitsKind>(file, BuildUnitKey, DescribeUnitKeys, ImportUnitsProc); }
void SetupRegions(recfile::PRecordFile& file) {
  Setup<RegionsKind>(file, BuildRegionKey, DescribeRegionKeys, ImportRegionsProc);
}

const TIntrastatKind& UnitsKind() {
  // The values are matched to the fields of TIntrastatKind by position alone, so a field added or
  // moved there must be added or moved in both tables.
  static const TIntrastatKind k{IntrastatUnitList,
                                3,
                                50,
                                kIntrastatUnitRecordLength,
                                kIntrastatUnitListCommand,
                                false,
                                "Měrné jednotky"_kam,
                                "Kódy měrných jednotek"_kam,
                                "CIS_MERJ",
                                "CIS_MERJ.TXT",
                                "AAA",
                                "ZZZ",
                                "!!!",
                                " Kódy měrných jednotek "_kam,
                                10,
                                70,
                                "",
                                "Název měrné jednotky"_kam,
                                "1. Kód měrné jednotky "_kam,
                                "2. Název měrné jednotky "_kam};
  return k;
}

const TIntrastatKind& RegionsKind() {
  static const TIntrastatKind k{RegionList,
                                2,
                                40,
                                kRegionRecordLength,
                                kRegionListCommand,
                                true,
                                "Kraje",
                                "Kódy krajů"_kam,
                                "CIS_NUTS",
                                "CIS_NUTS.TXT",
                                "00",
                                "99",
                                "99",
                                " Kódy krajů "_kam,
                                20,
                                60,
                                "Kód kraje (číselný na dvě místa)"_kam,
                                "Název kraje"_kam,
                                "1. Kód kraje     "_kam,
                                "2. Název kraje   "_kam};
  return k;
}

}  // namespace

TIntrastatListState& IntrastatUnitList() {
  // Created on the first call and kept to the end of the program, so references to it stay valid
  // while the list is opened and closed.
  static TIntrastatListState s;
  return s;
}
TIntrastatListState& RegionList() {
  static TIntrastatListState s;
  return s;
}
TIntrastatUnitRecord& IntrastatUnitRecord() {
  // A typed view of the same bytes, not a copy: a change made through it changes the working
  // record.
  return *reinterpret_cast<TIntrastatUnitRecord*>(IntrastatUnitList().Record);
}
TRegionRecord& RegionRecord() { return *reinterpret_cast<TRegionRecord*>(RegionList().Record); }

void NormalizeIntrastatUnitRecord(TIntrastatUnitRecord& r) { Normalize(UnitsKind(), reinterpret_cast<uint8_t*>(&r)); }
void NormalizeRegionRecord(TRegionRecord& r) { Normalize(RegionsKind(), reinterpret_cast<uint8_t*>(&r)); }
void SetupIntrastatUnitFile(recfile::PRecordFile& file) { SetupUnits(file); }
void SetupRegionFile(recfile::PRecordFile& file) { SetupRegions(file); }

void OpenIntrastatUnits() { Open(UnitsKind(), SetupUnits); }
void CloseIntrastatUnits() { Close(UnitsKind()); }
bool IsIntrastatUnitListOpen() { return IsOpen(UnitsKind()); }
void OpenRegionList() { Open(RegionsKind(), SetupRegions); }
void CloseRegionList() { Close(RegionsKind()); }
bool IsRegionListOpen() { return IsOpen(RegionsKind()); }

// Replaces the list's working record, so a record being edited there must be stored first.
std::string GetIntrastatUnitName(std::string_view code) { return NameLookup(UnitsKind(), code); }
std::string GetRegionName(std::string_view code) { return NameLookup(RegionsKind(), code); }

void ClearIntrastatUnitRecord() { ClearRecord(UnitsKind(), "ZZZ"); }
void ClearRegionRecord() { ClearRecord(RegionsKind(), "00"); }

std::string FormatIntrastatUnitRow(const TIntrastatUnitRecord& r, int order) {
  return RowText(UnitsKind(), reinterpret_cast<const uint8_t*>(&r), order);
}
std::string IntrastatUnitHeading(int order) { return Heading(UnitsKind(), order); }
std::string FormatRegionRow(const TRegionRecord& r, int order) {
  return RowText(RegionsKind(), reinterpret_cast<const uint8_t*>(&r), order);
}
std::string RegionHeading(int order) { return Heading(RegionsKind(), order); }

bool BrowseIntrastatUnits(recfile::TRecordFile* file, bool selectMode) { return Browse<UnitsKind>(file, selectMode); }
bool BrowseRegionList(recfile::TRecordFile* file, bool selectMode) { return Browse<RegionsKind>(file, selectMode); }
uint8_t EditIntrastatUnitRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  return Edit<UnitsKind>(file, separateWindow, existing);
}
uint8_t EditRegionRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  return Edit<RegionsKind>(file, separateWindow, existing);
}
bool ValidateIntrastatUnitCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return Validate<UnitsKind>(field, code, message, OpenIntrastatUnits, CloseIntrastatUnits);
}
bool ValidateRegionCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return Validate<RegionsKind>(field, code, message, OpenRegionList, CloseRegionList);
}

TCodeListImportCounts& LastCodeListImportCounts() {
  // A single set of counters for both lists. Each import starts it again from zero, so the numbers
  // have to be read before the next one runs.
  static TCodeListImportCounts c;
  return c;
}
void ImportIntrastatUnitsTxt(recfile::TRecordFile* file) { ImportText(UnitsKind(), file); }
void ImportRegionsTxt(recfile::TRecordFile* file) { ImportText(RegionsKind(), file); }

// Words are counted from 1 and separated by one or more bars, so empty fields are not counted: in
// "|A||B" the second word is "B". Asking for a word beyond the last gives an empty string.
std::string CodeListWord(std::string_view line, int n) {
  int at = 0;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == '|') ++i;
    if (i >= line.size()) break;
    // The last word may have no bar behind it; find then returns its largest value and min turns
    // that into the end of the line.
    const size_t end = std::min(line.find('|', i), line.size());
    if (++at == n) return std::string(line.substr(i, end - i));
    i = end;
  }
  return std::string();
}

bool OpenCodeListTextFile(recfile::TRecordFile* file, std::string_view textFile, std::string_view picture,
                          std::string& from, std::string& to, std::ifstream& in, common::TCodePage& codePage) {
  std::string fileName(textFile), lines, folder;
  codePage = common::cpWindows;
  if (UnattendedCodeListImport) {
    // An unattended run reads from the temporary folder under the fixed file name, with the
    // Windows code page and the range the caller passed, and shows no settings dialog.
    folder = shell::GetTempFolder();
  } else {
    folder = shell::GetIntrastatFolder();
    exchange::TImportMode mode = exchange::imUpdate;
    // The dialog may change the range, the file name and the folder. When it is refused, the
    // import ends here without a message.
    if (!exchange::EditDbfExchangeSettings(file->Description, "kód"_kam, from, to, picture, fileName, lines, folder,
                                           mode, false, false))
      return false;
    // Read only after the dialog, so that a code page chosen there is the one used.
    codePage = exchange::ExchangeCodePage();
    if (folder.empty()) folder = shell::GetWorkingFolder();
  }
  // The name of the file is a plain name of the chosen folder.
  if (!common::IsPlainFileName(fileName)) {
    common::SmallDialogSources().reportFileError("Výstup sestav"_kam, fileName, 2);
    return false;
  }
  // A separator is added only when the folder lacks one; either kind of slash is accepted, and an
  // empty folder is left empty.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  const std::string path = folder + common::TrimText(fileName);
  in.open(shell::NativePath(path), std::ios::binary);
  if (!in) {
    common::SmallDialogSources().reportFileError("Výstup sestav"_kam, path, 2);
    return false;
  }
  return true;
}

void ImportIntrastatCodeListsUnattended() {
  const struct {
    void (*open)();
    void (*close)();
    void (*import)(recfile::TRecordFile*);
    TIntrastatListState& (*state)();
  } lists[] = {{OpenIntrastatUnits, CloseIntrastatUnits, ImportIntrastatUnitsTxt, IntrastatUnitList},
               {OpenRegionList, CloseRegionList, ImportRegionsTxt, RegionList}};
  for (const auto& l : lists) {
    l.open();
    // The flag is up only during the import itself, where it turns off the settings dialog and
    // turns on the shape test and the log line. Taking it down each time keeps a later import by
    // hand from running as unattended.
    UnattendedCodeListImport = true;
    // The file is asked for after the opening, since opening may replace the file object.
    l.import(l.state().File);
    UnattendedCodeListImport = false;
    l.close();
  }
}

void RunRegionListCommand() {
  OpenRegionList();
  // The file is taken from the state here and not earlier, because OpenRegionList may have just
  // created it.
  BrowseRegionList(RegionList().File, false);
  CloseRegionList();
}

void RunIntrastatUnitListCommand() {
  OpenIntrastatUnits();
  BrowseIntrastatUnits(IntrastatUnitList().File, false);
  CloseIntrastatUnits();
}

}  // namespace orb::codelists
