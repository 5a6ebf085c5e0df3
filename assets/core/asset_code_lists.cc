/*
 * Gives the asset module one shared state per code list: the open record file, a current and a
 * saved record buffer, and a mark count. Set-up gathers the title, file name, key procedures and
 * exchange procedures for a list id, and opening sizes the buffers and opens the file. Lookups
 * write the key fields into the current buffer, read by key and take the answer from that same
 * buffer, so a lookup replaces whatever record the list held before. Lookups do not open a list
 * themselves; on a closed list they return a default. Text and DBF exchange for the
 * classification, and DBF exchange for the land register, convert through the same record
 * structures.
 */
#include "assets/core/asset_code_lists.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "assets/core/annual_depreciation.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/table_passes.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/assets/asset_movements.h"
#include "records/codelists/code_list.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"

namespace orb::assets {

using codelists::Cut;
using codelists::Pad;

namespace {

constexpr size_t kListCount = size_t(TAssetListId::Count);
constexpr int kListOpenHalt = 1;
// The land register and the annual archive end the program with 501.
constexpr int kRegisterOpenHalt = 501;
// Longer lines are cut here before any column is taken, so a field that runs past column 255 loses
// its tail.
constexpr size_t kSkpLineLimit = 255;

size_t Index(TAssetListId id) { return size_t(id); }

// The position of a row is the numeric value of its TAssetListId, and the key procedure tables
// below use the same positions. Moving a row gives a list another list's layout, title and access
// command.
const std::array<TSimpleListInfo, 6>& SimpleLists() {
  static const std::array<TSimpleListInfo, 6> lists{{
      {kLocationLayout, "Umístění majetku"_kam, 236, "Neumístěno"_kam},
      {kAcquisitionLayout, "Způsob nabytí"_kam, 237, "Neurčeno"_kam},
      {kDisposalLayout, "Důvody vyřazení"_kam, 238, "Neurčeno"_kam},
      {kLocation1Layout, " Umístění 1 "_kam, 279, "Neumístěno"_kam},
      {kLocation2Layout, " Umístění 2 "_kam, 280, "Neumístěno"_kam},
      {kSmallAssetKindLayout, " Druhy drobného majetku "_kam, 276, "Bez druhu"_kam},
  }};
  return lists;
}

// A list with its own record structure needs a case here. Without one it falls to the default,
// which takes the record length of one of the six simple layouts.
uint16_t RecordLength(TAssetListId id) {
  switch (id) {
    case TAssetListId::TaxGroups: return kTaxGroupRecordLength;
    case TAssetListId::Plans: return kPlanRecordLength;
    case TAssetListId::Classification: return kClassificationRecordLength;
    case TAssetListId::LandRegister: return kLandParcelRecordLength;
    case TAssetListId::AnnualArchive: return kAnnualDepreciationLength;
    case TAssetListId::MovementKinds: return kMovementKindLength;
    case TAssetListId::PostingRules: return kPostingRuleLength;
    default: return SimpleListInfo(id).layout.recordLength;
  }
}

// The key procedures of the six lists of a code and a name, one per layout.
template <size_t I>
void SimpleKey(std::string& result, const uint8_t* record, int keyNumber) {
  // The key procedure signature has no room for a list id, so the layout is chosen at compile time
  // by the template index.
  BuildCodeListKey(SimpleLists()[I].layout, result, record, keyNumber);
}
template <size_t I>
void SimpleKeys(recfile::TKeyDescriptors& keys) {
  DescribeCodeListKeys(SimpleLists()[I].layout, keys);
}
// Entry i must be instantiated with i, because set-up picks the procedure by the list's index.
constexpr recfile::TKeyBuilderProc kSimpleKey[6] = {SimpleKey<0>, SimpleKey<1>, SimpleKey<2>,
                                                    SimpleKey<3>, SimpleKey<4>, SimpleKey<5>};
constexpr recfile::TDescribeKeysProc kSimpleKeys[6] = {SimpleKeys<0>, SimpleKeys<1>, SimpleKeys<2>,
                                                       SimpleKeys<3>, SimpleKeys<4>, SimpleKeys<5>};

// Takes the name without an extension and looks at the .DAT file only. The DOS error is dropped,
// so callers see just yes or no.
bool DataFileExists(const std::string& name) {
  platform::TDosError err{};
  return platform::FileExists(name + ".DAT", err);
}

// Reads the current buffer by key 1; a miss resets the engine status.
bool ReadCurrentByMainKey(TAssetListState& s) {
  // The key is taken from the fields already in the buffer, and a found record lands in that same
  // buffer. Callers must fill the key fields first and read the result before the next lookup on
  // this list.
  if (recfile::ReadRecordByMainKey(s.File, s.Current())) return true;
  recfile::ResetEngineStatus();
  return false;
}

}  // namespace

// The states live until the program ends, so the reference stays valid. All callers of one list
// share its buffers and its file.
TAssetListState& AssetList(TAssetListId id) {
  static std::array<TAssetListState, kListCount> lists;
  return lists[Index(id)];
}

// Set-up copies these procedures into the file's description, so they have to be filled in before
// the list is opened. A later change takes effect at the next set-up.
TAssetListProcs& AssetListProcs(TAssetListId id) {
  static std::array<TAssetListProcs, kListCount> procs;
  return procs[Index(id)];
}

bool IsSimpleList(TAssetListId id) { return Index(id) < SimpleLists().size(); }
// The remainder keeps the subscript in range but does not make the answer meaningful: index 6
// would give row 0. Check IsSimpleList first when the id may be another list.
const TSimpleListInfo& SimpleListInfo(TAssetListId id) { return SimpleLists()[Index(id) % SimpleLists().size()]; }

// Knows only the codes 13, 14 and 16. Any other code gives an empty name, without even the folder.
std::string SmallAssetFileName(int code) {
  const char* base = code == 13 ? "DM_UMIS1" : code == 14 ? "DM_UMIS2" : code == 16 ? "DM_TYP" : nullptr;
  return base == nullptr ? std::string() : shell::GetSmallAssetExchangeFolder() + base;
}

void SetUpAssetListFile(TAssetListId id, recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  // These defaults, two keys with the second as the initial order, suit the six simple lists. The
  // cases below override them where a list differs.
  c.recordLength = RecordLength(id);
  c.keyCount = 2;
  c.initialOrder = 2;
  switch (id) {
    case TAssetListId::Locations: c.fileName = AssetFileName(18); break;
    case TAssetListId::Acquisition: c.fileName = AssetFileName(19); break;
    case TAssetListId::Disposal: c.fileName = AssetFileName(20); break;
    case TAssetListId::Location1: c.fileName = SmallAssetFileName(13); break;
    case TAssetListId::Location2: c.fileName = SmallAssetFileName(14); break;
    case TAssetListId::Kinds: c.fileName = SmallAssetFileName(16); break;
    case TAssetListId::TaxGroups:
      c.title = std::string("Odpisové skupiny"_kam);
      c.fileName = AssetFileName(22);
      c.keyCount = 1;
      c.initialOrder = 1;
      c.keyBuilder = BuildTaxGroupKey;
      c.describeKeys = DescribeTaxGroupKeys;
      c.convert = ConvertTaxDepreciationGroup;
      c.accessCommand = 235;
      break;
    case TAssetListId::Plans:
      c.title = std::string("Účetní odpisový plán"_kam);
      c.fileName = AssetFileName(17);
      c.keyBuilder = BuildPlanKey;
      c.describeKeys = DescribePlanKeys;
      c.accessCommand = 239;
      break;
    case TAssetListId::Classification:
      c.title = std::string(" Klasifikace produktů "_kam);
      c.fileName = AssetFileName(15);
      c.keyCount = 6;
      c.initialOrder = 1;
      c.keyBuilder = BuildClassificationKey;
      c.describeKeys = DescribeClassificationKeys;
      c.convert = ConvertClassification;
      c.accessCommand = 232;
      break;
    case TAssetListId::LandRegister:
      c.title = std::string("Evidence pozemků"_kam);
      c.fileName = AssetFileName(32);
      c.keyCount = 1;
      c.initialOrder = 1;
      c.keyBuilder = BuildLandParcelKey;
      c.describeKeys = DescribeLandParcelKeys;
      c.convert = ConvertLandParcel;
      break;
    case TAssetListId::AnnualArchive:
      c.title = std::string("Roční odpisy"_kam);
      c.fileName = AssetFileName(26);
      c.initialOrder = 1;
      c.keyBuilder = BuildAnnualDepreciationKey;
      c.describeKeys = DescribeAnnualDepreciationKeys;
      c.convert = ConvertAnnualDepreciation;
      c.accessCommand = kAnnualDepreciationCommand;
      break;
    case TAssetListId::MovementKinds:
      c.title = std::string("Druhy pohybu"_kam);
      c.fileName = AssetFileName(16);
      c.initialOrder = 1;
      c.keyBuilder = BuildMovementKindKey;
      c.describeKeys = DescribeMovementKindKeys;
      c.convert = ConvertAssetMovementKind;
      c.accessCommand = kMovementKindCommand;
      break;
    case TAssetListId::PostingRules:
      c.title = std::string("Zaúčtování pohybu majetku"_kam);
      c.fileName = AssetPostingFileName();
      c.keyCount = 3;
      c.initialOrder = 1;
      c.keyBuilder = BuildPostingRuleKey;
      c.describeKeys = DescribePostingRuleKeys;
      c.convert = ConvertAssetPostingRule;
      c.accessCommand = kPostingRuleCommand;
      break;
    case TAssetListId::Count: break;
  }
  // The switch gave the simple lists just a file name; the rest comes from their table row and the
  // two key procedure tables.
  if (IsSimpleList(id)) {
    const TSimpleListInfo& info = SimpleListInfo(id);
    c.title = std::string(info.description);
    c.keyBuilder = kSimpleKey[Index(id)];
    c.describeKeys = kSimpleKeys[Index(id)];
    c.accessCommand = info.accessCommand;
  }
  // Procedures registered by other code are taken over here, after the list's own settings and
  // before the built-in exchange procedures are applied.
  const TAssetListProcs& p = AssetListProcs(id);
  c.rowFilter = p.rowFilter;
  c.printHeader = p.printHeader;
  c.printLine = p.printLine;
  c.markCounter = p.mark;
  c.markCounterReset = p.markReset;
  c.dbfImport = p.dbfImport;
  c.dbfExport = p.dbfExport;
  c.f11 = p.f11;
  c.f11Caption = p.f11Caption;
  // For the classification a registered import or export wins and the built-in one only fills a
  // gap. For the land register, posting rules and annual archive the built-in pair replaces
  // whatever was registered.
  if (id == TAssetListId::Classification) {
    if (c.dbfImport == nullptr) c.dbfImport = ImportClassificationDbf;
    if (c.dbfExport == nullptr) c.dbfExport = ExportClassificationDbf;
  } else if (id == TAssetListId::LandRegister) {
    c.dbfImport = ImportLandRegisterDbf;
    c.dbfExport = ExportLandRegisterDbf;
  } else if (id == TAssetListId::PostingRules) {
    c.dbfImport = ImportPostingRulesDbf;
    c.dbfExport = ExportPostingRulesDbf;
  } else if (id == TAssetListId::AnnualArchive) {
    c.dbfImport = ImportAnnualDepreciationDbf;
    c.dbfExport = ExportAnnualDepreciationDbf;
  }
  codelists::SetupCodeListFile(file, c);
}

bool IsAssetListOpen(TAssetListId id) {
  const TAssetListState& s = AssetList(id);
  // A file object may exist without being open, so the pointer alone is not enough; the magic
  // value tells the two states apart.
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

// Makes sure the current year's table exists, trying sources in a fixed order: the table itself,
// last year's table, then the one without a year. False means that none of the three was found or
// that the copy failed.
bool CopyYearlyTableIfMissing(const std::string& current, const std::string& yearless) {
  if (DataFileExists(current)) return true;
  const std::string previousYear = common::SamePeriodPreviousYear(shell::Naming().UcetniObdobi);
  // Only the last two characters of the previous period go into the name, so the period text must
  // have at least two. If the replacement changes nothing, the next line skips this source instead
  // of copying a table onto itself.
  const std::string previous = ReplaceYearSuffix(current, previousYear.substr(previousYear.size() - 2));
  if (previous != current && DataFileExists(previous)) return CopyAssetTablePair(previous, current);
  if (DataFileExists(yearless)) return CopyAssetTablePair(yearless, current);
  return false;
}

void OpenAssetList(TAssetListId id) {
  TAssetListState& s = AssetList(id);
  if (IsAssetListOpen(id)) return;
  // The copy has to come before the open below, so that the open finds last year's contents under
  // the new name.
  if (id == TAssetListId::TaxGroups) CopyYearlyTableIfMissing(AssetFileName(22), AssetFileName(21));
  if (id == TAssetListId::Classification) CopyYearlyTableIfMissing(AssetFileName(15), AssetFileName(14));
  // Both buffers get the exact record length of the list, because lookups overlay the record
  // structures on them. They must be sized before anything calls As or Current.
  s.Record.assign(RecordLength(id), 0);
  s.Saved.assign(RecordLength(id), 0);
  s.MarkCount = 0;
  // A file object left over from a set-up that is no longer open is released before a new one
  // takes its place.
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  SetUpAssetListFile(id, s.File);
  const bool ends501 = id == TAssetListId::LandRegister || id == TAssetListId::AnnualArchive;
  // A failed open ends the program, so callers get no result to test. The exit code depends on the
  // list.
  if (!recfile::OpenRecordFile(s.File)) Halt(ends501 ? kRegisterOpenHalt : kListOpenHalt);
  // The posting rules of a new year's file are offered from the year before.
  if (id == TAssetListId::PostingRules)
    codelists::ImportFromPreviousYear(
        s.File, [](recfile::PRecordFile& f) { SetUpAssetListFile(TAssetListId::PostingRules, f); });
}

void CloseAssetList(TAssetListId id) {
  TAssetListState& s = AssetList(id);
  if (s.File == nullptr) return;
  // A file that was set up but is not open skips the close and is only disposed of. An open one
  // must be closed before its object goes away.
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  s.File = nullptr;
  // Emptying the buffers invalidates references obtained through As. ClearLandParcel relies on the
  // empty buffer to recognise a closed register.
  s.Record.clear();
  s.Saved.clear();
  s.MarkCount = 0;
}

// Meant for the six simple lists, since the layout and default name come from SimpleListInfo. A
// closed list and an unknown code give the same default name.
std::string AssetCodeListName(TAssetListId id, std::string_view code) {
  TAssetListState& s = AssetList(id);
  const TSimpleListInfo& info = SimpleListInfo(id);
  if (!IsAssetListOpen(id)) return std::string(info.defaultName);
  // Clearing first keeps fields of the previously read record from getting into the key. The code
  // is then cut and right-aligned to the layout's width, so callers may pass it unaligned.
  std::fill(s.Record.begin(), s.Record.end(), 0);
  SetCodeListCode(s.Current(), info.layout,
                  common::RightAlignNumber(Cut(code, info.layout.codeWidth), info.layout.codeWidth));
  if (!ReadCurrentByMainKey(s)) return std::string(info.defaultName);
  return CodeListName(s.Current(), info.layout);
}

// Selector 'S' picks the state account and any other character the depreciation account. "000000"
// stands both for a closed list and for an unknown kind, so callers cannot tell them apart.
std::string SmallAssetKindAccount(std::string_view kind, char selector) {
  TAssetListState& s = AssetList(TAssetListId::Kinds);
  if (!IsAssetListOpen(TAssetListId::Kinds)) return "000000";
  std::fill(s.Record.begin(), s.Record.end(), 0);
  auto& k = s.As<TSmallAssetKind>();
  k.Code = common::RightAlignNumber(Cut(kind, 2), 2);
  if (!ReadCurrentByMainKey(s)) return "000000";
  return selector == 'S' ? k.StateAccount.str() : k.DepreciationAccount.str();
}

std::string NextFreeAssetListCode(TAssetListId id) {
  std::string next = "1";
  const uint8_t width = SimpleListInfo(id).layout.codeWidth;
  // The search starts from "1", which is also the answer when the list is closed.
  if (IsAssetListOpen(id)) common::NextFreeNumberText(next, AssetList(id).File);
  return common::RightAlignNumber(Cut(next, width), width);
}

// Only the record's code and name are converted to upper case, so the searched text must already
// be upper case. Blank text trims to nothing and matches each record.
bool CodeListRecordHasText(const uint8_t* record, const TCodeListLayout& l, std::string_view upperText) {
  const std::string wanted = common::TrimText(upperText);
  return common::KamUpCaseText(CodeListCode(record, l)).find(wanted) != std::string::npos ||
         common::KamUpCaseText(CodeListName(record, l)).find(wanted) != std::string::npos;
}

// ---- Tax depreciation groups ----

namespace {
// On success the group stays in the list's current buffer, where the callers below pick up its
// rate or name.
bool ReadTaxGroup(std::string_view groupNumber) {
  TAssetListState& s = AssetList(TAssetListId::TaxGroups);
  if (!IsAssetListOpen(TAssetListId::TaxGroups)) return false;
  std::fill(s.Record.begin(), s.Record.end(), 0);
  s.As<TTaxDepreciationGroup>().Number = TaxGroupNumberKey(groupNumber);
  return ReadCurrentByMainKey(s);
}
}  // namespace

double TaxGroupRate(std::string_view groupNumber, int rateKind) {
  // The range is tested before the read, so a wrong rate kind leaves the current record untouched.
  // A result of 0 can mean a bad kind, a closed list, a missing group or a true zero rate.
  if (rateKind < 0 || rateKind > 5 || !ReadTaxGroup(groupNumber)) return 0;
  return AssetList(TAssetListId::TaxGroups).As<TTaxDepreciationGroup>().Rates[rateKind].ToDouble();
}

std::string TaxDepreciationGroupName(std::string_view groupNumber) {
  if (!ReadTaxGroup(groupNumber)) return Pad("Neodpisuje se", 20);
  return AssetList(TAssetListId::TaxGroups).As<TTaxDepreciationGroup>().Name.str();
}

bool TaxDepreciationGroupExists(std::string_view groupNumber) { return ReadTaxGroup(groupNumber); }

// Builds a four-character group number, two characters for the increase and two for the group.
// Only the group part is trimmed, so a leading space in the increase keeps its place.
std::string TaxGroupNumberOf(std::string_view increase, std::string_view groupPart) {
  return Pad(Cut(increase, 2), 2) + Pad(Cut(common::TrimText(groupPart), 2), 2);
}

double AccountingPlanRate(std::string_view planNumber, uint8_t yearIndex) {
  TAssetListState& s = AssetList(TAssetListId::Plans);
  if (!IsAssetListOpen(TAssetListId::Plans)) return 0;
  std::fill(s.Record.begin(), s.Record.end(), 0);
  auto& p = s.As<TAccountingDepreciationPlan>();
  // Plan numbers are looked up right-aligned to three characters. A missing plan and a closed list
  // both give a rate of 0.
  p.Number = common::RightAlignNumber(Cut(planNumber, 3), 3);
  if (!ReadCurrentByMainKey(s)) return 0;
  return PlanYearRate(p, yearIndex);
}

// ---- Product classification ----

namespace {
// Fills all three codes and lets the key number decide which of them take part in the search.
// Callers may therefore pass values that do not matter for their key.
bool ReadClassification(std::string_view skp, std::string_view czcc, std::string_view os, int key) {
  TAssetListState& s = AssetList(TAssetListId::Classification);
  if (!IsAssetListOpen(TAssetListId::Classification)) return false;
  std::fill(s.Record.begin(), s.Record.end(), 0);
  auto& c = s.As<TProductClassification>();
  c.Skp = SkpNormalForm(Cut(skp, 6));
  c.CzCc = CzCcNormalForm(Cut(czcc, 6));
  c.Os = Cut(os, 2);
  if (recfile::ReadRecordByKey(s.File, s.Current(), key)) return true;
  recfile::ResetEngineStatus();
  return false;
}

// Columns count from 1. A start beyond the end, or column 0, gives empty text, and a slice running
// over the end gives what is left: Slice("ABCDEF", 5, 4) returns "EF".
std::string Slice(std::string_view line, size_t from1, size_t count) {
  if (from1 == 0 || line.size() < from1) return std::string();
  return std::string(line.substr(from1 - 1, count));
}
}  // namespace

std::string ClassificationName(std::string_view skp, std::string_view czcc, std::string_view os, int key) {
  if (!ReadClassification(skp, czcc, os, key)) return std::string("Nezařazeno"_kam);
  return AssetList(TAssetListId::Classification).As<TProductClassification>().Name.str();
}

bool ClassificationExists(std::string_view skp, std::string_view czcc, std::string_view os) {
  return ReadClassification(skp, czcc, os, 1);
}

TProductClassification ParseSkpTextLine(std::string_view line, int layout) {
  line = line.substr(0, std::min(line.size(), kSkpLineLimit));
  TProductClassification c{};
  c.Version = kClassificationVersion;
  if (layout == 1) {
    // The code is put together from three pairs, leaving out the characters between them. With
    // "01" in columns 1-2, "11" in 5-6 and "12" in 8-9 the result is "011112".
    c.Skp = Slice(line, 1, 2) + Slice(line, 5, 2) + Slice(line, 8, 2);
    c.CzCc = Slice(line, 13, 6);
    c.Name = Slice(line, 22, 50);
    // The source has one character, and the added space fills the two-character field.
    c.Os = Slice(line, 84, 1) + " ";
  } else {
    // Any layout number other than 1 is read with these columns.
    c.Skp = Slice(line, 8, 2) + Slice(line, 11, 2) + Slice(line, 14, 2);
    c.CzCc = Slice(line, 17, 6);
    // Asks for 250 characters, but after the cut at 255 only columns 24 to 255 remain, so at most
    // 232 are taken.
    c.Name = Slice(line, 24, 250);
    c.Os = Slice(line, 2, 1) + " ";
  }
  NormalizeClassification(c);
  return c;
}

// Adds only entries whose key 1 is not in the list yet; existing records keep their contents, and
// a repeat within the text finds the one added earlier. The result counts successful additions,
// and is also 0 when the list is closed or the text cannot be opened.
int ImportSkpText(const std::string& fileName, int layout) {
  if (!IsAssetListOpen(TAssetListId::Classification)) return 0;
  std::ifstream in(platform::NativeFileName(fileName), std::ios::binary);
  if (!in) return 0;
  TAssetListState& s = AssetList(TAssetListId::Classification);
  int added = 0;
  std::string line;
  while (std::getline(in, line)) {
    // The stream is binary, so the carriage return of a DOS line ending is still there and would
    // otherwise end up in the last column taken.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const TProductClassification c = ParseSkpTextLine(line, layout);
    std::memcpy(s.Current(), &c, sizeof c);
    if (recfile::ReadRecordByKey(s.File, s.Current(), 1)) continue;
    recfile::ResetEngineStatus();
    // The search above worked in the same buffer, so the parsed record is put back before it is
    // added.
    std::memcpy(s.Current(), &c, sizeof c);
    if (recfile::AddRecordWithKeys(s.File, s.Current())) ++added;
  }
  return added;
}

void DefineClassificationDbfFields(exchange::TDbfFile& dbf) {
  // These field names are repeated as text in the write and read procedures below; a renamed field
  // has to change in all three.
  dbf.DbfAddField("CISSKP", 'C', 6, 0);
  dbf.DbfAddField("NAZSKP", 'C', 250, 0);
  dbf.DbfAddField("OS", 'N', 1, 0);
  dbf.DbfAddField("TYP", 'N', 1, 0);
  dbf.DbfAddField("CISCZCC", 'C', 6, 0);
}

void WriteClassificationToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const auto& c = *reinterpret_cast<const TProductClassification*>(record);
  dbf.DbfSetFieldText("CISSKP", c.Skp.view());
  dbf.DbfSetFieldText("NAZSKP", c.Name.view());
  // The field holds one digit, so only the last one is written: type 12 would go out as "2".
  dbf.DbfSetFieldText("TYP", std::to_string(c.Type % 10));
  dbf.DbfSetFieldText("OS", c.Os.view());
  dbf.DbfSetFieldText("CISCZCC", c.CzCc.view());
}

void ReadClassificationFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& c = *reinterpret_cast<TProductClassification*>(record);
  c.Version = kClassificationVersion;
  c.Skp = Cut(dbf.DbfGetFieldText("CISSKP"), 6);
  c.Name = Cut(dbf.DbfGetFieldText("NAZSKP"), 250);
  c.Os = Cut(common::TrimText(dbf.DbfGetFieldText("OS")), 2);
  // Text that does not start with a number gives type 0.
  c.Type = uint8_t(std::atoi(common::TrimText(dbf.DbfGetFieldText("TYP")).c_str()));
  c.CzCc = Cut(dbf.DbfGetFieldText("CISCZCC"), 6);
  // Imported records get the same normalization as those from the text import, so both sources
  // store their codes in one form.
  NormalizeClassification(c);
}

void ExportClassificationDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "MA_CSKP.DBF", "klasifikace zatřídění"_kam, "000000", DefineClassificationDbfFields,
                        WriteClassificationToDbf);
}

void ImportClassificationDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, "MA_CSKP.DBF", "klasifikace zatřídění"_kam, "000000", ReadClassificationFromDbf,
                          DefineClassificationDbfFields);
}

// ---- Land register ----

namespace {
TAssetListState& Parcels() { return AssetList(TAssetListId::LandRegister); }
// Valid only while the register has its buffer, that is, between OpenAssetList and CloseAssetList.
TLandParcel& CurrentParcel() { return Parcels().As<TLandParcel>(); }
}  // namespace

// The optional number receives the record's reference, which StoreLandParcel needs for an update,
// or 0 when the parcel is not found. With the register closed the function returns early and
// leaves the number as it was.
bool ReadLandParcel(std::string_view inventoryNumber, int32_t* number) {
  TAssetListState& s = Parcels();
  if (!IsAssetListOpen(TAssetListId::LandRegister)) return false;
  std::fill(s.Record.begin(), s.Record.end(), 0);
  CurrentParcel().INVCISEP = common::RightAlignNumber(Cut(inventoryNumber, 8), 8);
  int32_t ref = 0;
  const bool found = recfile::ReadRecordByMainKeyRef(s.File, s.Current(), ref);
  // The status is reset after a hit as well as a miss, so nothing from this lookup carries over to
  // the next file operation.
  recfile::ResetEngineStatus();
  if (number != nullptr) *number = found ? ref : 0;
  return found;
}

void ClearLandParcel() {
  TAssetListState& s = Parcels();
  // A closed register has no buffer, and overlaying the parcel on it would write outside the
  // vector.
  if (s.Record.empty()) return;
  std::fill(s.Record.begin(), s.Record.end(), 0);
  TLandParcel& p = CurrentParcel();
  p.TYPEP = 9;
  // Zeroed text fields would be empty, so the number parts and the sheet get an explicit "0", the
  // same value the lookups below show for an unknown parcel.
  p.CISEP = "0";
  p.CISEPD1 = "0";
  p.CISEPD2 = "0";
  p.LV = "0";
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

std::string LandParcelOwnerSheet(std::string_view inventoryNumber) {
  const std::string lv = ReadLandParcel(inventoryNumber) ? CurrentParcel().LV.str() : "0";
  // Right-aligns to six characters, so "125" gets three spaces in front. The size test matters
  // because the subtraction is unsigned and would wrap for longer text.
  return std::string(lv.size() < 6 ? 6 - lv.size() : 0, ' ') + lv;
}

std::string LandParcelNumber(std::string_view inventoryNumber) {
  // Pads on the left without ever shortening. Parts "45", "3" and "0" give "    45/ 3/ 0", which
  // keeps the slashes in line in a column.
  auto left = [](std::string t, size_t n) { return std::string(t.size() < n ? n - t.size() : 0, ' ') + t; };
  // The parcel's buffer exists only while the register is open.
  if (!ReadLandParcel(inventoryNumber)) return left("0", 6) + "/" + left("0", 2) + "/" + left("0", 2);
  const TLandParcel& p = CurrentParcel();
  return left(p.CISEP.str(), 6) + "/" + left(p.CISEPD1.str(), 2) + "/" + left(p.CISEPD2.str(), 2);
}

double LandParcelArea(std::string_view inventoryNumber) {
  return ReadLandParcel(inventoryNumber) ? CurrentParcel().VYMERA.ToDouble() : 0;
}

std::string LandParcelMarkText(int32_t count) {
  std::string number = std::to_string(count);
  if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
  // Czech takes "věty" for 2 to 4 and "vět" otherwise. The ending is replaced by a space rather
  // than dropped, so the text keeps its length for counts up to 9999.
  return std::string(" Vybráno : "_kam) + number + std::string(" vět"_kam) + (count >= 2 && count <= 4 ? 'y' : ' ');
}

bool StoreLandParcel(bool existing, int32_t number) {
  TAssetListState& s = Parcels();
  if (!IsAssetListOpen(TAssetListId::LandRegister)) return false;
  // Normalizing comes first, so the stored fields and the keys built from them have the normalized
  // form.
  NormalizeLandParcel(CurrentParcel());
  // An update needs the reference from ReadLandParcel and passes the saved buffer along with the
  // current one; nothing here fills that saved copy. For a new parcel the number is ignored.
  if (existing) return recfile::UpdateRecord(s.File, s.Saved.data(), s.Current(), number);
  return recfile::AddRecordWithKeys(s.File, s.Current());
}

void DefineLandParcelDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("INVCISEP", 'C', 8, 0);
  dbf.DbfAddField("TYPEP", 'N', 1, 0);
  dbf.DbfAddField("CISEP", 'C', 6, 0);
  dbf.DbfAddField("CISEPD1", 'C', 2, 0);
  dbf.DbfAddField("CISEPD2", 'C', 2, 0);
  dbf.DbfAddField("LV", 'C', 6, 0);
  dbf.DbfAddField("VYMERA", 'N', 13, 0);
}

void WriteLandParcelToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const auto& p = *reinterpret_cast<const TLandParcel*>(record);
  dbf.DbfSetFieldText("INVCISEP", p.INVCISEP.view());
  dbf.DbfSetFieldText("TYPEP", std::to_string(p.TYPEP % 10));
  dbf.DbfSetFieldText("CISEP", p.CISEP.view());
  dbf.DbfSetFieldText("CISEPD1", p.CISEPD1.view());
  dbf.DbfSetFieldText("CISEPD2", p.CISEPD2.view());
  dbf.DbfSetFieldText("LV", p.LV.view());
  char area[32];
  // Matches the field of 13 characters without decimals: an area of 1250.4 is written as 1250,
  // right-aligned.
  std::snprintf(area, sizeof area, "%13.0f", p.VYMERA.ToDouble());
  dbf.DbfSetFieldText("VYMERA", area);
}

void ReadLandParcelFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& p = *reinterpret_cast<TLandParcel*>(record);
  p.INVCISEP = Cut(dbf.DbfGetFieldText("INVCISEP"), 8);
  const std::string kind = common::TrimText(dbf.DbfGetFieldText("TYPEP"));
  char* end = nullptr;
  const long k = std::strtol(kind.c_str(), &end, 10);
  // The whole text must be a number from 0 to 255, otherwise the kind becomes 0. So "9" gives 9,
  // while "9a", "300" and a blank field give 0.
  p.TYPEP = (kind.empty() || *end != 0 || k < 0 || k > 255) ? 0 : uint8_t(k);
  p.CISEP = Cut(dbf.DbfGetFieldText("CISEP"), 6);
  p.CISEPD1 = Cut(dbf.DbfGetFieldText("CISEPD1"), 2);
  p.CISEPD2 = Cut(dbf.DbfGetFieldText("CISEPD2"), 2);
  p.LV = Cut(dbf.DbfGetFieldText("LV"), 6);
  p.VYMERA = std::atof(common::TrimText(dbf.DbfGetFieldText("VYMERA")).c_str());
  // The same normalization as in StoreLandParcel, so imported parcels and those entered by hand
  // are stored alike.
  NormalizeLandParcel(p);
}

}  // namespace orb::assets

namespace orb::assets {

void ExportLandRegisterDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "EVPOZ.DBF", "majetku", "00000000", DefineLandParcelDbfFields, WriteLandParcelToDbf);
}

// Uses the same field definitions as the export, so a file written by one has the structure the
// other describes.
void ImportLandRegisterDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, "EVPOZ.DBF", "majetku", "00000000", ReadLandParcelFromDbf,
                          DefineLandParcelDbfFields);
}

}  // namespace orb::assets
