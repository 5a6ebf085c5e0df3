// The kind and category trees: four code lists whose codes form a
// hierarchy (every proper prefix of a code names an ancestor), sharing one
// record layout, one set of routines and one open slot chosen by
// CurrentTreeKind: 1 stock item kinds (SK_DRUHY), 2 goods categories of the
// web shop (SK_KATEG), 3 account kinds (DR_UCETX), 4 partner kinds
// (DR_PARTN). A node's level is the length of its code; index k (2..16)
// holds the nodes of at most k-1 characters, index 17 the hierarchy view
// (level 1 and every node whose hierarchy flag is set), 18 the description,
// 19 the web identifier.
//
// The host files whose records carry a kind code of a tree (stock items,
// customers) are reached through TreeHostHooks, which their modules store.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/pstring.h"
#include "recfile/record_file.h"
#include "codelists/core/normalisers.h"
#include "records/codelists/kind_tree.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

// ---- The host files of the child correction ----------------------------------
// What the correction needs of a host file: its control record (null inside
// while the host file is closed), the index whose keys begin with the
// 15-character kind code, the record length, the accessor of the record's
// kind field (direction 1 writes code into the record, 0 reads it) and the
// host's open and close routines.
struct TTreeHostLink {
  recfile::PRecordFile* hostFile = nullptr;
  uint16_t keyIndex = 0;
  uint16_t recordLength = 0;
  uint16_t accessCommand = 0;  // the host list's command; changes need full rights (0: anybody)
  std::function<void(int direction, uint8_t* record, std::string& code)> accessor;
  std::function<void()> open, close;
};
using PTreeHostLink = std::unique_ptr<TTreeHostLink>;
bool MakeTreeHostLink(PTreeHostLink& link, recfile::PRecordFile* hostFile, uint16_t keyIndex, uint16_t recordLength,
                      std::function<void(int, uint8_t*, std::string&)> accessor, std::function<void()> open,
                      std::function<void()> close);
// One hook per tree kind (index 1..4), stored by the host modules: stock
// (kinds 1 and 2), partners (kind 4). An empty hook: no host correction.
using TTreeHostHook = std::function<bool(PTreeHostLink& link)>;
std::array<TTreeHostHook, 5>& TreeHostHooks();

// ---- The program-wide state of the open tree -------------------------------
struct TKindTreeState {
  uint8_t CurrentTreeKind = tkNone;
  recfile::PRecordFile File = nullptr;
  TKindTreeRecord Record{};  // the browse's and the form's record
  TKindTreeRecord Saved{};   // the image before editing
  uint8_t TreeCodeLength = 1;
  std::string OldCode, NewCode;  // the last change, for the child correction
  int32_t MarkCount = 0;
  // The child correction's switches: recode and delete descendants in the
  // tree, recode and reset the kinds in the host file.
  bool RecodeTree = true, DeleteTree = true, RecodeHost = true, ResetHost = true;
  bool SwitchesLoaded = false;
  uint8_t LookupMode = 0;  // 255 while ValidateKindCode runs
};
TKindTreeState& KindTree();

// ---- Names and masks ------------------------------------------------------------
std::string TreeFileName(uint8_t kind);
std::string TreeKindName(uint8_t kind);
std::string TreeKindPluralName(uint8_t kind);
std::string TreeKindTitle(uint8_t kind);      // "Druh " + singular, at most 25
std::string TreeKindListTitle(uint8_t kind);  // "Druhy " + plural, at most 25
std::string TreeKindMask(uint8_t kind);       // "" for kind 3
bool HasHierarchyView(uint8_t kind);
// The mask's code positions (characters other than ".", "-" and "|").
uint8_t MaskCodeLength(std::string_view mask);
// The entry picture of a mask / of a kind.
std::string MaskToPicture(std::string_view mask);
std::string FormatKindCode(uint8_t kind);
std::string KindCodePictureToLevel(uint8_t kind, int n);

// ---- Code helpers ---------------------------------------------------------------
uint8_t UsedCodeLength(std::string_view code);
bool CodePrefixEqual(std::string_view a, std::string_view b, size_t n);
std::string AncestorCode(std::string_view code, size_t n);
char KindCodeInRange(std::string_view low, std::string_view value, std::string_view high, size_t n);
std::string KindCodeHeading();
std::string SignificantKindCode(std::string_view code);
bool IsLeafNode(std::string_view code);
inline int LevelToIndex(int n) { return n >= 1 && n <= 15 ? n + 1 : 0; }
inline int IndexToLevel(int k) { return k >= 2 && k <= 16 ? k - 1 : 0; }

// ---- Records and the file -------------------------------------------------------
void NormalizeKindTreeRecord(TKindTreeRecord& r);
bool ConvertOldKindTreeRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void DescribeKindTreeKeys(recfile::TKeyDescriptors& keys);
void BuildKindTreeKey(std::string& result, const uint8_t* record, int keyNumber);
void SetupKindTreeFile(recfile::PRecordFile& file);
// Opens the tree of CurrentTreeKind (none selected or not opened: run-time
// error 501) and computes its TreeCodeLength.
void OpenKindTree();
void CloseKindTree();
bool IsKindTreeOpen();

// ---- Exchanges ------------------------------------------------------------------
std::string KindTreeDbfName(uint8_t kind);
void DefineKindTreeDbfFields(exchange::TDbfFile& dbf);
void WriteKindTreeToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ReadKindTreeFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void ImportKindTreeDbf(recfile::TRecordFile* file);
void ExportKindTreeDbf(recfile::TRecordFile* file);
void ExportKindTreeText(recfile::TRecordFile* file);
// One more than the highest web identifier (1 when none is given).
int32_t NextWebId();

// ---- Rows (kind_tree_rows.cc) ------------------------------------------------------
// The entry after `code` in an index of the open tree: the entry found for it
// when that is another code, else the one after it; false when there is none.
bool KindTreeEntryAfter(int index, std::string_view code, std::string& key);
std::string KindTreeRowText(const TKindTreeRecord& r);
std::string KindTreeColumnHeading();
std::string OutlineLine(const TKindTreeRecord& r);
std::string SelectedCountText(int32_t count);

// ---- The child correction's computation --------------------------------------
// The host link of the open tree's kind (null: no hook or no link).
PTreeHostLink HostLinkOfCurrentTree();
// The correction itself, without the dialog (mode 1 or 2, the old and new
// codes of the state, the switches of the state); the host file is changed
// only when hostAllowed grants it.
void RunChildCorrection(int mode, const std::function<bool(const TTreeHostLink&)>& hostAllowed);

// Called after each mark or unmark of the tree's browse with the tree's file
// (the browse stores its frame redraw here; nothing by default).
extern THook<void(recfile::TRecordFile*)> KindTreeMarkStepHook;

}  // namespace orb::codelists
