// The settings file of the tax-records reports, F_J_UCTO.INI (overpayment
// accounts, the twelve account-set sums and the spreadsheet export), and the
// spreadsheet script the card totals write.
//
// Every text put into the script is escaped as a JavaScript string and every
// cell name is checked, so that no setting or description can change what
// the script does; the script is written only inside the program folder.
// This system has no script host: the user is told where the script is.
// The dialogs that edit the settings are in tax_records_conditions.cc.
#include <cctype>
#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "ledger/core/tax_records.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/ini_file.h"
#include "common/num_picture.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

std::string Cut(std::string_view text, size_t width) { return std::string(text.substr(0, width)); }

constexpr std::string_view kIniName = "F_J_UCTO.INI";
constexpr std::string_view kAccountsSection = "SuAu-PrubeznePolozky";
constexpr std::string_view kExcelSection = "Excel";
std::string SumSection(int row) { return "Soucty_" + std::to_string(row); }

// A cell of the settings: blank or "0" (none) where none is allowed, a valid
// name in upper case, otherwise the default.
std::string CheckedCell(std::string_view value, std::string_view fallback, bool noneAllowed) {
  const std::string cell = common::KamUpCaseText(common::TrimText(value));
  if (noneAllowed && common::IsBlankOrZero(cell)) return cell;
  return IsValidCellName(cell) ? cell : std::string(fallback);
}

struct TSettingsText {
  std::string_view section, key, defaultValue;
};

void ReadSettings(common::TIniFile& ini, TTaxJournalWork& w) {
  auto read = [&ini](std::string_view section, std::string_view key, std::string_view def) {
    return ReadIniValue(ini, section, key, def);
  };
  w.overpayReceived = Cut(read(kAccountsSection, "SuAuPreplatky_DoFa", "599100"), 6);
  w.overpayIssued = Cut(read(kAccountsSection, "SuAuPreplatky_Fakt", "599200"), 6);
  for (int row = 1; row <= 12; ++row) {
    TAccountSetSum& s = w.sums[size_t(row - 1)];
    const std::string section = SumSection(row), n = std::to_string(row);
    s.accounts = Cut(read(section, "Ucet", ""), 30);
    s.description = Cut(read(section, "Popis", ""), 35);
    s.selected = common::IsYesText(read(section, "Vyber", "Ne"));
    s.cellSet = CheckedCell(read(section, "XlsUcty", "A" + n), "A" + n, false);
    s.cellDescription = CheckedCell(read(section, "XlsPopis", "B" + n), "B" + n, false);
    s.cellValue = CheckedCell(read(section, "XlsHodnota", "C" + n), "C" + n, false);
  }
  w.exportSums = common::IsYesText(read(kExcelSection, "XlsUlozit", "Ne"));
  w.runVisibly = common::IsYesText(read(kExcelSection, "XlsOtevrit", "Ne"));
  w.workbookSetting = Cut(read(kExcelSection, "XlsSoubor", "\\!_EXCEL\\DANErrrr.XLS"), 40);
  w.dateCell = CheckedCell(read(kExcelSection, "XlsDatum", "D1"), "D1", true);
  w.yearCell = CheckedCell(read(kExcelSection, "XlsObdobi", "E1"), "E1", true);
}

void WriteSettings(common::TIniFile& ini, TTaxJournalWork& w) {
  WriteIniValue(ini, kAccountsSection, "SuAuPreplatky_DoFa", w.overpayReceived);
  WriteIniValue(ini, kAccountsSection, "SuAuPreplatky_Fakt", w.overpayIssued);
  for (int row = 1; row <= 12; ++row) {
    const TAccountSetSum& s = w.sums[size_t(row - 1)];
    const std::string section = SumSection(row);
    WriteIniValue(ini, section, "Ucet", s.accounts);
    WriteIniValue(ini, section, "Popis", s.description);
    WriteIniValue(ini, section, "Vyber", common::YesNoText(s.selected));
    WriteIniValue(ini, section, "XlsUcty", s.cellSet);
    WriteIniValue(ini, section, "XlsPopis", s.cellDescription);
    WriteIniValue(ini, section, "XlsHodnota", s.cellValue);
  }
  WriteIniValue(ini, kExcelSection, "XlsUlozit", common::YesNoText(w.exportSums));
  WriteIniValue(ini, kExcelSection, "XlsOtevrit", common::YesNoText(w.runVisibly));
  WriteIniValue(ini, kExcelSection, "XlsSoubor", w.workbookSetting);
  WriteIniValue(ini, kExcelSection, "XlsDatum", w.dateCell);
  WriteIniValue(ini, kExcelSection, "XlsObdobi", w.yearCell);
}

}  // namespace

bool IsValidCellName(std::string_view cell) {
  size_t letters = 0;
  while (letters < cell.size() && cell[letters] >= 'A' && cell[letters] <= 'Z') ++letters;
  const size_t digits = cell.size() - letters;
  if (letters < 1 || letters > 3 || digits < 1 || digits > 5) return false;
  for (size_t i = letters; i < cell.size(); ++i)
    if (cell[i] < '0' || cell[i] > '9') return false;
  return true;
}

std::string EscapeScriptString(std::string_view text) {
  // The script is a single-byte text: U+2028 and U+2029 cannot occur in it,
  // every other line or control character is written as an escape.
  std::string out;
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char b[8];
          std::snprintf(b, sizeof b, "\\x%02X", unsigned(c));
          out += b;
        } else {
          out += ch;
        }
    }
  }
  return out;
}

namespace {

// The settings file loaded, passed through the step and saved at once.
void WithSettingsFile(void (*step)(common::TIniFile& ini, TTaxJournalWork& w)) {
  common::TIniFile ini;
  common::LoadIniFile(ini, kIniName);
  step(ini, TaxWork());
  common::SaveIniFile(ini);
}

}  // namespace

void LoadTaxJournalSettings() { WithSettingsFile(ReadSettings); }
void SaveTaxJournalSettings() { WithSettingsFile(WriteSettings); }

// ---- The spreadsheet script ------------------------------------------------------

namespace {

// Kamenický text for the script (the Windows character set), escaped.
std::string ScriptText(std::string_view text) { return EscapeScriptString(common::ConvertCodePage(text, 6)); }

bool WriteScript(std::string_view line) {
  TTaxJournalWork& w = TaxWork();
  if (!w.script.IsOpen()) return false;
  return w.script.WriteLine(line);
}

std::string WithExtension(std::string_view name, std::string_view extension) {
  const size_t slash = name.find_last_of("\\/");
  const size_t dot = name.find_last_of('.');
  std::string base(name);
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) base.resize(dot);
  return base + "." + std::string(extension);
}

// Whether a full script name lies inside the program folder: below it and
// without a ".." level.
bool InsideProgramFolder(const std::string& name) {
  std::string folder = shell::ProgramDirectory();
  if (folder.empty()) return false;
  auto lower = [](std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  };
  const std::string n = lower(name), f = lower(folder) + (folder.back() == '\\' || folder.back() == '/' ? "" : "\\");
  if (n.compare(0, f.size(), f) != 0) return false;
  size_t at = 0;
  while (at <= n.size()) {
    size_t end = n.find('\\', at);
    if (end == std::string::npos) end = n.size();
    if (n.compare(at, end - at, "..") == 0) return false;
    at = end + 1;
  }
  return true;
}

}  // namespace

void PrepareSpreadsheetScript() {
  TTaxJournalWork& w = TaxWork();
  w.scriptOpen = false;
  std::string script = WithExtension(shell::ExpandPath(common::TrimText(w.workbookSetting)), "JS");
  const size_t year = script.find("rrrr");
  if (year != std::string::npos) script.replace(year, 4, TaxPeriodYear());
  w.scriptName = script;
  w.workbookName = WithExtension(script, "XLS");
  w.workbookExists = shell::FileExists(w.workbookName);
  if (!InsideProgramFolder(script)) {
    WarningHook(std::string("Soubor pro export do XLS ["_kam) + script +
                std::string("] musí ležet ve složce programu, export se neprovede."_kam));
    return;
  }
  const size_t slash = script.find_last_of("\\/");
  w.scriptFolder = slash == std::string::npos ? std::string() : script.substr(0, slash);
  if (!shell::FolderExists(w.scriptFolder) && !shell::CreateDirectoryPath(w.scriptFolder)) return;
  w.scriptOpen = w.script.Create(script);
  if (w.scriptOpen) WriteSpreadsheetScriptHeader();
}

void WriteSpreadsheetScriptHeader() {
  const TTaxJournalWork& w = TaxWork();
  const std::string book = ScriptText(w.workbookName);
  WriteScript("var fn=\"" + book + "\";");
  WriteScript("var xlo;");
  WriteScript("try{");
  WriteScript("  xlo=new ActiveXObject(\"Excel.Application\");");
  // No ";" between a try block and its catch: the script would not parse.
  WriteScript("}");
  WriteScript("catch(e){");
  WriteScript(
      "  WScript.Echo(\"" +
      ScriptText(std::string("Nelze otevřít aplikační server Excelu nebo Excel není naistalován. Soubor ["_kam) +
                 w.workbookName + "] nelze exportovat.") +
      "\");");
  WriteScript("  WScript.Quit(1);");
  WriteScript("};");
  WriteScript(w.runVisibly ? "xlo.Visible=true;" : "xlo.Visible=false;");
  WriteScript("var wb;");
  if (w.workbookExists) {
    WriteScript("try{");
    WriteScript("  wb=xlo.WorkBooks.Open(fn);");
    WriteScript("}");
    WriteScript("catch(e){");
    WriteScript(
        "  WScript.Echo(\"" +
        ScriptText("Soubor [" + w.workbookName + std::string("] je jiz otevren pro zápis, nelze jej upravovat."_kam)) +
        "\");");
    WriteScript("  xlo.Quit();");
    WriteScript("  WScript.Quit(1);");
    WriteScript("};");
  } else {
    WriteScript("wb=xlo.WorkBooks.Add();");
  }
  WriteScript("");
  WriteScript("with(xlo){");
}

void WriteSpreadsheetScriptRow(int row) {
  const TAccountSetSum& s = TaxWork().sums[size_t(row - 1)];
  // A cell that is not a cell name is not written (the settings and the
  // dialog accept none, so this guards a changed work state only).
  if (!IsValidCellName(s.cellSet) || !IsValidCellName(s.cellDescription) || !IsValidCellName(s.cellValue)) return;
  WriteScript("Range(\"" + s.cellSet + "\").Value=\"{" + ScriptText(s.accounts) + "}\";");
  WriteScript("Range(\"" + s.cellDescription + "\").Value=\"" + ScriptText(s.description) + "\";");
  WriteScript("Range(\"" + s.cellValue +
              "\").Value=" + common::TrimText(common::FormatNumberPicture("############", s.value)) + ";");
}

void WriteSpreadsheetScriptEnd() {
  const TTaxJournalWork& w = TaxWork();
  if (!common::IsBlankOrZero(w.yearCell) && IsValidCellName(w.yearCell))
    WriteScript("Range(\"" + w.yearCell + "\").Value=\"" + TaxPeriodYear() + "\";");
  if (!common::IsBlankOrZero(w.dateCell) && IsValidCellName(w.dateCell))
    WriteScript("Range(\"" + w.dateCell + "\").Value=\"" + common::DateToText("dd.mm.RRRR", common::WorkingDate()) +
                "\";");
  WriteScript("};");
  // The method is called: "wb.Save;" alone would only name it.
  WriteScript(w.workbookExists ? "wb.Save();" : "wb.SaveAs(fn);");
  if (!w.runVisibly) WriteScript("xlo.Quit();");
}

void ReportSpreadsheetScript() {
  const TTaxJournalWork& w = TaxWork();
  ReportHook(BoxedLineHook("Export do XLS") + std::string("Skript pro tabulkový procesor byl zapsán do souboru ["_kam) +
             w.scriptName + std::string("]. Na tomto systému se nespouští."_kam));
}

}  // namespace orb::ledger
