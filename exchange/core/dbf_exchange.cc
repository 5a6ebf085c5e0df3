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

void ExportRecordsToDbf(recfile::TRecordFile* headerFile, recfile::TRecordFile* linesFile, int keyFirst, int linesKeyNo,
                        int keyLast, std::string& dbfName, std::string& linesDbfName, std::string_view keyCaption,
                        std::string_view keyPicture, const TDbfKeyTextProc& keyText,
                        const TDbfDefineFieldsProc& defineFields, const TDbfDefineFieldsProc& defineLineFields,
                        const TDbfFillRecordProc& fillRecord, const TDbfFillRecordProc& fillLine,
                        const TDbfLineCountProc& lineCount, const TDbfLineKeyTextProc& lineKeyText) {
  // 1. Status and the procedures.
  g_state.DbfExchangeStatus = kExchangeDone;
  const bool withLines = linesFile != nullptr;
  Require(defineFields && fillRecord);
  if (withLines) Require(defineLineFields && fillLine && lineCount && lineKeyText);
  const bool withTexts = ExchangesTextLines(headerFile);
  const common::TTimeOfDay started = common::CurrentTime();

  // 2. Settings.
  TRunSettings run;
  TBatchDbfParams* batch = g_state.BatchDbfParams;
  std::string picture(keyPicture);
  if (batch != nullptr) {
    if (!BatchNamesPlain(*batch, "Export souboru"_kam)) {
      g_state.DbfExchangeStatus = kExchangeFailed;
      return;
    }
    run.fromBatch = true;
    run.from = batch->From;
    run.to = batch->To;
    if (!batch->FileName.empty()) dbfName = batch->FileName;
    if (!batch->LinesFileName.empty()) linesDbfName = batch->LinesFileName;
    run.folder = batch->Folder;
  } else if (g_state.DbfReportGeneratorMode) {
    run.folder = std::string(keyCaption);
    if (picture.empty()) picture = "X";
  } else {
    TImportMode mode = imUpdate;
    if (!EditDbfExchangeSettings(headerFile->Description, keyCaption, run.from, run.to, picture, dbfName, linesDbfName,
                                 run.folder, mode, true, false)) {
      g_state.DbfExchangeStatus = kExchangeCancelled;
      DbfFileNameHook.Reset();
      return;
    }
  }
  if (run.folder.empty()) run.folder = shell::ProgramDirectory();
  std::string headerName = dbfName, linesName = withLines ? linesDbfName : std::string();
  PassNamesThroughHook(headerName, linesName);
  const std::string title = std::string("Export souboru"_kam);

  // 3. The DBF files.
  auto dbf = std::make_unique<TDbfFile>(JoinPath(run.folder, headerName));
  defineFields(*dbf);
  dbf->DbfCreate();
  if (int32_t e = dbf->DbfTakeError(); e != 0) {
    dbf.reset();
    ReportExchangeError(title, headerName, run.folder, e);
    g_state.DbfExchangeStatus = kExchangeFailed;
    return;
  }
  std::unique_ptr<TDbfFile> linesDbf;
  if (withLines) {
    linesDbf = std::make_unique<TDbfFile>(JoinPath(run.folder, linesName));
    defineLineFields(*linesDbf);
    linesDbf->DbfCreate();
    if (int32_t e = linesDbf->DbfTakeError(); e != 0) {
      linesDbf.reset();
      dbf->DbfDone();
      dbf.reset();
      ReportExchangeError(title, linesName, run.folder, e);
      g_state.DbfExchangeStatus = kExchangeFailed;
      return;
    }
  }
  const std::string textsName = withTexts ? TextLinesDbfName(headerName) : std::string();
  std::unique_ptr<TDbfFile> textsDbf;
  if (withTexts) {
    textsDbf = std::make_unique<TDbfFile>(JoinPath(run.folder, textsName));
    TextLineDbfHooks.DefineFields(*textsDbf);
    textsDbf->DbfCreate();
    if (int32_t e = textsDbf->DbfTakeError(); e != 0) {
      textsDbf.reset();
      if (linesDbf) linesDbf->DbfDone();
      dbf->DbfDone();
      ReportExchangeError(title, textsName, run.folder, e);
      g_state.DbfExchangeStatus = kExchangeFailed;
      return;
    }
  }

  // 4. Buffers and progress.
  std::vector<uint8_t> record(headerFile->RecordLength, 0);
  std::vector<uint8_t> line(withLines ? linesFile->RecordLength : 0, 0);
  recfile::ProgressHooks.Open(title + " : " + JoinPath(run.folder, headerName));
  recfile::ProgressHooks.SetLine(3, headerFile->Description);

  uint32_t headerCount = 0, lineCountTotal = 0, textCountTotal = 0;
  std::vector<uint8_t> text(withTexts ? headerFile->TextLines->RecordLength : 0, 0);
  bool stop = false;
  const bool applyRange = !run.from.empty() && !run.to.empty() && !g_state.DbfReportGeneratorMode;

  // 6. One record taken: the header and its lines.
  auto exportOne = [&]() -> bool {
    fillRecord(*dbf, record.data());
    dbf->DbfAppendRecord();
    if (int32_t e = dbf->DbfTakeError(); e != 0) {
      ReportExchangeError(title, headerName, run.folder, e);
      g_state.DbfExchangeStatus = kExchangeFailed;
      return false;
    }
    ++headerCount;
    if (withLines) {
      int32_t n = lineCount(record.data());
      for (int32_t i = 1; i <= n; ++i) {
        std::string key;
        lineKeyText(key, record.data(), i);
        int32_t number = 0;
        if (!recfile::FindKeyExact(linesFile, key, number, linesKeyNo) ||
            !recfile::ReadRecordAt(linesFile, line.data(), number)) {
          std::string q = BoxedLineHook(std::string("Chybí "_kam) + Number(i) + std::string(". řádek dokladu"_kam));
          q += std::string("Soubor  : ["_kam) + linesFile->Description + "]~";
          q += std::string("Záznam  : ["_kam) + key + "]~";
          q += std::string("Chcete pokračovat v exportu ?"_kam);
          if (!QuestionHook(q)) {
            g_state.DbfExchangeStatus = kExchangeFailed;
            return false;
          }
          continue;
        }
        fillLine(*linesDbf, line.data());
        linesDbf->DbfAppendRecord();
        if (int32_t e = linesDbf->DbfTakeError(); e != 0) {
          ReportExchangeError(title, linesName, run.folder, e);
          g_state.DbfExchangeStatus = kExchangeFailed;
          return false;
        }
        ++lineCountTotal;
      }
    }
    if (withTexts) {
      std::string owner;
      recfile::BuildKeyString(owner, headerFile->KeyBuilder, record.data(), 1);
      std::array<uint16_t, 15> counts{};
      headerFile->TextCounts(record.data(), counts);
      recfile::TRecordFile* texts = headerFile->TextLines;
      for (int kind = 1; kind <= 15; ++kind) {
        for (int i = 1; i <= counts[size_t(kind - 1)]; ++i) {
          std::string key;
          TextLineDbfHooks.LineKey(key, owner, kind, i);
          int32_t number = 0;
          if (!recfile::FindKeyExact(texts, key, number, 1) || !recfile::ReadRecordAt(texts, text.data(), number)) {
            recfile::ResetEngineStatus();
            WarningHook(BoxedLineHook(texts->Description) + std::string("Záznam nebyl nalezen !"_kam) + "~[" + key +
                        "]");
            continue;
          }
          TextLineDbfHooks.Write(*textsDbf, text.data());
          textsDbf->DbfAppendRecord();
          if (int32_t e = textsDbf->DbfTakeError(); e != 0) {
            ReportExchangeError(title, textsName, run.folder, e);
            g_state.DbfExchangeStatus = kExchangeFailed;
            return false;
          }
          ++textCountTotal;
        }
      }
    }
    std::fill(record.begin(), record.end(), uint8_t(0));
    return true;
  };
  auto interrupted = [&]() {
    if (recfile::ProgressHooks.Interrupted()) {
      g_state.DbfExchangeStatus = kExchangeCancelled;
      return true;
    }
    return false;
  };

  // 5. The records.
  if (keyFirst == 0) {
    int32_t slots = recfile::FileSizeInRecords(headerFile);
    for (int32_t n = 1; n < slots && !stop; ++n) {
      if (interrupted()) break;
      if (!recfile::ReadRecordAt(headerFile, record.data(), n)) {
        g_state.DbfExchangeStatus = kExchangeFailed;
        break;
      }
      recfile::ProgressHooks.Step();
      // A deleted slot (the free-chain link in its first bytes) is no record.
      if (!IsLiveRecord(record.data())) continue;
      if (!exportOne()) break;
    }
  } else if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0) {
    // Exactly the marked records, in the order they were marked; no range.
    std::function<bool()> step = [&] { return exportOne(); };
    g_selectedStep = &step;
    if (!recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", headerFile, record.data(),
                                        ExportSelectedRecord) &&
        g_state.DbfExchangeStatus == kExchangeDone)
      g_state.DbfExchangeStatus = kExchangeFailed;
    g_selectedStep = nullptr;
  } else {
    int last = std::max(keyLast, keyFirst);
    for (int k = keyFirst; k <= last && !stop; ++k) {
      if (last > keyFirst)
        recfile::ProgressHooks.Open(title + " : " + JoinPath(run.folder, headerName) + std::string(" -> klíč : "_kam) +
                                    Number(k));
      recfile::ClearKeyPosition(headerFile, k);
      std::string key;
      int32_t number = 0;
      while (!stop) {
        if (interrupted()) {
          stop = true;
          break;
        }
        if (!recfile::ReadNextByKey(headerFile, record.data(), k, number, key)) break;
        recfile::ProgressHooks.Step();
        if (applyRange) {
          std::string text = key;
          if (keyText) keyText(record.data(), text);
          if (!common::TextBetween(run.from, text, run.to)) continue;
        }
        if (!exportOne()) {
          stop = true;
          break;
        }
      }
    }
  }

  // 7. Close.
  recfile::ProgressHooks.Close();
  dbf->DbfDone();
  int32_t closeError = dbf->DbfTakeError();
  if (linesDbf) linesDbf->DbfDone();
  if (closeError == 0 && linesDbf) closeError = linesDbf->DbfTakeError();
  if (textsDbf) textsDbf->DbfDone();
  if (closeError == 0 && textsDbf) closeError = textsDbf->DbfTakeError();
  if (closeError != 0 && g_state.DbfExchangeStatus == kExchangeDone) {
    ReportExchangeError(title, headerName, run.folder, closeError);
    g_state.DbfExchangeStatus = kExchangeFailed;
  }
  DbfFileNameHook.Reset();

  // 8. Summary.
  std::string fileLines = Highlight(headerName) + " (" + Number(headerCount) + ")";
  uint32_t total = headerCount;
  if (withLines && lineCountTotal > 0) {
    fileLines += "~" + Highlight(linesName) + " (" + Number(lineCountTotal) + ")";
    total += lineCountTotal;
  }
  if (withTexts && textCountTotal > 0) {
    fileLines += "~" + Highlight(textsName) + " (" + Number(textCountTotal) + ")";
    total += textCountTotal;
  }
  if (batch != nullptr && !batch->ShowSummary) return;
  if (g_state.DbfExchangeStatus != kExchangeDone) {
    WarningHook(std::string("Export souboru přerušen"_kam) + "~" + fileLines);
    return;
  }
  TExportSummary* summary = g_state.Summary.get();
  std::string report = HighlightedLineHook(title) + std::string("Adresář : "_kam) + run.folder + "~";
  int seconds = ElapsedSeconds(started);
  if (summary != nullptr) {
    summary->text = (summary->text.empty() ? fileLines : summary->text + "~" + fileLines).substr(0, 255);
    summary->fileCount = uint8_t(summary->fileCount + 1 + (withLines && lineCountTotal > 0 ? 1 : 0) +
                                 (withTexts && textCountTotal > 0 ? 1 : 0));
    summary->total += total;
    if (!summary->due) return;
    report += summary->text + "~" + std::string("Celkem  : "_kam) + Number(summary->total);
  } else {
    report += fileLines + "~" + std::string("Celkem  : "_kam) + Number(total);
  }
  if (seconds >= 1) report += ElapsedText(seconds);
  ReportHook(report);
}

// ---- Import ------------------------------------------------------------------

void ImportRecordsFromDbf(recfile::TRecordFile* headerFile, recfile::TRecordFile* linesFile, int keyNo, int linesKeyNo,
                          std::string& dbfName, std::string& linesDbfName, std::string_view keyCaption,
                          std::string_view keyPicture, const TDbfKeyTextProc& keyText,
                          const TDbfReadRecordProc& readRecord, const TDbfReadRecordProc& readLine,
                          const TDbfLineCountProc& lineCount, const TDbfLineKeyTextProc& lineKeyText,
                          const TDbfRenumberProc& renumber, const TDbfSetLineKeyProc& setLineKey,
                          const TDbfLineBelongsProc& lineBelongs, const TDbfMergeProc& merge,
                          const TDbfDefineFieldsProc& layout, const TDbfDefineFieldsProc& lineLayout) {
  // 1. Status; exclusive access when the settings ask for it
  // ("ImportDbfVyhrazen", in network mode only).
  g_state.DbfExchangeStatus = kExchangeDone;
  const bool exclusive = recfile::RecordLayer.NetworkKind != 0 && shell::GlobalSwitch("FGlobal", "ImportDbfVyhrazen");
  if (exclusive && !recfile::ExclusiveAccessHook(headerFile)) {
    g_state.DbfExchangeStatus = kExchangeFailed;
    return;
  }
  const bool withLines = linesFile != nullptr;
  // 2. Duplicate keys allowed: only "add all" is offered.
  g_state.KeyAllowsDuplicates = recfile::KeyAllowsDuplicates(headerFile, keyNo);
  g_state.KeyAllowsDuplicatesKnown = true;
  // 3. The procedures.
  Require(bool(readRecord));
  if (withLines) Require(readLine && lineCount && lineKeyText && lineBelongs);
  const bool withTexts = ExchangesTextLines(headerFile);

  // 4. Settings.
  TRunSettings run;
  TBatchDbfParams* batch = g_state.BatchDbfParams;
  if (batch != nullptr) {
    if (!BatchNamesPlain(*batch, "Import souboru"_kam)) {
      g_state.DbfExchangeStatus = kExchangeFailed;
      g_state.KeyAllowsDuplicatesKnown = false;
      return;
    }
    run.fromBatch = true;
    run.from = batch->From;
    run.to = batch->To;
    if (!batch->FileName.empty()) dbfName = batch->FileName;
    if (!batch->LinesFileName.empty()) linesDbfName = batch->LinesFileName;
    run.folder = batch->Folder;
    run.mode = g_state.KeyAllowsDuplicates ? imAddAll : batch->ImportMode;
  } else {
    bool savedOffer = DbfSettings().DbfOfferRenumber;
    DbfSettings().DbfOfferRenumber = bool(renumber) && (!withLines || bool(setLineKey));
    run.mode = imUpdate;
    bool ok = EditDbfExchangeSettings(headerFile->Description, keyCaption, run.from, run.to, keyPicture, dbfName,
                                      linesDbfName, run.folder, run.mode, false, g_state.KeyAllowsDuplicates);
    DbfSettings().DbfOfferRenumber = savedOffer;
    if (!ok) {
      g_state.DbfExchangeStatus = kExchangeCancelled;
      g_state.KeyAllowsDuplicatesKnown = false;
      DbfFileNameHook.Reset();
      return;
    }
  }
  if (g_state.KeyAllowsDuplicates) run.mode = imAddAll;
  g_state.RunImportMode = run.mode;
  if (run.mode == imRenumber) Require(renumber && (!withLines || setLineKey));
  if (run.folder.empty()) run.folder = shell::ProgramDirectory();
  std::string headerName = dbfName, linesName = withLines ? linesDbfName : std::string();
  PassNamesThroughHook(headerName, linesName);
  const std::string title = std::string("Import souboru"_kam);

  // 5. The DBF files and buffers.
  auto dbf = std::make_unique<TDbfFile>(JoinPath(run.folder, headerName));
  dbf->DbfOpen();
  if (int32_t e = dbf->DbfTakeError(); e != 0) {
    const std::string why = dbf->ErrorDetail();
    dbf.reset();
    ReportExchangeError(title, headerName, run.folder, e, why);
    g_state.DbfExchangeStatus = kExchangeFailed;
    g_state.KeyAllowsDuplicatesKnown = false;
    return;
  }
  std::unique_ptr<TDbfFile> linesDbf;
  if (withLines) {
    linesDbf = std::make_unique<TDbfFile>(JoinPath(run.folder, linesName));
    linesDbf->DbfOpen();
    if (int32_t e = linesDbf->DbfTakeError(); e != 0) {
      const std::string why = linesDbf->ErrorDetail();
      linesDbf.reset();
      dbf.reset();
      ReportExchangeError(title, linesName, run.folder, e, why);
      g_state.DbfExchangeStatus = kExchangeFailed;
      g_state.KeyAllowsDuplicatesKnown = false;
      return;
    }
  }
  const std::string textsName = withTexts ? TextLinesDbfName(headerName) : std::string();
  std::unique_ptr<TDbfFile> textsDbf;
  if (withTexts) {
    textsDbf = std::make_unique<TDbfFile>(JoinPath(run.folder, textsName));
    textsDbf->DbfOpen();
    if (int32_t e = textsDbf->DbfTakeError(); e != 0) {
      const std::string why = textsDbf->ErrorDetail();
      textsDbf.reset();
      linesDbf.reset();
      dbf.reset();
      ReportExchangeError(title, textsName, run.folder, e, why);
      g_state.DbfExchangeStatus = kExchangeFailed;
      g_state.KeyAllowsDuplicatesKnown = false;
      return;
    }
  }
  // Every file whole before anything of it is taken, for a module that
  // gives the layout it reads its files by.
  if (layout) {
    const TDbfDefineFieldsProc textLayout = [](TDbfFile& d) { TextLineDbfHooks.DefineFields(d); };
    const struct {
      TDbfFile* dbf;
      const std::string* name;
      const TDbfDefineFieldsProc* layout;
    } files[] = {{dbf.get(), &headerName, &layout},
                 {linesDbf.get(), &linesName, &lineLayout},
                 {textsDbf.get(), &textsName, &textLayout}};
    for (const auto& f : files) {
      if (f.dbf == nullptr || !*f.layout) continue;
      const std::string fault = DbfFileFault(*f.dbf, *f.layout);
      if (fault.empty()) continue;
      textsDbf.reset();
      linesDbf.reset();
      dbf.reset();
      ReportExchangeError(title, *f.name, run.folder, kDbfNotDbaseError, fault);
      g_state.DbfExchangeStatus = kExchangeFailed;
      g_state.KeyAllowsDuplicatesKnown = false;
      return;
    }
  }
  std::vector<uint8_t> text(withTexts ? headerFile->TextLines->RecordLength : 0, 0);
  const uint16_t length = headerFile->RecordLength;
  std::vector<uint8_t> record(length, 0), stored(length, 0), copy(merge ? length : 0, 0);
  const uint16_t lineLength = withLines ? linesFile->RecordLength : 0;
  std::vector<uint8_t> line(lineLength, 0), storedLine(lineLength, 0);

  // 6. Progress.
  recfile::ProgressHooks.Open(title + " : " + JoinPath(run.folder, headerName));
  recfile::ProgressHooks.SetLine(3, headerFile->Description);
  // From a browse list with a selection the imported records become its
  // new selection.
  const bool markImported = StartMarkingImportedRecords(headerFile);

  // 7. The records. Records added one after the other go to their data
  // files a megabyte at a time, and the keys of the indexes that allow equal keys
  // to their indexes in key order at the end (a table opened shared or in
  // save mode writes each at once).
  for (recfile::TRecordFile* f : {headerFile, withLines ? linesFile : nullptr}) {
    if (f == nullptr) continue;
    recfile::GatherRecordWrites(f, true);
    recfile::DeferEqualKeys(f, true);
  }
  recfile::ResetEngineStatus();
  int64_t runningLines = 0, runningTexts = 0;
  uint32_t written = 0, updated = 0;
  bool askedDuplicate = false;
  const bool applyRange = !run.from.empty() && !run.to.empty();
  auto fail = [&]() { g_state.DbfExchangeStatus = kExchangeFailed; };

  while (!dbf->DbfAtEnd() && g_state.DbfExchangeStatus == kExchangeDone) {
    if (recfile::ProgressHooks.Interrupted()) {
      g_state.DbfExchangeStatus = kExchangeCancelled;
      break;
    }
    MakeRecType decision = mrNone;
    dbf->DbfReadNext();
    if (int32_t e = dbf->DbfTakeError(); e != 0) {
      ReportExchangeError(title, headerName, run.folder, e);
      fail();
      break;
    }
    recfile::ProgressHooks.Step();
    std::fill(record.begin(), record.end(), uint8_t(0));
    readRecord(*dbf, record.data());
    int32_t lines = withLines ? std::max<int32_t>(lineCount(record.data()), 0) : 0;
    runningLines += lines;
    const int32_t texts = withTexts ? TextLineTotal(headerFile, record.data()) : 0;
    runningTexts += texts;
    std::string importedOwner;
    if (withTexts) recfile::BuildKeyString(importedOwner, headerFile->KeyBuilder, record.data(), 1);

    std::string key;
    recfile::BuildKeyString(key, headerFile->KeyBuilder, record.data(), keyNo);
    if (applyRange) {
      std::string text = key;
      if (keyText) keyText(record.data(), text);
      if (!common::TextBetween(run.from, text, run.to)) continue;
    }
    if (!DbfImportAcceptHook(*dbf, record.data(), linesDbf.get(), int32_t(runningLines - lines), lines)) continue;
    int32_t found = 0;
    bool exists = false;
    std::string nextNumber;
    if (run.mode == imRenumber) nextNumber = NextFreeNumber(headerFile, keyNo);
    else exists = recfile::FindKeyExact(headerFile, key, found, keyNo);

    switch (run.mode) {
      case imUpdate: decision = exists ? mrMod : mrAdd; break;
      case imAddNew:
        if (!exists) {
          decision = mrAdd;
        } else if (!askedDuplicate) {
          askedDuplicate = true;
          std::string q = HighlightedLineHook(key) +
                          std::string("Záznam už souboru existuje a nebude importován."_kam) + "~" +
                          std::string("Chcete pokračovat v importu ?"_kam);
          if (!QuestionHook(q)) fail();
        }
        break;
      case imRenumber: {
        bool ok = false;
        renumber(ok, record.data(), nextNumber);
        decision = ok ? mrAdd : mrNone;
        if (ok) recfile::BuildKeyString(key, headerFile->KeyBuilder, record.data(), keyNo);
        break;
      }
      case imAddAll: decision = mrAdd; break;
    }
    if (decision == mrNone) continue;

    const uint8_t* storedHeader = nullptr;
    if (decision == mrAdd) {
      if (!recfile::AddRecordWithKeys(headerFile, record.data())) {
        fail();
        break;
      }
      std::copy(record.begin(), record.end(), stored.begin());
      if (markImported) MarkImportedRecord(headerFile, headerFile->CurrentRecord);
    } else {
      if (!recfile::ReadRecordAt(headerFile, stored.data(), found)) {
        fail();
        break;
      }
      const uint8_t* toStore = record.data();
      if (merge) {
        std::copy(stored.begin(), stored.end(), copy.begin());
        merge(record.data(), copy.data(), length);
        toStore = copy.data();
      }
      if (withLines) {
        if (lines > g_state.MaxLinesPerDocument) {
          std::string q = std::string("Záznam ["_kam) + key + std::string("] obsahuje ["_kam) + Number(lines) +
                          std::string("] řádků, maximum je ["_kam) + Number(g_state.MaxLinesPerDocument) + "].~" +
                          std::string("Pokračovat v importu?"_kam);
          if (!QuestionHook(q)) {
            fail();
            break;
          }
        }
        if (lines < lineCount(stored.data())) {
          WarningHook(std::string("Importovaný doklad ["_kam) + key +
                      std::string("] má menší počet řádků než originál."_kam));
          fail();
          break;
        }
      }
      if (!recfile::UpdateRecord(headerFile, stored.data(), toStore, found)) {
        fail();
        break;
      }
      ++updated;
      if (markImported) MarkImportedRecord(headerFile, found);
      storedHeader = stored.data();
      if (toStore != record.data()) std::copy(copy.begin(), copy.end(), record.begin());
    }
    if (withLines) DbfAfterImportHook(decision == mrAdd ? 1 : 2, record.data(), storedHeader, nullptr, nullptr, 0);

    // 9. The document's lines, found by position.
    for (int32_t n = 1; n <= lines && g_state.DbfExchangeStatus == kExchangeDone; ++n) {
      if (n == 1) linesDbf->DbfSeek(int32_t(runningLines - lines));
      linesDbf->DbfReadNext();
      if (int32_t e = linesDbf->DbfTakeError(); e != 0) {
        ReportExchangeError(title, linesName, run.folder, e);
        fail();
        break;
      }
      std::fill(line.begin(), line.end(), uint8_t(0));
      readLine(*linesDbf, line.data());
      if (run.mode == imRenumber) {
        std::string lineKey;
        lineKeyText(lineKey, record.data(), n);
        bool ok = true;
        setLineKey(lineKey, line.data(), ok);
      }
      bool belongs = false;
      lineBelongs(record.data(), line.data(), belongs);
      if (!belongs) {
        WarningHook(std::string("Doklad ["_kam) + key + "].~" + std::string("Řádek nepatří k hlavičce dokladu."_kam));
        fail();
        break;
      }
      int kind = 1;
      const uint8_t* storedLineImage = nullptr;
      bool ok = true;
      if (decision == mrMod) {
        std::string lineKey;
        recfile::BuildKeyString(lineKey, linesFile->KeyBuilder, line.data(), linesKeyNo);
        int32_t lineNumber = 0;
        if (recfile::FindKeyExact(linesFile, lineKey, lineNumber, linesKeyNo) &&
            recfile::ReadRecordAt(linesFile, storedLine.data(), lineNumber)) {
          ok = recfile::UpdateRecord(linesFile, storedLine.data(), line.data(), lineNumber);
          kind = 2;
          storedLineImage = storedLine.data();
        } else {
          ok = recfile::AddRecordWithKeys(linesFile, line.data());
        }
      } else {
        ok = recfile::AddRecordWithKeys(linesFile, line.data());
      }
      if (!ok) {
        fail();
        break;
      }
      ++written;
      DbfAfterImportHook(kind, record.data(), storedHeader, line.data(), storedLineImage, n);
    }

    // 10. Its text lines, found by position likewise.
    std::string owner;
    if (withTexts) recfile::BuildKeyString(owner, headerFile->KeyBuilder, record.data(), 1);
    for (int32_t n = 1; n <= texts && g_state.DbfExchangeStatus == kExchangeDone; ++n) {
      if (n == 1) textsDbf->DbfSeek(int32_t(runningTexts - texts));
      textsDbf->DbfReadNext();
      if (int32_t e = textsDbf->DbfTakeError(); e != 0) {
        ReportExchangeError(title, textsName, run.folder, e);
        fail();
        break;
      }
      std::fill(text.begin(), text.end(), uint8_t(0));
      TextLineDbfHooks.Read(*textsDbf, text.data());
      if (!TextLineDbfHooks.Belongs(text.data(), importedOwner)) {
        std::string q = BoxedLineHook(std::string("Textový Řádek nepatří k hlavičce dokladu"_kam)) +
                        std::string("Soubor  : ["_kam) + headerFile->Description + "]~" +
                        std::string("Záznam  : ["_kam) + importedOwner + "]~" +
                        std::string("Chcete pokračovat v importu ?"_kam);
        if (!QuestionHook(q)) fail();
        continue;
      }
      if (run.mode == imRenumber) TextLineDbfHooks.SetOwner(text.data(), owner);
      if (!recfile::SaveRecord(headerFile->TextLines, text.data())) {
        fail();
        break;
      }
    }
    if (g_state.DbfExchangeStatus != kExchangeDone) break;
    ++written;
  }

  // 8. Close and flush. The line file takes no more keys when it has none
  // gathered: its index goes to the disk while the header file's gathered
  // keys are added and while the header file commits.
  if (withLines && !recfile::StartRecordFileWriteBack(linesFile) && g_state.DbfExchangeStatus != kExchangeFailed) {
    recfile::ReportRecordFileError(linesFile);
    fail();
  }
  for (recfile::TRecordFile* f : {headerFile, withLines ? linesFile : nullptr}) {
    if (f == nullptr) continue;
    for (bool done : {recfile::DeferEqualKeys(f, false), recfile::GatherRecordWrites(f, false)})
      if (!done && g_state.DbfExchangeStatus != kExchangeFailed) {
        recfile::ReportRecordFileError(f);
        fail();
      }
  }
  recfile::ProgressHooks.Close();
  dbf->DbfDone();
  if (linesDbf) linesDbf->DbfDone();
  if (textsDbf) textsDbf->DbfDone();
  recfile::FlushRecordFile(headerFile);
  if (withLines) recfile::FlushRecordFile(linesFile);
  if (withTexts) recfile::FlushRecordFile(headerFile->TextLines);
  DbfFileNameHook.Reset();

  // 9. The report.
  g_state.KeyAllowsDuplicatesKnown = false;
  if (batch != nullptr) return;
  std::string folderLine = std::string("Adresář : "_kam) + run.folder + "~";
  std::string fileLine = std::string("Soubor  : "_kam) + headerName;
  if (g_state.DbfExchangeStatus == kExchangeDone) {
    ReportHook(HighlightedLineHook(title) + folderLine + fileLine + "~" + std::string("Záznamů : ["_kam) +
               Number(written) + "] (" + Number(updated) + ")");
  } else {
    WarningHook(std::string("Import souboru přerušen"_kam) + "~" + folderLine + fileLine);
  }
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
