// The dBASE export and import engine every module's exchange goes through.
//
// A module hands the engine its table (and, for documents, its lines table)
// and the procedures that know its fields; the engine shows the exchange
// dialog (dbf_settings.h), creates or opens the DBF files (TDbfFile), walks
// the table or the file, decides per imported record whether it is added,
// updated, renumbered or skipped, keeps document lines with their header,
// shows progress (recfile::ProgressHooks), reports errors and ends with a
// summary. The outcome of every run is left in DbfExchangeStatus().
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/dbf_settings.h"
#include "recfile/record_file.h"

namespace orb::exchange {

enum MakeRecType : uint8_t { mrNone = 0, mrAdd = 1, mrMod = 2 };

inline constexpr uint8_t kExchangeDone = 0;
inline constexpr uint8_t kExchangeCancelled = 1;
inline constexpr uint8_t kExchangeFailed = 2;
inline constexpr int kMissingProcedureHalt = 502;

// The module's procedures. Record images are the table's RecordLength bytes.
using TDbfDefineFieldsProc = std::function<void(TDbfFile& dbf)>;
using TDbfFillRecordProc = std::function<void(TDbfFile& dbf, const uint8_t* record)>;
using TDbfReadRecordProc = std::function<void(TDbfFile& dbf, uint8_t* record)>;
using TDbfLineCountProc = std::function<int32_t(const uint8_t* header)>;
using TDbfLineKeyTextProc = std::function<void(std::string& key, const uint8_t* header, int32_t line)>;
using TDbfLineBelongsProc = std::function<void(const uint8_t* header, const uint8_t* line, bool& ok)>;
using TDbfRenumberProc = std::function<void(bool& ok, uint8_t* header, std::string_view newNumber)>;
using TDbfSetLineKeyProc = std::function<void(std::string_view key, uint8_t* line, bool& ok)>;
using TDbfKeyTextProc = std::function<void(const uint8_t* record, std::string& text)>;
using TDbfMergeProc = std::function<void(const uint8_t* imported, uint8_t* copy, uint16_t length)>;

// The engine's record callbacks over a record type's own DBF routines: the
// record is copied out of the image and, when read, back into it, so the
// record layer's link word travels with it.
template <typename R, void (*Write)(TDbfFile&, const R&)>
void FillDbfFromImage(TDbfFile& dbf, const uint8_t* image) {
  R r;
  std::memcpy(&r, image, sizeof r);
  Write(dbf, r);
}
template <typename R, void (*Read)(TDbfFile&, R&)>
void ReadDbfIntoImage(TDbfFile& dbf, uint8_t* image) {
  R r;
  std::memcpy(&r, image, sizeof r);
  Read(dbf, r);
  std::memcpy(image, &r, sizeof r);
}

// The answers of a running batch action: while BatchDbfParams() points at
// one, the engine shows no dialog and takes the non-empty values.
struct TBatchDbfParams {
  std::string From, To;           // 16 each
  std::string FileName;           // 12
  std::string LinesFileName;      // 12
  std::string TextLinesFileName;  // 12
  std::string Folder;             // 255
  TImportMode ImportMode = imUpdate;
  bool ShowSummary = true;  // exports only
};

// The summary of several exports in a row (BeginExportSummary ...).
struct TExportSummary {
  uint8_t due = 0;
  uint8_t fileCount = 0;
  uint32_t total = 0;
  std::string text;  // at most 255
};

// Program-wide state of the engine.
struct TDbfExchangeState {
  uint8_t DbfExchangeStatus = kExchangeDone;
  bool DbfReportGeneratorMode = false;
  TBatchDbfParams* BatchDbfParams = nullptr;  // owned by the batch action
  std::unique_ptr<TExportSummary> Summary;
  int32_t MaxLinesPerDocument = 50;  // a module may set another for its run
  TImportMode RunImportMode = imUpdate;
  bool KeyAllowsDuplicatesKnown = false;
  bool KeyAllowsDuplicates = false;
};
TDbfExchangeState& DbfExchange();
uint8_t DbfExchangeStatus();
// InitDbfExchange: no summary, status 0 (and the hooks below at their defaults).
void InitDbfExchange();

// The DBF file names of one run pass through this once; the default leaves
// them as they are. A module may set its period substitution for one run;
// the engine puts the default back as soon as it has built the names.
extern THook<std::string(std::string_view name)> DbfFileNameHook;
// Called in an import with lines after each stored header (line 0) and
// each stored line: kind 1 added, 2 updated. Default: nothing.
extern THook<void(int kind, const uint8_t* newHeader, const uint8_t* storedHeader, const uint8_t* newLine,
                  const uint8_t* storedLine, int32_t line)>
    DbfAfterImportHook;
// Asked in an import for every record read and within the range, before
// it is looked up: false leaves it (and its lines) out. It sees the DBF
// record just read, the record filled from it and, for documents, the
// lines DBF with the position of the record's first line and their count
// (it may read them; the engine seeks again). A module sets it for its own
// run. Default: every record is taken.
extern THook<bool(TDbfFile& dbf, const uint8_t* record, TDbfFile* linesDbf, int32_t firstLine, int32_t lines)>
    DbfImportAcceptHook;

// The attached text lines of a table (recfile TRecordFile::TextLines and
// TextCounts) travel in a third DBF beside the header file, its name the
// header file's with the last character before the point replaced by "T".
// The text-line records belong to the code lists, which store their
// routines here at start-up: the DBF fields, writing and reading one line
// (the record cleared first), the index-1 key of line `number` of kind
// `kind` of an owner (the header's main key), whether a line belongs to an
// owner, and giving a line another owner. Until they are stored a table's
// text lines are left out of its exchange ("Chybí procedura pro čtení
// textů").
struct TTextLineDbfHooks {
  THook<bool()> Available{[] { return false; }};
  THook<void(TDbfFile& dbf)> DefineFields{[](TDbfFile&) {}};
  THook<void(TDbfFile& dbf, const uint8_t* line)> Write{[](TDbfFile&, const uint8_t*) {}};
  THook<void(TDbfFile& dbf, uint8_t* line)> Read{[](TDbfFile&, uint8_t*) {}};
  THook<void(std::string& key, std::string_view owner, int kind, int number)> LineKey{
      [](std::string& key, std::string_view, int, int) { key.clear(); }};
  THook<bool(const uint8_t* line, std::string_view owner)> Belongs{
      [](const uint8_t*, std::string_view) { return false; }};
  THook<void(uint8_t* line, std::string_view owner)> SetOwner{[](uint8_t*, std::string_view) {}};
};
extern TTextLineDbfHooks TextLineDbfHooks;
void ResetTextLineDbfHooks();
std::string TextLinesDbfName(std::string_view headerDbfName);

// The warning box of a failed DBF operation; detail, when given, says why a
// file was refused as no dBASE file (error 601).
void ReportExchangeError(std::string_view title, std::string_view fileName, std::string_view folder,
                         int32_t errorNumber, std::string_view detail = {});

void ExportRecordsToDbf(recfile::TRecordFile* headerFile, recfile::TRecordFile* linesFile, int keyFirst, int linesKeyNo,
                        int keyLast, std::string& dbfName, std::string& linesDbfName, std::string_view keyCaption,
                        std::string_view keyPicture, const TDbfKeyTextProc& keyText,
                        const TDbfDefineFieldsProc& defineFields, const TDbfDefineFieldsProc& defineLineFields,
                        const TDbfFillRecordProc& fillRecord, const TDbfFillRecordProc& fillLine,
                        const TDbfLineCountProc& lineCount, const TDbfLineKeyTextProc& lineKeyText);

// Every import first checks each DBF it opened (dbf_check.h): every number
// and date of every record, and, where the module gives the layout of its
// files (the fields it writes them with), the header and lines files
// against their layouts, and the text-lines file against the text lines'
// fields. A file with a fault is refused as a whole with error 601 and the
// fault, naming the record and the field; nothing is imported. The stages:
// settings, read (the files opened), check, then each record converted and
// stored, and the finish (written back, closed, reported). A module that
// mends the values of a record on the way in, or refuses a record of its
// own, passes `checkValues` false: its files are checked against the
// layouts only.
void ImportRecordsFromDbf(recfile::TRecordFile* headerFile, recfile::TRecordFile* linesFile, int keyNo, int linesKeyNo,
                          std::string& dbfName, std::string& linesDbfName, std::string_view keyCaption,
                          std::string_view keyPicture, const TDbfKeyTextProc& keyText,
                          const TDbfReadRecordProc& readRecord, const TDbfReadRecordProc& readLine,
                          const TDbfLineCountProc& lineCount, const TDbfLineKeyTextProc& lineKeyText,
                          const TDbfRenumberProc& renumber, const TDbfSetLineKeyProc& setLineKey,
                          const TDbfLineBelongsProc& lineBelongs, const TDbfMergeProc& merge,
                          const TDbfDefineFieldsProc& layout = nullptr,
                          const TDbfDefineFieldsProc& lineLayout = nullptr, bool checkValues = true);

// The single-table forms.
void ExportToDbf(recfile::TRecordFile* file, int keyNo, std::string_view dbfName, std::string_view keyCaption,
                 std::string_view keyPicture, const TDbfDefineFieldsProc& defineFields,
                 const TDbfFillRecordProc& fillRecord);
void ExportToDbfEx(recfile::TRecordFile* file, int keyFirst, int keyLast, std::string_view dbfName,
                   std::string_view keyCaption, std::string_view keyPicture, const TDbfDefineFieldsProc& defineFields,
                   const TDbfFillRecordProc& fillRecord, const TDbfKeyTextProc& keyText);
void ImportFromDbf(recfile::TRecordFile* file, int keyNo, std::string_view dbfName, std::string_view keyCaption,
                   std::string_view keyPicture, const TDbfReadRecordProc& readRecord,
                   const TDbfDefineFieldsProc& layout = nullptr);
void ImportFromDbfEx(recfile::TRecordFile* file, int keyNo, std::string_view dbfName, std::string_view keyCaption,
                     std::string_view keyPicture, const TDbfReadRecordProc& readRecord, const TDbfKeyTextProc& keyText,
                     const TDbfMergeProc& merge, const TDbfDefineFieldsProc& layout = nullptr);

void BeginExportSummary();
void MarkExportSummaryDue();
void EndExportSummary();

// The next free number of a numeric key (the last key plus one), right-
// aligned in the key's length; "1" on an empty index.
std::string NextFreeNumber(recfile::TRecordFile* file, int keyNo);

}  // namespace orb::exchange
