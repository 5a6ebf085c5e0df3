#include "exchange/core/dbf_exchange.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/dbf_check.h"
#include "exchange/core/import_marks.h"
#include "recfile/error_texts.h"
#include "recfile/deferred_keys.h"
#include "recfile/gathered_writes.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/typed_file_names.h"

namespace orb::exchange {
namespace {

TDbfExchangeState g_state;

std::string Number(int64_t n) { return std::to_string(n); }

void Require(bool given) {
  if (!given) Halt(kMissingProcedureHalt);
}

// The folder the files lie in: the chosen one, or the working folder.
std::string FilesFolder(const std::string& folder) { return folder.empty() ? shell::ProgramDirectory() : folder; }

std::string JoinPath(const std::string& folder, const std::string& name) {
  std::string dir = FilesFolder(folder);
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  return dir + name;
}

std::string Highlight(std::string_view text) { return "\x01" + std::string(text) + "\x01"; }

int ElapsedSeconds(common::TTimeOfDay start) {
  common::TTimeOfDay now = common::CurrentTime();
  int d = now - start;
  if (d < 0) d += common::kSecondsPerDay;
  return d;
}

std::string ElapsedText(int seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, " [%02d:%02d:%02d]", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

// The names of one run through the file-name hook, which then goes back to
// its default.
void PassNamesThroughHook(std::string& a, std::string& b) {
  if (!a.empty()) a = DbfFileNameHook(a);
  if (!b.empty()) b = DbfFileNameHook(b);
  DbfFileNameHook.Reset();
}

bool IsLiveRecord(const uint8_t* record) {
  return record[0] == 0 && record[1] == 0 && record[2] == 0 && record[3] == 0;
}

// The walk over the marked records calls a plain procedure; it reaches the
// run's step through this.
std::function<bool()>* g_selectedStep = nullptr;
bool ExportSelectedRecord(recfile::TRecordFile*, uint8_t*) { return g_selectedStep && (*g_selectedStep)(); }

struct TRunSettings {
  std::string from, to, folder;
  TImportMode mode = imUpdate;
  bool fromBatch = false;
};

}  // namespace

THook<std::string(std::string_view)> DbfFileNameHook([](std::string_view name) { return std::string(name); });
THook<void(int, const uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*, int32_t)> DbfAfterImportHook(
    [](int, const uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*, int32_t) {});
THook<bool(TDbfFile&, const uint8_t*, TDbfFile*, int32_t, int32_t)> DbfImportAcceptHook([](TDbfFile&, const uint8_t*,
                                                                                           TDbfFile*, int32_t,
                                                                                           int32_t) { return true; });

THook<bool(recfile::TRecordFile*)> ImportFromBrowseListHook([](recfile::TRecordFile*) { return false; });

bool StartMarkingImportedRecords(recfile::TRecordFile* table) {
  recfile::PRecordFile& selection = recfile::SelectionState.Selection;
  if (!ImportFromBrowseListHook(table) || selection == nullptr || recfile::SelectedRecordCount(selection) <= 0 ||
      !shell::GlobalSwitch("FGlobal", "Oznacit_Importovane_Zaznamy"))
    return false;
  recfile::ResetSelection(selection, table);
  return true;
}

void MarkImportedRecord(recfile::TRecordFile* table, int32_t number) {
  recfile::PRecordFile& selection = recfile::SelectionState.Selection;
  if (selection != nullptr && number > 0 && !recfile::IsRecordMarked(selection, number))
    recfile::ToggleRecordMark(table, number, selection);
}

TDbfExchangeState& DbfExchange() { return g_state; }
uint8_t DbfExchangeStatus() { return g_state.DbfExchangeStatus; }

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

void BeginExportSummary() {
  if (!g_state.Summary) g_state.Summary = std::make_unique<TExportSummary>();
}
void MarkExportSummaryDue() {
  if (g_state.Summary) g_state.Summary->due = 1;
}
void EndExportSummary() { g_state.Summary.reset(); }

namespace {

// The file names an action file gives are typed names as well: one that
// would leave the action's folder ends the run before a file is touched.
bool BatchNamesPlain(const TBatchDbfParams& batch, std::string_view title) {
  for (const std::string* name : {&batch.FileName, &batch.LinesFileName, &batch.TextLinesFileName})
    if (!name->empty() && !common::AcceptTypedFileName(title, *name)) return false;
  return true;
}

// A batch's settings taken into the run: its range, file names and folder.
// False when a file name it gives would leave its folder.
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

}  // namespace

void ReportExchangeError(std::string_view title, std::string_view fileName, std::string_view folder,
                         int32_t errorNumber, std::string_view detail) {
  std::string error;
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

std::string TextLinesDbfName(std::string_view headerDbfName) {
  std::string name(headerDbfName);
  const size_t dot = name.find_last_of('.');
  const size_t last = dot == std::string::npos ? name.size() : dot;
  if (last > 0) name[last - 1] = 'T';
  return name;
}

namespace {

// The table's text lines when it has them and they can be exchanged; the
// missing count procedure or text-line support is said once.
bool ExchangesTextLines(recfile::TRecordFile* table) {
  if (table == nullptr || table->TextLines == nullptr) return false;
  if (table->TextCounts == nullptr || !TextLineDbfHooks.Available()) {
    WarningHook(std::string("Chybí procedura pro čtení textů"_kam));
    return false;
  }
  return true;
}

int32_t TextLineTotal(recfile::TRecordFile* table, const uint8_t* header) {
  std::array<uint16_t, 15> counts{};
  table->TextCounts(header, counts);
  int32_t total = 0;
  for (uint16_t c : counts) total += c;
  return total;
}

}  // namespace

namespace {

// One export run: what the module gives, the settings chosen, the files
// made and the counts written. The stages below (settings, create, write,
// finish) each take it a step further.
struct TExportRun {
  recfile::TRecordFile* headerFile = nullptr;
  recfile::TRecordFile* linesFile = nullptr;
  int linesKeyNo = 0;
  const TDbfFillRecordProc* fillRecord = nullptr;
  const TDbfFillRecordProc* fillLine = nullptr;
  const TDbfLineCountProc* lineCount = nullptr;
  const TDbfLineKeyTextProc* lineKeyText = nullptr;
  bool withLines = false, withTexts = false;

  TRunSettings run;
  TBatchDbfParams* batch = nullptr;
  std::string picture, title, headerName, linesName, textsName;
  std::unique_ptr<TDbfFile> dbf, linesDbf, textsDbf;
  std::vector<uint8_t> record, line, text;
  uint32_t headerCount = 0, lineCountTotal = 0, textCountTotal = 0;

  void Fail() { g_state.DbfExchangeStatus = kExchangeFailed; }
};

// Settings: from the action file of a batch, the report generator's folder,
// or asked in the dialog.
bool ChooseExportSettings(TExportRun& r, std::string& dbfName, std::string& linesDbfName, std::string_view keyCaption,
                          std::string_view keyPicture) {
  r.batch = g_state.BatchDbfParams;
  r.picture = std::string(keyPicture);
  if (r.batch != nullptr) {
    if (!TakeBatchSettings(*r.batch, "Export souboru"_kam, r.run, dbfName, linesDbfName)) {
      r.Fail();
      return false;
    }
  } else if (g_state.DbfReportGeneratorMode) {
    r.run.folder = std::string(keyCaption);
    if (r.picture.empty()) r.picture = "X";
  } else {
    TImportMode mode = imUpdate;
    if (!EditDbfExchangeSettings(r.headerFile->Description, keyCaption, r.run.from, r.run.to, r.picture, dbfName,
                                 linesDbfName, r.run.folder, mode, true, false)) {
      g_state.DbfExchangeStatus = kExchangeCancelled;
      DbfFileNameHook.Reset();
      return false;
    }
  }
  if (r.run.folder.empty()) r.run.folder = shell::ProgramDirectory();
  r.headerName = dbfName;
  r.linesName = r.withLines ? linesDbfName : std::string();
  PassNamesThroughHook(r.headerName, r.linesName);
  r.textsName = r.withTexts ? TextLinesDbfName(r.headerName) : std::string();
  r.title = std::string("Export souboru"_kam);
  return true;
}

// Create: the header file, the lines file and the text-lines file made with
// their fields. A file that cannot be made closes those made before it.
bool CreateExportFiles(TExportRun& r, const TDbfDefineFieldsProc& defineFields,
                       const TDbfDefineFieldsProc& defineLineFields) {
  const TDbfDefineFieldsProc textFields = [](TDbfFile& d) { TextLineDbfHooks.DefineFields(d); };
  const struct {
    bool wanted;
    std::unique_ptr<TDbfFile>* file;
    const std::string* name;
    const TDbfDefineFieldsProc* fields;
  } files[] = {{true, &r.dbf, &r.headerName, &defineFields},
               {r.withLines, &r.linesDbf, &r.linesName, &defineLineFields},
               {r.withTexts, &r.textsDbf, &r.textsName, &textFields}};
  for (const auto& f : files) {
    if (!f.wanted) continue;
    *f.file = std::make_unique<TDbfFile>(JoinPath(r.run.folder, *f.name));
    (*(f.fields))(**f.file);
    (*f.file)->DbfCreate();
    if (int32_t e = (*f.file)->DbfTakeError(); e != 0) {
      f.file->reset();
      for (std::unique_ptr<TDbfFile>* made : {&r.linesDbf, &r.dbf})
        if (*made) (*made)->DbfDone();
      ReportExchangeError(r.title, *f.name, r.run.folder, e);
      r.Fail();
      return false;
    }
  }
  return true;
}

// The record filled in the file appended to it; a write error is reported
// and fails the run.
bool AppendExported(TExportRun& r, TDbfFile& dbf, const std::string& name) {
  dbf.DbfAppendRecord();
  if (int32_t e = dbf.DbfTakeError(); e != 0) {
    ReportExchangeError(r.title, name, r.run.folder, e);
    r.Fail();
    return false;
  }
  return true;
}

// Write: one record taken, the header and its lines and text lines.
bool WriteExportedRecord(TExportRun& r) {
  (*r.fillRecord)(*r.dbf, r.record.data());
  if (!AppendExported(r, *r.dbf, r.headerName)) return false;
  ++r.headerCount;
  if (r.withLines) {
    int32_t n = (*r.lineCount)(r.record.data());
    for (int32_t i = 1; i <= n; ++i) {
      std::string key;
      (*r.lineKeyText)(key, r.record.data(), i);
      int32_t number = 0;
      if (!recfile::FindKeyExact(r.linesFile, key, number, r.linesKeyNo) ||
          !recfile::ReadRecordAt(r.linesFile, r.line.data(), number)) {
        std::string q = BoxedLineHook(std::string("Chybí "_kam) + Number(i) + std::string(". řádek dokladu"_kam));
        q += std::string("Soubor  : ["_kam) + r.linesFile->Description + "]~";
        q += std::string("Záznam  : ["_kam) + key + "]~";
        q += std::string("Chcete pokračovat v exportu ?"_kam);
        if (!QuestionHook(q)) {
          r.Fail();
          return false;
        }
        continue;
      }
      (*r.fillLine)(*r.linesDbf, r.line.data());
      if (!AppendExported(r, *r.linesDbf, r.linesName)) return false;
      ++r.lineCountTotal;
    }
  }
  if (r.withTexts) {
    std::string owner;
    recfile::BuildKeyString(owner, r.headerFile->KeyBuilder, r.record.data(), 1);
    std::array<uint16_t, 15> counts{};
    r.headerFile->TextCounts(r.record.data(), counts);
    recfile::TRecordFile* texts = r.headerFile->TextLines;
    for (int kind = 1; kind <= 15; ++kind) {
      for (int i = 1; i <= counts[size_t(kind - 1)]; ++i) {
        std::string key;
        TextLineDbfHooks.LineKey(key, owner, kind, i);
        int32_t number = 0;
        if (!recfile::FindKeyExact(texts, key, number, 1) || !recfile::ReadRecordAt(texts, r.text.data(), number)) {
          recfile::ResetEngineStatus();
          WarningHook(BoxedLineHook(texts->Description) + std::string("Záznam nebyl nalezen !"_kam) + "~[" + key + "]");
          continue;
        }
        TextLineDbfHooks.Write(*r.textsDbf, r.text.data());
        if (!AppendExported(r, *r.textsDbf, r.textsName)) return false;
        ++r.textCountTotal;
      }
    }
  }
  std::fill(r.record.begin(), r.record.end(), uint8_t(0));
  return true;
}

// Write: the records in the order asked: every slot of the data file (key
// 0), exactly the marked records in the order they were marked (no range),
// or by each key from keyFirst to keyLast within the range.
void WriteExportedRecords(TExportRun& r, int keyFirst, int keyLast, const TDbfKeyTextProc& keyText) {
  recfile::TRecordFile* headerFile = r.headerFile;
  r.record.assign(headerFile->RecordLength, 0);
  r.line.assign(r.withLines ? r.linesFile->RecordLength : 0, 0);
  r.text.assign(r.withTexts ? headerFile->TextLines->RecordLength : 0, 0);
  recfile::ProgressHooks.Open(r.title + " : " + JoinPath(r.run.folder, r.headerName));
  recfile::ProgressHooks.SetLine(3, headerFile->Description);
  const bool applyRange = !r.run.from.empty() && !r.run.to.empty() && !g_state.DbfReportGeneratorMode;
  auto interrupted = [&]() {
    if (recfile::ProgressHooks.Interrupted()) {
      g_state.DbfExchangeStatus = kExchangeCancelled;
      return true;
    }
    return false;
  };
  if (keyFirst == 0) {
    int32_t slots = recfile::FileSizeInRecords(headerFile);
    for (int32_t n = 1; n < slots; ++n) {
      if (interrupted()) break;
      if (!recfile::ReadRecordAt(headerFile, r.record.data(), n)) {
        r.Fail();
        break;
      }
      recfile::ProgressHooks.Step();
      // A deleted slot (the free-chain link in its first bytes) is no record.
      if (!IsLiveRecord(r.record.data())) continue;
      if (!WriteExportedRecord(r)) break;
    }
  } else if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0) {
    std::function<bool()> step = [&] { return WriteExportedRecord(r); };
    g_selectedStep = &step;
    if (!recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", headerFile, r.record.data(),
                                        ExportSelectedRecord) &&
        g_state.DbfExchangeStatus == kExchangeDone)
      r.Fail();
    g_selectedStep = nullptr;
  } else {
    bool stop = false;
    int last = std::max(keyLast, keyFirst);
    for (int k = keyFirst; k <= last && !stop; ++k) {
      if (last > keyFirst)
        recfile::ProgressHooks.Open(r.title + " : " + JoinPath(r.run.folder, r.headerName) +
                                    std::string(" -> klíč : "_kam) + Number(k));
      recfile::ClearKeyPosition(headerFile, k);
      std::string key;
      int32_t number = 0;
      while (!stop) {
        if (interrupted()) {
          stop = true;
          break;
        }
        if (!recfile::ReadNextByKey(headerFile, r.record.data(), k, number, key)) break;
        recfile::ProgressHooks.Step();
        if (applyRange) {
          std::string text = key;
          if (keyText) keyText(r.record.data(), text);
          if (!common::TextBetween(r.run.from, text, r.run.to)) continue;
        }
        if (!WriteExportedRecord(r)) stop = true;
      }
    }
  }
}

// Finish: the files closed, and the summary (of this file, or gathered
// over several exports until one is due).
void FinishExport(TExportRun& r, common::TTimeOfDay started) {
  recfile::ProgressHooks.Close();
  r.dbf->DbfDone();
  int32_t closeError = r.dbf->DbfTakeError();
  if (r.linesDbf) r.linesDbf->DbfDone();
  if (closeError == 0 && r.linesDbf) closeError = r.linesDbf->DbfTakeError();
  if (r.textsDbf) r.textsDbf->DbfDone();
  if (closeError == 0 && r.textsDbf) closeError = r.textsDbf->DbfTakeError();
  if (closeError != 0 && g_state.DbfExchangeStatus == kExchangeDone) {
    ReportExchangeError(r.title, r.headerName, r.run.folder, closeError);
    r.Fail();
  }
  DbfFileNameHook.Reset();

  std::string fileLines = Highlight(r.headerName) + " (" + Number(r.headerCount) + ")";
  uint32_t total = r.headerCount;
  if (r.withLines && r.lineCountTotal > 0) {
    fileLines += "~" + Highlight(r.linesName) + " (" + Number(r.lineCountTotal) + ")";
    total += r.lineCountTotal;
  }
  if (r.withTexts && r.textCountTotal > 0) {
    fileLines += "~" + Highlight(r.textsName) + " (" + Number(r.textCountTotal) + ")";
    total += r.textCountTotal;
  }
  if (r.batch != nullptr && !r.batch->ShowSummary) return;
  if (g_state.DbfExchangeStatus != kExchangeDone) {
    WarningHook(std::string("Export souboru přerušen"_kam) + "~" + fileLines);
    return;
  }
  TExportSummary* summary = g_state.Summary.get();
  std::string report = HighlightedLineHook(r.title) + std::string("Adresář : "_kam) + r.run.folder + "~";
  int seconds = ElapsedSeconds(started);
  if (summary != nullptr) {
    summary->text = (summary->text.empty() ? fileLines : summary->text + "~" + fileLines).substr(0, 255);
    summary->fileCount = uint8_t(summary->fileCount + 1 + (r.withLines && r.lineCountTotal > 0 ? 1 : 0) +
                                 (r.withTexts && r.textCountTotal > 0 ? 1 : 0));
    summary->total += total;
    if (!summary->due) return;
    report += summary->text + "~" + std::string("Celkem  : "_kam) + Number(summary->total);
  } else {
    report += fileLines + "~" + std::string("Celkem  : "_kam) + Number(total);
  }
  if (seconds >= 1) report += ElapsedText(seconds);
  ReportHook(report);
}

}  // namespace

void ExportRecordsToDbf(recfile::TRecordFile* headerFile, recfile::TRecordFile* linesFile, int keyFirst, int linesKeyNo,
                        int keyLast, std::string& dbfName, std::string& linesDbfName, std::string_view keyCaption,
                        std::string_view keyPicture, const TDbfKeyTextProc& keyText,
                        const TDbfDefineFieldsProc& defineFields, const TDbfDefineFieldsProc& defineLineFields,
                        const TDbfFillRecordProc& fillRecord, const TDbfFillRecordProc& fillLine,
                        const TDbfLineCountProc& lineCount, const TDbfLineKeyTextProc& lineKeyText) {
  g_state.DbfExchangeStatus = kExchangeDone;
  TExportRun r;
  r.headerFile = headerFile;
  r.linesFile = linesFile;
  r.linesKeyNo = linesKeyNo;
  r.fillRecord = &fillRecord;
  r.fillLine = &fillLine;
  r.lineCount = &lineCount;
  r.lineKeyText = &lineKeyText;
  r.withLines = linesFile != nullptr;
  Require(defineFields && fillRecord);
  if (r.withLines) Require(defineLineFields && fillLine && lineCount && lineKeyText);
  r.withTexts = ExchangesTextLines(headerFile);
  const common::TTimeOfDay started = common::CurrentTime();

  if (!ChooseExportSettings(r, dbfName, linesDbfName, keyCaption, keyPicture)) return;
  if (!CreateExportFiles(r, defineFields, defineLineFields)) return;
  WriteExportedRecords(r, keyFirst, keyLast, keyText);
  FinishExport(r, started);
}

// ---- Import ------------------------------------------------------------------

namespace {

// One import run: what the module gives, the settings chosen, the files
// opened, and the images of the record in hand. The stages below (settings,
// read, check, convert, store, finish) each take it a step further; a stage
// that fails has set the run's status and said why.
struct TImportRun {
  recfile::TRecordFile* headerFile = nullptr;
  recfile::TRecordFile* linesFile = nullptr;
  int keyNo = 0, linesKeyNo = 0;
  const TDbfKeyTextProc* keyText = nullptr;
  const TDbfReadRecordProc* readRecord = nullptr;
  const TDbfReadRecordProc* readLine = nullptr;
  const TDbfLineCountProc* lineCount = nullptr;
  const TDbfLineKeyTextProc* lineKeyText = nullptr;
  const TDbfRenumberProc* renumber = nullptr;
  const TDbfSetLineKeyProc* setLineKey = nullptr;
  const TDbfLineBelongsProc* lineBelongs = nullptr;
  const TDbfMergeProc* merge = nullptr;
  bool withLines = false, withTexts = false;

  TRunSettings run;
  TBatchDbfParams* batch = nullptr;
  std::string title, headerName, linesName, textsName;
  std::unique_ptr<TDbfFile> dbf, linesDbf, textsDbf;

  // The record in hand: as read and converted, and as stored.
  std::vector<uint8_t> record, stored, copy, line, storedLine, text;
  int32_t lines = 0, texts = 0;
  int64_t runningLines = 0, runningTexts = 0;
  std::string key, importedOwner;
  uint32_t written = 0, updated = 0;
  bool askedDuplicate = false, markImported = false;

  bool Going() const { return g_state.DbfExchangeStatus == kExchangeDone; }
  void Fail() { g_state.DbfExchangeStatus = kExchangeFailed; }
  // Ends a run before its records: the status given, the files closed.
  void Abandon(uint8_t status) {
    g_state.DbfExchangeStatus = status;
    g_state.KeyAllowsDuplicatesKnown = false;
    textsDbf.reset();
    linesDbf.reset();
    dbf.reset();
  }
};

// Settings: from the action file of a batch, or asked in the dialog.
bool ChooseImportSettings(TImportRun& r, std::string& dbfName, std::string& linesDbfName, std::string_view keyCaption,
                          std::string_view keyPicture) {
  r.batch = g_state.BatchDbfParams;
  if (r.batch != nullptr) {
    if (!TakeBatchSettings(*r.batch, "Import souboru"_kam, r.run, dbfName, linesDbfName)) {
      r.Abandon(kExchangeFailed);
      return false;
    }
    r.run.mode = g_state.KeyAllowsDuplicates ? imAddAll : r.batch->ImportMode;
  } else {
    bool savedOffer = DbfSettings().DbfOfferRenumber;
    DbfSettings().DbfOfferRenumber = bool(*r.renumber) && (!r.withLines || bool(*r.setLineKey));
    r.run.mode = imUpdate;
    bool ok = EditDbfExchangeSettings(r.headerFile->Description, keyCaption, r.run.from, r.run.to, keyPicture, dbfName,
                                      linesDbfName, r.run.folder, r.run.mode, false, g_state.KeyAllowsDuplicates);
    DbfSettings().DbfOfferRenumber = savedOffer;
    if (!ok) {
      r.Abandon(kExchangeCancelled);
      DbfFileNameHook.Reset();
      return false;
    }
  }
  if (g_state.KeyAllowsDuplicates) r.run.mode = imAddAll;
  g_state.RunImportMode = r.run.mode;
  if (r.run.mode == imRenumber) Require(*r.renumber && (!r.withLines || *r.setLineKey));
  if (r.run.folder.empty()) r.run.folder = shell::ProgramDirectory();
  r.headerName = dbfName;
  r.linesName = r.withLines ? linesDbfName : std::string();
  PassNamesThroughHook(r.headerName, r.linesName);
  r.textsName = r.withTexts ? TextLinesDbfName(r.headerName) : std::string();
  r.title = std::string("Import souboru"_kam);
  return true;
}

// Read: the header file, the lines file and the text-lines file opened.
bool OpenImportFiles(TImportRun& r) {
  const struct {
    bool wanted;
    std::unique_ptr<TDbfFile>* file;
    const std::string* name;
  } files[] = {{true, &r.dbf, &r.headerName},
               {r.withLines, &r.linesDbf, &r.linesName},
               {r.withTexts, &r.textsDbf, &r.textsName}};
  for (const auto& f : files) {
    if (!f.wanted) continue;
    *f.file = std::make_unique<TDbfFile>(JoinPath(r.run.folder, *f.name));
    (*f.file)->DbfOpen();
    if (int32_t e = (*f.file)->DbfTakeError(); e != 0) {
      const std::string why = (*f.file)->ErrorDetail();
      r.Abandon(kExchangeFailed);
      ReportExchangeError(r.title, *f.name, r.run.folder, e, why);
      return false;
    }
  }
  return true;
}

// Check: each file whole before anything of it is taken, for a module that
// gives the layout it reads its files by (the others mend raw values as they
// read them, or refuse a document of their own): every number and date of
// every record must be one by dBASE's rules, and the fields' types and
// decimals and the numbers' room those of the layout.
bool CheckImportFiles(TImportRun& r, const TDbfDefineFieldsProc& layout, const TDbfDefineFieldsProc& lineLayout,
                      bool checkValues) {
  if (!layout) return true;
  const TDbfDefineFieldsProc textLayout = [](TDbfFile& d) { TextLineDbfHooks.DefineFields(d); };
  const struct {
    TDbfFile* dbf;
    const std::string* name;
    const TDbfDefineFieldsProc* layout;
  } files[] = {{r.dbf.get(), &r.headerName, &layout},
               {r.linesDbf.get(), &r.linesName, &lineLayout},
               {r.textsDbf.get(), &r.textsName, &textLayout}};
  for (const auto& f : files) {
    if (f.dbf == nullptr) continue;
    const std::string fault = DbfFileFault(*f.dbf, *f.layout, checkValues);
    if (fault.empty()) continue;
    r.Abandon(kExchangeFailed);
    ReportExchangeError(r.title, *f.name, r.run.folder, kDbfNotDbaseError, fault);
    return false;
  }
  return true;
}

// Convert: the next DBF record read into the table's record image, with
// the counts of its lines and text lines and its key. False at a read
// error (reported) or when the record is left out (range, module).
bool ConvertImportedRecord(TImportRun& r, bool& leftOut) {
  leftOut = false;
  r.dbf->DbfReadNext();
  if (int32_t e = r.dbf->DbfTakeError(); e != 0) {
    ReportExchangeError(r.title, r.headerName, r.run.folder, e);
    r.Fail();
    return false;
  }
  recfile::ProgressHooks.Step();
  std::fill(r.record.begin(), r.record.end(), uint8_t(0));
  (*r.readRecord)(*r.dbf, r.record.data());
  r.lines = r.withLines ? std::max<int32_t>((*r.lineCount)(r.record.data()), 0) : 0;
  r.runningLines += r.lines;
  r.texts = r.withTexts ? TextLineTotal(r.headerFile, r.record.data()) : 0;
  r.runningTexts += r.texts;
  r.importedOwner.clear();
  if (r.withTexts) recfile::BuildKeyString(r.importedOwner, r.headerFile->KeyBuilder, r.record.data(), 1);
  recfile::BuildKeyString(r.key, r.headerFile->KeyBuilder, r.record.data(), r.keyNo);
  if (!r.run.from.empty() && !r.run.to.empty()) {
    std::string text = r.key;
    if (*r.keyText) (*r.keyText)(r.record.data(), text);
    if (!common::TextBetween(r.run.from, text, r.run.to)) leftOut = true;
  }
  if (!leftOut &&
      !DbfImportAcceptHook(*r.dbf, r.record.data(), r.linesDbf.get(), int32_t(r.runningLines - r.lines), r.lines))
    leftOut = true;
  return true;
}

// What the mode makes of the record: added, updated (found: its record
// number), or left.
MakeRecType DecideImportedRecord(TImportRun& r, int32_t& found) {
  found = 0;
  bool exists = false;
  std::string nextNumber;
  if (r.run.mode == imRenumber) nextNumber = NextFreeNumber(r.headerFile, r.keyNo);
  else exists = recfile::FindKeyExact(r.headerFile, r.key, found, r.keyNo);
  switch (r.run.mode) {
    case imUpdate: return exists ? mrMod : mrAdd;
    case imAddNew:
      if (!exists) return mrAdd;
      if (!r.askedDuplicate) {
        r.askedDuplicate = true;
        std::string q = HighlightedLineHook(r.key) +
                        std::string("Záznam už souboru existuje a nebude importován."_kam) + "~" +
                        std::string("Chcete pokračovat v importu ?"_kam);
        if (!QuestionHook(q)) r.Fail();
      }
      return mrNone;
    case imRenumber: {
      bool ok = false;
      (*r.renumber)(ok, r.record.data(), nextNumber);
      if (!ok) return mrNone;
      recfile::BuildKeyString(r.key, r.headerFile->KeyBuilder, r.record.data(), r.keyNo);
      return mrAdd;
    }
    case imAddAll: return mrAdd;
  }
  return mrNone;
}

// Store: the header added or updated. storedHeader: the image it replaced.
bool StoreImportedHeader(TImportRun& r, MakeRecType decision, int32_t found, const uint8_t*& storedHeader) {
  storedHeader = nullptr;
  recfile::TRecordFile* headerFile = r.headerFile;
  if (decision == mrAdd) {
    if (!recfile::AddRecordWithKeys(headerFile, r.record.data())) return r.Fail(), false;
    std::copy(r.record.begin(), r.record.end(), r.stored.begin());
    if (r.markImported) MarkImportedRecord(headerFile, headerFile->CurrentRecord);
    return true;
  }
  if (!recfile::ReadRecordAt(headerFile, r.stored.data(), found)) return r.Fail(), false;
  const uint8_t* toStore = r.record.data();
  if (*r.merge) {
    std::copy(r.stored.begin(), r.stored.end(), r.copy.begin());
    (*r.merge)(r.record.data(), r.copy.data(), headerFile->RecordLength);
    toStore = r.copy.data();
  }
  if (r.withLines) {
    if (r.lines > g_state.MaxLinesPerDocument) {
      std::string q = std::string("Záznam ["_kam) + r.key + std::string("] obsahuje ["_kam) + Number(r.lines) +
                      std::string("] řádků, maximum je ["_kam) + Number(g_state.MaxLinesPerDocument) + "].~" +
                      std::string("Pokračovat v importu?"_kam);
      if (!QuestionHook(q)) return r.Fail(), false;
    }
    if (r.lines < (*r.lineCount)(r.stored.data())) {
      WarningHook(std::string("Importovaný doklad ["_kam) + r.key +
                  std::string("] má menší počet řádků než originál."_kam));
      return r.Fail(), false;
    }
  }
  if (!recfile::UpdateRecord(headerFile, r.stored.data(), toStore, found)) return r.Fail(), false;
  ++r.updated;
  if (r.markImported) MarkImportedRecord(headerFile, found);
  storedHeader = r.stored.data();
  if (toStore != r.record.data()) std::copy(r.copy.begin(), r.copy.end(), r.record.begin());
  return true;
}

// The n-th line (or text line) of the record in hand read from its file,
// where the record's first one stands at position first; a read error is
// reported and fails the run.
bool ReadImportedFollower(TImportRun& r, TDbfFile& dbf, const std::string& name, int32_t n, int64_t first) {
  if (n == 1) dbf.DbfSeek(int32_t(first));
  dbf.DbfReadNext();
  if (int32_t e = dbf.DbfTakeError(); e != 0) {
    ReportExchangeError(r.title, name, r.run.folder, e);
    r.Fail();
    return false;
  }
  return true;
}

// Convert and store the document's lines, found by position.
void StoreImportedLines(TImportRun& r, MakeRecType decision, const uint8_t* storedHeader) {
  recfile::TRecordFile* linesFile = r.linesFile;
  for (int32_t n = 1; n <= r.lines && r.Going(); ++n) {
    if (!ReadImportedFollower(r, *r.linesDbf, r.linesName, n, r.runningLines - r.lines)) break;
    std::fill(r.line.begin(), r.line.end(), uint8_t(0));
    (*r.readLine)(*r.linesDbf, r.line.data());
    if (r.run.mode == imRenumber) {
      std::string lineKey;
      (*r.lineKeyText)(lineKey, r.record.data(), n);
      bool ok = true;
      (*r.setLineKey)(lineKey, r.line.data(), ok);
    }
    bool belongs = false;
    (*r.lineBelongs)(r.record.data(), r.line.data(), belongs);
    if (!belongs) {
      WarningHook(std::string("Doklad ["_kam) + r.key + "].~" + std::string("Řádek nepatří k hlavičce dokladu."_kam));
      r.Fail();
      break;
    }
    int kind = 1;
    const uint8_t* storedLineImage = nullptr;
    bool ok = true;
    if (decision == mrMod) {
      std::string lineKey;
      recfile::BuildKeyString(lineKey, linesFile->KeyBuilder, r.line.data(), r.linesKeyNo);
      int32_t lineNumber = 0;
      if (recfile::FindKeyExact(linesFile, lineKey, lineNumber, r.linesKeyNo) &&
          recfile::ReadRecordAt(linesFile, r.storedLine.data(), lineNumber)) {
        ok = recfile::UpdateRecord(linesFile, r.storedLine.data(), r.line.data(), lineNumber);
        kind = 2;
        storedLineImage = r.storedLine.data();
      } else {
        ok = recfile::AddRecordWithKeys(linesFile, r.line.data());
      }
    } else {
      ok = recfile::AddRecordWithKeys(linesFile, r.line.data());
    }
    if (!ok) {
      r.Fail();
      break;
    }
    ++r.written;
    DbfAfterImportHook(kind, r.record.data(), storedHeader, r.line.data(), storedLineImage, n);
  }
}

// Convert and store its text lines, found by position likewise.
void StoreImportedTexts(TImportRun& r) {
  std::string owner;
  if (r.withTexts) recfile::BuildKeyString(owner, r.headerFile->KeyBuilder, r.record.data(), 1);
  for (int32_t n = 1; n <= r.texts && r.Going(); ++n) {
    if (!ReadImportedFollower(r, *r.textsDbf, r.textsName, n, r.runningTexts - r.texts)) break;
    std::fill(r.text.begin(), r.text.end(), uint8_t(0));
    TextLineDbfHooks.Read(*r.textsDbf, r.text.data());
    if (!TextLineDbfHooks.Belongs(r.text.data(), r.importedOwner)) {
      std::string q = BoxedLineHook(std::string("Textový Řádek nepatří k hlavičce dokladu"_kam)) +
                      std::string("Soubor  : ["_kam) + r.headerFile->Description + "]~" +
                      std::string("Záznam  : ["_kam) + r.importedOwner + "]~" +
                      std::string("Chcete pokračovat v importu ?"_kam);
      if (!QuestionHook(q)) r.Fail();
      continue;
    }
    if (r.run.mode == imRenumber) TextLineDbfHooks.SetOwner(r.text.data(), owner);
    if (!recfile::SaveRecord(r.headerFile->TextLines, r.text.data())) {
      r.Fail();
      break;
    }
  }
}

// The records, one after the other: converted and stored. Records added one
// after the other go to their data files a megabyte at a time, and the keys
// of the indexes that allow equal keys to their indexes in key order at the
// end (a table opened shared or in save mode writes each at once).
void StoreImportedRecords(TImportRun& r) {
  recfile::TRecordFile* headerFile = r.headerFile;
  r.text.assign(r.withTexts ? headerFile->TextLines->RecordLength : 0, 0);
  const uint16_t length = headerFile->RecordLength;
  r.record.assign(length, 0);
  r.stored.assign(length, 0);
  r.copy.assign(*r.merge ? length : 0, 0);
  const uint16_t lineLength = r.withLines ? r.linesFile->RecordLength : 0;
  r.line.assign(lineLength, 0);
  r.storedLine.assign(lineLength, 0);

  recfile::ProgressHooks.Open(r.title + " : " + JoinPath(r.run.folder, r.headerName));
  recfile::ProgressHooks.SetLine(3, headerFile->Description);
  // From a browse list with a selection the imported records become its
  // new selection.
  r.markImported = StartMarkingImportedRecords(headerFile);
  for (recfile::TRecordFile* f : {headerFile, r.withLines ? r.linesFile : nullptr}) {
    if (f == nullptr) continue;
    recfile::GatherRecordWrites(f, true);
    recfile::DeferEqualKeys(f, true);
  }
  recfile::ResetEngineStatus();
  while (!r.dbf->DbfAtEnd() && r.Going()) {
    if (recfile::ProgressHooks.Interrupted()) {
      g_state.DbfExchangeStatus = kExchangeCancelled;
      break;
    }
    bool leftOut = false;
    if (!ConvertImportedRecord(r, leftOut)) break;
    if (leftOut) continue;
    int32_t found = 0;
    const MakeRecType decision = DecideImportedRecord(r, found);
    if (decision == mrNone) continue;
    const uint8_t* storedHeader = nullptr;
    if (!StoreImportedHeader(r, decision, found, storedHeader)) break;
    if (r.withLines) DbfAfterImportHook(decision == mrAdd ? 1 : 2, r.record.data(), storedHeader, nullptr, nullptr, 0);
    StoreImportedLines(r, decision, storedHeader);
    StoreImportedTexts(r);
    if (!r.Going()) break;
    ++r.written;
  }
}

// Finish: the gathered writes and keys to the disk, the files closed, the
// report. The line file takes no more keys when it has none gathered: its
// index goes to the disk while the header file's gathered keys are added
// and while the header file commits.
void FinishImport(TImportRun& r) {
  recfile::TRecordFile* headerFile = r.headerFile;
  if (r.withLines && !recfile::StartRecordFileWriteBack(r.linesFile) && g_state.DbfExchangeStatus != kExchangeFailed) {
    recfile::ReportRecordFileError(r.linesFile);
    r.Fail();
  }
  for (recfile::TRecordFile* f : {headerFile, r.withLines ? r.linesFile : nullptr}) {
    if (f == nullptr) continue;
    for (bool done : {recfile::DeferEqualKeys(f, false), recfile::GatherRecordWrites(f, false)})
      if (!done && g_state.DbfExchangeStatus != kExchangeFailed) {
        recfile::ReportRecordFileError(f);
        r.Fail();
      }
  }
  recfile::ProgressHooks.Close();
  r.dbf->DbfDone();
  if (r.linesDbf) r.linesDbf->DbfDone();
  if (r.textsDbf) r.textsDbf->DbfDone();
  recfile::FlushRecordFile(headerFile);
  if (r.withLines) recfile::FlushRecordFile(r.linesFile);
  if (r.withTexts) recfile::FlushRecordFile(headerFile->TextLines);
  DbfFileNameHook.Reset();

  g_state.KeyAllowsDuplicatesKnown = false;
  if (r.batch != nullptr) return;
  std::string folderLine = std::string("Adresář : "_kam) + r.run.folder + "~";
  std::string fileLine = std::string("Soubor  : "_kam) + r.headerName;
  if (g_state.DbfExchangeStatus == kExchangeDone) {
    ReportHook(HighlightedLineHook(r.title) + folderLine + fileLine + "~" + std::string("Záznamů : ["_kam) +
               Number(r.written) + "] (" + Number(r.updated) + ")");
  } else {
    WarningHook(std::string("Import souboru přerušen"_kam) + "~" + folderLine + fileLine);
  }
}

}  // namespace

void ImportRecordsFromDbf(recfile::TRecordFile* headerFile, recfile::TRecordFile* linesFile, int keyNo, int linesKeyNo,
                          std::string& dbfName, std::string& linesDbfName, std::string_view keyCaption,
                          std::string_view keyPicture, const TDbfKeyTextProc& keyText,
                          const TDbfReadRecordProc& readRecord, const TDbfReadRecordProc& readLine,
                          const TDbfLineCountProc& lineCount, const TDbfLineKeyTextProc& lineKeyText,
                          const TDbfRenumberProc& renumber, const TDbfSetLineKeyProc& setLineKey,
                          const TDbfLineBelongsProc& lineBelongs, const TDbfMergeProc& merge,
                          const TDbfDefineFieldsProc& layout, const TDbfDefineFieldsProc& lineLayout,
                          bool checkValues) {
  // Status; exclusive access when the settings ask for it
  // ("ImportDbfVyhrazen", in network mode only).
  g_state.DbfExchangeStatus = kExchangeDone;
  const bool exclusive = recfile::RecordLayer.NetworkKind != 0 && shell::GlobalSwitch("FGlobal", "ImportDbfVyhrazen");
  if (exclusive && !recfile::ExclusiveAccessHook(headerFile)) {
    g_state.DbfExchangeStatus = kExchangeFailed;
    return;
  }
  TImportRun r;
  r.headerFile = headerFile;
  r.linesFile = linesFile;
  r.keyNo = keyNo;
  r.linesKeyNo = linesKeyNo;
  r.keyText = &keyText;
  r.readRecord = &readRecord;
  r.readLine = &readLine;
  r.lineCount = &lineCount;
  r.lineKeyText = &lineKeyText;
  r.renumber = &renumber;
  r.setLineKey = &setLineKey;
  r.lineBelongs = &lineBelongs;
  r.merge = &merge;
  r.withLines = linesFile != nullptr;
  // Duplicate keys allowed: only "add all" is offered.
  g_state.KeyAllowsDuplicates = recfile::KeyAllowsDuplicates(headerFile, keyNo);
  g_state.KeyAllowsDuplicatesKnown = true;
  Require(bool(readRecord));
  if (r.withLines) Require(readLine && lineCount && lineKeyText && lineBelongs);
  r.withTexts = ExchangesTextLines(headerFile);

  if (!ChooseImportSettings(r, dbfName, linesDbfName, keyCaption, keyPicture)) return;
  if (!OpenImportFiles(r)) return;
  if (!CheckImportFiles(r, layout, lineLayout, checkValues)) return;
  StoreImportedRecords(r);
  FinishImport(r);
}

// ---- Single-table forms ------------------------------------------------------

void ExportToDbf(recfile::TRecordFile* file, int keyNo, std::string_view dbfName, std::string_view keyCaption,
                 std::string_view keyPicture, const TDbfDefineFieldsProc& defineFields,
                 const TDbfFillRecordProc& fillRecord) {
  ExportToDbfEx(file, keyNo, keyNo, dbfName, keyCaption, keyPicture, defineFields, fillRecord, nullptr);
}

void ExportToDbfEx(recfile::TRecordFile* file, int keyFirst, int keyLast, std::string_view dbfName,
                   std::string_view keyCaption, std::string_view keyPicture, const TDbfDefineFieldsProc& defineFields,
                   const TDbfFillRecordProc& fillRecord, const TDbfKeyTextProc& keyText) {
  std::string name(dbfName.substr(0, 12)), lines;
  ExportRecordsToDbf(file, nullptr, keyFirst, 0, keyLast, name, lines, keyCaption, keyPicture, keyText, defineFields,
                     nullptr, fillRecord, nullptr, nullptr, nullptr);
}

void ImportFromDbf(recfile::TRecordFile* file, int keyNo, std::string_view dbfName, std::string_view keyCaption,
                   std::string_view keyPicture, const TDbfReadRecordProc& readRecord,
                   const TDbfDefineFieldsProc& layout) {
  ImportFromDbfEx(file, keyNo, dbfName, keyCaption, keyPicture.substr(0, 16), readRecord, nullptr, nullptr, layout);
}

void ImportFromDbfEx(recfile::TRecordFile* file, int keyNo, std::string_view dbfName, std::string_view keyCaption,
                     std::string_view keyPicture, const TDbfReadRecordProc& readRecord, const TDbfKeyTextProc& keyText,
                     const TDbfMergeProc& merge, const TDbfDefineFieldsProc& layout) {
  std::string name(dbfName.substr(0, 12)), lines;
  ImportRecordsFromDbf(file, nullptr, keyNo, 0, name, lines, keyCaption, keyPicture, keyText, readRecord, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr, merge, layout);
}

}  // namespace orb::exchange
