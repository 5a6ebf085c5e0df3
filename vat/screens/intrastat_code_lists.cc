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
#include "vat/core/intrastat_import.h"

namespace orb::vat {

using codelists::Cut;
using codelists::Pad;

namespace {

constexpr int kOpenFailedHalt = 501;

enum TFieldForm : uint8_t { ffPad, ffRight, ffZero };

// One text field of a record.
struct TListField {
  size_t at, width;
  TFieldForm form;
  std::string_view picture, prompt, hint;
  int shown;  // the width shown in the form
};

// What tells the lists apart.
struct TListKind {
  uint16_t recordLength, accessCommand;
  std::vector<TListField> fields;  // the code field(s) first, the name last
  size_t codeFields;               // 1, or 2 (goods code + additional code)
  size_t nameField;
  bool upperKey, uniqueKey;
  int initialOrder;
  std::string_view title, printTitle, fileStem, textFile, unattendedFile, from, to;
  std::vector<size_t> wordFields;           // the field each word of a text line fills
  std::vector<std::string_view> newValues;  // the new record's codes
  size_t rowWidth;                          // the name's characters in a row
  std::string_view lead[2], mid[2];         // the row's texts by order
  std::string_view head1, head2;            // the headings' fixed parts
  size_t head1Width, head2Width;
  std::string_view orderItems[2], searchPrompts[2];
  int left, right;  // the columns of the list and its form
  bool unitMarker;  // goods codes: marker 255 for "ZZZ"
};

const TListKind& Kind(TIntrastatList l);

std::string Text(const TListField& f, const uint8_t* r) {
  return std::string(reinterpret_cast<const char*>(r + f.at + 1), std::min<size_t>(r[f.at], f.width));
}
void SetText(const TListField& f, uint8_t* r, std::string_view text) {
  const size_t n = std::min(text.size(), f.width);
  r[f.at] = uint8_t(n);
  std::memset(r + f.at + 1, 0, f.width);
  std::memcpy(r + f.at + 1, text.data(), n);
}
std::string NormalText(const TListField& f, std::string_view text) {
  const std::string cut = Cut(text, f.width);
  switch (f.form) {
    case ffRight: return common::RightAlignNumber(cut, int(f.width));
    case ffZero: return common::ZeroPadNumber(cut, int(f.width));
    default: return Pad(cut, f.width);
  }
}
void Normalize(const TListKind& k, uint8_t* r) {
  for (const TListField& f : k.fields) SetText(f, r, NormalText(f, Text(f, r)));
}
std::string Name(const TListKind& k, const uint8_t* r) { return Text(k.fields[k.nameField], r); }
std::string CodeText(const TListKind& k, const uint8_t* r, std::string_view between) {
  std::string t = Text(k.fields[0], r);
  if (k.codeFields == 2) t += std::string(between) + Text(k.fields[1], r);
  return t;
}

std::string Key(const TListKind& k, const uint8_t* r, int keyNumber) {
  if (keyNumber == 1) {
    const std::string code = CodeText(k, r, "");
    return k.upperKey ? common::KamUpCaseText(code) : code;
  }
  if (keyNumber == 2) return common::MakeSortKey(Cut(Name(k, r), 30));
  return std::string();
}

template <TIntrastatList L>
void BuildKey(std::string& result, const uint8_t* record, int keyNumber) {
  result = Key(Kind(L), record, keyNumber);
}
template <TIntrastatList L>
void DescribeKeys(recfile::TKeyDescriptors& keys) {
  const TListKind& k = Kind(L);
  size_t length = 0;
  for (size_t i = 0; i < k.codeFields; ++i) length += k.fields[i].width;
  keys[1] = {uint8_t(length), uint8_t(k.uniqueKey ? 0 : 1), 1, 0};
  keys[2] = {30, 1, 1, 0};
}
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
template <TIntrastatList L>
bool Convert(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, Kind(L).recordLength)) return false;
  Normalize(Kind(L), newImage);
  return true;
}

std::string Row(const TListKind& k, const uint8_t* r, int order) {
  const std::string name = Pad(Cut(Name(k, r), k.rowWidth), k.rowWidth);
  const std::string code = CodeText(k, r, " ");
  const size_t o = order == 2 ? 1 : 0;
  std::string lead(k.lead[o]);
  if (k.unitMarker) lead = Text(k.fields[2], r) == "ZZZ" ? "\xFF" : " ";
  return order == 2 ? lead + name + std::string(k.mid[o]) + code : lead + code + std::string(k.mid[o]) + name;
}
std::string Heading(const TListKind& k, int order) {
  if (order == 2) return Pad(" POPIS", k.head2Width) + std::string(k.head2);
  return std::string(k.head1) + Pad("POPIS", k.head1Width);
}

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

template <TIntrastatList L>
void Setup(recfile::PRecordFile& file) {
  const TListKind& k = Kind(L);
  codelists::TCodeListSetup c;
  c.title = std::string(k.title);
  c.fileName = shell::CopyWorkingFolder() + std::string(k.fileStem);
  c.initialOrder = uint16_t(k.initialOrder);
  c.keyCount = 2;
  c.recordLength = k.recordLength;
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
constexpr std::array<TSetupProc, ilListCount> kSetups{Setup<ilGoodsCodes>,     Setup<ilDeliveryTerms>,
                                                      Setup<ilTransportKinds>, Setup<ilAdditionalGoodsCodes>,
                                                      Setup<ilMovementCodes>,  Setup<ilTransactions>};

void ClearRecord(TIntrastatList l) {
  const TListKind& k = Kind(l);
  TIntrastatCodeList& s = IntrastatCodeList(l);
  std::memset(s.Record, 0, sizeof s.Record);
  for (size_t i = 0; i < k.newValues.size(); ++i) SetText(k.fields[i], s.Record, k.newValues[i]);
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// The record of a key in the list's buffer (false, and the engine's status
// cleared, when there is none).
bool ReadByKey1(TIntrastatList l, const std::string& key) {
  TIntrastatCodeList& s = IntrastatCodeList(l);
  int32_t number = 0;
  if (recfile::FindKeyExact(s.File, key, number, 1) && recfile::ReadRecordAt(s.File, s.Record, number)) return true;
  recfile::ResetEngineStatus();
  return false;
}

std::string Lookup(TIntrastatList l, std::string_view code, std::string_view second, bool blanks) {
  const TListKind& k = Kind(l);
  const size_t width = k.fields[k.nameField].width;
  const std::string missing = blanks ? std::string(width, ' ') : Pad("???", width);
  if (!IsIntrastatListOpen(l)) return missing;
  TIntrastatCodeList& s = IntrastatCodeList(l);
  std::memset(s.Record, 0, sizeof s.Record);
  SetText(k.fields[0], s.Record, Cut(code, k.fields[0].width));
  if (k.codeFields == 2) SetText(k.fields[1], s.Record, Cut(second, k.fields[1].width));
  Normalize(k, s.Record);
  if (ReadByKey1(l, Key(k, s.Record, 1))) return Pad(Name(k, s.Record), width);
  return missing;
}

// ---- The text import ----------------------------------------------------------

void Import(TIntrastatList l, recfile::TRecordFile* file) {
  const TListKind& k = Kind(l);
  TIntrastatImportCounts& counts = LastIntrastatImportCounts();
  counts = TIntrastatImportCounts{};
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return;
  const bool unattended = codelists::UnattendedCodeListImport;
  std::string from(k.from), to(k.to);
  const std::string fileName(unattended ? k.unattendedFile : k.textFile);
  common::TCodePage codePage = common::cpWindows;
  std::ifstream in;
  if (!codelists::OpenCodeListTextFile(file, fileName, k.fields[0].picture, from, to, in, codePage)) return;
  std::vector<uint8_t> work(k.recordLength), stored(k.recordLength);
  std::vector<int> refused;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    const TIntrastatImportLine words = SplitIntrastatImportLine(line, k.wordFields.size());
    if (words.shifted) {
      refused.push_back(lineNumber);
      continue;
    }
    std::fill(work.begin(), work.end(), 0);
    for (size_t i = 0; i < k.codeFields; ++i) SetText(k.fields[k.wordFields[i]], work.data(), words.fields[i]);
    Normalize(k, work.data());
    const std::string code = Text(k.fields[0], work.data());
    if (code < from || code > to) {
      ++counts.skipped;
      continue;
    }
    const std::string key = Key(k, work.data(), 1);
    int32_t number = 0;
    const bool found =
        recfile::FindKeyExact(file, key, number, 1) && recfile::ReadRecordAt(file, stored.data(), number);
    recfile::ResetEngineStatus();
    if (found) work = stored;
    for (size_t i = k.codeFields; i < k.wordFields.size(); ++i) {
      const TListField& f = k.fields[k.wordFields[i]];
      std::string value = Cut(words.fields[i], f.width);
      if (k.wordFields[i] == k.nameField) value = Cut(common::ConvertForFileOutput(value, codePage, false), f.width);
      SetText(f, work.data(), value);
    }
    Normalize(k, work.data());
    const bool ok = found ? recfile::UpdateRecord(file, stored.data(), work.data(), number)
                          : recfile::AddRecordWithKeys(file, work.data());
    recfile::ResetEngineStatus();
    if (!ok) ++counts.skipped;
    else if (found) ++counts.replaced;
    else ++counts.added;
  }
  counts.refused = int(refused.size());
  if (unattended)
    WriteProgramLogLine(fileName + std::string(": přidáno "_kam) + std::to_string(counts.added) +
                        std::string(", přepsáno "_kam) + std::to_string(counts.replaced) +
                        std::string(", vynecháno "_kam) + std::to_string(counts.skipped + counts.refused));
  if (!refused.empty()) {
    const std::string text = RefusedImportLinesText(fileName, refused);
    if (unattended) WriteProgramLogLine(text);
    else WarningHook(BoxedLineHook(file->Description) + text);
  }
}

// ---- The screens ----------------------------------------------------------------

struct TListForm {
  std::string values[3];
  std::string unitName;  // goods codes: the name of the supplementary unit
};
TListForm gForm, gSearch;
void Clear(TListForm& f) {
  for (std::string& v : f.values) v.clear();
  f.unitName.clear();
}

void LoadForm(TIntrastatList l, const uint8_t* record) {
  const TListKind& k = Kind(l);
  for (size_t i = 0; i < k.fields.size(); ++i) gForm.values[i] = Text(k.fields[i], record);
  if (l == ilGoodsCodes && codelists::IsIntrastatUnitListOpen())
    gForm.unitName = codelists::GetIntrastatUnitName(Text(k.fields[2], record));
}

void StoreForm(TIntrastatList l) {
  const TListKind& k = Kind(l);
  uint8_t* r = IntrastatCodeList(l).Record;
  for (size_t i = 0; i < k.fields.size(); ++i) SetText(k.fields[i], r, gForm.values[i]);
  Normalize(k, r);
  LoadForm(l, r);
}

template <TIntrastatList L>
void PrepareForm(void*, uint8_t* record) {
  LoadForm(L, record);
}

template <TIntrastatList L>
void BuildForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  const TListKind& k = Kind(L);
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, k.left, top, k.right, bottom, " " + std::string(k.printTitle) + " ", colours, 1);
  ui::SetDefaultRequired(false);
  for (size_t i = 0; i < k.fields.size(); ++i) {
    const TListField& f = k.fields[i];
    const std::string picture = f.picture.empty() ? std::string(f.width, 'X') : std::string(f.picture);
    ui::AddStringField(*s, f.prompt, int(i) + 1, 1, picture, int(i) + 1, 10, f.shown, 0, nullptr, gForm.values[i]);
  }
  if (L == ilGoodsCodes && codelists::IsIntrastatUnitListOpen()) {
    ui::AddStringField(*s, "", 3, 13, std::string(50, 'X'), 3, 14, std::min(50, k.right - k.left - 15), 0, nullptr,
                       gForm.unitName);
    ui::SetFieldProtection(*s, 3, true);
  }
  s->preEdit = [](ui::TEntryScreen& sc) {
    if (sc.current == nullptr || sc.current->number >= int(Kind(L).fields.size())) return;
    const std::string_view hint = Kind(L).fields[size_t(sc.current->number)].hint;
    if (!hint.empty()) codelists::ShowListFieldHint(sc, hint, false);
  };
  s->postEdit = [](ui::TEntryScreen& sc) { codelists::CompleteListField(sc, [] { StoreForm(L); }); };
  table->Form = s;
  LoadForm(L, IntrastatCodeList(L).Record);
  ui::DrawEntryScreen(*s);
}

template <TIntrastatList L>
void OpenForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  const int rows = int(Kind(L).fields.size()) + 3;
  if (paneMode) BuildForm<L>(table, codelists::PaneFormTop(table, 16), 21, ui::ColorSets().FormColors);
  else BuildForm<L>(table, 9, 9 + rows + 1, ui::ColorSets().DialogColors);
}

template <TIntrastatList L>
uint8_t Edit(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TIntrastatCodeList& s = IntrastatCodeList(L);
  file->PrepareForm = PrepareForm<L>;
  return ui::EditRecordForm(
      file, separateWindow, existing, [] { ClearRecord(L); }, OpenForm<L>, s.Saved, s.Record);
}

template <TIntrastatList L>
bool Browse(recfile::TRecordFile* file, bool selectMode) {
  const TListKind& k = Kind(L);
  TIntrastatCodeList& s = IntrastatCodeList(L);
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  file->PrepareForm = PrepareForm<L>;
  Clear(gForm);
  s.MarkCount = 0;
  codelists::TListBrowse b;
  b.form = OpenForm<L>;
  b.left = uint8_t(k.left), b.top = 2, b.right = uint8_t(k.right), b.bottom = 15;
  b.rowText = [](const uint8_t* r, int order) { return Row(Kind(L), r, order == 2 ? 2 : 1); };
  b.heading = [](int order) { return Heading(Kind(L), order == 2 ? 2 : 1); };
  b.currentRecord = [](int32_t number) {
    TIntrastatCodeList& st = IntrastatCodeList(L);
    codelists::ReadListRecordForForm(st.File, st.Record, number,
                                     [](ui::TEntryScreen&) { LoadForm(L, IntrastatCodeList(L).Record); });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    TIntrastatCodeList& st = IntrastatCodeList(L);
    std::memset(st.Record, 0, sizeof st.Record);
    std::memset(st.Saved, 0, sizeof st.Saved);
    Clear(gSearch);
    const TListKind& kk = Kind(L);
    if (codelists::ListOrder(table) == 1)
      ui::AddStringField(screen, kk.searchPrompts[0], 2, 3, kk.fields[0].picture, 2,
                         3 + int(kk.searchPrompts[0].size()), int(kk.fields[0].width), 0, nullptr, gSearch.values[0]);
    else
      ui::AddStringField(screen, kk.searchPrompts[1], 2, 3, std::string(kk.fields[kk.nameField].width, 'X'), 2,
                         3 + int(kk.searchPrompts[1].size()), 50, 0, nullptr, gSearch.values[kk.nameField]);
  };
  b.searchKey = [](std::string& key, int which, recfile::TRecordFile* table) {
    TIntrastatCodeList& st = IntrastatCodeList(L);
    const TListKind& kk = Kind(L);
    for (size_t i = 0; i < kk.fields.size(); ++i) SetText(kk.fields[i], st.Record, gSearch.values[i]);
    Normalize(kk, st.Record);
    Normalize(kk, st.Saved);
    key = Key(kk, which == 0 ? st.Record : st.Saved, codelists::ListOrder(table));
  };
  b.newRecord = [] {
    ClearRecord(L);
    gForm.unitName.clear();
  };
  b.sort = [](recfile::TRecordFile* table) {
    codelists::ChooseListOrder(table, IntrastatCodeList(L).Record,
                               {std::string(Kind(L).orderItems[0]), std::string(Kind(L).orderItems[1])});
  };
  b.markCount = &s.MarkCount;
  b.frameText = codelists::MaterialGroupMarkFrameText;
  return codelists::BrowseCodeList(file, selectMode, b, s.Saved, s.Record);
}

template <TIntrastatList L>
bool Validate(ui::TEntryField& field, uint8_t& code, std::string& message) {
  const bool wasOpen = IsIntrastatListOpen(L);
  if (!wasOpen) OpenIntrastatList(L);
  const bool unitsOpened = L == ilGoodsCodes && !codelists::IsIntrastatUnitListOpen();
  if (unitsOpened) codelists::OpenIntrastatUnits();
  recfile::TRecordFile* file = IntrastatCodeList(L).File;
  // The pick list of additional codes shows those of the current goods code.
  // The range is one of key 1 (goods code + additional code): the list,
  // opened in the order of its texts, is browsed under key 1 meanwhile.
  const bool ranged = L == ilAdditionalGoodsCodes && !CurrentAdditionalGoodsCode().empty();
  const uint16_t keptKey = file->CurrentKey;
  if (ranged) {
    const std::string goods = common::KamUpCaseText(Pad(CurrentAdditionalGoodsCode(), 8));
    file->CurrentKey = 1;
    ui::SetBrowseKeyRange(file, goods + std::string(1, '\0'), goods + std::string(1, '\xFF'));
  }
  codelists::TListLookup l;
  l.file = file;
  l.record = IntrastatCodeList(L).Record;
  l.setKey = [](std::string_view text, uint8_t* record) {
    const TListKind& k = Kind(L);
    ClearRecord(L);
    if (record != IntrastatCodeList(L).Record) std::memcpy(record, IntrastatCodeList(L).Record, k.recordLength);
    if (L == ilAdditionalGoodsCodes) {
      SetText(k.fields[0], record, CurrentAdditionalGoodsCode());
      SetText(k.fields[1], record, text);
    } else if (L == ilGoodsCodes) {
      SetText(k.fields[0], record, common::ZeroPadNumber(Cut(text, 8), 8));
    } else {
      SetText(k.fields[0], record, text);
    }
    Normalize(k, record);
  };
  l.keyText = [](const uint8_t* record) {
    const TListKind& k = Kind(L);
    if (L == ilAdditionalGoodsCodes) {
      // A pick of another goods code's record makes that code the current one.
      CurrentAdditionalGoodsCode() = Text(k.fields[0], record);
      return Text(k.fields[1], record);
    }
    return Text(k.fields[0], record);
  };
  l.browse = Browse<L>;
  l.edit = Edit<L>;
  const bool ok = codelists::ValidateListCode(field, code, message, l);
  if (ranged) {
    ui::ClearBrowseKeyRange(file);
    file->CurrentKey = keptKey;
  }
  if (unitsOpened) codelists::CloseIntrastatUnits();
  if (!wasOpen) CloseIntrastatList(L);
  return ok;
}

constexpr std::array<bool (*)(recfile::TRecordFile*, bool), ilListCount> kBrowses{
    Browse<ilGoodsCodes>,           Browse<ilDeliveryTerms>, Browse<ilTransportKinds>,
    Browse<ilAdditionalGoodsCodes>, Browse<ilMovementCodes>, Browse<ilTransactions>};

const TListKind& Kind(TIntrastatList l) {
  static const std::array<TListKind, ilListCount> kinds{{
      {kGoodsCodeRecordLength,
       940,
       {{5, 8, ffPad, "99999999", " Kód   : "_kam, "Kód zboží (číselný, 8 znaků)"_kam, 8},
        {14, 80, ffPad, "", " Popis : ", "Popis zboží"_kam, 65},
        {95, 3, ffPad, "!!!", " D-MJ  : ", "Kód doplňkové měrné jednotky (písmena)"_kam, 3}},
       1,
       1,
       true,
       false,
       2,
       "Kódy zboží"_kam,
       "Kódy zboží"_kam,
       "CIS_KN8",
       "CIS_KN8.TXT",
       "CIS_KN8.TXT",
       "00000000",
       "99999999",
       {0, 2, 1},
       {"00000000", "", "ZZZ"},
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
      {60,
       945,
       {{5, 3, ffPad, "!!!", " Kód   : "_kam, "Kód dodací podmínky (alfabetický tři místa)"_kam, 3},
        {9, 50, ffPad, "", " Název : "_kam, "Název dodací podmínky"_kam, 50}},
       1,
       1,
       false,
       true,
       1,
       "Dodací podmínky"_kam,
       "Kódy dodacích podmínek"_kam,
       "CIS_DODP",
       "CIS_DODP.TXT",
       "CIS_DODP.TXT",
       "AAA",
       "ZZZ",
       {0, 1},
       {"XXX"},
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
      {49,
       946,
       {{5, 1, ffRight, "9", " Kód   : "_kam, "Kód druhu dopravy (číselný na jedno místo)"_kam, 1},
        {8, 40, ffPad, "", " Název : "_kam, "Název druhu dopravy"_kam, 40}},
       1,
       1,
       false,
       true,
       2,
       "Druhy dopravy",
       "Kódy druhů dopravy"_kam,
       "CIS_DR~1",
       "CIS_DR~1.TXT",
       "CIS_DRUDO.TXT",
       "0",
       "9",
       {0, 1},
       {"0"},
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
      {128,
       947,
       {{5, 8, ffPad, "99999999", " Kód   : "_kam, "Kód zboží (číselný)"_kam, 8},
        {14, 2, ffZero, "99", " Třída : "_kam, "Kód zboží přídavný (číselný)"_kam, 2},
        {17, 110, ffPad, "", " Popis : ", "Popis zboží"_kam, 65}},
       2,
       2,
       true,
       true,
       2,
       "Kódy zboží přídavné"_kam,
       "Kódy zboží přídavné"_kam,
       "CIS_ST~1",
       "CIS_ST~1.TXT",
       "CIS_STATZNAK.TXT",
       "00000000",
       "99999999",
       {0, 1, 2},
       {"00000000", "00"},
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
      {49,
       948,
       {{5, 2, ffPad, "!!", " Kód   : "_kam, "Kód pohybu (znakový na dvě místa)"_kam, 2},
        {8, 40, ffPad, "", " Název : "_kam, "Název pohybu"_kam, 40}},
       1,
       1,
       true,
       true,
       1,
       "Pohyby",
       "Kódy pohybů"_kam,
       "CIS_KO~1",
       "CIS_KO~1.TXT",
       "CIS_KODPOHYBU.TXT",
       "  ",
       "ZZ",
       {0, 1},
       {"00"},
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
      {69,
       944,
       {{5, 2, ffRight, "99", " Kód   : "_kam, "Kód transakce (číselný na dvě místa)"_kam, 2},
        {8, 60, ffPad, "", " Název : "_kam, "Název transakce"_kam, 50}},
       1,
       1,
       false,
       true,
       2,
       "Transkace",
       "Kódy transakcí"_kam,
       "CIS_TR~1",
       "CIS_TR~1.TXT",
       "CIS_TRANS.TXT",
       " 0",
       "99",
       {0, 1},
       {" 0"},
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
  return kinds[l];
}

}  // namespace

TIntrastatCodeList& IntrastatCodeList(TIntrastatList list) {
  static std::array<TIntrastatCodeList, ilListCount> lists;
  return lists[list];
}

void OpenIntrastatList(TIntrastatList list) {
  TIntrastatCodeList& s = IntrastatCodeList(list);
  if (IsIntrastatListOpen(list)) return;
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  std::memset(s.Record, 0, sizeof s.Record);
  std::memset(s.Saved, 0, sizeof s.Saved);
  kSetups[list](s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
}

void CloseIntrastatList(TIntrastatList list) {
  TIntrastatCodeList& s = IntrastatCodeList(list);
  if (s.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  std::memset(s.Record, 0, sizeof s.Record);
  std::memset(s.Saved, 0, sizeof s.Saved);
}

bool IsIntrastatListOpen(TIntrastatList list) {
  const TIntrastatCodeList& s = IntrastatCodeList(list);
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

void NormalizeIntrastatListRecord(TIntrastatList list, uint8_t* record) { Normalize(Kind(list), record); }
std::string IntrastatListRow(TIntrastatList list, const uint8_t* record, int order) {
  return Row(Kind(list), record, order);
}
std::string IntrastatListHeading(TIntrastatList list, int order) { return Heading(Kind(list), order); }
bool BrowseIntrastatList(TIntrastatList list, recfile::TRecordFile* file, bool selectMode) {
  return kBrowses[list](file, selectMode);
}
void ImportIntrastatListTxt(TIntrastatList list, recfile::TRecordFile* file) { Import(list, file); }
TIntrastatImportCounts& LastIntrastatImportCounts() {
  static TIntrastatImportCounts c;
  return c;
}

void RunIntrastatListCommand(TIntrastatList list) {
  const bool units = list == ilGoodsCodes;
  if (units) codelists::OpenIntrastatUnits();
  OpenIntrastatList(list);
  BrowseIntrastatList(list, IntrastatCodeList(list).File, false);
  CloseIntrastatList(list);
  if (units) codelists::CloseIntrastatUnits();
}

std::string GetDeliveryTermsName(std::string_view code) { return Lookup(ilDeliveryTerms, code, "", false); }
std::string GetTransportKindName(std::string_view code) { return Lookup(ilTransportKinds, code, "", false); }
std::string GetMovementCodeName(std::string_view code) { return Lookup(ilMovementCodes, code, "", false); }
std::string GetTransactionName(std::string_view code) { return Lookup(ilTransactions, code, "", false); }
std::string GetAdditionalGoodsCodeText(std::string_view goodsCode, std::string_view additionalCode) {
  return Lookup(ilAdditionalGoodsCodes, goodsCode, additionalCode, false);
}
std::string GetGoodsCodeText(std::string_view code) { return Lookup(ilGoodsCodes, code, "", true); }
TGoodsCodeRecord& GoodsCodeBuffer() {
  return *reinterpret_cast<TGoodsCodeRecord*>(IntrastatCodeList(ilGoodsCodes).Record);
}

bool HasAdditionalGoodsCodes(std::string_view goodsCode) {
  if (!IsIntrastatListOpen(ilAdditionalGoodsCodes)) return false;
  const std::string goods = common::KamUpCaseText(Pad(Cut(goodsCode, 8), 8));
  std::string key = goods + std::string(2, '\0');
  int32_t number = 0;
  const bool found = recfile::SearchKeyAtLeast(IntrastatCodeList(ilAdditionalGoodsCodes).File, key, number, 1);
  recfile::ResetEngineStatus();
  return found && key.compare(0, 8, goods) == 0;
}

std::string& CurrentAdditionalGoodsCode() {
  static std::string code;
  return code;
}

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
