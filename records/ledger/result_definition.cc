/*
 * Describes the file of statement definitions to the record engine and loads, saves and lists its
 * records. The setup hands the engine callbacks for building keys, giving their lengths and
 * converting records of another length. Key 1 identifies a definition and decides whether a save
 * updates or adds; key 2 gives the order by name. A loaded definition passes through the check of
 * its export names before the caller gets it.
 */
#include "records/ledger/result_definition.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/codepage.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

void DefinitionKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  result = StatementDefinitionKey(*reinterpret_cast<const TStatementDefinition*>(record), keyNumber);
}

// Key 1 is four single bytes and unique. Key 2 is 50 characters of name plus three bytes, 53 in
// all, and may repeat, as it leaves out PlanFlag.
void DefinitionKeyLengths(recfile::TKeyDescriptors& keys) {
  keys[1].length = 4;
  keys[1].duplicates = 0;
  keys[2].length = 53;
  keys[2].duplicates = 1;
}

// On entry length is that of the old image, on return that of the new one. A shorter old record
// gets zeros in its added tail, a longer one is cut. False means a deleted slot, which is not
// carried over.
bool ConvertDefinition(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (recfile::IsPointerSet(oldImage)) return false;
  std::memset(newImage, 0, kStatementDefinitionLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kStatementDefinitionLength));
  length = kStatementDefinitionLength;
  return true;
}

// Small letters, dots and blanks are refused: "EXPORT_1" passes, "Export.1" does not.
bool SafeChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

}  // namespace

std::string StatementDefinitionKey(const TStatementDefinition& d, int keyNumber) {
  if (keyNumber == 1)
    return recfile::ByteKey(d.Level) + recfile::ByteKey(d.Variant) + recfile::ByteKey(d.Kind) +
           recfile::ByteKey(d.PlanFlag);
  if (keyNumber == 2) {
    std::string name(d.Name.view().substr(0, 50));
    // The name is padded before the conversion and the result is set to 50 again after it, so the
    // key stays 53 long whatever length the conversion returns.
    name.resize(50, ' ');
    std::string key = common::MakeSortKey(name);
    key.resize(50, ' ');
    return key + recfile::ByteKey(d.Level) + recfile::ByteKey(d.Variant) + recfile::ByteKey(d.Kind);
  }
  return {};
}

void SetupStatementDefinitionsFile(recfile::PRecordFile& file, std::string_view name) {
  recfile::InitRecordFile(file);
  file->Description = "Výsledkové sestavy"_kam;
  file->Name = std::string(name);
  file->CurrentKey = 2;
  file->IndexCount = 2;
  file->RecordLength = kStatementDefinitionLength;
  file->KeyBuilder = DefinitionKeyBuilder;
  file->DescribeKeys = DefinitionKeyLengths;
  file->ConvertRecord = ConvertDefinition;
}

void CloseStatementDefinitions(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
}

// Fields not named here stay zero, Level and PlanFlag among them. Both are parts of key 1, so a
// caller wanting other values sets them before a load or save.
void ApplyDefinitionDefaults(TStatementDefinition& d) {
  std::memset(static_cast<void*>(&d), 0, sizeof d);
  d.Kind = 1;
  d.Variant = 1;
  d.TextSize = 2;
  d.Accounts = d.SumsXX = d.SumsClass = d.SumOfClasses = d.GrandTotal = d.Conditions = 1;
  d.OutputCode = 2;
}

bool IsSafeExportName(std::string_view name) {
  const std::string n = common::TrimText(name);
  return !n.empty() && std::all_of(n.begin(), n.end(), SafeChar);
}

bool IsSafeExportFolder(std::string_view folder) {
  const std::string f = common::TrimText(folder);
  if (f.empty()) return false;
  size_t start = 0;
  // Each part between separators of either kind is compared whole: "A\..\B" is refused, "A..B"
  // passes. The last part ends at the end of the text, which moves start past it and ends the
  // loop.
  while (start <= f.size()) {
    size_t end = f.find_first_of("\\/", start);
    if (end == std::string::npos) end = f.size();
    if (f.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  // Without the cast, letters above 0x7F would be negative where char is signed and would be
  // refused as control characters.
  return std::all_of(f.begin(), f.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20; });
}

// A blank field is left alone and not logged. A refused one is logged with its old text before it
// is emptied, and the answer is then false.
bool SanitizeExportNames(TStatementDefinition& d) {
  bool clean = true;
  auto refuse = [&](auto& field, std::string_view what) {
    WriteProgramLogLine(std::string("Výsledková sestava "_kam) + common::TrimText(d.Name.view()) + ": " +
                        std::string(what) + " [" + field.str() +
                        std::string("] nelze použít, bude nastaven výchozí"_kam));
    field = "";
    clean = false;
  };
  if (!common::TrimText(d.ExportFolder.view()).empty() && !IsSafeExportFolder(d.ExportFolder.view()))
    refuse(d.ExportFolder, "adresář exportu"_kam);
  if (!common::TrimText(d.ExportName.view()).empty() && !IsSafeExportName(d.ExportName.view()))
    refuse(d.ExportName, "název souboru"_kam);
  if (!common::TrimText(d.ExportExt.view()).empty() && !IsSafeExportName(d.ExportExt.view()))
    refuse(d.ExportExt, "přípona souboru"_kam);
  return clean;
}

// The caller fills in Level, Variant, Kind and PlanFlag, which form the search key. A load
// replaces the whole of d, or leaves it unchanged when nothing is found. Names emptied by the
// check change only d, not the file.
bool LoadOrSaveDefinition(recfile::TRecordFile* file, TStatementDefinition& d, bool save) {
  if (file == nullptr) return false;
  int32_t at = 0;
  TStatementDefinition stored{};
  const bool found = recfile::FindKeyExact(file, StatementDefinitionKey(d, 1), at, 1) &&
                     recfile::ReadRecordAt(file, DefinitionBytes(stored), at);
  recfile::ResetEngineStatus();
  if (!save) {
    if (!found) return false;
    d = stored;
    SanitizeExportNames(d);
    return true;
  }
  // A live record has a zero link word, so whatever d carried from elsewhere is dropped before
  // writing.
  std::memset(d.Link, 0, sizeof d.Link);
  const bool ok = found ? recfile::UpdateRecord(file, DefinitionBytes(stored), DefinitionBytes(d), at)
                        : recfile::AddRecordWithKeys(file, DefinitionBytes(d));
  recfile::ResetEngineStatus();
  return ok;
}

std::vector<TStatementDefinition> ReadStoredDefinitions(recfile::TRecordFile* file) {
  std::vector<TStatementDefinition> stored;
  TStatementDefinition r{};
  int32_t number = 0;
  std::string key;
  // Starts the reading from the beginning of key 2, so the list comes out in name order.
  recfile::ClearKeyPosition(file, 2);
  while (recfile::ReadNextByKey(file, DefinitionBytes(r), 2, number, key)) stored.push_back(r);
  // The loop ends on a failed read, whose status must not reach the next engine call.
  recfile::ResetEngineStatus();
  return stored;
}

}  // namespace orb::ledger
