/*
 * Moves an open statement between memory and disk: its period values, its compilation date, its
 * edited form definitions and its DBF export. Everything works on the shared statement, body and
 * compute state, plus one compilation date held here. LoadStatementValues sets that date and the
 * values for the period, and StoreStatementValues writes both back. SaveStatementForm copies the
 * form file line by line and replaces only what was marked as changed. ExportStatementDbf cuts
 * screen lines into table fields. Failures are shown to the user at the point where they occur and
 * returned as false.
 */
#include "print/core/statement_data.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/user_dbf.h"
#include "platform/file.h"
#include "print/core/expr_formula.h"
#include "print/core/statement_compute.h"
#include "print/core/statement_errors.h"
#include "print/core/statement_fields.h"
#include "print/core/statement_form.h"
#include "print/core/statement_output.h"
#include "records/shell/global_settings.h"
#include "records/shell/folders.h"
#include "common/date_text.h"
#include "common/ini_file.h"
#include "common/number_text.h"

namespace orb::print {

using common::TrimText;

namespace {

std::string Str(std::string_view s) { return std::string(s); }

common::TDayNumber gCompilationDate = 0;

void FileError(std::string_view file) { ReportStatementFileError(StatementKindTitle(StatementState().kind), file); }

// A plain cell address (letter A..O, row 1..250), checked without a report.
bool ParsePlainAddress(std::string_view text, int& row, int& column) {
  // The outputs are written only on success, so a caller keeps its old row and column after a
  // false. "C12" gives row 12 and column 3; "C" and "P1" are refused.
  std::string t = TrimText(text);
  if (t.size() < 2 || t[0] < 'A' || t[0] > 'O') return false;
  int value = 0;
  for (size_t i = 1; i < t.size(); ++i) {
    // Stopping once the value has passed kStatementRows keeps a long run of digits from
    // overflowing the int.
    if (!std::isdigit(static_cast<unsigned char>(t[i])) || value > kStatementRows) return false;
    value = value * 10 + (t[i] - '0');
  }
  if (value < 1 || value > kStatementRows) return false;
  row = value;
  column = t[0] - 64;
  return true;
}

// The row each body line (1-based) defines: the row of its last cell field.
std::vector<int> RowsOfBodyLines() {
  // Index 0 stays unused because body lines count from 1. A row of 0 means that the line defines
  // no cell.
  std::vector<int> rows(StatementState().body.size() + 1, 0);
  for (const TStatementField& f : StatementBody().fields)
    if (f.keyword == kCellFieldKeyword && f.bodyLine >= 1 && f.bodyLine < static_cast<int>(rows.size()))
      rows[static_cast<size_t>(f.bodyLine)] = f.row;
  return rows;
}

// A box with a heading and a text (the export's messages).
void Message(std::string_view heading, std::string_view text) { WarningHook(Str(heading) + ": " + Str(text)); }

void WriteRegister(std::string_view section, std::string_view key, std::string_view value) {
  shell::OpenGlobalRegisterHook();
  shell::WriteGlobalRegisterValueHook(section, key, value);
  shell::CloseGlobalRegisterHook();
}

// Cuts at the first dot, not the last; a name without a dot is returned whole.
std::string FileNameStem(std::string_view name) {
  std::string n(name);
  size_t dot = n.find('.');
  return dot == std::string::npos ? n : n.substr(0, dot);
}

}  // namespace

common::TDayNumber& StatementCompilationDate() { return gCompilationDate; }

common::TDayNumber LastDayOfPeriod() {
  // The month is checked before DaysInMonth is asked, so a period without a valid month yields
  // kNoDate.
  int16_t month = static_cast<int16_t>(shell::PeriodMonth());
  int16_t year = static_cast<int16_t>(shell::PeriodYear4());
  if (month < 1 || month > 12) return common::kNoDate;
  return common::DMYToDate(common::DaysInMonth(month, year), month, year);
}

bool StoreStatementValues(std::string_view formName) {
  TStatementComputeState& c = StatementCompute();
  std::string file = shell::GetStatementExportName(formName);
  if (file.empty()) {
    FileError(FileNameStem(formName));
    return false;
  }
  // The file is the raw memory image of TStatementValues. Any change to that struct changes the
  // file format, and LoadStatementValues refuses files that are shorter than the current struct.
  std::string bytes(reinterpret_cast<const char*>(&c.values), sizeof(TStatementValues));
  if (platform::ReplaceFileContents(file, bytes) != platform::deNone) {
    FileError(file);
    return false;
  }
  // The modified marks are cleared only after the values file was replaced, so a failed write
  // leaves the statement marked as unsaved.
  c.modified = false;
  StatementBody().modified = false;
  {
    common::TIniFile ini;
    common::LoadIniFile(ini, shell::GetPeriodInfoIniName());
    // A date of zero counts as not set, and the last day of the period is written in its place.
    common::WriteIniValue(
        ini, "Vykazy", "DatumSestaveni",
        common::DateToText(common::LongDatePicture(), gCompilationDate ? gCompilationDate : LastDayOfPeriod()));
    common::SaveIniFile(ini);
  }
  WriteRegister("FGlobal", "Okec", shell::GlobalSettings().Okec);
  return true;
}

bool LoadStatementValues(std::string_view formName) {
  TStatementComputeState& c = StatementCompute();
  c.modified = false;
  // Zeroing comes first, so a missing, empty or short file leaves zeros and not the values of the
  // form loaded before. The result is true in all these cases; only the short file is reported.
  c.values = TStatementValues();
  std::string file = shell::GetStatementExportName(formName);
  std::string path;
  if (!file.empty() && platform::ResolveDosName(file, path) == platform::deNone) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::vector<char> buffer(sizeof(TStatementValues), 0);
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      // An empty file gives zeros; a short one is no values record.
      if (in.gcount() == static_cast<std::streamsize>(buffer.size()))
        std::memcpy(&c.values, buffer.data(), buffer.size());
      else if (in.gcount() != 0) FileError(file);
    }
  }
  common::TIniFile ini;
  common::LoadIniFile(ini, shell::GetPeriodInfoIniName());
  std::string last = common::DateToText(common::LongDatePicture(), LastDayOfPeriod());
  std::string text = common::ReadIniValue(ini, "Vykazy", "DatumSestaveni", last);
  gCompilationDate = common::TextToDate(common::LongDatePicture(), text);
  // A stored text that gives no date falls back to the last day of the period, the same default as
  // for a missing entry.
  if (gCompilationDate == common::kNoDate) gCompilationDate = LastDayOfPeriod();
  common::SaveIniFile(ini);
  return true;
}

bool SaveStatementForm(std::string_view formName) {
  const TStatementState& s = StatementState();
  std::optional<std::string> path = FindFormFile(formName);
  if (!path) {
    FileError(StatementFormsFolder() + common::KamUpCaseText(formName));
    return false;
  }
  // The wait box stays open during the work, so each way out from here on has to close it before
  // it shows an error or returns.
  WaitBoxHook("Ukládám formulář na disk ..."_kam);
  std::ifstream in(*path, std::ios::binary);
  if (!in) {
    CloseWindowHook();
    FileError(*path);
    return false;
  }
  // Links the lines of the file to statement rows. It holds only while the counting below numbers
  // body lines as StatementBody does: from 1 after the start marker, without lines that begin with
  // a semicolon.
  std::vector<int> rowOf = RowsOfBodyLines();
  std::ostringstream out;
  std::string line;
  bool ended = false, inBody = false;
  int bodyLine = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Used for finding keywords in any letter case. Positions found in this copy are applied to
    // the original line, so upper casing must not shift bytes.
    std::string upper = common::KamUpCaseText(line);
    if (!ended) {
      if (upper.find("@KONEC") != std::string::npos || line.find("[Konec_Formulare]") != std::string::npos ||
          line.find("[Konec]") != std::string::npos) {
        // After the end marker the remaining lines are still copied, but no longer edited or
        // counted.
        ended = true;
      } else if (!inBody && (line.find("@ZACATEK") != std::string::npos ||
                             line.find("[Zacatek_Formulare]") != std::string::npos)) {
        inBody = true;
      } else if (!inBody && !line.empty() && line[0] == '~') {
        size_t eq = line.find('=');
        int row = 0, column = 0;
        // Before the body, a line such as "~B12=text" defines a cell: the equals sign is at index
        // 4, so the three characters after the tilde are the address. Lines with another kind of
        // address are copied unchanged.
        if (eq != std::string::npos && ParsePlainAddress(line.substr(1, eq - 1), row, column)) {
          const TStatementCell& cell = s.cells[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
          if (cell.changed) line = "~" + line.substr(1, eq - 1) + "=" + cell.text;
        }
      } else if (inBody && !(line.size() > 0 && line[0] == ';')) {
        ++bodyLine;
        int row = bodyLine < static_cast<int>(rowOf.size()) ? rowOf[static_cast<size_t>(bodyLine)] : 0;
        if (row >= 1 && s.rows[static_cast<size_t>(row - 1)].changed) {
          for (std::string_view keyword : {"@RADEK", "@UCET", "@TAB"}) {
            size_t at = upper.find(keyword);
            if (at == std::string::npos) continue;
            // Keeps everything up to the keyword and the one character after it, then puts the new
            // definition in place of the rest. With "@UCET=311" the cut is 6, which leaves
            // "@UCET=".
            size_t cut = std::min(line.size(), at + keyword.size() + 1);
            line = line.substr(0, cut) + s.rows[static_cast<size_t>(row - 1)].definition;
            break;
          }
        }
      }
    }
    out << line << "\r\n";
  }
  // The loop ends on a read error just as it does at the end of the file. Without this test a
  // partly read form would replace the complete one.
  if (in.bad()) {
    CloseWindowHook();
    FileError(*path);
    return false;
  }
  // Closed before the replacement, since some systems refuse to replace a file that is still open.
  in.close();
  platform::TDosError e = platform::ReplaceFileContents(*path, out.str());
  CloseWindowHook();
  if (e != platform::deNone) {
    FileError(*path);
    return false;
  }
  return true;
}

bool ExportStatementDbf() {
  const TStatementState& s = StatementState();
  std::string target = TrimText(s.exportTarget);
  if (target.empty()) {
    Message(StatementKindTitle(s.kind), "Export do DBF tvaru není u tohoto formuláře nadefinován."_kam);
    return false;
  }
  std::string name = target;
  std::string folder = shell::GetExportImportFolder() + "\\";
  // Exports into the statement data folder write their texts in that
  // folder's code page, after the unit's identity file.
  bool statementData = common::KamUpCaseText(target).rfind("RB_DATA\\", 0) == 0;
  common::TCodePage codePage = shell::GlobalSettings().KodRB_Data;
  common::TCodePage* savedCodePage = exchange::DbfCodePageState().reference;
  // Puts the earlier code page reference back on every return. The reference may point at the
  // local codePage, which must not be left in shared state after this function ends.
  struct TRestore {
    common::TCodePage* saved;
    ~TRestore() { exchange::SetDbfCodePageReference(saved); }
  } restore{savedCodePage};
  if (statementData) {
    // Drops the eight characters of the folder prefix, so the check below sees the bare file name.
    name = target.substr(8);
    folder = shell::GetStatementDataFolder() + "\\";
  }
  // The export stays inside its folder: a plain file name only.
  if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..") {
    Message("Export DBF", Str("Cíl exportu musí být jméno souboru bez cesty : "_kam) + target);
    return false;
  }
  if (statementData) {
    // Runs before the code page reference is switched to the local one.
    exchange::ExportUserRecordDbfToStatementFolder();
    exchange::SetDbfCodePageReference(&codePage);
  }
  std::string file = folder + name;
  platform::TDosError exists = platform::deNone;
  if (platform::FileExists(file, exists) &&
      !QuestionHook(Str("Soubor "_kam) + file + Str(" již existuje. Přepsat?"_kam)))
    return false;
  exchange::TDbfFile dbf(file);
  for (const TDbfFieldLine& f : s.dbfFields)
    dbf.DbfAddField(f.name, f.type, static_cast<uint8_t>(f.width), static_cast<uint8_t>(f.decimals));
  // Shows a pending table error and closes the table. The second DbfTakeError discards whatever
  // closing adds, so the user sees only the first error.
  auto failed = [&] {
    int32_t e = dbf.DbfTakeError();
    if (e == 0) return false;
    Message("Export DBF", std::to_string(e) + " : " + exchange::DbfErrorText(e));
    dbf.DbfDone();
    dbf.DbfTakeError();
    return true;
  };
  dbf.DbfCreate();
  if (failed()) return false;
  for (int line = 1; line <= static_cast<int>(s.body.size()); ++line) {
    // Only body lines whose last byte is 254 become records.
    if (static_cast<unsigned char>(s.body[static_cast<size_t>(line - 1)].back()) != 254) continue;
    std::string text = StatementScreenLine(line);
    for (const TDbfFieldLine& f : s.dbfFields) {
      // Field starts count from 1, and smaller values are taken as 1. Start 11 with width 8 takes
      // the bytes at index 10 to 17; a start beyond the text gives an empty field.
      size_t start = static_cast<size_t>(std::max(f.start, 1) - 1);
      std::string value = start < text.size() ? text.substr(start, static_cast<size_t>(f.width)) : std::string();
      if (f.type == 'N' || f.type == 'F') {
        // Numbers stand right-aligned in their field.
        value = TrimText(value);
        // With width 8, "12.5" gets four leading spaces.
        if (static_cast<int>(value.size()) < f.width) value.insert(0, static_cast<size_t>(f.width) - value.size(), ' ');
      }
      dbf.DbfSetFieldText(f.name, value);
    }
    dbf.DbfAppendRecord();
    if (failed()) return false;
  }
  dbf.DbfDone();
  // Closing can fail too, so success is announced only after this last check.
  if (failed()) return false;
  Message("Export fomruláře"_kam, Str("Formulář uložen do souboru :~"_kam) + "\x01" + platform::ShownPath(file));
  return true;
}

}  // namespace orb::print
