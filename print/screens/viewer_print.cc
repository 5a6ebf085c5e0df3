// Printing and exporting the viewed file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "print/core/print_form.h"
#include "print/core/report_output.h"
#include "print/screens/viewer_screen.h"
#include "recfile/record_file.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "shell/settings/cups_jobs.h"
#include "shell/settings/print_helper.h"
#include "common/codepage.h"
#include "ui/kit/programs.h"
#include "ui/kit/tunes.h"
#include "common/document_services.h"

namespace orb::print {

namespace {

constexpr std::string_view kViewerTitle = "Prohlížeč textových souborů"_kam;
constexpr std::string_view kDevices[] = {"PRN",  "LPT1", "LPT2", "LPT3", "LPT4",   "LPT5",
                                         "LPT6", "LPT7", "LPT8", "LPT9", "PRINTER"};

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

std::string Extension(std::string_view name) {
  const std::string s = shell::FileNamePart(name);
  const size_t dot = s.rfind('.');
  return dot == std::string::npos ? std::string() : Upper(s.substr(dot + 1));
}

bool IsDevice(std::string_view port) {
  const std::string p = Upper(TrimSpaces(port));
  return std::find(std::begin(kDevices), std::end(kDevices), p) != std::end(kDevices);
}

// The slot (1..3) whose per-slot setting serves a device name; 0: none.
int DeviceSlot(std::string_view device) {
  const std::string d = Upper(TrimSpaces(device));
  if (d == "PRN" || d == "PRINTER") return 1;
  if (d.size() == 4 && d.compare(0, 3, "LPT") == 0 && d[3] >= '1' && d[3] <= '3') return d[3] - '0';
  return 0;
}

// A tag at a position where the caret is not a doubled data caret.
size_t FindTag(const std::string& line, std::string_view tag) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '^') continue;
    if (line.compare(i, tag.size(), tag) == 0) return i;
    if (i + 1 < line.size() && line[i + 1] == '^') ++i;
  }
  return std::string::npos;
}

// A range's first and last line neither begins nor ends a page.
void RemovePageFeeds(std::string& line) {
  if (size_t p = FindTag(line, "^15^14"); p != std::string::npos) line.erase(p, 6);
  if (size_t p = FindTag(line, "^15"); p != std::string::npos) line.erase(p, 3);
  if (size_t p = line.find('\x0C'); p != std::string::npos) line.erase(p, 1);
}

// A text inserted into a template, escaped for the template's kind.
std::string EscapeForTemplate(std::string_view text, std::string_view ext) {
  if (ext == "JS") {
    std::string out;
    for (char c : text) {
      if (c == '\\' || c == '"' || c == '\'') out += '\\';
      out += c;
    }
    return out;
  }
  return HtmlEscape(text);
}

void ReportError(std::string_view title, std::string_view path, int err) {
  common::SmallDialogSources().reportFileError(title, path, err);
}

// The slot's CUPS queue; empty when the slot names a device path or nothing.
std::string SlotQueue(int slot) { return slot >= 1 ? TrimSpaces(PrintPorts().queue[size_t(slot - 1)]) : std::string(); }

// Hands a finished spool file to the printer port of a slot. A queue that
// renders its jobs (`plainText`) gets the report as UTF-8 text, a raw queue
// the spool file as it is; either way the job is followed until CUPS says
// how it ended, and only a printed job counts as sent.
bool SendToPort(int slot, std::string_view device, const std::string& spool, std::string_view title, bool plainText) {
  const TPrintPorts& ports = PrintPorts();
  const std::string queue = SlotQueue(slot);
  const std::string path = slot >= 1 ? TrimSpaces(ports.device[size_t(slot - 1)]) : std::string();
  if (queue.empty() && path.empty()) {
    WarningHook(std::string(title) + std::string("~Výstup "_kam) + Upper(TrimSpaces(device)) +
                std::string(" není nastaven: chybí fronta CUPS i cesta k zařízení."_kam));
    return false;
  }
  const std::string native = platform::NativeFileName(spool);
  if (!queue.empty()) {
    const std::string lp = ui::FindProgram("lp");
    if (lp.empty()) {
      WarningHook(std::string(title) +
                  std::string("~Tisk nelze předat: tiskový systém CUPS (program lp) nebyl nalezen."_kam));
      return false;
    }
    std::vector<std::string> argv = {lp, "-d", queue};
    std::string text;
    if (plainText) {
      std::ifstream in(native, std::ios::binary);
      const std::string kam{std::istreambuf_iterator<char>(in), {}};
      const size_t dot = spool.rfind('.');
      text = (dot == std::string::npos ? spool : spool.substr(0, dot)) + ".TXT";
      if (platform::TDosError e = platform::ReplaceFileContents(text, shell::CupsTextJob(kam)); e != 0) {
        ReportError(title, text, e);
        return false;
      }
      for (std::string& o : shell::TextJobWidthOptions(kam)) argv.push_back(std::move(o));
      argv.push_back(platform::NativeFileName(text));
    } else {
      argv.insert(argv.end(), {"-o", "raw", native});
    }
    WaitBoxHook(std::string("  Probíhá tisk úlohy  "_kam));
    const shell::TCupsPrintResult r = shell::PrintOnCups(argv, native + ".out");
    CloseWindowHook();
    if (!text.empty()) platform::DeleteFile(text);
    switch (r.outcome) {
      case shell::TCupsPrintResult::coPrinted: return true;
      case shell::TCupsPrintResult::coRefused:
        WarningHook(std::string(title) + std::string("~Tiskárna odmítla tiskovou úlohu (fronta "_kam) +
                    Utf8ToKamenicky(queue) + ").~\x01" + r.said);
        return false;
      case shell::TCupsPrintResult::coFailed:
        WarningHook(std::string(title) + "~" + shell::CupsProblemText(r));
        return false;
      case shell::TCupsPrintResult::coWaiting:
        ReportHook(std::string(title) + "~" + shell::CupsProblemText(r));
        return false;
    }
    return false;
  }
  // A device path: written as it is, never created as a plain file.
  const int in = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_APPEND);
  bool ok = in >= 0 && out >= 0;
  char buf[8192];
  while (ok) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = ::write(out, buf, size_t(n)) == n;
  }
  if (in >= 0) ::close(in);
  if (out >= 0 && ::close(out) != 0) ok = false;
  if (!ok) ReportError(title, Utf8ToKamenicky(path), out < 0 ? 3 : 29);
  return ok;
}

// Whether the Windows printer of slot 1..3 is a raw CUPS queue.
bool WindowsPrinterGoesRaw(int slot) {
  if (slot < 1 || slot > 3) return false;
  const std::string name = TrimSpaces(shell::PrintHelper().WindowsPrinterNames[size_t(slot - 1)]);
  const std::string queue = shell::CupsDestination(KamenickyToUtf8(name));
  return !queue.empty() && shell::IsRawCupsQueue(queue);
}

// The title of a print's messages: a running print form's printer name,
// else the Windows printer of the slot while the print goes there.
std::string PrinterName() {
  const TFormOutputSettings& fo = FormOutputSettings();
  if (fo.printing && !fo.printerName.empty()) return fo.printerName;
  const int slot = ReportOutput().PrinterNumber;
  if (!ViewerSettings().WindowsPrinterOutput || slot < 1 || slot > 3) return std::string();
  return shell::PrintHelper().WindowsPrinterNames[size_t(slot - 1)];
}

// Where a print goes: a printer's port or a device, written through a work
// file, or a file of its own (a Windows printer's print included).
struct TPrintTarget {
  std::string target, device;
  bool toFile = false;
};

// The print's target by the output the dialog chose; false (the warning
// shown) when no output file can be named.
bool FindPrintTarget(const TViewerState& v, const std::string& title, TPrintTarget& t) {
  const TViewerSettings& s = ViewerSettings();
  const TReportOutputState& out = ReportOutput();
  const std::string folder = PrintOutputFolder();
  if (out.PrinterNumber >= 1 && out.PrinterNumber <= 3) {
    t.device = "LPT" + std::to_string(out.PrinterNumber);
  } else {
    std::string port = PrintPort().substr(0, 12);
    if (IsDevice(port) && !s.WindowsPrinterOutput) {
      t.device = Upper(TrimSpaces(port));
    } else {
      std::string why;
      if (!ResolveOutputFile(folder, s.WindowsPrinterOutput ? std::string() : port, v.fileName, t.target, why)) {
        WarningHook(title + "~" + why);
        return false;
      }
      t.toFile = true;
    }
  }
  if (!t.toFile) {
    t.target = shell::GetViewerWorkFileName();
    const size_t dot = t.target.rfind('.');
    t.target = (dot == std::string::npos ? t.target : t.target.substr(0, dot)) + ".PRN";
  }
  return true;
}

// What the print's text becomes on its way out.
struct TPrintForm {
  bool html = false;        // an HTML file: the lines escaped
  int slot = 0;             // the printer slot of the device (0 for a file)
  bool windowsRaw = false;  // a Windows printer that is a raw queue
  bool plainText = false;   // a queue that renders text: no control codes
  std::string portExt;      // the extension of the print port (templates)
};

TPrintForm PrintFormOf(const TPrintTarget& t, uint8_t chosenPrinter) {
  const TViewerSettings& s = ViewerSettings();
  TPrintForm w;
  w.html = t.toFile && (Extension(t.target) == "HTM" || Extension(t.target) == "HTML");
  // Only a raw CUPS queue passes the definition's control codes to a
  // printer; a queue that renders its jobs (a PDF or driverless printer)
  // takes the report as plain text with its page feeds.
  w.slot = t.toFile ? 0 : DeviceSlot(t.device);
  // A Windows printer is a CUPS destination as well (the print program
  // hands the file to lp): the slot's printer name, or the spooler's
  // default destination for an empty name. The print program sends a raw
  // queue the file as it stands and renders text for any other.
  w.windowsRaw = t.toFile && s.WindowsPrinterOutput && WindowsPrinterGoesRaw(chosenPrinter);
  w.plainText = (!SlotQueue(w.slot).empty() && !shell::IsRawCupsQueue(SlotQueue(w.slot))) ||
                (t.toFile && s.WindowsPrinterOutput && !w.windowsRaw);
  return w;
}

// The print file, written from its start on; the first failure is reported
// and nothing more is written.
struct TPrintFile {
  platform::TFileHandle f = -1;
  const std::string& title;
  const std::string& target;
  bool failed = false;
  uint64_t pos = 0;

  void Write(std::string_view bytes) {
    if (failed) return;
    size_t done = 0;
    platform::TDosError e = platform::WriteAt(f, pos, bytes.data(), bytes.size(), done);
    pos += done;
    if (e == 0 && done != bytes.size()) e = 29;
    if (e != 0) {
      failed = true;
      ReportError(title, target, e);
    }
  }
};

// The lines of the print range written, the printer's codes expanded and
// the text converted for the printer; a template's lines take the paths of
// its data file and of the template. False when the template lies outside
// the forms folder.
bool WritePrintLines(TViewerState& v, TPrintFile& file, const TPrintForm& w) {
  const TViewerSettings& s = ViewerSettings();
  bool templatePathFound = true;
  for (int32_t n = v.printFrom; n <= v.printTo && !file.failed; ++n) {
    std::string line = ViewerLine(n);
    if (n == v.printFrom || n == v.printTo) RemovePageFeeds(line);
    if (w.html) line = HtmlEscape(line);
    ExpandPrintCodes(line);
    if (s.TemplateOutput) {
      const std::string forms = shell::GetFormsFolder();
      // Templates come from the administrator's forms folder only.
      templatePathFound = !forms.empty() && s.TemplatePath.compare(0, forms.size(), forms) == 0 &&
                          s.TemplatePath.find("..") == std::string::npos;
      if (size_t p = line.find("%SOUBOR%"); p != std::string::npos) {
        line.replace(p, 8, EscapeForTemplate(s.TemplateDataPath, w.portExt));
        v.dataHandedOut = true;
      }
      if (size_t p = line.find("%SABLONA%"); p != std::string::npos && templatePathFound) {
        line.replace(p, 9, EscapeForTemplate(s.TemplatePath, w.portExt));
        v.dataHandedOut = true;
      }
      if (!w.plainText && line.find("var Cp895") == std::string::npos) line = common::ConvertForPrinter(line);
    } else if (!w.plainText && (!s.WindowsPrinterOutput || w.windowsRaw)) {
      line = common::ConvertForPrinter(line);
    }
    file.Write(line);
    file.Write("\r\n");
    recfile::ProgressHooks.Step();
    if (recfile::ProgressHooks.Interrupted()) break;
  }
  return templatePathFound;
}

// The written print handed on: to the Windows printer's print program; a
// file shown in the browser or by the output program, or named; a work file
// sent to the printer.
void HandOverPrint(const TPrintTarget& t, const TPrintForm& w, const std::string& title) {
  const TViewerSettings& s = ViewerSettings();
  if (t.toFile && s.WindowsPrinterOutput) {
    shell::ExtprintPrintFile(t.target);
  } else if (t.toFile) {
    bool shown = w.html && OpenInDesktopBrowser(platform::NativeFileName(t.target));
    if (!shown && s.RunOutputProgram && !TrimSpaces(s.OutputProgramName).empty()) {
      std::vector<std::string> words = ui::SplitCommandWords(s.OutputProgramName);
      const std::string program = words.empty() ? std::string() : ui::FindProgram(words[0]);
      if (!program.empty()) {
        words[0] = program;
        words.push_back(platform::NativeFileName(t.target));
        shown = ui::RunProgram(words) == 0;
      }
    }
    if (!shown && s.ShowOutputMessages)
      ReportHook(title + std::string("~Výstup uložen do souboru : ~\x01"_kam) + platform::ShownPath(t.target));
  } else {
    const bool sent = SendToPort(w.slot, t.device, t.target, title, w.plainText);
    if (sent && !s.DirectOutput) ui::PlayEndOfPrintTune();
    if (sent && !s.DirectOutput && s.ShowOutputMessages)
      ReportHook(
          std::string("Tiskárna už převzala veškeré údaje pro tisk.~\x01"
                      "Můžete pokračovat v další práci s programem ..."_kam));
  }
}

}  // namespace

void PrintTextFile() {
  TViewerState* v = Viewer();
  if (!v) return;
  TViewerSettings& s = ViewerSettings();
  TViewerHooks& h = ViewerHooks();
  TReportOutputState& out = ReportOutput();
  if (s.DbfExportDefinition) {
    ExportViewerDbf();
    return;
  }
  auto changed = [&] {
    if (out.PrinterChangedHook && out.PrinterChangedHook != EmptyProcedure) out.PrinterChangedHook();
  };
  if (s.DirectPrintRequest != 0) changed();
  const uint8_t savedPrinter = out.PrinterNumber;
  v->busy = true;
  v->printFrom = 1;
  v->printTo = v->lineCount;
  auto finish = [&] {
    v->busy = false;
    out.PrinterNumber = savedPrinter;
    changed();
  };
  if (!(s.DirectOutput && s.DirectPrintRequest == 0) &&
      !h.PrintRange(v->printFrom, v->printTo, v->lineCount, s.DirectPrintRequest)) {
    finish();
    return;
  }
  if (!LoadCurrentPrinterCodes()) {
    finish();
    return;
  }
  recfile::ProgressHooks.Open(std::string("Tisk souboru ["_kam) + v->fileName + "]");
  recfile::ProgressHooks.SetLine(2, ".. přerušení tisku [ESC] .."_kam);
  // The output the dialog chose (it applies its choice), before a Windows
  // printer's print counts as printer 4.
  const uint8_t chosenPrinter = out.PrinterNumber;
  if (s.WindowsPrinterOutput) out.PrinterNumber = 4;
  std::string title = PrinterName().substr(0, 40);
  if (title.empty()) title = std::string(kViewerTitle);
  TPrintTarget t;
  if (!FindPrintTarget(*v, title, t)) {
    FreePrinterCodes();
    recfile::ProgressHooks.Close();
    finish();
    return;
  }
  TPrintForm w = PrintFormOf(t, chosenPrinter);
  if (w.plainText) UsePlainTextPrinterCodes();
  w.portExt = Extension(PrintPort());

  TPrintFile file{-1, title, t.target};
  if (platform::TDosError e = platform::CreateFile(t.target, file.f); e != 0) {
    ReportError(title, t.target, e);
    FreePrinterCodes();
    recfile::ProgressHooks.Close();
    finish();
    return;
  }
  for (int code = 1; code <= 12; ++code) {
    const std::string c = GetPrinterCode(code);
    if (c.empty()) continue;
    file.Write(c);
    if (c[0] == '<') file.Write("\r\n");
  }
  const bool templatePathFound = WritePrintLines(*v, file, w);
  if (!out.PageBreaksOff) file.Write(GetPrinterCode(13));
  if (platform::TDosError e = platform::CloseFile(file.f); e != 0 && !file.failed) {
    file.failed = true;
    ReportError(title, t.target, e);
  }
  FreePrinterCodes();
  recfile::ProgressHooks.Close();
  if (!templatePathFound) WarningHook(title + std::string("~Šablona musí ležet v adresáři formulářů."_kam));

  if (!file.failed) HandOverPrint(t, w, title);
  if (!t.toFile) platform::DeleteFile(t.target);
  finish();
}

}  // namespace orb::print
