#include "ui/entry/small_dialogs.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/real48.h"
#include "platform/console.h"
#include "platform/file.h"
#include "recfile/marks.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "common/currency.h"
#include "common/device_output.h"
#include "ui/entry/dialogs.h"
#include "common/enum_names.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"
#include "ui/entry/period_checks.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"
#include "ui/kit/status_line.h"

namespace orb::ui {
using namespace orb::common;

namespace {

TSmallDialogState g_state;

std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

bool DefaultReportFileError(std::string_view description, std::string_view path, int io) {
  if (io == 0) return false;
  WarningHook(std::string(description) + "~" + std::string(path) + "~" + std::string("Chyba "_kam) +
              std::to_string(io));
  return true;
}

// Reads the lines of a text file; false when it cannot be opened.
bool ReadLines(const std::string& name, std::vector<std::string>& lines) {
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (platform::OpenFile(name, true, true, h) != platform::deNone) return false;
  uint64_t size = 0;
  platform::GetFileSize(h, size);
  std::string data(size_t(size), '\0');
  size_t done = 0;
  platform::ReadAt(h, 0, data.data(), data.size(), done);
  platform::CloseFile(h);
  data.resize(done);
  std::string line;
  bool any = false;
  for (char c : data) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      any = false;
    } else if (c != '\r') {
      line += c;
      any = true;
    }
  }
  if (any) lines.push_back(line);
  return true;
}

bool WriteLines(const std::string& name, const std::vector<std::string>& lines) {
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (platform::CreateFile(name, h) != platform::deNone) return false;
  std::string data;
  for (const auto& l : lines) data += l + "\r\n";
  size_t done = 0;
  platform::TDosError e = platform::WriteAt(h, 0, data.data(), data.size(), done);
  platform::CloseFile(h);
  return e == platform::deNone && done == data.size();
}

}  // namespace

TSmallDialogSources::TSmallDialogSources() : reportFileError(DefaultReportFileError) {}

TSmallDialogSources& SmallDialogSources() {
  static TSmallDialogSources s;
  return s;
}
TSmallDialogState& SmallDialogState() { return g_state; }

void ResetSmallDialogs() {
  g_state = TSmallDialogState{};
  TSmallDialogSources& s = SmallDialogSources();
  s.markImportExport.Reset();
  s.formsFolder.Reset();
  s.defaultPenaltyRate.Reset();
  s.printInterrupted.Reset();
  s.reportFileError.Reset();
  s.customerDisplayPort.Reset();
}

bool RequireSelectedRecords() {
  using namespace recfile;
  if (SelectionState.SelectionOpen && SelectionState.Selection != nullptr &&
      SelectedRecordCount(SelectionState.Selection) > 0)
    return true;
  WarningHook(BoxedLineHook("Vyberte záznamy pro změnu období"_kam) + std::string("Můžete použít klávesy :~~"_kam) +
              "<\x02" "Enter\x02> nebo <\x02" + std::string("Mezerník"_kam) + "\x02> nebo <\x02Insert\x02> ");
  return false;
}

void ShowPeriodClosed(std::string_view title) {
  WarningHook(BoxedLineHook(title.substr(0, 30)) + std::string("Období [\x02"_kam) +
              PeriodWithCentury(PeriodSettings.ucetniObdobi) + std::string("\x02] je uzavřeno."_kam) + "~~" +
              std::string("\x01Musíte nejdříve provést zrušení uzávěrky.\x01"_kam));
}

bool AskInvoiceExistsContinue(std::string_view number) {
  return QuestionHook("Faktura [" + std::string(number.substr(0, 6)) +
                      std::string("] už existuje, proto nebude převzata."_kam) + "~" +
                      std::string("Chcete ještě pokračovat ve zpracování ?"_kam));
}

bool CheckDocumentLock(std::string_view number, uint8_t flags) {
  if (!SmallDialogSources().markImportExport()) flags &= uint8_t(~(dlImport | dlExport));
  if (!PeriodCheckHooks().InsOznacVetyUcetUza()) flags &= uint8_t(~dlAccountingClosing);
  if (!PeriodCheckHooks().InsOznacVetyDphUza()) flags &= uint8_t(~dlVatClosing);
  std::string reason = std::string("\x01Uzamčeno:\x01"_kam);
  if (flags & dlVatClosing) reason += std::string(" uzávěrkou DPH,"_kam);
  if (flags & dlAccountingClosing) reason += std::string(" účetní uzávěrkou,"_kam);
  if (flags & dlImport) reason += " importem,";
  if (flags & dlExport) reason += " exportem,";
  bool hard = (flags & (dlVatClosing | dlAccountingClosing)) != 0;
  if (flags == 0) return true;
  const int level = CurrentUserLevel();
  if (level == 0) hard = true;
  if (level == 3 && !hard) return true;
  if (!reason.empty() && reason.back() == ',') reason.back() = '.';
  const std::string message =
      BoxedLineHook("Doklad [" + Trim(number.substr(0, 10)) + std::string("] je uzamčen."_kam)) + reason;
  if (hard) {
    WarningHook(message);
    return false;
  }
  return WarningQuestionHook(message + "~\x02" + std::string("Pokračovat v akci?"_kam) + "\x02");
}

bool AskCheckDataFiles() { return QuestionHook("Provést kontrolu datových souborů?"_kam); }

void ReportFileOpenError(std::string_view fileName) {
  SmallDialogSources().reportFileError("Chyba při otevření souboru"_kam, fileName, 2);
}

bool CheckPathExists(std::string_view path) {
  platform::TDosError e = platform::deNone;
  if (platform::FileExists(path, e)) return true;
  ReportFileOpenError(path);
  return false;
}

void ShowDirectoryHint() {
  TWindow* w = nullptr;
  TitledWindowHook(w, ColorSets().DialogColors, 2, 3, 45, 7, " Nápověda "_kam, false);
  const uint8_t attr = ColorSets().DialogColors[0];
  WriteInWindow(2, 1, ScreenCodePage("Adresář, který začíná <\\> doplní program"_kam), attr);
  WriteInWindow(2, 2, ScreenCodePage("před otevřením souboru zleva aktuálním  "_kam), attr);
  WriteInWindow(2, 3, ScreenCodePage("adresářem (včetně aktuálního disku) ... "_kam), attr);
}

std::string SpecialCharacterSet(int set) {
  switch (set) {
    case 0: return std::string("äÄüÜöÖôÔĺĹ■~«»"_kam);
    case 1: return std::string("äÄüÜöÖôÔ"_kam);
    case 2: return std::string("äÄüÜôÔöÖĺĹ■~"_kam);
    case 3: return std::string("#$%&§«»░▒░Σ≥≤"_kam);
    case 4: return std::string("┌┐│─└┘"_kam);
    case 5: return std::string("╔╗║═╚╝"_kam);
    case 6: return std::string("┌┐│─└┘╔╗║═╚╝"_kam);
    case 7: return std::string("┌┬┐├┼┤└┴┘│─"_kam);
    case 8: return std::string("╔╦╗╠╬╣╚╩╝║═"_kam);
    case 9: return std::string("┌┬┐├┼┤└┴┘╔╦╗╠╬╣╚╩╝"_kam);
    default: return {};
  }
}

std::string SpecialCharacterFileName(int set) { return "_ZNAKY" + std::to_string(set) + ".INS"; }

uint8_t PickSpecialCharacter(int set) {
  std::string chars = SpecialCharacterSet(set);
  std::vector<std::string> lines;
  const std::string file = SpecialCharacterFileName(set);
  if (!ReadLines(file, lines)) {
    WriteLines(file, {chars});
  } else if (!lines.empty() && !lines[0].empty()) {
    chars = lines[0].substr(0, 20);
  }
  const int count = int(chars.size());
  if (count == 0) return 0;
  const int columns = count == 1 ? 1 : (count % 2 == 0 && count <= 16) ? 2 : 3;
  TPickList p;
  CenterBox(columns * 5 + 1, count / columns + 3, p.left, p.top, p.right, p.bottom);
  p.framed = true;
  p.title = "\x10" + std::to_string(set) + "\x11";
  p.colors = ColorSets().PickColors;
  p.items = count;
  p.columns = columns;
  p.line = [&chars](int i) {
    TPickItem it;
    it.text = std::string(" ") + chars[size_t(i - 1)] + " ";
    return it;
  };
  if (!RunPickList(p) || p.command != pkSelect) return 0;
  return uint8_t(chars[size_t(p.choice - 1)]);
}

bool PickCharacterCode(uint8_t first, uint8_t last, uint8_t& code) {
  if (last < first) return false;
  TPickList p;
  p.left = 10;
  p.top = 6;
  p.right = 71;
  p.bottom = 20;
  p.framed = true;
  p.colors = ColorSets().PickColors;
  p.items = last - first + 1;
  p.columns = 20;
  p.choice = code >= first && code <= last ? code - first + 1 : 1;
  p.line = [&p, first](int i) {
    TPickItem it;
    const uint8_t c = uint8_t(first + i - 1);
    it.text = std::string(" ") + char(c) + " ";
    if (i == p.choice) {
      std::string t = "[#" + std::to_string(c);
      t.resize(5, ' ');
      t += "]";
      platform::FastWrite(p.left + 53 - 1, p.top, t, p.colors[1]);
    }
    return it;
  };
  if (!RunPickList(p) || p.command != pkSelect) return false;
  code = uint8_t(first + p.choice - 1);
  return true;
}

void ChartLanguageCheckBox(TEntryScreen& s, int row, int column) {
  std::string prompt = std::string("Účtová osnova : "_kam) + std::string(DocumentLanguageName(ChartLanguageHook()));
  AddCheckBoxField(s, prompt, column, row, g_state.chartLanguageTexts);
}

double PenaltyRateOfDocument(const uint8_t* header) {
  TReal48 r;
  std::memcpy(&r, header + 530, 6);
  const double v = r.ToDouble();
  return v != 0 ? v : SmallDialogSources().defaultPenaltyRate();
}

char BoolToChar(bool value) { return value ? char(127) : ' '; }

namespace {
void FooterKind(int kind, std::string& code, std::string& title) {
  switch (kind) {
    case 0: code = "DOFA"; title = std::string("přijatých faktur"_kam); break;
    case 1: code = "FAKT"; title = std::string("vystavených faktur"_kam); break;
    case 2: code = "BANK"; title = "banky"; break;
    default: code = "XXXX"; title = "XXXX"; break;
  }
}
}  // namespace

std::string DocumentFooterFileName(int kind) {
  std::string code, title;
  FooterKind(kind, code, title);
  std::string folder = SmallDialogSources().formsFolder();
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + "!PA_" + code + ".F01";
}

void PrintDocumentFooter(int kind) {
  std::string code, title;
  FooterKind(kind, code, title);
  const std::string name = DocumentFooterFileName(kind);
  std::vector<std::string> lines;
  if (!ReadLines(name, lines)) {
    const std::string rule = ";" + std::string(75, char(196));
    lines = {std::string("01. Pata dokladů ["_kam) + title + "] ...",
             std::string(";[Konec] odstranění středníku na začátku řádku způsobí zákaz výpisu paty."_kam),
             rule,
             "",
             "",
             std::string("                   Podpisové záznamy osob zodpovědných za :"_kam),
             "",
             std::string("             účetní případ                          zaúčtování"_kam),
             "",
             "",
             "",
             "  ....................................  ....................................",
             "",
             rule,
             "[Konec]",
             std::string("; program čte řádky pouze po znak středník, který označuje komentář"_kam),
             std::string("; až po příkaz [Konec]"_kam)};
    WriteLines(name, lines);
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    if (SmallDialogSources().printInterrupted()) break;
    std::string l = lines[i];
    const size_t semi = l.find(';');
    if (semi != std::string::npos) {
      l.resize(semi);
      if (l.empty()) continue;
    }
    if (l.find("[Konec]") != std::string::npos) break;
    WriteReportLineHook(l);
  }
}

std::string CustomerDisplayTable() {
  std::string t = "CuedaDTceELIllAAEzZooOuUyOUSLYRtaiounNUOsrrRCS";
  t.resize(128, ' ');
  return t;
}

void InitCustomerDisplay() {
  TSerialPort* port = SmallDialogSources().customerDisplayPort();
  if (port == nullptr || LastDeviceError() != 0) return;
  SendToDevice(port, std::string("\x04\x01\x43\x31\x58\x17", 6), kCustomerDisplayTimeOut);
  platform::Delay(1);
}

void DisplayText(std::string_view text) {
  TSerialPort* port = SmallDialogSources().customerDisplayPort();
  if (port == nullptr || LastDeviceError() != 0) return;
  InitCustomerDisplay();
  if (LastDeviceError() != 0) return;
  SendToDevice(port, ConvertByTable(text, CustomerDisplayTable()), kCustomerDisplayTimeOut);
  platform::Delay(1);
}

void DisplayGreeting() { DisplayText("Dobry den ..."); }

}  // namespace orb::ui
