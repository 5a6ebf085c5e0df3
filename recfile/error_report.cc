/*
 * Turns the current engine error into a message box and a program log line, and shows the record
 * layer's other warnings. ReportRecordFileError picks the wording by the range of the error number
 * and passes the box to ShowRecordLayerBox, which shows it at once or queues it while a hold is in
 * force. The log line never waits for the queue. The hold depth, the queue and ErrorReportState
 * are shared by the whole program, and no lock guards them here.
 */
#include "recfile/error_report.h"

#include <string>
#include <utility>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/engine_file.h"
#include "recfile/engine_status.h"
#include "recfile/error_texts.h"
#include "recfile/file_extensions.h"
#include "recfile/file_stream.h"

namespace orb::recfile {
namespace {

// Depth of nested holds, not the number of boxes waiting; boxes are queued while it is above 0.
int boxesHeld = 0;
// The held boxes in order: their texts and whether each is a report.
std::vector<std::pair<std::string, bool>> heldBoxes;

void ShowErrorBox(const std::string& text) { ShowRecordLayerBox(text, false); }

constexpr int32_t kInvalidFileBlockError = 10445;
constexpr size_t kRecordIdMax = 68;

// Guards the reading of Name and Description: a null pointer or any other state word stops the
// callers before they use the views.
bool IsAllocated(const TRecordFileView* table) {
  return table != nullptr && (table->Magic == RecordFileClosedMagic || table->Magic == RecordFileOpenMagic);
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A dot counts only when no path separator follows it: "C:\DATA.OLD\FILE" has no extension,
// "C:\DATA\FILE.DAT" has one.
bool HasExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  return name.find_first_of("\\/", dot) == std::string_view::npos;
}

// The caption of the file that failed: the index file when the engine told
// so (it may lie in another folder), else the data file.
std::string FailedFileCaption(const TRecordFileView* table) {
  // Without an allocated record there is no usable Name to split, so the data file's caption is
  // taken, which is then empty.
  if (EngineStatus().failedFile != fileIndex || !IsAllocated(table)) return RecordFileCaption(table, "DAT");
  std::string data, index;
  FileBlockPartNames(table->Name, data, index);
  TRecordFileView view = *table;
  // view.Name only points into this string, so it must live until RecordFileCaption has built its
  // result.
  const std::string name = MakeFileName(index, ExtensionInForce("IX"));
  view.Name = name;
  return RecordFileCaption(&view, "IX");
}

}  // namespace

TErrorReportState ErrorReportState;

void ResetErrorReportState() { ErrorReportState = TErrorReportState{}; }

std::string EngineErrorLineFor(int32_t number, bool markup) {
  std::string mark = markup ? std::string(1, '\x01') : std::string();
  return "Chyba : [" + mark + std::to_string(number) + mark + "] - " + EngineErrorText(number);
}

std::string EngineErrorLine(bool markup) { return EngineErrorLineFor(EngineStatus().error, markup); }

std::string RecordFileCaption(const TRecordFileView* table, std::string_view extension) {
  if (!IsAllocated(table)) return {};
  std::string name = ExpandFileName(table->Name);
  if (!HasExtension(name) && !extension.empty()) {
    name += '.';
    name += ExtensionInForce(extension.substr(0, 3));
  }
  return BoxedLineHook(table->Description) + "Soubor : \x01" + name + "\x01~";
}

void ReportRecordFileError(const TRecordFileView* table) {
  const TEngineStatus& status = EngineStatus();
  if (status.ok) return;
  // A copy, so the log line written after the box carries the same number even if showing the box
  // changes the engine status.
  const int32_t n = status.error;
  std::string message;
  // The offset 9500 is taken off to get the DOS code: 9505 shows the text of code 5, with no file
  // caption.
  if (n >= 9500 && n <= 9899) {
    message = DosErrorText(n - 9500);
  } else if (n == kInvalidFileBlockError) {
    ShowErrorBox(EngineErrorLine(true));
    WriteProgramLogLine(EngineErrorLine(false));
    return;
  } else {
    message = FailedFileCaption(table) + "~" + EngineErrorLine(true) + " ";
    if (ErrorReportState.FailingKeyNumber != 0) {
      message += "~Klíč : "_kam;
      message += std::to_string(ErrorReportState.FailingKeyNumber);
      MessageGlobals.MessageBoxHeightStep = 2;
    } else {
      MessageGlobals.MessageBoxHeightStep = 1;
    }
  }
  ShowErrorBox(message);
  std::string line = "Chyba : [" + std::to_string(n) + "], soubor ";
  if (table != nullptr) {
    line += table->Description;
    line += ", ";
    line += TrimBlanks(table->Name);
  } else {
    line += ", ";
  }
  WriteProgramLogLine(line);
  // Cleared so that a later failure without a key is not shown with this one's number.
  ErrorReportState.FailingKeyNumber = 0;
}

void HoldRecordFileErrorBoxes() { ++boxesHeld; }

void ReleaseRecordFileErrorBoxes() {
  // A release without a hold is ignored. With two holds the first release goes from 2 to 1 and
  // returns; the second reaches 0 and shows the boxes.
  if (boxesHeld == 0 || --boxesHeld > 0) return;
  std::vector<std::pair<std::string, bool>> boxes;
  // The queue is emptied before any hook runs, so a box queued from inside a hook cannot disturb
  // the loop.
  boxes.swap(heldBoxes);
  for (const auto& [text, report] : boxes) {
    if (report) ReportHook(text);
    else WarningHook(text);
  }
}

void ShowRecordLayerBox(const std::string& text, bool report) {
  if (boxesHeld > 0) heldBoxes.emplace_back(text, report);
  else if (report) ReportHook(text);
  else WarningHook(text);
}

bool CheckRecordFileOpen(const TRecordFileView* table) {
  if (table != nullptr && table->Magic == RecordFileOpenMagic) return true;
  if (IsAllocated(table)) {
    WarningHook(BoxedLineHook(table->Description) + std::string("Soubor není otevřen."_kam));
  } else {
    WarningHook(BoxedLineHook("Kontrola otevření souboru"_kam) + std::string("Soubor nemá alokovanou paměť."_kam));
  }
  return false;
}

void ShowNoRecordFound(std::string_view heading) {
  WarningHook(BoxedLineHook(heading) + std::string("Nebyl nalezen ani jeden záznam splňující zadané podmínky."_kam));
}

void ShowRecordNotFound(const TRecordFileView* table, std::string_view what) {
  if (!CheckRecordFileOpen(table)) return;
  std::string message = BoxedLineHook(table->Description);
  message += "Číslo věty : [\x03"_kam;
  // The cut comes before the trimming, so leading blanks count towards the 68: 70 characters
  // starting with two blanks leave at most 66.
  message += TrimBlanks(what.substr(0, kRecordIdMax));
  message += "\x03] ";
  message += "~Záznam nebyl nalezen !"_kam;
  WarningHook(message);
}

}  // namespace orb::recfile
