// The fixed-column text exchange shared by the chart of accounts and the
// synthetic accounts: the exchange dialog (folder, file name, key range),
// a progress window, one line per record in index-1 order within the range
// on export, and the add-or-replace of each line's record on import. File
// errors are shown under "Výstup sestav" and stop the exchange.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/core/dbf_exchange.h"
#include "recfile/record_file.h"
#include "records/codelists/chart_of_accounts.h"

namespace orb::codelists {

// The range and file an exchange run works with (the dialog's answers).
struct TTextExchangeRun {
  std::string path;      // folder + file name
  std::string from, to;  // trimmed range ends
};
// The dialog of a text export or import of a list: the default file name is
// the list file's name without folder and ".TXT"; the title the list's
// description unless one is given; the range's upper end proposed when
// given. An empty folder is the working folder. False when cancelled,
// and for an import that the user's right to the list refuses (reported).
bool AskTextExchange(recfile::TRecordFile* file, std::string_view keyCaption, std::string_view keyPicture,
                     bool isExport, TTextExchangeRun& run, std::string_view title = {},
                     std::string_view proposedTo = {});

// The export: lineOf gives the record's line (without the end of line) and
// its key for the range test. False when the file could not be written.
bool WriteListAsText(recfile::TRecordFile* file, const TTextExchangeRun& run,
                     const std::function<std::string(const uint8_t* record, std::string& key)>& lineOf);
// The import: parse fills a zero-filled record from a non-empty line and
// gives its key; the key, " * " and the name are echoed on the message
// line; a record within the range replaces the stored one with its key
// or is added. False when the file could not be read.
bool ReadListFromText(
    recfile::TRecordFile* file, const TTextExchangeRun& run,
    const std::function<void(std::string_view line, uint8_t* record, std::string& key, std::string& name)>& parse);

// The silent DBF export of a list into the statement-data folder for outside
// report tools: the report-data mode of the exchange, the code page set for
// the report generator's files; the marked records only when the program's
// selection holds marks.
void ExportListForReports(recfile::TRecordFile* file, std::string_view dbfName,
                          const exchange::TDbfDefineFieldsProc& defineFields,
                          const exchange::TDbfFillRecordProc& fillRecord);

// Adds the records at the end of the chart's file for the report tools (the
// file is made when the export wrote none); the stored chart is not
// touched. False when the file could not be written (reported).
bool AppendAccountsForReports(recfile::TRecordFile* file, const std::vector<TAccountRecord>& records);

// The record replaces the stored one with its index-1 key, or is added.
void StoreOrReplaceRecord(recfile::TRecordFile* file, const uint8_t* record);

// The file-error box of these exchanges ("Výstup sestav").
void ReportTextExchangeError(std::string_view path, int error);

}  // namespace orb::codelists
