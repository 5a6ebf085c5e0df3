/*
 * Keeps report definitions as fixed 1030-byte records and moves them between a main file and an
 * exchange file. InitReportDefinitionFile puts the key builder, the key descriptors and the record
 * converter into the control record before the file is opened or created. The 5-character key
 * carries source and number, so numbering scans key 1 for the highest number of a source, and
 * AddReportDefinition writes the result back into the definition. Marking and transfer share one
 * walk over the live records, and the procedure they pass in decides whether it goes on.
 */
#include "print/core/report_def.h"

#include <algorithm>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "print/core/report_files.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"

namespace orb::print {

namespace {

// Cuts from the left when the number is too wide, so the result has exactly width characters: 7 in
// 3 gives "  7", 1234 in 3 gives "234".
std::string RightAligned(int value, size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s.substr(s.size() - width);
}

// The lengths must agree with ReportDefinitionKeyBuilder: 5 is the whole key, 22 is 2 characters
// of source code plus up to 20 of the name.
void DescribeDefinitionKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {5, 0, 1, 0};
  keys[2] = {22, 1, 1, 0};
}

// Reads the last three characters and skips anything but digits, so the blanks of the right
// alignment do not matter: " 3 12" gives 12. A key shorter than 5 gives 0.
int NumberOfKey(std::string_view key) {
  if (key.size() < 5) return 0;
  int n = 0;
  for (char c : key.substr(2, 3))
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  return n;
}

}  // namespace

// Source 3 with number 12 gives " 3 12". Codes up to 99 and numbers up to 999 fit.
std::string ReportDefinitionKey(uint8_t sourceCode, int number) {
  return RightAligned(sourceCode, 2) + RightAligned(number, 3);
}

// Reverses the first half of ReportDefinitionKey; an empty key gives 0.
uint8_t DefinitionSourceCode(const TReportDefinition& d) {
  int n = 0;
  for (char c : d.Key.view().substr(0, 2))
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  return uint8_t(n);
}

int DefinitionNumber(const TReportDefinition& d) { return NumberOfKey(d.Key.view()); }

TReportDefinition NewReportDefinition(uint8_t sourceCode, int number) {
  // Zeroing first makes the link 0, which marks a live record, and leaves the five lists empty
  // because their first entry is 0.
  TReportDefinition d{};
  d.Key = ReportDefinitionKey(sourceCode, number);
  d.Options.SubtotalFill = '-';
  d.Options.TotalFill = '=';
  d.Options.MarkChar = '#';
  d.Options.EmphasizedSubtotal = 1;
  d.Options.MaxLineChars = 132;
  d.Options.MaxPageLines = 65;
  d.Options.HeaderForm = 1;
  d.Options.Condensed = 1;
  d.Options.SingleSubtotal = 1;
  return d;
}

int ReportListCount(const TReportDefinition& d, TReportList list) {
  // The size test comes first because a full list of 180 entries has no closing 0 to stop at.
  int n = 0;
  while (n < kReportListSize && d.Lists[list][n] != 0) ++n;
  return n;
}

// AddReportDefinition does not recount, so a caller that changes a list calls this before saving
// if the stored counts are to match. A count is at most 180 and fits a byte.
void SetReportListCounts(TReportDefinition& d) {
  for (int l = 0; l < kReportListCount; ++l) d.Counts[l] = uint8_t(ReportListCount(d, TReportList(l)));
}

// Looks no further than the first 0, so entries behind it do not count and slot 0 is never found.
bool ListHasSlot(const TReportDefinition& d, TReportList list, uint8_t slot) {
  for (int i = 0; i < kReportListSize && d.Lists[list][i] != 0; ++i)
    if (d.Lists[list][i] == slot) return true;
  return false;
}

std::string ReportDataSourceName(uint8_t code) {
  static constexpr std::string_view kNames[] = {"Dodavatelé"_kam,
                                                "Odběratelé"_kam,
                                                "Ceník fakturace"_kam,
                                                "Účetní doklady"_kam,
                                                "Úhrady banky"_kam,
                                                "Došlé Fa hlavičky"_kam,
                                                "Došlé Fa řádky"_kam,
                                                "Přijaté objednávky - hlavičky"_kam,
                                                "Přijaté objednávky - řádky"_kam,
                                                "Dod.list.řádky"_kam,
                                                "Dod.list.hlavičky"_kam,
                                                "Vyst.FA hlavičky"_kam,
                                                "Vyst.FA řádky"_kam,
                                                "Stav skladu"_kam,
                                                "Pohybu skladu"_kam};
  static constexpr std::string_view kNames23[] = {"Vystavené objednávky - hlavičky"_kam,
                                                  "Vystavené objednávky - řádky"_kam,
                                                  "Stav majetku"_kam,
                                                  "Pohyb majetku"_kam,
                                                  "Stav DKP"_kam,
                                                  "Pohyb DKP"_kam,
                                                  "Cash: měsíční, zkrácený"_kam,
                                                  "Cash: měsíční, úplný"_kam,
                                                  "Cash: roční, zkrácený"_kam,
                                                  "Cash: roční, úplný"_kam,
                                                  "Cash: za období, zkrácený"_kam,
                                                  "Cash: za období, úplný"_kam,
                                                  "Sestavy DPH"_kam};
  // Code 2 is entry 0 of the first table and code 23 entry 0 of the second. The bounds must move
  // with the tables when a name is added.
  if (code >= 2 && code <= 16) return std::string(kNames[code - 2]);
  if (code >= 23 && code <= 35) return std::string(kNames23[code - 23]);
  return "?";
}

void ReportDefinitionKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& d = *reinterpret_cast<const TReportDefinition*>(record);
  // Stays empty for a key number other than 1 and 2.
  result.clear();
  if (keyNumber == 1) {
    result = d.Key.str();
  } else if (keyNumber == 2) {
    result = std::string(d.Key.view().substr(0, 2));
    // A short key is padded so that the name starts at the third character and names sort within
    // their source.
    result.resize(2, ' ');
    result += d.Name.view().substr(0, 20);
  }
}

// length is input and output: it comes in as the stored length and is set to 1030 once an old
// record is converted. When the answer is false, newImage has not been touched.
bool ConvertReportDefinition(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (length != kOldReportDefinitionLength && length != kReportDefinitionLength) {
    WarningHook(std::string("SOUBOR - GENER_S.DAT~"_kam) +
                std::string("Chybná délka věty - soubor je poškozen - nelze opravit !"_kam));
    Halt(503);
  }
  if (GetLE32(oldImage) != 0) return false;
  if (length == kReportDefinitionLength) {
    std::memcpy(newImage, oldImage, kReportDefinitionLength);
    return true;
  }
  // Bytes that no copy below reaches must be 0. They include entries 91 to 180 of the lists, whose
  // zeros end a list that was full at 90.
  std::memset(newImage, 0, kReportDefinitionLength);
  std::memcpy(newImage, oldImage, 62);  // link, key, name, totals-only flag
  // The lists grow from 90 to 180 bytes, so their starts drift apart: list 1 moves from 152 to
  // 242, list 4 from 422 to 782.
  for (int l = 0; l < kReportListCount; ++l)
    std::memcpy(newImage + 62 + l * kReportListSize, oldImage + 62 + l * kOldReportListSize, kOldReportListSize);
  // The old options follow the lists at 62 + 5 * 90 = 512 and are 13 bytes long; ConditionsList at
  // 975 stays 0.
  std::memcpy(newImage + 962, oldImage + 512, 13);
  // Six bytes: the five list counts and the export mark.
  std::memcpy(newImage + 1024, oldImage + 1014, 6);
  length = kReportDefinitionLength;
  return true;
}

void InitReportDefinitionFile(recfile::PRecordFile& table, std::string_view folder, std::string_view name,
                              uint16_t accessAction) {
  recfile::InitRecordFile(table);
  table->Name = FolderWithSeparator(folder) + std::string(name);
  table->Description = std::string("Generátor sestav"_kam);
  table->RecordLength = kReportDefinitionLength;
  table->IndexCount = 2;
  table->CurrentKey = 1;
  table->KeyBuilder = ReportDefinitionKeyBuilder;
  table->DescribeKeys = DescribeDefinitionKeys;
  table->ConvertRecord = ConvertReportDefinition;
  // With 0 the value left by InitRecordFile stays.
  if (accessAction != 0) table->AccessArea = accessAction;
}

bool OpenReportDefinitionFile(recfile::PRecordFile& table, std::string_view folder, std::string_view name,
                              uint16_t accessAction) {
  InitReportDefinitionFile(table, folder, name, accessAction);
  if (recfile::OpenRecordFile(table)) return true;
  // The control record was made by the call above, so it is released here and the caller has
  // nothing to close.
  recfile::DisposeRecordFile(table);
  return false;
}

void CloseReportDefinitionFile(recfile::PRecordFile& table) {
  if (table == nullptr) return;
  // A control record that was set up but is not open skips the close and is just released.
  if (table->Magic == recfile::RecordFileOpenMagic) recfile::CloseRecordFile(table);
  recfile::DisposeRecordFile(table);
}

bool CreateReportDefinitionFile(recfile::PRecordFile& table, std::string_view folder, std::string_view name) {
  // The old file set must go before a new one is created under the same name.
  recfile::EraseRecordFileSet(FolderWithSeparator(folder) + std::string(name));
  InitReportDefinitionFile(table, folder, name, 0);
  if (recfile::CreateAndOpenRecordFile(table)) return true;
  recfile::DisposeRecordFile(table);
  return false;
}

// Walks the whole of key 1 for the highest number, so gaps are not filled: with 1, 2 and 7 present
// the answer is 8.
int NextFreeDefinitionNumber(recfile::TRecordFile* table, uint8_t sourceCode) {
  const std::string code = ReportDefinitionKey(sourceCode, 0).substr(0, 2);
  int highest = 0;
  // The walk may change the engine status, so the caller's status is kept and put back afterwards.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  std::string key;
  int32_t number = 0;
  if (recfile::ClearKeyPosition(table, 1))
    while (recfile::NextKeyEntry(table, key, number, 1))
      if (key.compare(0, 2, code) == 0) highest = std::max(highest, NumberOfKey(key));
  recfile::EngineStatus() = kept;
  if (highest >= kMaxDefinitionNumber) {
    WarningHook(std::string("Zdroj sestav už má 999 definic, další nelze uložit."_kam));
    return 0;
  }
  return highest + 1;
}

// The source is taken from the key d already has and the number in it is replaced. This happens
// before the write, so d carries the new number even when the add fails.
bool AddReportDefinition(recfile::TRecordFile* table, TReportDefinition& d) {
  const int n = NextFreeDefinitionNumber(table, DefinitionSourceCode(d));
  if (n == 0) return false;
  d.Key = ReportDefinitionKey(DefinitionSourceCode(d), n);
  // A nonzero link brought along from elsewhere would mark the new record as deleted.
  std::memset(d.Link, 0, sizeof d.Link);
  return recfile::AddRecordWithKeys(table, reinterpret_cast<const uint8_t*>(&d));
}

namespace {

// Calls f(record, number) for every live record in record order; f answers
// false to stop.
template <typename F>
bool ForEachLiveDefinition(recfile::TRecordFile* table, F&& f) {
  // Records are numbered from 1 and the slot count includes slot 0, hence n < slots.
  const int32_t slots = recfile::FileSizeInRecords(table);
  for (int32_t n = 1; n < slots; ++n) {
    TReportDefinition d;
    if (!recfile::ReadRecordAt(table, reinterpret_cast<uint8_t*>(&d), n)) return false;
    if (GetLE32(d.Link) != 0) continue;
    if (!f(d, n)) return false;
  }
  return true;
}

}  // namespace

int TransferMarkedDefinitions(recfile::TRecordFile* from, recfile::TRecordFile* to) {
  int count = 0;
  const bool ok = ForEachLiveDefinition(from, [&](TReportDefinition& d, int32_t n) {
    if (d.ExportMark == 0) return true;
    // The copy is written to from before AddReportDefinition gives it a new key, so from keeps its
    // own numbering. Each add searches to again, so two marked definitions of one source get
    // consecutive numbers there.
    TReportDefinition cleared = d;
    cleared.ExportMark = 0;
    // Takes the image as read and the image to write, so d itself must stay unchanged.
    if (!recfile::UpdateRecord(from, reinterpret_cast<const uint8_t*>(&d), reinterpret_cast<const uint8_t*>(&cleared),
                               n))
      return false;
    if (!AddReportDefinition(to, cleared)) return false;
    ++count;
    return true;
  });
  return ok ? count : -1;
}

void MarkAllDefinitions(recfile::TRecordFile* table, bool mark) {
  ForEachLiveDefinition(table, [&](TReportDefinition& d, int32_t n) {
    // A definition already in the wanted state is passed over without a write; any nonzero mark
    // counts as set. A failed update below ends the walk.
    if ((d.ExportMark != 0) == mark) return true;
    TReportDefinition changed = d;
    changed.ExportMark = mark ? 1 : 0;
    return recfile::UpdateRecord(table, reinterpret_cast<const uint8_t*>(&d),
                                 reinterpret_cast<const uint8_t*>(&changed), n);
  });
}

}  // namespace orb::print
