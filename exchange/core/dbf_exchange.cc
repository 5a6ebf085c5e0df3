/*
 * Keeps the state and hooks shared by DBF exports and imports, and supplies the small steps a run
 * is built from: taking batch settings, building paths and file names, marking imported records
 * and reporting errors. One global state object holds the batch parameters, the export summary and
 * the last status. InitDbfExchange puts that state and the three per-run hooks back to their
 * defaults, so a module sets its own hooks after it. The single-table forms hold no exchange
 * logic; they pass their arguments to the general export and import routines with no lines table.
 */
#include "exchange/core/dbf_exchange.h"

#include <cstdio>
#include <cstdlib>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/dbf_exchange_internal.h"
#include "exchange/core/import_marks.h"
#include "recfile/error_texts.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include "common/number_text.h"
#include "common/typed_file_names.h"

namespace orb::exchange {
namespace dbf_run {

TDbfExchangeState g_state;

std::string Number(int64_t n) { return std::to_string(n); }

void Require(bool given) {
  if (!given) Halt(kMissingProcedureHalt);
}

namespace {

// The folder the files lie in: the chosen one, or the working folder.
std::string FilesFolder(const std::string& folder) { return folder.empty() ? shell::ProgramDirectory() : folder; }

// The file names an action file gives are typed names as well: one that
// would leave the action's folder ends the run before a file is touched.
bool BatchNamesPlain(const TBatchDbfParams& batch, std::string_view title) {
  // An empty name means the batch gives none, so it is passed over rather than refused. The first
  // refused name ends the check.
  for (const std::string* name : {&batch.FileName, &batch.LinesFileName, &batch.TextLinesFileName})
    if (!name->empty() && !common::AcceptTypedFileName(title, *name)) return false;
  return true;
}

}  // namespace

// A separator is added only where the folder does not already end in one: "C:\DATA" and "A.DBF"
// give "C:\DATA\A.DBF", and "C:\DATA\" gives the same. If even the working folder is empty, the
// bare name comes back, not a path from the root.
std::string JoinPath(const std::string& folder, const std::string& name) {
  std::string dir = FilesFolder(folder);
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  return dir + name;
}

std::string Highlight(std::string_view text) { return "\x01" + std::string(text) + "\x01"; }

// An empty name never reaches the hook. The reset comes last and also when both names are empty,
// so one run's substitution cannot carry over into the next.
void PassNamesThroughHook(std::string& a, std::string& b) {
  if (!a.empty()) a = DbfFileNameHook(a);
  if (!b.empty()) b = DbfFileNameHook(b);
  DbfFileNameHook.Reset();
}

// The names are checked before anything is written, so on false the run and both names are as the
// caller passed them. The range and folder are taken even when empty, while an empty file name
// keeps the caller's. The import mode is not set here.
bool TakeBatchSettings(const TBatchDbfParams& batch, std::string_view title, TRunSettings& run, std::string& dbfName,
                       std::string& linesDbfName) {
  if (!BatchNamesPlain(batch, title)) return false;
  run.fromBatch = true;
  run.from = batch.From;
  run.to = batch.To;
  if (!batch.FileName.empty()) dbfName = batch.FileName;
  if (!batch.LinesFileName.empty()) linesDbfName = batch.LinesFileName;
  run.folder = batch.Folder;
  return true;
}

// A table without text lines gives false silently; the warning is only for one that has them but
// lacks the count procedure or the stored hooks. Each call warns anew, so a run should ask once
// and keep the answer.
bool ExchangesTextLines(recfile::TRecordFile* table) {
  if (table == nullptr || table->TextLines == nullptr) return false;
  if (table->TextCounts == nullptr || !TextLineDbfHooks.Available()) {
    WarningHook(std::string("Chybí procedura pro čtení textů"_kam));
    return false;
  }
  return true;
}

}  // namespace dbf_run

using namespace dbf_run;

THook<std::string(std::string_view)> DbfFileNameHook([](std::string_view name) { return std::string(name); });
THook<void(int, const uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*, int32_t)> DbfAfterImportHook(
    [](int, const uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*, int32_t) {});
THook<bool(TDbfFile&, const uint8_t*, TDbfFile*, int32_t, int32_t)> DbfImportAcceptHook([](TDbfFile&, const uint8_t*,
                                                                                           TDbfFile*, int32_t,
                                                                                           int32_t) { return true; });

THook<bool(recfile::TRecordFile*)> ImportFromBrowseListHook([](recfile::TRecordFile*) { return false; });

// The selection is reset only after every condition holds, so a false answer leaves the existing
// marks alone. The null test must stay ahead of the count, which works on the selection.
bool StartMarkingImportedRecords(recfile::TRecordFile* table) {
  recfile::PRecordFile& selection = recfile::SelectionState.Selection;
  if (!ImportFromBrowseListHook(table) || selection == nullptr || recfile::SelectedRecordCount(selection) <= 0 ||
      !shell::GlobalSwitch("FGlobal", "Oznacit_Importovane_Zaznamy"))
    return false;
  recfile::ResetSelection(selection, table);
  return true;
}

// Marking is a toggle, so a record already marked must be skipped: one stored twice in the same
// import would otherwise lose its mark. Numbers of 0 or less are ignored.
void MarkImportedRecord(recfile::TRecordFile* table, int32_t number) {
  recfile::PRecordFile& selection = recfile::SelectionState.Selection;
  if (selection != nullptr && number > 0 && !recfile::IsRecordMarked(selection, number))
    recfile::ToggleRecordMark(table, number, selection);
}

TDbfExchangeState& DbfExchange() { return g_state; }
uint8_t DbfExchangeStatus() { return g_state.DbfExchangeStatus; }

// The batch parameters are only let go, since the batch action owns them, while a summary still
// open is freed. The browse-list hook and the text-line hooks are not touched, so what was stored
// in them at start-up stays.
void InitDbfExchange() {
  g_state.DbfExchangeStatus = kExchangeDone;
  g_state.DbfReportGeneratorMode = false;
  g_state.BatchDbfParams = nullptr;
  g_state.Summary.reset();
  g_state.MaxLinesPerDocument = 50;
  g_state.RunImportMode = imUpdate;
  g_state.KeyAllowsDuplicatesKnown = false;
  g_state.KeyAllowsDuplicates = false;
  DbfFileNameHook.Reset();
  DbfAfterImportHook.Reset();
  DbfImportAcceptHook.Reset();
}

// A second call while a summary is open keeps it with its totals; only EndExportSummary discards
// it.
void BeginExportSummary() {
  if (!g_state.Summary) g_state.Summary = std::make_unique<TExportSummary>();
}
void MarkExportSummaryDue() {
  if (g_state.Summary) g_state.Summary->due = 1;
}
void EndExportSummary() { g_state.Summary.reset(); }

void ReportExchangeError(std::string_view title, std::string_view fileName, std::string_view folder,
                         int32_t errorNumber, std::string_view detail) {
  std::string error;
  // Numbers 9500 to 9899 carry a DOS error shifted by 9500, so 9502 shows the text of DOS error 2
  // without the number. The detail is used only for the not-a-dBASE error; for others it is
  // dropped.
  if (errorNumber >= 9500 && errorNumber < 9900) error = recfile::DosErrorText(errorNumber - 9500);
  else if (errorNumber == kDbfNotDbaseError)
    error = Number(errorNumber) + " : " + DbfErrorText(errorNumber) +
            (detail.empty() ? std::string() : " (" + std::string(detail) + ")");
  else error = Number(errorNumber) + " : " + recfile::EngineErrorText(errorNumber);
  std::string text = HighlightedLineHook(title);
  text += std::string("Soubor  : ["_kam) + Highlight(fileName) + "]~";
  text += std::string("Adresář : ["_kam) + Highlight(folder) + "]~";
  text += std::string("Chyba   : ["_kam) + Highlight(error) + "]";
  WarningHook(text);
}

// With the key position cleared, the step back lands on the last entry of the index. A last key "
// 41" of length 5 gives "   42". An empty index, or a last key that does not begin with a number,
// counts as 0 and gives 1. A key length of 0 or less is taken as width 1.
std::string NextFreeNumber(recfile::TRecordFile* file, int keyNo) {
  std::string key;
  int32_t number = 0;
  recfile::ClearKeyPosition(file, keyNo);
  long last = 0;
  if (recfile::PrevKeyEntry(file, key, number, keyNo)) last = std::atol(common::TrimText(key).c_str());
  int width = recfile::KeyLength(file, keyNo);
  return common::RightAlignNumber(Number(last + 1), width > 0 ? width : 1);
}

// ---- Export ------------------------------------------------------------------

TTextLineDbfHooks TextLineDbfHooks;
void ResetTextLineDbfHooks() { TextLineDbfHooks = TTextLineDbfHooks{}; }

// "FAKTURY.DBF" becomes "FAKTURT.DBF"; without a point the last character of the whole name is
// replaced. An empty name, or one that starts with its only point, has no character to replace and
// comes back unchanged.
std::string TextLinesDbfName(std::string_view headerDbfName) {
  std::string name(headerDbfName);
  const size_t dot = name.find_last_of('.');
  const size_t last = dot == std::string::npos ? name.size() : dot;
  if (last > 0) name[last - 1] = 'T';
  return name;
}

// ---- Single-table forms ------------------------------------------------------

void ExportToDbf(recfile::TRecordFile* file, int keyNo, std::string_view dbfName, std::string_view keyCaption,
                 std::string_view keyPicture, const TDbfDefineFieldsProc& defineFields,
                 const TDbfFillRecordProc& fillRecord) {
  ExportToDbfEx(file, keyNo, keyNo, dbfName, keyCaption, keyPicture, defineFields, fillRecord, nullptr);
}

// The name is cut to 12 characters, room for eight, a point and three. The general routine takes
// its names by reference, so it gets local copies and the caller never sees a change made to them.
// Every lines argument is null or empty, which makes this a run over one table.
void ExportToDbfEx(recfile::TRecordFile* file, int keyFirst, int keyLast, std::string_view dbfName,
                   std::string_view keyCaption, std::string_view keyPicture, const TDbfDefineFieldsProc& defineFields,
                   const TDbfFillRecordProc& fillRecord, const TDbfKeyTextProc& keyText) {
  std::string name(dbfName.substr(0, 12)), lines;
  ExportRecordsToDbf(file, nullptr, keyFirst, 0, keyLast, name, lines, keyCaption, keyPicture, keyText, defineFields,
                     nullptr, fillRecord, nullptr, nullptr, nullptr);
}

// Here the key picture is cut to 16 characters; ImportFromDbfEx passes on whatever it is given.
void ImportFromDbf(recfile::TRecordFile* file, int keyNo, std::string_view dbfName, std::string_view keyCaption,
                   std::string_view keyPicture, const TDbfReadRecordProc& readRecord,
                   const TDbfDefineFieldsProc& layout) {
  ImportFromDbfEx(file, keyNo, dbfName, keyCaption, keyPicture.substr(0, 16), readRecord, nullptr, nullptr, layout);
}

// The value check is left at its default, on, so one bad number or date refuses the whole file. A
// module that mends values while reading has to call ImportRecordsFromDbf itself to switch that
// off.
void ImportFromDbfEx(recfile::TRecordFile* file, int keyNo, std::string_view dbfName, std::string_view keyCaption,
                     std::string_view keyPicture, const TDbfReadRecordProc& readRecord, const TDbfKeyTextProc& keyText,
                     const TDbfMergeProc& merge, const TDbfDefineFieldsProc& layout) {
  std::string name(dbfName.substr(0, 12)), lines;
  ImportRecordsFromDbf(file, nullptr, keyNo, 0, name, lines, keyCaption, keyPicture, keyText, readRecord, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr, merge, layout);
}

}  // namespace orb::exchange
