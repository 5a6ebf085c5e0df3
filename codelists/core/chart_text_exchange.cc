/*
 * Moves a record list to and from a text file with one line per record, and exports a list to DBF
 * without a dialog for report tools. The dialog fills a TTextExchangeRun, which the caller then
 * hands to the writer or the reader together with a callback that turns a record into a line or a
 * line into a record. Both directions apply the same key range test. Reads and searches that end
 * in a miss leave a status in the record engine, so it is reset before the work goes on or
 * returns.
 */
#include "codelists/core/chart_text_exchange.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/dbf_settings.h"
#include "platform/file_stream.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/record_access.h"
#include "base/progress.h"
#include "common/document_services.h"

namespace orb::codelists {

namespace {
constexpr std::string_view kExportProgress = "Export do textového souboru"_kam;
}

void ReportTextExchangeError(std::string_view path, int error) {
  common::SmallDialogSources().reportFileError("Výstup sestav"_kam, path, error);
}

bool AskTextExchange(recfile::TRecordFile* file, std::string_view keyCaption, std::string_view keyPicture,
                     bool isExport, TTextExchangeRun& run, std::string_view title, std::string_view proposedTo) {
  if (file == nullptr) return false;
  // An import adds and replaces records: the right of a new record, as the
  // list's DBF import asks.
  if (!isExport && !common::MayAddRecords(file)) {
    common::ReportActionNotAllowed(file, "Import dat");
    return false;
  }
  std::string from, to(proposedTo), lines, folder;
  std::string name = shell::FileNamePart(file->Name) + ".TXT";
  exchange::TImportMode mode = exchange::imUpdate;
  if (!exchange::EditDbfExchangeSettings(title.empty() ? file->Description : std::string(title), keyCaption, from, to,
                                         keyPicture, name, lines, folder, mode, isExport, false))
    return false;
  // No separator is put between the two parts, so the folder text must already end with one.
  run.path = (folder.empty() ? shell::GetWorkingFolder() : folder) + common::TrimText(name);
  run.from = common::TrimText(from);
  run.to = common::TrimText(to);
  // An open upper end becomes a text of 0xFF bytes as long as the key picture: "99999" gives five
  // of them. std::string compares bytes as unsigned, so this sorts after every ordinary key. With
  // an empty picture the end stays empty, and only an empty key could pass.
  if (run.to.empty()) run.to = std::string(keyPicture.size(), '\xFF');
  return true;
}

namespace {
// Both ends belong to the range, and the comparison is by text, not by number: with the ends "10"
// and "20" the key "100" passes and the key "9" does not.
bool InRange(const std::string& key, const TTextExchangeRun& run) {
  const std::string k = common::TrimText(key);
  return k >= run.from && k <= run.to;
}
}  // namespace

bool WriteListAsText(recfile::TRecordFile* file, const TTextExchangeRun& run,
                     const std::function<std::string(const uint8_t* record, std::string& key)>& lineOf) {
  // The file is opened before the progress window, so a failed open can return with no window left
  // to close.
  platform::TFileOutStream out(run.path);
  if (!out) {
    ReportTextExchangeError(run.path, out.Error());
    return false;
  }
  progress::Open(kExportProgress);
  progress::SetLine2(run.path);
  const uint32_t total = uint32_t(recfile::UsedRecordCount(file));
  std::vector<uint8_t> record(file->RecordLength);
  // Drops any earlier position in index 1, so that the loop below starts from the first key.
  recfile::ClearKeyPosition(file, 1);
  int32_t number = 0;
  uint32_t done = 0;
  std::string indexKey;
  while (recfile::ReadNextByKey(file, record.data(), 1, number, indexKey)) {
    // Records outside the range are counted too, because the total is that of the whole list.
    progress::Show(++done, total);
    std::string key;
    const std::string line = lineOf(record.data(), key);
    if (InRange(key, run)) out << common::ConvertForFileOutput(line, exchange::ExchangeCodePage(), true) << "\r\n";
  }
  // The loop ends by a read that finds no further record; its status must not reach the caller as
  // an error.
  recfile::ResetEngineStatus();
  progress::Close();
  // The loop does not test the stream. One test after the close covers the failures of the writes
  // and of the close together.
  out.close();
  if (!out) {
    ReportTextExchangeError(run.path, 5);
    return false;
  }
  return true;
}

void StoreOrReplaceRecord(recfile::TRecordFile* file, const uint8_t* record) {
  std::vector<uint8_t> stored(file->RecordLength);
  int32_t number = 0;
  std::string key;
  // The key is built from the new record, so a record whose index-1 key was changed counts as a
  // new one.
  file->KeyBuilder(key, record, 1);
  // The stored image is read because the update takes both the old and the new one. A key that is
  // found but whose record cannot be read falls through to the add.
  if (recfile::FindKeyExact(file, key, number, 1) && recfile::ReadRecordAt(file, stored.data(), number))
    recfile::UpdateRecord(file, stored.data(), record, number);
  else {
    recfile::ResetEngineStatus();
    recfile::AddRecordWithKeys(file, record);
  }
  recfile::ResetEngineStatus();
}

bool ReadListFromText(
    recfile::TRecordFile* file, const TTextExchangeRun& run,
    const std::function<void(std::string_view line, uint8_t* record, std::string& key, std::string& name)>& parse) {
  // Binary mode passes the line ends through unchanged, so the carriage return is removed by hand
  // below; files with and without it both work.
  std::ifstream in(shell::NativePath(run.path), std::ios::binary);
  if (!in) {
    ReportTextExchangeError(run.path, 2);
    return false;
  }
  std::vector<uint8_t> record(file->RecordLength);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // The buffer is reused for each line, so without this a field that parse leaves alone would
    // keep the value of the line before.
    std::fill(record.begin(), record.end(), 0);
    std::string key, name;
    parse(common::ConvertForFileOutput(line, exchange::ExchangeCodePage(), false), record.data(), key, name);
    // Each line read is echoed on the message line, never written raw onto
    // the full screen.
    MessageLineHook(key + " * " + common::TrimText(name));
    // The test comes after the echo, so lines outside the range are shown as well but not stored.
    if (!InRange(key, run)) continue;
    StoreOrReplaceRecord(file, record.data());
  }
  return true;
}

void ExportListForReports(recfile::TRecordFile* file, std::string_view dbfName,
                          const exchange::TDbfDefineFieldsProc& defineFields,
                          const exchange::TDbfFillRecordProc& fillRecord) {
  exchange::TDbfExchangeState& x = exchange::DbfExchange();
  const bool mode = x.DbfReportGeneratorMode;
  common::TCodePage codePage = shell::GlobalSettings().KodRB_Data;
  x.DbfReportGeneratorMode = true;
  // The exchange is given the address of a local variable. It must be taken back before this
  // function returns, or the exchange would keep a pointer to a dead object.
  exchange::SetDbfCodePageReference(&codePage);
  // In the report-data mode the key caption names the target folder.
  exchange::ExportToDbf(file, 1, dbfName, shell::GetStatementDataFolder(), "", defineFields, fillRecord);
  exchange::SetDbfCodePageReference(nullptr);
  // The mode belongs to the shared exchange state, so the value found at entry is put back rather
  // than simply set to false.
  x.DbfReportGeneratorMode = mode;
}

}  // namespace orb::codelists
