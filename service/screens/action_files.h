// Batch actions: an action file (a title line, sections in brackets and key
// lines) makes the program run data exchanges and service operations with
// nobody at the keyboard. The interpreter reads the file line by line, keeps
// the settings of the key lines, hands each section's action to the executor
// when the section's "Akce" line is read, and writes a protocol of it all.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/codepage.h"

namespace orb::service {

// The sections.
enum TActionSection : uint8_t {
  asNone = 0,
  asProtocol = 1,
  asGlobalSettings = 2,
  asExportDbf = 3,
  asImportDbf = 4,
  asImport = 5,
  asExportSql = 6,
  asRebuild = 7,
  asMergeArchives = 8,
  asSpecialAction = 9,
  asSystem = 10,
  asEnd = 11,
};

// A run's result codes.
inline constexpr int kBatchFileNotOpened = 3;
inline constexpr int kBatchBadLine = 4;
inline constexpr int kBatchReadError = 5;
inline constexpr int kBatchProtocolFolder = 6;
inline constexpr int kBatchProtocolFile = 7;
inline constexpr int kBatchExchangeFolder = 8;
inline constexpr int kBatchActionRefused = 9;

// The state of one run.
struct TActionRun {
  int mode = 0;  // 1 command-line run, 0 menu run
  std::string path;
  std::string title;
  std::string line;
  uint16_t lineNumber = 0;
  std::string key, value;
  uint8_t keyCode = 0, valueCode = 0;
  uint8_t section = asNone;
  uint16_t sectionsBegun = 0, actionsExecuted = 0;
  bool actionDue = false;
  std::string protocolName, protocolFolder;
  common::TCodePage protocolCodePage = common::cpKamenicky;
  bool showProtocol = true;
  std::string exchangeFolder;
  uint8_t fileType = 0, specialType = 0, bookType = 1;
  bool specialExport = false;
  std::string message;
  std::string savedPeriod;
  common::TCodePage savedCodePage = common::cpKamenicky;
  int32_t actionStart = 0;
  std::vector<std::string> batchLines;  // AKCE.BAT while a "System" section is read
  bool batchOpen = false;
  bool result = false;
};

// Program-wide values of the batch actions.
struct TBatchActionState {
  int32_t repeatSeconds = 0;   // ActionRepeatSeconds; 0 no repetition
  int batchErrorCode = 0;      // BatchErrorCode
  std::string exchangeFolder;  // BatchExchangeDirectory, cleared after a menu run
  bool protocolOpen = false;   // ActionProtocol
  int32_t protocolStart = 0;   // the time of day the protocol was opened (it may outlast its run)
  std::string protocolPath;    // Linux path of the open protocol
  common::TCodePage protocolCodePage = common::cpKamenicky;
  bool specialDbfExport = false;  // SpecialDbfExport
  int32_t recordCounter = 0;      // raised by internal-format imports and SQL exports
  bool unattendedImport = false;  // UnattendedImport
  std::string lastProtocolPath;   // of the last run, for the viewer
  bool viewProtocol = false;      // a menu run's protocol is to be shown
};
TBatchActionState& BatchActions();
void ResetBatchActions();

// The run in progress (null outside a run).
TActionRun* CurrentActionRun();

// Reads and runs the action file; true when it was read to its end (or to
// "!" or "[Konec]") without a fatal error. A path without a folder is taken
// from the forms folder.
bool ProcessActionFile(std::string_view path, int mode);

// Protocol lines: the text cut to 80, a blank and "[!]" for an error (which
// is also shown: on the console in a command-line run, in a warning in a
// menu run).
void WriteProtocolLine(bool isError, std::string_view text);
// The text followed by "<DD-MM-RRRR> <hh:mm:ss>" of now.
void WriteProtocolStamp(std::string_view text);
// Opens the protocol of the run (the "Protokol" action): nothing when it is
// open already; false with the result code 6 or 7.
bool OpenActionProtocol(TActionRun& run);
// A line of 80 of the piece.
std::string ProtocolRule(std::string_view piece);
// hh:mm:ss of a number of seconds.
std::string ProtocolDuration(int32_t seconds);
// Closes the protocol after its total-duration lines.
void CloseActionProtocol();

// The file-type, special-action and book-type titles of the protocol.
std::string ActionFileTypeTitle(uint8_t type);
std::string SpecialActionTitle(uint8_t type);

// The executor: runs the current section's action when it is due; false when
// the run must end.
bool ExecuteAction(TActionRun& run);

// An operation of another module, reached by its dispatcher entry with the
// file sets opened around it (action_runs.cc): 0 it ran, 1 no module
// registered the entry, 2 a file set could not be opened.
struct TActionOperation {
  std::string entry, args, files;
};
int RunActionOperation(const TActionOperation& op);
// Runs work with the file sets of the tags open; false when they could not
// be opened (work did not run).
bool WithActionFiles(std::string_view files, const std::function<void()>& work);
// Runs the lines of AKCE.BAT (the program runs their command lines itself),
// each exit code a protocol line.
void RunActionBatchFile(const std::string& batchFile);

}  // namespace orb::service
