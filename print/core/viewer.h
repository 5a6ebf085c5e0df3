// The text viewer "Prohlížeč textových souborů" without its window: the
// settings, hooks and printer ports of a print, the viewed file's lines, the
// output file of printer 4, the DBF export of the viewed lines, and
// ViewReport, which shows a finished report in the viewer's window
// (print/screens/viewer_screen.h) wherever a computation ends with one.
//
// Where a print goes:
//   - printers 1..3 (LPTn) and the device names PRN, LPT1..LPT9, PRINTER:
//     the per-slot setting of the administrator (TPrintPorts): a CUPS queue
//     or a device path; a name read from report data never chooses where a
//     print goes. A raw queue gets the expanded report as it is (lp -d QUEUE
//     -o raw FILE, an argument vector), a queue that renders its jobs the
//     report as UTF-8 text without control codes; the job is followed until
//     CUPS says how it ended, and only a printed job is reported as taken;
//   - printer 4: a file inside the output folder (no "..", no folder, no
//     link out of it); "*.EXT" takes the viewed file's name;
//   - a Windows printer: the file is handed to the outside print program.
// Every output's failure is reported.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::print {

// DBF export definition of a print form: the file and its fields.
struct TDbfExportField {
  std::string name;  // upper case
  char type = 'C';
  uint8_t width = 0, decimals = 0;
  int startColumn = 1;  // 1-based column of the field's text in a line
};
struct TDbfExportDefinition {
  std::vector<TDbfExportField> fields;
};

struct TViewerSettings {
  bool HidePrintCodes = true;
  bool CaseInsensitiveSearch = true;
  bool ShowViewerRuler = true;
  bool ShowOutputMessages = true;
  uint8_t DirectPrintRequest = 0;
  bool DirectOutput = false;
  bool WindowsPrinterOutput = false;
  bool TemplateOutput = false;
  std::string ViewerSearchText;
  std::unique_ptr<TDbfExportDefinition> DbfExportDefinition;
  // The outside program run after a file output (the administrator's
  // setting Tisk/ExtPrgSestav with OutPrgOn, set through the printer
  // settings; a print form's own program is not taken).
  std::string OutputProgramName;
  bool RunOutputProgram = false;
  // Template output: the data file and the template the print form names
  // (the template must lie in the forms folder).
  std::string TemplateDataPath, TemplatePath;
};
TViewerSettings& ViewerSettings();

// The output folder of printer 4 and the port text of a print: a running
// print form's own (its ADRESAR and NAZEVSOUB lines) where it names one,
// else the administrator's output folder and output file name.
std::string PrintOutputFolder();
std::string PrintPort();

struct TViewerHooks {
  // from, to (in/out), line count, direct request -> false: do not print.
  // Default: the dialog " Parametry tisku " (the viewer's screen).
  THook<bool(int32_t& from, int32_t& to, int32_t count, uint8_t direct)> PrintRange;
  // A key for the viewer; default: the keyboard (the viewer's screen).
  THook<uint16_t()> ViewerKey;
  TViewerHooks();
};
TViewerHooks& ViewerHooks();

// Per-slot print ports of printers 1..3 (register section "Tisk", keys
// LPTn_Fronta and LPTn_Zarizeni): a CUPS queue, else a device path.
struct TPrintPorts {
  std::array<std::string, 3> queue, device;
};
TPrintPorts& PrintPorts();

struct TViewerMark {
  bool set = false;
  int32_t line = 0;
  uint16_t column = 0;
};

struct TViewerState {
  std::string fileName, fileMask, shortName;
  int32_t lineCount = 0;
  int64_t fileSize = 0, bytesRead = 0;
  int32_t firstLine = 1, firstColumn = 1;
  int windowRows = 22, windowColumns = 80;
  int32_t lastTopLine = 1;
  std::string searchText;
  int32_t lastMatchLine = 0, matchFirstLine = 0;
  int matchColumn = 0;
  int fixedRowCount = 0;
  std::array<int32_t, 20> fixedRows{};
  int fixedColumns = 0;
  std::array<TViewerMark, 10> marks{};
  int32_t printFrom = 1, printTo = 1;
  bool loadError = false, busy = false, dataHandedOut = false;
  std::vector<uint32_t> lineStarts;  // mirror of the work file
  std::string text;                  // the viewed file's bytes
  std::string workFile;
  // The top line that shows the last line at the window's bottom.
  int32_t LastTopLine() const;
};
// The running viewer, or null.
TViewerState* Viewer();
// A fresh state of the viewer (the window opens), and its end.
TViewerState& OpenViewerState();
void CloseViewerState();

// Resets the settings, hooks and ports (tests, start-up).
void ResetViewer();

// What the viewer's window stores at the report output's start-up
// (print/screens/viewer_screen.cc): the window that shows a report, and the
// defaults of the hooks that only the window and its print use. Without the
// screens a report is not shown (the program log says so), a print takes
// no range and the viewer reads Esc.
struct TViewerScreen {
  THook<void(std::string_view fileName)> Show;
  std::function<bool(int32_t& from, int32_t& to, int32_t count, uint8_t direct)> PrintRange;
  std::function<uint16_t()> ViewerKey;
  TViewerScreen();
};
TViewerScreen& ViewerScreen();

// Shows a finished report file in the viewer (a mask: the file is picked).
void ViewReport(std::string_view fileName);
// Reads a file into the viewer (a fresh state when none runs).
bool LoadViewerFile(std::string_view fileName);
// Line n (1-based) of the viewed file, at most 255 characters.
std::string ViewerLine(int32_t n);
// Writes the viewed lines into the DBF file of the print form's export
// definition (in the output folder).
void ExportViewerDbf();

// The output of printer 4 for a port text: false (with the reason) when the
// name leaves the output folder.
bool ResolveOutputFile(std::string_view folder, std::string_view port, std::string_view viewedFile, std::string& path,
                       std::string& why);
// A port or program text without its leading and trailing blanks.
std::string TrimSpaces(std::string_view s);
// Escapes "<", ">", "&" for HTML.
std::string HtmlEscape(std::string_view text);

}  // namespace orb::print
