// The outside print program. The accounting program hands a finished print
// file to a small helper program of its own, orb_print, and lists the
// printers through it; the two talk through two text files in a local
// exchange folder: the command file EXTPRINT.INI (Kamenický, CR LF) written
// here and the answer file EXTPRINT.OUT (Windows code page) written by the
// helper. The helper prints through the CUPS command lp, started with an
// argument vector (never through a shell); the helper is started the same
// way.
//
// Answers of the print service: 1001 sent to the printer (the text names
// the printer, and says so when CUPS has not printed the job yet), 3001 no
// answer, 5001 no printer (lp is missing or the queue is unknown), 5002 lp
// refused the job or CUPS did not print it (cancelled, aborted, stopped, no
// page), 5003 the page background image is missing.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"

namespace orb::shell {

inline constexpr int kPrintServiceFile = 1;
inline constexpr int kPrintServiceList = 2;

struct TPrintHelperState {
  std::array<std::string, 3> WindowsPrinterNames;  // print outputs 1..3; empty: the default printer
  std::string FormImage;                           // the background image the current print form names (12 characters)
};
TPrintHelperState& PrintHelper();
void ResetPrintHelper();

// The exchange folder with a trailing backslash (AdresarProDocasneSoubory).
std::string ExtprintFolder();
// The text of the command file.
std::string ExtprintCommandText(int service, std::string_view fileName, std::string_view printer,
                                std::string_view formImage);

struct TPrintAnswer {
  int code = 3001;
  std::string text;  // Kamenický
};
// The answer of the print service; unreadable or not a number: 3001, no text.
TPrintAnswer ParsePrintAnswer(std::string_view bytes);
// The report text of an answer (without the framed line "Tisk").
std::string PrintAnswerMessage(const TPrintAnswer& a);
// The printer list: (number, name without the port) for every non-empty line.
std::vector<std::pair<int, std::string>> ParsePrinterList(std::string_view bytes);
std::string CutPrinterPort(std::string_view name);

// The helper program's path (default: orb_print beside the running program,
// else along PATH); empty when not found.
extern THook<std::string()> PrintHelperPathHook;
// Runs a program with an argument vector and waits: its end code, or -1
// when it could not be started.
extern THook<int(const std::vector<std::string>& argv)> PrintProgramRunHook;
// The menu "Dostupné tiskárny": items, starting index -> chosen index or -1.
extern THook<int(const std::vector<std::string>& items, int start)> PrinterMenuHook;

// Runs argv with standard output and error going to the file (or nowhere)
// and waits; the end code, or -1 when it could not be started.
int SpawnWait(const std::vector<std::string>& argv, const std::string& outFile);

bool RunExtprintService(int service, std::string_view fileName);
// Prints through the helper on the printer of the current print output;
// false when the helper could not be started.
bool ExtprintPrintFile(std::string_view fileName);
// The print of a finished print file on the outside print program, for the
// text viewer's print. The start-up stores ExtprintPrintFile; before it the
// default prints nothing, logs that and answers false.
extern THook<bool(std::string_view fileName)> ExternalPrintHook;
// The printer list and the choice of a printer name (31 characters).
void ChooseWindowsPrinter(std::string& name);

std::string GetWindowsPrinterIniName();  // F_WIN_<station>.INI
void LoadWindowsPrinterNames();
void SaveWindowsPrinterNames();

// ---- The helper program's side ----
// Carries out the command file and writes the answer file; the helper's end
// code (0, or 1 when the command file cannot be read).
// The lp options that give a text job its page width: CUPS's text filter
// sets 10 characters an inch and wraps what passes the page, so a report
// wider than 80 characters asks for a pitch at which its longest line
// (Kamenický bytes, line ends and form feeds not counted) fits a 7-inch
// print width. Empty for a report of at most 80 characters.
std::vector<std::string> TextJobWidthOptions(std::string_view report);
int RunPrintHelper(const std::string& commandFile);

}  // namespace orb::shell
