/*
 * Keeps the tree-shaped code lists: their names and code masks, the comparison of codes, the
 * record file with its indexes, and the DBF and text exchanges. All of it works on the one state
 * in KindTree(), so a single tree is open at a time. CurrentTreeKind has to be set before
 * OpenKindTree, because it chooses the file and the title, and CloseKindTree clears it again. A
 * node's level is the number of characters before the first blank of its code, and its descendants
 * are the longer codes that begin with the same characters. Records from an older file or a DBF
 * file pass through NormalizeKindTreeRecord before they are used.
 */
#include "codelists/kinds/kind_tree.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "codelists/core/chart_text_exchange.h"
#include "codelists/core/code_list.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/dbf_settings.h"
#include "platform/file_stream.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/folders.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "base/progress.h"

namespace orb::codelists {

// Does nothing by default, so marks can be counted even when no screen has set a step of its own.
THook<void(recfile::TRecordFile*)> KindTreeMarkStepHook{[](recfile::TRecordFile*) {}};

namespace {

constexpr int kOpenFailedHalt = 501;
constexpr std::string_view kDbfDate = "rrrrmmdd";

const TKindTreeRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TKindTreeRecord*>(p); }
TKindTreeRecord& Rec(uint8_t* p) { return *reinterpret_cast<TKindTreeRecord*>(p); }

// Code texts take at most 15 characters; beyond its end a text counts as
// code 0 in the comparisons.
char CodeAt(std::string_view s, size_t i) { return i < s.size() && i < kTreeCodeWidth ? s[i] : '\0'; }

void MarkCounter(bool marked) {
  TKindTreeState& s = KindTree();
  s.MarkCount += marked ? 1 : -1;
  KindTreeMarkStepHook(s.File);
}
void ResetMarkCounter() { KindTree().MarkCount = 0; }

void PrintTreeHeader() {
  const recfile::TRecordFile* f = KindTree().File;
  common::PrintPageHeaderWide(f != nullptr ? f->Description : std::string(), "", "");
}
bool PrintTreeLine(recfile::TRecordFile*, const uint8_t* record) {
  common::WriteReportLine(KindTreeRowText(Rec(record)));
  return true;
}

}  // namespace

TKindTreeState& KindTree() {
  static TKindTreeState s;
  return s;
}

// Indexed by the kind number itself. The kinds run from 1 to 4, which is why there are five places
// and place 0 belongs to no kind.
std::array<TTreeHostHook, 5>& TreeHostHooks() {
  static std::array<TTreeHostHook, 5> hooks;
  return hooks;
}

// The link keeps the address of the host's file pointer, not the file, so it follows a host file
// that is opened or replaced later. That pointer must outlive the link. A link already held in the
// argument is destroyed.
bool MakeTreeHostLink(PTreeHostLink& link, recfile::PRecordFile* hostFile, uint16_t keyIndex, uint16_t recordLength,
                      std::function<void(int, uint8_t*, std::string&)> accessor, std::function<void()> open,
                      std::function<void()> close) {
  link = std::make_unique<TTreeHostLink>();
  link->hostFile = hostFile;
  link->keyIndex = keyIndex;
  link->recordLength = recordLength;
  link->accessor = std::move(accessor);
  link->open = std::move(open);
  link->close = std::move(close);
  return true;
}

// ---- Names and masks --------------------------------------------------------------

namespace {
struct TKindNames {
  std::string_view file, singular, plural;
};
// The order of the rows is the numbering of the kinds, so a row must not be moved. A number
// outside 1 to 4 gives null, which the functions below turn into an empty text.
const TKindNames* NamesOf(uint8_t kind) {
  static const TKindNames kNames[4] = {
      {"SK_DRUHY", "skladové položky"_kam, "skladových položek"_kam},
      {"SK_KATEG", "kategorie zbozi", "kategorie zbozi"},
      {"DR_UCETX", "účtu (SuAu)"_kam, "účtů (SuAu)"_kam},
      {"DR_PARTN", "obchodního partnera"_kam, "obchodních partnerů"_kam},
  };
  return kind >= 1 && kind <= 4 ? &kNames[kind - 1] : nullptr;
}
}  // namespace

std::string TreeFileName(uint8_t kind) { return NamesOf(kind) ? std::string(NamesOf(kind)->file) : std::string(); }
std::string TreeKindName(uint8_t kind) { return NamesOf(kind) ? std::string(NamesOf(kind)->singular) : std::string(); }
std::string TreeKindPluralName(uint8_t kind) {
  return NamesOf(kind) ? std::string(NamesOf(kind)->plural) : std::string();
}
std::string TreeKindTitle(uint8_t kind) {
  return NamesOf(kind) ? Cut("Druh " + TreeKindName(kind), 25) : std::string();
}
std::string TreeKindListTitle(uint8_t kind) {
  return NamesOf(kind) ? Cut("Druhy " + TreeKindPluralName(kind), 25) : std::string();
}

std::string TreeKindMask(uint8_t kind) {
  switch (kind) {
    case tkStockKinds: {
      // The mask of the stock kinds comes from the global settings, and a blank or zero setting
      // falls back to six characters in four groups.
      const std::string m = shell::GlobalSettings().MaskaDruhuSklKarty;
      return common::IsBlankOrZero(m) ? std::string("X.X.X.XXX") : m;
    }
    case tkCategories: return "X.X.X.X.XX";
    case tkPartnerKinds: return "XX.XX";
    default: return "";
  }
}

bool HasHierarchyView(uint8_t kind) {
  // For stock kinds a setting that was never filled in counts as switched on; only a text that is
  // present and does not read as on hides the view.
  if (kind == tkStockKinds)
    return shell::GlobalSwitch("Zasoby_SkladoveKarty", "StromDruhuSklKarty") ||
           shell::GlobalText("Zasoby_SkladoveKarty", "StromDruhuSklKarty").empty();
  return kind == tkCategories;
}

// Counts the characters a code can have without the separators: "X.X.X.XXX" gives 6 and "XX.XX"
// gives 4. An empty mask gives 0.
uint8_t MaskCodeLength(std::string_view mask) {
  uint8_t n = 0;
  for (char c : mask)
    if (c != '.' && c != '-' && c != '|') ++n;
  return n;
}

// Translates the mask into an entry picture: "XX.XX" becomes two "!", the character 1 and two more
// "!". Characters not listed, "|" among them, are dropped, and the result is cut to 30 characters.
std::string MaskToPicture(std::string_view mask) {
  std::string p;
  for (char c : mask) {
    switch (c) {
      case '!':
      case 'X':
      case 'x': p += '!'; break;
      case '9': p += '9'; break;
      case 'A':
      case 'a': p += 'A'; break;
      case '.': p += '\x01'; break;
      case ' ':
      case '(':
      case ')':
      case '-':
      case '[':
      case ']':
      case '\xFE': p += c; break;
      default: break;
    }
  }
  return Cut(p, 30);
}

std::string FormatKindCode(uint8_t kind) { return MaskToPicture(TreeKindMask(kind)); }

// Cuts the picture just behind the n-th code character. For the categories, level 2 gives "!", the
// separator and "!", three picture characters for two of the code. A level of 0, or one beyond the
// last code character, returns the whole picture.
std::string KindCodePictureToLevel(uint8_t kind, int n) {
  const std::string p = FormatKindCode(kind);
  int positions = 0;
  // Only "!", "9" and "A" take a code character; the rest of a picture is
  // literal.
  for (size_t i = 0; i < p.size(); ++i) {
    if ((p[i] == '!' || p[i] == '9' || p[i] == 'A') && ++positions == n) return p.substr(0, i + 1);
  }
  return p;
}

// ---- Code helpers -------------------------------------------------------------------

uint8_t UsedCodeLength(std::string_view code) {
  // The first blank ends the code, so "12" padded to full width has length 2 and an empty text has
  // 0. A code without a blank counts in full, up to 15.
  const size_t blank = code.find(' ');
  if (blank == std::string_view::npos) return uint8_t(std::min(code.size(), kTreeCodeWidth));
  return uint8_t(std::min(blank, kTreeCodeWidth));
}

// A text that has ended differs from one that goes on with blanks: "12" and "12" padded with
// blanks agree for n = 2 but not for n = 3. Callers therefore pass the used length or pad both
// texts the same way.
bool CodePrefixEqual(std::string_view a, std::string_view b, size_t n) {
  n = std::min(n, kTreeCodeWidth);
  for (size_t i = 0; i < n; ++i)
    if (CodeAt(a, i) != CodeAt(b, i)) return false;
  return true;
}

// The result has full width, so it can be used directly as a key: "12345" cut to 2 gives "12" and
// thirteen blanks.
std::string AncestorCode(std::string_view code, size_t n) {
  return Pad(code.substr(0, std::min(n, kTreeCodeWidth)), kTreeCodeWidth);
}

// The limits and the value are cut to n characters and compared in capitals, by character codes.
// With n = 2, "1234" lies between "10" and "19". With n = 4 it is still inside, but "1999" is not,
// because a longer text sorts behind its own beginning "19".
char KindCodeInRange(std::string_view low, std::string_view value, std::string_view high, size_t n) {
  auto part = [n](std::string_view s) {
    std::string r(s.substr(0, std::min({n, kTreeCodeWidth, s.size()})));
    for (char& c : r) c = common::KamUpCase(c);
    return r;
  };
  const std::string l = part(low), v = part(value), h = part(high);
  return l <= v && v <= h ? 'A' : 'N';
}

// Cut to the same length as SignificantKindCode, so the heading is as wide as the codes below it;
// with two code characters only "DR" is left.
std::string KindCodeHeading() { return Cut(Pad("DRUH", kTreeCodeWidth), KindTree().TreeCodeLength); }

std::string SignificantKindCode(std::string_view code) { return Cut(code, KindTree().TreeCodeLength); }

bool IsLeafNode(std::string_view code) {
  const uint8_t n = UsedCodeLength(code);
  // A code of full width has no room for a longer one, so it needs no search. With the tree
  // closed, a node also counts as a leaf.
  if (n >= kTreeCodeWidth) return true;
  recfile::TRecordFile* f = KindTree().File;
  if (!IsKindTreeOpen()) return true;
  std::string key = Pad(code, kTreeCodeWidth);
  int32_t number = 0;
  bool leaf = true;
  if (recfile::SearchKeyAtLeast(f, key, number, kTreeAllNodesIndex)) {
    // In key order the descendants follow directly behind their node, so one neighbour decides.
    // For "12" a next key "121" means it has children, while "13" means it has none. If the node
    // itself is not stored, the key found first is already that neighbour. If there is no further
    // key, the node stays a leaf.
    if (key == Pad(code, kTreeCodeWidth) ? recfile::NextKeyEntry(f, key, number, kTreeAllNodesIndex) : true)
      leaf = !(CodePrefixEqual(key, code, n) && UsedCodeLength(key) > n);
  }
  // Running past the end of the index is normal here, so the status is cleared and not left for
  // the next operation to find.
  recfile::ResetEngineStatus();
  return leaf;
}

// ---- Records and the file --------------------------------------------------------

void NormalizeKindTreeRecord(TKindTreeRecord& r) {
  r.Code = NormalizeTreeCode(r.Code.view());
  r.Description = Pad(r.Description.view(), 100);
  r.Image = Pad(r.Image.view(), 20);
  for (TStr<30>& t : r.WebText) t = Pad(t.view(), 30);
  // Zero means not yet set: a new record gets the present date and time, and one that already has
  // them keeps them.
  if (r.DateAdded == 0) r.DateAdded = common::TodayDate();
  if (r.TimeAdded == 0) r.TimeAdded = common::CurrentTime();
}

bool ConvertOldKindTreeRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  // A deleted slot yields no record; the false tells the conversion to pass over it.
  if (IsDeletedSlot(oldImage)) return false;
  TKindTreeRecord& r = Rec(newImage);
  if (length == kKindTreeOldRecordLength) {
    // The new image is cleared first, so the fields the old record did not have start at zero. The
    // two images must be separate buffers, or this would wipe the source before it is read.
    std::memset(newImage, 0, kKindTreeRecordLength);
    r.Hierarchy = oldImage[4];
    r.Selected = oldImage[82];
    const auto text = [oldImage](size_t at, size_t capacity) {
      // An old text is a length byte followed by its characters. The length is limited to the
      // field's capacity, so a damaged byte cannot pull in the fields behind it.
      const size_t n = std::min<size_t>(oldImage[at], capacity);
      return std::string(reinterpret_cast<const char*>(oldImage) + at + 1, n);
    };
    // The code has its length at offset 5 and its text at 6 to 20; the description has its length
    // at 21 and its text at 22 to 81, right before the selection byte at 82.
    r.Code = text(5, 15);
    r.Description = text(21, 60);
    // The length goes in as that of the old record and comes out as that of the new one.
    length = kKindTreeRecordLength;
  } else if (!CopyListRecord(oldImage, newImage, length, kKindTreeRecordLength)) {
    return false;
  }
  NormalizeKindTreeRecord(r);
  return true;
}

// The key lengths have to agree with what BuildKindTreeKey produces: 15 for a code, 40 for the
// description and 4 for the web identifier.
void DescribeKindTreeKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {15, 0, 1, 0};
  for (int k = 2; k <= 17; ++k) keys[k] = {15, 0, 0, 0};
  keys[18] = {40, 1, 0, 0};
  keys[19] = {4, 0, 0, 0};
}

void BuildKindTreeKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TKindTreeRecord& r = Rec(record);
  const std::string code = Pad(r.Code.view(), kTreeCodeWidth);
  const int used = UsedCodeLength(code);
  result.clear();
  if (keyNumber == 1) result = code;
  else if (keyNumber >= 2 && keyNumber <= 16) {
    // Index k takes the codes shorter than k characters and so shows the tree down to level k - 1.
    // The code "12" is in indexes 3 to 16 but not in 2, and index 16 takes all codes, since none
    // is longer than 15. For the others the key stays empty.
    if (used < keyNumber) result = code;
  } else if (keyNumber == 17) {
    // The top-level nodes are always included here; deeper ones only when their Hierarchy is set.
    if (r.Hierarchy != 0 || used < 2) result = code;
  } else if (keyNumber == 18) {
    // Only the first 40 characters are sorted, so descriptions that differ further on get the same
    // key.
    result = common::MakeSortKey(r.Description.view().substr(0, 40));
  } else if (keyNumber == 19) {
    if (r.WebId > 0) result = recfile::LongKey(r.WebId);
  }
}

// Title and path are taken from the current kind at this moment, so changing the kind later has no
// effect on a file already set up.
void SetupKindTreeFile(recfile::PRecordFile& file) {
  const uint8_t kind = KindTree().CurrentTreeKind;
  TCodeListSetup c;
  c.title = TreeKindListTitle(kind);
  c.fileName = shell::GetWorkingFolder() + TreeFileName(kind);
  c.initialOrder = uint16_t(LevelToIndex(KindTree().TreeCodeLength));
  c.keyCount = kKindTreeKeyCount;
  c.recordLength = kKindTreeRecordLength;
  c.keyBuilder = BuildKindTreeKey;
  c.describeKeys = DescribeKindTreeKeys;
  c.markCounter = MarkCounter;
  c.markCounterReset = ResetMarkCounter;
  c.printHeader = PrintTreeHeader;
  c.printLine = PrintTreeLine;
  c.convert = ConvertOldKindTreeRecord;
  c.dbfImport = ImportKindTreeDbf;
  c.dbfExport = ExportKindTreeDbf;
  SetupCodeListFile(file, c);
  // The text export stands on F12 of the browse menu.
  file->Procedure51 = ExportKindTreeText;
  file->Caption51 = std::string("Export v textovém tvaru"_kam);
}

bool IsKindTreeOpen() {
  const TKindTreeState& s = KindTree();
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

// A missing kind or a file that cannot be opened ends the program with code 501, so callers need
// not check a result. An open tree is left as it is, and to change to another kind it has to be
// closed first.
void OpenKindTree() {
  TKindTreeState& s = KindTree();
  if (s.CurrentTreeKind == tkNone || s.CurrentTreeKind > tkPartnerKinds) {
    WarningHook(std::string("Není definován druh číselníku ..."_kam));
    Halt(kOpenFailedHalt);
  }
  if (IsKindTreeOpen()) return;
  // A file object left over from an earlier, closed tree is released before a new one is set up in
  // the same pointer.
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TKindTreeRecord{};
  s.Saved = TKindTreeRecord{};
  SetupKindTreeFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
  if (IndexToLevel(s.File->CurrentKey) > s.TreeCodeLength)
    s.File->CurrentKey = uint16_t(LevelToIndex(s.TreeCodeLength));
  // The account kinds have no mask here and would get length 0, so they keep the length already in
  // the state.
  if (s.CurrentTreeKind != tkAccountKinds) s.TreeCodeLength = MaskCodeLength(TreeKindMask(s.CurrentTreeKind));
}

void CloseKindTree() {
  // May be called when nothing is open: the file is closed and released only if it exists. The
  // next open needs its kind set again.
  TKindTreeState& s = KindTree();
  if (s.File != nullptr) {
    if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
    recfile::DisposeRecordFile(s.File);
  }
  s.Record = TKindTreeRecord{};
  s.Saved = TKindTreeRecord{};
  s.CurrentTreeKind = tkNone;
}

// ---- Exchanges --------------------------------------------------------------------

std::string KindTreeDbfName(uint8_t kind) { return TreeFileName(kind) + ".DBF"; }

// The names must be the same in WriteKindTreeToDbf and ReadKindTreeFromDbf, which look the fields
// up by name. The text widths match those NormalizeKindTreeRecord pads to.
void DefineKindTreeDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("DRUH", 'C', 15, 0);
  dbf.DbfAddField("POPIS", 'C', 100, 0);
  dbf.DbfAddField("VYBER", 'L', 1, 0);
  dbf.DbfAddField("W_SHOPXKAT", 'L', 1, 0);
  dbf.DbfAddField("W_IDENTKAT", 'N', 4, 0);
  dbf.DbfAddField("W_VLASTKAT", 'N', 4, 0);
  dbf.DbfAddField("W_TRIDEKAT", 'N', 3, 0);
  dbf.DbfAddField("W_DATNPKAT", 'D', 8, 0);
  dbf.DbfAddField("W_CASNPKAT", 'N', 5, 0);
  dbf.DbfAddField("W_DATOPKAT", 'D', 8, 0);
  dbf.DbfAddField("W_CASOPKAT", 'N', 5, 0);
  dbf.DbfAddField("W_OBRAZKAT", 'C', 20, 0);
  dbf.DbfAddField("W_POPISKA1", 'C', 30, 0);
  dbf.DbfAddField("W_POPISKA2", 'C', 30, 0);
  dbf.DbfAddField("W_POPISKA3", 'C', 30, 0);
}

namespace {
std::string Number(int32_t v, int width) { return common::RightAlignNumber(std::to_string(v), width); }
int32_t ReadNumber(exchange::TDbfFile& dbf, std::string_view name) {
  return common::TextToLongInt(common::TrimText(dbf.DbfGetFieldText(name)));
}
// Day 0 is written as eight blanks, the width of the date field, and ReadDbfDate turns them back
// into 0.
std::string DbfDate(int32_t day) { return day == 0 ? std::string(8, ' ') : common::DateToText(kDbfDate, day); }
int32_t ReadDbfDate(exchange::TDbfFile& dbf, std::string_view name) {
  const std::string t = common::TrimText(dbf.DbfGetFieldText(name));
  // A negative result of the conversion also becomes 0, so it counts as no date.
  return t.empty() ? 0 : std::max<int32_t>(0, common::TextToDate(kDbfDate, t));
}
}  // namespace

void WriteKindTreeToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TKindTreeRecord& r = Rec(record);
  dbf.DbfSetFieldText("DRUH", r.Code.view());
  dbf.DbfSetFieldText("POPIS", r.Description.view());
  dbf.DbfSetFieldText("VYBER", r.Selected != 0 ? "T" : "F");
  dbf.DbfSetFieldText("W_SHOPXKAT", r.OnWeb != 0 ? "T" : "F");
  dbf.DbfSetFieldText("W_IDENTKAT", Number(r.WebId, 4));
  dbf.DbfSetFieldText("W_VLASTKAT", Number(r.WebParentId, 4));
  dbf.DbfSetFieldText("W_TRIDEKAT", Number(r.WebSortOrder, 3));
  dbf.DbfSetFieldText("W_DATNPKAT", DbfDate(r.DateAdded));
  dbf.DbfSetFieldText("W_CASNPKAT", Number(r.TimeAdded, 5));
  dbf.DbfSetFieldText("W_DATOPKAT", DbfDate(r.DateChanged));
  dbf.DbfSetFieldText("W_CASOPKAT", Number(r.TimeChanged, 5));
  dbf.DbfSetFieldText("W_OBRAZKAT", r.Image.view());
  dbf.DbfSetFieldText("W_POPISKA1", r.WebText[0].view());
  dbf.DbfSetFieldText("W_POPISKA2", r.WebText[1].view());
  dbf.DbfSetFieldText("W_POPISKA3", r.WebText[2].view());
}

// Gaps are not filled: with 1, 2 and 7 in use the next identifier is 8. A closed tree or an empty
// index gives 1.
int32_t NextWebId() {
  recfile::TRecordFile* f = KindTree().File;
  int32_t highest = 0;
  if (IsKindTreeOpen() && recfile::KeyCount(f, kTreeWebIdIndex) > 0) {
    // The last key of the identifier index holds the highest identifier.
    std::string key(4, '\xFF');
    int32_t number = 0;
    if (recfile::SearchKeyOrLast(f, key, number, kTreeWebIdIndex)) {
      TKindTreeRecord r{};
      if (recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), number)) highest = r.WebId;
    }
    recfile::ResetEngineStatus();
  }
  return highest + 1;
}

void ReadKindTreeFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  TKindTreeRecord& r = Rec(record);
  r.Code = Cut(dbf.DbfGetFieldText("DRUH"), 15);
  r.Description = Cut(dbf.DbfGetFieldText("POPIS"), 100);
  // Only "T" counts as selected; a blank or any other letter reads as not selected.
  r.Selected = common::TrimText(dbf.DbfGetFieldText("VYBER")) == "T" ? 1 : 0;
  r.OnWeb = common::TrimText(dbf.DbfGetFieldText("W_SHOPXKAT")) == "T" ? 1 : 0;
  r.WebId = ReadNumber(dbf, "W_IDENTKAT");
  r.WebParentId = ReadNumber(dbf, "W_VLASTKAT");
  r.WebSortOrder = ReadNumber(dbf, "W_TRIDEKAT");
  r.DateAdded = ReadDbfDate(dbf, "W_DATNPKAT");
  r.TimeAdded = ReadNumber(dbf, "W_CASNPKAT");
  r.DateChanged = ReadDbfDate(dbf, "W_DATOPKAT");
  r.TimeChanged = ReadNumber(dbf, "W_CASOPKAT");
  r.Image = Cut(dbf.DbfGetFieldText("W_OBRAZKAT"), 20);
  r.WebText[0] = Cut(dbf.DbfGetFieldText("W_POPISKA1"), 30);
  r.WebText[1] = Cut(dbf.DbfGetFieldText("W_POPISKA2"), 30);
  r.WebText[2] = Cut(dbf.DbfGetFieldText("W_POPISKA3"), 30);
  // Has to come before the check below, which compares the code with that of a stored record and
  // would miss an equal code in another form.
  NormalizeKindTreeRecord(r);
  // An identifier stays when it is free or when the record with the same
  // code holds it (the tree's own export read back). A category shown on
  // the web without one, and any record whose identifier another node
  // holds (the identifier index admits each only once), gets the next one.
  recfile::TRecordFile* f = KindTree().File;
  bool taken = false;
  int32_t number = 0;
  if (r.WebId > 0 && IsKindTreeOpen() && recfile::FindKeyExact(f, recfile::LongKey(r.WebId), number, kTreeWebIdIndex)) {
    TKindTreeRecord holder{};
    // If the holder cannot be read, the identifier counts as taken. For example, a record "12"
    // arriving with identifier 7 while "13" holds it gets 10 when the highest is 9.
    taken = !(recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&holder), number) && holder.Code == r.Code);
  }
  recfile::ResetEngineStatus();
  if (taken || (r.OnWeb != 0 && r.WebId <= 0)) r.WebId = NextWebId();
}

void ImportKindTreeDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, KindTreeDbfName(KindTree().CurrentTreeKind), "druhu", std::string(15, '!'),
                          ReadKindTreeFromDbf, DefineKindTreeDbfFields);
}

void ExportKindTreeDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, KindTreeDbfName(KindTree().CurrentTreeKind), "druhu", std::string(15, '!'),
                        DefineKindTreeDbfFields, WriteKindTreeToDbf);
}

void ExportKindTreeText(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  TTextExchangeRun run;
  if (!AskTextExchange(file, "druhu", std::string(15, 'X'), true, run, file->Description + "-Txt",
                       std::string(15, '\xFE')))
    return;
  // Each line is 116 characters: 15 of the code, a blank and 100 of the description. The callback
  // also hands back the code as the record's key.
  WriteListAsText(file, run, [](const uint8_t* record, std::string& key) {
    key = Rec(record).Code.str();
    return Pad(Rec(record).Code.view(), 15) + " " + Pad(Rec(record).Description.view(), 100);
  });
}

// No host files are linked for the stock kinds and the goods categories: a recoded or deleted node
// corrects its descendants in the tree only.
const TStandInNote kTreeHostHooksStandIn{TStandIn{"TreeHostHooks()", "stock"}, [] {
                                           // The test reads the hooks each time it is called, so
                                           // it turns false once both kinds have one.
                                           return !TreeHostHooks()[tkStockKinds] || !TreeHostHooks()[tkCategories];
                                         }};

}  // namespace orb::codelists
