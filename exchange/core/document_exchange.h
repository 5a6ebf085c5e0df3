// Documents passed between installations: a kind's documents with their
// lines (and attached text lines) copied into exchange tables of the
// working tables' layout, packed into one archive by the archiver of the
// backups and described by a cover file (".IDF") that travels beside it.
//
// This room holds what computes: the cover file, the diskette code, the copy
// of one document into the exchange tables and the one pass over the
// exchange tables that checks every document or imports them. The dialogue
// with the user, the archiver and the disks are exchange/screens'
// (document_exchange_run.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "base/le.h"
#include "base/pstring.h"
#include "recfile/record_file.h"

namespace orb::exchange {

// ---- The cover file ----

inline constexpr size_t kExchangeCoverSize = 4686;

#pragma pack(push, 1)
struct TExchangeCover {
  TStr<255> SourceFolder;            // 0: folder of the exported table
  le32 SourceSerial;                 // 256: volume serial number of its disk
  TStr<40> Description;              // 260: description of the exported table
  lei32 ExportDate;                  // 301: the working date of the export
  lei32 DocumentCount;               // 305
  TStr<255> ImportFolder;            // 309: folder of the last import (empty after export)
  le32 ImportSerial;                 // 565
  lei32 ImportDate;                  // 569
  TStr<16> UserText;                 // 573: the exporting station's firm name
  uint8_t UserRecord[512];           // 590: the exporting station's user record
  uint8_t InstallationRecord[3584];  // 1102
};
#pragma pack(pop)
static_assert(sizeof(TExchangeCover) == kExchangeCoverSize);
static_assert(offsetof(TExchangeCover, SourceSerial) == 256);
static_assert(offsetof(TExchangeCover, Description) == 260);
static_assert(offsetof(TExchangeCover, ExportDate) == 301);
static_assert(offsetof(TExchangeCover, DocumentCount) == 305);
static_assert(offsetof(TExchangeCover, ImportFolder) == 309);
static_assert(offsetof(TExchangeCover, ImportSerial) == 565);
static_assert(offsetof(TExchangeCover, ImportDate) == 569);
static_assert(offsetof(TExchangeCover, UserText) == 573);
static_assert(offsetof(TExchangeCover, UserRecord) == 590);
static_assert(offsetof(TExchangeCover, InstallationRecord) == 1102);

// The cover record of an export: source folder and its disk's serial
// number, description, the working date, the count, the station's user and
// installation records; the import fields empty.
TExchangeCover MakeExportCover(std::string_view sourceFolder, uint32_t sourceSerial, std::string_view description,
                               int32_t documentCount);
// Reads exactly one cover record; false with the DOS error (a short file
// gives 30, read fault).
bool ReadExchangeCover(std::string_view dosName, TExchangeCover& cover, int& dosError);
// Writes the record as the whole file; false with the DOS error.
bool WriteExchangeCover(std::string_view dosName, const TExchangeCover& cover, int& dosError);

// The folder part of a table's name with its trailing separator; the stem
// (file name without folder and extension).
std::string TableFolder(std::string_view tableName);
std::string FileStem(std::string_view tableName);
// The exchange table of a working table: the export and import folder
// with the working table's file name (no folder, no extension).
std::string InExchangeFolder(std::string_view tableName);
// The sum of the character codes of the stem, each upper-cased (Czech
// letters too), written on the diskette's label.
uint32_t DisketteCode(std::string_view stem);
// The volume serial number of the disk holding the folder (0 when it
// cannot be asked).
uint32_t FolderDiskSerial(std::string_view dosFolder);
// The same folder of the same disk (folders compared without regard to
// case or a trailing separator).
bool SameFolderOnSameDisk(std::string_view folderA, uint32_t serialA, std::string_view folderB, uint32_t serialB);

// ---- One kind of document ----

// The exchange tables of one run (set up by the kind, opened by the engine).
struct TExchangeTables {
  recfile::PRecordFile headers = nullptr;
  recfile::PRecordFile lines = nullptr;
  recfile::PRecordFile texts = nullptr;  // only for kinds with attached text lines
};

using TSetupExchangeProc = std::function<void(recfile::PRecordFile& table)>;

// What the engine needs of a kind. Record images are the tables' own
// RecordLength bytes.
struct TDocumentExchangeKind {
  recfile::TRecordFile* headers = nullptr;  // the working tables (source or target)
  recfile::TRecordFile* lines = nullptr;
  TSetupExchangeProc setupHeaders, setupLines;
  TSetupExchangeProc setupTexts;  // empty: the kind has no text lines
  int deviceKind = 0;             // transfer-device kind of the export or import
  uint16_t command = 0;
  // Export: copies the document at record `number` of the working header
  // table into the exchange tables; false stops the export.
  std::function<bool(uint8_t* header, int32_t number, TExchangeTables& x)> copyDocument;
  // Import.
  std::function<int32_t(const uint8_t* header)> lineCount;
  std::function<bool(const uint8_t* header, const uint8_t* line)> lineBelongs;
  std::function<void(uint8_t* header, std::string_view number)> setHeaderNumber;
  // The key of line n under the header's number (after renumbering).
  std::function<std::string(const uint8_t* header, int32_t n)> lineKey;
  std::function<void(uint8_t* line, std::string_view key)> setLineKey;
  bool renumber = false;
  int headerKeyNo = 1;
  // Told of each stored header (n 0) and line: kind 1 added, 3 deleted.
  std::function<void(int kind, const uint8_t* header, const uint8_t* line, int32_t n)> afterImport;
  // Browse: the column heading and one row per header.
  std::string rowHeading;
  std::function<std::string(const uint8_t* header)> rowText;
};

// ---- Program-wide state ----

struct TDocumentExchangeState {
  // Set by a batch action for its run: no questions, the cover file and the
  // archive taken from the import folder and deleted afterwards, a
  // duplicate replaced.
  bool automatic = false;
  std::string importFolder;
  // The protocol of the last import pass: "Nový záznam --- : {key} n" ...
  std::vector<std::string> protocol;
};
TDocumentExchangeState& DocumentExchange();
void ResetDocumentExchange();
// The open import protocol of a batch action (the service tools store
// their writer; default: not open).
extern THook<bool()> ImportProtocolOpenHook;
extern THook<void(std::string_view line)> ImportProtocolLineHook;

// ---- Copies and the pass ----

// The header appended without keys, then its lines 1..count read from the
// working lines table by the kind's line key and appended, then (with
// texts) the header's text lines of kinds 1..15; false when something was
// missing or could not be written (the working records unchanged).
bool CopyDocumentToExchange(const TDocumentExchangeKind& kind, const uint8_t* header, TExchangeTables& x);

// One pass over the exchange tables: every header by record number with
// its lines (and text lines) following one another. Checking only, the
// target is not touched; importing, each document is added (renumbered
// when the kind asks, replacing a stored one in automatic mode). False
// after its message on the first fault.
bool ReadCheckDocuments(const TDocumentExchangeKind& kind, TExchangeTables& x, bool checkOnly);

}  // namespace orb::exchange
