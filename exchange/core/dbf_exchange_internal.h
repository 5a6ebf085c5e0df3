// The pieces the dBASE export (dbf_export.cc) and import (dbf_import.cc) share
// with the engine's state and hooks (dbf_exchange.cc); included by those three
// files only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/core/dbf_exchange.h"
#include "recfile/record_file.h"

namespace orb::exchange::dbf_run {

// The engine's state, as DbfExchange() gives it.
extern TDbfExchangeState g_state;

std::string Number(int64_t n);

// A procedure the run needs and was not given halts the program.
void Require(bool given);

// A file's path in the chosen folder, or in the working folder.
std::string JoinPath(const std::string& folder, const std::string& name);

// A text between the highlight marks of a message.
std::string Highlight(std::string_view text);

// The names of one run through the file-name hook, which then goes back to
// its default.
void PassNamesThroughHook(std::string& a, std::string& b);

// What a run was asked for: the key range, the folder and the import mode.
struct TRunSettings {
  std::string from, to, folder;
  TImportMode mode = imUpdate;
  bool fromBatch = false;
};

// A batch's settings taken into the run: its range, file names and folder.
// False when a file name it gives would leave its folder.
bool TakeBatchSettings(const TBatchDbfParams& batch, std::string_view title, TRunSettings& run, std::string& dbfName,
                       std::string& linesDbfName);

// The table's text lines when it has them and they can be exchanged; the
// missing count procedure or text-line support is said once.
bool ExchangesTextLines(recfile::TRecordFile* table);

}  // namespace orb::exchange::dbf_run
