// The dBASE export: the settings of a run, the files made with their fields,
// the records written in the order asked (with their lines and text lines),
// and the files closed with the run's summary.
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_exchange_internal.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/paths.h"
#include "common/dates.h"
#include "common/number_text.h"

namespace orb::exchange {

using namespace dbf_run;

namespace {

// The clock counts within one day, so a run that passes midnight gives a negative difference,
// which one day's seconds put right: started 10 seconds before midnight and finished 20 seconds
// after it, the run took 30. Whole days beyond that are not seen.
int ElapsedSeconds(common::TTimeOfDay start) {
  common::TTimeOfDay now = common::CurrentTime();
  int d = now - start;
  if (d < 0) d += common::kSecondsPerDay;
  return d;
}

// Splits the seconds into hours, minutes and seconds, so 3725 gives " [01:02:05]". The leading
// blank lets the caller append it straight to the total.
std::string ElapsedText(int seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, " [%02d:%02d:%02d]", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

// All four bytes of the link must be zero; a single nonzero byte marks the slot as deleted.
bool IsLiveRecord(const uint8_t* record) {
  return record[0] == 0 && record[1] == 0 && record[2] == 0 && record[3] == 0;
}

// The walk over the marked records calls a plain procedure; it reaches the
// run's step through this.
std::function<bool()>* g_selectedStep = nullptr;
// The parameters go unused because the step works on the run's own record buffer, the same one
// that is handed to the walk. With no step set it answers false.
bool ExportSelectedRecord(recfile::TRecordFile*, uint8_t*) { return g_selectedStep && (*g_selectedStep)(); }

// One export run: what the module gives, the settings chosen, the files
// made and the counts written. The stages below (settings, create, write,
// finish) each take it a step further.
struct TExportRun {
  // Both record files belong to the caller. The lines file may be null, and withLines is derived
  // from that.
  recfile::TRecordFile* headerFile = nullptr;
  recfile::TRecordFile* linesFile = nullptr;
  int linesKeyNo = 0;
  // These point at the caller's own procedure objects, so a run must not outlive the call that set
  // it up.
  const TDbfFillRecordProc* fillRecord = nullptr;
  const TDbfFillRecordProc* fillLine = nullptr;
  const TDbfLineCountProc* lineCount = nullptr;
  const TDbfLineKeyTextProc* lineKeyText = nullptr;
  bool withLines = false, withTexts = false;

  TRunSettings run;
  // Null unless the run belongs to a batch; besides giving the settings it decides at the end
  // whether a summary is shown.
  TBatchDbfParams* batch = nullptr;
  std::string picture, title, headerName, linesName, textsName;
  // Owned here. The lines and text-lines files stay null when they are not wanted, which is what
  // the closing steps test.
  std::unique_ptr<TDbfFile> dbf, linesDbf, textsDbf;
  std::vector<uint8_t> record, line, text;
  // Raised only after a successful append, so after a broken run they still tell what was written.
  uint32_t headerCount = 0, lineCountTotal = 0, textCountTotal = 0;

  // Only sets the status. The caller has to stop the run itself, normally by returning false.
  void Fail() { g_state.DbfExchangeStatus = kExchangeFailed; }
};

// Settings: from the action file of a batch, the report generator's folder,
// or asked in the dialog.
bool ChooseExportSettings(TExportRun& r, std::string& dbfName, std::string& linesDbfName, std::string_view keyCaption,
                          std::string_view keyPicture) {
  // A batch takes precedence over the report generator, and the dialog is asked only when neither
  // applies.
  r.batch = g_state.BatchDbfParams;
  r.picture = std::string(keyPicture);
  if (r.batch != nullptr) {
    if (!TakeBatchSettings(*r.batch, "Export souboru"_kam, r.run, dbfName, linesDbfName)) {
      r.Fail();
      return false;
    }
  } else if (g_state.DbfReportGeneratorMode) {
    // In this mode the caption parameter carries the target folder, not a caption.
    r.run.folder = std::string(keyCaption);
    if (r.picture.empty()) r.picture = "X";
  } else {
    // The dialog call takes an import mode too; for an export the value is not read afterwards.
    TImportMode mode = imUpdate;
    if (!EditDbfExchangeSettings(r.headerFile->Description, keyCaption, r.run.from, r.run.to, r.picture, dbfName,
                                 linesDbfName, r.run.folder, mode, true, false)) {
      // Cancelling is kept apart from failing. The name hook is reset here because FinishExport,
      // which resets it after a run, is not reached.
      g_state.DbfExchangeStatus = kExchangeCancelled;
      DbfFileNameHook.Reset();
      return false;
    }
  }
  if (r.run.folder.empty()) r.run.folder = shell::ProgramDirectory();
  // The hook works on copies, so the caller's name strings keep what the batch or the dialog put
  // there.
  r.headerName = dbfName;
  r.linesName = r.withLines ? linesDbfName : std::string();
  PassNamesThroughHook(r.headerName, r.linesName);
  // Derived only after the hook has run, so the text-lines file follows a changed header name.
  r.textsName = r.withTexts ? TextLinesDbfName(r.headerName) : std::string();
  r.title = std::string("Export souboru"_kam);
  return true;
}

// Create: the header file, the lines file and the text-lines file made with
// their fields. A file that cannot be made closes those made before it.
bool CreateExportFiles(TExportRun& r, const TDbfDefineFieldsProc& defineFields,
                       const TDbfDefineFieldsProc& defineLineFields) {
  // Needs a name of its own because the table below keeps only its address.
  const TDbfDefineFieldsProc textFields = [](TDbfFile& d) { TextLineDbfHooks.DefineFields(d); };
  const struct {
    bool wanted;
    std::unique_ptr<TDbfFile>* file;
    const std::string* name;
    const TDbfDefineFieldsProc* fields;
  } files[] = {{true, &r.dbf, &r.headerName, &defineFields},
               {r.withLines, &r.linesDbf, &r.linesName, &defineLineFields},
               {r.withTexts, &r.textsDbf, &r.textsName, &textFields}};
  // The fields must be defined between construction and DbfCreate: DbfAddField does nothing once
  // the file is open, and DbfCreate writes the descriptors.
  for (const auto& f : files) {
    if (!f.wanted) continue;
    *f.file = std::make_unique<TDbfFile>(JoinPath(r.run.folder, *f.name));
    (*(f.fields))(**f.file);
    (*f.file)->DbfCreate();
    // Taking the error also clears it, so the code is kept in a variable for the report.
    if (int32_t e = (*f.file)->DbfTakeError(); e != 0) {
      // The failed file is dropped first, so the loop below meets only those made before it. The
      // text-lines file comes last in the table and needs no place in that loop: when it fails, it
      // has just been dropped here.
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
  // Writes what the fill procedure has put into the file's buffer and blanks that buffer, also
  // when the write fails.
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
  // The header is written and counted before its lines, so a failure further down leaves it in the
  // file.
  ++r.headerCount;
  if (r.withLines) {
    // Lines are numbered from 1; a count of zero or less writes none.
    int32_t n = (*r.lineCount)(r.record.data());
    for (int32_t i = 1; i <= n; ++i) {
      std::string key;
      (*r.lineKeyText)(key, r.record.data(), i);
      int32_t number = 0;
      // The record is read only when the key was found, since only then does number hold its
      // place.
      if (!recfile::FindKeyExact(r.linesFile, key, number, r.linesKeyNo) ||
          !recfile::ReadRecordAt(r.linesFile, r.line.data(), number)) {
        std::string q = BoxedLineHook(std::string("Chybí "_kam) + Number(i) + std::string(". řádek dokladu"_kam));
        q += std::string("Soubor  : ["_kam) + r.linesFile->Description + "]~";
        q += std::string("Záznam  : ["_kam) + key + "]~";
        q += std::string("Chcete pokračovat v exportu ?"_kam);
        // Going on skips just this line, uncounted; refusing fails the whole run, though what was
        // written before stays.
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
    // The owner's first key is the common part from which the hook builds each text line's key.
    recfile::BuildKeyString(owner, r.headerFile->KeyBuilder, r.record.data(), 1);
    std::array<uint16_t, 15> counts{};
    r.headerFile->TextCounts(r.record.data(), counts);
    recfile::TRecordFile* texts = r.headerFile->TextLines;
    for (int kind = 1; kind <= 15; ++kind) {
      // Kinds run from 1 to 15 while the array starts at 0, so kind 3 takes its count from
      // counts[2].
      for (int i = 1; i <= counts[size_t(kind - 1)]; ++i) {
        std::string key;
        TextLineDbfHooks.LineKey(key, owner, kind, i);
        int32_t number = 0;
        if (!recfile::FindKeyExact(texts, key, number, 1) || !recfile::ReadRecordAt(texts, r.text.data(), number)) {
          // Unlike a missing document line, a missing text line only brings a warning and the run
          // goes on. The engine status is reset so that the failed look-up does not linger into
          // the following operations.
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
  // The next record starts from a zeroed buffer, with nothing left over from this one. On the
  // early returns above the buffer keeps its contents.
  std::fill(r.record.begin(), r.record.end(), uint8_t(0));
  return true;
}

// Write: the records in the order asked: every slot of the data file (key
// 0), exactly the marked records in the order they were marked (no range),
// or by each key from keyFirst to keyLast within the range.
void WriteExportedRecords(TExportRun& r, int keyFirst, int keyLast, const TDbfKeyTextProc& keyText) {
  recfile::TRecordFile* headerFile = r.headerFile;
  // Sized once for the whole run; a buffer for a file that is not exported stays empty.
  r.record.assign(headerFile->RecordLength, 0);
  r.line.assign(r.withLines ? r.linesFile->RecordLength : 0, 0);
  r.text.assign(r.withTexts ? headerFile->TextLines->RecordLength : 0, 0);
  recfile::ProgressHooks.Open(r.title + " : " + JoinPath(r.run.folder, r.headerName));
  recfile::ProgressHooks.SetLine(3, headerFile->Description);
  // The range counts only when both ends are given; with one end empty every record is taken.
  const bool applyRange = !r.run.from.empty() && !r.run.to.empty() && !g_state.DbfReportGeneratorMode;
  // Sets the status as well as answering, so that FinishExport reports an interrupted export. The
  // files are still closed there.
  auto interrupted = [&]() {
    if (recfile::ProgressHooks.Interrupted()) {
      g_state.DbfExchangeStatus = kExchangeCancelled;
      return true;
    }
    return false;
  };
  if (keyFirst == 0) {
    int32_t slots = recfile::FileSizeInRecords(headerFile);
    // Slot 0 is passed over and the count includes it: with 5 slots, records 1 to 4 are read.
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
    // Points at a local object, so it must be cleared again before this branch is left.
    g_selectedStep = &step;
    // The walk also gives false when the step has stopped it, and then the step has already set
    // the status. Only a false with the status still at done is a failure of the walk itself.
    if (!recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", headerFile, r.record.data(),
                                        ExportSelectedRecord) &&
        g_state.DbfExchangeStatus == kExchangeDone)
      r.Fail();
    g_selectedStep = nullptr;
  } else {
    bool stop = false;
    // A last key below the first means one key only: 2 and 0 walk key 2 alone, 2 and 4 walk keys
    // 2, 3 and 4. A record found under several of them is written once for each.
    int last = std::max(keyLast, keyFirst);
    for (int k = keyFirst; k <= last && !stop; ++k) {
      if (last > keyFirst)
        recfile::ProgressHooks.Open(r.title + " : " + JoinPath(r.run.folder, r.headerName) +
                                    std::string(" -> klíč : "_kam) + Number(k));
      // Without this the walk could go on from an earlier position in the key instead of its
      // beginning.
      recfile::ClearKeyPosition(headerFile, k);
      std::string key;
      int32_t number = 0;
      while (!stop) {
        if (interrupted()) {
          stop = true;
          break;
        }
        // The end of this key, not of the run: the loop over the keys goes on with the next one.
        if (!recfile::ReadNextByKey(headerFile, r.record.data(), k, number, key)) break;
        recfile::ProgressHooks.Step();
        if (applyRange) {
          std::string text = key;
          // The range is compared with the key itself unless the caller supplies a text of its own
          // for the record.
          if (keyText) keyText(r.record.data(), text);
          // A record outside the range is skipped and the walk goes on to the end of the key,
          // because the compared text need not follow the key's order.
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
  // Reached after a broken or cancelled write too, so the files made are closed in every case.
  recfile::ProgressHooks.Close();
  r.dbf->DbfDone();
  int32_t closeError = r.dbf->DbfTakeError();
  if (r.linesDbf) r.linesDbf->DbfDone();
  // The first error found is the one kept, in the order header, lines, text lines.
  if (closeError == 0 && r.linesDbf) closeError = r.linesDbf->DbfTakeError();
  if (r.textsDbf) r.textsDbf->DbfDone();
  if (closeError == 0 && r.textsDbf) closeError = r.textsDbf->DbfTakeError();
  // A run that has already failed or been cancelled keeps its status and gets no second message.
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
  // A batch that wants no summary ends silently even after a failure; the status alone tells the
  // outcome.
  if (r.batch != nullptr && !r.batch->ShowSummary) return;
  if (g_state.DbfExchangeStatus != kExchangeDone) {
    WarningHook(std::string("Export souboru přerušen"_kam) + "~" + fileLines);
    return;
  }
  TExportSummary* summary = g_state.Summary.get();
  std::string report = HighlightedLineHook(r.title) + std::string("Adresář : "_kam) + r.run.folder + "~";
  int seconds = ElapsedSeconds(started);
  if (summary != nullptr) {
    // The gathered text is cut to 255 bytes; the file count and total below go on regardless.
    summary->text = (summary->text.empty() ? fileLines : summary->text + "~" + fileLines).substr(0, 255);
    // Files with no records written are not counted. A header file with 40 records and a lines
    // file with 120 add 2 files here and 160 to the total.
    summary->fileCount = uint8_t(summary->fileCount + 1 + (r.withLines && r.lineCountTotal > 0 ? 1 : 0) +
                                 (r.withTexts && r.textCountTotal > 0 ? 1 : 0));
    summary->total += total;
    // The figures stay in the shared summary for the exports still to come.
    if (!summary->due) return;
    report += summary->text + "~" + std::string("Celkem  : "_kam) + Number(summary->total);
  } else {
    report += fileLines + "~" + std::string("Celkem  : "_kam) + Number(total);
  }
  if (seconds >= 1) report += ElapsedText(seconds);
  ReportHook(report);
}

}  // namespace

// The outcome is left in g_state.DbfExchangeStatus, since nothing is returned. It is set to done
// first, and each stage changes it only when something goes wrong. The two name strings may be
// changed by the settings stage.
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
  // The line procedures are demanded only when there is a lines file; without one they may be
  // empty.
  Require(defineFields && fillRecord);
  if (r.withLines) Require(defineLineFields && fillLine && lineCount && lineKeyText);
  r.withTexts = ExchangesTextLines(headerFile);
  const common::TTimeOfDay started = common::CurrentTime();

  if (!ChooseExportSettings(r, dbfName, linesDbfName, keyCaption, keyPicture)) return;
  if (!CreateExportFiles(r, defineFields, defineLineFields)) return;
  WriteExportedRecords(r, keyFirst, keyLast, keyText);
  FinishExport(r, started);
}

}  // namespace orb::exchange
