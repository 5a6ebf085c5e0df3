// The dBASE import: the settings of a run, the files opened and checked
// against the table's layout, each record converted, decided (added,
// updated, renumbered or skipped) and stored with its lines and text lines,
// and the files closed with the run's summary.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/dbf_check.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_exchange_internal.h"
#include "exchange/core/import_marks.h"
#include "recfile/deferred_keys.h"
#include "recfile/gathered_writes.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include "common/number_text.h"

namespace orb::exchange {

using namespace dbf_run;

namespace {

int32_t TextLineTotal(recfile::TRecordFile* table, const uint8_t* header) {
  std::array<uint16_t, 15> counts{};
  table->TextCounts(header, counts);
  int32_t total = 0;
  for (uint16_t c : counts) total += c;
  return total;
}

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

}  // namespace orb::exchange
